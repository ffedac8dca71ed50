// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/snapshotfolder.h"

#include "common/appfolder.h"
#include "common/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace hx {

namespace {
const QString kLockName = QStringLiteral("undo.lock");
const QString kOwnPrefix = QStringLiteral("undo-");

// A lock that only a dead owner loses: held for the whole run, however long.
std::unique_ptr<QLockFile> tryLock(const QString& folder)
{
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(kLockName));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

QString lockFailure(const QLockFile& lock)
{
    switch (lock.error()) {
    case QLockFile::PermissionError:
        return QCoreApplication::translate("hx::Undo", "the folder takes no files");
    case QLockFile::LockFailedError:
        return QCoreApplication::translate("hx::Undo", "another Halvoret XML uses it");
    default:
        return QCoreApplication::translate("hx::Undo", "its lock file cannot be written");
    }
}

// Folders of other runs inside the app folder whose owner is gone.
void removeDeadRunsFolders(const QString& app)
{
    const QDir dir(app);
    for (const QString& name :
         dir.entryList({kOwnPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = dir.filePath(name);
        if (std::unique_ptr<QLockFile> lock = tryLock(folder)) {
            lock->unlock();
            QDir(folder).removeRecursively();
        }
    }
}

// Snapshots that a run which held the app folder left when it ended without
// its shut-down.
void removeDeadRunsSnapshots(const QString& app)
{
    static const QRegularExpression snapshot(QStringLiteral("^undo\\d{4,}\\.xml$"));
    QDir dir(app);
    for (const QString& name : dir.entryList({QStringLiteral("undo*.xml")}, QDir::Files | QDir::System)) {
        if (snapshot.match(name).hasMatch())
            dir.remove(name);
    }
}
} // namespace

SnapshotFolder::SnapshotFolder() = default;

SnapshotFolder::~SnapshotFolder() = default;

void SnapshotFolder::open()
{
    if (m_opened)
        return;
    m_opened = true;
    QString why;
    if (takeAppFolder(why))
        return;
    if (takeFolderOfItsOwn())
        return;
    if (takePrivateFolder()) {
        m_notice = QCoreApplication::translate(
                       "hx::Undo", "Undo snapshots cannot be kept in %1 (%2); this run keeps them in %3.")
                       .arg(AppFolder::path(), why, m_path);
        return;
    }
    m_notice = QCoreApplication::translate(
                   "hx::Undo", "Undo is not available: snapshots cannot be kept in %1 (%2) nor in a private "
                               "folder. Changes are made without undo.")
                   .arg(AppFolder::path(), why);
}

bool SnapshotFolder::takeAppFolder(QString& why)
{
    const QString app = AppFolder::path();
    auto lock = std::make_unique<QLockFile>(QDir(app).filePath(kLockName));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        why = lockFailure(*lock);
        if (lock->error() == QLockFile::LockFailedError)
            removeDeadRunsFolders(app);
        return false;
    }
    m_lock = std::move(lock);
    removeDeadRunsSnapshots(app);
    removeDeadRunsFolders(app);
    m_path = app;
    return true;
}

bool SnapshotFolder::takeFolderOfItsOwn()
{
    const QString app = AppFolder::path();
    const QString base = kOwnPrefix + QString::number(QCoreApplication::applicationPid());
    for (int n = 1; n < 100; ++n) {
        const QString name = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        const QString folder = joinPath(app, name);
        if (QFileInfo::exists(folder))
            continue;
        if (!QDir(app).mkdir(name))
            return false;
        m_lock = tryLock(folder);
        if (!m_lock) {
            QDir(folder).removeRecursively();
            return false;
        }
        m_path = folder;
        m_ownFolder = folder;
        return true;
    }
    return false;
}

bool SnapshotFolder::takePrivateFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    auto dir =
        std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("halvoret-xml-undo-XXXXXX")));
    if (!dir->isValid())
        return false;
    m_path = QDir::toNativeSeparators(dir->path());
    m_private = std::move(dir);
    return true;
}

void SnapshotFolder::close()
{
    if (m_path == AppFolder::path())
        return; // kept, with its lock, for the rest of the run
    m_lock.reset();
    if (!m_ownFolder.isEmpty())
        QDir(m_ownFolder).removeRecursively();
    m_ownFolder.clear();
    m_private.reset();
    m_path.clear();
    m_opened = false;
}

} // namespace hx
