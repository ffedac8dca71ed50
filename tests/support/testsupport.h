// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/simposition.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <ostream>
#include <vector>

QT_BEGIN_NAMESPACE
// Readable failures for Qt strings in gtest output.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace hx {
class Session;
}

namespace hx::test {

QString sourceDir();
QString realworld(const QString& relative); // a file of the shared real-world set
QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

struct StockObject
{
    QString name;
    QString braced; // {xxxxxxxx-xxxx-...} as the list writes it
};
// The stock library objects of the real-world list, in its order; none when
// the list cannot be read.
std::vector<StockObject> stockObjects();

// A temporary app folder, installed as AppFolder while it lives; the end of the
// program is recorded instead of exiting.
class TempAppFolder
{
  public:
    TempAppFolder();
    ~TempAppFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    int endCount() const { return m_ends; }

  private:
    QTemporaryDir m_dir;
    int m_ends = 0;
};

// A simulator folder with its effects folder in `app`, named by the session's
// configuration, and `generic` as the app folder's generic.xml: what a
// catalogue reads. Gives the simulator folder.
QString layOutCatalogue(const TempAppFolder& app, Session& session, const QByteArray& generic);

// A simulator that stays at one place and heading; what it is sent goes nowhere.
class FixedSim final : public SimPosition
{
  public:
    FixedSim(double latitude, double longitude, double heading)
        : m_latitude(latitude), m_longitude(longitude), m_heading(heading)
    {
    }
    double readSimLatitude() override { return m_latitude; }
    double readSimLongitude() override { return m_longitude; }
    double readSimHeading() override { return m_heading; }
    void writeSimLatitude(double) override {}
    void writeSimLongitude(double) override {}
    void writeSimHeading(double) override {}

  private:
    double m_latitude, m_longitude, m_heading;
};

// A minimal Wine prefix installed as $WINEPREFIX while it lives: the given
// system.reg and a C: drive link to its drive_c folder (which holds FS9).
class FakeWinePrefix
{
  public:
    explicit FakeWinePrefix(const QByteArray& systemReg);
    ~FakeWinePrefix();
    QString path() const { return m_dir.path(); }

  private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};

// Records the warnings Qt reports while it lives (in place of printing them),
// so that a test fails on one that shows a mistake in the code under test.
class QtWarnings
{
  public:
    QtWarnings();
    ~QtWarnings();
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;
    const QStringList& seen() const { return m_seen; }

  private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message);
    QStringList m_seen;
    QtMessageHandler m_previous;
};

} // namespace hx::test
