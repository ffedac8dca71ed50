// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/filedialogs.h"

#include "scriptedprompts.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace hx;

TEST(FileDialogs, SaveWithoutANameProposesTheLastFileChosen)
{
    test::ScriptedPrompts prompts;
    FileDialogs::instance().forget();
    prompts.file(QStringLiteral("D:\\Data\\a.xml")).file(QString()).file(QString());
    EXPECT_EQ(showOpenDialog(QStringLiteral("Select XML file"), QStringLiteral("XML file (*.xml)|*.xml|"),
                             QString()),
              QStringLiteral("D:\\Data\\a.xml"));
    EXPECT_EQ(showSaveDialog(QStringLiteral("Generate BGL file"), QStringLiteral("BGL file (*.bgl)|*.bgl|"),
                             QString()),
              QString());
    ASSERT_EQ(prompts.fileRequests.size(), 2u);
    EXPECT_EQ(prompts.fileRequests[1].kind, FileDialogKind::Save);
    EXPECT_EQ(prompts.fileRequests[1].initialName, QStringLiteral("D:\\Data\\a.xml"));
    // The open dialog takes its initial name as given, even an empty one.
    showOpenDialog(QStringLiteral("New XML file"), QStringLiteral("XML file (*.xml)|*.xml|"), QString());
    EXPECT_EQ(prompts.fileRequests[2].initialName, QString());
}

TEST(FileDialogs, FolderComesBackWithOneTrailingSeparator)
{
    test::ScriptedPrompts prompts;
    prompts.folder(QStringLiteral("/")).folder(QStringLiteral("/home/models")).folder(QString());
    EXPECT_EQ(browseForFolder(), QStringLiteral("/"));
    EXPECT_EQ(browseForFolder(), QDir::toNativeSeparators(QStringLiteral("/home/models/")));
    EXPECT_EQ(browseForFolder(), QString());
    EXPECT_EQ(prompts.folderRequests.first(), QStringLiteral("Choose a directory from the list."));
}
