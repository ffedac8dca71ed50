// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/simposition.h"

namespace hx {

struct SimQuantity;

// The six position operations over the client operations of an offset link.
// Every read and every write is its own exchange; a failed step gives 0 on
// reads and drops writes without a word. A concrete client (the WebSocket
// server beside the simulator, or a native client on Windows) supplies the
// client operations.
class SimOffsetLink : public SimPosition
{
  public:
    double readSimLatitude() override;
    double readSimLongitude() override;
    double readSimHeading() override;
    void writeSimLatitude(double degrees) override;
    void writeSimLongitude(double degrees) override;
    void writeSimHeading(double degrees) override;
    // Both in one exchange.
    std::optional<SimLatLon> readSimPosition() override;

    bool openSimLink(int simulator) override = 0;
    void closeSimLink() override = 0;
    bool queueLinkRead(int offset, int size, void* destination) override = 0;
    bool queueLinkWrite(int offset, int size, const void* source) override = 0;
    bool processSimRequests() override = 0;

  private:
    double readQuantity(const SimQuantity& quantity);
    void writeQuantity(const SimQuantity& quantity, double degrees);
};

} // namespace hx
