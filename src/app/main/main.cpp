// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lastresort.h"
#include "app/session.h"
#include "app/widgets/mainwindow.h"
#include "common/appfolder.h"
#include "common/errors.h"
#include "common/installedappfolder.h"
#include "common/translations.h"
#include "common/widgets/qtprompts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

struct CommandLine
{
    QCommandLineParser parser;
    QCommandLineOption appFolder{
        QStringLiteral("app-folder"),
        QCoreApplication::translate("hx::CommandLine", "Folder holding config.xml, generic.xml and pics."),
        QStringLiteral("DIR")};

    CommandLine()
    {
        parser.setApplicationDescription(
            QCoreApplication::translate("hx::CommandLine", "Editor for scenery placement XML files"));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOption(appFolder);
        parser.addPositionalArgument(
            QStringLiteral("FILE"),
            QCoreApplication::translate("hx::CommandLine", "Placement file to open."));
    }
};

void nameTheProgram()
{
    // The name gives the per-user folders (~/.local/share/halvoret-xml); every
    // caption says "Halvoret XML" on its own.
    QCoreApplication::setApplicationName(QStringLiteral("halvoret-xml"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HX_VERSION_STRING));
}

} // namespace

int main(int argc, char* argv[])
{
    // --help, --version and bad options are answered before a display is
    // needed: the GUI application object ends the program without one.
    {
        QCoreApplication plain(argc, argv);
        nameTheProgram();
        hx::installTranslations();
        CommandLine early;
        early.parser.process(plain);
    }
    QApplication app(argc, argv);
    nameTheProgram();
    hx::installTranslations();
    CommandLine commandLine;
    QCommandLineParser& parser = commandLine.parser;
    const QCommandLineOption& appFolder = commandLine.appFolder;
    parser.process(app);
    hx::QtPrompts prompts;
    hx::setPrompts(&prompts);
    if (QString error; !hx::InstalledAppFolder::setUp(parser.value(appFolder), &error)) {
        hx::prompts().message(hx::Message::error(
            QCoreApplication::translate("hx::Messages", "Your app folder could not be made ready:\n%1")
                .arg(error),
            QCoreApplication::translate("hx::Messages", "Halvoret XML error")));
        return 1;
    }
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
