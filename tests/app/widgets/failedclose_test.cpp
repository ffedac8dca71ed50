// SPDX-License-Identifier: GPL-3.0-or-later
// A close whose save fails keeps the document, its undo history and the program.
#include "app/widgets/mainwindow.h"
#include "common/errors.h"
#include "document/undohistory.h"
#include "document/widgets/placementlistwindow.h"

#include "editorfixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

using namespace hx;

namespace {
// The list window's close control, the program's, and a termination signal
// (a logout, a service manager, kill), which closes as the program's does.
enum class Closing { ListWindow, Program, Signal };
const Closing kClosings[] = {Closing::ListWindow, Closing::Program, Closing::Signal};

const char* nameOf(Closing c)
{
    return c == Closing::ListWindow ? "closing the list window"
           : c == Closing::Program  ? "closing the program"
                                    : "a termination signal";
}

struct FailedClose : test::EditorTest
{
    QString file;
    void SetUp() override
    {
        startEditor();
        window->show();
        file = QDir::toNativeSeparators(app.file(QStringLiteral("gone/scenery.xml")));
        test::writeFile(file, "<FSData><!--Object 1--><SceneryObject lat=\"1\"/></FSData>");
        ASSERT_TRUE(session.store.loadXML(file));
        ASSERT_TRUE(session.undo.saveUndoStep(UndoChangeParameter));
        session.document.root().append_attribute("changed") = "1";
        // The folder of the open file goes: its save can only fail.
        ASSERT_TRUE(QDir(app.file(QStringLiteral("gone"))).removeRecursively());
        QFile::remove(app.file(QStringLiteral("config.xml")));
    }
    PlacementListWindow& list() { return *window->findChild<PlacementListWindow*>(); }
    // True when the window closed.
    bool close(Closing c)
    {
        if (c == Closing::ListWindow)
            return list().close();
        if (c == Closing::Program)
            return window->close();
        ::raise(SIGTERM);
        // Told from the event loop: done once the questions were put.
        EXPECT_TRUE(QTest::qWaitFor([&] { return prompts.allUsed(); }, 10000));
        QCoreApplication::processEvents();
        return !window->isVisible();
    }
};

} // namespace

TEST_F(FailedClose, AFailedSaveKeepsTheDocumentItsUndoAndTheProgramUnlessSaveAsSaves)
{
    for (const Closing closing : kClosings) {
        SCOPED_TRACE(nameOf(closing));
        prompts.messages.clear();
        prompts.answer(Answer::Yes).file(QString()); // save, and no Save As after the failure
        const bool closed = close(closing);
        EXPECT_FALSE(closed);
        EXPECT_TRUE(list().isVisible());
        EXPECT_TRUE(session.document.isOpen());
        EXPECT_TRUE(session.document.root().attribute("changed"));
        EXPECT_EQ(session.undo.count(), 1);
        EXPECT_TRUE(QFile::exists(session.undo.snapshotFile(0)));
        EXPECT_FALSE(QFile::exists(app.file(QStringLiteral("config.xml")))); // no shut-down step ran
        EXPECT_EQ(app.endCount(), 0);
        ASSERT_EQ(prompts.messages.size(), 2u);
        EXPECT_TRUE(prompts.messages[1].text.contains(file)) << prompts.messages[1].text.toStdString();
        EXPECT_TRUE(prompts.allUsed());
    }
    // Save As after the failure saves a whole copy, and then the program ends.
    const QString copy = app.file(QStringLiteral("copy.xml"));
    prompts.answer(Answer::Yes).file(copy);
    EXPECT_TRUE(close(Closing::Signal));
    EXPECT_TRUE(test::readFile(copy).contains("changed=\"1\""));
    EXPECT_TRUE(QFile::exists(app.file(QStringLiteral("config.xml"))));
    EXPECT_FALSE(QFile::exists(session.undo.snapshotFile(0)));
}
