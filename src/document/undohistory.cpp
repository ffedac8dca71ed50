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
#include <QThread>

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

// How soon a snapshot held back by a nested event loop is tried again.
constexpr int kRetryMs = 50;

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}
} // namespace

UndoHistory::UndoHistory(PlacementDocument& document, QObject* parent) : QObject(parent), m_document(document)
{
    connect(&document, &PlacementDocument::changing, this, &UndoHistory::documentChanging,
            Qt::DirectConnection);
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &UndoHistory::startSnapshot);
}

// The writer reads the document, which outlives the history: it stops first.
UndoHistory::~UndoHistory()
{
    m_writer.stop();
}

QString UndoHistory::snapshotFile(int step) const
{
    const QString name = QStringLiteral("undo%1.xml").arg(step, 4, 10, QLatin1Char('0'));
    return m_folder.isOpen() ? joinPath(m_folder.path(), name) : AppFolder::file(name);
}

void UndoHistory::prepareSnapshots()
{
    if (!m_folder.isOpen()) {
        m_folder.open();
        scheduleSnapshot(); // of the document as it stands
    }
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
    if (!undoAvailable()) {
        m_document.aboutToChange();
        return true;
    }
    if (!saveRunStep(kind) && !saveSnapshotStep(kind))
        return false;
    // The change follows as soon as this returns.
    m_document.aboutToChange();
    Q_EMIT stepsChanged();
    return true;
}

bool UndoHistory::saveSnapshotStep(int kind)
{
    if (m_count >= kMaxSteps) {
        prompts().message(Message::info(
            QCoreApplication::translate(
                "hx::Undo",
                "The undo history is full (%1 steps). Save the file and open it again to go on editing; "
                "the change was not made.")
                .arg(kMaxSteps)));
        return false;
    }
    // The snapshot written in the background is this step's when it is of
    // this very state; one still being written is waited for.
    collectSnapshot();
    if (m_ready != now()) {
        QString error;
        noteFile(m_count);
        m_ready.reset();
        if (!writeSnapshot(snapshotFile(m_count), m_document, error)) {
            prompts().message(Message::error(
                QCoreApplication::translate(
                    "hx::Undo", "The change was not made: its undo snapshot could not be written.\n%1")
                    .arg(error)));
            return false;
        }
    }
    m_ready.reset();
    dropRunsFrom(m_count);
    m_kinds.resize(size_t(m_count));
    m_kinds.push_back(kind);
    ++m_count;
    m_highest = std::max(m_highest, m_count);
    if (m_inRun && kind == UndoAddObject)
        m_runs.push_back({m_count - 1, 1, rootChildCount(m_document), {}});
    return true;
}

bool UndoHistory::undoLastStep()
{
    if (m_count <= 0 || !m_document.isOpen())
        return false;
    const int step = m_count - 1;
    bool fromFile = false;
    const XmlLoadResult loaded = restore(step, fromFile);
    if (!loaded.ok) {
        prompts().message(
            Message::error(QCoreApplication::translate(
                               "hx::Undo", "The last change cannot be undone: %1 could not be read (%2).")
                               .arg(snapshotFile(step), loaded.error)));
        return false;
    }
    const int kind = m_kinds[size_t(step)];
    m_count = step;
    // The document is now what that file holds: the next step's snapshot.
    // A state worked out for a run is still to be written.
    if (fromFile)
        m_ready = now();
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
    forgetSnapshot();
    m_count = 0;
    m_runs.clear();
    scheduleSnapshot();
    Q_EMIT stepsChanged();
}

void UndoHistory::clearUndoSteps()
{
    // One being written goes with the others.
    forgetSnapshot();
    // A file already gone is no reason to keep the others.
    if (!m_folder.isOpen())
        return;
    for (int n = 0; n < std::max(m_highest, m_files); ++n)
        QFile::remove(snapshotFile(n));
    m_folder.close();
}

UndoHistory::Written UndoHistory::now() const
{
    return {m_count, m_document.revision()};
}

bool UndoHistory::waitForSnapshot()
{
    collectSnapshot();
    return m_ready == now();
}

// The gate of the document: the tree is about to change, so what the writer
// reads would be neither the old state nor the new one.
void UndoHistory::documentChanging()
{
    if (m_writer.busy()) {
        m_writer.stop();
        m_writing.reset();
    }
    m_changeLevel = std::min(m_changeLevel, loopLevel());
    scheduleSnapshot();
}

// Queued, so that it runs once the change that asked for it is complete.
void UndoHistory::scheduleSnapshot()
{
    if (m_startQueued)
        return;
    m_startQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_startQueued = false;
            startSnapshot();
        },
        Qt::QueuedConnection);
}

void UndoHistory::startSnapshot()
{
    const Written wanted = now();
    if (m_writer.busy() || m_ready == wanted || !m_document.isOpen() || m_inRun || m_count >= kMaxSteps ||
        !m_folder.isOpen() || m_folder.path().isEmpty())
        return;
    // An event loop nested inside a change (a question asked half-way) runs
    // this too: the change may go on once it ends.
    if (loopLevel() > m_changeLevel) {
        m_retry.start();
        return;
    }
    m_changeLevel = std::numeric_limits<int>::max();
    // Whatever the file held is of no recorded step: steps below m_count only.
    m_ready.reset();
    noteFile(m_count);
    m_writing = wanted;
    m_writer.start(m_document, snapshotFile(m_count));
}

void UndoHistory::forgetSnapshot()
{
    m_writer.stop();
    m_writing.reset();
    m_ready.reset();
}

void UndoHistory::collectSnapshot()
{
    if (!m_writer.busy())
        return;
    const bool ok = m_writer.wait();
    if (ok && m_writing == now())
        m_ready = m_writing;
    m_writing.reset();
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
    // The state the run leaves is the next step's snapshot.
    scheduleSnapshot();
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

XmlLoadResult UndoHistory::restore(int step, bool& fromFile)
{
    fromFile = false;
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
    fromFile = true;
    return m_document.restoreSnapshotFile(snapshotFile(step));
}

} // namespace hx
