// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lastresort.h"
#include "app/session.h"
#include "app/widgets/mainwindow.h"
#include "common/appfolder.h"
#include "common/errors.h"
#include "common/widgets/qtprompts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Halvoret XML"));
    QApplication::setApplicationVersion(QStringLiteral(HX_VERSION_STRING));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Editor for scenery placement XML files"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption appFolder(QStringLiteral("app-folder"),
                                       QStringLiteral("Folder holding config.xml, generic.xml and pics."),
                                       QStringLiteral("DIR"));
    parser.addOption(appFolder);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Placement file to open."));
    parser.process(app);
    if (parser.isSet(appFolder))
        hx::AppFolder::set(parser.value(appFolder));

    hx::QtPrompts prompts;
    hx::setPrompts(&prompts);
    hx::Session session;
    hx::installLastResort(session.store);
    hx::MainWindow window(session);
    prompts.setOwner(&window);
    if (!window.MDIForm_Load())
        return 1;
    window.show();

    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty()) {
        // A relative name from a shell is kept as the full path the store records.
        const QString file = QDir::toNativeSeparators(QFileInfo(files.constFirst()).absoluteFilePath());
        QTimer::singleShot(0, &window,
                           [&session, file] { hx::runReported([&] { session.store.loadXML(file); }); });
    }
    const int code = QApplication::exec();
    hx::setPrompts(nullptr);
    return code;
}
