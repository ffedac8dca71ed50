// SPDX-License-Identifier: GPL-3.0-or-later
// The library and local-model commands through the session with no window:
// what they change, and what they tell the catalogue's tree to show.
#include "app/librarycommands.h"
#include "app/session.h"
#include "catalogue/localmodels.h"
#include "common/filedialogs.h"

#include "scriptedprompts.h"
#include "testsupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace hx;

namespace {

const QByteArray kGeneric = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Library><LibraryObject>"
                            "<Name>house</Name><GUID>AAAA0001</GUID></LibraryObject></Library>\n";

struct Libraries : ::testing::Test
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    Session s;
    LibraryCommands commands{s};
    QSignalSpy rescans{&commands, &LibraryCommands::rescanRequested};
    QSignalSpy chosen{&commands, &LibraryCommands::entryChosen};

    void SetUp() override
    {
        FileDialogs::instance().forget();
        test::layOutCatalogue(app, s, kGeneric);
        const QString path = app.file(QStringLiteral("scenery.xml"));
        test::writeFile(path, "<FSData version=\"9.0\"/>");
        ASSERT_TRUE(s.store.loadXML(path));
        ASSERT_TRUE(s.catalogue.rescanObjTree());
    }
    QStringList chosenKeys() const
    {
        QStringList keys;
        for (const QList<QVariant>& call : chosen)
            keys << call[0].toString();
        return keys;
    }
};

} // namespace

TEST_F(Libraries, AModelIsDeclaredOnceAndTheTreeShowsIt)
{
    const QString mdl = app.file(QStringLiteral("hangar.mdl"));
    test::writeFile(mdl, "");
    prompts.file(mdl).file(mdl);
    commands.mAddMDL_Click();
    ASSERT_EQ(declaredModelSources(s.document).size(), 1);
    ASSERT_EQ(chosenKeys().size(), 1);
    EXPECT_TRUE(s.catalogue.isLocalModel(chosenKeys()[0]));
    EXPECT_EQ(s.undo.count(), 1);
    commands.mAddMDL_Click(); // the same file again: no second declaration, nothing to show
    EXPECT_EQ(declaredModelSources(s.document).size(), 1);
    EXPECT_EQ(chosenKeys().size(), 1);
    EXPECT_EQ(rescans.count(), 0);
}

TEST_F(Libraries, RemovingAModelAsksFirstAndTheTreeRebuildsOnTheLocalCategory)
{
    const QString mdl = app.file(QStringLiteral("hangar.mdl"));
    test::writeFile(mdl, "");
    prompts.file(mdl);
    commands.mAddMDL_Click();
    ASSERT_EQ(chosenKeys().size(), 1);
    const QString guid = chosenKeys()[0];
    chosen.clear();

    commands.mRemoveMDL_Click(QStringLiteral("AAAA0001")); // a library object: nothing asked
    commands.mRemoveMDL_Click(QString());
    EXPECT_TRUE(prompts.messages.empty());
    prompts.answer(Answer::No).answer(Answer::Yes);
    commands.mRemoveMDL_Click(guid);
    EXPECT_EQ(declaredModelSources(s.document).size(), 1);
    EXPECT_EQ(rescans.count(), 0);
    commands.mRemoveMDL_Click(guid);
    EXPECT_EQ(prompts.messages.size(), 2u);
    EXPECT_TRUE(declaredModelSources(s.document).isEmpty());
    EXPECT_EQ(rescans.count(), 1);
    EXPECT_EQ(chosenKeys(), QStringList{QStringLiteral("local")});
    EXPECT_EQ(s.undo.kindOf(s.undo.count() - 1), int(UndoRemoveModel));
}

TEST_F(Libraries, AnAddedLibraryGoesIntoTheConfigurationAndTheTreeRebuilds)
{
    const QString lib = app.file(QStringLiteral("mine.xml"));
    test::writeFile(lib, "<FSData/>");
    prompts.file(lib).file(QString());
    commands.mAddLib_Click();
    commands.mAddLib_Click(); // cancelled
    ASSERT_EQ(s.config.elements("UserLibrary").size(), 1u);
    EXPECT_EQ(nodeText(s.config.elements("UserLibrary")[0]), lib);
    EXPECT_EQ(rescans.count(), 1);
}
