// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/widgets/spinbox.h"

#include "common/errors.h"

#include "testsupport.h"
#include "widgetinput.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace hx;

namespace {
// A spin box on a visible form with a second control to take the focus away.
struct SpinForm : ::testing::Test
{
    QWidget form;
    SpinBox* spin = new SpinBox(&form);
    QLineEdit* other = new QLineEdit(&form);
    QStringList changes; // Text() at every Change

    void SetUp() override
    {
        spin->setGeometry(10, 10, 120, 20);
        other->setGeometry(10, 60, 120, 20);
        QObject::connect(spin, &SpinBox::Change, spin, [this] { changes << spin->Text(); });
        form.resize(300, 200);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    void focusSpin()
    {
        other->setFocus(Qt::TabFocusReason);
        spin->textBox()->setFocus(Qt::TabFocusReason);
        changes.clear();
    }
    void leave() { other->setFocus(Qt::TabFocusReason); }
    void clickArrow(QStyle::SubControl arrow) { test::clickSpinArrow(spin, arrow); }
};
} // namespace

TEST_F(SpinForm, DefaultsAndARangeSetUpsideDown)
{
    EXPECT_EQ(spin->Min(), 0);
    EXPECT_EQ(spin->Max(), 32766);
    EXPECT_EQ(spin->Value(), 0);
    EXPECT_EQ(spin->Text(), QStringLiteral("0"));
    EXPECT_EQ(spin->SmallChange(), 1);
    EXPECT_EQ(spin->LargeChange(), 1);
    EXPECT_EQ(spin->BorderStyle(), 1);
    EXPECT_TRUE(spin->Enabled());
    spin->setMin(3);
    spin->setMax(999);
    spin->setValue(12);
    EXPECT_EQ(spin->Text(), QStringLiteral("12"));
    // A bound set past the other moves it along, and the value follows into the range.
    spin->setMax(2);
    EXPECT_EQ(spin->Min(), 2);
    EXPECT_EQ(spin->Value(), 2);
    EXPECT_EQ(spin->Text(), QStringLiteral("2"));
    spin->setMin(50);
    EXPECT_EQ(spin->Max(), 50);
    EXPECT_EQ(spin->Value(), 50);
}

TEST_F(SpinForm, TypingAboveMaxReplacesTheText)
{
    spin->setMax(37);
    focusSpin();
    QTest::keyClicks(spin->textBox(), QStringLiteral("40"));
    EXPECT_EQ(spin->Text(), QStringLiteral("37"));
    EXPECT_EQ(spin->Value(), 37);
    // "4", then the replaced text, then the typed one.
    EXPECT_EQ(changes, (QStringList{"4", "37", "37"}));
}

TEST_F(SpinForm, TypingBelowMinWaitsForTheFocusToLeave)
{
    spin->setMin(3);
    spin->setMax(999);
    spin->setValue(12);
    focusSpin();
    QTest::keyClick(spin->textBox(), Qt::Key_2); // replaces the selected "12"
    EXPECT_EQ(spin->Text(), QStringLiteral("2"));
    EXPECT_EQ(spin->Value(), 12);
    leave();
    EXPECT_EQ(spin->Value(), 3);
    EXPECT_EQ(spin->Text(), QStringLiteral("3"));
}

TEST_F(SpinForm, LeavingBelowMinAtMinKeepsTheText)
{
    spin->setMin(3);
    spin->setMax(999);
    spin->setValue(3);
    focusSpin();
    QTest::keyClick(spin->textBox(), Qt::Key_2);
    leave();
    EXPECT_EQ(spin->Value(), 3);
    EXPECT_EQ(spin->Text(), QStringLiteral("2"));
}

TEST_F(SpinForm, TextSetsTheRoundedValue)
{
    const struct
    {
        int min;
        int max;
        int start;
        const char* text;
        int value;
        const char* shown;
    } cases[] = {
        {0, 100, 0, "5.5", 6, "6"},   {0, 100, 6, "6.5", 6, "6.5"},    {0, 100, 0, "4.5", 4, "4"},
        {0, 100, 4, "4.5", 4, "4.5"}, {0, 100, 0, "3.5", 4, "4"},      {0, 100, 10, "", 10, ""},
        {0, 100, 10, "-3", 10, "-3"}, {0, 100, 10, "abc", 0, "0"},     {0, 100, 10, "7m", 7, "7"},
        {0, 37, 5, "40", 37, "37"},   {-50, 50, 0, "-20", -20, "-20"},
    };
    for (const auto& c : cases) {
        spin->setMin(c.min);
        spin->setMax(c.max);
        spin->setValue(c.start);
        changes.clear();
        spin->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(spin->Value(), c.value) << c.text;
        EXPECT_EQ(spin->Text(), QString::fromLatin1(c.shown)) << c.text;
        EXPECT_FALSE(changes.isEmpty()) << c.text;
    }
}

TEST_F(SpinForm, LeavingClampsIntoTheRange)
{
    const struct
    {
        int min;
        int max;
        const char* text;
        int value;
    } cases[] = {
        {0, 100, "", 0},   {3, 100, "", 3},    {-10, -5, "", -5},   {0, 100, "250", 100},
        {0, 100, "-4", 0}, {0, 100, "8.5", 8}, {0, 100, "9.5", 10},
    };
    for (const auto& c : cases) {
        spin->setMin(c.min);
        spin->setMax(c.max);
        spin->setValue(c.max);
        focusSpin();
        spin->textBox()->setText(QString::fromLatin1(c.text));
        leave();
        EXPECT_EQ(spin->Value(), c.value) << c.text;
    }
}

TEST_F(SpinForm, ArrowsStepTheValue)
{
    spin->setMax(10);
    spin->setValue(5);
    changes.clear();
    clickArrow(QStyle::SC_SpinBoxUp);
    EXPECT_EQ(spin->Value(), 6);
    EXPECT_EQ(spin->Text(), QStringLiteral("6"));
    EXPECT_EQ(changes, QStringList{"6"});
    clickArrow(QStyle::SC_SpinBoxDown);
    clickArrow(QStyle::SC_SpinBoxDown);
    EXPECT_EQ(spin->Value(), 4);
    spin->setValue(10);
    changes.clear();
    clickArrow(QStyle::SC_SpinBoxUp);
    EXPECT_EQ(spin->Value(), 10);
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(SpinForm, ValueIsLimitedAndOutOfRangeIsRefused)
{
    spin->setValue(32767);
    EXPECT_EQ(spin->Value(), 32766);
    spin->setMin(-32766);
    spin->setValue(-32768);
    EXPECT_EQ(spin->Value(), -32766);
    spin->setMin(0);
    spin->setMax(37);
    try {
        spin->setValue(50);
        FAIL() << "a value outside the range was taken";
    } catch (const HxError& e) {
        EXPECT_EQ(e.number(), ErrInvalidPropertyValue);
    }
    EXPECT_EQ(spin->Value(), 0);
}

TEST_F(SpinForm, HostSeesEveryKeyAndMayReplaceOrDropCharacters)
{
    int lastShift = -1;
    QObject::connect(spin, &SpinBox::KeyDown, spin, [&](int&, int& shift) { lastShift = shift; });
    QObject::connect(spin, &SpinBox::KeyPress, spin, [](int& keyAscii) {
        if (keyAscii == 'x')
            keyAscii = 0;
        else if (keyAscii == 'a')
            keyAscii = '7';
    });
    focusSpin();
    QTest::keyClicks(spin->textBox(), QStringLiteral("a1x"));
    EXPECT_EQ(spin->Text(), QStringLiteral("71"));
    QTest::keyClick(spin->textBox(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(lastShift, 1);
    QTest::keyClick(spin->textBox(), Qt::Key_5, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(lastShift, 3);
}

TEST_F(SpinForm, FocusSelectsTheWholeText)
{
    spin->setValue(123);
    focusSpin();
    EXPECT_EQ(spin->textBox()->selectedText(), QStringLiteral("123"));
}

TEST_F(SpinForm, NarrowControlGrowsAndTheArrowsTakeTheRightEdge)
{
    spin->resize(20, 50);
    EXPECT_EQ(spin->width(), 34);
    EXPECT_EQ(spin->height(), spin->sizeHint().height());
    spin->resize(0, 20);
    EXPECT_EQ(spin->width(), 0);
    spin->resize(100, spin->sizeHint().height());
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxEditField;
    option.frame = spin->hasFrame();
    const QRect up = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin);
    EXPECT_GE(up.right(), 95);
    EXPECT_LT(spin->textBox()->geometry().left(), up.left());
    EXPECT_LE(spin->textBox()->geometry().right(), up.left());
}

TEST_F(SpinForm, ArrowKeysAreTheHostsAndNeverStep)
{
    spin->setMax(10);
    spin->setValue(5);
    QStringList downs;
    QObject::connect(spin, &SpinBox::KeyDown, spin, [&](int& key, int&) { downs << QString::number(key); });
    focusSpin();
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown})
        QTest::keyClick(spin, k);
    EXPECT_EQ(spin->Value(), 5);
    EXPECT_EQ(downs.size(), 4);
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(SpinForm, FontChangeRefitsTheHeight)
{
    const int before = spin->sizeHint().height();
    QFont big = spin->font();
    big.setPointSize(big.pointSize() * 3);
    spin->setFont(big);
    EXPECT_GT(spin->sizeHint().height(), before);
    EXPECT_EQ(spin->height(), spin->sizeHint().height());
    EXPECT_EQ(spin->Font().pointSize(), big.pointSize());
}

TEST_F(SpinForm, ColoursGoToTheirOwnPartOfTheTextBoxAndAreAnnounced)
{
    QStringList announced;
    QObject::connect(spin, &SpinBox::PropertyChanged, spin, [&](const QString& name) { announced << name; });
    const QColor text = spin->ForeColor();
    spin->setBackColor(QColor(10, 20, 30));
    EXPECT_EQ(spin->BackColor(), QColor(10, 20, 30));
    EXPECT_EQ(spin->ForeColor(), text);
    spin->setForeColor(QColor(200, 100, 0));
    EXPECT_EQ(spin->ForeColor(), QColor(200, 100, 0));
    EXPECT_EQ(spin->BackColor(), QColor(10, 20, 30));
    EXPECT_EQ(spin->textBox()->palette().color(QPalette::Base), QColor(10, 20, 30));
    EXPECT_EQ(announced, (QStringList{"BackColor", "ForeColor"}));
}
