// SPDX-License-Identifier: GPL-3.0-or-later
#include "faultinjection.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hx::test {

namespace {
QString lastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

struct Capabilities
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    bool get() { return syscall(SYS_capget, &header, data) == 0; }
    bool set() { return syscall(SYS_capset, &header, data) == 0; }
};

constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
} // namespace

SmallDisk::SmallDisk(int kib)
{
    if (geteuid() != 0) {
        m_why = QStringLiteral("mounting a small tmpfs to fill takes root");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0777";
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        m_why = QStringLiteral("cannot mount a tmpfs here: %1").arg(lastError());
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

void SmallDisk::fill()
{
    const int fd = ::open(QFile::encodeName(file(QStringLiteral(".filler"))).constData(),
                          O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return;
    static const char block[4096] = {};
    for (std::size_t size = sizeof block; size > 0; size /= 2) {
        while (::write(fd, block, size) == ssize_t(size)) {
        }
    }
    ::close(fd);
}

void SmallDisk::unfill()
{
    QFile::remove(file(QStringLiteral(".filler")));
}

namespace {
bool dropOverride()
{
    Capabilities caps;
    if (!caps.get())
        return false;
    for (const unsigned cap : {unsigned(CAP_DAC_OVERRIDE), unsigned(CAP_DAC_READ_SEARCH)})
        prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
    caps.data[0].effective &= ~kOverrides;
    caps.data[0].permitted &= ~kOverrides;
    caps.data[0].inheritable &= ~kOverrides;
    return caps.set();
}

bool readOnlyFolderRefuses()
{
    QTemporaryDir probe;
    const QByteArray folder = QFile::encodeName(probe.path());
    ::chmod(folder.constData(), 0555);
    const int fd = ::open((folder + "/x").constData(), O_WRONLY | O_CREAT, 0600);
    if (fd >= 0)
        ::close(fd);
    ::chmod(folder.constData(), 0700);
    return fd < 0;
}
} // namespace

std::optional<QString> withoutOverride(const std::function<QString()>& work, QString& why)
{
    int channel[2];
    if (::pipe(channel) != 0) {
        why = lastError();
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (!dropOverride() || !readOnlyFolderRefuses())
            _exit(77);
        const QByteArray said = work().toUtf8();
        (void)!::write(channel[1], said.constData(), size_t(said.size()));
        _exit(0);
    }
    ::close(channel[1]);
    QByteArray said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        why = QStringLiteral("a child process could not drop the permission override");
        return std::nullopt;
    }
    return QString::fromUtf8(said);
}

ReadOnly::ReadOnly(const QString& path) : m_path(path), m_mode(0)
{
    struct stat st
    {
    };
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &st) == 0)
        m_mode = st.st_mode & 07777;
    ::chmod(name.constData(), m_mode & ~unsigned(S_IWUSR | S_IWGRP | S_IWOTH));
}

ReadOnly::~ReadOnly()
{
    ::chmod(QFile::encodeName(m_path).constData(), m_mode);
}

} // namespace hx::test
