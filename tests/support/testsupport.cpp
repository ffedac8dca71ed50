// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport.h"

#include "app/session.h"
#include "common/appfolder.h"
#include "common/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace hx::test {

QString sourceDir()
{
    return QStringLiteral(HX_SOURCE_DIR);
}

QString realworld(const QString& relative)
{
    // The shared folder lies beside the checkout, in the session and in CI.
    const QString env = qEnvironmentVariable("HX_REALWORLD_DIR");
    const QString base =
        env.isEmpty() ? QDir(sourceDir()).absoluteFilePath(QStringLiteral("../shared/realworld")) : env;
    return QDir(base).absoluteFilePath(relative);
}

std::vector<StockObject> stockObjects()
{
    QFile file(realworld(QStringLiteral("library/stock-library-objects.txt")));
    std::vector<StockObject> out;
    if (!file.open(QIODevice::ReadOnly))
        return out;
    while (!file.atEnd()) {
        const QStringList parts =
            QString::fromLatin1(file.readLine()).trimmed().split(QRegularExpression(QStringLiteral("\\s+")));
        if (parts.size() >= 2)
            out.push_back({parts.first(), parts.last()});
    }
    return out;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

TempAppFolder::TempAppFolder()
{
    AppFolder::set(m_dir.path());
    resetProgramEnded();
    setProgramEnd([this](int) { ++m_ends; });
}

TempAppFolder::~TempAppFolder()
{
    setProgramEnd([](int code) { std::exit(code); });
    resetProgramEnded();
}

FakeWinePrefix::FakeWinePrefix(const QByteArray& systemReg)
{
    QDir(m_dir.path()).mkpath(QStringLiteral("drive_c/FS9"));
    QDir(m_dir.path()).mkpath(QStringLiteral("dosdevices"));
    QFile::link(QStringLiteral("../drive_c"), m_dir.filePath(QStringLiteral("dosdevices/c:")));
    writeFile(m_dir.filePath(QStringLiteral("system.reg")), systemReg);
    m_previous = qgetenv("WINEPREFIX");
    qputenv("WINEPREFIX", m_dir.path().toUtf8());
}

FakeWinePrefix::~FakeWinePrefix()
{
    qputenv("WINEPREFIX", m_previous);
}

QString layOutCatalogue(const TempAppFolder& app, Session& session, const QByteArray& generic)
{
    const QString sim = app.file(QStringLiteral("sim"));
    QDir().mkpath(sim + QStringLiteral("/effects"));
    session.config.createDefaults(sim);
    writeFile(app.file(QStringLiteral("generic.xml")), generic);
    return sim;
}

namespace {
QtWarnings* recording = nullptr;
}

QtWarnings::QtWarnings() : m_previous(qInstallMessageHandler(&QtWarnings::record))
{
    recording = this;
}

QtWarnings::~QtWarnings()
{
    recording = nullptr;
    qInstallMessageHandler(m_previous);
}

void QtWarnings::record(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (recording && (type == QtWarningMsg || type == QtCriticalMsg))
        recording->m_seen.append(message);
    else if (recording && recording->m_previous)
        recording->m_previous(type, context, message);
}

} // namespace hx::test
