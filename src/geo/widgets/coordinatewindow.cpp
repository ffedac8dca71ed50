// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/widgets/coordinatewindow.h"

#include "app/session.h"
#include "common/errors.h"
#include "common/numbertext.h"
#include "geo/rdconverter.h"
#include "geo/widgets/toolform.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace hx {

namespace {

using K = FormControlKind;
constexpr FormControl kControls[] = {
    {"Label1", K::Label, QT_TRANSLATE_NOOP("hx::ToolForm", "RijksDriehoeks coordinates:"), 0, 0, 4, 2175,
     255},
    {"Label2", K::Label, "X", 1, 0, 1, 255, 255},
    {"txt_rd_x", K::NumberBox, "", 1, 1, 1, 1815, 285},
    {"Label3", K::Label, "Y", 1, 2, 1, 375, 255},
    {"txt_rd_y", K::NumberBox, "", 1, 3, 1, 1815, 285},
    {"Line1", K::HorizontalLine, "", 2, 0, 4, 0, 0},
    {"Label4", K::Label, "lat", 3, 0, 1, 255, 255},
    {"txt_lat", K::NumberBox, "", 3, 1, 1, 1815, 285},
    {"Label5", K::Label, "lon", 3, 2, 1, 375, 255},
    {"txt_lon", K::NumberBox, "", 3, 3, 1, 1815, 285},
    {"cmd_write_properties", K::Button, QT_TRANSLATE_NOOP("hx::ToolForm", "Write to properties"), 4, 0, 4,
     1935, 375},
    {"Label6", K::Label, QT_TRANSLATE_NOOP("hx::ToolForm", "Method"), 5, 0, 1, 1215, 255},
    {"cmb_method", K::ComboBox, "", 5, 1, 3, 3255, 345},
    {"lbl_method", K::Label, "", 6, 0, 4, 4575, 735},
};

constexpr const char* kTabOrder[] = {
    "cmd_write_properties", "txt_rd_x", "txt_rd_y", "txt_lat", "txt_lon", "cmb_method"};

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
    buildToolForm(*this, kControls, kTabOrder, 4860, 3240);
    auto* method = findChild<QComboBox*>(QStringLiteral("cmb_method"));
    method->addItems({QCoreApplication::translate("hx::Geo", "RD (formula)"), kProjRdChoice});
    connect(method, &QComboBox::currentIndexChanged, this, &CoordinateWindow::txt_rd_Change);
    connect(box("txt_rd_x"), &QLineEdit::textChanged, this, &CoordinateWindow::txt_rd_Change);
    connect(box("txt_rd_y"), &QLineEdit::textChanged, this, &CoordinateWindow::txt_rd_Change);
    connect(findChild<QPushButton*>(QStringLiteral("cmd_write_properties")), &QPushButton::clicked, this,
            &CoordinateWindow::cmd_write_properties_Click);
}

QLineEdit* CoordinateWindow::box(const char* name) const
{
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

void CoordinateWindow::showEvent(QShowEvent* event)
{
    // PROJ opens its database on first use: not before anyone looks.
    if (findChild<QLabel*>(QStringLiteral("lbl_method"))->text().isEmpty())
        showNote(QCoreApplication::translate("hx::Geo", "PROJ: %1.").arg(m_converter.projMethod()));
    QWidget::showEvent(event);
}

void CoordinateWindow::showNote(const QString& text)
{
    auto* note = findChild<QLabel*>(QStringLiteral("lbl_method"));
    if (m_noteHeight < 0)
        m_noteHeight = note->minimumHeight();
    note->setText(text);
    // In a large font the note wraps onto more lines: the form grows to show it whole.
    note->setMinimumHeight(std::max(m_noteHeight, note->heightForWidth(note->width())));
}

void CoordinateWindow::txt_rd_Change()
{
    const double x = leadingNumber(box("txt_rd_x")->text());
    const double y = leadingNumber(box("txt_rd_y")->text());
    const RdConversion c = m_converter.convert(x, y);
    showNote(m_converter.note(c));
    const bool byProj = findChild<QComboBox*>(QStringLiteral("cmb_method"))->currentIndex() == 1;
    if (byProj && !c.projOk)
        return;
    // The document's number form, not the locale's: this text goes into the
    // file unchanged, and a decimal comma there would read back as a whole number.
    showNumber(box("txt_lat"), byProj ? c.projLat : c.formulaLat);
    showNumber(box("txt_lon"), byProj ? c.projLon : c.formulaLon);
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
