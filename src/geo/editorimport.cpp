// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/editorimport.h"

#include "common/prompts.h"
#include "common/statuslog.h"
#include "document/placementeditor.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace hx {

namespace {
QString keptText(qsizetype added)
{
    if (added == 0)
        return {};
    if (added == 1)
        return QCoreApplication::translate("hx::Geo", " The point before it was added.");
    return QCoreApplication::translate("hx::Geo", " The %1 points before it were added.").arg(added);
}

QString importedText(const QString& path, const ImportResult& r)
{
    QString text = QCoreApplication::translate("hx::Geo", "%1 points imported from %2")
                       .arg(r.added)
                       .arg(QFileInfo(path).fileName());
    if (!r.referenceSystem.isEmpty())
        text += QStringLiteral(" (%1)").arg(r.referenceSystem);
    if (r.outside == 1)
        text += QCoreApplication::translate("hx::Geo", "; 1 lies outside its area of use");
    else if (r.outside > 1)
        text += QCoreApplication::translate("hx::Geo", "; %1 lie outside its area of use").arg(r.outside);
    return text;
}

} // namespace

void reportImport(const QString& path, const ImportResult& r)
{
    switch (r.status) {
    case ImportStatus::NotPoints:
        prompts().message(Message::info(QCoreApplication::translate(
            "hx::Geo", "This shapefile does not contain points and can thus not be read")));
        break;
    case ImportStatus::NoTextField:
        prompts().message(Message::info(QCoreApplication::translate(
            "hx::Geo", "The DBase file does not contain a field named Text containing the GUIDs")));
        break;
    case ImportStatus::Failed:
        prompts().message(Message::error(r.failure + keptText(r.added)));
        break;
    case ImportStatus::Completed:
    case ImportStatus::Cancelled:
        if (r.added > 0)
            logStatus(importedText(path, r));
        break;
    }
}

EditorImportSink::EditorImportSink(PlacementEditor& editor, double heading)
    : m_editor(editor), m_heading(heading)
{
}

void EditorImportSink::begin(qsizetype)
{
    m_editor.beginAppendRun();
}

void EditorImportSink::addPoint(const QString& key, double latitude, double longitude)
{
    const EditResult added = m_editor.addNewObject(key, kAtEnd, {latitude, longitude, m_heading});
    m_refused = added.status == EditStatus::Refused;
    if (added)
        m_last = added.index;
}

bool EditorImportSink::keepGoing(qsizetype, qsizetype)
{
    return !m_refused;
}

void EditorImportSink::end()
{
    m_editor.endAppendRun();
}

} // namespace hx
