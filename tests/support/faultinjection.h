// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace hx::test {

// A small tmpfs of its own, so that a test can fill a disk. Mounting takes
// root; elsewhere mounted() is false and whyNot() says why, for a skip.
class SmallDisk
{
  public:
    explicit SmallDisk(int kib = 512);
    ~SmallDisk();
    bool mounted() const { return m_mounted; }
    QString whyNot() const { return m_why; }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // Takes every free block with a filler file.
    void fill();
    // Gives the blocks back.
    void unfill();

  private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

// Runs `work` in a child process that obeys file permissions even as root:
// the override of read and write permission bits is gone from all its
// capability sets, as under setpriv --bounding-set -dac_override or for an
// ordinary user. Returns what `work` returned, or nothing when the child could
// still write into a read-only folder (`why` then says so, for a skip).
std::optional<QString> withoutOverride(const std::function<QString()>& work, QString& why);

// Read-only permission bits on a file or folder while it lives.
class ReadOnly
{
  public:
    explicit ReadOnly(const QString& path);
    ~ReadOnly();

  private:
    QString m_path;
    unsigned m_mode;
};

} // namespace hx::test
