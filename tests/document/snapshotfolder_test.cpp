// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/placementdocument.h"
#include "document/undohistory.h"

#include "faultinjection.h"
#include "scriptedprompts.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace hx;

namespace {
// One editor's document and history.
struct Editor
{
    PlacementDocument doc;
    UndoHistory undo{doc};
    explicit Editor(const char* xml) { EXPECT_TRUE(doc.loadBuffer(xml).ok); }
    void change(const char* value)
    {
        ASSERT_TRUE(undo.saveUndoStep(UndoChangeParameter));
        doc.root().attribute("v") = value;
    }
};

// A process id that no process has any more.
qint64 deadPid()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

void writeLock(const QString& folder, qint64 pid)
{
    test::writeFile(QDir(folder).filePath(QStringLiteral("undo.lock")),
                    QByteArray::number(pid) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n' +
                        QSysInfo::machineHostName().toUtf8() + '\n');
}
} // namespace

TEST(SnapshotFolder, TwoEditorsOnOneAppFolderEachUndoTheirOwnDocument)
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    Editor a("<FSData v=\"a0\"/>");
    Editor b("<FSData v=\"b0\"/>");
    a.change("a1");
    b.change("b1");
    EXPECT_EQ(a.undo.snapshotFile(0), app.file(QStringLiteral("undo0000.xml")));
    EXPECT_NE(QFileInfo(b.undo.snapshotFile(0)).absolutePath(),
              QFileInfo(a.undo.snapshotFile(0)).absolutePath());
    EXPECT_TRUE(QFileInfo(b.undo.snapshotFile(0)).absolutePath().startsWith(app.path()));
    ASSERT_TRUE(a.undo.undoLastStep());
    ASSERT_TRUE(b.undo.undoLastStep());
    EXPECT_STREQ(a.doc.root().attribute("v").value(), "a0");
    EXPECT_STREQ(b.doc.root().attribute("v").value(), "b0");
    EXPECT_TRUE(prompts.messages.empty()) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    // The second editor's folder goes at its end; the first keeps its snapshots.
    const QString own = QFileInfo(b.undo.snapshotFile(0)).absolutePath();
    b.undo.clearUndoSteps();
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_TRUE(QFile::exists(a.undo.snapshotFile(0)));
}

TEST(SnapshotFolder, WhatDeadRunsLeftIsRemovedAtTheStartAndALiveEditorsSnapshotsStay)
{
    test::TempAppFolder app;
    test::ScriptedPrompts prompts;
    // A crashed first editor: its snapshots and its lock; a crashed second
    // editor: its own folder.
    test::writeFile(app.file(QStringLiteral("undo0000.xml")), "<FSData v=\"stale\"/>");
    test::writeFile(app.file(QStringLiteral("undo0001.xml")), "<FSData v=\"stale\"/>");
    test::writeFile(app.file(QStringLiteral("undo.xml")), "not a snapshot");
    writeLock(app.path(), deadPid());
    const QString deadOwn = app.file(QStringLiteral("undo-%1").arg(deadPid()));
    test::writeFile(QDir(deadOwn).filePath(QStringLiteral("undo0000.xml")), "<FSData/>");
    writeLock(deadOwn, deadPid());

    Editor live("<FSData v=\"l0\"/>");
    live.undo.prepareSnapshots();
    EXPECT_FALSE(QFile::exists(app.file(QStringLiteral("undo0000.xml"))));
    EXPECT_FALSE(QFile::exists(app.file(QStringLiteral("undo0001.xml"))));
    EXPECT_TRUE(QFile::exists(app.file(QStringLiteral("undo.xml"))));
    EXPECT_FALSE(QFileInfo::exists(deadOwn));
    live.change("l1");

    // A second editor starting beside a live one touches none of its files.
    Editor second("<FSData v=\"s0\"/>");
    second.undo.prepareSnapshots();
    EXPECT_TRUE(QFile::exists(live.undo.snapshotFile(0)));
    ASSERT_TRUE(live.undo.undoLastStep());
    EXPECT_STREQ(live.doc.root().attribute("v").value(), "l0");
}

TEST(SnapshotFolder, AReadOnlyAppFolderKeepsUndoElsewhereOrEditsWithoutIt)
{
    test::TempAppFolder app;
    QTemporaryDir temp;
    struct Case
    {
        bool tempWritable;
        const char* expected;
    };
    const Case cases[] = {
        {true, "changed:1 undone:v0 told:this run keeps them in"},
        {false, "changed:0 undone:- told:Changes are made without undo."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::optional<QString> said;
        QString why;
        {
            test::ReadOnly lockedApp(app.path());
            std::optional<test::ReadOnly> lockedTemp;
            if (!c.tempWritable)
                lockedTemp.emplace(temp.path());
            said = test::withoutOverride(
                [&] {
                    qputenv("TMPDIR", QFile::encodeName(temp.path()));
                    test::ScriptedPrompts prompts;
                    Editor e("<FSData v=\"v0\"/>");
                    e.change("v1");
                    e.change("v2"); // told once only
                    QString undone = QStringLiteral("-");
                    if (e.undo.count() > 0 && e.undo.undoLastStep() && e.undo.undoLastStep())
                        undone = QString::fromUtf8(e.doc.root().attribute("v").value());
                    QString told;
                    for (const Message& m : prompts.messages)
                        told += m.text;
                    if (prompts.messages.size() != 1)
                        told = QStringLiteral("%1 messages").arg(prompts.messages.size());
                    return QStringLiteral("changed:%1 undone:%2 told:%3")
                        .arg(e.undo.count() > 0 || undone != QStringLiteral("-"))
                        .arg(undone, told);
                },
                why);
        }
        if (!said)
            GTEST_SKIP() << why.toStdString();
        const QString expected = QString::fromLatin1(c.expected);
        const QString head = expected.left(expected.indexOf(QStringLiteral("told:")) + 5);
        EXPECT_TRUE(said->startsWith(head)) << said->toStdString();
        EXPECT_TRUE(said->contains(expected.mid(head.size()))) << said->toStdString();
        EXPECT_TRUE(said->contains(app.path())) << said->toStdString();
    }
}
