// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "compile/boundedlog.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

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

    QPushButton* m_close;
    QPlainTextEdit* m_log;
    BoundedLog m_output;
    bool m_noted = false; // the first line is the note of dropped lines
    bool m_running = false;
};

} // namespace hx
