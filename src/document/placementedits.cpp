// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/placementedits.h"

#include "common/xmlservices.h"
#include "document/objectkind.h"
#include "document/placementdocument.h"

#include <cstring>
#include <limits>

namespace hx {

namespace {
bool named(const pugi::xml_node& n, const char* name)
{
    return std::strcmp(n.name(), name) == 0;
}

// Counts attributes in document order from 0, the numbering attributeAt reads back. A name that is
// absent, or a null element, gives -1.
int attributePosition(const pugi::xml_node& element, const char* name)
{
    int position = 0;
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute(), ++position) {
        if (std::strcmp(a.name(), name) == 0)
            return position;
    }
    return -1;
}

// The inverse of attributePosition. Running past the last attribute ends on a null handle.
pugi::xml_attribute attributeAt(const pugi::xml_node& element, int position)
{
    pugi::xml_attribute a = element.first_attribute();
    for (int i = 0; a && i < position; ++i)
        a = a.next_attribute();
    // A negative position never enters the loop and would otherwise yield the first attribute, so
    // -1 has to be turned into a null handle here.
    return position >= 0 ? a : pugi::xml_attribute();
}

// Only elements count, so comments and text between them do not shift the numbering. A number of 0
// or below matches nothing and gives a null node.
pugi::xml_node childElement(const pugi::xml_node& parent, int number) // from 1
{
    int n = 0;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && ++n == number)
            return c;
    }
    return {};
}

// Climbs from `inner` to the top of the tree. A node counts as holding itself.
bool holds(const pugi::xml_node& outer, pugi::xml_node inner)
{
    for (; inner; inner = inner.parent()) {
        if (inner == outer)
            return true;
    }
    return false;
}

// A null `anchor` stands for the end of `parent`: pugixml refuses to insert before a null node, so
// that case has to append.
void moveBefore(pugi::xml_node parent, const pugi::xml_node& moved, const pugi::xml_node& anchor)
{
    if (anchor)
        parent.insert_move_before(moved, anchor);
    else
        parent.append_move(moved);
}

// Rows built from one element: a fixed name, looked up by attribute name.
struct NamedRow
{
    const char* shown;
    const char* attribute;
    // Counted as in PropertyAddress: 0 is the kind element, 1 and up its child elements.
    std::int16_t node;
};

// The corner elements share the attribute names biasX and biasZ, so the shown name tells them
// apart. "vertex3x", for instance, reads biasX of the fourth child element. The order here is the
// order of the rows.
constexpr NamedRow kTriggerRows[] = {
    {"type", "type", 1},      {"availability", "availability", 1},
    {"vertex1x", "biasX", 2}, {"vertex1z", "biasZ", 2},
    {"vertex2x", "biasX", 3}, {"vertex2z", "biasZ", 3},
    {"vertex3x", "biasX", 4}, {"vertex3z", "biasZ", 4},
    {"vertex4x", "biasX", 5}, {"vertex4z", "biasZ", 5},
};

// With `only` the rows of that name alone are made (the others still count
// towards the limit), for a write that looks its row up by name.
class RowBuilder
{
  public:
    RowBuilder(const pugi::xml_node& object, const char* only) : m_object(object), m_only(only) {}
    std::vector<PropertyRow> rows;

    // `value` gives the row's value, asked only for a row that is made.
    template <class Value> void add(const char* name, const Value& value, PropertyAddress address)
    {
        // The count goes up before the name is compared, so a lookup by name meets the same limit
        // as the full table and cannot find a row the table leaves out.
        if (m_count++ >= kPropertyRowLimit || (m_only && std::strcmp(name, m_only) != 0))
            return;
        rows.push_back({toQString(name), value(), address});
    }
    // A row is made even when the element lacks the attribute: its value is empty and its position
    // -1, which writeProperty answers with false.
    void named(const NamedRow& r)
    {
        const pugi::xml_node e = addressedElement(m_object, {r.node, 0});
        int position = attributePosition(e, r.attribute);
        // Beyond what an address holds the row is shown but never written:
        // a cut-down position would name another attribute.
        if (position > std::numeric_limits<std::int16_t>::max())
            position = -1;
        add(r.shown, [&] { return attributeText(e, r.attribute); }, {r.node, std::int16_t(position)});
    }
    void all(std::int16_t node, int limit)
    {
        const pugi::xml_node e = addressedElement(m_object, {node, 0});
        int position = 0;
        for (pugi::xml_attribute a = e.first_attribute(); a && position < limit;
             a = a.next_attribute(), ++position)
            add(a.name(), [&] { return toQString(a.value()); }, {node, std::int16_t(position)});
    }

  private:
    pugi::xml_node m_object;
    const char* m_only;
    // Rows offered so far, made or not.
    int m_count = 0;
};

// The order of the calls fixes the row numbers: the object's own attributes, the comment, then
// whatever its kind adds. A row put in between moves all later ones.
std::vector<PropertyRow> rowsOf(const pugi::xml_node& object, const char* only)
{
    RowBuilder b(object, only);
    b.all(-1, 8);
    b.add("comment", [&] { return commentText(object); }, {-2, -1});
    const pugi::xml_node kind = kindElement(object);
    if (named(kind, "LibraryObject")) {
        b.named({"scale", "scale", 0});
    } else if (named(kind, "Effect")) {
        b.named({"effectParams", "effectParams", 0});
    } else if (named(kind, "Trigger")) {
        for (const NamedRow& r : kTriggerRows)
            b.named(r);
    } else if (named(kind, "GenericBuilding")) {
        // First the attributes of the building element itself, then those of its first child
        // element.
        b.all(0, kPropertyRowLimit);
        b.all(1, kPropertyRowLimit);
    }
    // `rows` is a member, not a local variable, so without the move the vector would be copied.
    return std::move(b.rows);
}
} // namespace

QString attributeText(const pugi::xml_node& element, const char* name)
{
    return toQString(element.attribute(name).value());
}

// Only the node directly before the object counts. Anything else in between leaves the object
// without a comment.
pugi::xml_node objectComment(const pugi::xml_node& object)
{
    const pugi::xml_node before = object.previous_sibling();
    return before.type() == pugi::node_comment ? before : pugi::xml_node();
}

QString commentText(const pugi::xml_node& object)
{
    return toQString(objectComment(object).value());
}

// XML allows neither "--" inside a comment nor a "-" right before its closing mark.
QString commentSafe(const QString& text)
{
    QString safe = text;
    // One pass is not enough for longer runs: "a---b" becomes "a- --b", which still holds a pair,
    // and only the second pass gives "a- - -b".
    while (safe.contains(QStringLiteral("--")))
        safe.replace(QStringLiteral("--"), QStringLiteral("- -"));
    if (safe.endsWith(QLatin1Char('-')))
        safe.append(QLatin1Char(' '));
    return safe;
}

// The node to insert before when something goes ahead of an object, so that its comment is not
// parted from it.
pugi::xml_node pairStart(const pugi::xml_node& object)
{
    const pugi::xml_node comment = objectComment(object);
    return comment ? comment : object;
}

int removeObjectPair(pugi::xml_node object)
{
    // Counted while the subtree still exists, since removing the object destroys the nested ones
    // too. An object holding two others gives 3.
    const int gone = 1 + int(descendantsNamed(object, "SceneryObject").size());
    pugi::xml_node parent = object.parent();
    // The comment is found through the object, so it has to go first.
    if (const pugi::xml_node comment = objectComment(object))
        parent.remove_child(comment);
    parent.remove_child(object);
    return gone;
}

// Stays among the siblings of one parent, stepping over comments and other elements. Null when no
// object follows in that direction.
pugi::xml_node neighbourObject(const pugi::xml_node& object, bool upwards)
{
    if (!object)
        return {};
    for (pugi::xml_node n = upwards ? object.previous_sibling() : object.next_sibling(); n;
         n = upwards ? n.previous_sibling() : n.next_sibling()) {
        if (n.type() == pugi::node_element && named(n, "SceneryObject"))
            return n;
    }
    return {};
}

// Climbs until the parent is the root element. The root element itself, the document node and a
// null node all give null.
pugi::xml_node topLevelAncestor(const pugi::xml_node& object)
{
    pugi::xml_node n = object;
    while (n.parent() && n.parent().parent().type() != pugi::node_document)
        n = n.parent();
    return n.parent() ? n : pugi::xml_node();
}

bool holdsObjects(const pugi::xml_node& object)
{
    return !descendantsNamed(object, "SceneryObject").empty();
}

bool swapObjectPairs(pugi::xml_node upper, pugi::xml_node lower)
{
    // Neither object may lie inside the other, as a node cannot be moved into its own subtree.
    if (!upper || !lower || upper == lower || holds(upper, lower) || holds(lower, upper))
        return false;
    const pugi::xml_node upperComment = objectComment(upper);
    const pugi::xml_node lowerComment = objectComment(lower);
    // Where the lower pair stood; the upper pair goes there afterwards.
    pugi::xml_node lowerParent = lower.parent();
    // Both anchors are taken before anything moves and are not moved ahead of their use. With
    // siblings cU U cL L X, the lower pair goes before cU and the upper pair before X, giving cL L
    // cU U X. Nodes are moved, not copied, so the caller's handles stay valid.
    pugi::xml_node lowerAnchor = lower.next_sibling();
    pugi::xml_node upperParent = upper.parent();
    const pugi::xml_node upperAnchor = pairStart(upper);
    // Here the anchor for the upper pair would belong to that pair itself, so there is no place
    // left to move it to.
    if (lowerAnchor == upperAnchor) // given the wrong way round, right next to each other
        return false;
    if (lowerComment)
        upperParent.insert_move_before(lowerComment, upperAnchor);
    upperParent.insert_move_before(lower, upperAnchor);
    if (upperComment)
        moveBefore(lowerParent, upperComment, lowerAnchor);
    moveBefore(lowerParent, upper, lowerAnchor);
    return true;
}

// Gives the neighbour it changed places with, or null when nothing moved; `object` still names the
// moved one.
pugi::xml_node moveObjectPair(pugi::xml_node object, bool upwards)
{
    const pugi::xml_node other = neighbourObject(object, upwards);
    if (!other)
        return {};
    // swapObjectPairs wants the earlier object first, so the direction decides the order of the
    // arguments.
    return (upwards ? swapObjectPairs(other, object) : swapObjectPairs(object, other)) ? other
                                                                                       : pugi::xml_node();
}

bool retargetObject(pugi::xml_node object, const QString& key)
{
    pugi::xml_node kind = kindElement(object);
    const char* attribute = named(kind, "Effect")          ? "effectName"
                            : named(kind, "LibraryObject") ? "name"
                                                           : nullptr;
    if (!attribute)
        return false;
    pugi::xml_attribute a = kind.attribute(attribute);
    // A new attribute goes to the front and shifts the others by one, so a PropertyAddress taken
    // earlier for this element no longer fits.
    if (!a)
        a = kind.prepend_attribute(attribute);
    a.set_value(toUtf8(key).constData());
    return true;
}

// Node -1 is the object, 0 its kind element, n from 1 the nth child element of that. The comment's
// -2 matches no element and gives null.
pugi::xml_node addressedElement(const pugi::xml_node& object, PropertyAddress address)
{
    if (address.node == -1)
        return object;
    const pugi::xml_node kind = kindElement(object);
    return address.node == 0 ? kind : childElement(kind, address.node);
}

std::vector<PropertyRow> propertyRows(const pugi::xml_node& object)
{
    return rowsOf(object, nullptr);
}

// An attribute name found on both a building element and its first child therefore resolves to the
// child. No row of that name gives a default address.
PropertyAddress namedPropertyAddress(const pugi::xml_node& object, const char* name)
{
    const std::vector<PropertyRow> rows = rowsOf(object, name);
    // A name standing twice counts at its later row.
    return rows.empty() ? PropertyAddress{} : rows.back().address;
}

bool writeProperty(pugi::xml_node object, PropertyAddress address, const QString& value)
{
    if (address.isComment()) {
        const QString text = commentSafe(value);
        if (pugi::xml_node comment = objectComment(object))
            return comment.set_value(toUtf8(text).constData());
        // Clearing a comment that does not exist creates none. One that exists is kept and merely
        // emptied.
        if (value.isEmpty())
            return false;
        // Placed directly before the object, the only place where objectComment looks.
        pugi::xml_node created = object.parent().insert_child_before(pugi::node_comment, object);
        return created.set_value(toUtf8(text).constData());
    }
    // A missing attribute is never created: position -1 or one past the end gives a null handle,
    // and the write reports false.
    pugi::xml_attribute a = attributeAt(addressedElement(object, address), address.attribute);
    return a && a.set_value(toUtf8(value).constData());
}

// Library objects and effects take their key from the same attribute retargetObject writes; the
// other kinds have fixed keys. An object of no known kind gives an empty result.
CatalogueFocus catalogueFocus(const pugi::xml_node& object)
{
    const pugi::xml_node kind = kindElement(object);
    switch (objectKind(object)) {
    case ObjectKind::LibraryObject:
        return {attributeText(kind, "name"), true};
    case ObjectKind::Effect:
        return {attributeText(kind, "effectName"), true};
    case ObjectKind::Trigger:
        return {QStringLiteral("fueltrigger"), false};
    case ObjectKind::RectangularBuilding:
        return {QStringLiteral("rectangular"), false};
    case ObjectKind::MultiSidedBuilding:
        return {QStringLiteral("multisided"), false};
    case ObjectKind::PyramidalBuilding:
        return {QStringLiteral("pyramidal"), false};
    case ObjectKind::Unknown:
        break;
    }
    // A building element of another name still counts as the third shape.
    if (named(kind, "GenericBuilding"))
        return {QStringLiteral("pyramidal"), false};
    return {};
}

} // namespace hx
