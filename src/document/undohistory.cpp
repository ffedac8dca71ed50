// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/undohistory.h"

#include "common/appfolder.h"
#include "common/prompts.h"
#include "common/statuslog.h"
#include "common/xmlservices.h"
#include "document/placementdocument.h"

#include <QFile>

namespace hx {

namespace {
struct KindCaption
{
    int kind;
    const char* caption;
};

constexpr KindCaption kCaptions[] = {
    {UndoAddObject, "Undo add object"},
    {UndoRemoveObject, "Undo remove object"},
    {UndoChangeParameter, "Undo change parameter"},
    {UndoAddModel, "Undo add MDL object"},
    {UndoRemoveModel, "Undo remove MDL object"},
};
} // namespace

UndoHistory::UndoHistory(PlacementDocument& document, QObject* parent) : QObject(parent), m_document(document)
{
}

QString UndoHistory::snapshotFile(int step)
{
    return AppFolder::file(QStringLiteral("undo%1.xml").arg(step, 4, 10, QLatin1Char('0')));
}

std::optional<QString> UndoHistory::captionFor(int kind)
{
    for (const KindCaption& c : kCaptions) {
        if (c.kind == kind)
            return QString::fromLatin1(c.caption);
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
    if (m_count >= kMaxSteps) {
        prompts().message(Message::info(
            QStringLiteral("The undo history is full (%1 steps). Save the file and open it again to go on editing; "
                           "the change was not made.")
                .arg(kMaxSteps)));
        return false;
    }
    // The raw serialisation, without the line-break pass: it only has to load back.
    writeFileAtomically(snapshotFile(m_count), m_document.serialized());
    m_kinds.resize(size_t(m_count));
    m_kinds.push_back(kind);
    ++m_count;
    m_highest = std::max(m_highest, m_count);
    return true;
}

bool UndoHistory::undoLastStep()
{
    if (m_count <= 0 || !m_document.isOpen())
        return false;
    const int step = m_count - 1;
    QFile file(snapshotFile(step));
    XmlLoadResult loaded;
    if (file.open(QIODevice::ReadOnly))
        loaded = m_document.loadBuffer(file.readAll());
    else
        loaded.error = file.errorString();
    if (!loaded.ok) {
        prompts().message(Message::error(QStringLiteral("The last change cannot be undone: %1 could not be read (%2).")
                                             .arg(snapshotFile(step), loaded.error)));
        return false;
    }
    const int kind = m_kinds[size_t(step)];
    if (kind == UndoAddModel || kind == UndoRemoveModel)
        Q_EMIT catalogueChanged();
    Q_EMIT restored();
    m_count = step;
    logStatus(captionFor(kind).value_or(QStringLiteral("Undo")));
    return true;
}

UndoMenuState UndoHistory::updateUndoMenu() const
{
    if (m_count <= 0)
        return {false, QStringLiteral("Undo")};
    return {true, captionFor(m_kinds[size_t(m_count - 1)])};
}

void UndoHistory::reset() { m_count = 0; }

void UndoHistory::clearUndoSteps()
{
    // A file already gone is no reason to keep the others.
    for (int n = 0; n < m_highest; ++n)
        QFile::remove(snapshotFile(n));
}

} // namespace hx
