// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/widgets/placementlistwindow.h"

#include "app/session.h"
#include "app/widgets/mainwindow.h"
#include "catalogue/widgets/cataloguewindow.h"
#include "common/errors.h"
#include "common/paths.h"
#include "common/statuslog.h"
#include "common/xmlservices.h"
#include "document/placementlistmodel.h"
#include "properties/widgets/propertywindow.h"

#include "editorfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace hx;

namespace {
QByteArray objectXml(int n, const char* kind)
{
    return "<!--Object " + QByteArray::number(n) + "--><SceneryObject lat=\"" + QByteArray::number(n) +
           "\" lon=\"" + QByteArray::number(n * 10) +
           "\" alt=\"0M\" pitch=\"0.0\" bank=\"0.0\" heading=\"0\" altitudeIsAgl=\"TRUE\" "
           "imageComplexity=\"NORMAL\">" +
           kind + "</SceneryObject>";
}

const QByteArray kPosition = " lat=\"1\" lon=\"2\" alt=\"0M\" pitch=\"0.0\" bank=\"0.0\" heading=\"0\" "
                             "altitudeIsAgl=\"TRUE\" imageComplexity=\"NORMAL\"";

// Three objects as the editor writes them, and a local model declared last.
const QByteArray kSystemFile =
    "<FSData version=\"9.0\">" + objectXml(1, "<LibraryObject name=\"AAAA0001\" scale=\"1.0\"/>") +
    objectXml(2, "<Effect effectName=\"fx_beacon.fx\" effectParams=\"\"/>") +
    objectXml(
        3, "<Trigger type=\"REFUEL_REPAIR\"><Fuel type=\"100\" availability=\"YES\"/><Vertex biasX=\"-10\" "
           "biasZ=\"-10\"/><Vertex biasX=\"10\" biasZ=\"-10\"/><Vertex biasX=\"10\" biasZ=\"10\"/><Vertex "
           "biasX=\"-10\" biasZ=\"10\"/></Trigger>") +
    "<!--Object definition of m.mdl--><ModelData name=\"LOCAL01\" sourceFile=\"m.mdl\"/></FSData>";

// The program started over a temporary app folder with a small catalogue.
struct ListWindow : test::EditorTest
{
    void SetUp() override { startEditor(std::make_unique<test::FixedSim>(52.5, 4.25, 359.5)); }

    PlacementListWindow& list() { return *window->listWindow(); }
    CatalogueWindow& tree() { return *window->catalogueWindow(); }
    QTableView& grid() { return *list().findChild<QTableView*>(QStringLiteral("XMLList")); }
    QAction* entry(const char* name) { return window->action(QLatin1String(name)); }
    void open(const QByteArray& xml)
    {
        const QString path = app.file(QStringLiteral("scenery.xml"));
        test::writeFile(path, xml);
        ASSERT_TRUE(session.store.loadXML(path));
    }
    // Opened from a copy: the shared originals are never the open file.
    void openReal(const char* name)
    {
        const QString copy = app.file(QStringLiteral("real-") + getFileName(QLatin1String(name)));
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(test::realworld(QLatin1String(name)), copy));
        ASSERT_TRUE(session.store.loadXML(copy));
    }
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 1; r < list().rowCount(); ++r)
            out << list().cellText(r, c);
        return out;
    }
    // The root's children as comment texts and lat values.
    QStringList order()
    {
        QStringList out;
        for (pugi::xml_node n = session.document.root().first_child(); n; n = n.next_sibling())
            out << (n.type() == pugi::node_comment ? QString::fromUtf8(n.value())
                                                   : QString::fromUtf8(n.name()) + QStringLiteral("@") +
                                                         QString::fromUtf8(n.attribute("lat").value()));
        return out;
    }
    void press(const char* keys) { QTest::keyClicks(&grid(), QLatin1String(keys)); }
    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QRect cell = grid().visualRect(session.listModel.index(row - 1, 0));
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, modifiers, cell.center());
    }
    void openEditMenu() { Q_EMIT window->menu(QStringLiteral("mEdit"))->aboutToShow(); }
    QString statusText() const { return StatusLog::instance().current().section(QStringLiteral("] "), 1); }
};
} // namespace

TEST_F(ListWindow, FillsFromTheDocumentWithAHeadingOnlyWhenThereAreObjects)
{
    session.store.newXML(app.file(QStringLiteral("new.xml")));
    EXPECT_FALSE(list().isHidden());
    EXPECT_EQ(list().rowCount(), 0);
    EXPECT_EQ(list().selectedRow(), 0);
    EXPECT_TRUE(grid().horizontalHeader()->isHidden());
    EXPECT_EQ(list().currentXMLKind(), QString());

    open(kSystemFile);
    EXPECT_EQ(list().rowCount(), 4);
    EXPECT_EQ(list().selectedRow(), 1);
    EXPECT_FALSE(grid().horizontalHeader()->isHidden());
    EXPECT_EQ(list().cellText(0, 0), QStringLiteral("Name"));
    EXPECT_EQ(list().cellText(0, 3), QStringLiteral("Comment"));
    EXPECT_EQ(column(0), QStringList({"house", "fx_beacon.fx", "Fuel"}));
    EXPECT_EQ(column(1), QStringList({"1", "2", "3"}));
    EXPECT_EQ(column(2), QStringList({"10", "20", "30"}));
    EXPECT_EQ(column(3), QStringList({"Object 1", "Object 2", "Object 3"}));
    EXPECT_TRUE(list().currentXMLIsLibraryObject());
    // The first row was shown as by a click: the catalogue follows it.
    EXPECT_EQ(tree().selectedKey(), QStringLiteral("AAAA0001"));
}

TEST_F(ListWindow, AddsAtTheEndAndBeforeTheSelectedRowWithoutRefilling)
{
    session.store.newXML(app.file(QStringLiteral("new.xml")));
    ASSERT_TRUE(session.commands.addObject(QStringLiteral("rectangular"), false, 1, 2));
    EXPECT_EQ(list().rowCount(), 2);
    EXPECT_EQ(list().selectedRow(), 1);
    EXPECT_FALSE(grid().horizontalHeader()->isHidden());

    QSignalSpy resets(grid().model(), &QAbstractItemModel::modelReset);
    QSignalSpy selected(&session.selection, &ObjectSelection::currentChanged);
    ASSERT_TRUE(session.commands.addObject(QStringLiteral("fueltrigger"), false, 3, 4));
    ASSERT_TRUE(session.commands.addObject(QStringLiteral("fx_beacon.fx"), false, 5, 6));
    EXPECT_EQ(list().selectedRow(), 3);
    list().selectRow(2);
    ASSERT_TRUE(session.commands.addObject(QStringLiteral("AAAA0002"), true, 7, 8));
    EXPECT_EQ(list().selectedRow(), 2);
    EXPECT_EQ(column(0), QStringList({"RectangularBuilding", "tower", "Fuel", "fx_beacon.fx"}));
    EXPECT_EQ(column(1), QStringList({"1", "7", "3", "5"}));
    EXPECT_EQ(column(3), QStringList({"Object 1", "Object 4", "Object 2", "Object 3"}));
    EXPECT_EQ(order().mid(2, 4), QStringList({"Object 4", "SceneryObject@7", "Object 2", "SceneryObject@3"}));
    EXPECT_EQ(resets.count(), 0);
    ASSERT_FALSE(selected.isEmpty());
    EXPECT_EQ(selected.last().at(0).toInt(), 1); // the object added before is current
    EXPECT_EQ(window->propertyWindow()->getXMLListCount(), 1);
    EXPECT_EQ(session.undo.count(), 4);
    EXPECT_STREQ(session.document.object(1).attribute("heading").value(), "359.5");
}

TEST_F(ListWindow, MoveKeysSwapPairsInSystemFilesAndFilesWithoutComments)
{
    open(kSystemFile);
    QSignalSpy selected(&session.selection, &ObjectSelection::currentChanged);
    press("aAZRf"); // row 1 cannot go up; capitals and other letters do nothing
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(list().selectedRow(), 1);
    EXPECT_EQ(list().rowCount(), 4);
    list().selectRow(2);
    press("a");
    EXPECT_EQ(order().mid(0, 4), QStringList({"Object 2", "SceneryObject@2", "Object 1", "SceneryObject@1"}));
    EXPECT_EQ(column(0), QStringList({"fx_beacon.fx", "house", "Fuel"}));
    EXPECT_EQ(list().selectedRow(), 1);
    EXPECT_EQ(tree().selectedKey(), QStringLiteral("fx_beacon.fx")); // the moved object is shown
    list().selectRow(2);
    press("z");
    EXPECT_EQ(column(1), QStringList({"2", "3", "1"}));
    EXPECT_EQ(list().selectedRow(), 3);
    press("z"); // the last row cannot go down
    EXPECT_EQ(column(1), QStringList({"2", "3", "1"}));
    EXPECT_EQ(order().mid(6), QStringList({"Object definition of m.mdl", "ModelData@"}));
    EXPECT_EQ(session.undo.count(), 0); // moves take no snapshot

    open("<FSData><SceneryObject lat=\"1\"><LibraryObject name=\"AAAA0001\"/></SceneryObject><SceneryObject "
         "lat=\"2\"><LibraryObject name=\"AAAA0002\"/></SceneryObject><SceneryObject "
         "lat=\"3\"><GenericBuilding>"
         "<MultiSidedBuilding/></GenericBuilding></SceneryObject></FSData>");
    list().selectRow(1);
    press("zz");
    EXPECT_EQ(order(), QStringList({"SceneryObject@2", "SceneryObject@3", "SceneryObject@1"}));
    EXPECT_EQ(column(0), QStringList({"tower", "MultiSidedBuilding", "house"}));
    EXPECT_EQ(column(3), QStringList({"", "", ""}));
}

TEST_F(ListWindow, RemovingTheOnlyObjectEmptiesTheGrid)
{
    open(kSystemFile);
    list().selectRow(3);
    press("r");
    EXPECT_EQ(list().rowCount(), 3);
    EXPECT_EQ(list().selectedRow(), 2);
    list().selectRow(1);
    list().XMLListClick();
    window->action(QStringLiteral("mRemoveObject"))->trigger();
    EXPECT_EQ(statusText(), QStringLiteral("Object house removed"));
    press("r");
    EXPECT_EQ(list().rowCount(), 0);
    EXPECT_TRUE(grid().horizontalHeader()->isHidden());
    EXPECT_EQ(order(), QStringList({"Object definition of m.mdl", "ModelData@"}));
    press("r"); // nothing left to remove
    EXPECT_EQ(session.undo.count(), 3);
    EXPECT_EQ(list().currentXMLKind(), QString());
    // With no object left the property grid shows none.
    EXPECT_EQ(window->propertyWindow()->propertyRowCount(), 0);
}

TEST_F(ListWindow, ClosingTheWindowClosesTheDocumentAndEmptiesThePropertyGrid)
{
    open(kSystemFile);
    ASSERT_GT(window->propertyWindow()->propertyRowCount(), 0);
    prompts.answer(Answer::No);
    list().close();
    EXPECT_FALSE(session.document.isOpen());
    EXPECT_EQ(list().rowCount(), 0);
    EXPECT_EQ(window->propertyWindow()->propertyRowCount(), 0);
    EXPECT_EQ(session.undo.count(), 0);
    EXPECT_TRUE(prompts.allUsed());
}

TEST_F(ListWindow, RefreshKeepsTheRowWithinTheRowsLeft)
{
    open(kSystemFile);
    list().selectRow(3);
    const auto removeLast = [](PlacementDocument& d) {
        return d.object(2).parent().remove_child(d.object(2));
    };
    ASSERT_TRUE(session.editor.changeDocument(UndoRemoveObject, removeLast));
    EXPECT_EQ(list().rowCount(), 3);
    EXPECT_EQ(list().selectedRow(), 2);
    EXPECT_EQ(window->propertyWindow()->getXMLListCount(), 1);
    list().selectRow(1);
    session.editor.changeDocument(UndoChangeParameter, [](PlacementDocument&) { return false; });
    EXPECT_EQ(list().selectedRow(), 1);
}

// An undo far down a long file keeps the row the user worked on current,
// selected and in sight, with the property grid on its object.
TEST_F(ListWindow, AnUndoFarDownKeepsTheRowCurrentAndInSight)
{
    QByteArray xml = "<FSData>";
    for (int n = 1; n <= 400; ++n)
        xml += objectXml(n, "<LibraryObject name=\"AAAA0001\" scale=\"1.0\"/>");
    open(xml + "</FSData>");
    window->show();
    list().selectRow(312);
    list().XMLListClick();
    grid().scrollTo(session.listModel.index(311, 0));
    ASSERT_TRUE(session.editor.setProperty(311, 0, QStringLiteral("52.5")));
    grid().scrollToTop(); // the user looks elsewhere before undoing
    entry("mUndo")->trigger();
    EXPECT_EQ(list().cellText(312, 1), QStringLiteral("312"));
    EXPECT_EQ(list().selectedRow(), 312);
    EXPECT_EQ(session.selection.current(), 311);
    const QRect row = grid().visualRect(session.listModel.index(311, 0));
    EXPECT_TRUE(grid().viewport()->rect().contains(row)) << row.y();
    EXPECT_EQ(window->propertyWindow()->getXMLListCount(), 311);
}

TEST_F(ListWindow, EditedPropertiesShowInTheirColumnsAndTakeAnUndoStep)
{
    open(kSystemFile);
    list().selectRow(3);
    list().XMLListClick();
    session.editor.setProperty(2, 0, QStringLiteral("52.1"));
    session.editor.setProperty(2, 1, QStringLiteral("4.9"));
    session.editor.setProperty(2, 2, QStringLiteral("12M"));
    session.editor.setProperty(2, 8, QStringLiteral("fuel here"));
    session.editor.setProperty(2, 18, QStringLiteral("11"));
    EXPECT_EQ(list().cellText(3, 1), QStringLiteral("52.1"));
    EXPECT_EQ(list().cellText(3, 2), QStringLiteral("4.9"));
    EXPECT_EQ(list().cellText(3, 3), QStringLiteral("fuel here"));
    EXPECT_STREQ(session.document.object(2).attribute("alt").value(), "12M");
    EXPECT_STREQ(session.document.object(2).child("Trigger").last_child().attribute("biasZ").value(), "11");
    EXPECT_EQ(session.undo.count(), 5);
    // Rows the table does not describe, or another object, are not written.
    session.editor.setProperty(1, 0, QStringLiteral("99"));
    session.editor.setProperty(2, 19, QStringLiteral("99"));
    session.editor.setProperty(2, 64, QStringLiteral("99"));
    EXPECT_EQ(column(1), QStringList({"1", "2", "52.1"}));
    EXPECT_EQ(session.undo.count(), 5);
}

TEST_F(ListWindow, ACommentIsCreatedBeforeAnObjectOnlyForText)
{
    open("<FSData><ExclusionRectangle latitudeMinimum=\"1\"/><SceneryObject" + kPosition +
         "><LibraryObject name=\"AAAA0001\" scale=\"1\"/></SceneryObject></FSData>");
    list().XMLListClick();
    session.editor.setProperty(0, 8, QString());
    EXPECT_EQ(order(), QStringList({"ExclusionRectangle@", "SceneryObject@1"}));
    session.editor.setProperty(0, 8, QStringLiteral("gate"));
    EXPECT_EQ(order(), QStringList({"ExclusionRectangle@", "gate", "SceneryObject@1"}));
    EXPECT_EQ(list().cellText(1, 3), QStringLiteral("gate"));
    EXPECT_STREQ(session.document.root().first_child().attribute("latitudeMinimum").value(), "1");
}

TEST_F(ListWindow, UndoSequencesThroughTheEditMenu)
{
    open(kSystemFile);
    const QByteArray opened = session.document.serialized();
    QAction* undo = entry("mUndo");
    list().XMLListClick();
    session.editor.setProperty(0, 0, QStringLiteral("7"));
    session.editor.setProperty(0, 9, QStringLiteral("2.0"));
    openEditMenu();
    EXPECT_EQ(undo->text(), QStringLiteral("Undo change parameter"));
    undo->trigger();
    undo->trigger();
    EXPECT_EQ(session.document.serialized(), opened);
    EXPECT_EQ(column(1), QStringList({"1", "2", "3"}));
    openEditMenu();
    EXPECT_EQ(undo->text(), QStringLiteral("Undo"));
    EXPECT_FALSE(undo->isEnabled());

    // A move right after opening is not undone; with a change before it, both go.
    list().selectRow(2);
    press("a");
    undo->trigger();
    EXPECT_EQ(column(1), QStringList({"2", "1", "3"}));
    session.editor.setProperty(0, 0, QStringLiteral("8"));
    list().selectRow(3);
    press("a");
    undo->trigger();
    EXPECT_EQ(column(1), QStringList({"2", "1", "3"}));

    // Adding, then undoing, takes the row away again; the entry (and so its
    // shortcut) follows the steps without the menu being opened in between.
    ASSERT_TRUE(session.commands.addObject(QStringLiteral("pyramidal"), false, 0, 0));
    EXPECT_EQ(list().rowCount(), 5);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("Undo add object"));
    undo->trigger();
    EXPECT_EQ(list().rowCount(), 4);
    EXPECT_EQ(statusText(), QStringLiteral("Undo add object"));
}

TEST_F(ListWindow, CtrlZWithoutAFileDoesNothing)
{
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    entry("mUndo")->trigger();
    EXPECT_FALSE(session.document.isOpen());
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(ListWindow, ShutDownDeletesTheSnapshotsOfBothDocuments)
{
    open(kSystemFile);
    list().XMLListClick();
    for (const char* v : {"1", "2", "3"})
        session.editor.setProperty(0, 0, QLatin1String(v));
    open(kSystemFile); // a second file of the run starts over at step 0
    list().XMLListClick();
    session.editor.setProperty(0, 0, QStringLiteral("4"));
    EXPECT_EQ(session.undo.count(), 1);
    EXPECT_TRUE(test::readFile(app.file(QStringLiteral("undo0002.xml"))).contains("lat=\"2\""));
    Q_EMIT window->shuttingDown();
    for (const char* name : {"undo0000.xml", "undo0001.xml", "undo0002.xml"})
        EXPECT_FALSE(QFile::exists(app.file(QLatin1String(name)))) << name;
}

TEST_F(ListWindow, RightClickSelectsTheRowAndOpensTheListMenu)
{
    open(kSystemFile);
    const QRect cell = grid().visualRect(grid().model()->index(2, 1));
    Q_EMIT grid().customContextMenuRequested(cell.center());
    EXPECT_EQ(list().selectedRow(), 3);
    EXPECT_TRUE(entry("mMoveUp")->isEnabled());
    EXPECT_FALSE(entry("mMoveDown")->isEnabled());
    QMenu* menu = window->menu(QStringLiteral("mXMLList"));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    EXPECT_EQ(window->propertyWindow()->getXMLListCount(), 2); // the grid follows the row
    entry("mMoveUp")->trigger();
    EXPECT_EQ(column(0), QStringList({"house", "Fuel", "fx_beacon.fx"}));
    EXPECT_EQ(list().selectedRow(), 2);
    list().selectRow(1);
    window->updateEntryStates();
    EXPECT_FALSE(entry("mMoveUp")->isEnabled());
    EXPECT_TRUE(entry("mMoveDown")->isEnabled());
    entry("mMoveDown")->trigger();
    EXPECT_EQ(column(0), QStringList({"Fuel", "house", "fx_beacon.fx"}));
}

TEST_F(ListWindow, AChangeWhoseSnapshotCannotBeWrittenIsRefusedWithOneMessageAndTheEditorGoesOn)
{
    int handled = 0;
    setUnexpectedErrorHandler([&] { ++handled; });
    open(kSystemFile);
    const QByteArray opened = session.document.serialized();
    ASSERT_TRUE(QDir().mkpath(app.file(QStringLiteral("undo0000.xml"))));
    tree().setObjTreeItem(QStringLiteral("AAAA0002"));
    session.commands.mAddNewEnd_Click();
    list().XMLListClick();
    session.editor.setProperty(0, 0, QStringLiteral("9"));
    EXPECT_EQ(session.document.serialized(), opened);
    EXPECT_EQ(list().rowCount(), 4);
    ASSERT_EQ(prompts.messages.size(), 2u);
    for (const Message& m : prompts.messages)
        EXPECT_TRUE(m.text.startsWith(
            QStringLiteral("The change was not made: its undo snapshot could not be written.")))
            << m.text.toStdString();
    EXPECT_EQ(handled, 0);
}

TEST_F(ListWindow, AddCommandsUseTheCatalogueAndTheSimulatorPosition)
{
    open(kSystemFile);
    list().selectRow(2);
    tree().setObjTreeItem(QStringLiteral("AAAA0002"));
    session.commands.mAddNewBefore_Click();
    EXPECT_EQ(statusText(), QStringLiteral("tower added"));
    EXPECT_EQ(list().selectedRow(), 2);
    const pugi::xml_node added = session.document.object(1);
    EXPECT_STREQ(added.attribute("lat").value(), "52.5");
    EXPECT_STREQ(added.attribute("lon").value(), "4.25");
    EXPECT_STREQ(added.previous_sibling().value(), "Object 4");

    list().selectRow(1); // the catalogue follows the current object: choose the entry after it
    tree().setObjTreeItem(QStringLiteral("AAAA0002"));
    entry("mUpdateObject")->setEnabled(true);
    entry("mUpdateObject")->trigger();
    EXPECT_STREQ(session.document.object(0).child("LibraryObject").attribute("name").value(), "AAAA0002");
    EXPECT_EQ(list().cellText(1, 0), QStringLiteral("tower"));
    session.editor.UpdateObject(session.selection.current(), QStringLiteral("no such key"));
    EXPECT_EQ(list().cellText(1, 0), QStringLiteral("!unknown!"));
    list().selectRow(4); // a trigger is never retargeted
    session.editor.UpdateObject(session.selection.current(), QStringLiteral("AAAA0002"));
    EXPECT_FALSE(session.document.object(3).child("Trigger").attribute("name"));

    tree().setObjTreeItem(QStringLiteral("fueltrigger"));
    session.commands.mAddNewEnd_Click();
    EXPECT_EQ(list().selectedRow(), 5);
    EXPECT_EQ(list().cellText(5, 0), QStringLiteral("Fuel"));
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(ListWindow, SelectedBuildingsAreTheTemplatesAndRoofSwitchesRefillTheRows)
{
    open("<FSData><SceneryObject lat=\"1\" lon=\"1\" alt=\"0M\" pitch=\"0\" bank=\"0\" heading=\"0\" "
         "altitudeIsAgl=\"TRUE\" imageComplexity=\"NORMAL\"><GenericBuilding scale=\"1\" bottomTexture=\"3\" "
         "windowTexture=\"32\" topTexture=\"18\" roofTexture=\"25\"><PyramidalBuilding sizeX=\"40\" "
         "sizeTopX=\"25\"/></GenericBuilding></SceneryObject></FSData>");
    EXPECT_EQ(tree().selectedKey(), QStringLiteral("pyramidal"));
    ASSERT_TRUE(session.commands.addObject(QStringLiteral("pyramidal"), false, 9, 9));
    const pugi::xml_node copy = session.document.object(1).child("GenericBuilding");
    EXPECT_STREQ(copy.attribute("bottomTexture").value(), "3");
    EXPECT_STREQ(copy.child("PyramidalBuilding").attribute("sizeTopX").value(), "25");

    ASSERT_TRUE(session.commands.addObject(QStringLiteral("rectangular"), false, 9, 9));
    EXPECT_EQ(session.editor.propertyAddress(14), (PropertyAddress{1, 0})); // roofType
    session.editor.setProperty(2, 14, QStringLiteral("PEAKED"));
    Q_EMIT window->propertyWindow()->roofTypeSwitched();
    const pugi::xml_node building = session.document.object(2).child("GenericBuilding").first_child();
    EXPECT_STREQ(building.last_attribute().name(), "textureIndexRoofY");
    EXPECT_EQ(session.editor.propertyAddress(30), (PropertyAddress{1, 16})); // the new rows have addresses
    EXPECT_EQ(session.undo.count(), 4);
}

TEST_F(ListWindow, NestedObjectsAreListedAndEditedInTheirOwnParent)
{
    open("<FSData><!--Object 1--><SceneryObject" + kPosition +
         "><LibraryObject name=\"AAAA0001\" scale=\"1\"/></SceneryObject><Airport ident=\"XX\"><Taxiway/>"
         "<SceneryObject" +
         kPosition +
         "><NoCrash/><LibraryObject name=\"AAAA0002\" scale=\"1\"/></SceneryObject>"
         "</Airport></FSData>");
    EXPECT_EQ(column(0), QStringList({"house", "tower"}));
    list().selectRow(2);
    list().XMLListClick();
    EXPECT_EQ(tree().selectedKey(), QStringLiteral("AAAA0002"));
    session.editor.setProperty(1, 9, QStringLiteral("3.5"));
    EXPECT_STREQ(session.document.object(1).child("LibraryObject").attribute("scale").value(), "3.5");
    // Before a nested object: before the Airport that holds it, never into it.
    ASSERT_TRUE(session.commands.addObject(QStringLiteral("AAAA0001"), true, 0, 0));
    const pugi::xml_node airport = session.document.root().child("Airport");
    EXPECT_EQ(order(),
              QStringList({"Object 1", "SceneryObject@1", "Object 3", "SceneryObject@0", "Airport@"}));
    EXPECT_STREQ(airport.first_child().name(), "Taxiway");
    EXPECT_STREQ(airport.first_child().next_sibling().name(), "SceneryObject");
    EXPECT_EQ(column(3), QStringList({"Object 1", "Object 3", ""}));
    EXPECT_EQ(list().selectedRow(), 2); // the new object
    list().selectRow(2);
    press("r");
    EXPECT_STREQ(airport.last_child().name(), "SceneryObject");
    EXPECT_EQ(list().rowCount(), 3);
    EXPECT_EQ(column(0), QStringList({"house", "tower"}));
    EXPECT_STREQ(session.document.root().first_child().value(), "Object 1");
}

namespace {
// An Airport holding a gate object, a Jetway holding its one library object,
// and another object; top-level objects with comments around it.
const QByteArray kAirportFile =
    "<FSData version=\"9.0\">" + objectXml(1, "<LibraryObject name=\"AAAA0001\" scale=\"1\"/>") +
    "<!--XX airport--><Airport ident=\"XX\"><Taxiway/>" +
    objectXml(2, "<LibraryObject name=\"AAAA0002\" scale=\"1\"/>") + "<Jetway gateName=\"G1\">" +
    objectXml(3, "<NoCrash/><LibraryObject name=\"AAAA0001\" scale=\"1\"/>").mid(13) + "</Jetway>" +
    objectXml(4, "<Effect effectName=\"fx_beacon.fx\" effectParams=\"\"/>").mid(13) + "</Airport>" +
    objectXml(5, "<LibraryObject name=\"AAAA0002\" scale=\"1\"/>") +
    objectXml(6, "<LibraryObject name=\"AAAA0001\" scale=\"1\"/>") + "</FSData>";

// What no list command may break: objects stand only in the root, the Airport
// and the Jetway, no object holds another, the Jetway holds at most one, the
// Airport keeps its other children in order, and the rows show document order.
testing::AssertionResult structureIntact(const PlacementDocument& document, PlacementListWindow& list)
{
    QStringList rows;
    QStringList objects;
    for (int r = 1; r < list.rowCount(); ++r)
        rows << list.cellText(r, 1);
    for (const pugi::xml_node& o : document.objects()) {
        objects << QString::fromUtf8(o.attribute("lat").value());
        const QString parent = QString::fromUtf8(o.parent().name());
        if (parent != QLatin1String("FSData") && parent != QLatin1String("Airport") &&
            parent != QLatin1String("Jetway"))
            return testing::AssertionFailure() << "an object inside " << parent.toStdString();
    }
    if (rows != objects)
        return testing::AssertionFailure() << "rows " << rows.join(u' ').toStdString() << ", document "
                                           << objects.join(u' ').toStdString();
    const pugi::xml_node airport = document.root().child("Airport");
    const pugi::xml_node jetway = airport.child("Jetway");
    if (descendantsNamed(jetway, "SceneryObject").size() > 1)
        return testing::AssertionFailure() << "the Jetway holds more than one object";
    QStringList others;
    for (const pugi::xml_node& c : airport.children())
        if (c.type() == pugi::node_element && std::strcmp(c.name(), "SceneryObject") != 0)
            others << QString::fromUtf8(c.name());
    if (others != QStringList({"Taxiway", "Jetway"}) || airport.parent() != document.root())
        return testing::AssertionFailure() << "the Airport lost its place or its children";
    return testing::AssertionSuccess();
}
} // namespace

TEST_F(ListWindow, EveryListCommandKeepsANestedAirportFileIntact)
{
    const struct
    {
        const char* name;
        std::function<void(ListWindow&)> run;
    } commands[] = {
        {"a", [](ListWindow& t) { t.press("a"); }},
        {"z", [](ListWindow& t) { t.press("z"); }},
        {"r", [](ListWindow& t) { t.press("r"); }},
        {"Move upwards", [](ListWindow& t) { t.entry("mMoveUp")->trigger(); }},
        {"Move downwards", [](ListWindow& t) { t.entry("mMoveDown")->trigger(); }},
        {"Remove object", [](ListWindow& t) { t.entry("mRemoveObject")->trigger(); }},
        {"Add before",
         [](ListWindow& t) {
             t.tree().setObjTreeItem(QStringLiteral("AAAA0002"));
             t.session.commands.mAddNewBefore_Click();
         }},
        {"Add at end",
         [](ListWindow& t) {
             t.tree().setObjTreeItem(QStringLiteral("AAAA0002"));
             t.session.commands.mAddNewEnd_Click();
         }},
        {"Update object",
         [](ListWindow& t) {
             t.tree().setObjTreeItem(QStringLiteral("AAAA0002"));
             t.session.commands.mUpdateObject_Click();
         }},
        {"Undo", [](ListWindow& t) { t.entry("mUndo")->trigger(); }},
    };
    open(kAirportFile);
    ASSERT_TRUE(structureIntact(session.document, list()));
    for (const auto& first : commands) {
        for (const auto& second : commands) {
            for (int row = 1; row <= 6; ++row) {
                SCOPED_TRACE(std::string(first.name) + " then " + second.name + " on row " +
                             std::to_string(row));
                open(kAirportFile);
                list().selectRow(row);
                list().XMLListClick();
                first.run(*this);
                ASSERT_TRUE(structureIntact(session.document, list()));
                list().selectRow(std::min(row, list().rowCount() - 1));
                second.run(*this);
                ASSERT_TRUE(structureIntact(session.document, list()));
            }
        }
    }
    EXPECT_EQ(app.endCount(), 0);
}

TEST_F(ListWindow, MovesSwapWithTheNeighbourOfTheSameParentOnly)
{
    struct Case
    {
        int row;
        const char* keys;
        QStringList lats; // document order afterwards
        int selected;
        const char* status; // empty when the object moved
    } cases[] = {
        {4, "a", {"1", "4", "3", "2", "5", "6"}, 2, ""},     // past the Jetway, within the Airport
        {2, "z", {"1", "4", "3", "2", "5", "6"}, 4, ""},     // the same, downwards
        {5, "a", {"5", "2", "3", "4", "1", "6"}, 1, ""},     // past the whole Airport
        {1, "z", {"5", "2", "3", "4", "1", "6"}, 1 + 4, ""}, // the same, downwards
        {3, "a", {"1", "2", "3", "4", "5", "6"}, 3, "Not moved: no object above it in the same element"},
        {3, "z", {"1", "2", "3", "4", "5", "6"}, 3, "Not moved: no object below it in the same element"},
        {2, "a", {"1", "2", "3", "4", "5", "6"}, 2, "Not moved: no object above it in the same element"},
        {4, "z", {"1", "2", "3", "4", "5", "6"}, 4, "Not moved: no object below it in the same element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + c.keys);
        open(kAirportFile);
        logStatus(QStringLiteral("before"));
        list().selectRow(c.row);
        press(c.keys);
        EXPECT_EQ(column(1), c.lats);
        EXPECT_EQ(list().selectedRow(), c.selected);
        EXPECT_EQ(statusText(), *c.status ? QLatin1String(c.status) : QLatin1String("before"));
        EXPECT_TRUE(structureIntact(session.document, list()));
    }
    // A moved pair keeps its comment; the Airport keeps its own.
    open(kAirportFile);
    list().selectRow(5);
    press("a");
    EXPECT_EQ(order(), QStringList({"Object 5", "SceneryObject@5", "XX airport", "Airport@", "Object 1",
                                    "SceneryObject@1", "Object 6", "SceneryObject@6"}));
}

TEST_F(ListWindow, AnObjectHoldingObjectsLeavesNoStaleRows)
{
    const QByteArray holding = "<FSData>" +
                               objectXml(1, "<LibraryObject name=\"AAAA0001\"/>" +
                                                objectXml(2, "<LibraryObject name=\"AAAA0002\"/>")) +
                               objectXml(3, "<LibraryObject name=\"AAAA0002\"/>") + "</FSData>";
    open(holding);
    ASSERT_EQ(column(1), QStringList({"1", "2", "3"}));
    list().selectRow(3);
    press("a"); // past the object and what it holds
    EXPECT_EQ(column(1), QStringList({"3", "1", "2"}));
    EXPECT_EQ(list().selectedRow(), 1);
    press("z");
    EXPECT_EQ(column(1), QStringList({"1", "2", "3"}));
    EXPECT_EQ(list().selectedRow(), 3);

    list().selectRow(1);
    press("r");
    EXPECT_EQ(column(1), QStringList({"3"}));
    EXPECT_EQ(list().selectedRow(), 1);
    press("r"); // the row left is the real one, and goes
    EXPECT_EQ(list().rowCount(), 0);
    EXPECT_EQ(session.document.objectCount(), 0);
}

namespace {
const QByteArray kLibraryObject = "<LibraryObject name=\"AAAA0001\" scale=\"1.0\"/>";
// Library objects with an effect second and a trigger last.
QByteArray mixedFile()
{
    QByteArray xml = "<FSData version=\"9.0\">";
    for (int n = 1; n <= 5; ++n)
        xml += objectXml(n, n == 2   ? "<Effect effectName=\"fx_beacon.fx\" effectParams=\"\"/>"
                            : n == 5 ? "<Trigger type=\"REFUEL_REPAIR\"><Fuel type=\"100\"/></Trigger>"
                                     : kLibraryObject.constData());
    return xml + "</FSData>";
}
} // namespace

TEST_F(ListWindow, ShiftCtrlClicksAndKeysSelectSeveralRowsAndTheCurrentOneIsShown)
{
    open(mixedFile());
    grid().setFocus();
    click(1);
    click(3, Qt::ShiftModifier);
    EXPECT_EQ(session.selection.selected(), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(session.selection.current(), 2);
    EXPECT_EQ(list().selectedRow(), 3);
    click(5, Qt::ControlModifier);
    EXPECT_EQ(session.selection.selected(), std::vector<int>({0, 1, 2, 4}));
    EXPECT_EQ(session.selection.current(), 4);
    EXPECT_EQ(tree().selectedKey(), QStringLiteral("fueltrigger")); // the catalogue shows the current one
    click(5, Qt::ControlModifier);                                  // out again: the first one left is shown
    EXPECT_EQ(session.selection.selected(), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(session.selection.current(), 0);
    QTest::keyClick(&grid(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(session.selection.selected().size(), 5u);
    click(2);
    QTest::keyClick(&grid(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&grid(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(session.selection.selected(), std::vector<int>({1, 2, 3}));
    EXPECT_EQ(session.selection.current(), 3);
    // A selection made elsewhere (the map) shows in the rows.
    session.selection.setSelection({0, 4}, 4);
    EXPECT_TRUE(grid().selectionModel()->isRowSelected(0));
    EXPECT_FALSE(grid().selectionModel()->isRowSelected(1));
    EXPECT_EQ(list().selectedRow(), 5);
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(ListWindow, BulkCommandsActOnTheSelectionAsOneStepAndCountWhatTheyDid)
{
    open(mixedFile());
    const QByteArray opened = session.document.serialized();
    session.selection.setSelection({0, 2, 3}, 2);
    press("r");
    EXPECT_EQ(column(3), QStringList({"Object 2", "Object 5"}));
    EXPECT_EQ(statusText(), QStringLiteral("3 objects removed"));
    EXPECT_EQ(session.undo.count(), 1);
    entry("mUndo")->trigger();
    EXPECT_EQ(session.document.serialized(), opened);

    // A block moves within its parent; it stays selected and can go on moving.
    session.selection.setSelection({1, 2}, 1);
    press("z");
    EXPECT_EQ(column(3), QStringList({"Object 1", "Object 4", "Object 2", "Object 3", "Object 5"}));
    EXPECT_EQ(statusText(), QStringLiteral("2 objects moved"));
    EXPECT_EQ(session.selection.selected(), std::vector<int>({2, 3}));
    press("aa");
    EXPECT_EQ(column(3), QStringList({"Object 2", "Object 3", "Object 1", "Object 4", "Object 5"}));
    press("a");
    EXPECT_EQ(statusText(), QStringLiteral("Not moved: no object above them in the same element"));
    // Where the top of a block can go no higher, the rest of it still moves.
    session.selection.setSelection({0, 2}, 2);
    press("a");
    EXPECT_EQ(column(3), QStringList({"Object 2", "Object 1", "Object 3", "Object 4", "Object 5"}));
    EXPECT_EQ(statusText(), QStringLiteral("1 object moved"));
    EXPECT_EQ(session.undo.count(), 0); // moves take no snapshot

    // Update object retargets the selected objects of the current one's kind only.
    session.selection.setSelection({0, 1, 2, 3, 4}, 1);
    tree().setObjTreeItem(QStringLiteral("AAAA0002"));
    entry("mUpdateObject")->setEnabled(true);
    entry("mUpdateObject")->trigger();
    EXPECT_EQ(column(0), QStringList({"fx_beacon.fx", "tower", "tower", "tower", "Fuel"}));
    EXPECT_EQ(statusText(), QStringLiteral("3 objects updated"));
    EXPECT_EQ(session.undo.count(), 1);
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(ListWindow, OnlyThePlainLettersRemoveAndMove)
{
    open(kSystemFile);
    list().selectRow(2);
    const QByteArray opened = session.document.serialized();
    for (const Qt::KeyboardModifier modifier : {Qt::AltModifier, Qt::ControlModifier}) {
        for (const Qt::Key key : {Qt::Key_R, Qt::Key_A, Qt::Key_Z}) {
            QTest::keyClick(&grid(), key, modifier);
            EXPECT_EQ(session.document.serialized(), opened) << QTest::toString(modifier) << key;
        }
    }
    EXPECT_EQ(list().rowCount(), 4);
    EXPECT_EQ(list().selectedRow(), 2);
    EXPECT_EQ(session.undo.count(), 0);
    EXPECT_EQ(session.selection.selected().size(), 3u); // Ctrl+A selected every row
    list().selectRow(2);
    press("a");
    EXPECT_NE(session.document.serialized(), opened);
}

TEST_F(ListWindow, FilesOfOtherToolsAreListedAndSavedBackUnchanged)
{
    struct Case
    {
        const char* file;
        int rows;
        const char* firstName;
        const char* firstKind;
    } cases[] = {
        {"placement/newer-sim-objects.xml", 60, "!Unknown!", "SimObject"},
        {"placement/LEAB_ADEP5_ARV187.xml", 375, "!unknown!", "LibraryObject"},
    };
    for (const Case& c : cases) {
        const QString original = test::realworld(QLatin1String(c.file));
        ASSERT_TRUE(session.store.loadXML(original));
        EXPECT_EQ(list().rowCount(), c.rows) << c.file;
        EXPECT_EQ(list().cellText(1, 0), QLatin1String(c.firstName)) << c.file;
        EXPECT_EQ(list().currentXMLKind(), QLatin1String(c.firstKind)) << c.file;
        // Every row can be selected; none ends the program.
        for (int r = 1; r < list().rowCount(); ++r) {
            list().selectRow(r);
            list().XMLListClick();
        }
        EXPECT_EQ(app.endCount(), 0);
        const QString copy = app.file(QStringLiteral("copy.xml"));
        session.store.saveXMLAs(copy);
        // Both read the same way and written raw: equal bytes are equal nodes.
        pugi::xml_document before;
        pugi::xml_document after;
        const XmlLoadResult read = loadXmlFile(before, original);
        ASSERT_TRUE(read.ok);
        ASSERT_TRUE(loadXmlFile(after, copy).ok);
        EXPECT_EQ(serializeXml(after, read.form), serializeXml(before, read.form)) << c.file;
    }
}

TEST_F(ListWindow, ARealAirportsSelectedBlockMovesAndGoesInOneUndoStep)
{
    openReal("placement/LEAB_ADEP5_ARV187.xml");
    grid().setFocus();
    click(10);
    click(30, Qt::ShiftModifier);
    ASSERT_EQ(session.selection.selected().size(), 21u);
    const QStringList block = column(3).mid(9, 21);
    press("zz");
    EXPECT_EQ(column(3).mid(11, 21), block); // moved as a block, order kept
    EXPECT_EQ(session.selection.selected().front(), 11);
    press("r");
    EXPECT_EQ(list().rowCount(), 375 - 21);
    EXPECT_EQ(statusText(), QStringLiteral("21 objects removed"));
    entry("mUndo")->trigger(); // the removal in one step; the moves take none
    EXPECT_EQ(list().rowCount(), 375);
    EXPECT_EQ(column(3).mid(11, 21), block);
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(ListWindow, ARealFileEditedMovedAndUndoneComesBackAsOpened)
{
    openReal("placement/LEAB_ADEP5_ARV187.xml");
    const QByteArray opened = session.document.serialized();
    list().selectRow(5);
    list().XMLListClick();
    // The rows of a real library object: its kind element comes after NoCrash.
    EXPECT_EQ(session.editor.propertyAddress(9).node, 0);
    session.editor.setProperty(4, 0, QStringLiteral("38.5"));
    session.editor.setProperty(4, 8, QStringLiteral("moved"));
    press("a");
    EXPECT_EQ(list().cellText(4, 1), QStringLiteral("38.5"));
    EXPECT_EQ(list().cellText(4, 3), QStringLiteral("moved"));
    entry("mUndo")->trigger();
    entry("mUndo")->trigger();
    EXPECT_EQ(session.document.serialized(), opened);
    EXPECT_EQ(list().rowCount(), 375);

    // One edit kept and saved: the file differs from the original in that value only.
    list().selectRow(200);
    list().XMLListClick();
    session.editor.setProperty(199, 9, QStringLiteral("2.0"));
    const QString copy = app.file(QStringLiteral("edited.xml"));
    session.store.saveXMLAs(copy);
    pugi::xml_document original;
    pugi::xml_document saved;
    const XmlLoadResult read =
        loadXmlFile(original, test::realworld(QStringLiteral("placement/LEAB_ADEP5_ARV187.xml")));
    ASSERT_TRUE(read.ok);
    ASSERT_TRUE(loadXmlFile(saved, copy).ok);
    pugi::xml_node edited = original.select_nodes("//SceneryObject")[199].node().child("LibraryObject");
    ASSERT_STREQ(edited.attribute("scale").value(), "1.00");
    edited.attribute("scale") = "2.0";
    EXPECT_EQ(serializeXml(saved, read.form), serializeXml(original, read.form));
}

TEST_F(ListWindow, ObjectCommandsChangeNothingWhileTheCatalogueSelectsNoObject)
{
    open(kSystemFile);
    const QByteArray opened = session.document.serialized();
    QMenu* objects = window->menu(QStringLiteral("mObjects"));
    // A library entry with a library row enables the commands; selecting the
    // root or a category afterwards leaves some of them enabled.
    for (const char* key : {"root", "generic", "genbuild", "effects"}) {
        tree().setObjTreeItem(QStringLiteral("AAAA0002"));
        Q_EMIT objects->aboutToShow();
        ASSERT_TRUE(entry("mUpdateObject")->isEnabled());
        tree().setObjTreeItem(QLatin1String(key));
        ASSERT_EQ(tree().selectedKey(), QLatin1String(key));
        Q_EMIT objects->aboutToShow();
        for (const char* name : {"mUpdateObject", "mAddNewEnd", "mAddNewBefore"}) {
            if (entry(name)->isEnabled())
                entry(name)->trigger();
        }
        EXPECT_EQ(session.document.serialized(), opened) << key;
        EXPECT_EQ(list().rowCount(), 4) << key;
        EXPECT_EQ(session.undo.count(), 0) << key;
    }
    // An effect entry does not retarget a library object, nor the reverse.
    tree().setObjTreeItem(QStringLiteral("fx_beacon.fx"));
    session.commands.mUpdateObject_Click();
    list().selectRow(2);
    tree().setObjTreeItem(QStringLiteral("AAAA0002"));
    session.commands.mUpdateObject_Click();
    EXPECT_EQ(session.document.serialized(), opened);
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

TEST_F(ListWindow, AnEditRefusedByAFullHistoryShowsTheKeptValue)
{
    open(kSystemFile);
    list().XMLListClick();
    for (int i = 0; i < UndoHistory::kMaxSteps; ++i)
        ASSERT_TRUE(session.undo.saveUndoStep(UndoChangeParameter)) << i;
    const QByteArray before = session.document.serialized();
    PropertyWindow& properties = *window->propertyWindow();
    properties.writeProperty(0, QStringLiteral("77"));
    EXPECT_EQ(session.document.serialized(), before);
    EXPECT_EQ(properties.propertyValue(0), QStringLiteral("1"));
    EXPECT_EQ(list().cellText(1, 1), QStringLiteral("1"));
    EXPECT_EQ(prompts.messages.size(), 1u);
    session.undo.clearUndoSteps();
}

TEST_F(ListWindow, ARoofSwitchActsOnTheObjectThePropertyGridShows)
{
    const QByteArray building = "><GenericBuilding scale=\"1\" bottomTexture=\"18\" windowTexture=\"32\" "
                                "topTexture=\"18\" roofTexture=\"25\"><RectangularBuilding roofType=";
    open("<FSData><SceneryObject" + kPosition + building +
         "\"FLAT\" sizeX=\"40\"/></GenericBuilding></SceneryObject>" + "<SceneryObject" + kPosition +
         building +
         "\"PEAKED\" sizeX=\"40\" sizeRoofY=\"35\" "
         "textureIndexRoofY=\"128\"/></GenericBuilding></SceneryObject>"
         "</FSData>");
    list().XMLListClick();
    // A right click makes the row current: the grid shows that building, so
    // the roof switch goes to the building the roofType was written to.
    Q_EMIT grid().customContextMenuRequested(grid().visualRect(grid().model()->index(1, 0)).center());
    window->menu(QStringLiteral("mXMLList"))->hide();
    ASSERT_EQ(list().selectedRow(), 2);
    PropertyWindow& properties = *window->propertyWindow();
    ASSERT_EQ(properties.getXMLListCount(), 1);
    ASSERT_EQ(properties.propertyName(14), QStringLiteral("roofType"));
    properties.writeProperty(14, QStringLiteral("FLAT"));
    ASSERT_TRUE(session.editor.switchRoofType(session.editor.propertiesObject()));
    const pugi::xml_node first = session.document.object(0).child("GenericBuilding").first_child();
    const pugi::xml_node second = session.document.object(1).child("GenericBuilding").first_child();
    EXPECT_FALSE(first.attribute("sizeRoofY"));
    EXPECT_FALSE(second.attribute("sizeRoofY"));
    EXPECT_FALSE(second.attribute("textureIndexRoofY"));
    EXPECT_STREQ(second.attribute("roofType").value(), "FLAT");
    // The roofType row written through the grid switches through its own signal.
    list().selectRow(1);
    ASSERT_EQ(properties.propertyName(14), QStringLiteral("roofType"));
    properties.writeProperty(14, QStringLiteral("PEAKED"));
    Q_EMIT properties.roofTypeSwitched();
    EXPECT_STREQ(first.attribute("sizeRoofY").value(), "20");
    EXPECT_STREQ(first.attribute("textureIndexRoofY").value(), "256");
    // The grid shows the switched building's new rows, which can be written.
    ASSERT_EQ(properties.propertyRowCount(), 18);
    EXPECT_EQ(properties.propertyName(16), QStringLiteral("sizeRoofY"));
    properties.writeProperty(16, QStringLiteral("22"));
    EXPECT_STREQ(first.attribute("sizeRoofY").value(), "22");
    EXPECT_EQ(session.undo.count(), 5);
}

// Many scattered ranges reach the rows at once; the rows the view selects
// stay the session's, whether the removal took selected objects or not.
TEST_F(ListWindow, AScatteredRemovalLeavesTheViewSelectingTheSessionsRows)
{
    QByteArray xml = "<FSData version=\"9.0\">";
    for (int n = 1; n <= 30; ++n)
        xml += objectXml(n, "<LibraryObject name=\"AAAA0001\" scale=\"1.0\"/>");
    open(xml + "</FSData>");
    const auto viewRows = [this] {
        std::vector<int> out;
        for (const QModelIndex& row : grid().selectionModel()->selectedRows())
            out.push_back(row.row());
        std::sort(out.begin(), out.end());
        return out;
    };
    // Objects after the selection only: the session's selection stays as it was.
    session.selection.setSelection({0, 1}, 1);
    ASSERT_TRUE(session.editor.removeObjects({3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23}));
    EXPECT_EQ(session.selection.selected(), std::vector<int>({0, 1}));
    EXPECT_EQ(viewRows(), session.selection.selected());
    EXPECT_EQ(list().selectedRow(), 2);
    // The selection itself, with the current object among it.
    session.selection.setSelection({0, 2, 4, 6, 8, 10, 12, 14, 16}, 16);
    grid().setFocus();
    press("r");
    EXPECT_EQ(column(3).size(), 10);
    EXPECT_EQ(viewRows(), session.selection.selected());
    EXPECT_EQ(list().selectedRow(), session.selection.current() + 1);
    EXPECT_EQ(list().cellText(list().selectedRow(), 3),
              QStringLiteral("Object 29")); // the one after the current
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}
