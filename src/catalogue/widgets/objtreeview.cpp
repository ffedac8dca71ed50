// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/widgets/objtreeview.h"

#include "common/widgets/plaincharacter.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace hx {

ObjTreeView::ObjTreeView(QWidget* parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("ObjTree"));
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
}

void ObjTreeView::keyPressEvent(QKeyEvent* event)
{
    const QChar typed = plainCharacter(*event);
    if (typed.isNull()) {
        QTreeView::keyPressEvent(event);
        return;
    }
    event->accept();
    Q_EMIT characterTyped(typed);
}

void ObjTreeView::keyReleaseEvent(QKeyEvent* event)
{
    QTreeView::keyReleaseEvent(event);
    if (!event->isAutoRepeat())
        Q_EMIT keyReleased();
}

void ObjTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT leftReleased();
    else if (event->button() == Qt::RightButton)
        Q_EMIT rightReleased(event->globalPosition().toPoint());
}

void ObjTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT treeDoubleClicked();
}

} // namespace hx
