// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace hx::test {

// The stand-in simulator as its own process on a free loopback port; stopped
// with the object.
class SimStubProcess
{
  public:
    explicit SimStubProcess(const QStringList& options = {})
    {
        m_process.setProgram(QStringLiteral(HX_BINARY_DIR "/app/halvoret-simstub"));
        m_process.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")} + options);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return;
        while (!m_process.canReadLine() && m_process.waitForReadyRead(5000)) {
        }
        m_port = m_process.readLine().trimmed().toUShort();
    }
    ~SimStubProcess() { stop(); }
    SimStubProcess(const SimStubProcess&) = delete;
    SimStubProcess& operator=(const SimStubProcess&) = delete;

    bool running() const { return m_port != 0 && m_process.state() == QProcess::Running; }
    quint16 port() const { return m_port; }
    QString address() const { return QStringLiteral("ws://127.0.0.1:%1/fsuipc/").arg(m_port); }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }

  private:
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace hx::test
