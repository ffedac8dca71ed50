// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hx {

// What the rest of the editor asks of the running simulator. Every read gives 0
// while the link is down; writes then do nothing.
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
    virtual void closeSimLink() {}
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
};

} // namespace hx
