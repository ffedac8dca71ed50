// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTreeView>

namespace hx {

// The catalogue's tree control. It hands its mouse and key events to the
// window as signals and swallows every typed character, so that typing never
// jumps through the tree by incremental search.
class ObjTreeView : public QTreeView
{
    Q_OBJECT
  public:
    explicit ObjTreeView(QWidget* parent = nullptr);

    void keyboardSearch(const QString&) override {}

  Q_SIGNALS:
    void leftReleased();
    void rightReleased(const QPoint& globalPosition);
    void keyReleased();
    void characterTyped(QChar character);
    void treeDoubleClicked();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace hx
