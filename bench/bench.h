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

constexpr int kObjects = 50000;

// A placement file of `objects` objects of every kind, each behind its comment.
QByteArray generatedPlacementFile(int objects);

// Raw pugixml parse and serialise of the generated 50,000-object file, measured
// once in this run: what no editor step on that file can beat.
struct Floors
{
    double parse = 0;
    double serialise = 0;
};
const Floors& floors();

// Each section registers itself and runs in file order of registration.
struct Section
{
    Section(const char* name, std::function<void()> run);
};

} // namespace hx::bench
