// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shapefilecommands.h"

#include "app/session.h"
#include "common/errors.h"
#include "common/filedialogs.h"
#include "common/paths.h"
#include "common/prompts.h"
#include "common/statuslog.h"
#include "geo/editorimport.h"
#include "geo/shapefileexchange.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace hx {

namespace {

QString shpFilter()
{
    return QCoreApplication::translate("hx::Geo", "SHP file (*.shp)|*.shp|");
}

// Progress nobody watches: the import runs to its end.
class UnwatchedProgress : public ImportProgress
{
  public:
    void start(qsizetype) override {}
    bool advance(qsizetype) override { return true; }
    void finish() override {}
};

// The editor's import with its progress shown; the last point
// becomes the current object once, at the end.
class EditorSink : public EditorImportSink
{
  public:
    EditorSink(Session& session, ImportProgress& progress)
        : EditorImportSink(session.editor, session.sim().readSimHeading()), m_session(session),
          m_progress(progress)
    {
    }
    void begin(qsizetype total) override
    {
        EditorImportSink::begin(total);
        m_progress.start(total);
    }
    bool keepGoing(qsizetype done, qsizetype total) override
    {
        return EditorImportSink::keepGoing(done, total) && m_progress.advance(done);
    }
    void end() override
    {
        EditorImportSink::end();
        m_progress.finish();
        if (lastAdded() >= 0)
            m_session.selection.setCurrent(lastAdded());
    }

  private:
    Session& m_session;
    ImportProgress& m_progress;
};

} // namespace

ShapefileCommands::ShapefileCommands(Session& session, QObject* parent) : QObject(parent), m_session(session)
{
}

void ShapefileCommands::mExportSHP_Click()
{
    if (!m_session.document.isOpen())
        return;
    const QString proposed =
        m_session.config.xmlPath().replace(QStringLiteral(".xml"), QStringLiteral(".shp"));
    QString path;
    for (;;) {
        path = showSaveDialog(QCoreApplication::translate("hx::Geo", "Export as SHP"), shpFilter(), proposed);
        if (path.isEmpty())
            return;
        if (DocumentStore::confirmOverwrite(path))
            break;
    }
    // The file the typed path names, as Open and Save take it: "\" and "/"
    // both separate, unless a name really holds a backslash.
    path = diskPath(path);
    const ShapefileResult r = exportSHP(
        path, m_session.document, [this](const QString& k) { return m_session.catalogue.getObjectName(k); });
    if (!r.ok)
        prompts().message(Message::error(r.failure));
    else
        logStatus(QCoreApplication::translate("hx::Geo", "%1 objects exported to %2")
                      .arg(m_session.document.objectCount())
                      .arg(QFileInfo(path).fileName()));
}

void ShapefileCommands::mImportSHP_Click()
{
    const QString path =
        showOpenDialog(QCoreApplication::translate("hx::Geo", "Import SHP"), shpFilter(), QString());
    if (path.isEmpty())
        return;
    if (const std::optional<QString> crs = askImportCrs(path, m_session.config))
        importShapefile(path, *crs);
}

void ShapefileCommands::importShapefile(const QString& path, const QString& crsWithoutPrj)
{
    if (!m_session.document.isOpen())
        return;
    const std::unique_ptr<ImportProgress> progress =
        m_progress ? m_progress() : std::make_unique<UnwatchedProgress>();
    EditorSink sink(m_session, *progress);
    ImportResult result;
    // A failure inside an add (a snapshot that cannot be written) ends the
    // import with its own report; the points added before it stay.
    runReported([&] { result = importSHP(path, sink, crsWithoutPrj); });
    reportImport(path, result);
}

} // namespace hx
