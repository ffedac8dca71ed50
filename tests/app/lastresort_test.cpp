// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lastresort.h"
#include "app/session.h"

#include "scriptedprompts.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace hx;

TEST(LastResort, YesSavesTheOpenFileThenEnds)
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    Session s;
    s.config.createDefaults(QStringLiteral("C:\\FS9"));
    test::writeFile(app.file(QStringLiteral("a.xml")), "<FSData><x/></FSData>");
    ASSERT_TRUE(s.store.loadXML(app.file(QStringLiteral("a.xml"))));
    prompts.answer(Answer::Yes);
    runLastResort(s.store);
    EXPECT_EQ(app.endCount(), 1);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("An unexpected runtime error occured. Do you want to save your XML "
                             "file now?\nHalvoret XML will quit now."));
    EXPECT_EQ(prompts.messages[0].icon, Icon::Error);
    EXPECT_EQ(test::readFile(app.file(QStringLiteral("a.xml"))),
              QByteArray("<FSData>\r\n<x/>\r\n</FSData>\r\n"));
    EXPECT_FALSE(QFile::exists(app.file(QStringLiteral("config.xml")))); // no shut-down steps
}

TEST(LastResort, YesWithNothingOpenSavesNothing)
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    Session s;
    s.config.createDefaults(QStringLiteral("C:\\FS9"));
    prompts.answer(Answer::Yes);
    runLastResort(s.store);
    EXPECT_EQ(app.endCount(), 1);
    EXPECT_EQ(prompts.messages.size(), 1u);
}

// The program ends after an unexpected error; a save that fails there offers
// Save As, as a close does, so the work can still go somewhere before the end.
TEST(LastResort, AFailedSaveOffersSaveAsBeforeTheEnd)
{
    struct Case
    {
        const char* what;
        QString saveAs; // "" = the dialog cancelled
    };
    test::TempAppFolder app;
    const Case cases[] = {{"Save As to another folder", app.file(QStringLiteral("copy.xml"))},
                          {"Save As cancelled", QString()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedPrompts prompts;
        Session s;
        s.config.createDefaults(QStringLiteral("C:\\FS9"));
        const QString file = app.file(QStringLiteral("gone/a.xml"));
        test::writeFile(file, "<FSData><x/></FSData>");
        ASSERT_TRUE(s.store.loadXML(file));
        ASSERT_TRUE(QDir(app.file(QStringLiteral("gone"))).removeRecursively());
        const int endsBefore = app.endCount();
        prompts.answer(Answer::Yes).file(c.saveAs);
        runLastResort(s.store);
        EXPECT_EQ(app.endCount(), endsBefore + 1);
        EXPECT_TRUE(prompts.allUsed());
        ASSERT_EQ(prompts.messages.size(), 2u);
        EXPECT_TRUE(prompts.messages[1].text.contains(file)) << prompts.messages[1].text.toStdString();
        if (!c.saveAs.isEmpty()) {
            EXPECT_EQ(test::readFile(c.saveAs), QByteArray("<FSData>\r\n<x/>\r\n</FSData>\r\n"));
        }
    }
}
