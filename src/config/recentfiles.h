// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>

namespace hx {

class ConfigDocument;

// The eight placement files used last, kept as LastFile elements of config.xml,
// most recent first, every path in lower case.
class RecentFiles : public QObject
{
    Q_OBJECT
  public:
    static constexpr int kMaxEntries = 8;

    explicit RecentFiles(ConfigDocument& config, QObject* parent = nullptr);

    // A hand-edited config.xml may hold more: only the first eight count, and
    // the others are dropped at load so that none reappears later.
    static void keepFirstEntries(ConfigDocument& config);

    QStringList entries() const;
    void addLastFile(const QString& path);
    void removeLastFile(const QString& path);

  Q_SIGNALS:
    // The menu entries mirror the list after every change (fillLastFileMenu).
    void changed();

  private:
    ConfigDocument& m_config;
};

} // namespace hx
