// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The same per-user folders as the editor's.
    QCoreApplication::setApplicationName(QStringLiteral("halvoret-xml"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HX_VERSION_STRING));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);
    const int status = hx::runCli(QCoreApplication::arguments().mid(1), out, err, in);
    out.flush();
    err.flush();
    return status;
}
