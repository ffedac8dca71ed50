// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/widgets/placementlistwindow.h"

#include "editorfixture.h"

#include "catalogue/widgets/cataloguewindow.h"
#include "common/paths.h"
#include "preview/widgets/previewwindow.h"
#include "properties/widgets/propertywindow.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace hx;

namespace {
struct FileLife : test::EditorTest
{
    QString file(const QString& n) { return app.file(n); }
    void trigger(const char* name) { window->action(QString::fromLatin1(name))->trigger(); }
    // A file opened once and closed again: the first recent entry, nothing open.
    QString closedRecentFile(const QString& name, const QByteArray& xml)
    {
        const QString path = file(name);
        test::writeFile(path, xml);
        EXPECT_TRUE(session.store.loadXML(path));
        session.store.closeXML();
        return path;
    }
};
} // namespace

TEST_F(FileLife, CreateSaveReopenFromRecentAndQuit)
{
    startEditor();
    const QString path = file(QStringLiteral("town.xml"));
    prompts.file(path);
    trigger("mNew");
    EXPECT_FALSE(window->listWindow()->isHidden());
    EXPECT_EQ(window->listWindow()->windowTitle(), path);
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
    window->listWindow()->close();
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
    const QString path = closedRecentFile(QStringLiteral("r&d.xml"), "<FSData version=\"9.0\"/>");
    window->action(QStringLiteral("mLastFile0"))->trigger();
    EXPECT_TRUE(session.document.isOpen());
    EXPECT_EQ(session.config.xmlPath(), path);
}

TEST_F(FileLife, AfterOpeningARecentFileWithNoneOpenItsShortcutsWorkAtOnce)
{
    startEditor();
    const QString path =
        closedRecentFile(QStringLiteral("recent.xml"),
                         "<FSData version=\"9.0\"><SceneryObject lat=\"1\" lon=\"2\"/></FSData>");
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The File menu opened with nothing open: its entries were disabled then.
    Q_EMIT window->menu(QStringLiteral("mFile"))->aboutToShow();
    ASSERT_FALSE(window->action(QStringLiteral("mSave"))->isEnabled());
    window->action(QStringLiteral("mLastFile0"))->trigger();
    ASSERT_TRUE(session.document.isOpen());
    for (const char* name : {"mSave", "mSaveAs", "mCompile", "mExportSHP"})
        EXPECT_TRUE(window->action(QLatin1String(name))->isEnabled()) << name;
    session.editor.showProperties(0);
    ASSERT_TRUE(session.editor.setProperty(0, 0, QStringLiteral("7")));
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(test::readFile(path).contains("lat=\"7\""));
    prompts.answer(Answer::No);
    window->close();
}

TEST_F(FileLife, WithTheDocumentClosedByAFailedOpenNoWindowShowsIt)
{
    startEditor();
    const QString path = file(QStringLiteral("shown.xml"));
    test::writeFile(
        path, "<FSData version=\"9.0\"><!--Object 1--><SceneryObject lat=\"1\" lon=\"2\"><GenericBuilding>"
              "<RectangularBuilding roofType=\"FLAT\"/></GenericBuilding></SceneryObject></FSData>");
    ASSERT_TRUE(session.store.loadXML(path));
    window->catalogueWindow()->setObjTreeItem(QStringLiteral("rectangular"));
    PreviewWindow& preview = *window->previewWindow();
    preview.Timer1_Timer();
    const float turning = preview.renderer().previewAngle;
    ASSERT_GT(turning, 0);
    ASSERT_GT(window->propertyWindow()->propertyRowCount(), 0);
    // Yes saves and closes the file; the file then chosen cannot be read.
    const QString broken = file(QStringLiteral("broken.xml"));
    test::writeFile(broken, "<FSData");
    prompts.answer(Answer::Yes).file(broken);
    window->action(QStringLiteral("mOpen"))->trigger();
    ASSERT_FALSE(session.document.isOpen());
    EXPECT_TRUE(window->listWindow()->isHidden());
    EXPECT_EQ(window->listWindow()->windowTitle(), QString());
    EXPECT_EQ(window->propertyWindow()->propertyRowCount(), 0);
    window->propertyWindow()->writeProperty(0, QStringLiteral("9"));
    EXPECT_EQ(session.undo.count(), 0);
    preview.Timer1_Timer();
    EXPECT_EQ(preview.renderer().previewAngle, turning);
}
