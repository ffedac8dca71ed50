// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "compile/compilerlines.h"
#include "validation/problem.h"

#include <QString>

#include <pugixml.hpp>

namespace hx {

class Catalogue;
class ConfigDocument;
class DOSOutputs;
class PlacementDocument;

// Where a compile shows the compiler's output. The compile command's window
// presents it; tests put a recorder in its place.
class CompileLog
{
  public:
    virtual ~CompileLog() = default;
    // Before the compiler starts; no other command may start until it is closed.
    virtual void showRunning() = 0;
    virtual void append(const QString& text) = 0;
    // compile.xml as written, before the compiler reads it.
    virtual void sourceWritten(const CompileSource& source) { Q_UNUSED(source); }
    // After the compiler has finished: returns once the user has read the log.
    virtual void waitUntilClosed() = 0;
};

// How the job script reaches the compiler on this machine.
struct CompilerLookup
{
    enum class Kind { Native, ThroughWine, Missing };
    Kind kind = Kind::Missing;
    QString program; // the compiler; for ThroughWine the .exe
    QString wine;    // the wine launcher, ThroughWine only
};

// bglcomp in the app folder, then on the search path; failing that
// bglcomp.exe in the same places, run through wine when wine is on the path.
CompilerLookup findCompiler(const QString& appFolder, const QString& searchPath);

// Single quotes for the POSIX shell: nothing inside can change what runs.
QString shellQuote(const QString& text);

QString jobScriptName(); // "compile.bat" on Windows, "compile.sh" elsewhere
// The job: change to the app folder, run the compiler on compile.xml. On
// Windows the five lines of the batch file with CR LF; elsewhere the same
// steps for /bin/sh.
QByteArray jobScript(const QString& appFolder, const CompilerLookup& compiler);
QByteArray compileBatch(const QString& appFolder);
QByteArray compileShellScript(const QString& appFolder, const CompilerLookup& compiler);
QString jobCommandLine(const QString& scriptPath);

// The compile command without its windows: the BGLPath lookup, the target
// dialog, the job files, the run and the move of the result.
class BglCompile
{
  public:
    BglCompile(PlacementDocument& document, ConfigDocument& config, DOSOutputs& dos);

    struct BglTarget
    {
        pugi::xml_node element; // the last BGLPath of the open file; null when none
        QString proposal;       // its text in lower case
    };
    BglTarget findBglPath() const;

    // The whole command; false when nothing ran (no file open, errors the
    // user did not want compiled, dialog cancelled).
    bool mCompile(CompileLog& log);
    // The run itself: job files, compiler, result moved to target (as given,
    // case resolved on disk). True when the target was created.
    bool compileTo(const QString& target, CompileLog& log);

    // What stops a compile: the errors of the open file, warnings left out.
    std::vector<Problem> compileErrors() const;
    // The errors of the open file, and the question whether to compile all
    // the same when there are any; true when the compile goes on.
    bool confirmErrors() const;

    // compile.xml in the form a save writes, one piece of markup per line, so
    // that a line the compiler names is a line of one object.
    CompileSource writeJobFiles() const;
    // Replaces the target by compile.bgl, only when the compiler wrote one;
    // true when it did.
    bool placeResult(const QString& target) const;
    // Leaves alone a job file that is the target: the result went there.
    void removeJobFiles(const QString& target = QString()) const;

  private:
    void runJob(CompileLog& log);

    PlacementDocument& m_document;
    ConfigDocument& m_config;
    DOSOutputs& m_dos;
};

} // namespace hx
