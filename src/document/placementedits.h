// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <pugixml.hpp>

#include <cstdint>
#include <vector>

namespace hx {

class PlacementDocument;

// An object's comment is the XML comment node just before it. Any other
// neighbour (another object, an ExclusionRectangle) belongs to nobody.
pugi::xml_node objectComment(const pugi::xml_node& object);
QString commentText(const pugi::xml_node& object);
// Text that stays a well-formed comment: no "--" and no trailing "-".
QString commentSafe(const QString& text);

// The first node of an object's pair: its comment, or the object itself.
pugi::xml_node pairStart(const pugi::xml_node& object);

// Removes the object and its comment from the object's own parent. Gives the
// number of objects gone: the object and every object it held.
int removeObjectPair(pugi::xml_node object);
// The nearest object above (or below) in the object's own parent; null when
// the parent holds none in that direction. Objects of other parents are never
// neighbours, so a move cannot carry an object into another element.
pugi::xml_node neighbourObject(const pugi::xml_node& object, bool upwards);
// The child of the root that holds the object, or the object itself when it
// is one: new objects go there, so no element below the root gains an object.
pugi::xml_node topLevelAncestor(const pugi::xml_node& object);
// Whether the object holds other objects (which go along when it moves).
bool holdsObjects(const pugi::xml_node& object);
// Exchanges the places of two objects, each with its comment; other nodes stay
// where they are. `upper` comes first in document order. False (nothing done)
// when one object holds the other.
bool swapObjectPairs(pugi::xml_node upper, pugi::xml_node lower);
// Moves the object with its comment past its neighbour object of the same
// parent (upwards or downwards). Gives that neighbour, or null when there is
// none in that direction and nothing moved.
pugi::xml_node moveObjectPair(pugi::xml_node object, bool upwards);
// Points a library object or effect at another catalogue key; false for other kinds.
bool retargetObject(pugi::xml_node object, const QString& key);

// Where a property grid row's value lives. node: -2 the comment, -1 the
// SceneryObject, 0 its kind element, k >= 1 the k-th child element of that.
// attribute: position in that element's attribute list; -1 for the comment,
// and for a value the object does not have (such a row is never written).
struct PropertyAddress
{
    std::int16_t node = -1;
    std::int16_t attribute = -1;

    bool isComment() const { return node == -2; }
    bool exists() const { return isComment() || attribute >= 0; }
    bool operator==(const PropertyAddress&) const = default;
};

struct PropertyRow
{
    QString name;
    QString value;
    PropertyAddress address;
};

constexpr int kPropertyRowLimit = 64;

// The property grid rows of an object, at most kPropertyRowLimit.
std::vector<PropertyRow> propertyRows(const pugi::xml_node& object);
// Where the last row of that name (UTF-8) lives; no address for none.
PropertyAddress namedPropertyAddress(const pugi::xml_node& object, const char* name);
// The element an address names, or a null node.
pugi::xml_node addressedElement(const pugi::xml_node& object, PropertyAddress address);
// Writes a value where the address points. An address that names nothing
// writes nothing; a comment is created only for a non-empty value.
bool writeProperty(pugi::xml_node object, PropertyAddress address, const QString& value);

// The catalogue entry that follows a selected object, and whether it has a picture.
struct CatalogueFocus
{
    QString key;
    bool picture = false;
};
CatalogueFocus catalogueFocus(const pugi::xml_node& object);

QString attributeText(const pugi::xml_node& element, const char* name);

} // namespace hx
