// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/simconversions.h"
#include "properties/websocketsimlink.h"

#include "common/statuslog.h"

#include "scriptedprompts.h"
#include "simstubprocess.h"
#include "testsupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

#include <cstring>

using namespace hx;

namespace {
WebSocketSimLink linkTo(const QString& address)
{
    return WebSocketSimLink([address] { return address; });
}

qint64 readRaw(SimPosition& link, int offset, int size)
{
    unsigned char bytes[8] = {};
    if (!link.queueLinkRead(offset, size, bytes) || !link.processSimRequests())
        return -1;
    return decodeRaw(bytes, size);
}

// A server in this process that declares properly and answers every read with
// the text the test gives (or a binary message).
class ScriptedServer : public QObject
{
  public:
    ScriptedServer() : m_server(QStringLiteral("scripted"), QWebSocketServer::NonSecureMode)
    {
        m_server.setSupportedSubprotocols({QStringLiteral("fsuipc")});
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            QWebSocket* c = m_server.nextPendingConnection();
            c->setParent(this);
            connect(c, &QWebSocket::textMessageReceived, this, [this, c](const QString& m) { answer(c, m); });
            connect(c, &QWebSocket::disconnected, this, [this] { ++disconnects; });
        });
    }
    QString address() const { return QStringLiteral("ws://127.0.0.1:%1/fsuipc/").arg(m_server.serverPort()); }

    QByteArray readAnswer;
    bool binary = false;
    int readDelayMs = 0;
    // Sent right behind each read answer, as many times.
    QByteArray floodMessage;
    bool floodBinary = false;
    int floodCount = 0;
    int disconnects = 0;

  private:
    void answer(QWebSocket* c, const QString& m)
    {
        const QJsonObject request = QJsonDocument::fromJson(m.toUtf8()).object();
        const QString command = request.value(QStringLiteral("command")).toString();
        if (command != QLatin1String("offsets.read")) {
            c->sendTextMessage(
                QStringLiteral("{\"command\":\"%1\",\"name\":\"halvoret\",\"success\":true}").arg(command));
        } else {
            QTimer::singleShot(readDelayMs, c, [this, c] {
                if (binary)
                    c->sendBinaryMessage(readAnswer);
                else
                    c->sendTextMessage(QString::fromUtf8(readAnswer));
                for (int i = 0; i < floodCount; ++i) {
                    if (floodBinary)
                        c->sendBinaryMessage(floodMessage);
                    else
                        c->sendTextMessage(QString::fromUtf8(floodMessage));
                }
            });
        }
    }
    QWebSocketServer m_server;
};

QByteArray readReply(const QByteArray& data)
{
    return "{\"command\":\"offsets.read\",\"name\":\"halvoret\",\"success\":true,\"data\":" + data + "}";
}
} // namespace

TEST(SimLink, ReadsTheParkedAircraftFromTheStub)
{
    test::SimStubProcess stub;
    ASSERT_TRUE(stub.running());
    WebSocketSimLink link = linkTo(stub.address());
    ASSERT_TRUE(link.openSimLink(0));
    EXPECT_NEAR(link.readSimLatitude(), 52.3086, 1e-9);
    EXPECT_NEAR(link.readSimLongitude(), 4.7639, 1e-9);
    EXPECT_NEAR(link.readSimHeading(), 240.0, 1e-6);
    EXPECT_EQ(readRaw(link, kSimVersionOffset, kSimVersionSize), kSupportedSimVersion);
    EXPECT_TRUE(link.isOpen());
}

TEST(SimLink, WrittenPositionIsWhatTheSimulatorHolds)
{
    test::SimStubProcess stub;
    ASSERT_TRUE(stub.running());
    WebSocketSimLink writer = linkTo(stub.address());
    ASSERT_TRUE(writer.openSimLink(0));
    writer.writeSimLatitude(45.0);
    writer.writeSimLongitude(190.0); // wrapped to -170
    writer.writeSimHeading(270.0);

    // A second connection sees the stub's memory, not anything the writer kept.
    WebSocketSimLink reader = linkTo(stub.address());
    ASSERT_TRUE(reader.openSimLink(0));
    EXPECT_EQ(readRaw(reader, kSimLatitude.offset, 8), 21478594576384000);
    EXPECT_DOUBLE_EQ(reader.readSimLatitude(), 45.0);
    EXPECT_NEAR(reader.readSimLongitude(), -170.0, 1e-12);
    EXPECT_DOUBLE_EQ(reader.readSimHeading(), 270.0);

    writer.writeSimHeading(360.0);
    EXPECT_EQ(reader.readSimHeading(), 0.0);
    EXPECT_EQ(readRaw(reader, kSimVersionOffset, kSimVersionSize),
              kSupportedSimVersion); // neighbours untouched
}

TEST(SimLink, OneExchangeSendsWritesBeforeTheRead)
{
    test::SimStubProcess stub;
    ASSERT_TRUE(stub.running());
    WebSocketSimLink link = linkTo(stub.address());
    ASSERT_TRUE(link.openSimLink(0));
    unsigned char heading[4] = {0x00, 0x00, 0x00, 0x40};
    unsigned char latitude[8] = {};
    unsigned char readBack[4] = {};
    ASSERT_TRUE(link.queueLinkWrite(kSimHeading.offset, 4, heading));
    ASSERT_TRUE(link.queueLinkRead(kSimLatitude.offset, 8, latitude));
    ASSERT_TRUE(link.queueLinkRead(kSimHeading.offset, 4, readBack));
    ASSERT_TRUE(link.processSimRequests());
    EXPECT_EQ(std::memcmp(readBack, heading, 4), 0);
    EXPECT_NEAR(degreesFromRaw(kSimLatitude, decodeRaw(latitude, 8)), 52.3086, 1e-9);
    // The queue is empty again: a second exchange reads nothing into the old places.
    std::memset(readBack, 0xee, 4);
    EXPECT_TRUE(link.processSimRequests());
    EXPECT_EQ(readBack[0], 0xee);
}

TEST(SimLink, WithoutAConnectionNothingQueuesAndReadsGiveZero)
{
    test::ScriptedPrompts prompts;
    WebSocketSimLink link = linkTo(QStringLiteral("ws://127.0.0.1:1/fsuipc/"));
    unsigned char bytes[8] = {};
    EXPECT_FALSE(link.queueLinkRead(kSimLatitude.offset, 8, bytes));
    EXPECT_FALSE(link.queueLinkWrite(kSimLatitude.offset, 8, bytes));
    EXPECT_FALSE(link.processSimRequests());
    EXPECT_EQ(link.readSimLatitude(), 0.0);
    EXPECT_EQ(link.readSimHeading(), 0.0);
    link.writeSimLongitude(10.0);      // nothing to send it to; no failure either
    EXPECT_FALSE(link.openSimLink(0)); // nothing listens on port 1
    link.closeSimLink();
    link.closeSimLink();
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(SimLink, AddressesThatAreNoWebSocketServerDoNotConnect)
{
    for (const char* address :
         {"http://127.0.0.1:2048/fsuipc/", "127.0.0.1:2048", "ws://", "not a url at all"}) {
        WebSocketSimLink link = linkTo(QString::fromLatin1(address));
        EXPECT_FALSE(link.openSimLink(0)) << address;
        EXPECT_FALSE(link.isOpen()) << address;
    }
}

TEST(SimLink, OffsetsTheEditorDoesNotUseAreRefused)
{
    test::SimStubProcess stub;
    ASSERT_TRUE(stub.running());
    WebSocketSimLink link = linkTo(stub.address());
    ASSERT_TRUE(link.openSimLink(0));
    unsigned char bytes[8] = {};
    EXPECT_FALSE(link.queueLinkRead(0x0570, 8, bytes));
    EXPECT_FALSE(link.queueLinkRead(kSimLatitude.offset, 4, bytes)); // right place, wrong size
    EXPECT_FALSE(link.queueLinkWrite(kSimHeading.offset, 4, nullptr));
    EXPECT_NEAR(link.readSimLatitude(), 52.3086, 1e-9);
}

TEST(SimLink, StubStoppedMidRunDropsTheLink)
{
    test::ScriptedPrompts prompts;
    test::SimStubProcess stub;
    ASSERT_TRUE(stub.running());
    const QString address = stub.address();
    WebSocketSimLink link = linkTo(address);
    ASSERT_TRUE(link.openSimLink(0));
    ASSERT_NE(link.readSimLatitude(), 0.0);
    stub.stop();
    EXPECT_EQ(link.readSimLatitude(), 0.0);
    EXPECT_EQ(link.readSimLongitude(), 0.0);
    EXPECT_EQ(link.readSimHeading(), 0.0);
    link.writeSimHeading(90.0);
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(link.openSimLink(0));
    EXPECT_TRUE(prompts.messages.empty());

    // A simulator started again on its port is found by the next open.
    test::SimStubProcess again;
    ASSERT_TRUE(again.running());
    WebSocketSimLink fresh = linkTo(again.address());
    ASSERT_TRUE(fresh.openSimLink(0));
    EXPECT_NEAR(fresh.readSimLatitude(), 52.3086, 1e-9);
}

TEST(SimLink, SilentOrGarbledServerIsALinkThatIsDown)
{
    for (const char* mode : {"--silent", "--garbage"}) {
        test::SimStubProcess stub({QString::fromLatin1(mode)});
        ASSERT_TRUE(stub.running()) << mode;
        WebSocketSimLink link = linkTo(stub.address());
        EXPECT_FALSE(link.openSimLink(0)) << mode;
        EXPECT_FALSE(link.isOpen()) << mode;
        EXPECT_EQ(link.readSimLatitude(), 0.0) << mode;
    }
}

TEST(SimLink, MalformedReadAnswersFailWithoutTouchingTheDestinations)
{
    const QByteArray good = readReply(
        "{\"latitude\":21478594576384000,\"longitude\":0,\"heading\":-1073741824,\"simulatorVersion\":7}");
    struct Case
    {
        const char* what;
        QByteArray answer;
        bool binary = false;
    } cases[] = {
        {"not JSON", "{\"command\":"},
        {"an array", "[1,2,3]"},
        {"no success", "{\"command\":\"offsets.read\",\"name\":\"halvoret\",\"data\":{\"latitude\":1}}"},
        {"success as text", "{\"command\":\"offsets.read\",\"name\":\"halvoret\",\"success\":\"true\","
                            "\"data\":{\"latitude\":1,\"heading\":1}}"},
        {"success false",
         "{\"command\":\"offsets.read\",\"name\":\"halvoret\",\"success\":false,\"errorCode\":\"x\"}"},
        {"another group", "{\"command\":\"offsets.read\",\"name\":\"other\",\"success\":true,\"data\":{"
                          "\"latitude\":1,\"heading\":1}}"},
        {"another command", "{\"command\":\"offsets.write\",\"name\":\"halvoret\",\"success\":true,\"data\":{"
                            "\"latitude\":1,\"heading\":1}}"},
        {"no data", "{\"command\":\"offsets.read\",\"name\":\"halvoret\",\"success\":true}"},
        {"data as array", readReply("[1,2]")},
        {"value as text", readReply("{\"latitude\":\"45\",\"heading\":1}")},
        {"fractional value", readReply("{\"latitude\":1.5,\"heading\":1}")},
        {"value too big for 4 bytes", readReply("{\"latitude\":1,\"heading\":4294967296}")},
        {"value beyond 64 bits", readReply("{\"latitude\":1e30,\"heading\":1}")},
        {"queued value missing", readReply("{\"latitude\":1}")},
        {"oversized",
         readReply("{\"latitude\":1,\"heading\":1,\"pad\":\"" + QByteArray(200 * 1024, 'x') + "\"}")},
        {"binary", good, true},
    };
    for (const Case& c : cases) {
        ScriptedServer server;
        server.readAnswer = c.answer;
        server.binary = c.binary;
        WebSocketSimLink link = linkTo(server.address());
        ASSERT_TRUE(link.openSimLink(0)) << c.what;
        unsigned char latitude[8], heading[4];
        std::memset(latitude, 0xaa, 8);
        std::memset(heading, 0xaa, 4);
        ASSERT_TRUE(link.queueLinkRead(kSimLatitude.offset, 8, latitude));
        ASSERT_TRUE(link.queueLinkRead(kSimHeading.offset, 4, heading));
        EXPECT_FALSE(link.processSimRequests()) << c.what;
        EXPECT_EQ(latitude[0], 0xaa) << c.what;
        EXPECT_EQ(heading[3], 0xaa) << c.what;
        EXPECT_FALSE(link.isOpen()) << c.what;
        EXPECT_EQ(link.readSimLatitude(), 0.0) << c.what;
    }
    // The same server with a proper answer: the cases above fail for what they hold.
    ScriptedServer server;
    server.readAnswer = good;
    WebSocketSimLink link = linkTo(server.address());
    ASSERT_TRUE(link.openSimLink(0));
    EXPECT_DOUBLE_EQ(link.readSimLatitude(), 45.0);
    EXPECT_DOUBLE_EQ(link.readSimHeading(), 270.0);
}

TEST(SimLink, CallsFromATimerDuringTheWaitLeaveTheExchangeAlone)
{
    ScriptedServer server;
    server.readAnswer = readReply("{\"latitude\":21478594576384000}");
    server.readDelayMs = 50; // the timer below runs while the link waits for this
    WebSocketSimLink link = linkTo(server.address());
    ASSERT_TRUE(link.openSimLink(0));
    struct
    {
        bool ran = false, busy = false, queued = true, processed = true, reopened = true;
    } nested;
    QTimer::singleShot(0, [&] {
        nested.ran = true;
        nested.busy = link.simLinkBusy();
        link.closeSimLink();
        unsigned char bytes[8] = {};
        nested.queued = link.queueLinkRead(kSimLatitude.offset, 8, bytes);
        nested.processed = link.processSimRequests();
        nested.reopened = link.openSimLink(0);
    });
    EXPECT_DOUBLE_EQ(link.readSimLatitude(), 45.0);
    ASSERT_TRUE(nested.ran);
    EXPECT_TRUE(nested.busy);
    EXPECT_FALSE(nested.queued);
    EXPECT_FALSE(nested.processed);
    EXPECT_FALSE(nested.reopened);
    EXPECT_TRUE(link.isOpen());
    EXPECT_FALSE(link.simLinkBusy());
}

TEST(SimLink, AnswerLaterThanTheTimeOutIsALinkThatIsDown)
{
    test::ScriptedPrompts prompts;
    ScriptedServer server;
    server.readAnswer = readReply("{\"latitude\":21478594576384000}");
    server.readDelayMs = 3000; // well past the link's time-out
    WebSocketSimLink link = linkTo(server.address());
    ASSERT_TRUE(link.openSimLink(0));
    EXPECT_EQ(link.readSimLatitude(), 0.0);
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(link.simLinkBusy());
    EXPECT_TRUE(prompts.messages.empty());

    // A fresh connection reads again once the server answers in time.
    server.readDelayMs = 0;
    ASSERT_TRUE(link.openSimLink(0));
    EXPECT_DOUBLE_EQ(link.readSimLatitude(), 45.0);
}

namespace {
// The status lines the link writes while it lives.
struct StatusLines
{
    QStringList lines;
    QMetaObject::Connection connection = QObject::connect(&StatusLog::instance(), &StatusLog::messageLogged,
                                                          [this](const QString& line) { lines << line; });
    ~StatusLines() { QObject::disconnect(connection); }
};

const QString kDroppedStatus =
    QStringLiteral("Simulator link dropped: the server sent a message that answers no request");
} // namespace

// The stand-in floods read answers of an aircraft at the South Pole after a
// correct declare: the editor drops that connection at once, says so once,
// and no flooded position is ever read; a new open fares the same.
TEST(SimLink, AServerFloodingUnaskedAnswersIsDroppedAtOnce)
{
    test::ScriptedPrompts prompts;
    StatusLines status;
    test::SimStubProcess stub({QStringLiteral("--flood")});
    ASSERT_TRUE(stub.running());
    WebSocketSimLink link = linkTo(stub.address());
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_TRUE(link.openSimLink(0)); // the declare itself was answered
        EXPECT_TRUE(QTest::qWaitFor([&] { return !link.isOpen(); }, 5000));
        EXPECT_EQ(link.readSimLatitude(), 0.0);
        EXPECT_FALSE(link.simLinkBusy());
    }
    EXPECT_EQ(status.lines.size(), 2);
    for (const QString& line : status.lines)
        EXPECT_TRUE(line.endsWith(kDroppedStatus)) << line.toStdString();
    EXPECT_TRUE(prompts.messages.empty());
}

// Messages behind the answer an exchange asked for: the answer counts, the
// rest is never taken for the next one. The connection is closed, so that
// the server sees it go and the editor reads no more of it.
TEST(SimLink, MessagesBehindTheAnswerDropTheConnection)
{
    const QByteArray answer = readReply("{\"latitude\":21478594576384000}"); // 45 degrees
    const QByteArray ghost = readReply("{\"latitude\":-42957189152768000}"); // -90 degrees
    struct Case
    {
        const char* what;
        QByteArray flood;
        bool binary = false;
    } cases[] = {
        {"read answers", ghost},
        {"answers of another command",
         "{\"command\":\"offsets.write\",\"name\":\"halvoret\",\"success\":true}"},
        {"nonsense", "{\"command\":"},
        {"binary", ghost, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StatusLines status;
        ScriptedServer server;
        server.readAnswer = answer;
        server.floodMessage = c.flood;
        server.floodBinary = c.binary;
        server.floodCount = 500;
        WebSocketSimLink link = linkTo(server.address());
        QSignalSpy state(&link, &WebSocketSimLink::linkStateChanged);
        ASSERT_TRUE(link.openSimLink(0));
        EXPECT_DOUBLE_EQ(link.readSimLatitude(), 45.0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.disconnects == 1; }, 5000));
        EXPECT_FALSE(link.isOpen());
        // Told at the drop, before anything asks the link again.
        ASSERT_EQ(state.size(), 2);
        EXPECT_TRUE(state[0][0].toBool());
        EXPECT_FALSE(state[1][0].toBool());
        EXPECT_EQ(link.readSimLatitude(), 0.0);
        ASSERT_EQ(status.lines.size(), 1);
        EXPECT_TRUE(status.lines[0].endsWith(kDroppedStatus));

        // The next connection to the same server reads again.
        server.floodCount = 0;
        ASSERT_TRUE(link.openSimLink(0));
        EXPECT_DOUBLE_EQ(link.readSimLatitude(), 45.0);
        EXPECT_TRUE(link.isOpen());
    }
}
