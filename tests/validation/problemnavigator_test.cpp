// SPDX-License-Identifier: GPL-3.0-or-later
#include "validation/problemnavigator.h"

#include "app/session.h"
#include "common/statuslog.h"

#include "scriptedprompts.h"
#include "testsupport.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace hx;

namespace {
const QByteArray kUsed = "6f1b2c3d4e5f40718293a4b5c6d7e8f9";
const QByteArray kUnused = "0a1b2c3d4e5f40718293a4b5c6d7e8f9";

// Row 1 places the declared model kUsed, row 2 stands past the pole; the
// model kUnused is declared and placed by no one, its file missing.
QByteArray placementFile(const QString& folder)
{
    const QByteArray model = QFile::encodeName(folder + QStringLiteral("/hangar.mdl"));
    return "<FSData version=\"9.0\"><!--Object 1--><SceneryObject lat=\"52\" lon=\"4\" alt=\"0M\">"
           "<LibraryObject name=\"" +
           kUsed +
           "\" scale=\"1\"/></SceneryObject>"
           "<!--Object 2--><SceneryObject lat=\"95\" lon=\"4.001\" alt=\"0M\"><LibraryObject name=\"" +
           kUsed + "\" scale=\"1\"/></SceneryObject><!--Object definition--><ModelData name=\"" + kUsed +
           "\" sourceFile=\"" + model + "\"/><!--Object definition--><ModelData name=\"" + kUnused +
           "\" sourceFile=\"" + QFile::encodeName(folder) + "/gone.mdl\"/></FSData>";
}

struct Navigate : ::testing::Test
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    Session session;

    void SetUp() override
    {
        test::layOutCatalogue(app, session, "<Library/>");
        test::writeFile(app.file(QStringLiteral("hangar.mdl")), "MDL");
        const QString path = app.file(QStringLiteral("scenery.xml"));
        test::writeFile(path, placementFile(app.path()));
        ASSERT_TRUE(session.store.loadXML(path));
        ASSERT_TRUE(session.catalogue.rescanObjTree()); // the local models, as the window lists them
        session.problems.checkNow();
    }
    const Problem* withCode(const char* code) const
    {
        for (const Problem& p : session.problems.problems())
            if (p.code() == QLatin1String(code))
                return &p;
        return nullptr;
    }
};
} // namespace

// An object's problem leads to its row; a model declaration's, which has no
// row, to its catalogue entry, the current object left as it is. Either way
// the status line names the code, the line and the message.
TEST_F(Navigate, ObjectsBecomeCurrentAndModelsTheirCatalogueEntry)
{
    const struct Case
    {
        const char* code;
        int current;       // afterwards; row 1 (index 0) is current before
        QByteArray entry;  // asked for; "" for none
        const char* shown; // in the status line
    } cases[] = {
        {"HX102", 1, "", "HX102 at line 7 (hangar.mdl): lat is 95"},
        {"HX205", 0, kUnused, "HX205 at line 13 (gone.mdl): No object uses the local model gone.mdl"},
        {"HX105", 0, kUnused, "HX105 at line 13 (gone.mdl): The model file"},
    };
    for (const Case& c : cases) {
        session.selection.setCurrent(0);
        const Problem* p = withCode(c.code);
        ASSERT_TRUE(p) << c.code;
        QSignalSpy asked(&session.problemNavigator, &ProblemNavigator::entryRequested);
        session.problemNavigator.activate(*p);
        EXPECT_EQ(session.selection.current(), c.current) << c.code;
        ASSERT_EQ(asked.size(), c.entry.isEmpty() ? 0 : 1) << c.code;
        if (!c.entry.isEmpty()) {
            EXPECT_EQ(asked.at(0).at(0).toString(), QString::fromLatin1(c.entry));
        }
        EXPECT_TRUE(StatusLog::instance().current().contains(QString::fromUtf8(c.shown)))
            << c.code << ": " << StatusLog::instance().current().toStdString();
    }
}

// A declaration whose entry the catalogue lost (rebuilt without it) leads
// nowhere but the status line: no entry that is not there is asked for.
TEST_F(Navigate, AModelTheCatalogueDoesNotHoldOnlyShowsItsLine)
{
    Problem p = *withCode("HX205");
    p.modelKey = QStringLiteral("00000000000000000000000000000000");
    QSignalSpy asked(&session.problemNavigator, &ProblemNavigator::entryRequested);
    session.problemNavigator.activate(p);
    EXPECT_EQ(asked.size(), 0);
    EXPECT_TRUE(StatusLog::instance().current().contains(QStringLiteral("HX205 at line 13")));
}
