// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/terminationrequests.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

using namespace hx;

namespace {
struct Told
{
    int count = 0;
    bool waitFor(int n) const
    {
        return QTest::qWaitFor([&] { return count >= n; }, 10000);
    }
};
} // namespace

// The program lives on and hears of the request from its event loop.
TEST(TerminationRequests, EachSignalBecomesOneRequestInTheEventLoop)
{
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(number);
        TerminationRequests requests;
        Told told;
        QObject::connect(&requests, &TerminationRequests::requested, [&] { ++told.count; });
        ASSERT_EQ(::raise(number), 0);
        EXPECT_EQ(told.count, 0) << "told inside the signal handler";
        EXPECT_TRUE(told.waitFor(1));
        QCoreApplication::processEvents();
        EXPECT_EQ(told.count, 1);
    }
}

// A request that comes while one is handled (its save question open) is that
// one; after it the next counts again, and at the end the signals are as before.
TEST(TerminationRequests, OneAtATimeAndTheSignalsGoBackAtTheEnd)
{
    struct sigaction before
    {
    };
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &before), 0);
    {
        TerminationRequests requests;
        Told told;
        QObject::connect(&requests, &TerminationRequests::requested, [&] {
            if (++told.count == 1) {
                ::raise(SIGTERM);
                QTest::qWait(50); // the question's own loop, in which the signal is read
            }
        });
        ::raise(SIGTERM);
        ASSERT_TRUE(told.waitFor(1));
        QTest::qWait(50);
        EXPECT_EQ(told.count, 1);
        ::raise(SIGTERM);
        EXPECT_TRUE(told.waitFor(2));
    }
    struct sigaction after
    {
    };
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// A request that comes while a loop of its own runs inside the program's (a
// question, a dialog) waits until that loop is over: the command it belongs
// to must not go on over a closed document.
TEST(TerminationRequests, ARequestInsideANestedLoopWaitsForItsEnd)
{
    TerminationRequests requests;
    Told told;
    QObject::connect(&requests, &TerminationRequests::requested, [&] { ++told.count; });
    int toldInside = -1;
    QEventLoop program;
    QTimer::singleShot(0, [&] {
        QEventLoop question;
        QTimer::singleShot(0, [] { ::raise(SIGTERM); });
        QTimer::singleShot(300, &question, &QEventLoop::quit);
        question.exec();
        toldInside = told.count;
        QTimer::singleShot(2000, &program, &QEventLoop::quit);
    });
    QObject::connect(&requests, &TerminationRequests::requested, &program, &QEventLoop::quit);
    program.exec();
    EXPECT_EQ(toldInside, 0);
    EXPECT_EQ(told.count, 1);
}
