// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/appfolder.h"
#include "common/errors.h"
#include "common/prompts.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace hx::fuzz {

// Every question gets its default answer and nothing is shown.
class SilentPrompts final : public PromptService
{
  public:
    Answer message(const Message& m) override { return m.defaultAnswer; }
    QString chooseFile(const FileRequest&) override { return {}; }
    QString chooseFolder(const QString&) override { return {}; }
};

// What every target needs once: a Qt application, silent prompts, an app
// folder of its own on a memory disk where there is one, and an end of the
// program that returns instead of exiting.
inline QTemporaryDir& workFolder()
{
    static int argc = 1;
    static char name[] = "hx-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static SilentPrompts silent;
    static QTemporaryDir dir(QFile::exists(QStringLiteral("/dev/shm"))
                                 ? QStringLiteral("/dev/shm/hx-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/hx-fuzz-XXXXXX"));
    static const bool once = [] {
        setPrompts(&silent);
        setProgramEnd([](int) {});
        AppFolder::set(dir.path());
        return true;
    }();
    Q_UNUSED(once);
    return dir;
}

inline void writeInput(const QString& path, const char* data, qsizetype size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data, size) != size)
        std::abort();
}

// A broken invariant: say which and stop, so that libFuzzer keeps the input.
[[noreturn]] inline void broken(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

} // namespace hx::fuzz
