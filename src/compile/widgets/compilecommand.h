// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "compile/compilejob.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace hx {

class CompileLogDialog;
class DOSOutputs;
class Session;

// "Compile BGL...": runs the compile and presents its log in frmCompile,
// which the main window owns. The console runner lives as long as this.
class CompileCommand : public QObject, private CompileLog
{
    Q_OBJECT
  public:
    explicit CompileCommand(Session& session, QObject* parent = nullptr);

    // Called once every window exists.
    // The window the log opens over.
    void setOwner(QWidget* owner) { m_owner = owner; }

    void mCompile_Click();
    void objDOS_ReceiveOutputs(const QString& text);

    DOSOutputs& objDOS() { return *m_dos; }
    CompileLogDialog* logWindow() const; // null while not loaded

  private:
    void showRunning() override;
    void append(const QString& text) override;
    void waitUntilClosed() override;
    void sourceWritten(const CompileSource& source) override;
    // A click on a line the compiler named: its object becomes current, the
    // line's text shows in the status line.
    void showCompiledLine(int line);
    CompileLogDialog& loadLog();

    Session& m_session;
    DOSOutputs* m_dos;
    QPointer<QWidget> m_owner;
    QPointer<CompileLogDialog> m_log; // deletes itself when closed
    bool m_busy = false;
    CompileSource m_source; // compile.xml of the last run
};

} // namespace hx
