// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/widgets/spinbox.h"

#include "common/errors.h"
#include "common/numbertext.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>
#include <array>

namespace hx {

namespace {
constexpr int kArrowWidth = 17;
constexpr int kNarrowest = 2 * kArrowWidth;
constexpr int kValueLimit = 32766;

struct KeyCharacter
{
    int key;
    int character;
};
constexpr std::array kControlKeys{
    KeyCharacter{Qt::Key_Backspace, 8},
    KeyCharacter{Qt::Key_Tab, 9},
    KeyCharacter{Qt::Key_Backtab, 9},
    KeyCharacter{Qt::Key_Return, 13},
    KeyCharacter{Qt::Key_Enter, 13},
    KeyCharacter{Qt::Key_Escape, 27},
    // X11 gives Delete the text DEL; it is an editing key, not a typed character.
    KeyCharacter{Qt::Key_Delete, 0},
};

// A popup over the text box (its context menu) leaves the editing where it is.
bool keepsEditing(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason;
}

void setTextColor(QLineEdit& text, QPalette::ColorRole role, const QColor& color)
{
    QPalette p = text.palette();
    p.setColor(role, color);
    text.setPalette(p);
}
} // namespace

int typedCharacter(const QKeyEvent& event)
{
    for (const KeyCharacter& k : kControlKeys) {
        if (event.key() == k.key)
            return k.character;
    }
    const QString text = event.text();
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

int shiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

// The text box part: hands its keys and focus changes to the control first.
class SpinText final : public QLineEdit
{
  public:
    explicit SpinText(SpinBox& owner) : QLineEdit(&owner), m_owner(owner) {}

  protected:
    bool event(QEvent* event) override
    {
        // Before QWidget takes Tab for focus moves.
        if (event->type() == QEvent::KeyPress && !m_forwarding &&
            m_owner.keyEvent(*static_cast<QKeyEvent*>(event)))
            return true;
        return QLineEdit::event(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        selectAll();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        if (!keepsEditing(event->reason()))
            m_owner.leaving();
    }

  private:
    friend class SpinBox;
    SpinBox& m_owner;
    bool m_forwarding = false;
};

SpinBox::SpinBox(QWidget* parent)
    : QWidget(parent), m_text(new SpinText(*this)), m_scroll(new QScrollBar(Qt::Vertical, this))
{
    m_text->setObjectName(QStringLiteral("txtSpin"));
    m_scroll->setObjectName(QStringLiteral("scrSpin"));
    m_scroll->setRange(-kValueLimit, 0);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(1);
    m_scroll->setValue(0);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_text->setText(QStringLiteral("0"));
    setFocusProxy(m_text);
    connect(m_text, &QLineEdit::textChanged, this, &SpinBox::textChanged);
    connect(m_scroll, &QScrollBar::valueChanged, this, &SpinBox::scrolled);
    fitLayout();
}

QColor SpinBox::BackColor() const
{
    return m_text->palette().color(QPalette::Base);
}
void SpinBox::setBackColor(const QColor& color)
{
    setTextColor(*m_text, QPalette::Base, color);
    notify("BackColor");
}
int SpinBox::BorderStyle() const
{
    return m_text->hasFrame() ? 1 : 0;
}
void SpinBox::setBorderStyle(int style)
{
    m_text->setFrame(style != 0);
    notify("BorderStyle");
}
QFont SpinBox::Font() const
{
    return m_text->font();
}
QColor SpinBox::ForeColor() const
{
    return m_text->palette().color(QPalette::Text);
}
void SpinBox::setForeColor(const QColor& color)
{
    setTextColor(*m_text, QPalette::Text, color);
    notify("ForeColor");
}
int SpinBox::LargeChange() const
{
    return m_scroll->pageStep();
}
void SpinBox::setLargeChange(int step)
{
    m_scroll->setPageStep(step);
    notify("LargeChange");
}
int SpinBox::SmallChange() const
{
    return m_scroll->singleStep();
}
void SpinBox::setSmallChange(int step)
{
    m_scroll->setSingleStep(step);
    notify("SmallChange");
}
int SpinBox::Max() const
{
    return -m_scroll->minimum();
}
void SpinBox::setMax(int max)
{
    m_scroll->setMinimum(-max);
    notify("Max");
}
int SpinBox::Min() const
{
    return -m_scroll->maximum();
}
void SpinBox::setMin(int min)
{
    m_scroll->setMaximum(-min);
    notify("Min");
}
QString SpinBox::Text() const
{
    return m_text->text();
}
void SpinBox::setText(const QString& text)
{
    m_text->setText(text);
    notify("Text");
}
int SpinBox::Value() const
{
    return -m_scroll->value();
}
void SpinBox::setValue(int value)
{
    setPosition(-std::clamp(value, -kValueLimit, kValueLimit));
    notify("Value");
}

// The scroll bar refuses a position outside its range instead of clamping it.
void SpinBox::setPosition(int position)
{
    if (position < m_scroll->minimum() || position > m_scroll->maximum())
        throw HxError(ErrInvalidPropertyValue, QStringLiteral("Invalid property value"));
    m_scroll->setValue(position);
}

void SpinBox::textChanged()
{
    if (!m_text->text().isEmpty()) {
        if (leadingNumber(m_text->text()) > Max()) {
            setPosition(-Max());
            m_text->setText(QString::number(Max()));
        }
        const double typed = leadingNumber(m_text->text());
        if (typed >= Min())
            setPosition(-roundToInt(typed));
    }
    Q_EMIT Change();
}

void SpinBox::scrolled()
{
    m_text->setText(QString::number(Value()));
}

void SpinBox::leaving()
{
    const double typed = leadingNumber(m_text->text());
    if (typed >= Min())
        setPosition(typed > Max() ? -Max() : -roundToInt(typed));
    else
        setPosition(-Min());
    Q_EMIT LostFocus();
}

bool SpinBox::keyEvent(QKeyEvent& event)
{
    int keyCode = event.key();
    int shift = shiftState(event.modifiers());
    Q_EMIT KeyDown(keyCode, shift);
    if (keyCode == 0)
        return true;
    const int typed = typedCharacter(event);
    if (typed == 0)
        return false;
    int keyAscii = typed;
    Q_EMIT KeyPress(keyAscii);
    if (keyAscii == typed)
        return false;
    if (keyAscii != 0) {
        // The host put another character in place of the typed one.
        QKeyEvent replaced(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(keyAscii)));
        auto* text = static_cast<SpinText*>(m_text);
        text->m_forwarding = true;
        text->event(&replaced);
        text->m_forwarding = false;
    }
    return true;
}

void SpinBox::fitLayout()
{
    const int height = m_text->sizeHint().height();
    const int width = (this->width() > 0 && this->width() < kNarrowest) ? kNarrowest : this->width();
    if (width != this->width() || height != this->height())
        resize(width, height);
    m_text->setGeometry(0, 0, std::max(width - kArrowWidth, 0), height);
    m_scroll->setGeometry(width - kArrowWidth, 0, kArrowWidth, height);
}

void SpinBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitLayout();
}

void SpinBox::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    fitLayout();
}

void SpinBox::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fitLayout();
        notify("Font");
    } else if (event->type() == QEvent::EnabledChange) {
        notify("Enabled");
    }
}

void SpinBox::notify(const char* name)
{
    Q_EMIT PropertyChanged(QString::fromLatin1(name));
}

} // namespace hx
