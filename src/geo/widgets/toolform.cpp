// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/widgets/toolform.h"

#include "common/widgets/twipsitem.h"

#include <QAction>
#include <QMenu>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace hx {

namespace {

// Wide enough for a number of 15 significant digits with its sign and point.
class NumberBox final : public QLineEdit
{
  public:
    NumberBox(const QString& text, QWidget* parent) : QLineEdit(text, parent)
    {
        setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        // The line edit's own hint is room for 17 times the letter x, and digits are wider.
        QSize hint = QLineEdit::sizeHint();
        const QFontMetrics metrics = fontMetrics();
        hint.rwidth() += metrics.horizontalAdvance(QString(17, u'0')) - 17 * metrics.horizontalAdvance(u'x');
        return hint;
    }
};

QWidget* createControl(QWidget& form, const FormControl& c)
{
    const QString text = QString::fromUtf8(c.text);
    // What a user reads is translated; what a box starts with is data.
    const QString caption = QCoreApplication::translate("hx::ToolForm", c.text);
    switch (c.kind) {
    case FormControlKind::Label: {
        auto* label = new QLabel(caption, &form);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    }
    case FormControlKind::TextBox:
        return new QLineEdit(text, &form);
    case FormControlKind::NumberBox:
        return new NumberBox(text, &form);
    case FormControlKind::Button:
        return new QPushButton(caption, &form);
    case FormControlKind::HorizontalLine: {
        auto* line = new QFrame(&form);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    case FormControlKind::ListBox:
        return new QListWidget(&form);
    case FormControlKind::ComboBox:
        return new QComboBox(&form);
    case FormControlKind::CheckBox:
        return new QCheckBox(caption, &form);
    }
    return nullptr;
}

// Text boxes take the width the form gains, list boxes its height.
void stretchGrowing(QGridLayout& grid, std::span<const FormControl> controls)
{
    for (const FormControl& c : controls) {
        if (c.kind == FormControlKind::TextBox || c.kind == FormControlKind::NumberBox)
            grid.setColumnStretch(c.column, 1);
        else if (c.kind == FormControlKind::ListBox)
            grid.setRowStretch(c.row, 1);
    }
}

} // namespace

void buildToolForm(QWidget& form, std::span<const FormControl> controls,
                   std::span<const char* const> tabOrder, int innerWidth, int innerHeight)
{
    QGridLayout* grid = formGrid(form);
    for (const FormControl& c : controls) {
        QWidget* w = createControl(form, c);
        w->setObjectName(QString::fromLatin1(c.name));
        const Qt::Alignment alignment =
            c.kind == FormControlKind::Button ? Qt::AlignHCenter : Qt::Alignment();
        addAtLeast(*grid, w, QSize(c.width, c.height), c.row, c.column, c.columnSpan, alignment);
    }
    stretchGrowing(*grid, controls);
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(form.findChild<QWidget*>(QString::fromLatin1(tabOrder[i - 1])),
                             form.findChild<QWidget*>(QString::fromLatin1(tabOrder[i])));
    resizeToAtLeast(form, QSize(innerWidth, innerHeight));
}

} // namespace hx
