// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

class QKeyEvent;
class QLineEdit;
class QScrollBar;

namespace hx {

// The character a key event types, as the handlers of typed characters see it
// (Backspace 8, Tab 9, Enter 13, Esc 27), or 0 for keys that type nothing.
int typedCharacter(const QKeyEvent& event);
// Shift 1, Ctrl 2, Alt 4, as the key-down handlers see the modifier state.
int shiftState(Qt::KeyboardModifiers modifiers);

// A whole number within a range: a text box with a vertical scroll bar whose
// arrows step the number. The scroll bar holds the number negated, so that its
// up arrow (towards its minimum) raises the value. The host reads Text().
class SpinBox : public QWidget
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
    int LargeChange() const;
    void setLargeChange(int step);
    int SmallChange() const;
    void setSmallChange(int step);
    int Max() const;
    void setMax(int max);
    int Min() const;
    void setMin(int min);
    QString Text() const;
    void setText(const QString& text); // handled exactly like typing
    int Value() const;
    void setValue(int value); // limited to -32766 ... 32766

    QLineEdit* textBox() const { return m_text; }
    QScrollBar* scrollBar() const { return m_scroll; }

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
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    friend class SpinText;
    void textChanged();
    void scrolled();
    void leaving();
    bool keyEvent(QKeyEvent& event);
    void setPosition(int position);
    void fitLayout();
    void notify(const char* name);

    QLineEdit* m_text;    // owned by this widget (Qt parent)
    QScrollBar* m_scroll; // owned by this widget (Qt parent)
};

} // namespace hx
