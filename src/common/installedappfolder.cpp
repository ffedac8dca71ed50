// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/installedappfolder.h"

#include "common/appfolder.h"
#include "common/checkedfilewriter.h"
#include "common/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace hx {

namespace {

// Placeholders of the shipped templates, as the build fills them for its own demo.
struct Substitution
{
    const char* placeholder;
    QString value;
};

// Checked to its last flush: a config.xml left empty on a full disk would
// pass for a finished copy and be refused at every start.
bool writeWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    CheckedFileWriter file(QDir::toNativeSeparators(path));
    file.write(bytes);
    if (file.commit())
        return true;
    *error = file.errorString();
    return false;
}

bool fillTemplate(const QString& from, const QString& to, const std::initializer_list<Substitution>& subs,
                  QString* error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(from), in.errorString());
        return false;
    }
    QString text = QString::fromUtf8(in.readAll());
    for (const Substitution& s : subs)
        text.replace(QLatin1String(s.placeholder), s.value);
    return writeWhole(to, text.toUtf8(), error);
}

// Keeps a file the user already has.
bool copyEditable(const QString& source, const QString& target, QString* error)
{
    if (QFileInfo::exists(target))
        return true;
    QFile file(source);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !file.copy(target)) {
        *error = QCoreApplication::translate("hx::Files", "%1: cannot be copied (%2)")
                     .arg(QDir::toNativeSeparators(target), file.errorString());
        return false;
    }
    // Installed files are read-only; the user's copies must stay editable.
    return QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
}

// Every file below from, templates aside, into to.
bool copyTree(const QString& from, const QString& to, QString* error)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        if (!source.endsWith(QLatin1String(".in")) &&
            !copyEditable(source, to + QLatin1Char('/') + QDir(from).relativeFilePath(source), error))
            return false;
    }
    return true;
}

} // namespace

QString InstalledAppFolder::sharedDataFolder(const QString& exeFolder)
{
    const QDir exe(exeFolder);
    if (exe.exists(QStringLiteral("generic.xml")))
        return {};
    const QString shared = QDir::cleanPath(exe.absoluteFilePath(QStringLiteral("../share/halvoret-xml")));
    return QFileInfo::exists(shared + QStringLiteral("/generic.xml")) ? shared : QString();
}

bool InstalledAppFolder::seed(const QString& shared, const QString& target, QString* error)
{
    if (QFileInfo::exists(target + QStringLiteral("/config.xml")))
        return true;
    if (!QDir().mkpath(target)) {
        *error = QCoreApplication::translate("hx::Files", "%1: cannot be created")
                     .arg(QDir::toNativeSeparators(target));
        return false;
    }
    for (const char* part : {"pics", "demo"}) {
        const QString name = QString::fromLatin1(part);
        if (!copyTree(shared + QLatin1Char('/') + name, target + QLatin1Char('/') + name, error))
            return false;
    }
    if (!copyEditable(shared + QStringLiteral("/generic.xml"), target + QStringLiteral("/generic.xml"),
                      error))
        return false;
    const QString app = nativePath(target);
    const QString sample = target + QStringLiteral("/demo/demo-scenery.xml");
    if (!QFileInfo::exists(sample) &&
        !fillTemplate(shared + QStringLiteral("/demo/demo-scenery.xml.in"), sample,
                      {{"@DEMO_MODEL@",
                        joinPath(joinPath(app, QStringLiteral("demo")), QStringLiteral("demo_hangar.mdl"))}},
                      error))
        return false;
    // config.xml last: its presence marks a finished seed.
    return fillTemplate(shared + QStringLiteral("/config.xml.in"), target + QStringLiteral("/config.xml"),
                        {{"@HX_DEMO_SIM@", nativePath(shared + QStringLiteral("/demo-sim"))},
                         {"@HX_DEMO_APP_LOWER@", app.toLower()},
                         {"@HX_DEMO_APP@", app}},
                        error);
}

bool InstalledAppFolder::setUp(const QString& chosen, QString* error)
{
    if (!chosen.isEmpty()) {
        AppFolder::set(chosen);
        return true;
    }
    const QString shared = sharedDataFolder(QCoreApplication::applicationDirPath());
    if (shared.isEmpty())
        return true;
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!seed(shared, own, error))
        return false;
    AppFolder::set(own);
    return true;
}

} // namespace hx
