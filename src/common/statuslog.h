// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace hx {

// The one-line status report: each message replaces the last; nothing is kept.
class StatusLog : public QObject
{
    Q_OBJECT
  public:
    static StatusLog& instance();
    const QString& current() const { return m_current; }

  Q_SIGNALS:
    void messageLogged(const QString& line);

  private:
    friend void logStatus(const QString& text);
    friend void clearStatus();
    QString m_current;
};

// "[" + time of day + "] " + text
void logStatus(const QString& text);
// An empty line: what was said no longer holds, and nothing replaces it.
void clearStatus();

} // namespace hx
