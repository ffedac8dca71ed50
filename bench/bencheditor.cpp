// SPDX-License-Identifier: GPL-3.0-or-later
#include "bencheditor.h"

#include "common/appfolder.h"
#include "common/xmlservices.h"
#include "document/objectkind.h"
#include "document/placementedits.h"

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
    writeFile(genericPath(), genericLibrary(libraryEntries));
    writeFile(libraryPath(), userLibrary(libraryEntries));
    AppFolder::set(folder);
    session.config.createDefaults(QDir::toNativeSeparators(sim));
    session.config.append("UserLibrary", libraryPath());
    list.setNameLookup([this](const QString& key) { return session.catalogue.getObjectName(key); });
    // In the order the windows connect them: the catalogue holds the file's
    // local models before the list fills.
    auto rescan = [this] { session.catalogue.rescanObjTree(); };
    QObject::connect(&session.store, &DocumentStore::loaded, &list, rescan);
    QObject::connect(&session.store, &DocumentStore::created, &list, rescan);
    QObject::connect(&session.undo, &UndoHistory::catalogueChanged, &list, rescan);
    for (auto signal : {&DocumentStore::created, &DocumentStore::loaded})
        QObject::connect(&session.store, signal, &session.undo, &UndoHistory::reset);
    QObject::connect(&session.store, &DocumentStore::closed, &session.undo, &UndoHistory::reset);
    QObject::connect(&session.store, &DocumentStore::loaded, &list, [this] {
        list.refill();
        selectRow(0);
    });
    QObject::connect(&session.undo, &UndoHistory::restored, &list, [this] {
        list.refill();
        selectRow(std::max(0, std::min(m_selected, list.rowCount() - 1)));
    });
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

void BenchEditor::selectRow(int index)
{
    // What a click on a row does besides the window: the property rows, and
    // the catalogue entry of the object found.
    m_selected = index;
    const pugi::xml_node object = session.document.object(index);
    if (!object)
        return;
    const std::vector<PropertyRow> rows = propertyRows(object);
    const pugi::xml_node kind = kindElement(object);
    const char* key =
        kind.attribute("name") ? kind.attribute("name").value() : kind.attribute("effectName").value();
    (void)session.catalogue.model().indexOf(toQString(key));
    if (rows.empty())
        qFatal("bench: an object without property rows");
}

void BenchEditor::paint()
{
    const int first = std::max(0, std::min(m_selected, list.rowCount() - kVisibleRows));
    const int last = std::min(list.rowCount(), first + kVisibleRows);
    for (int r = first; r < last; ++r)
        for (int c = 0; c < list.columnCount(); ++c) {
            const QModelIndex cell = list.index(r, c);
            (void)list.data(cell, Qt::DisplayRole);
            (void)list.data(cell, Qt::TextAlignmentRole);
        }
}

void BenchEditor::editProperty(int index, const QString& value)
{
    const pugi::xml_node object = session.document.object(index);
    const std::vector<PropertyRow> rows = propertyRows(object);
    if (!session.undo.saveUndoStep(UndoChangeParameter))
        qFatal("bench: the undo history refused a step");
    if (writeProperty(object, rows.front().address, value))
        session.document.objectChanged(index);
    for (int c = 0; c < list.columnCount(); ++c)
        (void)list.data(list.index(index, c), Qt::DisplayRole);
}

bool BenchEditor::undo()
{
    if (!session.undo.undoLastStep())
        return false;
    paint();
    return true;
}

bool BenchEditor::addAtEnd(const QString& key, double latitude, double longitude)
{
    PlacementDocument& document = session.document;
    if (!session.undo.saveUndoStep(UndoAddObject))
        return false;
    const pugi::xml_node created = insertNewObject(document, key, {}, {latitude, longitude, 0}, templates);
    const int index = document.indexOf(created);
    list.objectInserted(index);
    selectRow(index);
    paint();
    return true;
}

} // namespace hx::bench
