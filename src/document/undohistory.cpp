// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/undohistory.h"

#include "common/appfolder.h"
#include "common/checkedfilewriter.h"
#include "common/errors.h"
#include "common/paths.h"
#include "common/prompts.h"
#include "common/statuslog.h"
#include "common/xmlservices.h"
#include "document/placementdocument.h"

#include <QCoreApplication>
#include <QFile>

namespace hx {

namespace {
struct KindCaption
{
    int kind;
    const char* caption;
};

std::size_t rootChildCount(const PlacementDocument& document)
{
    std::size_t n = 0;
    for (pugi::xml_node c = document.root().first_child(); c; c = c.next_sibling())
        ++n;
    return n;
}

constexpr KindCaption kCaptions[] = {
    {UndoAddObject, QT_TRANSLATE_NOOP("hx::Undo", "Undo add object")},
    {UndoRemoveObject, QT_TRANSLATE_NOOP("hx::Undo", "Undo remove object")},
    {UndoChangeParameter, QT_TRANSLATE_NOOP("hx::Undo", "Undo change parameter")},
    {UndoAddModel, QT_TRANSLATE_NOOP("hx::Undo", "Undo add MDL object")},
    {UndoRemoveModel, QT_TRANSLATE_NOOP("hx::Undo", "Undo remove MDL object")},
};
// The raw serialisation, without the line-break pass: it only has to load
// back. No sync to disk: a snapshot is only read in this run, and one that was
// not written completely is never recorded as a step.
bool writeSnapshot(const QString& path, const PlacementDocument& document, QString& error)
{
    {
        // Straight from the serialiser into the file: the whole text is never
        // held in memory besides the document.
        CheckedFileWriter file(path, CheckedFileWriter::Mode::Fresh);
        if (document.writeSnapshot(file)) {
            if (file.commit())
                return true;
            error = file.errorString();
            return false;
        }
    } // not committed: the fresh file is gone again
    CheckedFileWriter file(path, CheckedFileWriter::Mode::Fresh);
    file.write(document.snapshot());
    if (file.commit())
        return true;
    error = file.errorString();
    return false;
}
} // namespace

UndoHistory::UndoHistory(PlacementDocument& document, QObject* parent) : QObject(parent), m_document(document)
{
}

QString UndoHistory::snapshotFile(int step) const
{
    const QString name = QStringLiteral("undo%1.xml").arg(step, 4, 10, QLatin1Char('0'));
    return m_folder.isOpen() ? joinPath(m_folder.path(), name) : AppFolder::file(name);
}

void UndoHistory::prepareSnapshots()
{
    m_folder.open();
    if (m_told || m_folder.notice().isEmpty())
        return;
    m_told = true;
    prompts().message(Message::info(m_folder.notice()));
}

std::optional<QString> UndoHistory::captionFor(int kind)
{
    for (const KindCaption& c : kCaptions) {
        if (c.kind == kind)
            return QCoreApplication::translate("hx::Undo", c.caption);
    }
    return std::nullopt;
}

int UndoHistory::kindOf(int step) const
{
    return step >= 0 && step < m_count ? m_kinds[size_t(step)] : -1;
}

bool UndoHistory::saveUndoStep(int kind)
{
    if (!m_document.isOpen())
        return false;
    prepareSnapshots();
    if (!undoAvailable())
        return true;
    if (saveRunStep(kind)) {
        Q_EMIT stepsChanged();
        return true;
    }
    if (m_count >= kMaxSteps) {
        prompts().message(Message::info(
            QCoreApplication::translate(
                "hx::Undo",
                "The undo history is full (%1 steps). Save the file and open it again to go on editing; "
                "the change was not made.")
                .arg(kMaxSteps)));
        return false;
    }
    QString error;
    if (!writeSnapshot(snapshotFile(m_count), m_document, error)) {
        prompts().message(Message::error(
            QCoreApplication::translate(
                "hx::Undo", "The change was not made: its undo snapshot could not be written.\n%1")
                .arg(error)));
        return false;
    }
    dropRunsFrom(m_count);
    m_kinds.resize(size_t(m_count));
    m_kinds.push_back(kind);
    ++m_count;
    m_highest = std::max(m_highest, m_count);
    if (m_inRun && kind == UndoAddObject)
        m_runs.push_back({m_count - 1, 1, rootChildCount(m_document), {}});
    Q_EMIT stepsChanged();
    return true;
}

bool UndoHistory::undoLastStep()
{
    if (m_count <= 0 || !m_document.isOpen())
        return false;
    const int step = m_count - 1;
    const XmlLoadResult loaded = restore(step);
    if (!loaded.ok) {
        prompts().message(
            Message::error(QCoreApplication::translate(
                               "hx::Undo", "The last change cannot be undone: %1 could not be read (%2).")
                               .arg(snapshotFile(step), loaded.error)));
        return false;
    }
    const int kind = m_kinds[size_t(step)];
    m_count = step;
    if (kind == UndoAddModel || kind == UndoRemoveModel)
        Q_EMIT catalogueChanged();
    Q_EMIT restored();
    Q_EMIT stepsChanged();
    logStatus(captionFor(kind).value_or(QCoreApplication::translate("hx::Undo", "Undo")));
    return true;
}

UndoMenuState UndoHistory::updateUndoMenu() const
{
    if (m_count <= 0)
        return {false, QCoreApplication::translate("hx::Undo", "Undo")};
    return {true, captionFor(m_kinds[size_t(m_count - 1)])};
}

void UndoHistory::reset()
{
    m_count = 0;
    m_runs.clear();
    Q_EMIT stepsChanged();
}

void UndoHistory::clearUndoSteps()
{
    // A file already gone is no reason to keep the others.
    if (!m_folder.isOpen())
        return;
    for (int n = 0; n < m_highest; ++n)
        QFile::remove(snapshotFile(n));
    m_folder.close();
}

} // namespace hx

namespace hx {

void UndoHistory::beginAddRun()
{
    m_inRun = true;
}

void UndoHistory::endAddRun()
{
    m_inRun = false;
    if (m_runs.empty() || m_runs.back().first + m_runs.back().length != m_count ||
        !m_runs.back().after.isEmpty())
        return;
    AddRun& run = m_runs.back();
    const std::size_t children = rootChildCount(m_document);
    // Each step appended a comment and its object (the last one may have
    // failed after its step). Anything else: the run undoes as one step.
    const std::size_t full = run.rootChildren + 2 * std::size_t(run.length);
    if (children > full || children + 2 < full) {
        m_count = run.first + 1;
        m_runs.pop_back();
        Q_EMIT stepsChanged();
        return;
    }
    run.after = m_document.snapshot();
}

bool UndoHistory::saveRunStep(int kind)
{
    if (!m_inRun || kind != UndoAddObject || m_runs.empty())
        return false;
    AddRun& run = m_runs.back();
    if (!run.after.isEmpty() || run.first + run.length != m_count)
        return false;
    m_kinds.resize(size_t(m_count));
    m_kinds.push_back(kind);
    ++run.length;
    ++m_count;
    m_highest = std::max(m_highest, m_count);
    return true;
}

void UndoHistory::dropRunsFrom(int step)
{
    // The step just written replaces whatever a run said about that number.
    while (!m_runs.empty() && m_runs.back().first + m_runs.back().length > step) {
        AddRun& run = m_runs.back();
        if (step <= run.first + 1) {
            m_runs.pop_back();
        } else {
            run.length = step - run.first;
            break;
        }
    }
}

XmlLoadResult UndoHistory::restore(int step)
{
    for (auto it = m_runs.rbegin(); it != m_runs.rend(); ++it) {
        if (step <= it->first || step >= it->first + it->length || it->after.isEmpty())
            continue;
        pugi::xml_document state;
        const XmlLoadResult parsed = loadXmlBuffer(state, it->after);
        if (!parsed.ok)
            return parsed;
        pugi::xml_node root = state.document_element();
        std::size_t keep = it->rootChildren + 2 * std::size_t(step - it->first);
        pugi::xml_node c = root.first_child();
        for (; c && keep > 0; c = c.next_sibling())
            --keep;
        while (c) {
            const pugi::xml_node next = c.next_sibling();
            root.remove_child(c);
            c = next;
        }
        return m_document.restoreSnapshot(serializeXml(state, parsed.form));
    }
    return m_document.restoreSnapshotFile(snapshotFile(step));
}

} // namespace hx
