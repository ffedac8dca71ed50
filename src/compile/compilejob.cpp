// SPDX-License-Identifier: GPL-3.0-or-later
#include "compile/compilejob.h"

#include "common/appfolder.h"
#include "common/errors.h"
#include "common/filedialogs.h"
#include "common/paths.h"
#include "common/prompts.h"
#include "common/statuslog.h"
#include "common/xmlfileform.h"
#include "common/xmlservices.h"
#include "compile/dosoutputs.h"
#include "config/configdocument.h"
#include "document/placementdocument.h"
#include "validation/documentcheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hx {

namespace {
const QString kJobXml = QStringLiteral("compile.xml");
const QString kResult = QStringLiteral("compile.bgl");

enum class Match { ExecutableExactName, AnyFileAnyCase };

// The first folder holding the file; "" when none does. Windows programs are
// often copied with capitals in their names, so those match without case.
QString findIn(const QStringList& folders, const QString& name, Match match)
{
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        QString candidate = joinPath(folder, name);
        if (match == Match::AnyFileAnyCase)
            candidate = resolvePathCase(candidate);
        const QFileInfo info(candidate);
        if (info.isFile() && (match == Match::AnyFileAnyCase || info.isExecutable()))
            return candidate;
    }
    return {};
}

// Deletes path when it exists; a file that stays is a failure of the command.
void removeExisting(const QString& path)
{
    QFile file(path);
    if (file.exists() && !file.remove())
        throw HxError(
            ErrPermissionDenied,
            QCoreApplication::translate("hx::Compile", "Cannot delete %1: %2").arg(path, file.errorString()));
}

QString missingCompilerLine(const QString& appFolder, const CompilerLookup& compiler)
{
    if (!compiler.program.isEmpty())
        return QCoreApplication::translate(
                   "hx::Compile", "%1 was found, but wine is not on the search path (PATH) to run it")
            .arg(compiler.program);
    return QCoreApplication::translate("hx::Compile",
                                       "bglcomp was not found: neither in %1 nor on the search path (PATH)")
        .arg(appFolder);
}
} // namespace

QByteArray compileBatch(const QString& appFolder)
{
    const QString lines[] = {QStringLiteral("@echo off"), appFolder.left(1) + u':',
                             QStringLiteral("cd \"%1\"").arg(appFolder), QStringLiteral("@echo on"),
                             QStringLiteral("bglcomp compile.xml")};
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text.toLocal8Bit();
}

QByteArray compileShellScript(const QString& appFolder, const CompilerLookup& compiler)
{
    QString text = QStringLiteral("#!/bin/sh\ncd %1 || exit 1\n").arg(shellQuote(appFolder));
    switch (compiler.kind) {
    case CompilerLookup::Kind::Native:
        text += shellQuote(compiler.program) + QStringLiteral(" compile.xml\n");
        break;
    case CompilerLookup::Kind::ThroughWine:
        text += shellQuote(compiler.wine) + u' ' + shellQuote(compiler.program) +
                QStringLiteral(" compile.xml\n");
        break;
    case CompilerLookup::Kind::Missing:
        text += QStringLiteral("printf '%s\\n' ") + shellQuote(missingCompilerLine(appFolder, compiler)) +
                QStringLiteral("\nexit 127\n");
        break;
    }
    return text.toLocal8Bit();
}

namespace {
// Stored BGL paths are lower case; on a case-sensitive file system the target
// is the existing file, or a new file in the existing folder, matched without case.
QString targetOnDisk(const QString& target)
{
    const QString existing = resolvePathCase(target);
    if (QFileInfo::exists(existing))
        return existing;
    const QString folder = getFolderPath(target);
    if (folder == target)
        return nativePath(target);
    return joinPath(folder.isEmpty() ? QStringLiteral("/") : resolvePathCase(folder), getFileName(target));
}
} // namespace

CompilerLookup findCompiler(const QString& appFolder, const QString& searchPath)
{
    QStringList folders{appFolder};
    folders += searchPath.split(QDir::listSeparator());
    CompilerLookup found;
    found.program = findIn(folders, QStringLiteral("bglcomp"), Match::ExecutableExactName);
    if (!found.program.isEmpty()) {
        found.kind = CompilerLookup::Kind::Native;
        return found;
    }
    found.program = findIn(folders, QStringLiteral("bglcomp.exe"), Match::AnyFileAnyCase);
    found.wine =
        findIn(searchPath.split(QDir::listSeparator()), QStringLiteral("wine"), Match::ExecutableExactName);
    if (!found.program.isEmpty() && !found.wine.isEmpty())
        found.kind = CompilerLookup::Kind::ThroughWine;
    return found;
}

QString shellQuote(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QString jobScriptName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("compile.bat");
#else
    return QStringLiteral("compile.sh");
#endif
}

QByteArray jobScript(const QString& appFolder, const CompilerLookup& compiler)
{
#ifdef Q_OS_WIN
    Q_UNUSED(compiler);
    return compileBatch(appFolder);
#else
    return compileShellScript(appFolder, compiler);
#endif
}

QString jobCommandLine(const QString& scriptPath)
{
#ifdef Q_OS_WIN
    // Quoted, so that a folder with blanks cannot be taken for a shorter program name.
    return u'"' + scriptPath + u'"';
#else
    return QStringLiteral("/bin/sh ") + shellQuote(scriptPath);
#endif
}

BglCompile::BglCompile(PlacementDocument& document, ConfigDocument& config, DOSOutputs& dos)
    : m_document(document), m_config(config), m_dos(dos)
{
}

BglCompile::BglTarget BglCompile::findBglPath() const
{
    const QString xmlPath = m_config.xmlPath().toLower();
    BglTarget target;
    for (const pugi::xml_node& node : m_config.elements("BGLPath")) {
        if (toQString(node.first_attribute().value()).toLower() == xmlPath) {
            target.element = node;
            target.proposal = nodeText(node).toLower();
        }
    }
    return target;
}

bool BglCompile::mCompile(CompileLog& log)
{
    if (!m_document.isOpen() || !confirmErrors())
        return false;
    BglTarget target = findBglPath();
    const QString chosen = showSaveDialog(
        QCoreApplication::translate("hx::Compile", "Generate BGL file"),
        QCoreApplication::translate("hx::Compile", "BGL file (*.bgl)|*.bgl|"), target.proposal);
    if (chosen.isEmpty())
        return false;
    if (!target.element) {
        // A configuration edited by hand may have lost the element: keep the choice all the same.
        target.element = m_config.append("BGLPath");
        target.element.append_attribute("fileName") = toUtf8(m_config.xmlPath()).constData();
    }
    setNodeText(target.element, chosen);
    compileTo(chosen, log);
    return true;
}

bool BglCompile::compileTo(const QString& target, CompileLog& log)
{
    log.sourceWritten(writeJobFiles());
    runJob(log);
    log.waitUntilClosed();
    const bool placed = placeResult(target);
    removeJobFiles(placed ? target : QString());
    // Only a result that reached the target is reported as created; the log
    // says why when there is none.
    logStatus((placed ? QCoreApplication::translate("hx::Files", "%1 created")
                      : QCoreApplication::translate("hx::Files", "%1 not created"))
                  .arg(target));
    return placed;
}

void BglCompile::runJob(CompileLog& log)
{
    m_dos.setCommandLine(jobCommandLine(AppFolder::file(jobScriptName())));
    const QMetaObject::Connection shown = QObject::connect(&m_dos, &DOSOutputs::ReceiveOutputs,
                                                           [&log](const QString& text) { log.append(text); });
    log.showRunning();
    m_dos.ExecuteCommand(QString());
    QObject::disconnect(shown);
}

std::vector<Problem> BglCompile::compileErrors() const
{
    // Warnings never stop a compile, and errors need no catalogue.
    const CheckSources sources{nullptr, getFolderPath(m_config.xmlPath())};
    std::vector<Problem> problems = checkDocument(m_document, sources);
    std::erase_if(problems, [](const Problem& p) { return p.severity() != Severity::Error; });
    return problems;
}

bool BglCompile::confirmErrors() const
{
    const int errors = int(compileErrors().size());
    if (errors == 0)
        return true;
    const QString text =
        errors == 1 ? QCoreApplication::translate("hx::Compile", "The file has 1 error. Compile anyway?")
                    : QCoreApplication::translate("hx::Compile", "The file has %1 errors. Compile anyway?")
                          .arg(errors);
    Message question = Message::yesNo(text);
    question.icon = Icon::Question;
    question.defaultAnswer = Answer::No;
    return prompts().message(question) == Answer::Yes;
}

CompileSource BglCompile::writeJobFiles() const
{
    // A result left behind by an earlier run that stopped half way must not
    // pass for this run's.
    removeExisting(AppFolder::file(kResult));
    // The compiler reads the file's own encoding, the log's links the same
    // lines as UTF-8: one serialisation gives both.
    const XmlFileForm& form = m_document.form();
    const bool utf8 = form.encoding == pugi::encoding_utf8 && !form.byteOrderMark && form.codec.isEmpty();
    const QByteArray lines = utf8 ? m_document.formatted() : formattedXml(m_document.xml());
    writeFileAtomically(AppFolder::file(kJobXml), utf8 ? lines : encodeXmlOutput(lines, form));
    const QString app = AppFolder::path();
    writeFileAtomically(AppFolder::file(jobScriptName()),
                        jobScript(app, findCompiler(app, qEnvironmentVariable("PATH"))));
    return CompileSource(lines, savedFormLines(m_document.xml()));
}

bool BglCompile::placeResult(const QString& target) const
{
    const QString result = AppFolder::file(kResult);
    if (!QFileInfo::exists(result))
        return false;
    const QString path = targetOnDisk(target);
    if (QFileInfo(path) == QFileInfo(result))
        return true; // chosen as the target itself: deleting it first would lose it
    removeExisting(path);
    QFile made(result);
    if (!made.rename(path))
        throw HxError(ErrPathFileAccess,
                      QCoreApplication::translate("hx::Compile", "Cannot move %1 to %2: %3")
                          .arg(result, path, made.errorString()));
    return true;
}

void BglCompile::removeJobFiles(const QString& target) const
{
    const QFileInfo result(targetOnDisk(target));
    for (const QString& name : {kJobXml, jobScriptName()}) {
        const QString job = AppFolder::file(name);
        if (target.isEmpty() ||
            QFileInfo(job) != result) // a job file chosen as the target now holds the result
            QFile::remove(job);
    }
}

} // namespace hx
