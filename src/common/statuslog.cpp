// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/statuslog.h"

#include <QTime>

namespace hx {

StatusLog& StatusLog::instance()
{
    static StatusLog log;
    return log;
}

void logStatus(const QString& text)
{
    StatusLog& log = StatusLog::instance();
    log.m_current = QLatin1Char('[') + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) +
                    QStringLiteral("] ") + text;
    Q_EMIT log.messageLogged(log.m_current);
}

void clearStatus()
{
    StatusLog& log = StatusLog::instance();
    log.m_current.clear();
    Q_EMIT log.messageLogged(log.m_current);
}

} // namespace hx
