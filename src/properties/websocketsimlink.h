// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "properties/simlinkprotocol.h"
#include "properties/simoffsetlink.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWebSocket;

namespace hx {

inline constexpr char kDefaultSimLinkAddress[] = "ws://127.0.0.1:2048/fsuipc/";
// The config.xml element that may name another server.
inline constexpr char kSimLinkAddressElement[] = "SimLinkAddress";

// The offset link through the WebSocket server that runs beside the simulator
// (subprotocol "fsuipc"). The offsets the editor uses are declared once per
// connection; each exchange sends the queued writes and one read, and waits
// for the answers within the time-out. Whatever goes wrong (refused, silent,
// closed, or an answer that is not what was asked) fails the exchange and
// drops the connection, so a late answer can never pass for a fresh one; the
// periodic link check opens a new one. A message that answers no request
// just sent (between exchanges, or past the answers an exchange asked for)
// drops the connection at once: a server that floods it cannot keep the
// editor reading, nor have its messages taken for answers.
class WebSocketSimLink final : public QObject, public SimOffsetLink
{
    Q_OBJECT
  public:
    // address gives the server's URL when a connection is opened; empty means
    // the default.
    explicit WebSocketSimLink(std::function<QString()> address, int timeoutMs = 500);
    ~WebSocketSimLink() override;

    bool openSimLink(int simulator) override;
    void closeSimLink() override;
    bool queueLinkRead(int offset, int size, void* destination) override;
    bool queueLinkWrite(int offset, int size, const void* source) override;
    bool processSimRequests() override;
    bool simLinkBusy() const override { return m_busy; }

    bool isOpen() const;

  Q_SIGNALS:
    // A connection was opened and declared its offsets (true), or the one
    // there was went away: closed, dropped, or lost by the server (false).
    void linkStateChanged(bool up);

  private:
    struct Request
    {
        QByteArray text;
        const char* command;
    };
    struct PendingRead
    {
        const DeclaredOffset* offset;
        void* destination;
    };

    bool connectSocket();
    std::optional<std::vector<QJsonObject>> exchange(const std::vector<Request>& requests);
    bool fillReads(const QJsonObject& answer);
    bool waitFor(const std::function<bool()>& ready);
    void keep(const QByteArray& message);
    void dropUnasked();
    void clearQueue();
    void setUp(bool up);

    std::function<QString()> m_address;
    int m_timeoutMs;
    std::unique_ptr<QWebSocket> m_socket;
    std::vector<QByteArray> m_inbox;
    size_t m_expected = 0; // answers the running exchange waits for
    std::vector<PendingRead> m_reads;
    std::vector<OffsetValue> m_writes;
    bool m_busy = false;
    bool m_up = false;
    QMetaObject::Connection m_lost; // the socket's disconnected, while it is ours
};

} // namespace hx
