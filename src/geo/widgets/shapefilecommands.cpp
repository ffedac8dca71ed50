// SPDX-License-Identifier: GPL-3.0-or-later
#include "geo/widgets/shapefilecommands.h"

#include "app/session.h"
#include "common/errors.h"
#include "common/filedialogs.h"
#include "common/prompts.h"
#include "common/statuslog.h"
#include "geo/editorimport.h"
#include "geo/shapefileexchange.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>

namespace hx {

namespace {

QString shpFilter()
{
    return QCoreApplication::translate("hx::Geo", "SHP file (*.shp)|*.shp|");
}

class DialogProgress : public ImportProgress
{
  public:
    explicit DialogProgress(QWidget* parent)
        : m_dialog(QCoreApplication::translate("hx::Geo", "Importing points..."),
                   QCoreApplication::translate("hx::Geo", "Cancel"), 0, 1, parent)
    {
        m_dialog.setWindowTitle(QStringLiteral("Halvoret XML"));
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(500);
        m_dialog.setAutoReset(false);
    }
    void start(qsizetype total) override
    {
        m_total = total;
        m_dialog.setMaximum(int(std::max<qsizetype>(total, 1)));
        m_dialog.setValue(0);
    }
    bool advance(qsizetype done) override
    {
        // Some hundred updates whatever the size: each one runs the event loop.
        if (done - m_shown >= std::max<qsizetype>(1, m_total / 200)) {
            m_shown = done;
            m_dialog.setValue(int(done));
        }
        return !m_dialog.wasCanceled();
    }
    void finish() override { m_dialog.close(); }

  private:
    QProgressDialog m_dialog;
    qsizetype m_total = 0;
    qsizetype m_shown = 0;
};

// The editor's import with the progress dialog on top; the last point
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

std::unique_ptr<ImportProgress> dialogImportProgress(QWidget* parent)
{
    return std::make_unique<DialogProgress>(parent);
}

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
        if (!QFileInfo::exists(path))
            break;
        const Message ask = Message::yesNo(QCoreApplication::translate(
            "hx::Files", "File already exists. Are you sure you want to overwrite it?"));
        if (prompts().message(ask) == Answer::Yes)
            break;
    }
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
        m_progress ? m_progress() : dialogImportProgress(nullptr);
    EditorSink sink(m_session, *progress);
    ImportResult result;
    // A failure inside an add (a snapshot that cannot be written) ends the
    // import with its own report; the points added before it stay.
    runReported([&] { result = importSHP(path, sink, crsWithoutPrj); });
    reportImport(path, result);
}

} // namespace hx
