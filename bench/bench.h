// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace hx::bench {

// Wall-clock seconds of the best of `runs` runs: the floor of noise, not the mean.
double bestSeconds(const std::function<void()>& work, int runs = 3);

// One line: the figure beside the floor measured in the same run.
void report(const char* what, double seconds, const char* floorName, double floorSeconds);
void note(const QString& line);

// A placement file of `objects` objects of every kind, each behind its comment.
QByteArray generatedPlacementFile(int objects);

// Each section registers itself and runs in file order of registration.
struct Section
{
    Section(const char* name, std::function<void()> run);
};

} // namespace hx::bench
