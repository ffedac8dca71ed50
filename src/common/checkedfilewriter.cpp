// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/checkedfilewriter.h"

#include "common/errors.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#endif

namespace hx {

namespace {
// How much content gathers before it goes to the file in one write.
constexpr qsizetype kPendingBytes = 1 << 20;

// Room for the whole content before a byte of the old file changes, so that a
// disk filling up cannot stop a direct write half-way. Where the file system
// cannot reserve, the write goes ahead and is still checked.
QString reserve(QFile& file, qint64 size)
{
#ifdef Q_OS_UNIX
    if (size > 0) {
        const int error = posix_fallocate(file.handle(), 0, off_t(size));
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL)
            return QString::fromLocal8Bit(std::strerror(error));
    }
#else
    Q_UNUSED(file);
    Q_UNUSED(size);
#endif
    return {};
}

// The disk starts on content already written while the rest is still being
// made, so that the sync before the replacing rename finds little left to
// wait for. Only a hint: the sync at commit still decides.
void startWriteback(QFileDevice& file, qint64 from, qint64 size)
{
#ifdef Q_OS_LINUX
    (void)::sync_file_range(file.handle(), off_t(from), off_t(size), SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(file);
    Q_UNUSED(from);
    Q_UNUSED(size);
#endif
}

// The new content goes to the owner and group of the file it replaces, as
// writing into that file would have left them: a save by root (a script, sudo)
// must not take a user's file from them. Where that is not allowed (a user
// saving another's file through its group) the group is still kept if it can be.
void takeOwner(QFileDevice& file, const std::optional<std::pair<uint, uint>>& owner)
{
#ifdef Q_OS_UNIX
    if (!owner)
        return;
    if (::fchown(file.handle(), uid_t(owner->first), gid_t(owner->second)) != 0)
        (void)::fchown(file.handle(), uid_t(-1), gid_t(owner->second));
#else
    Q_UNUSED(file);
    Q_UNUSED(owner);
#endif
}

// A write into a pipe whose reader left raises SIGPIPE, which ends the
// program: held back while the content goes in, so that the write fails with
// EPIPE and is told as any failed write, and taken away if it came.
class PipeSignalHeld
{
  public:
#ifdef Q_OS_UNIX
    PipeSignalHeld()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_before);
    }
    ~PipeSignalHeld()
    {
        sigset_t pending;
        sigpending(&pending);
        if (!m_wasPending && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{0, 0};
            (void)sigtimedwait(&m_pipe, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
    }

  private:
    sigset_t m_pipe;
    sigset_t m_before;
    bool m_wasPending = false;
#else
    PipeSignalHeld() = default;
#endif
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;
};

bool syncToDisk(QFile& file)
{
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    Q_UNUSED(file);
    return true;
#endif
}
} // namespace

QString openToWrite(QFile& file)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    // Written to as a plain file is: each write waits for the room it needs.
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file.errorString();
    }
    return {};
#else
    return file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered) ? QString()
                                                                                       : file.errorString();
#endif
}

CheckedFileWriter::CheckedFileWriter(const QString& path, Mode mode) : m_path(path), m_mode(mode)
{
    if (mode == Mode::Fresh) {
        // Removing a link removes the link, not what it points to; creating
        // exclusively then refuses anything that appeared meanwhile.
        QFile::remove(path);
        m_fresh = std::make_unique<QFile>(path);
        if (!m_fresh->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            fail(m_fresh->errorString());
        return;
    }
    // A pipe or a device cannot be renamed over: replacing it would put a
    // file in its place and the content would never reach it.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        m_stream = true;
        return;
    }
    m_save = std::make_unique<QSaveFile>(path);
    if (m_save->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (target.isFile())
            m_owner = std::pair<uint, uint>{target.ownerId(), target.groupId()};
        return;
    }
    const QString reason = m_save->errorString();
    m_save.reset();
    // The folder refuses the file beside it: an existing file may still take
    // its new content directly; whether it does shows when it is opened.
    if (target.isFile())
        m_direct = true;
    else
        fail(reason);
}

CheckedFileWriter::~CheckedFileWriter()
{
    if (m_done)
        return;
    if (m_save)
        m_save->cancelWriting();
    if (m_fresh) {
        m_fresh->close();
        m_fresh->remove();
    }
}

void CheckedFileWriter::fail(const QString& reason)
{
    if (m_reason.isEmpty())
        m_reason = reason.isEmpty() ? QCoreApplication::translate("hx::Files", "Unknown error") : reason;
}

void CheckedFileWriter::write(const void* data, size_t size)
{
    if (failed() || m_done || size == 0)
        return;
    const char* bytes = static_cast<const char*>(data);
    if (m_direct || m_stream) {
        m_buffer.append(bytes, qsizetype(size));
        return;
    }
    if (qsizetype(size) >= kPendingBytes) {
        // Large already: straight to the file, after what came before it.
        if (flushPending())
            writeToFile(bytes, qint64(size));
        return;
    }
    if (m_pending.capacity() < kPendingBytes)
        m_pending.reserve(kPendingBytes);
    m_pending.append(bytes, qsizetype(size));
    if (m_pending.size() >= kPendingBytes)
        flushPending();
}

bool CheckedFileWriter::flushPending()
{
    if (failed() || m_pending.isEmpty())
        return !failed();
    writeToFile(m_pending.constData(), m_pending.size());
    m_pending.resize(0);
    return !failed();
}

void CheckedFileWriter::writeToFile(const char* bytes, qint64 size)
{
    QFileDevice& file = m_save ? static_cast<QFileDevice&>(*m_save) : *m_fresh;
    if (file.write(bytes, size) != size) {
        fail(file.errorString());
        return;
    }
    // A replaced file is synced before its rename; a fresh one never is.
    if (m_save)
        startWriteback(file, m_written, size);
    m_written += size;
}

bool CheckedFileWriter::commit()
{
    if (m_done)
        return !failed();
    bool ok = false;
    if (!m_direct && !m_stream)
        flushPending();
    if (!failed()) {
        if (m_mode == Mode::Fresh)
            ok = commitFresh();
        else if (m_direct)
            ok = commitDirect();
        else if (m_stream)
            ok = commitStream();
        // The buffered tail must reach the disk before the rename: a failure
        // that only showed at close would otherwise replace the file.
        else if (!m_save->flush())
            fail(m_save->errorString());
        else {
            takeOwner(*m_save, m_owner);
            if (!m_save->commit() || m_save->error() != QFileDevice::NoError)
                fail(m_save->errorString());
            else
                ok = true;
        }
    }
    // Not done after a failure: the destructor cancels or removes.
    m_done = ok;
    return ok;
}

bool CheckedFileWriter::commitFresh()
{
    if (!m_fresh->flush()) {
        fail(m_fresh->errorString());
        return false;
    }
    m_fresh->close();
    if (m_fresh->error() != QFileDevice::NoError) {
        fail(m_fresh->errorString());
        return false;
    }
    return true;
}

bool CheckedFileWriter::commitDirect()
{
    QFile file(m_path);
    // Opened without truncating: the old content stays until the new is in.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        fail(file.errorString());
        return false;
    }
    if (const QString why = reserve(file, m_buffer.size()); !why.isEmpty()) {
        fail(why);
        return false;
    }
    if (file.write(m_buffer) != m_buffer.size() || !file.flush() || !file.resize(m_buffer.size())) {
        fail(file.errorString());
        return false;
    }
    if (!syncToDisk(file)) {
        fail(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

bool CheckedFileWriter::commitStream()
{
    // Whatever reads it gets the content once, complete: a save that starts
    // over (a lone surrogate found half-way) has written nothing yet.
    QFile file(m_path);
    const PipeSignalHeld held;
    if (const QString why = openToWrite(file); !why.isEmpty()) {
        fail(why);
        return false;
    }
    // A pipe takes part of it at a time; the write after the reader left
    // is the one that says why.
    for (qint64 done = 0; done < m_buffer.size();) {
        const qint64 now = file.write(m_buffer.constData() + done, m_buffer.size() - done);
        if (now <= 0) {
            fail(file.errorString());
            return false;
        }
        done += now;
    }
    return true;
}

void CheckedFileWriter::commitOrThrow()
{
    if (!commit())
        throw HxError(ErrPathFileAccess, errorString());
}

QString CheckedFileWriter::errorString() const
{
    return cannotWriteText(m_path, m_reason);
}

QString cannotWriteText(const QString& path, const QString& reason)
{
    return QCoreApplication::translate("hx::Files", "Cannot write %1: %2").arg(path, reason);
}

} // namespace hx
