// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/widgets/spinbox.h"

#include "common/errors.h"
#include "common/numbertext.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <algorithm>
#include <array>

namespace hx {

namespace {
constexpr int kNarrowest = 34;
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

// The host decides what the arrow and page keys do; the control never steps on them.
bool isStepKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

// A popup over the text box (its context menu) leaves the editing where it is.
bool keepsEditing(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason;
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

SpinBox::SpinBox(QWidget* parent) : QAbstractSpinBox(parent)
{
    lineEdit()->setObjectName(QStringLiteral("txtSpin"));
    lineEdit()->setText(QStringLiteral("0"));
    // Keys sent to the text box itself go by the host as well.
    lineEdit()->installEventFilter(this);
    setAccelerated(false);
    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinBox::textChanged);
}

QColor SpinBox::BackColor() const
{
    return lineEdit()->palette().color(QPalette::Base);
}
void SpinBox::setBackColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
    notify("BackColor");
}
int SpinBox::BorderStyle() const
{
    return hasFrame() ? 1 : 0;
}
void SpinBox::setBorderStyle(int style)
{
    setFrame(style != 0);
    notify("BorderStyle");
}
QFont SpinBox::Font() const
{
    return lineEdit()->font();
}
QColor SpinBox::ForeColor() const
{
    return lineEdit()->palette().color(QPalette::Text);
}
void SpinBox::setForeColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
    notify("ForeColor");
}
void SpinBox::setLargeChange(int step)
{
    m_largeChange = step;
    notify("LargeChange");
}
void SpinBox::setSmallChange(int step)
{
    m_smallChange = step;
    notify("SmallChange");
}
// A range set upside down moves the other bound along, and the value stays inside.
void SpinBox::setMax(int max)
{
    setRange(std::min(m_min, max), max);
    notify("Max");
}
void SpinBox::setMin(int min)
{
    setRange(min, std::max(m_max, min));
    notify("Min");
}
QString SpinBox::Text() const
{
    return lineEdit()->text();
}
void SpinBox::setText(const QString& text)
{
    lineEdit()->setText(text);
    notify("Text");
}
void SpinBox::setValue(int value)
{
    setPosition(std::clamp(value, -kValueLimit, kValueLimit));
    notify("Value");
}

void SpinBox::setRange(int min, int max)
{
    m_min = min;
    m_max = max;
    setPosition(std::clamp(m_value, m_min, m_max));
}

// A value outside the range is refused, not clamped; a new value shows as the text.
void SpinBox::setPosition(int value)
{
    if (value < m_min || value > m_max)
        throw HxError(ErrInvalidPropertyValue,
                      QCoreApplication::translate("hx::Errors", "Invalid property value"));
    if (value == m_value)
        return;
    m_value = value;
    lineEdit()->setText(QString::number(value));
}

void SpinBox::stepBy(int steps)
{
    const qint64 wanted = qint64(m_value) + qint64(steps) * m_smallChange;
    setPosition(int(std::clamp<qint64>(wanted, m_min, m_max)));
}

QAbstractSpinBox::StepEnabled SpinBox::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (m_value < m_max)
        enabled |= StepUpEnabled;
    if (m_value > m_min)
        enabled |= StepDownEnabled;
    return enabled;
}

void SpinBox::textChanged()
{
    const QString text = lineEdit()->text();
    if (!text.isEmpty()) {
        if (leadingNumber(text) > m_max) {
            setPosition(m_max);
            lineEdit()->setText(QString::number(m_max));
        }
        const double typed = leadingNumber(lineEdit()->text());
        if (typed >= m_min)
            setPosition(roundToInt(std::min(typed, double(m_max))));
    }
    Q_EMIT Change();
}

void SpinBox::leaving()
{
    {
        const QScopedValueRollback<bool> leaving(m_leaving, true);
        const double typed = leadingNumber(lineEdit()->text());
        if (typed >= m_min)
            setPosition(typed > m_max ? m_max : roundToInt(typed));
        else
            setPosition(m_min);
    }
    Q_EMIT LostFocus();
}

// The host sees the key first; it may drop it or type another character instead.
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
        QKeyEvent replaced(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(keyAscii)));
        forward(replaced);
    }
    return true;
}

void SpinBox::forward(QKeyEvent& event)
{
    m_forwarding = true;
    QAbstractSpinBox::event(&event);
    m_forwarding = false;
}

bool SpinBox::event(QEvent* event)
{
    // Before QWidget takes Tab for focus moves.
    if (event->type() != QEvent::KeyPress || m_forwarding)
        return QAbstractSpinBox::event(event);
    auto& key = *static_cast<QKeyEvent*>(event);
    if (keyEvent(key))
        return true;
    if (isStepKey(key.key())) {
        key.ignore();
        return false;
    }
    forward(key);
    return key.isAccepted();
}

bool SpinBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::KeyPress && !m_forwarding) {
        auto& key = *static_cast<QKeyEvent*>(event);
        return keyEvent(key) || isStepKey(key.key());
    }
    return QAbstractSpinBox::eventFilter(watched, event);
}

void SpinBox::focusInEvent(QFocusEvent* event)
{
    QAbstractSpinBox::focusInEvent(event);
    selectAll();
}

void SpinBox::focusOutEvent(QFocusEvent* event)
{
    QAbstractSpinBox::focusOutEvent(event);
    if (!keepsEditing(event->reason()))
        leaving();
}

// The height is always the text box's own, and the arrows need some width beside it.
void SpinBox::fitSize()
{
    const int w = (width() > 0 && width() < kNarrowest) ? kNarrowest : width();
    const int h = sizeHint().height();
    if (w != width() || h != height())
        resize(w, h);
}

void SpinBox::resizeEvent(QResizeEvent* event)
{
    QAbstractSpinBox::resizeEvent(event);
    fitSize();
}

void SpinBox::changeEvent(QEvent* event)
{
    QAbstractSpinBox::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fitSize();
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
