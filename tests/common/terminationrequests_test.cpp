// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/terminationrequests.h"

#include <QCoreApplication>
#include <QTest>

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
