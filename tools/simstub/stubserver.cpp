// SPDX-License-Identifier: GPL-3.0-or-later
#include "stubserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <cmath>

namespace hx::stub {

namespace {
// The aircraft waits at a gate: 52.3086 N, 4.7639 E, heading 240.
constexpr double kLatitudeUnits = 42957189152768000.0 / 90.0;
constexpr double kLongitudeUnits = 18446744073709551616.0 / 360.0;
constexpr double kHeadingUnits = 4294967296.0 / 360.0;

struct Parked
{
    int address;
    int size;
    qint64 raw;
};
const Parked kParked[] = {
    {0x0560, 8, static_cast<qint64>(52.3086 * kLatitudeUnits)},
    {0x0568, 8, static_cast<qint64>(4.7639 * kLongitudeUnits)},
    {0x0580, 4, static_cast<qint64>(240.0 * kHeadingUnits)},
    {0x3308, 2, 7},
};

QJsonObject reply(const QJsonObject& request, bool success)
{
    return {{QStringLiteral("command"), request.value(QStringLiteral("command"))},
            {QStringLiteral("name"), request.value(QStringLiteral("name"))},
            {QStringLiteral("success"), success}};
}

QJsonObject failure(const QJsonObject& request, const QString& message)
{
    QJsonObject o = reply(request, false);
    o.insert(QStringLiteral("errorCode"), QStringLiteral("BadRequest"));
    o.insert(QStringLiteral("errorMessage"), message);
    return o;
}

const Declared* findName(const std::vector<Declared>& group, const QString& name)
{
    for (const Declared& d : group)
        if (d.name == name)
            return &d;
    return nullptr;
}
} // namespace

OffsetMemory::OffsetMemory() : m_bytes(0x10000, '\0')
{
    for (const Parked& p : kParked)
        write(p.address, p.size, p.raw);
}

bool OffsetMemory::inRange(int address, int size) const
{
    return address >= 0 && size >= 1 && size <= 8 && address + size <= m_bytes.size();
}

qint64 OffsetMemory::read(int address, int size, bool isSigned) const
{
    quint64 bits = 0;
    for (int i = 0; i < size; ++i)
        bits |= quint64(static_cast<unsigned char>(m_bytes[address + i])) << (8 * i);
    if (isSigned && size < 8 && (bits >> (8 * size - 1)) & 1u)
        bits |= ~quint64(0) << (8 * size);
    return static_cast<qint64>(bits);
}

void OffsetMemory::write(int address, int size, qint64 value)
{
    for (int i = 0; i < size; ++i)
        m_bytes[address + i] = static_cast<char>(static_cast<quint64>(value) >> (8 * i));
}

StubServer::StubServer(Mode mode, QObject* parent)
    : QObject(parent), m_mode(mode), m_server(new QWebSocketServer(QStringLiteral("halvoret-simstub"),
                                                                   QWebSocketServer::NonSecureMode, this))
{
    m_server->setSupportedSubprotocols({QStringLiteral("fsuipc")});
    connect(m_server, &QWebSocketServer::newConnection, this, &StubServer::accept);
}

bool StubServer::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 StubServer::port() const
{
    return m_server->serverPort();
}

void StubServer::step()
{
    m_memory.write(0x0560, 8, m_memory.read(0x0560, 8, true) + static_cast<qint64>(0.00001 * kLatitudeUnits));
    m_memory.write(0x0568, 8,
                   m_memory.read(0x0568, 8, true) + static_cast<qint64>(0.00001 * kLongitudeUnits));
    m_memory.write(0x0580, 4, m_memory.read(0x0580, 4, true) + static_cast<qint64>(0.5 * kHeadingUnits));
}

void StubServer::accept()
{
    while (QWebSocket* client = m_server->nextPendingConnection()) {
        client->setParent(this);
        client->setMaxAllowedIncomingMessageSize(64 * 1024);
        connect(client, &QWebSocket::textMessageReceived, this,
                [this, client](const QString& m) { answer(client, m); });
        connect(client, &QWebSocket::disconnected, this, [this, client] {
            m_groups.remove(client);
            client->deleteLater();
        });
    }
}

void StubServer::answer(QWebSocket* client, const QString& message)
{
    if (m_mode == Mode::Silent)
        return;
    if (m_mode == Mode::Garbage) {
        client->sendTextMessage(QStringLiteral("{\"command\": 7, \"success\": \"yes\", \"data\": ["));
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(message.toUtf8());
    const QJsonObject request = doc.object();
    const QJsonObject reply =
        doc.isObject() ? handle(client, request) : failure(request, QStringLiteral("Not a JSON object"));
    client->sendTextMessage(QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
    if (m_mode == Mode::Flood && reply.value(QStringLiteral("success")).toBool() &&
        request.value(QStringLiteral("command")).toString() == QLatin1String("offsets.declare"))
        flood(client, request);
}

void StubServer::flood(QWebSocket* client, const QJsonObject& declared)
{
    // Read answers for the declared group with an aircraft at the South Pole,
    // as fast as the connection takes them, until the client goes.
    QJsonObject data;
    for (const QJsonValue& v : declared.value(QStringLiteral("offsets")).toArray())
        data.insert(v.toObject().value(QStringLiteral("name")).toString(), 0);
    data.insert(QStringLiteral("latitude"), QJsonValue(static_cast<qint64>(-90.0 * kLatitudeUnits)));
    QJsonObject o = reply(QJsonObject{{QStringLiteral("command"), QStringLiteral("offsets.read")},
                                      {QStringLiteral("name"), declared.value(QStringLiteral("name"))}},
                          true);
    o.insert(QStringLiteral("data"), data);
    const QString message = QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    auto* timer = new QTimer(client);
    connect(timer, &QTimer::timeout, client, [client, message] {
        if (client->state() != QAbstractSocket::ConnectedState)
            return;
        for (int i = 0; i < 64; ++i)
            client->sendTextMessage(message);
    });
    timer->start(0);
}

QJsonObject StubServer::handle(QWebSocket* client, const QJsonObject& request)
{
    Groups& groups = m_groups[client];
    const QString command = request.value(QStringLiteral("command")).toString();
    if (!request.value(QStringLiteral("name")).isString())
        return failure(request, QStringLiteral("No name"));
    if (command == QLatin1String("offsets.declare"))
        return declare(groups, request);
    if (command == QLatin1String("offsets.read"))
        return read(groups, request);
    if (command == QLatin1String("offsets.write"))
        return write(groups, request);
    return failure(request, QStringLiteral("Unknown command"));
}

QJsonObject StubServer::declare(Groups& groups, const QJsonObject& request)
{
    std::vector<Declared> group;
    for (const QJsonValue& v : request.value(QStringLiteral("offsets")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString type = o.value(QStringLiteral("type")).toString();
        const Declared d{o.value(QStringLiteral("name")).toString(),
                         o.value(QStringLiteral("address")).toInt(-1),
                         o.value(QStringLiteral("size")).toInt(0), type == QLatin1String("int")};
        if (d.name.isEmpty() || !m_memory.inRange(d.address, d.size) ||
            (type != QLatin1String("int") && type != QLatin1String("uint")))
            return failure(request, QStringLiteral("Bad offset declaration"));
        group.push_back(d);
    }
    groups.insert(request.value(QStringLiteral("name")).toString(), group);
    return reply(request, true);
}

QJsonObject StubServer::read(const Groups& groups, const QJsonObject& request) const
{
    const auto group = groups.constFind(request.value(QStringLiteral("name")).toString());
    if (group == groups.constEnd())
        return failure(request, QStringLiteral("Offsets not declared"));
    QJsonObject data;
    for (const Declared& d : *group)
        data.insert(d.name, QJsonValue(m_memory.read(d.address, d.size, d.isSigned)));
    QJsonObject o = reply(request, true);
    o.insert(QStringLiteral("data"), data);
    return o;
}

QJsonObject StubServer::write(const Groups& groups, const QJsonObject& request)
{
    const auto group = groups.constFind(request.value(QStringLiteral("name")).toString());
    if (group == groups.constEnd())
        return failure(request, QStringLiteral("Offsets not declared"));
    for (const QJsonValue& v : request.value(QStringLiteral("offsets")).toArray()) {
        const QJsonObject o = v.toObject();
        const Declared* d = findName(*group, o.value(QStringLiteral("name")).toString());
        const QJsonValue value = o.value(QStringLiteral("value"));
        if (!d || !value.isDouble())
            return failure(request, QStringLiteral("Bad offset write"));
        m_memory.write(d->address, d->size,
                       value.toInteger(static_cast<qint64>(std::llround(value.toDouble()))));
    }
    return reply(request, true);
}

} // namespace hx::stub
