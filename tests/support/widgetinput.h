// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>

namespace hx::test {

// Clicks the up or down arrow of a spin box (SC_SpinBoxUp, SC_SpinBoxDown)
// where its style draws it.
inline void clickSpinArrow(QAbstractSpinBox* spin, QStyle::SubControl arrow)
{
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls =
        QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.frame = spin->hasFrame();
    option.buttonSymbols = spin->buttonSymbols();
    const QRect r = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, spin);
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, r.center());
}

} // namespace hx::test
