// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "compile/boundedlog.h"

#include <QObject>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

namespace hx {

// Runs a console command with its standard output and standard error going
// into one pipe, and hands on what it prints as it arrives: ReceiveOutputs is
// raised once per read of at most 256 bytes, in order, and once more with an
// empty text when the pipe closes. The event loop keeps running meanwhile, so
// windows stay painted; callers keep other commands out while isRunning().
class DOSOutputs : public QObject
{
    Q_OBJECT
  public:
    static constexpr int kChunkBytes = 256;

    explicit DOSOutputs(QObject* parent = nullptr);

    const QString& CommandLine() const { return m_commandLine; }
    void setCommandLine(const QString& commandLine) { m_commandLine = commandLine; }
    // The last few megabytes of the output, line ends as single breaks, under
    // a note of any earlier lines dropped.
    QString Outputs() const { return m_outputs.shown(); }
    const BoundedLog& outputLog() const { return m_outputs; }
    bool isRunning() const { return m_running; }

    // A non-empty argument replaces CommandLine first. Returns Outputs, or ""
    // after one of the messages (empty command, no pipe, not startable).
    QString ExecuteCommand(const QString& commandLine = QString());

    // The words of a command line: blanks separate, '...' is literal, "..."
    // and a backslash escape as in the POSIX shell.
    static QStringList splitCommandLine(const QString& commandLine);

  Q_SIGNALS:
    void ReceiveOutputs(const QString& text);

  private:
    bool run(); // false after a message
    void deliver(const char* bytes, qsizetype count);
    void deliverEnd();

    QString m_commandLine;
    BoundedLog m_outputs;
    QStringDecoder m_decoder;
    bool m_running = false;
};

} // namespace hx
