// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/pasteplan.h"

#include "common/numbertext.h"
#include "common/xmlservices.h"
#include "document/objectfragment.h"
#include "document/placementdocument.h"
#include "document/placementedits.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <unordered_set>

namespace hx {

namespace {
// Plans a paste of scenery objects into a placement document and carries it out. planPaste changes
// no node: it compares the fragment's models with the document's and yields the declarations to
// add and the names to swap. applyPaste then copies the objects in, swaps names and shifts
// positions on the copies, appends the declared models and reports the structure change once. The
// plan names models by their index in the fragment, so both calls need the same fragment, and the
// document's models must not change between them.
std::string raw(const pugi::xml_node& n)
{
    std::ostringstream out;
    n.print(out, "", pugi::format_raw);
    return out.str();
}

// Attributes in their order and everything the element holds.
bool sameElement(const pugi::xml_node& a, const pugi::xml_node& b)
{
    // The same attributes in another order count as a difference, so planPaste may then declare
    // the model again under a fresh name.
    return raw(a) == raw(b);
}

// A model declaration as it reads without its name: two that read alike
// declare the same model file.
std::string unnamed(const pugi::xml_node& model)
{
    pugi::xml_document copy;
    // The name is removed from a copy, so the caller's node stays as it was. The local document
    // owns that copy and has to live until raw has read it.
    pugi::xml_node c = copy.append_copy(model);
    c.remove_attribute("name");
    return raw(c);
}

// Brings degrees into the range from -180 up to but not including 180. For 190, fmod(370, 360) is
// 10 and the result -170; for -190, fmod gives -10, which becomes 350 and then 170.
double wrapped(double degrees)
{
    degrees = std::fmod(degrees + 180.0, 360.0);
    return (degrees < 0 ? degrees + 360.0 : degrees) - 180.0;
}

void setNumber(pugi::xml_attribute a, double value)
{
    a.set_value(toUtf8(formatNumber(value)).constData());
}

// The shift given to pasted objects. All are measured from one fixed starting point, so their
// places relative to each other survive the move.
struct Landing
{
    double fromLatitude = 0, fromLongitude = 0;
    double toLatitude = 0, toLongitude = 0;

    // The object and every object it holds, each that has a position.
    void move(const pugi::xml_node& object) const
    {
        // descendantsNamed leaves out the node it starts from, so the object itself is added by
        // hand.
        std::vector<pugi::xml_node> all = descendantsNamed(object, "SceneryObject");
        all.push_back(object);
        for (const pugi::xml_node& o : all) {
            pugi::xml_attribute lat = o.attribute("lat"), lon = o.attribute("lon");
            if (!lat || !lon)
                continue;
            const auto [la, lo] = landedPosition(leadingNumberOf(lat.value()), leadingNumberOf(lon.value()),
                                                 fromLatitude, fromLongitude, toLatitude, toLongitude);
            setNumber(lat, la);
            setNumber(lon, lo);
        }
    }
};

// Each name is looked up once, so a replacement is not replaced again: with A to B and B to C in
// the map, an object that placed A ends at B.
void retarget(const pugi::xml_node& object, const std::unordered_map<std::string, std::string>& renamed)
{
    if (renamed.empty())
        return;
    for (const pugi::xml_node& placed : descendantsNamed(object, "LibraryObject")) {
        pugi::xml_attribute name = placed.attribute("name");
        const auto to = renamed.find(name.value());
        if (to != renamed.end())
            name.set_value(to->second.c_str());
    }
}
} // namespace

std::pair<double, double> landedPosition(double latitude, double longitude, double fromLatitude,
                                         double fromLongitude, double toLatitude, double toLongitude)
{
    constexpr double kRadians = std::numbers::pi / 180.0;
    // Latitude stops at the poles, so objects that would pass one end up on it.
    const double lat = std::clamp(toLatitude + (latitude - fromLatitude), -90.0, 90.0);
    // Wrapping keeps a group together across the 180 degree meridian: from 179 to -179 is -358 by
    // subtraction, but 2 degrees east.
    const double east = wrapped(longitude - fromLongitude);
    // The same metres east at the new latitude take more or fewer degrees.
    const double before = std::cos(latitude * kRadians), after = std::cos(lat * kRadians);
    // Two degrees east at latitude 60 become one at the equator, as 2 * 0.5 / 1 = 1. At a pole the
    // cosine is almost zero and the division would blow up, so the degrees are kept as they are.
    const double degreesEast = after > 1e-9 ? east * before / after : east;
    return {lat, wrapped(toLongitude + degreesEast)};
}

PastePlan planPaste(const PlacementDocument& document, const ObjectFragment& fragment,
                    const std::function<QString()>& newName)
{
    PastePlan plan;
    std::unordered_map<std::string, pugi::xml_node> held;
    std::unordered_map<std::string, std::string> heldFiles; // unnamed declaration -> its name
    for (const pugi::xml_node& m : document.models()) {
        // emplace keeps the first entry, so of two models with one name, or with one nameless
        // text, the earlier in the document counts.
        held.emplace(m.attribute("name").value(), m);
        heldFiles.emplace(unnamed(m), m.attribute("name").value());
    }
    std::unordered_set<std::string> seen;
    const std::vector<ObjectFragment::Piece>& models = fragment.models();
    for (std::size_t k = 0; k < models.size(); ++k) {
        const std::string name = models[k].element.attribute("name").value();
        if (!seen.insert(name).second)
            continue; // the objects place the first model of that name
        const auto own = held.find(name);
        if (own != held.end() && sameElement(own->second, models[k].element))
            continue;
        // The file declares that model file under a name of its own, as
        // adding a model file twice would not: the objects take that name.
        if (const auto file = heldFiles.find(unnamed(models[k].element)); file != heldFiles.end()) {
            // Only the objects change here: the model is neither declared nor counted as fresh.
            plan.renamed.emplace(name, file->second);
            continue;
        }
        if (own == held.end()) {
            plan.declared.emplace_back(int(k), QString::fromStdString(name));
        } else {
            // The name is taken by a different declaration. If the model is A and newName gives B,
            // declared gets B, renamed gets A to B and fresh goes up by one. The name is used as
            // it comes, so the callback has to give a new one at each call.
            const QString fresh = newName();
            plan.declared.emplace_back(int(k), fresh);
            plan.renamed.emplace(name, toUtf8(fresh).toStdString());
            ++plan.fresh;
        }
    }
    return plan;
}

PasteOutcome applyPaste(PlacementDocument& document, const ObjectFragment& fragment, const PastePlan& plan,
                        const PasteTarget& target)
{
    PasteOutcome outcome;
    pugi::xml_node root = document.root();
    if (!root || fragment.isEmpty())
        return outcome;
    pugi::xml_node anchor =
        target.after >= 0 ? topLevelAncestor(document.object(target.after)) : pugi::xml_node();
    const auto put = [&](const pugi::xml_node& n) {
        // Each inserted node becomes the anchor of the next, which keeps the fragment's order; a
        // fixed anchor would reverse it. Without an anchor the first node goes to the end of the
        // root and the others follow it.
        anchor = anchor ? root.insert_copy_after(n, anchor) : root.append_copy(n);
        return anchor;
    };
    // The reference position is read from the fragment, not from the pasted copy, so moving the
    // first object does not shift it for the others.
    const pugi::xml_node lead = fragment.objects().front().element;
    const Landing landing{leadingNumberOf(lead.attribute("lat").value()),
                          leadingNumberOf(lead.attribute("lon").value()), target.latitude, target.longitude};
    for (const ObjectFragment::Piece& piece : fragment.objects()) {
        if (piece.comment)
            put(piece.comment);
        const pugi::xml_node object = put(piece.element);
        if (!outcome.first)
            outcome.first = object;
        retarget(object, plan.renamed);
        if (target.land)
            landing.move(object);
    }
    outcome.objects = fragment.objectCount();
    for (const auto& [k, name] : plan.declared) {
        const ObjectFragment::Piece& piece = fragment.models()[std::size_t(k)];
        if (piece.comment)
            root.append_copy(piece.comment);
        pugi::xml_node model = root.append_copy(piece.element);
        pugi::xml_attribute a = model.attribute("name");
        (a ? a : model.prepend_attribute("name")).set_value(toUtf8(name).constData());
        outcome.declared.emplace_back(name, toQString(model.attribute("sourceFile").value()));
    }
    // Must come after the last insertion and before anyone asks for the row of outcome.first, as
    // the object index does not know the new nodes until then.
    document.structureChanged();
    return outcome;
}

} // namespace hx
