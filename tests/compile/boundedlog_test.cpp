// SPDX-License-Identifier: GPL-3.0-or-later
#include "compile/boundedlog.h"

#include <gtest/gtest.h>

using namespace hx;

namespace {
// Feeds the text in chunks of `chunk` characters and plays every change on a
// copy, as the log window does; the copy must stay the buffer's text.
struct Feed
{
    BoundedLog log;
    QString mirror;
    qsizetype largest = 0;

    explicit Feed(qsizetype limit) : log(limit) {}
    void add(const QString& text, qsizetype chunk)
    {
        for (qsizetype at = 0; at < text.size(); at += chunk) {
            const BoundedLog::Change change = log.append(text.mid(at, chunk));
            mirror += change.added;
            mirror.remove(0, change.dropped);
            largest = std::max(largest, log.size());
        }
    }
};

QString numberedLines(int from, int to, const QString& tail = QString())
{
    QString text;
    for (int i = from; i < to; ++i)
        text += QStringLiteral("line %1%2\r\n").arg(i, 5, 10, QLatin1Char('0')).arg(tail);
    return text;
}
} // namespace

// Output far past the limit keeps the last whole lines, counts the dropped
// ones exactly, and says so in one note.
TEST(BoundedLog, KeepsTheLastWholeLinesAndCountsWhatWent)
{
    struct Case
    {
        const char* what;
        qsizetype limit;
        qsizetype chunk;
        QString tail; // after each number; é is two bytes in UTF-8, the emoji four
    } cases[] = {
        {"chunks inside lines", 1000, 7, {}},
        {"chunks of many lines", 1000, 256, {}},
        {"letters of two and four bytes", 500, 13, QStringLiteral(" caf\u00e9 \U0001F600")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Feed feed(c.limit);
        const QString all = numberedLines(0, 5000, c.tail);
        feed.add(all, c.chunk);
        feed.log.append(QString());
        const BoundedLog& log = feed.log;
        EXPECT_LE(feed.largest, c.limit);
        EXPECT_EQ(feed.mirror, log.text().toString());
        const QString normalised = QString(all).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        ASSERT_TRUE(normalised.endsWith(log.text()));
        EXPECT_TRUE(log.text().startsWith(QStringLiteral("line "))) << "a line was cut";
        EXPECT_GT(log.size(), c.limit / 2);
        EXPECT_EQ(log.droppedLines() + log.text().count(u'\n'), 5000);
        EXPECT_EQ(log.droppedBytes() + log.text().toUtf8().size(), normalised.toUtf8().size());
        const QString note = QStringLiteral("… earlier lines dropped (%1 lines, %2 MB)")
                                 .arg(log.droppedLines())
                                 .arg(log.droppedBytes() / 1048576.0, 0, 'f', 1);
        EXPECT_EQ(log.note(), note);
        EXPECT_EQ(log.shown(), note + u'\n' + log.text().toString());
    }
}

TEST(BoundedLog, OutputWithinTheLimitIsKeptWholeWithoutANote)
{
    BoundedLog log(1000);
    log.append(QStringLiteral("one\r"));
    log.append(QStringLiteral("\ntwo\r"));
    log.append(QString());
    EXPECT_EQ(log.shown(), QStringLiteral("one\ntwo\n"));
    EXPECT_EQ(log.note(), QString());
    EXPECT_EQ(log.droppedLines(), 0);
    log.clear();
    EXPECT_EQ(log.shown(), QString());
    EXPECT_EQ(log.limit(), 1000);
}

// One line longer than the limit (no line break ever comes) loses its start.
TEST(BoundedLog, ALineLongerThanTheLimitKeepsItsEnd)
{
    Feed feed(100);
    QString line;
    for (int i = 0; i < 2000; ++i)
        line += QChar(u'a' + i % 26);
    feed.add(line, 256);
    EXPECT_LE(feed.largest, 100);
    EXPECT_TRUE(line.endsWith(feed.log.text()));
    EXPECT_EQ(feed.log.droppedBytes() + feed.log.size(), 2000);
    EXPECT_EQ(feed.log.droppedLines(), 0);
    EXPECT_FALSE(feed.log.note().isEmpty());
}

// What the buffer holds stays a small multiple of the limit however much
// arrives: dropped text is given back.
TEST(BoundedLog, RoomHeldStaysBoundedByTheLimit)
{
    BoundedLog log(4096);
    const QString chunk = numberedLines(0, 12);
    for (int i = 0; i < 20000; ++i)
        log.append(chunk);
    EXPECT_GT(log.droppedBytes(), 20000 * 100);
    EXPECT_LE(log.heldCharacters(), 4 * log.limit());
}
