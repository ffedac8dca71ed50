// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/widgets/propertywindow.h"

#include "app/session.h"
#include "common/errors.h"
#include "common/widgets/spinbox.h"

#include "scriptedprompts.h"
#include "testsupport.h"
#include "widgetinput.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <vector>

using namespace hx;

namespace {
using Rows = std::vector<std::pair<const char*, const char*>>;

const Rows kLibraryObject{{"lat", "52.1"},
                          {"lon", "4.3"},
                          {"alt", "0M"},
                          {"pitch", "0"},
                          {"bank", "0"},
                          {"heading", "90"},
                          {"altitudeIsAgl", "TRUE"},
                          {"imageComplexity", "NORMAL"},
                          {"comment", "Object 1"},
                          {"scale", "1.0"}};

const Rows kRectangularBuilding{{"lat", "52.1"},
                                {"lon", "4.3"},
                                {"alt", "0M"},
                                {"pitch", "0"},
                                {"bank", "0"},
                                {"heading", "0"},
                                {"altitudeIsAgl", "TRUE"},
                                {"imageComplexity", "NORMAL"},
                                {"comment", "Object 1"},
                                {"scale", "1.0"},
                                {"bottomTexture", "2"},
                                {"windowTexture", "5"},
                                {"topTexture", "1"},
                                {"roofTexture", "3"},
                                {"roofType", "FLAT"},
                                {"sizeX", "20"},
                                {"sizeZ", "20"},
                                {"sizeBottomY", "4"},
                                {"sizeWindowY", "10"},
                                {"sizeTopY", "2"},
                                {"buildingSides", "4"}};

struct Write
{
    int object;
    int row;
    QString value;
    bool operator==(const Write&) const = default;
};
void PrintTo(const Write& w, std::ostream* os)
{
    *os << w.object << "/" << w.row << "=" << w.value.toStdString();
}

// A simulator link that answers with fixed values and records what it is sent.
class FakeSim final : public SimPosition
{
  public:
    double latitude = 45.5, longitude = -90.25, heading = 270;
    std::vector<std::pair<char, double>> written;
    bool failReads = false;
    double readSimLatitude() override
    {
        return failReads ? throw HxError(ErrOverflow, "Overflow") : latitude;
    }
    double readSimLongitude() override { return longitude; }
    double readSimHeading() override { return heading; }
    void writeSimLatitude(double v) override { written.emplace_back('a', v); }
    void writeSimLongitude(double v) override { written.emplace_back('o', v); }
    void writeSimHeading(double v) override { written.emplace_back('h', v); }
};

struct Grid : ::testing::Test
{
    test::QtWarnings warnings; // none is expected from anything the grid does
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    Session session;
    FakeSim* sim = nullptr;
    std::unique_ptr<PropertyWindow> window;
    std::vector<Write> writes;
    int roofSwitches = 0;

    void SetUp() override
    {
        auto fake = std::make_unique<FakeSim>();
        sim = fake.get();
        session.setSim(std::move(fake));
        window = std::make_unique<PropertyWindow>(session);
        QObject::connect(window.get(), &PropertyWindow::propertyEdited, window.get(),
                         [this](int object, int row, const QString& value) {
                             writes.push_back({object, row, value});
                         });
        QObject::connect(window.get(), &PropertyWindow::roofTypeSwitched, window.get(),
                         [this] { ++roofSwitches; });
        window->resize(400, 700);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override { EXPECT_EQ(warnings.seen(), QStringList()); }

    void fill(int objectIndex, const Rows& rows)
    {
        window->clearPropList(objectIndex);
        for (const auto& [name, value] : rows)
            window->addPropList(QString::fromUtf8(name), QString::fromUtf8(value));
    }
    QTableView* grid() { return window->grid(); }
    QLineEdit* text() { return window->findChild<QLineEdit*>(QStringLiteral("txt_prop")); }
    QComboBox* combo() { return window->findChild<QComboBox*>(QStringLiteral("cmb_prop")); }
    SpinBox* spin() { return window->findChild<SpinBox*>(QStringLiteral("spn_prop")); }
    QLabel* label() { return window->findChild<QLabel*>(QStringLiteral("lbl_prop")); }
    QWidget* focused() { return QApplication::focusWidget(); }
    QString cell(int row) { return window->propertyValue(row); }

    QPoint cellCentre(int row, int column)
    {
        return grid()->visualRect(grid()->model()->index(row, column)).center();
    }
    void click(int row, int column, Qt::MouseButton button = Qt::LeftButton)
    {
        grid()->scrollTo(grid()->model()->index(row, column));
        QTest::mouseClick(grid()->viewport(), button, Qt::NoModifier, cellCentre(row, column));
    }
    // The key goes wherever the focus is, as the user's would.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focused(), k, modifiers);
    }
    void type(const QString& keys) { QTest::keyClicks(focused(), keys); }
    bool anyEditorShown() { return !text()->isHidden() || !combo()->isHidden() || !spin()->isHidden(); }
};
} // namespace

TEST_F(Grid, RowsKeepTheirOrderAndTheObjectIndex)
{
    fill(4, kLibraryObject);
    EXPECT_EQ(window->propertyRowCount(), 10);
    EXPECT_EQ(window->propertyName(8), QStringLiteral("comment"));
    EXPECT_EQ(cell(9), QStringLiteral("1.0"));
    EXPECT_EQ(window->getXMLListCount(), 4);
    window->addPropList(QStringLiteral("comment"), QStringLiteral("a\tb"));
    EXPECT_EQ(cell(10), QStringLiteral("a\tb"));
    window->clearPropList(0);
    EXPECT_EQ(window->propertyRowCount(), 0);
    EXPECT_EQ(window->getXMLListCount(), 0);
}

TEST_F(Grid, LeftClickShowsTheDescriptionAndOnlyTheValueCellOpensAnEditor)
{
    fill(0, {{"lat", "52"}, {"type", "JETA"}, {"vertex1x", "5"}, {"sizeBottomY", "4"}});
    click(3, 0);
    EXPECT_EQ(label()->text(), QString::fromUtf8("Height of the \u2018bottom\u2019 layer in meters."));
    EXPECT_FALSE(anyEditorShown());
    click(0, 0);
    EXPECT_EQ(label()->text(), QStringLiteral("Latitude of object "));
    for (int row : {1, 2}) {
        click(row, 0);
        EXPECT_EQ(label()->text(), QString()) << row;
    }
    click(0, 1);
    EXPECT_FALSE(text()->isHidden());
    EXPECT_EQ(focused(), text());
}

TEST_F(Grid, EachNameOpensItsEditorOverTheValueCell)
{
    fill(0, kRectangularBuilding);
    const struct
    {
        int row;
        const char* kind;
        int min;
        int max;
        int choices;
    } cases[] = {
        {0, "txt_prop", 0, 0, 0},   {7, "cmb_prop", 0, 0, 6},    {6, "cmb_prop", 0, 0, 2},
        {14, "cmb_prop", 0, 0, 4},  {13, "spn_prop", 0, 37, 0},  {12, "spn_prop", 0, 85, 0},
        {11, "spn_prop", 0, 84, 0}, {20, "spn_prop", 3, 999, 0}, {15, "txt_prop", 0, 0, 0},
    };
    for (const auto& c : cases) {
        click(c.row, 1);
        QWidget* editor = window->findChild<QWidget*>(QString::fromLatin1(c.kind));
        ASSERT_FALSE(editor->isHidden()) << c.row;
        const QRect cellRect = grid()->visualRect(grid()->model()->index(c.row, 1));
        EXPECT_EQ(editor->mapTo(window.get(), QPoint()),
                  grid()->viewport()->mapTo(window.get(), cellRect.topLeft()))
            << c.row;
        EXPECT_EQ(editor->width(), cellRect.width()) << c.row;
        if (editor == spin()) {
            EXPECT_EQ(spin()->Min(), c.min) << c.row;
            EXPECT_EQ(spin()->Max(), c.max) << c.row;
            EXPECT_EQ(spin()->Text(), cell(c.row)) << c.row;
        } else if (editor == combo()) {
            EXPECT_EQ(combo()->count(), c.choices) << c.row;
            EXPECT_EQ(combo()->currentText(), cell(c.row)) << c.row;
        } else {
            EXPECT_EQ(text()->text(), cell(c.row)) << c.row;
            EXPECT_EQ(text()->height(), cellRect.height()) << c.row;
            EXPECT_EQ(text()->cursorPosition(), cell(c.row).size()) << c.row;
        }
        int shown = 0;
        for (QWidget* e :
             {static_cast<QWidget*>(text()), static_cast<QWidget*>(combo()), static_cast<QWidget*>(spin())})
            shown += e->isHidden() ? 0 : 1;
        EXPECT_EQ(shown, 1) << c.row;
    }
    EXPECT_TRUE(writes.empty());
}

TEST_F(Grid, EnterCommitsWhatWasTypedAndEscDiscardsIt)
{
    fill(3, kLibraryObject);
    click(0, 1);
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Backspace);
    type(QStringLiteral("-5,5x"));
    key(Qt::Key_Return);
    EXPECT_EQ(writes, (std::vector<Write>{{3, 0, "-5,5"}}));
    EXPECT_EQ(cell(0), QStringLiteral("-5,5"));
    EXPECT_TRUE(text()->isHidden());

    click(2, 1);
    type(QStringLiteral("9"));
    key(Qt::Key_Escape);
    EXPECT_TRUE(text()->isHidden());
    EXPECT_EQ(cell(2), QStringLiteral("0M"));
    EXPECT_EQ(writes.size(), 1u);

    // Opened and closed without a change: nothing to write.
    click(2, 1);
    key(Qt::Key_Return);
    EXPECT_EQ(writes.size(), 1u);
}

TEST_F(Grid, CharacterSetsApplyInTheOpenEditor)
{
    fill(0, kLibraryObject);
    const struct
    {
        int row;
        const char* typed;
        const char* result;
    } cases[] = {
        {9, "2x.5", "1.02.5"}, // scale: the letter is dropped
        {2, "Ff5M", "0MF5M"},  // alt: upper-case F and M only
        {8, "ab Z", "Object 1ab Z"},
        {7, "N3", "NORMAL3"}, // combo boxes take digits only
    };
    for (const auto& c : cases) {
        click(c.row, 1);
        type(QString::fromLatin1(c.typed));
        key(Qt::Key_Return);
        EXPECT_EQ(cell(c.row), QString::fromLatin1(c.result)) << c.row;
    }
}

TEST_F(Grid, TypingInTheGridDoesNothingButEnterOpensTheEditor)
{
    fill(0, kLibraryObject);
    click(0, 1);
    key(Qt::Key_Escape);
    grid()->setFocus();
    type(QStringLiteral("5a"));
    EXPECT_FALSE(anyEditorShown());
    EXPECT_EQ(grid()->currentIndex().row(), 0);
    key(Qt::Key_Return);
    EXPECT_FALSE(text()->isHidden());
    EXPECT_EQ(text()->text(), QStringLiteral("52.1"));
    EXPECT_TRUE(writes.empty());
}

TEST_F(Grid, TabCommitsAndReopensOnTheNextRowAndStaysOnTheLast)
{
    fill(0, kLibraryObject);
    click(4, 1);
    type(QStringLiteral("7"));
    key(Qt::Key_Tab);
    EXPECT_EQ(grid()->currentIndex().row(), 5);
    EXPECT_FALSE(text()->isHidden());
    EXPECT_EQ(text()->text(), QStringLiteral("90"));
    EXPECT_EQ(writes, (std::vector<Write>{{0, 4, "07"}}));

    click(9, 1);
    type(QStringLiteral("5"));
    key(Qt::Key_Tab);
    EXPECT_EQ(grid()->currentIndex().row(), 9);
    EXPECT_FALSE(text()->isHidden());
    EXPECT_EQ(text()->text(), QStringLiteral("1.05"));
    EXPECT_EQ(writes.back(), (Write{0, 9, "1.05"}));
}

TEST_F(Grid, ArrowKeysInAnOpenEditorLeaveTheCurrentRowAndTheEditor)
{
    fill(0, kRectangularBuilding);
    for (int row : {2, 13}) { // a text box, a spin box
        click(row, 1);
        type(QStringLiteral("5"));
        key(Qt::Key_Down);
        key(Qt::Key_Up);
        EXPECT_EQ(grid()->currentIndex().row(), row);
        EXPECT_TRUE(anyEditorShown()) << row;
        key(Qt::Key_Escape);
    }
    EXPECT_EQ(writes, (std::vector<Write>{{0, 13, "5"}})); // only the spin box writes as it goes
    // Without an editor the arrows move as in any grid.
    grid()->setFocus();
    key(Qt::Key_Down);
    EXPECT_EQ(grid()->currentIndex().row(), 14);
}

TEST_F(Grid, AnotherCurrentCellCommitsTheEditorAndTheGridTakesKeysAgain)
{
    fill(0, kLibraryObject);
    click(0, 1);
    type(QStringLiteral("9"));
    grid()->setCurrentIndex(grid()->model()->index(2, 1)); // as a program would
    EXPECT_EQ(writes, (std::vector<Write>{{0, 0, "52.19"}}));
    EXPECT_FALSE(anyEditorShown());
    grid()->setFocus();
    key(Qt::Key_Return);
    EXPECT_FALSE(text()->isHidden());
    EXPECT_EQ(text()->text(), QStringLiteral("0M"));
}

TEST_F(Grid, ShiftTabFromRowOneGoesToTheTopAndTabKeepsRowsAhead)
{
    Rows many;
    for (int i = 0; i < 40; ++i)
        many.emplace_back("sizeX", "1");
    fill(0, many);
    click(0, 1);
    const int visibleRows = grid()->viewport()->height() / grid()->rowHeight(0);
    ASSERT_LT(visibleRows, 30);
    for (int row = 1; row < 30; ++row) {
        key(Qt::Key_Tab);
        ASSERT_EQ(grid()->currentIndex().row(), row);
        QRect ahead = grid()->visualRect(grid()->model()->index(row + 2, 0));
        EXPECT_TRUE(ahead.top() >= 0 && ahead.bottom() < grid()->viewport()->height()) << row;
    }
    EXPECT_FALSE(text()->isHidden());
    for (int row = 28; row >= 1; --row) {
        key(Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(grid()->currentIndex().row(), row);
    }
    grid()->verticalScrollBar()->setValue(1);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(grid()->currentIndex().row(), 0);
    EXPECT_EQ(grid()->verticalScrollBar()->value(), 0);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(grid()->currentIndex().row(), 0);
}

TEST_F(Grid, AnotherObjectShowsFromItsFirstRowAndARefillKeepsThePlace)
{
    QScrollBar* bar = grid()->verticalScrollBar();
    window->resize(400, 300);
    fill(0, kRectangularBuilding);
    QCoreApplication::processEvents();
    ASSERT_GT(bar->maximum(), 2);
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    fill(0, kRectangularBuilding); // the same object again, as after an edit
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), scrolled);
    fill(1, kRectangularBuilding);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(grid()->rowAt(0), 0);
}

TEST_F(Grid, RoofTypeSwitchesOnlyWhenTheValueChanged)
{
    fill(0, kRectangularBuilding);
    const struct
    {
        int choice;
        const char* value;
        int switches;
        int writes;
    } cases[] = {{0, "FLAT", 0, 0}, {1, "PEAKED", 1, 1}};
    for (const auto& c : cases) {
        writes.clear();
        roofSwitches = 0;
        click(14, 1);
        combo()->showPopup();
        combo()->setCurrentIndex(c.choice);
        combo()->hidePopup();
        key(Qt::Key_Return);
        // The same value again is no change: nothing to write, nothing to rebuild.
        EXPECT_EQ(writes, (std::vector<Write>(c.writes, {0, 14, QString::fromLatin1(c.value)}))) << c.value;
        EXPECT_EQ(roofSwitches, c.switches) << c.value;
    }
}

TEST_F(Grid, ComboCommitsOnlyAfterAKeyOrTheList)
{
    fill(0, kLibraryObject);
    click(6, 1);
    click(0, 0); // left without a key or the list: nothing to write
    EXPECT_TRUE(combo()->isHidden());
    EXPECT_TRUE(writes.empty());
    click(6, 1);
    key(Qt::Key_Down);
    click(0, 0);
    EXPECT_EQ(writes, (std::vector<Write>{{0, 6, "FALSE"}}));
    EXPECT_EQ(cell(6), QStringLiteral("FALSE"));
    // The list dropped down and closed on the same value: nothing changed.
    writes.clear();
    click(7, 1);
    combo()->showPopup();
    combo()->hidePopup();
    click(0, 0);
    EXPECT_TRUE(writes.empty());
}

TEST_F(Grid, ComboArrowKeysAndListStartFromTheCellsValue)
{
    const struct
    {
        const char* name;
        const char* value;
        Qt::Key key;
        const char* committed;
    } cases[] = {
        {"imageComplexity", "NORMAL", Qt::Key_Down, "DENSE"},
        {"imageComplexity", "DENSE", Qt::Key_Up, "NORMAL"},
        {"roofType", "RIDGE", Qt::Key_Down, "SLANT"},
        {"altitudeIsAgl", "FALSE", Qt::Key_Up, "TRUE"},
        {"roofType", "peaked", Qt::Key_Down, "FLAT"}, // not a choice as it stands: the first one
    };
    for (const auto& c : cases) {
        const QString value = QString::fromLatin1(c.value);
        fill(0, {{c.name, c.value}});
        click(0, 1);
        ASSERT_FALSE(combo()->isHidden()) << c.name;
        EXPECT_EQ(combo()->currentText(), value);
        writes.clear();
        key(c.key);
        key(Qt::Key_Return);
        EXPECT_EQ(writes, (std::vector<Write>{{0, 0, QString::fromLatin1(c.committed)}}))
            << c.name << " " << c.value;

        // The list drops down with the cell's value highlighted, and closing it keeps the text.
        if (combo()->findText(value) < 0)
            continue;
        fill(0, {{c.name, c.value}});
        click(0, 1);
        combo()->showPopup();
        EXPECT_EQ(combo()->view()->currentIndex().data().toString(), value);
        combo()->hidePopup();
        EXPECT_EQ(combo()->currentText(), value);
        key(Qt::Key_Escape);
    }
}

namespace {
void clickUpArrow(SpinBox* spin)
{
    test::clickSpinArrow(spin, QStyle::SC_SpinBoxUp);
}
} // namespace

TEST_F(Grid, SpinningWritesEachValueAndTypingBelowTheRangeWaitsForTheClose)
{
    fill(2, kRectangularBuilding);
    click(20, 1);
    clickUpArrow(spin());
    clickUpArrow(spin());
    EXPECT_EQ(writes, (std::vector<Write>{{2, 20, "5"}, {2, 20, "6"}}));
    EXPECT_EQ(cell(20), QStringLiteral("6"));
    key(Qt::Key_Escape);

    writes.clear();
    click(20, 1);
    type(QStringLiteral("2"));
    EXPECT_TRUE(writes.empty());
    key(Qt::Key_Return);
    EXPECT_EQ(writes, (std::vector<Write>{{2, 20, "2"}}));

    // Leaving by the mouse lets the spin box clamp first, and the clamped value is written.
    fill(2, kRectangularBuilding);
    writes.clear();
    click(20, 1);
    type(QStringLiteral("2"));
    click(0, 0);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back(), (Write{2, 20, "3"}));
    EXPECT_TRUE(spin()->isHidden());
}

TEST_F(Grid, TabbingThroughSpinAndComboRowsWritesNothingUntouched)
{
    Rows rows = kRectangularBuilding;
    rows[12].second = "80"; // topTexture, above the roof texture's range
    fill(0, rows);
    click(6, 1);
    for (int row = 7; row <= 15; ++row) { // the combo rows among them
        key(Qt::Key_Tab);
        ASSERT_EQ(grid()->currentIndex().row(), row);
    }
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(cell(12), QStringLiteral("80"));
    EXPECT_EQ(cell(13), QStringLiteral("3"));
}

TEST_F(Grid, RightClickOffersTheCoordinateMenuOnPositionRowsOnly)
{
    fill(0, kLibraryObject);
    QMenu* menu = window->findChild<QMenu*>(QStringLiteral("mCoordinate"));
    ASSERT_NE(menu, nullptr);
    click(2, 1, Qt::RightButton);
    EXPECT_EQ(grid()->currentIndex().row(), 2);
    EXPECT_FALSE(menu->isVisible());
    const struct
    {
        int row;
        const char* read;
        const char* write;
    } cases[] = {
        {0, "Read latitude from FS", "Write latitude to FS"},
        {1, "Read longitude from FS", "Write longitude to FS"},
        {5, "Read heading from FS", "Write heading to FS"},
    };
    for (const auto& c : cases) {
        click(c.row, 0, Qt::RightButton);
        EXPECT_EQ(grid()->currentIndex().row(), c.row);
        EXPECT_TRUE(menu->isVisible()) << c.row;
        EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("mCoorEntry0"))->text(),
                  QStringLiteral("Read position from FS"));
        EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("mCoorEntry1"))->text(),
                  QStringLiteral("Write position to FS"));
        EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("mCoorEntry2"))->text(),
                  QString::fromLatin1(c.read));
        EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("mCoorEntry3"))->text(),
                  QString::fromLatin1(c.write));
        menu->hide();
    }
}

TEST_F(Grid, PositionKeysAndMenuItemsUseTheSimulatorLink)
{
    fill(1, kLibraryObject);
    click(0, 1);
    type(QStringLiteral("r")); // in the open editor: read, and the letter is dropped
    EXPECT_EQ(writes, (std::vector<Write>{{1, 0, "45.5"}, {1, 1, "-90.25"}, {1, 5, "270"}}));
    EXPECT_EQ(text()->text(), QStringLiteral("52.1"));
    key(Qt::Key_Escape);
    EXPECT_EQ(cell(5), QStringLiteral("270"));

    window->writeProperty(0, QStringLiteral(" 52,5"));
    writes.clear();
    grid()->setFocus();
    type(QStringLiteral("w"));
    EXPECT_EQ(sim->written, (std::vector<std::pair<char, double>>{{'a', 52}, {'o', -90.25}, {'h', 270}}));

    // Only the lower-case letters on a position row count.
    sim->written.clear();
    type(QStringLiteral("RW"));
    click(2, 0);
    type(QStringLiteral("rw"));
    EXPECT_TRUE(sim->written.empty());
    EXPECT_TRUE(writes.empty());

    sim->heading = 12.5;
    click(5, 0, Qt::RightButton);
    window->coordinateMenu()->hide();
    window->findChild<QAction*>(QStringLiteral("mCoorEntry2"))->trigger();
    EXPECT_EQ(writes, (std::vector<Write>{{1, 5, "12.5"}}));
    window->findChild<QAction*>(QStringLiteral("mCoorEntry3"))->trigger();
    EXPECT_EQ(sim->written, (std::vector<std::pair<char, double>>{{'h', 12.5}}));
}

TEST_F(Grid, FailuresAreReportedUnderTheProcedureName)
{
    fill(0, kLibraryObject);
    sim->failReads = true;
    prompts.answer(Answer::Ok);
    click(0, 0);
    type(QStringLiteral("r"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("Error 6 (Overflow) in procedure processKeyPress of Form frmObjProp"));
    EXPECT_EQ(app.endCount(), 1);

    // A write-back that fails inside a commit names the commit.
    QObject::connect(window.get(), &PropertyWindow::propertyEdited, window.get(),
                     [] { throw HxError(ErrPermissionDenied, QStringLiteral("Permission denied")); });
    prompts.answer(Answer::Ok);
    click(3, 1);
    type(QStringLiteral("1"));
    key(Qt::Key_Return);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text,
              QStringLiteral("Error 70 (Permission denied) in procedure setNewData of Form frmObjProp"));
}

TEST_F(Grid, RowsPastTheAddressTableAreShownButNeverWritten)
{
    Rows many;
    for (int i = 0; i < 70; ++i)
        many.emplace_back("sizeX", "1");
    fill(0, many);
    EXPECT_EQ(window->propertyRowCount(), 70);
    click(66, 1);
    EXPECT_FALSE(anyEditorShown());
    window->writeProperty(66, QStringLiteral("5"));
    window->writeProperty(63, QStringLiteral("5"));
    EXPECT_EQ(writes, (std::vector<Write>{{0, 63, "5"}}));
}

TEST_F(Grid, EditorsFollowTheirCellWhenTheGridScrolls)
{
    Rows many;
    for (int i = 0; i < 40; ++i)
        many.emplace_back("comment", "x");
    fill(0, many);
    grid()->verticalScrollBar()->setValue(0);
    click(10, 1);
    const auto top = [this] { return text()->mapTo(window.get(), QPoint()).y(); };
    const int before = top();
    grid()->verticalScrollBar()->setValue(grid()->verticalScrollBar()->value() + 2);
    const QRect cellRect = grid()->visualRect(grid()->model()->index(10, 1));
    EXPECT_EQ(top(), grid()->viewport()->mapTo(window.get(), cellRect.topLeft()).y());
    EXPECT_LT(top(), before);
}

TEST_F(Grid, ResizeLaysOutTheGridLabelAndColumns)
{
    window->resize(300, 500);
    const QRect g = grid()->geometry();
    EXPECT_EQ(g.left(), 0);
    EXPECT_EQ(g.top(), 0);
    EXPECT_NEAR(label()->y(), g.height(), 1);
    const int inner = grid()->columnWidth(0) + grid()->columnWidth(1);
    EXPECT_NEAR(grid()->columnWidth(0), inner * 2 / 5.0, 1);
    EXPECT_LE(inner, grid()->viewport()->width()); // never a horizontal scroll bar
    EXPECT_GT(inner, g.width() - 40);
    EXPECT_LT(g.width(), 300);
    EXPECT_LT(g.height(), 500);
}

namespace {
const QByteArray kThreeObjects =
    "<FSData version=\"9.0\"><!--Object 1--><SceneryObject lat=\"1\" lon=\"1\"/><!--Object "
    "2--><SceneryObject "
    "lat=\"2\" lon=\"2\"/><!--Object 3--><SceneryObject lat=\"3\" lon=\"3\"/></FSData>";
}

TEST_F(Grid, EditsFollowTheObjectWhenObjectsBeforeItGo)
{
    ASSERT_TRUE(session.document.loadBuffer(kThreeObjects).ok);
    fill(2, {{"lat", "3"}, {"lon", "3"}});
    pugi::xml_node first = session.document.object(0);
    first.parent().remove_child(first.previous_sibling());
    first.parent().remove_child(first);
    session.document.structureChanged();
    EXPECT_EQ(window->getXMLListCount(), 1);
    window->writeProperty(0, QStringLiteral("7"));
    EXPECT_EQ(writes, (std::vector<Write>{{1, 0, "7"}}));

    // The shown object itself gone: nothing is written anywhere.
    pugi::xml_node shown = session.document.object(1);
    shown.parent().remove_child(shown);
    session.document.structureChanged();
    writes.clear();
    window->writeProperty(0, QStringLiteral("8"));
    EXPECT_TRUE(writes.empty());

    // Another document replaced this one: the grid shows its first object.
    fill(0, {{"lat", "1"}});
    ASSERT_TRUE(session.document.loadBuffer(kThreeObjects).ok);
    EXPECT_EQ(window->getXMLListCount(), 0);
    window->writeProperty(0, QStringLiteral("9"));
    EXPECT_EQ(writes, (std::vector<Write>{{0, 0, "9"}}));
}

TEST_F(Grid, KeysThatTypeNoCharacterStillEditInEveryRow)
{
    fill(0, kRectangularBuilding);
    // Delete and the caret keys are no typed characters, so no character set drops them.
    const struct
    {
        int row;
        const char* result;
    } cases[] = {
        {0, "2.1"}, // lat
        {15, "0"},  // sizeX: digits only
        {20, ""},   // buildingSides: the spin box
    };
    for (const auto& c : cases) {
        click(c.row, 1);
        key(Qt::Key_End);
        key(Qt::Key_Home);
        // As the X11 keyboard sends it: with DEL as its text.
        QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_Delete, QStringLiteral("\x7f"), Qt::NoModifier);
        QLineEdit* editor = text()->isHidden() ? spin()->textBox() : text();
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.result)) << c.row;
        key(Qt::Key_Escape);
    }
}

TEST_F(Grid, InDutchTheCoordinateMenuStillReadsAndWritesTheValueItNames)
{
    QTranslator dutch;
    ASSERT_TRUE(dutch.load(QLocale(QStringLiteral("nl_NL")), QStringLiteral("halvoret-xml"),
                           QStringLiteral("_"), QStringLiteral(":/i18n")));
    QCoreApplication::installTranslator(&dutch);
    fill(1, kLibraryObject);
    const struct
    {
        int row;
        const char* read;
        Write written;
        char sent; // the value the write entry sends to the simulator
    } cases[] = {
        {0, "breedtegraad uit FS lezen", {1, 0, "45.5"}, 'a'},
        {1, "lengtegraad uit FS lezen", {1, 1, "-90.25"}, 'o'},
        {5, "heading uit FS lezen", {1, 5, "270"}, 'h'},
    };
    for (const auto& c : cases) {
        writes.clear();
        sim->written.clear();
        click(c.row, 0, Qt::RightButton);
        window->coordinateMenu()->hide();
        QAction* read = window->findChild<QAction*>(QStringLiteral("mCoorEntry2"));
        EXPECT_EQ(read->text(), QString::fromUtf8(c.read));
        read->trigger();
        EXPECT_EQ(writes, std::vector<Write>{c.written}) << c.read;
        window->findChild<QAction*>(QStringLiteral("mCoorEntry3"))->trigger();
        ASSERT_EQ(sim->written.size(), 1u) << c.read;
        EXPECT_EQ(sim->written.front().first, c.sent) << c.read;
    }
    QCoreApplication::removeTranslator(&dutch);
}
