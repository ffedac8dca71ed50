// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/websocketsimlink.h"

#include "common/statuslog.h"
#include "properties/simconversions.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketHandshakeOptions>

namespace hx {

namespace {
// The answers are a few hundred bytes; anything far larger is not one.
constexpr qint64 kMaxMessageBytes = 64 * 1024;

QUrl serverUrl(const QString& address)
{
    const QUrl url(address.trimmed().isEmpty() ? QString::fromLatin1(kDefaultSimLinkAddress)
                                               : address.trimmed());
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("ws") || scheme == QLatin1String("wss")) ? url : QUrl();
}

// Marks the release of the busy flag on every path out of an exchange.
class BusyScope
{
  public:
    explicit BusyScope(bool& busy) : m_busy(busy) { m_busy = true; }
    ~BusyScope() { m_busy = false; }

  private:
    bool& m_busy;
};
} // namespace

WebSocketSimLink::WebSocketSimLink(std::function<QString()> address, int timeoutMs)
    : m_address(std::move(address)), m_timeoutMs(timeoutMs)
{
}

// The socket goes without a word: nobody is told of a link that is itself going.
WebSocketSimLink::~WebSocketSimLink()
{
    QObject::disconnect(m_lost);
}

void WebSocketSimLink::setUp(bool up)
{
    if (up == m_up)
        return;
    m_up = up;
    Q_EMIT linkStateChanged(up);
}

bool WebSocketSimLink::isOpen() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

bool WebSocketSimLink::openSimLink(int)
{
    if (m_busy)
        return false;
    closeSimLink();
    bool ok = false;
    {
        BusyScope busy(m_busy);
        ok = connectSocket() && exchange({{declareRequest(), "offsets.declare"}});
    }
    if (!ok)
        closeSimLink();
    else
        setUp(true);
    return ok;
}

bool WebSocketSimLink::connectSocket()
{
    const QUrl url = serverUrl(m_address ? m_address() : QString());
    if (url.isEmpty())
        return false;
    m_socket = std::make_unique<QWebSocket>();
    m_socket->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
    m_socket->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
    QWebSocket* s = m_socket.get();
    QObject::connect(s, &QWebSocket::textMessageReceived, s, [this](const QString& m) { keep(m.toUtf8()); });
    // The protocol is text only; a binary message keeps a place that no answer parses from.
    QObject::connect(s, &QWebSocket::binaryMessageReceived, s, [this] { keep(QByteArray()); });
    // A server that closes or vanishes is told at once, not at the next exchange.
    m_lost = QObject::connect(s, &QWebSocket::disconnected, s, [this] { setUp(false); });
    QWebSocketHandshakeOptions options;
    options.setSubprotocols({QStringLiteral("fsuipc")});
    s->open(QNetworkRequest(url), options);
    return waitFor([this] { return isOpen(); });
}

void WebSocketSimLink::closeSimLink()
{
    // A timer tick inside a waiting exchange must not pull the socket away.
    if (m_busy)
        return;
    clearQueue();
    QObject::disconnect(m_lost);
    m_socket.reset();
    setUp(false);
}

bool WebSocketSimLink::queueLinkRead(int offset, int size, void* destination)
{
    const DeclaredOffset* d = findDeclaredOffset(offset, size);
    if (m_busy || !isOpen() || !d || !destination)
        return false;
    m_reads.push_back({d, destination});
    return true;
}

bool WebSocketSimLink::queueLinkWrite(int offset, int size, const void* source)
{
    const DeclaredOffset* d = findDeclaredOffset(offset, size);
    if (m_busy || !isOpen() || !d || !source)
        return false;
    m_writes.push_back({d, decodeRaw(static_cast<const unsigned char*>(source), size)});
    return true;
}

bool WebSocketSimLink::processSimRequests()
{
    if (m_busy)
        return false;
    std::vector<Request> requests;
    if (!m_writes.empty())
        requests.push_back({writeRequest(m_writes), "offsets.write"});
    if (!m_reads.empty())
        requests.push_back({readRequest(), "offsets.read"});
    bool ok = isOpen();
    if (ok && !requests.empty()) {
        BusyScope busy(m_busy);
        const std::optional<std::vector<QJsonObject>> answers = exchange(requests);
        ok = answers && (m_reads.empty() || fillReads(answers->back()));
    }
    clearQueue();
    if (!ok)
        closeSimLink();
    return ok;
}

std::optional<std::vector<QJsonObject>> WebSocketSimLink::exchange(const std::vector<Request>& requests)
{
    m_inbox.clear();
    // Dropped for a message nobody asked for before the requests went out.
    if (!isOpen())
        return std::nullopt;
    m_expected = requests.size();
    for (const Request& r : requests)
        m_socket->sendTextMessage(QString::fromUtf8(r.text));
    const bool answered = waitFor([this, n = requests.size()] { return m_inbox.size() >= n; });
    m_expected = 0;
    if (!answered)
        return std::nullopt;
    std::vector<QJsonObject> answers;
    for (size_t i = 0; i < requests.size(); ++i) {
        std::optional<QJsonObject> a = acceptAnswer(m_inbox[i], requests[i].command);
        if (!a)
            return std::nullopt;
        answers.push_back(std::move(*a));
    }
    return answers;
}

bool WebSocketSimLink::fillReads(const QJsonObject& answer)
{
    std::vector<qint64> values;
    for (const PendingRead& r : m_reads) {
        const std::optional<qint64> v = answerValue(answer, *r.offset);
        if (!v)
            return false;
        values.push_back(*v);
    }
    for (size_t i = 0; i < m_reads.size(); ++i)
        encodeRaw(values[i], m_reads[i].offset->size, static_cast<unsigned char*>(m_reads[i].destination));
    return true;
}

bool WebSocketSimLink::waitFor(const std::function<bool()>& ready)
{
    QWebSocket* s = m_socket.get();
    if (ready())
        return true;
    if (s->state() == QAbstractSocket::UnconnectedState)
        return false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    const auto check = [&] {
        if (ready())
            loop.quit();
    };
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(s, &QWebSocket::connected, &loop, check);
    QObject::connect(s, &QWebSocket::textMessageReceived, &loop, check);
    QObject::connect(s, &QWebSocket::binaryMessageReceived, &loop, check);
    QObject::connect(s, &QWebSocket::disconnected, &loop, &QEventLoop::quit);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    QObject::connect(s, &QWebSocket::errorOccurred, &loop, &QEventLoop::quit);
#else
    QObject::connect(s, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), &loop,
                     &QEventLoop::quit);
#endif
    timer.start(m_timeoutMs);
    // Typing and clicks wait until the exchange is over; timers still run.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return ready();
}

void WebSocketSimLink::keep(const QByteArray& message)
{
    if (!isOpen())
        return; // what was read before the drop
    if (m_busy && m_inbox.size() < m_expected)
        m_inbox.push_back(message);
    else
        dropUnasked();
}

void WebSocketSimLink::dropUnasked()
{
    QWebSocket* s = m_socket.get();
    if (!s || s->state() == QAbstractSocket::UnconnectedState)
        return;
    // Nothing more from this connection is read or kept; the socket object
    // itself goes with the next close or open, never inside its own signal.
    s->abort();
    logStatus(QCoreApplication::translate(
        "hx::Properties", "Simulator link dropped: the server sent a message that answers no request"));
    setUp(false);
}

void WebSocketSimLink::clearQueue()
{
    m_reads.clear();
    m_writes.clear();
}

} // namespace hx
