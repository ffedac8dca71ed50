// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace hx::bench {

// Every figure is the median of at least this many runs, taken after one
// warm-up run that is thrown away: a first run pays for a cold heap and cold
// caches that no later step of a session sees.
constexpr int kRuns = 5;

double medianSeconds(const std::function<void()>& work, int runs = kRuns,
                     const std::function<void()>& before = {});
// The older name, kept for the sections written against it: also a median.
inline double bestSeconds(const std::function<void()>& work, int runs = kRuns)
{
    return medianSeconds(work, std::max(runs, kRuns));
}

// What a figure is measured against: a raw library figure taken in this run.
struct Floor
{
    QString name;
    double seconds = 0;
};

// One line: the figure, its ratio to the floor and the goal for that ratio
// (0: no goal, the line only informs).
void step(const QString& name, double seconds, const Floor& floor, double goal = 0);
// A line whose goal is a time of its own, at most `limit` seconds, shown
// beside its floor: a step the user waits for on every keystroke.
void stepWithin(const QString& name, double seconds, const Floor& floor, double limit);
// The same for a size in bytes against a size in bytes.
void stepBytes(const QString& name, qint64 bytes, const QString& floorName, qint64 floorBytes, double goal);
// A line with no goal, for the sections written against the older form.
void report(const char* what, double seconds, const char* floorName, double floorSeconds);
void note(const QString& line);

constexpr int kObjects = 50000;

// The sizes the per-size sections run at (--sizes); 50,000 always among them.
const std::vector<int>& sizes();
// "5k", "200k"; the number itself for a size that is no whole thousand.
QString sizeText(int objects);
// How a step grew from 50,000 objects to the largest size: its figures by
// size, the step line of the largest against the 50,000 one with the goal of
// growing at most 4.5 times for 4 times the objects. Nothing without both.
void growthStep(const QString& name, const std::map<int, double>& secondsBySize);

enum class Encoding { Utf8, Latin1 };

// A placement file of `objects` objects of every kind, each behind its
// comment; every tenth comment holds a non-ASCII letter, as Dutch and German
// users' files do.
// Ground::Grows places each object 1e-5 degrees past the one before, so a
// larger file covers more ground (and at 200,000 objects most stand far from
// the middle); Ground::Fixed spreads any number over what 50,000 cover, the
// same file as Grows at 50,000.
enum class Ground { Grows, Fixed };
QByteArray generatedPlacementFile(int objects, Encoding encoding = Encoding::Latin1,
                                  Ground ground = Ground::Grows);

// Raw pugixml on the same bytes, warm, medians: what no editor step on that
// file can beat. serialise is pugixml's save into a std::ostringstream;
// serialiseWrite that plus writing its bytes to a file.
struct Floors
{
    double parse = 0;
    double serialise = 0;
    double serialiseWrite = 0;
};
Floors measureFloors(const QByteArray& file);
// Those of generatedPlacementFile(kObjects), measured once.
const Floors& floors();

// Each section registers itself and runs in file order of registration.
struct Section
{
    Section(const char* name, std::function<void()> run);
};

// Peak resident memory and resident memory now, in bytes.
qint64 peakResidentBytes();
qint64 residentBytes();
// What opening the file adds to the peak resident memory of an empty editor,
// measured in a fresh process of its own; with `bare`, what the XML library's
// parse alone adds. -1 when that failed.
qint64 openPeakInChild(const QString& file, bool bare = false);

} // namespace hx::bench
