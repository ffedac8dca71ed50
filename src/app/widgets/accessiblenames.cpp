// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/accessiblenames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace hx {

namespace {

// "&Open XML..." reads "Open XML"; "&&" stays one "&".
QString spoken(QString caption)
{
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    if (caption.endsWith(QStringLiteral("...")))
        caption.chop(3);
    return caption.simplified();
}

// The label that names an input: one whose buddy it is.
QString labelOf(const QWidget& input)
{
    const QWidget* window = input.window();
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() == &input)
            return spoken(label->text());
    return {};
}

bool isInput(const QWidget& w)
{
    return qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QComboBox*>(&w) ||
           qobject_cast<const QAbstractSpinBox*>(&w);
}

QString captionOf(const QWidget& w)
{
    if (w.isWindow() || qobject_cast<const QDockWidget*>(&w))
        return spoken(w.windowTitle());
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w))
        return spoken(b->text());
    if (const auto* m = qobject_cast<const QMenu*>(&w))
        return spoken(m->title());
    if (const auto* g = qobject_cast<const QGroupBox*>(&w))
        return spoken(g->title());
    if (const auto* l = qobject_cast<const QLabel*>(&w))
        return spoken(l->text());
    if (isInput(w))
        return labelOf(w);
    return {};
}

// Parts Qt makes without a name of their own (a table's headers, a window's
// system menu) are named after what they belong to.
QString partName(QWidget& widget)
{
    QWidget* owner = widget.parentWidget();
    const QString ownerName = owner ? AccessibleNames::spokenName(*owner) : QString();
    if (const auto* header = qobject_cast<const QHeaderView*>(&widget))
        return (header->orientation() == Qt::Horizontal
                    ? QCoreApplication::translate("hx::Accessibility", "%1 column headers")
                    : QCoreApplication::translate("hx::Accessibility", "%1 row headers"))
            .arg(ownerName);
    if (qobject_cast<const QMenu*>(&widget))
        return QCoreApplication::translate("hx::Accessibility", "%1 menu").arg(ownerName);
    return ownerName;
}

} // namespace

AccessibleNames::AccessibleNames(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

QString AccessibleNames::spokenName(QWidget& widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&widget);
    return iface ? iface->text(QAccessible::Name) : widget.accessibleName();
}

void AccessibleNames::name(QWidget& widget)
{
    // What Qt derives itself (a window's title, a button's text, a buddy's
    // label) follows later changes of the caption, so only the gaps are filled.
    if (spokenName(widget).isEmpty()) {
        QString name = captionOf(widget);
        if (name.isEmpty())
            name = widget.objectName();
        if (name.isEmpty())
            name = partName(widget);
        widget.setAccessibleName(name);
    }
    if (isInput(widget) && widget.accessibleDescription().isEmpty()) {
        const QString label = labelOf(widget);
        widget.setAccessibleDescription(label.isEmpty() ? widget.toolTip() : label);
    }
}

bool AccessibleNames::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish && watched->isWidgetType())
        name(*static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
}

} // namespace hx
