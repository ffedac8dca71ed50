// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/widgets/propertydelegate.h"

#include "common/widgets/spinbox.h"
#include "properties/propertymodel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace hx {

namespace {
// A combo box that tells when its list drops down.
class DropDownCombo final : public QComboBox
{
  public:
    DropDownCombo(QWidget* parent, PropertyDelegate& delegate) : QComboBox(parent), m_delegate(delegate) {}

    void showPopup() override
    {
        Q_EMIT m_delegate.listDropped();
        QComboBox::showPopup();
    }

  private:
    PropertyDelegate& m_delegate;
};

// A popup over the editor (its context menu, a combo box list) leaves the editing where it is.
bool keepsEditing(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason;
}
} // namespace

PropertyDelegate::PropertyDelegate(QAbstractItemView& view)
    : QStyledItemDelegate(&view), m_text(new QLineEdit(view.viewport())),
      m_combo(new DropDownCombo(view.viewport(), *this)), m_spin(new SpinBox(view.viewport()))
{
    m_text->setObjectName(QStringLiteral("txt_prop"));
    m_combo->setObjectName(QStringLiteral("cmb_prop"));
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_spin->setObjectName(QStringLiteral("spn_prop"));
    for (QWidget* editor :
         {static_cast<QWidget*>(m_text), static_cast<QWidget*>(m_combo), static_cast<QWidget*>(m_spin)})
        editor->hide();
}

QWidget* PropertyDelegate::createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    switch (EditorKind(index.data(PropertyModel::EditorRole).toInt())) {
    case EditorKind::ComboBox:
        return m_combo;
    case EditorKind::SpinBox:
        return m_spin;
    case EditorKind::TextBox:
        break;
    }
    return m_text;
}

// An open editor keeps what the user typed, even when the cell changes under it.
void PropertyDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (!editor->isHidden())
        return;
    const QString value = index.data(Qt::EditRole).toString();
    const QString placeholder = index.data(PropertyModel::PlaceholderRole).toString();
    m_text->setPlaceholderText(placeholder);
    m_combo->lineEdit()->setPlaceholderText(placeholder);
    m_spin->textBox()->setPlaceholderText(placeholder);
    if (editor == m_combo) {
        m_combo->clear();
        m_combo->addItems(index.data(PropertyModel::ChoicesRole).toStringList());
        // The arrow keys and the dropped-down list go from the item shown, and from
        // before the first one when the text is none of them (kept as it stands).
        m_combo->setCurrentIndex(m_combo->findText(value));
        m_combo->setEditText(value);
    } else if (editor == m_spin) {
        m_spin->setMin(index.data(PropertyModel::MinimumRole).toInt());
        m_spin->setMax(index.data(PropertyModel::MaximumRole).toInt());
        // An empty box of differing values steps from the current object's own.
        if (!placeholder.isEmpty())
            m_spin->setText(index.data(PropertyModel::OwnValueRole).toString());
        m_spin->setText(value);
    } else {
        m_text->setText(value);
    }
}

void PropertyDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {}

// The text box takes the cell's height; the others keep their own.
void PropertyDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex&) const
{
    const int height = editor == m_text ? option.rect.height() : editor->sizeHint().height();
    editor->setGeometry(option.rect.left(), option.rect.top(), option.rect.width(), height);
}

// The three editors live as long as the view; a closed one is only hidden.
void PropertyDelegate::destroyEditor(QWidget* editor, const QModelIndex&) const
{
    editor->hide();
}

QString PropertyDelegate::editorText(const QWidget* editor) const
{
    if (editor == m_combo)
        return m_combo->currentText();
    if (editor == m_spin)
        return m_spin->Text();
    return editor == m_text ? m_text->text() : QString();
}

void PropertyDelegate::close(QWidget* editor)
{
    Q_EMIT closeEditor(editor, NoHint);
}

// Keys and the focus go to the host, never to the item view's own commit and close.
bool PropertyDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_text && watched != m_combo)
        return false;
    auto& editor = *static_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress && keyPressed)
        return keyPressed(editor, *static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::FocusOut && !keepsEditing(static_cast<QFocusEvent*>(event)->reason()))
        Q_EMIT focusLeft(&editor);
    return false;
}

// Values past the write-back addresses read as disabled.
void PropertyDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() == PropertyModel::kValueColumn && !(index.flags() & Qt::ItemIsEditable))
        option->state &= ~QStyle::State_Enabled;
    // Values that differ between the objects shown: the cell says so in the
    // placeholder's colour, and holds nothing an editor would start from.
    const QString placeholder = index.data(PropertyModel::PlaceholderRole).toString();
    if (!placeholder.isEmpty() && option->text.isEmpty()) {
        option->text = placeholder;
        option->features |= QStyleOptionViewItem::HasDisplay;
        const QColor faint = option->palette.color(QPalette::PlaceholderText);
        option->palette.setColor(QPalette::Text, faint);
        option->palette.setColor(QPalette::HighlightedText, faint);
    }
}

} // namespace hx
