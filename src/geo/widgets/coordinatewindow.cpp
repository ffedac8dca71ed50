// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/widgets/coordinatewindow.h"

#include "app/session.h"
#include "app/widgets/windows.h"
#include "common/numbertext.h"
#include "geo/rdtransform.h"
#include "geo/widgets/toolform.h"
#include "properties/widgets/propertywindow.h"

#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace hx {

namespace {

using K = FormControlKind;
constexpr FormControl kControls[] = {
    {"Label1", K::Label, "RijksDriehoeks coordinates:", 120, 120, 2175, 255},
    {"Label2", K::Label, "X", 120, 480, 255, 255},
    {"txt_rd_x", K::TextBox, "", 480, 480, 1815, 285},
    {"Label3", K::Label, "Y", 2520, 480, 375, 255},
    {"txt_rd_y", K::TextBox, "", 2880, 480, 1815, 285},
    {"Line1", K::HorizontalLine, "", 0, 840, 4920, 0},
    {"Label4", K::Label, "lat", 120, 960, 255, 255},
    {"txt_lat", K::TextBox, "", 480, 960, 1815, 285},
    {"Label5", K::Label, "lon", 2520, 960, 375, 255},
    {"txt_lon", K::TextBox, "", 2880, 960, 1815, 285},
    {"cmd_write_properties", K::Button, "Write to properties", 1440, 1440, 1935, 375},
};

constexpr const char* kTabOrder[] = {"cmd_write_properties", "txt_rd_x", "txt_rd_y", "txt_lat", "txt_lon"};

// A digit string long enough overflows the series; the box then keeps its
// last good value rather than showing a position that was never computed.
void showNumber(QLineEdit* box, double value)
{
    if (std::isfinite(value))
        box->setText(formatNumber(value));
}

} // namespace

CoordinateWindow::CoordinateWindow(Session& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmCoorConv"));
    setWindowTitle(QStringLiteral("Coordinate conversion"));
    buildToolForm(*this, kControls, kTabOrder, 4860, 1980);
    connect(box("txt_rd_x"), &QLineEdit::textChanged, this, &CoordinateWindow::txt_rd_Change);
    connect(box("txt_rd_y"), &QLineEdit::textChanged, this, &CoordinateWindow::txt_rd_Change);
    connect(findChild<QPushButton*>(QStringLiteral("cmd_write_properties")), &QPushButton::clicked, this,
            &CoordinateWindow::cmd_write_properties_Click);
}

QLineEdit* CoordinateWindow::box(const char* name) const
{
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

void CoordinateWindow::wire(const Windows& windows)
{
    m_windows = &windows;
    if (windows.main)
        wireToolWindowEntry(*windows.main, QStringLiteral("mCoorConv"), QStringLiteral("frmCoorConv"));
}

void CoordinateWindow::txt_rd_Change()
{
    const double x = leadingNumber(box("txt_rd_x")->text());
    const double y = leadingNumber(box("txt_rd_y")->text());
    // The document's number form, not the locale's: this text goes into the
    // file unchanged, and a decimal comma there would read back as a whole number.
    showNumber(box("txt_lat"), rdToLatitude(x, y));
    showNumber(box("txt_lon"), rdToLongitude(x, y));
}

void CoordinateWindow::cmd_write_properties_Click()
{
    PropertyWindow* grid = m_windows ? m_windows->properties : nullptr;
    if (!grid || grid->propertyRowCount() == 0)
        return;
    grid->writeProperty(0, box("txt_lat")->text());
    if (grid->propertyRowCount() > 1)
        grid->writeProperty(1, box("txt_lon")->text());
}

} // namespace hx
