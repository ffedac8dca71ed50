// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"
#include "common/translations.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Only a rendering needs the GUI application, which ends the program when it
    // finds no display; without one it is given the offscreen platform, where
    // a picture still works and a building says that OpenGL is missing.
    const bool render = argc > 1 && qstrcmp(argv[1], "render") == 0;
    if (render && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app = render ? std::make_unique<QGuiApplication>(argc, argv)
                                                         : std::make_unique<QCoreApplication>(argc, argv);
    // The same per-user folders as the editor's.
    QCoreApplication::setApplicationName(QStringLiteral("halvoret-xml"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HX_VERSION_STRING));
    hx::installTranslations();
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);
    const int status = hx::runCli(QCoreApplication::arguments().mid(1), out, err, in);
    out.flush();
    err.flush();
    return status;
}
