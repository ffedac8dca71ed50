// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/widgets/toolform.h"

#include "app/widgets/dockinglayer.h"
#include "app/widgets/mainwindow.h"

#include <QAction>
#include <QMenu>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace hx {

namespace {

QWidget* createControl(QWidget& form, const FormControl& c)
{
    const QString text = QString::fromUtf8(c.text);
    switch (c.kind) {
    case FormControlKind::Label: {
        auto* label = new QLabel(text, &form);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case FormControlKind::TextBox:
        return new QLineEdit(text, &form);
    case FormControlKind::Button:
        return new QPushButton(text, &form);
    case FormControlKind::HorizontalLine: {
        auto* line = new QFrame(&form);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    case FormControlKind::ListBox:
        return new QListWidget(&form);
    }
    return nullptr;
}

} // namespace

void buildToolForm(QWidget& form, std::span<const FormControl> controls,
                   std::span<const char* const> tabOrder, int innerWidth, int innerHeight)
{
    for (const FormControl& c : controls) {
        QWidget* w = createControl(form, c);
        w->setObjectName(QString::fromLatin1(c.name));
        // A line has no height of its own in the table: give it a hairline's.
        const int height = c.height > 0 ? twipsToPixels(c.height) : 2;
        w->setGeometry(twipsToPixels(c.left), twipsToPixels(c.top), twipsToPixels(c.width), height);
    }
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(form.findChild<QWidget*>(QString::fromLatin1(tabOrder[i - 1])),
                             form.findChild<QWidget*>(QString::fromLatin1(tabOrder[i])));
    form.setMinimumSize(twipsToPixels(innerWidth), twipsToPixels(innerHeight));
    form.resize(form.minimumSize());
}

void wireToolWindowEntry(MainWindow& main, const QString& entryName, const QString& dockKey)
{
    QAction* entry = main.action(entryName);
    MainWindow* m = &main;
    QObject::connect(entry, &QAction::triggered, m,
                     [m, entry, dockKey] { m->toggleDockWindow(dockKey, entry); });
    QObject::connect(m->menu(QStringLiteral("mEdit")), &QMenu::aboutToShow, m, [m, entry, dockKey] {
        const DockEntry* e = m->docking().findDockWindow(dockKey);
        entry->setChecked(e && e->visible);
    });
}

} // namespace hx
