// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "geo/crstransform.h"

#include <QObject>

#include <functional>
#include <memory>

namespace hx {

class Session;

// Progress of a long import; tests put in one that never waits on the user.
class ImportProgress
{
  public:
    virtual ~ImportProgress() = default;
    virtual void start(qsizetype total) = 0;
    // False when the user asked to stop.
    virtual bool advance(qsizetype done) = 0;
    virtual void finish() = 0;
};

// "Export as SHP file" and "Import SHP points (RD coordinates)...". The
// import shows its progress through what the factory makes (the main window's
// dialog); without a factory it runs to its end unwatched.
class ShapefileCommands : public QObject
{
    Q_OBJECT
  public:
    explicit ShapefileCommands(Session& session, QObject* parent = nullptr);

    void mExportSHP_Click();
    void mImportSHP_Click();
    // The import of one chosen file: every point through the editor's add,
    // read in crsWithoutPrj when the file has no .prj.
    void importShapefile(const QString& path, const QString& crsWithoutPrj = kRdFormula);

    using ProgressFactory = std::function<std::unique_ptr<ImportProgress>()>;
    void setProgressFactory(ProgressFactory factory) { m_progress = std::move(factory); }

  private:
    Session& m_session;
    ProgressFactory m_progress;
};

} // namespace hx
