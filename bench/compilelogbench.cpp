// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench.h"

#include "compile/dosoutputs.h"

#include <QProcess>

namespace hx::bench {

namespace {
constexpr qint64 kOutputBytes = 200LL * 1024 * 1024;

QString floodCommand(const char* sink)
{
    return QStringLiteral("/bin/sh -c \"yes 'bglcomp: placing object 12345 of the file, nothing to report' | "
                          "head -c %1%2\"")
        .arg(kOutputBytes)
        .arg(QLatin1String(sink));
}

// 200 MB of compiler output, as the compile reads it into its log, beside the
// compiler writing the same into /dev/null; and what the log holds after it.
void benchCompileLog()
{
    const double floor = medianSeconds([] {
        QProcess::execute(QStringLiteral("/bin/sh"),
                          DOSOutputs::splitCommandLine(floodCommand(" >/dev/null")).mid(1));
    });
    qint64 held = 0;
    DOSOutputs dos;
    const double seconds = medianSeconds([&] {
        dos.ExecuteCommand(floodCommand(""));
        held = dos.outputLog().heldCharacters() * qint64(sizeof(QChar));
    });
    step(QStringLiteral("compile log: 200 MB of compiler output read"), seconds,
         {QStringLiteral("the compiler writing it to /dev/null"), floor});
    stepBytes(QStringLiteral("compile log: room held after 200 MB of output"), held,
              QStringLiteral("the output"), kOutputBytes, 0.05);
}

const Section section("compile log", benchCompileLog);
} // namespace

} // namespace hx::bench
