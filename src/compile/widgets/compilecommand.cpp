// SPDX-License-Identifier: GPL-3.0-or-later
#include "compile/widgets/compilecommand.h"

#include "app/session.h"
#include "common/errors.h"
#include "common/statuslog.h"
#include "compile/dosoutputs.h"
#include "compile/widgets/compilelogdialog.h"

#include <QAction>
#include <QCoreApplication>

namespace hx {

CompileCommand::CompileCommand(Session& session, QObject* parent)
    : QObject(parent), m_session(session), m_dos(new DOSOutputs(this))
{
    m_dos->setObjectName(QStringLiteral("objDOS"));
}

void CompileCommand::mCompile_Click()
{
    // The log window keeps the user out while the compiler runs; this keeps
    // out anything that triggers the command all the same.
    if (m_busy)
        return;
    m_busy = true;
    runReported([this] { BglCompile(m_session.document, m_session.config, *m_dos).mCompile(*this); });
    m_busy = false;
}

CompileLogDialog* CompileCommand::logWindow() const
{
    return m_log;
}

void CompileCommand::objDOS_ReceiveOutputs(const QString& text)
{
    loadLog().appendLog(text);
}

CompileLogDialog& CompileCommand::loadLog()
{
    if (!m_log) {
        m_log = new CompileLogDialog(m_owner, m_dos->outputLog());
        connect(m_log, &CompileLogDialog::lineLinkClicked, this, &CompileCommand::showCompiledLine);
    }
    return *m_log;
}

void CompileCommand::showRunning()
{
    CompileLogDialog& log = loadLog();
    log.setRunning(true);
    log.setWindowModality(Qt::ApplicationModal);
    log.show();
}

void CompileCommand::append(const QString& text)
{
    objDOS_ReceiveOutputs(text);
}

void CompileCommand::waitUntilClosed()
{
    CompileLogDialog& log = loadLog();
    log.setRunning(false);
    log.linkLineReferences(m_source.lineCount());
    log.exec();
    m_source = {}; // the links went with the window
}

void CompileCommand::sourceWritten(const CompileSource& source)
{
    m_source = source;
}

void CompileCommand::showCompiledLine(int line)
{
    const int object = m_source.objectAt(line);
    if (object >= 0)
        m_session.selection.setCurrent(object);
    logStatus(QCoreApplication::translate("hx::Compile", "compile.xml line %1: %2")
                  .arg(line)
                  .arg(m_source.lineText(line).trimmed()));
}

} // namespace hx
