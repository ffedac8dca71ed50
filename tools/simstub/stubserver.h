// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <vector>

class QWebSocket;
class QWebSocketServer;

namespace hx::stub {

// How the stand-in answers.
// Flood: after a correct declare, read answers nobody asked for, without end.
enum class Mode { Normal, Garbage, Silent, Flood };

// The simulator's offset memory: 64 KiB, little-endian values.
class OffsetMemory
{
  public:
    OffsetMemory();
    qint64 read(int address, int size, bool isSigned) const;
    void write(int address, int size, qint64 value);
    bool inRange(int address, int size) const;

  private:
    QByteArray m_bytes;
};

// An offset a client declared: its name within the group, where it lives.
struct Declared
{
    QString name;
    int address;
    int size;
    bool isSigned;
};

// Serves offsets.declare, offsets.read and offsets.write on loopback.
class StubServer : public QObject
{
    Q_OBJECT
  public:
    StubServer(Mode mode, QObject* parent = nullptr);
    bool listen(quint16 port);
    quint16 port() const;
    OffsetMemory& memory() { return m_memory; }

    // Moves the parked aircraft a little: north-east, turning slowly.
    void step();

  private:
    using Groups = QHash<QString, std::vector<Declared>>;

    void accept();
    void answer(QWebSocket* client, const QString& message);
    QJsonObject handle(QWebSocket* client, const QJsonObject& request);
    QJsonObject declare(Groups& groups, const QJsonObject& request);
    QJsonObject read(const Groups& groups, const QJsonObject& request) const;
    QJsonObject write(const Groups& groups, const QJsonObject& request);
    void flood(QWebSocket* client, const QJsonObject& declared);

    Mode m_mode;
    QWebSocketServer* m_server;
    OffsetMemory m_memory;
    QHash<QWebSocket*, Groups> m_groups;
};

} // namespace hx::stub
