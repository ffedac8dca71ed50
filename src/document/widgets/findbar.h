// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QTimer;

namespace hx {

class Session;

// The find bar over the placement list: the text to find, next, previous,
// "Select all matches" and how many objects hold the text. Each keystroke and
// button calls the session's find commands; Esc closes the bar.
class FindBar : public QWidget
{
    Q_OBJECT
  public:
    explicit FindBar(Session& session, QWidget* parent = nullptr);

    // Shown with the focus in the text, all of it selected for typing over.
    void open();
    QLineEdit* textBox() const { return m_text; }

  Q_SIGNALS:
    // The bar closed (Esc or its close button): the list takes the focus.
    void closed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void textEdited(const QString& text);
    void step(bool backwards);
    void selectAll();
    void close();
    void showCount();

    Session& m_session;
    QLineEdit* m_text;
    QLabel* m_count;
    // Edits change what matches: the count follows once they settle.
    QTimer* m_recount;
};

} // namespace hx
