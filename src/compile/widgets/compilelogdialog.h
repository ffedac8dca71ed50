// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "compile/boundedlog.h"
#include "compile/compilerlines.h"

#include <QDialog>

#include <memory>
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
    // A view of the runner's log, which holds the output while the window is
    // open: the next run, which clears it, waits until the window is closed.
    // The window shows what the log takes in from now on.
    CompileLogDialog(QWidget* owner, const BoundedLog& output);
    // A window with a log of its own, filled by appendLog.
    explicit CompileLogDialog(QWidget* owner);

    // Console output ends its lines with CR LF, possibly split between two
    // chunks; the log shows one line break for either kind, and only the
    // last lines of a long output under a note of what went. The text goes
    // to the window's own log; the runner's has taken it in already, and the
    // window shows what is new there.
    void appendLog(const QString& text);
    QString logText() const;
    const BoundedLog& output() const { return *m_output; }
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
    CompileLogDialog(QWidget* owner, std::unique_ptr<BoundedLog> ownOutput, const BoundedLog* output);
    void centreOnScreen();
    void showNewOutput();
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
    std::unique_ptr<BoundedLog> m_ownOutput; // without a runner's log
    const BoundedLog* m_output;
    // How much of the log the window shows: its clears and takenIn, and the
    // size of its text, when last looked at.
    int m_shownClears = 0;
    qsizetype m_shownTakenIn = 0;
    qsizetype m_shownSize = 0;
    bool m_noted = false; // the first line is the note of dropped lines
    bool m_running = false;
    int m_linkedLines = 0; // links lead to lines 1 to this; 0 until the compiler has finished
};

} // namespace hx
