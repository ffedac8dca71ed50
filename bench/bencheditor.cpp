// SPDX-License-Identifier: GPL-3.0-or-later
#include "bencheditor.h"

#include <QCoreApplication>

#include "common/appfolder.h"
#include "common/xmlservices.h"
#include "document/objectkind.h"
#include "document/placementedits.h"
#include "geo/editorimport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace hx::bench {

namespace {
// Rows a maximised list window shows on a common screen.
constexpr int kVisibleRows = 40;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("bench: cannot write %s", qPrintable(path));
}

// A user's libraries were written long before the session that reads them.
void writeOldFile(const QString& path, const QByteArray& bytes)
{
    writeFile(path, bytes);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime))
        qFatal("bench: cannot date %s", qPrintable(path));
}

QByteArray guid(int i, char salt)
{
    return QByteArray::number(i, 16).rightJustified(31, '0').prepend(salt);
}

QByteArray genericLibrary(int entries)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Library>\r\n";
    for (int i = 0; i < entries; ++i)
        x += "<LibraryObject><Name>Default object " + QByteArray::number(i) + "</Name><GUID>" + guid(i, 'a') +
             "</GUID></LibraryObject>\r\n";
    return x + "</Library>\r\n";
}

QByteArray userLibrary(int entries)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<FSData version=\"9.0\">\r\n";
    for (int i = 0; i < entries; ++i)
        x += "<ModelData name=\"" + guid(i, 'b') + "\" sourceFile=\"C:\\Scenery\\Models\\model" +
             QByteArray::number(i) + ".mdl\"/>\r\n";
    return x + "</FSData>\r\n";
}
} // namespace

BenchEditor::BenchEditor(const QString& folder, int libraryEntries) : m_folder(folder)
{
    const QString sim = QDir(folder).filePath(QStringLiteral("sim"));
    QDir().mkpath(QDir(sim).filePath(QStringLiteral("effects")));
    for (const char* fx : {"fx_beacon.fx", "fx_smoke.fx", "fx_lights.FX"})
        writeFile(QDir(sim).filePath(QStringLiteral("effects/") + QLatin1String(fx)), "[Library Effect]\r\n");
    writeOldFile(genericPath(), genericLibrary(libraryEntries));
    writeOldFile(libraryPath(), userLibrary(libraryEntries));
    AppFolder::set(folder);
    session.config.createDefaults(QDir::toNativeSeparators(sim));
    session.config.append("UserLibrary", libraryPath());
    // As start-up does: the snapshots of this run have their folder from the start.
    session.undo.prepareSnapshots();
    // What the windows connect besides the session: the catalogue rebuilt for
    // a new file and after an undo of local models, the property rows and the
    // catalogue entry of each new current object.
    QObject::connect(&session.store, &DocumentStore::loaded, &session.listModel,
                     [this] { session.catalogue.rescanObjTree(); });
    QObject::connect(&session.store, &DocumentStore::created, &session.listModel,
                     [this] { session.catalogue.rescanObjTree(); });
    QObject::connect(&session.undo, &UndoHistory::catalogueChanged, &session.listModel,
                     [this] { session.catalogue.rescanObjTree(); });
    QObject::connect(&session.selection, &ObjectSelection::currentChanged, &session.listModel,
                     [this](int index) { showCurrent(index); });
    session.catalogue.rescanObjTree();
}

BenchEditor::~BenchEditor()
{
    session.undo.clearUndoSteps();
}

QString BenchEditor::libraryPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("library.xml"));
}

QString BenchEditor::genericPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("generic.xml"));
}

bool BenchEditor::open(const QString& path)
{
    if (!session.store.loadXML(path))
        return false;
    paint();
    return true;
}

void BenchEditor::showCurrent(int index)
{
    // The property grid and the catalogue follow the current object.
    const std::vector<PropertyRow> rows = session.editor.showProperties(index);
    const pugi::xml_node kind = kindElement(session.document.object(index));
    const char* key =
        kind.attribute("name") ? kind.attribute("name").value() : kind.attribute("effectName").value();
    (void)session.catalogue.model().indexOf(toQString(key));
    if (index >= 0 && rows.empty())
        qFatal("bench: an object without property rows");
}

void BenchEditor::select(int index)
{
    session.selection.setCurrent(index);
    paint();
}

void BenchEditor::paint()
{
    const PlacementListModel& list = session.listModel;
    const int first = std::max(0, std::min(session.selection.current(), list.rowCount() - kVisibleRows));
    const int last = std::min(list.rowCount(), first + kVisibleRows);
    for (int r = first; r < last; ++r)
        for (int c = 0; c < list.columnCount(); ++c) {
            const QModelIndex cell = list.index(r, c);
            (void)list.data(cell, Qt::DisplayRole);
            (void)list.data(cell, Qt::TextAlignmentRole);
        }
}

void BenchEditor::editProperty(const QString& value)
{
    const int index = session.selection.current();
    if (!session.editor.setProperty(index, 0, value))
        qFatal("bench: the property edit was not made");
    const PlacementListModel& list = session.listModel;
    for (int c = 0; c < list.columnCount(); ++c)
        (void)list.data(list.index(index, c), Qt::DisplayRole);
}

void BenchEditor::returnToLoop()
{
    QCoreApplication::processEvents();
}

void BenchEditor::idle()
{
    returnToLoop();
    if (!session.undo.waitForSnapshot())
        qFatal("bench: no undo snapshot was written in the background");
}

bool BenchEditor::undo()
{
    if (!session.editor.undo())
        return false;
    paint();
    return true;
}

bool BenchEditor::import(const QString& shapefile)
{
    EditorImportSink sink(session.editor, 0);
    if (importSHP(shapefile, sink).status != ImportStatus::Completed)
        return false;
    session.selection.setCurrent(sink.lastAdded());
    paint();
    return true;
}

} // namespace hx::bench
