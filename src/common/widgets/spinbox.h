// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractSpinBox>
#include <QColor>
#include <QFont>

class QKeyEvent;
class QLineEdit;

namespace hx {

// The character a key event types, as the handlers of typed characters see it
// (Backspace 8, Tab 9, Enter 13, Esc 27), or 0 for keys that type nothing.
int typedCharacter(const QKeyEvent& event);
// Shift 1, Ctrl 2, Alt 4, as the key-down handlers see the modifier state.
int shiftState(Qt::KeyboardModifiers modifiers);

// A whole number within a range: a text box with up and down arrows that step
// the number. The text is free, and kept in step with the number: a number
// above Max is replaced by Max, one below Min waits for the focus to leave.
// The host reads Text(), and sees every key before the text box takes it.
class SpinBox : public QAbstractSpinBox
{
    Q_OBJECT
  public:
    explicit SpinBox(QWidget* parent = nullptr);

    QColor BackColor() const;
    void setBackColor(const QColor& color);
    int BorderStyle() const;
    void setBorderStyle(int style);
    bool Enabled() const { return isEnabled(); }
    QFont Font() const;
    QColor ForeColor() const;
    void setForeColor(const QColor& color);
    int LargeChange() const { return m_largeChange; }
    void setLargeChange(int step);
    int SmallChange() const { return m_smallChange; }
    void setSmallChange(int step);
    int Max() const { return m_max; }
    void setMax(int max);
    int Min() const { return m_min; }
    void setMin(int min);
    QString Text() const;
    void setText(const QString& text); // handled exactly like typing
    int Value() const { return m_value; }
    void setValue(int value); // limited to -32766 ... 32766

    QLineEdit* textBox() const { return lineEdit(); }
    // True while the text is clamped because the focus leaves: a Change then
    // is the control's own, not the user's.
    bool isLeaving() const { return m_leaving; }

    void stepBy(int steps) override;

  Q_SIGNALS:
    void Change();
    // keyAscii may be replaced by the host, or set to 0 to drop the character.
    void KeyPress(int& keyAscii);
    // A keyCode set to 0 drops the key.
    void KeyDown(int& keyCode, int& shift);
    // After the text box has clamped its value on leaving.
    void LostFocus();
    // The container stores the control's settings by these names.
    void PropertyChanged(const QString& name);

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    StepEnabled stepEnabled() const override;

  private:
    void textChanged();
    void leaving();
    bool keyEvent(QKeyEvent& event);
    void forward(QKeyEvent& event);
    void setPosition(int value);
    void setRange(int min, int max);
    void fitSize();
    void notify(const char* name);

    int m_min = 0;
    int m_max = 32766;
    int m_value = 0;
    int m_smallChange = 1;
    int m_largeChange = 1;
    bool m_forwarding = false; // a key on its way to the text box, past the host
    bool m_leaving = false;
};

} // namespace hx
