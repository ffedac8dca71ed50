// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "compile/boundedlog.h"
#include "compile/compilerlines.h"

#include <QDialog>

#include <optional>

class QKeyEvent;
class QPlainTextEdit;
class QPushButton;
class QTextBlock;

namespace hx {

// The compiler's console output, filled as it arrives. While the compiler
// runs the window cannot be closed, so that no other command starts under it.
class CompileLogDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit CompileLogDialog(QWidget* owner);

    // Console output ends its lines with CR LF, possibly split between two
    // chunks; the log shows one line break for either kind, and only the
    // last lines of a long output under a note of what went.
    void appendLog(const QString& text);
    QString logText() const;
    const BoundedLog& output() const { return m_output; }
    void setRunning(bool running);
    bool isRunning() const { return m_running; }
    // Every output line that names a line from 1 to lineCount of the
    // compiler's input becomes a link to it.
    void linkLineReferences(int lineCount);
    // The input line a point of the log links to; 0 for none.
    int linkedLineAt(const QPoint& viewportPoint) const;
    // The input line the link on the caret's line leads to; 0 for none.
    int linkedLineAtCaret() const;

    void cmdClose_Click();

  Q_SIGNALS:
    void lineLinkClicked(int line);

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

  private:
    void centreOnScreen();
    void showDropped(qsizetype dropped);
    int keptStart() const;
    // The link of one output line, when it has one.
    std::optional<LineReference> linkIn(const QTextBlock& block) const;
    // Tab and Shift+Tab go from link to link, selecting it; false past the
    // last (or before the first), where the focus moves on.
    bool selectNextLink(bool forward);
    bool keyInLog(const QKeyEvent& key);
    void enteredByTab(Qt::FocusReason reason);

    QPushButton* m_close;
    QPlainTextEdit* m_log;
    BoundedLog m_output;
    bool m_noted = false; // the first line is the note of dropped lines
    bool m_running = false;
    int m_linkedLines = 0; // links lead to lines 1 to this; 0 until the compiler has finished
};

} // namespace hx
