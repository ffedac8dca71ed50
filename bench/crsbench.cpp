// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench.h"

#include "geo/crstransform.h"
#include "geo/rdtransform.h"

#include <QElapsedTimer>

#include <vector>

namespace hx::bench {

namespace {

constexpr int kPoints = 10000;

// A 100 by 100 km block of RD points, as a large import holds them.
void rdPoints(std::vector<double>& x, std::vector<double>& y)
{
    x.resize(kPoints);
    y.resize(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        x[std::size_t(i)] = 100000 + (i % 100) * 1000.0;
        y[std::size_t(i)] = 400000 + (i / 100) * 1000.0;
    }
}

void benchCrsTransform()
{
    QElapsedTimer setup;
    setup.start();
    const CrsTransform::Created c = CrsTransform::create(QStringLiteral("EPSG:28992"));
    const double setupSeconds = double(setup.nsecsElapsed()) / 1e9;
    if (!c.transform) {
        note(QStringLiteral("PROJ cannot transform EPSG:28992 here: %1").arg(c.reason));
        return;
    }
    std::vector<double> x, y;
    const double proj = bestSeconds(
        [&] {
            rdPoints(x, y);
            c.transform->toWgs84(x.data(), y.data(), kPoints);
        },
        5);
    // The built-in series over the same points, refilled the same way.
    double sink = 0;
    const double formula = bestSeconds(
        [&] {
            rdPoints(x, y);
            for (int i = 0; i < kPoints; ++i)
                sink += rdToLatitude(x[std::size_t(i)], y[std::size_t(i)]) +
                        rdToLongitude(x[std::size_t(i)], y[std::size_t(i)]);
        },
        5);
    step(QStringLiteral("PROJ transform of 10,000 RD points (at most 20 ms)"), proj,
         {QStringLiteral("the RD formula on the same points"), formula});
    note(QStringLiteral("PROJ transform of 10,000 points: %1 ms, %2 the 20 ms it may cost")
             .arg(proj * 1000, 0, 'f', 1)
             .arg(proj <= 0.020 ? QStringLiteral("within") : QStringLiteral("over")));
    note(QStringLiteral("PROJ set-up for EPSG:28992 (%1): %2 ms, once per import")
             .arg(c.transform->description())
             .arg(setupSeconds * 1000, 0, 'f', 1));
    if (sink == 0)
        note(QStringLiteral("(formula gave nothing)"));
}

const Section section("reference system transform", benchCrsTransform);

} // namespace

} // namespace hx::bench
