// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+D in the list through the desktop's
// clipboard, text from other programs, and the map's Paste here.
#include "app/session.h"
#include "app/simlinkmonitor.h"
#include "app/widgets/mainwindow.h"
#include "catalogue/widgets/cataloguewindow.h"
#include "common/statuslog.h"
#include "document/placementedits.h"
#include "document/widgets/placementlistwindow.h"
#include "map/mapinteraction.h"
#include "map/widgets/mapcanvas.h"
#include "map/widgets/mapwindow.h"

#include "editorfixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace hx;

namespace {
// Sends the clipboard keys to the object list of a running editor and checks what reaches the
// desktop clipboard, the document, the selection and the status line. Every test starts with three
// small objects, told apart by the comment in front of them, so the order of the comments shows
// what was copied, cut or pasted and where it landed. Undo is checked by comparing the whole
// serialized document with a snapshot. The clipboard belongs to the process, so a test that pastes
// first puts its own content there.
QByteArray objectXml(int n)
{
    // The number goes into the decimals: object 2 lies at lat 52.2 and lon 4.2, so neighbours are
    // 0.1 degree apart. The Paste here test counts on that distance. Use one digit, since 10 would
    // give 52.10, the same place as object 1.
    return "<!--Object " + QByteArray::number(n) + "--><SceneryObject lat=\"52." + QByteArray::number(n) +
           "\" lon=\"4." + QByteArray::number(n) +
           "\" alt=\"0M\" pitch=\"0.0\" bank=\"0.0\" heading=\"0\" altitudeIsAgl=\"TRUE\" "
           "imageComplexity=\"NORMAL\"><LibraryObject name=\"AAAA0001\" scale=\"1.0\"/></SceneryObject>";
}

const QByteArray kFile =
    "<FSData version=\"9.0\">" + objectXml(1) + objectXml(2) + objectXml(3) + "</FSData>";

// An editor with the three objects open and the list holding the focus.
struct ClipboardKeys : test::EditorTest
{
    void SetUp() override
    {
        startEditor();
        openShown(QStringLiteral("scenery.xml"), kFile);
        // The keys are meant for the list, so it has the focus from the start; the text box test
        // moves it away.
        grid().setFocus();
    }
    QTableView& grid() { return *window->listWindow()->findChild<QTableView*>(QStringLiteral("XMLList")); }
    void key(Qt::Key k) { QTest::keyClick(&grid(), k, Qt::ControlModifier); }
    // The comments in document order, a short way to compare both which objects there are and how
    // they are arranged.
    QStringList comments() const
    {
        QStringList out;
        for (int i = 0; i < session.document.objectCount(); ++i)
            out << commentText(session.document.object(i));
        return out;
    }
    // Drops what stands before the first "] " of the status line. A line without that mark gives
    // an empty string.
    QString statusText() const { return StatusLog::instance().current().section(QStringLiteral("] "), 1); }
    QClipboard& desktop() { return *QGuiApplication::clipboard(); }
};
} // namespace

TEST_F(ClipboardKeys, CopyCutPasteAndDuplicateGoThroughTheDesktopClipboard)
{
    const QByteArray opened = session.document.serialized();
    session.selection.setSelection({0, 1}, 1);
    key(Qt::Key_C);
    EXPECT_EQ(statusText(), QStringLiteral("2 objects copied"));
    const QMimeData* data = desktop().mimeData();
    ASSERT_NE(data, nullptr);
    // The text is the bare elements with their comments, without the FSData root, and its lines
    // end in CR LF.
    EXPECT_TRUE(data->text().startsWith(QStringLiteral("<!--Object 1-->\r\n<SceneryObject")))
        << data->text().toStdString();
    EXPECT_TRUE(data->hasFormat(QStringLiteral("application/xml")));

    // Pasted objects go in after the current one. With the last object current they become objects
    // 3 and 4, and the selection moves to them.
    session.selection.setCurrent(2);
    key(Qt::Key_V);
    EXPECT_EQ(comments(), QStringList({"Object 1", "Object 2", "Object 3", "Object 1", "Object 2"}));
    EXPECT_EQ(statusText(), QStringLiteral("2 objects pasted"));
    EXPECT_EQ(session.selection.selected(), (std::vector<int>{3, 4}));
    EXPECT_EQ(window->action(QStringLiteral("mUndo"))->text(), QStringLiteral("Undo add object"));
    // Both pasted objects go with one undo, and the document is again the same byte for byte.
    key(Qt::Key_Z);
    EXPECT_EQ(session.document.serialized(), opened);

    session.selection.setSelection({1, 2}, 2);
    key(Qt::Key_X);
    EXPECT_EQ(comments(), QStringList({"Object 1"}));
    EXPECT_EQ(statusText(), QStringLiteral("2 objects cut"));
    // Nothing is selected by hand after the cut, so this also shows that the cut leaves the
    // remaining object selected.
    key(Qt::Key_D);
    EXPECT_EQ(comments(), QStringList({"Object 1", "Object 1"}));
    EXPECT_EQ(statusText(), QStringLiteral("1 object duplicated"));
    // Two steps back: the first takes away the duplicate, the second returns the two objects that
    // were cut.
    key(Qt::Key_Z);
    key(Qt::Key_Z);
    EXPECT_EQ(session.document.serialized(), opened);
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(u'\n').toStdString();
}

// What a text editor puts there: bare elements as text only, or prose.
TEST_F(ClipboardKeys, TextFromAnotherProgramPastesOrSaysWhyNot)
{
    // Plain LF line ends, indentation and no root element, unlike what the editor's own copy puts
    // there.
    desktop().setText(QStringLiteral("<!--from the editor-->\n  <SceneryObject lat=\"1\" lon=\"2\">\n"
                                     "    <Effect effectName=\"fx_beacon.fx\" effectParams=\"\"/>\n"
                                     "  </SceneryObject>\n"));
    session.selection.setCurrent(0);
    key(Qt::Key_V);
    EXPECT_EQ(comments(), QStringList({"Object 1", "from the editor", "Object 2", "Object 3"}));
    const QByteArray after = session.document.serialized();
    desktop().setText(QStringLiteral("Meet at the hangar at five."));
    key(Qt::Key_V);
    // The refused paste leaves the document as it was after the first one, and the reason is told
    // in the status line.
    EXPECT_EQ(session.document.serialized(), after);
    EXPECT_EQ(statusText(),
              QStringLiteral("Nothing pasted: the clipboard holds text outside the XML elements"));
}

// A text box keeps its own keys: the objects stay where they are.
TEST_F(ClipboardKeys, TextBoxesKeepTheirOwnCopyAndPaste)
{
    auto* search = window->catalogueWindow()->findChild<QLineEdit*>(QStringLiteral("ObjSearch"));
    ASSERT_NE(search, nullptr);
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("hangar"));
    // With the whole text selected the paste replaces it. If the selection were lost, the box
    // would read "hangarhangar".
    search->selectAll();
    const QByteArray opened = session.document.serialized();
    QTest::keyClick(search, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(desktop().text(), QStringLiteral("hangar"));
    QTest::keyClick(search, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(search->text(), QStringLiteral("hangar"));
    // The list's paste would have added an object or reported a refusal; an unchanged document
    // shows the keys stayed in the box.
    EXPECT_EQ(session.document.serialized(), opened);
}

// The list's own menu offers the same entries: one key, one state.
TEST_F(ClipboardKeys, TheListMenuCopiesAndPastesToo)
{
    QMenu* menu = window->menu(QStringLiteral("mXMLList"));
    ASSERT_NE(menu, nullptr);
    // Compares the QAction pointers, not the texts, so a second action with the same caption would
    // fail.
    for (const char* name : {"mCut", "mCopy", "mPaste", "mDuplicate"})
        EXPECT_TRUE(menu->actions().contains(window->action(QLatin1String(name)))) << name;
    session.selection.setCurrent(2);
    window->action(QStringLiteral("mCopy"))->trigger();
    window->action(QStringLiteral("mPaste"))->trigger();
    EXPECT_EQ(comments(), QStringList({"Object 1", "Object 2", "Object 3", "Object 3"}));
}

TEST_F(ClipboardKeys, EntriesFollowTheSelectionAndTheSimulatorLink)
{
    QAction* copy = window->action(QStringLiteral("mCopy"));
    QAction* atAircraft = window->action(QStringLiteral("mPasteAtAircraft"));
    ASSERT_TRUE(copy && atAircraft);
    EXPECT_EQ(copy->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_EQ(window->action(QStringLiteral("mDuplicate"))->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+D")));
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_FALSE(atAircraft->isEnabled());
    // The test emits the monitor's signal itself, so no simulator has to run.
    Q_EMIT window->simLinkMonitor()->linkChecked(true);
    EXPECT_TRUE(atAircraft->isEnabled());
    Q_EMIT window->simLinkMonitor()->linkChecked(false);
    EXPECT_FALSE(atAircraft->isEnabled());
    // -1 means no current object. Copy then has nothing to take, while Paste does not depend on a
    // selection and stays enabled.
    session.selection.setCurrent(-1);
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_TRUE(window->action(QStringLiteral("mPaste"))->isEnabled());
}

// A right click on the map opens its menu for that point; Paste here puts
// the first object there and the second at its old distance from it.
TEST_F(ClipboardKeys, PasteHereLandsTheFirstObjectAtTheClickedPoint)
{
    session.selection.setSelection({0, 1}, 0);
    key(Qt::Key_C);
    MapWindow* map = window->mapWindow();
    ASSERT_TRUE(map && map->isVisible());
    MapCanvas& canvas = map->canvas();
    // A point away from the middle, so that a paste at the centre of the view would not pass by
    // accident.
    const QPoint at(canvas.width() / 3, canvas.height() / 3);
    // Worked out before the click, so that nothing the menu or the paste does to the view can
    // shift the expected position.
    const GeoPoint expected = map->interaction().view().toGeo(QPointF(at));
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, canvas.mapToGlobal(at));
    // The event goes straight to the canvas and carries the point twice, in canvas and in screen
    // coordinates.
    QApplication::sendEvent(&canvas, &click);
    QMenu* menu = window->menu(QStringLiteral("mMapMenu"));
    // That the test gets here with the menu still open means the handler shows it without waiting
    // for a choice.
    ASSERT_TRUE(menu && menu->isVisible());
    QAction* here = window->action(QStringLiteral("mPasteHere"));
    ASSERT_TRUE(menu->actions().contains(here));
    here->trigger();
    menu->hide();
    // Object 0 was current, so the two copies follow it as objects 1 and 2.
    const pugi::xml_node first = session.document.object(1);
    const pugi::xml_node second = session.document.object(2);
    EXPECT_EQ(commentText(first), QStringLiteral("Object 1"));
    EXPECT_NEAR(QString::fromUtf8(first.attribute("lat").value()).toDouble(), expected.lat, 1e-9);
    EXPECT_NEAR(QString::fromUtf8(first.attribute("lon").value()).toDouble(), expected.lon, 1e-9);
    // The originals lie at 52.1 and 52.2, so the second copy must come out 0.1 degree north of the
    // clicked point.
    EXPECT_NEAR(QString::fromUtf8(second.attribute("lat").value()).toDouble(), expected.lat + 0.1, 1e-9);
    EXPECT_EQ(statusText(), QStringLiteral("2 objects pasted"));
}
