// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as a desktop program: its icon, the desktop's standard keys, the
// About box, and accessible names for everything a user can reach.
#include "app/widgets/accessiblenames.h"
#include "compile/widgets/compilelogdialog.h"

#include "editorfixture.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTranslator>

#include <gdal_version.h>
#include <gtest/gtest.h>
#include <proj.h>

using namespace hx;

namespace {

struct Desktop : test::EditorTest
{
    void SetUp() override { startEditor(); }
    QAction* action(const char* name) { return window->action(QLatin1String(name)); }
    // One library object in an open file, the window shown.
    void openOneObject()
    {
        const QString path = app.file(QStringLiteral("a.xml"));
        test::writeFile(path, "<FSData version=\"9.0\"><!--Object 1--><SceneryObject lat=\"1.5\" lon=\"2\">"
                              "<LibraryObject name=\"AAAA0001\" scale=\"1\"/></SceneryObject></FSData>");
        ASSERT_TRUE(session.store.loadXML(path));
        window->show();
    }
};

bool isInteractive(const QWidget& w)
{
    return w.focusPolicy() != Qt::NoFocus || qobject_cast<const QMenu*>(&w) ||
           qobject_cast<const QAbstractItemView*>(&w);
}

// Entries of one menu (or menus of the bar) that share a mnemonic letter: the
// letter then only moves between them, and none of them runs.
QStringList clashingMnemonics(const QString& where, const QList<QAction*>& actions)
{
    QMap<QChar, QStringList> byLetter;
    for (const QAction* a : actions) {
        const QString text = a->isSeparator() ? QString() : a->text();
        for (qsizetype i = text.indexOf(u'&'); i >= 0 && i + 1 < text.size(); i = text.indexOf(u'&', i + 2))
            if (text[i + 1] != u'&') {
                byLetter[text[i + 1].toLower()] << text;
                break;
            }
    }
    QStringList clashes;
    for (auto it = byLetter.cbegin(); it != byLetter.cend(); ++it)
        if (it.value().size() > 1)
            clashes << where + QStringLiteral(": ") + it.value().join(QStringLiteral(" / "));
    return clashes;
}

QStringList clashingMnemonicsIn(const QMainWindow& window)
{
    QStringList clashes = clashingMnemonics(QStringLiteral("menu bar"), window.menuBar()->actions());
    for (const QMenu* menu : window.findChildren<QMenu*>())
        clashes << clashingMnemonics(menu->objectName(), menu->actions());
    return clashes;
}

} // namespace

TEST_F(Desktop, TheWindowHasTheProgramsIcon)
{
    const QIcon icon = window->windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(48).toImage();
    ASSERT_FALSE(image.isNull());
    // Drawn, not blank: the corners are transparent, the middle is not.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(24, 24)), 255);
    // The document window and the floating tools show it too, not Qt's own.
    for (const char* name : {"frmXMLList", "frmCoorConv", "frmScaleRand"}) {
        QWidget* w = window->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->windowIcon().pixmap(48).toImage(), image) << name;
    }
}

TEST_F(Desktop, EntriesWithoutAKeyOfTheirOwnTakeTheDesktopsAndGivenKeysStay)
{
    EXPECT_EQ(action("mQuit")->shortcut(), QKeySequence(QKeySequence::Quit));
    EXPECT_FALSE(action("mQuit")->shortcut().isEmpty());
    // Keys the program has always had win over the desktop's standard ones.
    EXPECT_EQ(action("mSaveAs")->shortcut(), QKeySequence(QStringLiteral("F12")));
    EXPECT_EQ(action("mOpen")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(action("mUndo")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
}

TEST_F(Desktop, QuitTakesThePathOfTheWindowsCloseControl)
{
    const QString path = app.file(QStringLiteral("a.xml"));
    const QByteArray content = "<FSData version=\"9.0\"><!--Object 1--><SceneryObject lat=\"1\"/></FSData>";
    test::writeFile(path, content);
    ASSERT_TRUE(session.store.loadXML(path));
    window->show();
    QSignalSpy shutDown(window.get(), &MainWindow::shuttingDown);
    prompts.answer(Answer::No);
    action("mQuit")->trigger();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Do you want to save the currently open XML file?"));
    EXPECT_EQ(shutDown.count(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(test::readFile(path), content);
}

TEST_F(Desktop, AboutNamesTheVersionTheLicenceAndTheLibraries)
{
    action("mAbout")->trigger();
    ASSERT_EQ(prompts.messages.size(), 1u);
    const Message& about = prompts.messages.front();
    EXPECT_EQ(about.caption, QStringLiteral("About Halvoret XML"));
    for (const QString& part :
         {QStringLiteral("Halvoret XML " HX_VERSION_STRING), QStringLiteral("GNU General Public License"),
          QStringLiteral("Qt ") + QString::fromLatin1(qVersion()), QStringLiteral("pugixml 1."),
          QStringLiteral("shapelib "), QStringLiteral("libsquish "),
          // The versions the program was built against; Debian's shared libraries are the same.
          QStringLiteral("GDAL " GDAL_RELEASE_NAME "\n"),
          QStringLiteral("PROJ %1.%2.%3\n")
              .arg(PROJ_VERSION_MAJOR)
              .arg(PROJ_VERSION_MINOR)
              .arg(PROJ_VERSION_PATCH)})
        EXPECT_TRUE(about.text.contains(part)) << part.toStdString() << " in " << about.text.toStdString();
    EXPECT_FALSE(about.text.contains(QStringLiteral("shapelib \n"))) << "a library without its version";
}

TEST_F(Desktop, EveryControlAUserCanReachHasAnAccessibleName)
{
    openOneObject();
    // The floating tool windows and the compile log are named when they first show.
    action("mCoorConv")->trigger();
    action("mScaleRand")->trigger();
    CompileLogDialog log(window.get());
    log.show();
    for (QMenu* menu : window->findChildren<QMenu*>())
        AccessibleNames::name(*menu); // menus are polished only when they first open
    QApplication::processEvents();

    QStringList nameless;
    for (QWidget* w : QApplication::allWidgets()) {
        if (!w->isVisible() && !qobject_cast<QMenu*>(w))
            continue;
        if (isInteractive(*w) && AccessibleNames::spokenName(*w).isEmpty())
            nameless << QStringLiteral("%1 (%2)").arg(w->metaObject()->className(), w->objectName());
    }
    EXPECT_TRUE(nameless.isEmpty()) << nameless.join(QStringLiteral(", ")).toStdString();
    log.close();
}

TEST_F(Desktop, TheListExposesItsCellsToScreenReaders)
{
    openOneObject();
    QApplication::processEvents();
    auto* table = window->findChild<QTableView*>(QStringLiteral("XMLList"));
    ASSERT_NE(table, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(table);
    ASSERT_NE(iface, nullptr);
    QAccessibleTableInterface* cells = iface->tableInterface();
    ASSERT_NE(cells, nullptr);
    ASSERT_GE(cells->rowCount(), 1);
    QStringList texts;
    for (int r = 0; r < cells->rowCount(); ++r)
        for (int c = 0; c < cells->columnCount(); ++c)
            if (QAccessibleInterface* cell = cells->cellAt(r, c))
                texts << cell->text(QAccessible::Name);
    EXPECT_TRUE(texts.contains(QStringLiteral("1.5"))) << texts.join(u'|').toStdString();
}

// The translation the program installs for a Dutch user, installed here the same way.
struct Dutch : test::EditorTest
{
    QTranslator translator;
    void SetUp() override
    {
        ASSERT_TRUE(translator.load(QLocale(QStringLiteral("nl_NL")), QStringLiteral("halvoret-xml"),
                                    QStringLiteral("_"), QStringLiteral(":/i18n")));
        QCoreApplication::installTranslator(&translator);
        startEditor();
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&translator);
        test::EditorTest::TearDown();
    }
};

TEST(Translations, OnlyADutchUserGetsTheDutchTexts)
{
    QTranslator translator;
    EXPECT_TRUE(translator.load(QLocale(QStringLiteral("nl_BE")), QStringLiteral("halvoret-xml"),
                                QStringLiteral("_"), QStringLiteral(":/i18n")));
    EXPECT_FALSE(translator.load(QLocale(QStringLiteral("en_GB")), QStringLiteral("halvoret-xml"),
                                 QStringLiteral("_"), QStringLiteral(":/i18n")));
}

TEST_F(Desktop, EveryMenuEntryHasAMnemonicOfItsOwn)
{
    const QStringList clashes = clashingMnemonicsIn(*window);
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(u'\n').toStdString();
}

TEST_F(Dutch, EveryMenuEntryHasAMnemonicOfItsOwn)
{
    const QStringList clashes = clashingMnemonicsIn(*window);
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(u'\n').toStdString();
}

TEST_F(Dutch, MenusWindowsAndFormsSpeakDutchWhileTheirNamesStay)
{
    EXPECT_EQ(window->menu(QStringLiteral("mFile"))->title(), QStringLiteral("&Bestand"));
    EXPECT_EQ(window->action(QStringLiteral("mQuit"))->text(), QStringLiteral("&Afsluiten"));
    EXPECT_EQ(window->action(QStringLiteral("mPaste"))->text(), QStringLiteral("P&lakken"));
    EXPECT_EQ(window->action(QStringLiteral("mPaste"))->shortcut(), QKeySequence(QKeySequence::Paste));
    EXPECT_EQ(window->action(QStringLiteral("mCoorConv"))->text(),
              QStringLiteral("&Co\u00f6rdinaten omrekenen..."));
    // The keys the program has always had stay.
    EXPECT_EQ(window->action(QStringLiteral("mSaveAs"))->shortcut(), QKeySequence(QStringLiteral("F12")));
    QWidget* conversion = window->findChild<QWidget*>(QStringLiteral("frmCoorConv"));
    ASSERT_NE(conversion, nullptr);
    EXPECT_EQ(conversion->windowTitle(), QStringLiteral("Co\u00f6rdinaten omrekenen"));
    EXPECT_EQ(conversion->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QStringLiteral("RijksDriehoeksco\u00f6rdinaten:"));
    // The core's texts too: the catalogue's own nodes and the messages.
    EXPECT_EQ(session.catalogue.model().text(QStringLiteral("root")), QStringLiteral("Objecten"));
    EXPECT_EQ(session.catalogue.model().text(QStringLiteral("rectangular")),
              QStringLiteral("Rechthoekig gebouw"));
    window->action(QStringLiteral("mAbout"))->trigger();
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_TRUE(prompts.messages.back().text.contains(QStringLiteral("Bibliotheken:")));
}
