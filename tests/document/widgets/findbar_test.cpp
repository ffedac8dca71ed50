// SPDX-License-Identifier: GPL-3.0-or-later
// The find bar as a user drives it: keys into a shown, active main window.
#include "document/widgets/findbar.h"

#include "app/session.h"
#include "app/widgets/mainwindow.h"
#include "common/statuslog.h"
#include "document/widgets/placementlistwindow.h"

#include "editorfixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace hx;

namespace {
QByteArray objectXml(const char* comment, const char* guid)
{
    return "<!--" + QByteArray(comment) +
           "--><SceneryObject lat=\"1\" lon=\"2\" alt=\"0M\" pitch=\"0.0\" bank=\"0.0\" heading=\"0\" "
           "altitudeIsAgl=\"TRUE\" imageComplexity=\"NORMAL\"><LibraryObject name=\"" +
           guid + "\" scale=\"1.0\"/></SceneryObject>";
}

// Houses at rows 1, 3 and 4, towers between them.
const QByteArray kFile = "<FSData version=\"9.0\">" + objectXml("north", "AAAA0001") +
                         objectXml("gate", "AAAA0002") + objectXml("south", "AAAA0001") +
                         objectXml("east", "AAAA0001") + objectXml("apron", "AAAA0002") + "</FSData>";

struct FindBarWindow : test::EditorTest
{
    void SetUp() override
    {
        startEditor();
        openShown(QStringLiteral("scenery.xml"), kFile);
        grid().setFocus();
    }
    PlacementListWindow& list() { return *window->listWindow(); }
    FindBar& bar() { return *list().findBar(); }
    QLineEdit& text() { return *bar().textBox(); }
    QTableView& grid() { return *list().findChild<QTableView*>(QStringLiteral("XMLList")); }
    QWidget* focused() { return QApplication::focusWidget(); }
    QString status() const { return StatusLog::instance().current().section(QStringLiteral("] "), 1); }
    QString count() { return bar().findChild<QLabel*>(QStringLiteral("lblMatches"))->text(); }
};
} // namespace

TEST_F(FindBarWindow, CtrlFOpensTheBarF3AndShiftF3GoRoundAndEscClosesIt)
{
    EXPECT_TRUE(bar().isHidden());
    QTest::keyClick(focused(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar().isVisible());
    EXPECT_EQ(focused(), &text());

    QTest::keyClicks(focused(), QStringLiteral("HOUSE"));
    EXPECT_EQ(count(), QStringLiteral("3 matches"));
    EXPECT_EQ(session.selection.current(), 0);
    EXPECT_EQ(list().selectedRow(), 1);

    const struct
    {
        Qt::KeyboardModifiers modifiers;
        int row;
        const char* status;
    } steps[] = {
        {Qt::NoModifier, 3, "Match 2 of 3"},
        {Qt::NoModifier, 4, "Match 3 of 3"},
        {Qt::NoModifier, 1, "Passed the end of the list, went on from the top: Match 1 of 3"},
        {Qt::ShiftModifier, 4, "Passed the top of the list, went on from the bottom: Match 3 of 3"},
        {Qt::ShiftModifier, 3, "Match 2 of 3"},
    };
    for (const auto& st : steps) {
        QTest::keyClick(focused(), Qt::Key_F3, st.modifiers);
        EXPECT_EQ(list().selectedRow(), st.row) << st.status;
        EXPECT_EQ(status(), QLatin1String(st.status));
    }
    // Enter in the text steps on as well, Shift+Enter back.
    QTest::keyClick(&text(), Qt::Key_Return);
    EXPECT_EQ(list().selectedRow(), 4);
    QTest::keyClick(&text(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(list().selectedRow(), 3);

    QTest::keyClick(&text(), Qt::Key_Escape);
    EXPECT_TRUE(bar().isHidden());
    EXPECT_EQ(focused(), &grid());
    // The text is kept: F3 goes on with the bar closed, the grid's keys are its own again.
    QTest::keyClick(focused(), Qt::Key_F3);
    EXPECT_EQ(list().selectedRow(), 4);
    QTest::keyClick(focused(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(text().selectedText(), QStringLiteral("HOUSE"));
}

TEST_F(FindBarWindow, SelectAllMatchesSelectsTheRowsAndNarrowingFollowsTheTyping)
{
    QTest::keyClick(focused(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(&text(), QStringLiteral("o"));
    EXPECT_EQ(count(), QStringLiteral("5 matches")); // every name holds an o
    QTest::keyClicks(&text(), QStringLiteral("uth"));
    EXPECT_EQ(count(), QStringLiteral("1 match")); // the comment "south"
    EXPECT_EQ(list().selectedRow(), 3);
    QTest::keyClick(&text(), Qt::Key_Backspace);
    QTest::keyClick(&text(), Qt::Key_Backspace);
    QTest::keyClick(&text(), Qt::Key_Backspace);
    QTest::keyClicks(&text(), QStringLiteral("wer"));
    EXPECT_EQ(count(), QStringLiteral("2 matches"));
    EXPECT_EQ(list().selectedRow(), 5); // the first tower after the current row

    QTest::mouseClick(bar().findChild<QPushButton*>(QStringLiteral("cmdSelectMatches")), Qt::LeftButton);
    EXPECT_EQ(session.selection.selected(), std::vector<int>({1, 4}));
    EXPECT_EQ(grid().selectionModel()->selectedRows().size(), 2);
    EXPECT_EQ(status(), QStringLiteral("Selected 2 objects holding \"ower\""));

    // An edit changes what matches; the count follows once edits settle.
    session.selection.setCurrent(0);
    session.chosenEntry = QStringLiteral("AAAA0002");
    prompts.answer(Answer::Yes);
    Q_EMIT window->menu(QStringLiteral("mObjects"))->aboutToShow();
    window->action(QStringLiteral("mReplaceAll"))->trigger();
    EXPECT_EQ(status(), QStringLiteral("3 instances of house replaced by tower"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return count() == QStringLiteral("5 matches"); }));
}

TEST_F(FindBarWindow, TheEntriesAreEnabledOnlyWhenTheyCanAct)
{
    const auto enabled = [&](const char* name) {
        Q_EMIT window->menu(QStringLiteral("mObjects"))->aboutToShow();
        return window->action(QLatin1String(name))->isEnabled();
    };
    EXPECT_TRUE(enabled("mFind"));
    EXPECT_FALSE(enabled("mFindNext")); // nothing to find yet
    EXPECT_TRUE(enabled("mSelectInstances"));
    session.chosenEntry = QStringLiteral("AAAA0001");
    EXPECT_FALSE(enabled("mReplaceAll")); // the current object's own entry
    session.chosenEntry = QStringLiteral("AAAA0002");
    EXPECT_TRUE(enabled("mReplaceAll"));

    list().showFindBar();
    QTest::keyClicks(&text(), QStringLiteral("gate"));
    EXPECT_TRUE(window->action(QStringLiteral("mFindNext"))->isEnabled());
    EXPECT_TRUE(window->action(QStringLiteral("mFindPrevious"))->isEnabled());

    session.store.closeXML();
    for (const char* name : {"mFind", "mFindNext", "mFindPrevious", "mReplaceAll", "mSelectInstances"})
        EXPECT_FALSE(enabled(name)) << name;
    list().showFindBar();
    EXPECT_TRUE(bar().isHidden());
}
