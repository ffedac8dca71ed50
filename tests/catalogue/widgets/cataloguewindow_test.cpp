// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/widgets/cataloguewindow.h"

#include "catalogue/cataloguemodel.h"

#include "app/librarycommands.h"
#include "app/session.h"
#include "app/widgets/dockinglayer.h"
#include "app/widgets/mainwindow.h"
#include "catalogue/cataloguemodel.h"
#include "catalogue/widgets/objtreeview.h"
#include "common/errors.h"
#include "common/statuslog.h"
#include "document/widgets/placementlistwindow.h"
#include "preview/widgets/previewcanvas.h"
#include "preview/widgets/previewwindow.h"

#include "editorfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace hx;

namespace {
// Runs the catalogue window inside a started editor and checks the tree's selection, its search
// box, the letters typed into it and the menu commands that add or remove libraries and local
// models. The fixture writes this text to a temporary file but leaves it unloaded, so a test that
// needs a document calls open() first. Input arrives as key presses, mouse clicks and triggered
// actions, and replies to dialogs are queued in prompts beforehand, in the order they will be
// asked for. Results are read from the shared session (document, catalogue, configuration, undo
// steps), the list window and the status line.
const QByteArray kPlacement =
    "<FSData version=\"9.0\">"
    "<!--Object definition of C:\\models\\hangar.mdl--><ModelData name=\"LOCAL01\" "
    "sourceFile=\"C:\\models\\hangar.mdl\"/>"
    "<!--Object 1--><SceneryObject lat=\"1\" lon=\"2\" alt=\"0M\" pitch=\"0\" bank=\"0\" heading=\"0\" "
    "altitudeIsAgl=\"TRUE\" imageComplexity=\"NORMAL\"><LibraryObject name=\"LOCAL01\" "
    "scale=\"1.0\"/></SceneryObject>"
    "</FSData>";

// The program started over a temporary app folder: generic.xml with two
// objects, a simulator folder with one effect, and a placement file whose
// one local model is placed once.
struct TreeWindow : test::EditorTest
{
    // The initializer may use app because base class members are constructed before this one.
    QString placementPath = app.file(QStringLiteral("scenery.xml"));

    void SetUp() override
    {
        test::writeFile(placementPath, kPlacement);
        // The fixed position matters later: objects added with a letter key get lat 52.25 and lon
        // 4.5 from it.
        startEditor(std::make_unique<test::FixedSim>(52.25, 4.5, 0));
    }

    CatalogueWindow& tree() { return *window->catalogueWindow(); }
    PlacementListWindow& list() { return *window->listWindow(); }
    QAction* entry(const char* name) { return window->action(QLatin1String(name)); }
    // A failed ASSERT in a helper leaves only the helper, so the test body goes on after a failed
    // load.
    void open() { ASSERT_TRUE(session.store.loadXML(placementPath)); }
    // The keys go to the tree view itself, one press and release for each character.
    void type(const char* keys) { QTest::keyClicks(tree().tree(), QLatin1String(keys)); }
    // As opening the menu would leave them for a file that is open.
    void trigger(const char* name)
    {
        // QAction::trigger() does nothing on a disabled action. Enabling it first makes the
        // command run, so that its own checks are what gets tested.
        entry(name)->setEnabled(true);
        entry(name)->trigger();
    }
    int modelCount() const { return int(session.document.models().size()); }
    // Drops the prefix up to the first "] ", so "[x] house added" gives "house added". Later parts
    // stay, even if the message contains "] " itself.
    QString statusText() const { return StatusLog::instance().current().section(QStringLiteral("] "), 1); }
};
} // namespace

TEST_F(TreeWindow, StartsWithOnlyTheRootExpandedAndNothingSelected)
{
    const ObjTreeView* view = tree().tree();
    const CatalogueModel& m = session.catalogue.model();
    EXPECT_EQ(view->objectName(), QStringLiteral("ObjTree"));
    EXPECT_EQ(tree().windowTitle(), QStringLiteral("Available objects"));
    EXPECT_TRUE(view->isExpanded(tree().entryRow(QStringLiteral("root"))));
    EXPECT_FALSE(view->isExpanded(tree().entryRow(QStringLiteral("generic"))));
    // An empty key stands for no selection.
    EXPECT_EQ(tree().selectedKey(), QString());
    EXPECT_FALSE(tree().selectedIsPlaceable());
    // The placement file exists on disk but is not loaded yet, so there are no local models to
    // list.
    EXPECT_TRUE(m.childKeys(QStringLiteral("local")).isEmpty());
}

// The list turns the GUID LOCAL01 into a file name through the catalogue. If the rows were built
// before the local models were listed, the cell below could not read hangar.mdl.
TEST_F(TreeWindow, LoadingAFileListsItsLocalModelsBeforeTheListFills)
{
    open();
    EXPECT_EQ(session.catalogue.model().childKeys(QStringLiteral("local")),
              QStringList{QStringLiteral("LOCAL01")});
    EXPECT_EQ(list().cellText(1, 0), QStringLiteral("hangar.mdl"));
    // The list selected its first row's entry in the tree.
    EXPECT_EQ(tree().selectedKey(), QStringLiteral("LOCAL01"));
}

// A click, a released key and a right click show the entry's picture;
// selecting by key does not.
TEST_F(TreeWindow, ClicksAndKeysShowTheSelectedEntrysPicture)
{
    // QImage::save() creates no directories, so the folder has to exist first.
    QDir().mkpath(app.file(QStringLiteral("pics")));
    const struct
    {
        const char* key;
        Qt::GlobalColor colour;
    } pictures[] = {{"AAAA0001", Qt::blue}, {"AAAA0002", Qt::red}};
    for (const auto& p : pictures) {
        QImage image(4, 4, QImage::Format_RGB32);
        // One solid colour for each picture lets a single sampled pixel tell which one is shown.
        image.fill(p.colour);
        ASSERT_TRUE(image.save(app.file(QStringLiteral("pics/%1.bmp").arg(QLatin1String(p.key)))));
    }
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Checked only after the window is exposed. Without a usable GL context a developer's run is
    // skipped, while a run with CI set fails, so the gap cannot go unnoticed there.
    if (!window->previewWindow()->renderer().rendererReady) {
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "no GL 1.1 context on this display";
        GTEST_SKIP() << "no GL 1.1 context on this display";
    }
    // Reads the rendered frame rather than any stored state, so the picture must really have been
    // drawn.
    const auto shown = [this] {
        return window->previewWindow()->picPreview().grabFramebuffer().pixelColor(2, 2);
    };
    ObjTreeView* view = tree().tree();
    // The category starts collapsed, and rows under a collapsed parent have no visual rectangle to
    // click on.
    view->expand(tree().entryRow(QStringLiteral("generic")));
    const auto centre = [&](const char* key) {
        return view->visualRect(tree().entryRow(QLatin1String(key))).center();
    };

    // visualRect() is in viewport coordinates, so the click must go to the viewport and not to the
    // view.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre("AAAA0002"));
    ASSERT_EQ(tree().selectedKey(), QStringLiteral("AAAA0002"));
    EXPECT_EQ(shown(), QColor(Qt::red));
    // One row up from the tower is the house; keyClick also sends the release that shows the
    // picture.
    QTest::keyClick(view, Qt::Key_Up);
    ASSERT_EQ(tree().selectedKey(), QStringLiteral("AAAA0001"));
    EXPECT_EQ(shown(), QColor(Qt::blue));
    // The selection moves to the red entry but the canvas stays blue.
    tree().setObjTreeItem(QStringLiteral("AAAA0002"));
    EXPECT_EQ(shown(), QColor(Qt::blue));
    // Moves the selection away again, so that the right click below has to change both the entry
    // and the picture.
    tree().setObjTreeItem(QStringLiteral("AAAA0001"));
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, centre("AAAA0002"));
    EXPECT_EQ(shown(), QColor(Qt::red));
    // The right click also opened the objects menu; it is closed so that no popup outlives the
    // test.
    window->menu(QStringLiteral("mObjects"))->hide();
}

// A key that is not in the tree leaves the selection alone and emits nothing, which is why two
// calls give one signal. Rescanning clears the selection and reports that with an empty key.
TEST_F(TreeWindow, SelectionByKeyAndTheSignalThatFollowsIt)
{
    QSignalSpy spy(&tree(), &CatalogueWindow::selectionChanged);
    tree().setObjTreeItem(QStringLiteral("AAAA0002"));
    EXPECT_EQ(tree().selectedKey(), QStringLiteral("AAAA0002"));
    EXPECT_EQ(tree().selectedText(), QStringLiteral("tower"));
    tree().setObjTreeItem(QStringLiteral("no such key"));
    EXPECT_EQ(tree().selectedKey(), QStringLiteral("AAAA0002"));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("AAAA0002"));
    window->action(QStringLiteral("mRescanTree"))->trigger();
    EXPECT_EQ(tree().selectedKey(), QString());
    // Only the last signal is checked, so the number emitted during a rescan is left open.
    EXPECT_EQ(spy.last().at(0).toString(), QString());
}

TEST_F(TreeWindow, TheSearchBoxNarrowsTheTreeToOpenCategoriesAndEscClearsIt)
{
    // indexBelow() steps through the rows the view shows and skips children of collapsed parents.
    // Finding an entry here therefore proves that its category was opened as well.
    const auto visibleKeys = [this] {
        QStringList out;
        for (QModelIndex i = tree().tree()->model()->index(0, 0); i.isValid();
             i = tree().tree()->indexBelow(i))
            out << i.data(CatalogueModel::KeyRole).toString();
        return out;
    };
    tree().setObjTreeItem(QStringLiteral("AAAA0001"));
    QLineEdit* box = tree().search();
    // The typed text is upper case and the entry is called tower, so the match ignores case.
    QTest::keyClicks(box, QStringLiteral("TOW"));
    const QStringList matches = visibleKeys();
    EXPECT_TRUE(matches.contains(QStringLiteral("AAAA0002"))) << matches.join(u' ').toStdString();
    EXPECT_FALSE(matches.contains(QStringLiteral("AAAA0001")));
    EXPECT_EQ(tree().selectedKey(), QString()); // the hidden entry is no longer chosen
    // The session's chosen entry must follow a selection made while the filter is active.
    tree().setObjTreeItem(QStringLiteral("AAAA0002"));
    EXPECT_EQ(session.chosenEntry, QStringLiteral("AAAA0002"));
    // The filter looks at keys as well as names, again without regard to case.
    box->setText(QStringLiteral("aaaa0001")); // a GUID
    EXPECT_TRUE(visibleKeys().contains(QStringLiteral("AAAA0001")));
    EXPECT_FALSE(visibleKeys().contains(QStringLiteral("AAAA0002")));
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(box->text().isEmpty());
    // Both entries have a row again once the filter is gone, including the one hidden a moment
    // ago.
    EXPECT_TRUE(tree().entryRow(QStringLiteral("AAAA0002")).isValid());
    EXPECT_TRUE(tree().entryRow(QStringLiteral("AAAA0001")).isValid());
}

// The letter e appends at the end and p inserts before the selected list row. Objects count from 0
// but list rows from 1, since row 0 is not an object: one existing object plus e puts the new one
// at object(1).
TEST_F(TreeWindow, CharactersEAndPAddTheSelectedEntryAtThePlaceAsked)
{
    open();
    tree().setObjTreeItem(QStringLiteral("AAAA0001"));
    type("e");
    ASSERT_EQ(session.document.objectCount(), 2);
    const pugi::xml_node added = session.document.object(1);
    EXPECT_STREQ(added.child("LibraryObject").attribute("name").value(), "AAAA0001");
    EXPECT_STREQ(added.attribute("lat").value(), "52.25");
    EXPECT_STREQ(added.attribute("lon").value(), "4.5");
    EXPECT_EQ(statusText(), QStringLiteral("house added"));

    // Row 1 is object(0), so the effect added with p takes index 0 and pushes the others down.
    list().selectRow(1);
    tree().setObjTreeItem(QStringLiteral("fx_beacon.fx"));
    type("p");
    ASSERT_EQ(session.document.objectCount(), 3);
    EXPECT_STREQ(session.document.object(0).child("Effect").attribute("effectName").value(), "fx_beacon.fx");
    EXPECT_EQ(statusText(), QStringLiteral("fx_beacon.fx added"));
}

// Only the two lower-case letters add; every other character is swallowed, so
// typing never moves the selection by incremental search.
TEST_F(TreeWindow, OtherCharactersAreSwallowed)
{
    open();
    tree().setObjTreeItem(QStringLiteral("AAAA0001"));
    // Contains capital E and P, which must not add, and letters such as t, h and o that could
    // otherwise jump to tower or house.
    type("EPMmtTho 1");
    EXPECT_EQ(session.document.objectCount(), 1);
    EXPECT_EQ(tree().selectedKey(), QStringLiteral("AAAA0001"));
    // Keys without a character still move through the tree.
    QTest::keyClick(tree().tree(), Qt::Key_Down);
    EXPECT_EQ(tree().selectedKey(), QStringLiteral("AAAA0002"));
}

// The root leaves the add entries as an earlier selection set them; its key
// is no object, so e and p must not place one named after it.
TEST_F(TreeWindow, CharactersWithTheRootSelectedAddNothing)
{
    open();
    list().selectRow(1);
    tree().setObjTreeItem(QStringLiteral("AAAA0001"));
    // Both entries are enabled by the placeable object first. Without this, the letters could do
    // nothing merely because the entries were disabled, and the root would not be tested.
    window->updateEntryStates();
    ASSERT_TRUE(entry("mAddNewEnd")->isEnabled());
    ASSERT_TRUE(entry("mAddNewBefore")->isEnabled());
    tree().setObjTreeItem(QStringLiteral("root"));
    type("ep");
    EXPECT_EQ(session.document.objectCount(), 1);
    // No undo step either, so the letters did not even begin an edit.
    EXPECT_EQ(session.undo.count(), 0);
}

// With Alt or Ctrl held a letter is a command key, not a typed character.
TEST_F(TreeWindow, LettersWithAltOrCtrlHeldAddNothing)
{
    open();
    list().selectRow(1);
    tree().setObjTreeItem(QStringLiteral("AAAA0001"));
    // Four combinations in all. Row 1 and a placeable entry are selected, so only the modifier can
    // be what stops them.
    for (const Qt::KeyboardModifier modifier : {Qt::AltModifier, Qt::ControlModifier})
        for (const char letter : {'e', 'p'})
            QTest::keyClick(tree().tree(), letter, modifier);
    EXPECT_EQ(session.document.objectCount(), 1);
    EXPECT_EQ(tree().selectedKey(), QStringLiteral("AAAA0001"));
}

// The entry can be placed, but the letters and both add entries are closed to it; only the
// double-click gets it into the document.
TEST_F(TreeWindow, FuelTriggerIsAddedByDoubleClickOnly)
{
    open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    tree().setObjTreeItem(QStringLiteral("fueltrigger"));
    type("ep");
    EXPECT_EQ(session.document.objectCount(), 1);
    EXPECT_FALSE(entry("mAddNewEnd")->isEnabled());
    EXPECT_FALSE(entry("mAddNewBefore")->isEnabled());

    ObjTreeView* view = tree().tree();
    const QRect item = view->visualRect(tree().entryRow(QStringLiteral("fueltrigger")));
    // A valid rectangle means that selecting the entry by key has also opened its category.
    ASSERT_TRUE(item.isValid());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, item.center());
    ASSERT_EQ(session.document.objectCount(), 2);
    // Like an object added with e, the trigger lands behind the existing object.
    EXPECT_TRUE(session.document.object(1).child("Trigger"));
    EXPECT_EQ(statusText(), QStringLiteral("Fuel trigger added"));

    // A category offers nothing to place, not even by double-click.
    const QRect category = view->visualRect(tree().entryRow(QStringLiteral("misc")));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, category.center());
    EXPECT_EQ(session.document.objectCount(), 2);
}

TEST_F(TreeWindow, RightClickSetsTheStatesAndPopsUpTheObjectsMenu)
{
    open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Local models appear in the tree only while a file that declares them is open.
    tree().setObjTreeItem(QStringLiteral("LOCAL01"));
    ObjTreeView* view = tree().tree();
    const QRect item = view->visualRect(tree().entryRow(QStringLiteral("LOCAL01")));
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, item.center());
    QMenu* objects = window->menu(QStringLiteral("mObjects"));
    // The test goes on while the menu is visible, so the popup must not block until it is closed.
    EXPECT_TRUE(objects->isVisible());
    EXPECT_TRUE(entry("mRemoveMDL")->isEnabled());
    objects->hide();
}

TEST_F(TreeWindow, MenuStatesFollowTheSelectionAndTheOpenFile)
{
    const char* five[] = {"mAddMDL", "mAddMDLFolder", "mRemoveMDL", "mAddNewBefore", "mAddNewEnd"};
    tree().setObjTreeItem(QStringLiteral("AAAA0001"));
    // Forced on, so that the disabled state checked below can only come from updateEntryStates().
    for (const char* name : five)
        entry(name)->setEnabled(true);
    window->updateEntryStates();
    for (const char* name : five)
        EXPECT_FALSE(entry(name)->isEnabled()) << name << " without a file";

    open(); // selects LOCAL01, the kind of the first row
    // Expected states for one tree entry with one list row selected. Removing is offered for the
    // local model alone, updating for the two models but not for the effect or "rectangular", and
    // a category offers no placing.
    struct Case
    {
        const char* key;
        int row;
        bool before, end, update, remove;
    } cases[] = {
        {"LOCAL01", 1, true, true, true, true},        {"AAAA0002", 1, true, true, true, false},
        {"fx_beacon.fx", 1, true, true, false, false}, {"rectangular", 1, true, true, false, false},
        {"generic", 1, false, false, false, false},
    };
    for (const Case& c : cases) {
        tree().setObjTreeItem(QLatin1String(c.key));
        // Adding before needs a chosen row, so it is selected again for each entry.
        list().selectRow(c.row);
        window->updateEntryStates();
        EXPECT_TRUE(entry("mAddMDL")->isEnabled()) << c.key;
        EXPECT_TRUE(entry("mAddMDLFolder")->isEnabled()) << c.key;
        EXPECT_EQ(entry("mAddNewBefore")->isEnabled(), c.before) << c.key;
        EXPECT_EQ(entry("mAddNewEnd")->isEnabled(), c.end) << c.key;
        EXPECT_EQ(entry("mRemoveMDL")->isEnabled(), c.remove) << c.key;
        // A category does not touch the update entry, so its state would only be left over from
        // the case before and says nothing.
        if (c.end) {
            EXPECT_EQ(entry("mUpdateObject")->isEnabled(), c.update) << c.key;
        }
    }
    // A category leaves the update entry as it was; the root changes nothing.
    entry("mUpdateObject")->setEnabled(true);
    tree().setObjTreeItem(QStringLiteral("misc"));
    window->updateEntryStates();
    EXPECT_TRUE(entry("mUpdateObject")->isEnabled());
    tree().setObjTreeItem(QStringLiteral("root"));
    // Set by hand to a state the root would not give, so that an update that wrongly touched it
    // would show.
    entry("mAddNewEnd")->setEnabled(true);
    window->updateEntryStates();
    EXPECT_TRUE(entry("mAddNewEnd")->isEnabled());
    // With no row selected nothing can go before it.
    session.store.newXML(app.file(QStringLiteral("empty.xml")));
    tree().setObjTreeItem(QStringLiteral("AAAA0001"));
    window->updateEntryStates();
    // Row 0 means that no object row is selected, as in an empty file. Adding at the end needs no
    // row and stays possible.
    EXPECT_EQ(list().selectedRow(), 0);
    EXPECT_FALSE(entry("mAddNewBefore")->isEnabled());
    EXPECT_TRUE(entry("mAddNewEnd")->isEnabled());
    // Opening the menu refreshes the states.
    tree().setObjTreeItem(QStringLiteral("fueltrigger"));
    // Emitting the signal runs the refresh without really popping the menu up.
    Q_EMIT window->menu(QStringLiteral("mObjects"))->aboutToShow();
    EXPECT_FALSE(entry("mAddNewEnd")->isEnabled());
}

// The three queued replies are a user library, a cancelled dialog (empty name) and a Tarvex
// library. Each kind gets its own configuration element, yet both appear under the "user" category
// by file name.
TEST_F(TreeWindow, AddedLibrariesGoIntoTheConfigurationAndTheTree)
{
    const QString user = app.file(QStringLiteral("libs/mine.xml"));
    test::writeFile(user, "<FSData><ModelData name=\"U1\" sourceFile=\"C:\\m\\shed.mdl\"/></FSData>");
    const QString tarvex = app.file(QStringLiteral("libs/tv.xml"));
    test::writeFile(tarvex, "<l><obj guid=\"T1\" name=\"crane.mdl\"/></l>");
    session.config.setXmlPath(QStringLiteral("C:\\current.xml"));
    prompts.file(user).file(QString()).file(tarvex);
    entry("mAddLib")->trigger();
    entry("mAddLib")->trigger(); // cancelled
    entry("mTarvexLibrary")->trigger();
    // The cancelled dialog counts as a request too, which puts the Tarvex one at index 2.
    ASSERT_EQ(prompts.fileRequests.size(), 3u);
    EXPECT_EQ(prompts.fileRequests[0].title, QStringLiteral("Select XML file"));
    EXPECT_EQ(prompts.fileRequests[0].filter, QStringLiteral("XML file (*.xml)|*.xml|"));
    // The dialog starts from the path held in the configuration.
    EXPECT_EQ(prompts.fileRequests[0].initialName, QStringLiteral("C:\\current.xml"));
    EXPECT_EQ(prompts.fileRequests[2].title, QStringLiteral("Select Tarvex XML file"));
    EXPECT_EQ(statusText(), tarvex + QStringLiteral(" added as Tarvex library"));
    // One element after two triggers: the cancelled dialog stored nothing.
    ASSERT_EQ(session.config.elements("UserLibrary").size(), 1u);
    EXPECT_EQ(nodeText(session.config.elements("UserLibrary")[0]), user);
    EXPECT_EQ(nodeText(session.config.elements("TarvexLibrary")[0]), tarvex);
    EXPECT_EQ(session.catalogue.model().childKeys(QStringLiteral("user")),
              (QStringList{"mine.xml", "tv.xml"}));
    // The library's objects can be looked up by GUID at once, without a restart or a manual
    // rescan.
    EXPECT_EQ(tree().getObjectName(QStringLiteral("T1")), QStringLiteral("crane.mdl"));
}

// Paths are compared exactly. The first choice declares the model, the same path again adds none,
// and the upper-case spelling counts as a new one.
TEST_F(TreeWindow, LocalModelAddedOnceByItsExactPath)
{
    open();
    const QString mdl = app.file(QStringLiteral("models/shed.mdl"));
    prompts.file(mdl).file(mdl).file(mdl.toUpper());
    trigger("mAddMDL");
    ASSERT_EQ(modelCount(), 2);
    const pugi::xml_node model = session.document.models().back();
    const QString guid = QString::fromUtf8(model.attribute("name").value());
    // The name is a freshly made GUID of 32 digits, not the file name.
    EXPECT_EQ(guid.size(), 32);
    EXPECT_EQ(QString::fromUtf8(model.attribute("sourceFile").value()), mdl);
    // The describing comment must sit directly before the declaration, because removing a model
    // takes the comment next to it.
    EXPECT_EQ(QString::fromUtf8(model.previous_sibling().value()),
              QStringLiteral("Object definition of ") + mdl);
    // The declaration goes to the end of the document, behind the placed objects.
    EXPECT_EQ(model, session.document.root().last_child());
    // The new model is selected straight away, ready to be placed.
    EXPECT_EQ(tree().selectedKey(), guid);
    EXPECT_EQ(tree().selectedText(), QStringLiteral("shed.mdl"));
    EXPECT_EQ(session.config.text("MDLPath"), mdl);
    EXPECT_EQ(statusText(), mdl + QStringLiteral(" added as local MDL object"));
    EXPECT_EQ(session.undo.count(), 1);

    trigger("mAddMDL");
    EXPECT_EQ(modelCount(), 2);
    // The repeated choice still counts as a step, though the number of models stays at 2.
    EXPECT_EQ(session.undo.count(), 2);
    EXPECT_EQ(statusText(), mdl + QStringLiteral(" already in XML file"));
    // The second dialog opens at the path remembered from the first.
    EXPECT_EQ(prompts.fileRequests[1].initialName, mdl);

    trigger("mAddMDL");
    EXPECT_EQ(modelCount(), 3);
    EXPECT_EQ(session.config.text("MDLPath"), mdl.toUpper());
    // LOCAL01 from the file plus the two spellings make three.
    EXPECT_EQ(session.catalogue.model().childKeys(QStringLiteral("local")).size(), 3);
}

TEST_F(TreeWindow, MassAddDeclaresEveryNewMdlOfTheFolderInOneStep)
{
    open();
    // The folder ends in a slash, and the expected source paths are simply folder plus file name.
    const QString folder = app.file(QStringLiteral("models")) + QLatin1Char('/');
    for (const char* name : {"a.MDL", "b.mdl", "readme.txt"})
        test::writeFile(folder + QLatin1String(name), "");
    // One reply for each of the four triggers: the folder, the same folder again, one that does
    // not exist, and a cancelled dialog.
    prompts.folder(folder).folder(folder).folder(app.file(QStringLiteral("missing"))).folder(QString());
    trigger("mAddMDLFolder");
    // LOCAL01 plus a.MDL and b.mdl; readme.txt is passed over. The new models follow the old one,
    // at index 1 and 2.
    ASSERT_EQ(modelCount(), 3);
    EXPECT_EQ(QString::fromUtf8(session.document.models()[1].attribute("sourceFile").value()),
              folder + QStringLiteral("a.MDL"));
    EXPECT_EQ(QString::fromUtf8(session.document.models()[2].attribute("sourceFile").value()),
              folder + QStringLiteral("b.mdl"));
    EXPECT_EQ(session.catalogue.model().childKeys(QStringLiteral("local")).size(), 3);
    // Two declarations share one step, so a single undo takes back the whole folder.
    EXPECT_EQ(session.undo.count(), 1);
    EXPECT_EQ(statusText(), QStringLiteral("All MDL object in ") + folder + QStringLiteral(" added"));
    // Unlike adding a single model, this leaves the remembered model path alone.
    EXPECT_EQ(session.config.text("MDLPath"), QString());

    trigger("mAddMDLFolder");
    // Both files are already declared, so the second pass finds nothing new, yet it is counted as
    // a step and reported as before.
    EXPECT_EQ(modelCount(), 3);
    EXPECT_EQ(session.undo.count(), 2);
    EXPECT_EQ(statusText(), QStringLiteral("All MDL object in ") + folder + QStringLiteral(" added"));

    trigger("mAddMDLFolder"); // not a folder
    trigger("mAddMDLFolder"); // cancelled
    // Neither the missing folder nor the cancelled dialog adds a step.
    EXPECT_EQ(session.undo.count(), 2);
    // Shows that each of the four dialogs was really opened and did not just leave its reply
    // waiting.
    EXPECT_TRUE(prompts.allUsed());
}

TEST_F(TreeWindow, RemovingALocalModelTakesItsThreeInstancesAndTheListFollows)
{
    open();
    tree().setObjTreeItem(QStringLiteral("LOCAL01"));
    // Two more instances join the one in the file, which makes three of LOCAL01; with the tower
    // added below there are 4 objects, and 5 list rows counting row 0.
    type("ee");
    tree().setObjTreeItem(QStringLiteral("AAAA0002"));
    type("e");
    ASSERT_EQ(session.document.objectCount(), 4);
    ASSERT_EQ(list().rowCount(), 5);
    // Taken before the question is first asked, so the check further down also shows that
    // answering No adds no step.
    const int stepsBefore = session.undo.count();

    tree().setObjTreeItem(QStringLiteral("LOCAL01"));
    // The first trigger is refused and must leave the 4 objects alone; the second goes through.
    prompts.answer(Answer::No).answer(Answer::Yes);
    trigger("mRemoveMDL");
    EXPECT_EQ(session.document.objectCount(), 4);
    trigger("mRemoveMDL");
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(
        prompts.messages[1].text,
        QStringLiteral(
            "This will remove the user object and all instances placed of it, do you want to continue?"));
    EXPECT_EQ(prompts.messages[1].caption, QStringLiteral("Halvoret XML warning"));
    EXPECT_EQ(prompts.messages[1].buttons, Buttons::YesNo);

    EXPECT_EQ(modelCount(), 0);
    // Three of the four objects are gone, and the tower moves up to object(0).
    ASSERT_EQ(session.document.objectCount(), 1);
    EXPECT_STREQ(session.document.object(0).child("LibraryObject").attribute("name").value(), "AAAA0002");
    EXPECT_EQ(session.document.root().first_child().type(), pugi::node_comment); // the survivor's own comment
    // The comments of the three instances and of the declaration have gone with them.
    EXPECT_EQ(session.document.root().select_nodes("comment()").size(), 1u);
    EXPECT_EQ(list().rowCount(), 2);
    EXPECT_EQ(list().cellText(1, 0), QStringLiteral("tower"));
    EXPECT_TRUE(session.catalogue.model().childKeys(QStringLiteral("local")).isEmpty());
    // The declaration and its three instances go in a single step.
    EXPECT_EQ(session.undo.count(), stepsBefore + 1);
    EXPECT_EQ(session.undo.kindOf(session.undo.count() - 1), int(UndoRemoveModel));
    EXPECT_EQ(statusText(), QStringLiteral("Local MDL object hangar.mdl removed"));

    // Undoing the removal lists the model again.
    ASSERT_TRUE(session.undo.undoLastStep());
    EXPECT_EQ(session.catalogue.model().childKeys(QStringLiteral("local")),
              QStringList{QStringLiteral("LOCAL01")});
}

TEST_F(TreeWindow, LocalModelCommandsDoNothingWithoutTheirPrecondition)
{
    // Entries left enabled from an earlier file must not touch a closed one.
    prompts.file(app.file(QStringLiteral("x.mdl"))).folder(app.path() + QLatin1Char('/'));
    trigger("mAddMDL");
    trigger("mAddMDLFolder");
    trigger("mRemoveMDL");
    // Usable replies were waiting for both dialogs, so it is the missing document and not a
    // cancelled dialog that stops the commands.
    EXPECT_FALSE(session.document.isOpen());
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
    open();
    tree().setObjTreeItem(QStringLiteral("AAAA0001"));
    trigger("mRemoveMDL"); // not a local model: no question
    EXPECT_TRUE(prompts.messages.empty());
    // The refused removal leaves no empty step behind.
    EXPECT_EQ(session.undo.count(), 0);
}

TEST_F(TreeWindow, NewFileDropsThePreviousFilesLocalModels)
{
    open();
    // An entry from outside the local branch is chosen on purpose: loading selected LOCAL01, which
    // goes away with the old file.
    tree().setObjTreeItem(QStringLiteral("AAAA0002"));
    session.store.newXML(app.file(QStringLiteral("fresh.xml")));
    EXPECT_TRUE(session.catalogue.model().childKeys(QStringLiteral("local")).isEmpty());
    EXPECT_EQ(tree().selectedKey(), QStringLiteral("AAAA0002"));
}

TEST_F(TreeWindow, TreeIsFittedToTheWindowByDockState)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The margins are given in twips, 1440 to the inch. At 96 dpi that is 15 to a pixel, so 75
    // gives 5.
    const auto px = [](int twips) { return twipsToPixels(twips); };
    CatalogueWindow& w = tree();
    // The window starts docked with status 3; after floating it reports 0, and the two states use
    // different margins.
    ASSERT_EQ(window->getFormDockStatus(QStringLiteral("frmObjTree")), 3);
    // The search box takes the top of the tree's place.
    const auto fitted = [&w](const QRect& place) {
        EXPECT_EQ(w.search()->geometry(), QRect(place.topLeft(), QSize(place.width(), w.search()->height())));
        EXPECT_EQ(w.tree()->geometry(), place.adjusted(0, w.search()->height(), 0, 0));
    };
    w.resize(300, 400);
    // Docked, the top margin is larger, 400 twips. At 96 dpi the width comes to 300 - 10 = 290.
    fitted(QRect(px(75), px(400), w.width() - px(150), w.height() - px(500)));

    window->docking().floatDockWindow(QStringLiteral("frmObjTree"));
    ASSERT_EQ(window->getFormDockStatus(QStringLiteral("frmObjTree")), 0);
    w.resize(320, 410);
    // Floating, the place starts at the corner and only the right and bottom margins remain, so at
    // 96 dpi the width is 320 - 10 = 310.
    fitted(QRect(0, 0, w.width() - px(150), w.height() - px(200)));
    // Too small for the margins: the tree keeps its place and size.
    const QRect before = w.tree()->geometry();
    // The width less its margin is exactly 0 and the height less 200 twips is negative, so there
    // is no place to fit into.
    w.resize(px(150), px(150));
    EXPECT_EQ(w.tree()->geometry(), before);
}

TEST_F(TreeWindow, AnAddedLibraryNamesTheListedObjectsAtOnce)
{
    // Replaces the fixture's file, which works because nothing has loaded it yet. BBBB0001 is in
    // none of the libraries at this point, so its row reads "!unknown!".
    test::writeFile(placementPath,
                    "<FSData><SceneryObject lat=\"1\" lon=\"2\"><LibraryObject name=\"BBBB0001\" "
                    "scale=\"1\"/></SceneryObject></FSData>");
    open();
    ASSERT_EQ(list().cellText(1, 0), QStringLiteral("!unknown!"));
    const QString user = app.file(QStringLiteral("libs/barns.xml"));
    test::writeFile(user, "<FSData><ModelData name=\"BBBB0001\" sourceFile=\"C:\\m\\barn.mdl\"/></FSData>");
    prompts.file(user);
    // The file is not loaded again after this, so the list row has to be refreshed by adding the
    // library.
    entry("mAddLib")->trigger();
    // Needed for the comparison below to mean something: two unknown names would be equal as well.
    ASSERT_NE(tree().getObjectName(QStringLiteral("BBBB0001")), QStringLiteral("!unknown!"));
    EXPECT_EQ(list().cellText(1, 0), tree().getObjectName(QStringLiteral("BBBB0001")));
}
