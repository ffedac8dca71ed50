// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace hx {

struct SimLatLon
{
    double latitude = 0;
    double longitude = 0;
};

// What the rest of the editor asks of the running simulator. Every read gives 0
// while the link is down; writes then do nothing.
//
// Below the six position operations sit the client operations of the offset
// link: open and close a connection, queue reads and writes of offsets, and
// send the queue in one exchange. Destinations and sources hold the offset's
// bytes little-endian and must stay valid until processSimRequests returns.
class SimPosition
{
  public:
    virtual ~SimPosition() = default;
    virtual double readSimLatitude() = 0;
    virtual double readSimLongitude() = 0;
    virtual double readSimHeading() = 0;
    virtual void writeSimLatitude(double degrees) = 0;
    virtual void writeSimLongitude(double degrees) = 0;
    virtual void writeSimHeading(double degrees) = 0;
    // The aircraft's latitude and longitude, or nothing when the simulator did
    // not answer: a read of 0 cannot tell a silent server from the equator.
    virtual std::optional<SimLatLon> readSimPosition()
    {
        return SimLatLon{readSimLatitude(), readSimLongitude()};
    }

    // simulator: the simulator asked for, 0 for any.
    virtual bool openSimLink(int /*simulator*/) { return false; }
    virtual void closeSimLink() {}
    virtual bool queueLinkRead(int /*offset*/, int /*size*/, void* /*destination*/) { return false; }
    virtual bool queueLinkWrite(int /*offset*/, int /*size*/, const void* /*source*/) { return false; }
    virtual bool processSimRequests() { return false; }
    // True while an exchange waits for the simulator; the wait runs events, so
    // a timer may call in meanwhile and must leave the connection alone.
    virtual bool simLinkBusy() const { return false; }
};

// A link that is down: reads give 0, writes do nothing.
class NoSimPosition final : public SimPosition
{
  public:
    double readSimLatitude() override { return 0.0; }
    double readSimLongitude() override { return 0.0; }
    double readSimHeading() override { return 0.0; }
    void writeSimLatitude(double) override {}
    void writeSimLongitude(double) override {}
    void writeSimHeading(double) override {}
    std::optional<SimLatLon> readSimPosition() override { return std::nullopt; }
};

} // namespace hx
