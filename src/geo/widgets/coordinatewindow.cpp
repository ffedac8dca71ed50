// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/widgets/coordinatewindow.h"

#include "app/session.h"
#include "common/errors.h"
#include "common/numbertext.h"
#include "geo/rdtransform.h"
#include "geo/widgets/toolform.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace hx {

namespace {

using K = FormControlKind;
constexpr FormControl kControls[] = {
    {"Label1", K::Label, "RijksDriehoeks coordinates:", 0, 0, 4, 2175, 255},
    {"Label2", K::Label, "X", 1, 0, 1, 255, 255},
    {"txt_rd_x", K::NumberBox, "", 1, 1, 1, 1815, 285},
    {"Label3", K::Label, "Y", 1, 2, 1, 375, 255},
    {"txt_rd_y", K::NumberBox, "", 1, 3, 1, 1815, 285},
    {"Line1", K::HorizontalLine, "", 2, 0, 4, 0, 0},
    {"Label4", K::Label, "lat", 3, 0, 1, 255, 255},
    {"txt_lat", K::NumberBox, "", 3, 1, 1, 1815, 285},
    {"Label5", K::Label, "lon", 3, 2, 1, 375, 255},
    {"txt_lon", K::NumberBox, "", 3, 3, 1, 1815, 285},
    {"cmd_write_properties", K::Button, "Write to properties", 4, 0, 4, 1935, 375},
};

constexpr const char* kTabOrder[] = {"cmd_write_properties", "txt_rd_x", "txt_rd_y", "txt_lat", "txt_lon"};

// A digit string long enough overflows the series; the box then keeps its
// last good value rather than showing a position that was never computed.
// A number wider than the box shows its leading digits.
void showNumber(QLineEdit* box, double value)
{
    if (!std::isfinite(value))
        return;
    box->setText(formatNumber(value));
    box->setCursorPosition(0);
}

} // namespace

CoordinateWindow::CoordinateWindow(Session& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmCoorConv"));
    setWindowTitle(QCoreApplication::translate("hx::Windows", "Coordinate conversion"));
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
    // Each value its own undo step, as if typed into the grid's first two rows.
    PlacementEditor& editor = m_session.editor;
    const int shown = editor.propertiesObject();
    runTrapped(QStringLiteral("setProperty"), QStringLiteral("frmXMLList"), [&] {
        if (editor.setProperty(shown, 0, box("txt_lat")->text()).status != EditStatus::Refused)
            editor.setProperty(shown, 1, box("txt_lon")->text());
    });
}

} // namespace hx
