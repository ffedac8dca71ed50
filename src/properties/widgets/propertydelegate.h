// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;
class QComboBox;
class QKeyEvent;
class QLineEdit;

namespace hx {

class SpinBox;

// The editors of the property grid's value cells: one text box, one combo box
// and one spin box, made once and hidden while no cell is edited, each laid
// over the cell it edits. The host commits: a closed editor writes nothing
// back by itself, so closing one without the host discards what it holds.
class PropertyDelegate : public QStyledItemDelegate
{
    Q_OBJECT
  public:
    explicit PropertyDelegate(QAbstractItemView& view);

    QLineEdit* textBox() const { return m_text; }
    QComboBox* comboBox() const { return m_combo; }
    SpinBox* spinBox() const { return m_spin; }
    // The text the editor would commit.
    QString editorText(const QWidget* editor) const;
    void close(QWidget* editor);

    // A key pressed in the text or combo box; true drops it. The spin box
    // tells its keys itself. (A verdict, so no signal.)
    std::function<bool(QWidget& editor, QKeyEvent& key)> keyPressed;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

  Q_SIGNALS:
    // The text or combo box lost the focus to something else than a popup of its own.
    void focusLeft(QWidget* editor);
    // The combo box's list dropped down.
    void listDropped();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

  private:
    QLineEdit* m_text; // children of the view's viewport (Qt parent)
    QComboBox* m_combo;
    SpinBox* m_spin;
};

} // namespace hx
