// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "geo/shapefileexchange.h"

#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace hx {

class PlacementDocument;
class PlacementEditor;

// The display names of placed library objects, each once, in the order in
// which they were first found. Never emptied, so names of files open earlier stay.
class RandomizerNames
{
  public:
    // Appends the names of the document not listed yet; returns those appended.
    QStringList update(const PlacementDocument& document, const ObjectNameLookup& nameOf);
    const QStringList& names() const { return m_names; }

  private:
    QStringList m_names;
    QSet<QString> m_known; // keeps the update linear in the number of objects
};

// A bound as the user types it: "." or "," as decimal point, nothing else.
std::optional<float> readScaleBound(const QString& text);

// A uniform draw from [0, 1).
using UnitRandom = std::function<float()>;
UnitRandom clockSeededUnitRandom();

// Min + (Max - Min) * r as stored text ("." and up to 7 significant digits);
// never the text of Max unless both bounds are equal.
QString drawScaleText(float min, float max, const UnitRandom& random);

struct RandomizeResult
{
    QString failure; // a bound that is not a number; nothing was changed
    int changed = 0;
};

// Asked once before the first object changes; false changes nothing.
using BeforeChange = std::function<bool()>;

// Gives every library object whose display name is `name` a random scale
// between the bounds and a heading of 0. With `among` (object indices,
// ascending) only those objects, and with an empty name every library object
// among them.
RandomizeResult randomizeScales(PlacementDocument& document, const ObjectNameLookup& nameOf,
                                const QString& name, const QString& minText, const QString& maxText,
                                const UnitRandom& random, const BeforeChange& beforeChange = {},
                                const std::vector<int>* among = nullptr);

// The randomizer's command over the editor: the new scales with their headings
// of 0 as one undo step (none when nothing changes), then what came of it
// told: a bound that is no number or not above 0 as a message, else the
// count on the status line, and with `among` when it held nothing to
// randomize.
RandomizeResult randomizeScalesAsStep(PlacementEditor& editor, const ObjectNameLookup& nameOf,
                                      const QString& name, const QString& minText, const QString& maxText,
                                      const UnitRandom& random, const std::vector<int>* among = nullptr);

} // namespace hx
