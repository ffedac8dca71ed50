// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/placementdocument.h"

#include <QFileInfo>

#include <cstring>

namespace hx {

namespace {
// Visits `n` and what follows it in document order up to the end of `top`;
// iterative, so deep files cost no stack.
// Each node is asked its neighbours once, and the depth below `top` says when
// the walk is back there: on a large file those calls are most of the walk.
template <class Visit> void walkFrom(pugi::xml_node n, const pugi::xml_node& top, Visit&& visit)
{
    // Counts the steps from the start up to `top`: a child of `top` starts at 1, `top` itself at
    // 0. A null start leaves the walk empty.
    int depth = 0;
    for (pugi::xml_node up = n; up && up != top; up = up.parent())
        ++depth;
    while (n) {
        visit(n);
        if (const pugi::xml_node child = n.first_child()) {
            n = child;
            ++depth;
            continue;
        }
        // Depth is 0 at a childless node only when the walk began at `top` itself; its siblings
        // are outside the walk.
        if (depth == 0)
            return;
        pugi::xml_node next = n.next_sibling();
        while (!next) {
            n = n.parent();
            // Depth 0 means the climb has reached `top`, whose following siblings must not be
            // visited.
            if (!n || --depth == 0)
                return;
            next = n.next_sibling();
        }
        n = next;
    }
}

bool isElement(const pugi::xml_node& n, const char* name)
{
    // The type is checked as well, since a processing instruction can carry the same name as an
    // element.
    return n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0;
}
} // namespace

// Lists matching elements at any depth in document order, without `from` itself. A null or
// childless `from` gives an empty list, as the walk has no first node.
std::vector<pugi::xml_node> descendantsNamed(const pugi::xml_node& from, const char* name)
{
    std::vector<pugi::xml_node> found;
    walkFrom(from.first_child(), from, [&](const pugi::xml_node& n) {
        if (isElement(n, name))
            found.push_back(n);
    });
    return found;
}

PlacementDocument::PlacementDocument(QObject* parent) : QObject(parent) {}

PlacementDocument::~PlacementDocument() = default;

// The revision goes up before the signal, so a slot connected directly already sees the new
// number. It counts passages and not edits: one edit may pass several times, so readers should
// only compare it for equality.
void PlacementDocument::aboutToChange()
{
    ++m_revision;
    Q_EMIT changing();
}

void PlacementDocument::createEmpty()
{
    aboutToChange();
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_node root = doc->append_child("FSData");
    root.append_attribute("version") = "9.0";
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    root.append_attribute("xsi:noNamespaceSchemaLocation") = "bglcomp.xsd";
    // The assignment frees the old tree, and node handles kept from it dangle, those in the object
    // index included. Clearing the valid flag makes objects() rebuild before it gives out a handle
    // again.
    m_doc = std::move(doc);
    m_form = {};
    m_indexValid = false;
    Q_EMIT documentReplaced();
}

ParsedXml PlacementDocument::parseFile(const QString& path)
{
    ParsedXml parsed{std::make_unique<pugi::xml_document>(), {}, QFileInfo(path).size()};
    parsed.result = loadXmlFile(*parsed.doc, path);
    return parsed;
}

// A failed parse returns before the gate, so the open document, its revision and its index stay as
// they were and no signal goes out.
void PlacementDocument::adopt(ParsedXml&& parsed)
{
    if (!parsed.result.ok)
        return;
    aboutToChange();
    m_doc = std::move(parsed.doc);
    m_form = parsed.result.form;
    m_indexValid = false;
    // An unknown or zero size keeps the earlier hint.
    if (parsed.bytes > 0)
        m_sizeHint = parsed.bytes;
    Q_EMIT documentReplaced();
}

XmlLoadResult PlacementDocument::loadFile(const QString& path)
{
    ParsedXml parsed = parseFile(path);
    // adopt() gives no answer of its own, so this result is how the caller learns whether the
    // document was replaced.
    const XmlLoadResult result = parsed.result;
    adopt(std::move(parsed));
    return result;
}

XmlLoadResult PlacementDocument::loadBuffer(const QByteArray& bytes)
{
    return adoptBuffer(bytes, false);
}

QByteArray PlacementDocument::snapshot() const
{
    QByteArray bytes = serializeXml(*m_doc, {pugi::encoding_utf8, true, {}}, m_sizeHint);
    // The size of this text becomes the guess for the next serialising.
    m_sizeHint = bytes.size();
    return bytes;
}

bool PlacementDocument::writeSnapshot(pugi::xml_writer& out) const
{
    SurrogateWatch watch(out);
    m_doc->save(watch, "", pugi::format_raw | pugi::format_no_declaration | pugi::format_write_bom,
                pugi::encoding_utf8);
    // Asked only after the save, as a surrogate may stand anywhere in the text; by then the bytes
    // have already gone out.
    return !watch.seen;
}

XmlLoadResult PlacementDocument::restoreSnapshot(const QByteArray& bytes)
{
    return adoptBuffer(bytes, true);
}

XmlLoadResult PlacementDocument::restoreSnapshotFile(const QString& path)
{
    return adoptSnapshot(parseFile(path));
}

// Parses text from memory for both loading and restoring. keepForm marks a snapshot, whose
// encoding is not the file's; otherwise the form found in the bytes becomes the document's.
XmlLoadResult PlacementDocument::adoptBuffer(const QByteArray& bytes, bool keepForm)
{
    ParsedXml parsed{std::make_unique<pugi::xml_document>(), {}, bytes.size()};
    parsed.result = loadXmlBuffer(*parsed.doc, bytes);
    if (keepForm)
        return adoptSnapshot(std::move(parsed));
    const XmlLoadResult result = parsed.result;
    adopt(std::move(parsed));
    return result;
}

// Puts the open document's form over the one the snapshot was parsed with, as later saves would
// otherwise take on the snapshot's encoding. With no document open, the parsed form stands. The
// returned result is copied before that and still carries the parsed form.
XmlLoadResult PlacementDocument::adoptSnapshot(ParsedXml&& parsed)
{
    const XmlLoadResult result = parsed.result;
    if (m_doc)
        parsed.result.form = m_form;
    adopt(std::move(parsed));
    return result;
}

int PlacementDocument::saveTo(const QString& path) const
{
    return saveXmlDocument(*m_doc, path, m_form, m_sizeHint);
}

QByteArray PlacementDocument::serialized() const
{
    QByteArray bytes = serializeXml(*m_doc, m_form, m_sizeHint);
    m_sizeHint = bytes.size();
    return bytes;
}

QByteArray PlacementDocument::formatted() const
{
    return formattedXml(*m_doc, m_form, m_sizeHint);
}

// Afterwards objects() and models() still answer, with empty lists, while the methods that
// serialise dereference m_doc and need an open document.
void PlacementDocument::close()
{
    aboutToChange();
    m_doc.reset();
    m_indexValid = false;
    m_objects.clear();
    m_models.clear();
    m_positions.clear();
    Q_EMIT documentClosed();
}

void PlacementDocument::rebuildIndex() const
{
    m_objects.clear();
    m_models.clear();
    m_positions.clear();
    // Below the root only: a root that is itself a SceneryObject is no object,
    // so no edit can take the document's only element away or give it a sibling.
    if (m_doc && root())
        indexFrom(root().first_child());
    // Set without a document too: an empty index is then the right one, and asking again costs no
    // new attempt.
    m_indexValid = true;
    m_extendPending = false;
}

// Objects and models alike in one walk from `first` to the end of the root.
void PlacementDocument::indexFrom(pugi::xml_node first) const
{
    walkFrom(first, root(), [this](const pugi::xml_node& n) {
        if (n.type() != pugi::node_element)
            return;
        const char* name = n.name();
        if (std::strcmp(name, "SceneryObject") == 0)
            m_objects.push_back(n);
        else if (std::strcmp(name, "ModelData") == 0)
            m_models.push_back(n);
    });
}

void PlacementDocument::extendIndex() const
{
    m_extendPending = false;
    // With no object indexed there is no place to go on from, so the whole root is walked.
    if (m_objects.empty()) {
        rebuildIndex();
        return;
    }
    // Everything after the last indexed object's subtree, in document order.
    pugi::xml_node n = m_objects.back();
    // The last object holds no further object, or it would not be the last, so the search goes on
    // after it. Where it has no next sibling, its ancestors are tried; reaching the root means
    // nothing follows.
    while (n && n != root() && !n.next_sibling())
        n = n.parent();
    if (n && n != root())
        indexFrom(n.next_sibling());
}

// The index is brought up to date here and not when the structure changes, so several changes in a
// row cost one walk. The returned vector is refilled in place later: whoever needs the old state
// must copy it.
const std::vector<pugi::xml_node>& PlacementDocument::objects() const
{
    if (!m_indexValid)
        rebuildIndex();
    else if (m_extendPending)
        extendIndex();
    return m_objects;
}

pugi::xml_node PlacementDocument::object(int index) const
{
    const auto& all = objects();
    return index >= 0 && size_t(index) < all.size() ? all[size_t(index)] : pugi::xml_node();
}

int PlacementDocument::indexOf(const pugi::xml_node& sceneryObject) const
{
    const auto& all = objects();
    if (m_positions.size() > all.size())
        m_positions.clear();
    if (m_positions.empty())
        m_positions.reserve(all.size());
    // The map's size tells how many objects, counted from the front, are already entered. With 100
    // known and 130 in the index, only the last 30 are added.
    for (size_t i = m_positions.size(); i < all.size(); ++i)
        m_positions.emplace(all[i].internal_object(), int(i));
    const auto it = m_positions.find(sceneryObject.internal_object());
    return it == m_positions.end() ? -1 : it->second;
}

const std::vector<pugi::xml_node>& PlacementDocument::models() const
{
    // Called for its effect: the walk that refreshes the objects gathers the models too.
    objects();
    return m_models;
}

void PlacementDocument::structureChanged()
{
    aboutToChange();
    // Only a valid index can be extended; one that was already out of date has no reliable last
    // object and is rebuilt in full.
    if (m_appending && m_indexValid)
        m_extendPending = true;
    else
        m_indexValid = false;
    Q_EMIT structureModified();
}

void PlacementDocument::objectsSwapped(int upper)
{
    // Without an up-to-date index, or without a row after `upper`, there is no pair to exchange in
    // place, so the next question rebuilds or extends the index instead.
    if (!m_indexValid || m_extendPending || upper < 0 || size_t(upper) + 1 >= m_objects.size()) {
        structureChanged();
        return;
    }
    aboutToChange();
    std::swap(m_objects[size_t(upper)], m_objects[size_t(upper) + 1]);
    // The position map is filled lazily and holds a prefix of the objects; it
    // must stay one, as indexOf goes on from its end.
    const size_t known = m_positions.size();
    // With rows 0 to 2 known and `upper` 2, the object now at row 2 is entered and the one moved
    // to row 3 is erased, so the map still holds exactly the first three. When both rows were
    // known, both entries are rewritten; when neither was, nothing is due.
    if (size_t(upper) < known) {
        m_positions[m_objects[size_t(upper)].internal_object()] = upper;
        if (size_t(upper) + 1 < known)
            m_positions[m_objects[size_t(upper) + 1].internal_object()] = upper + 1;
        else
            m_positions.erase(m_objects[size_t(upper) + 1].internal_object());
    }
    Q_EMIT structureModified();
}

// The index stays valid, as a changed attribute or comment moves no object.
void PlacementDocument::objectChanged(int index)
{
    aboutToChange();
    Q_EMIT objectModified(index);
}

} // namespace hx
