// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/widgets/placementlistwindow.h"

#include "editorfixture.h"

#include "common/paths.h"
#include <QAction>

#include <QFile>

#include <gtest/gtest.h>

using namespace hx;

namespace {
struct FileLife : test::EditorTest
{
    QString file(const QString& n) { return app.file(n); }
    void trigger(const char* name) { window->action(QString::fromLatin1(name))->trigger(); }
};
} // namespace

TEST_F(FileLife, CreateSaveReopenFromRecentAndQuit)
{
    startEditor();
    const QString path = file(QStringLiteral("town.xml"));
    prompts.file(path);
    trigger("mNew");
    EXPECT_FALSE(window->windows().list->isHidden());
    EXPECT_EQ(window->windows().list->windowTitle(), path);
    trigger("mSave");
    ASSERT_TRUE(QFile::exists(path));

    // The recent entry opens it again; the open file is asked about first.
    prompts.answer(Answer::No);
    QAction* recent = window->action(QStringLiteral("mLastFile0"));
    ASSERT_TRUE(recent->isVisible());
    EXPECT_EQ(recent->text(), path.toLower());
    recent->trigger();
    EXPECT_TRUE(session.document.isOpen());

    prompts.answer(Answer::No); // the list window's save question at shut-down
    window->close();
    const QByteArray config = test::readFile(file(QStringLiteral("config.xml")));
    EXPECT_TRUE(config.contains("<XMLPath>" + path.toUtf8() + "</XMLPath>")) << config.toStdString();
    EXPECT_TRUE(config.contains("<LastFile>" + path.toLower().toUtf8() + "</LastFile>"));
    EXPECT_TRUE(config.contains("<BGLPath fileName=\"" + path.toUtf8() + "\">"));
    EXPECT_TRUE(prompts.allUsed());
}

TEST_F(FileLife, ClosingTheListWindowWithNoKeepsTheFileAndClosesTheDocument)
{
    startEditor();
    const QString path = file(QStringLiteral("keep.xml"));
    test::writeFile(path, "<FSData version=\"9.0\"><!--Object 1--><SceneryObject lat=\"1\"/></FSData>");
    ASSERT_TRUE(session.store.loadXML(path));
    prompts.answer(Answer::No);
    window->windows().list->close();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Do you want to save the currently open XML file?"));
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("HalvoretXML"));
    EXPECT_FALSE(session.document.isOpen());
    EXPECT_EQ(test::readFile(path),
              QByteArray("<FSData version=\"9.0\"><!--Object 1--><SceneryObject lat=\"1\"/></FSData>"));
    // Nothing open: shut-down asks nothing more.
    window->close();
    EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST_F(FileLife, ShortcutsBeforeTheMenuWasOpenedDoNothingWithoutAFile)
{
    startEditor();
    trigger("mSave");
    trigger("mSaveAs");
    trigger("mCompile");
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(prompts.fileRequests.empty());
}

TEST_F(FileLife, ARecentEntryOpensTheFileItShowedWhenClickedEvenWhenTheSaveReordersTheList)
{
    startEditor();
    const QString a = file(QStringLiteral("a.xml"));
    const QString b = file(QStringLiteral("b.xml"));
    test::writeFile(a, "<FSData version=\"9.0\"/>");
    ASSERT_TRUE(session.store.loadXML(a));
    prompts.file(b);
    trigger("mSaveAs"); // B on top, A still the open file
    ASSERT_EQ(session.recent.entries(), (QStringList{b.toLower(), a.toLower()}));
    // Yes saves A, which moves A to the top before the entry is looked at.
    prompts.answer(Answer::Yes);
    trigger("mLastFile0");
    EXPECT_EQ(session.config.xmlPath(), resolvePathCase(b.toLower()));
    EXPECT_EQ(session.recent.entries().first(), b.toLower());
    EXPECT_TRUE(prompts.allUsed());
}

TEST_F(FileLife, ARecentPathHoldingAnAmpersandOpensThatFile)
{
    startEditor();
    const QString path = file(QStringLiteral("r&d.xml"));
    test::writeFile(path, "<FSData version=\"9.0\"/>");
    ASSERT_TRUE(session.store.loadXML(path));
    session.store.closeXML();
    window->action(QStringLiteral("mLastFile0"))->trigger();
    EXPECT_TRUE(session.document.isOpen());
    EXPECT_EQ(session.config.xmlPath(), path);
}
