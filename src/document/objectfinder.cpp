// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/objectfinder.h"

#include "common/xmlservices.h"
#include "document/objectkind.h"
#include "document/placementdocument.h"
#include "document/placementeditor.h"
#include "document/placementedits.h"
#include "document/placementlistmodel.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace hx {

namespace {
std::string folded(const QString& text)
{
    return text.toCaseFolded().toStdString();
}

const void* identity(const pugi::xml_node& node)
{
    return node.internal_object();
}

// What an object is found by, folded field by field as the typed text is:
// ASCII at once, anything else through Qt's case folding.
void appendFolded(std::string& out, const char* text)
{
    const char* end = text;
    bool ascii = true;
    for (; *end; ++end)
        ascii = ascii && static_cast<unsigned char>(*end) < 0x80;
    if (!ascii) {
        out += folded(QString::fromUtf8(text, end - text));
        return;
    }
    for (const char* p = text; p != end; ++p)
        out += *p >= 'A' && *p <= 'Z' ? char(*p - 'A' + 'a') : *p;
}
} // namespace

ObjectFinder::ObjectFinder(PlacementEditor& editor, QObject* parent)
    : QObject(parent), m_document(editor.document())
{
    for (auto whole : kObjectListReplaced)
        connect(&editor, whole, this, &ObjectFinder::forgetAll);
    connect(&editor, &PlacementEditor::objectsInserted, this, &ObjectFinder::inserted);
    connect(&editor, &PlacementEditor::objectsRemoved, this, &ObjectFinder::removed);
    connect(&editor, &PlacementEditor::objectsSwapped, this, &ObjectFinder::swapped);
    connect(&editor, &PlacementEditor::objectChanged, this, &ObjectFinder::changedOne);
}

ObjectFinder::~ObjectFinder() = default;

void ObjectFinder::setNameLookup(NameLookup lookup)
{
    m_lookup = std::move(lookup);
    refreshNames();
}

std::string ObjectFinder::searchText(const pugi::xml_node& object) const
{
    const pugi::xml_node kind = kindElement(object);
    const char* keyName = std::strcmp(kind.name(), "LibraryObject") == 0 ? "name"
                          : std::strcmp(kind.name(), "Effect") == 0      ? "effectName"
                                                                         : nullptr;
    const char* key = keyName ? kind.attribute(keyName).value() : "";
    std::string text;
    // Names come from the catalogue by key, and a file places few keys many times.
    if (keyName) {
        auto [name, added] = m_names.try_emplace(key);
        if (added)
            appendFolded(name->second, objectDisplayName(object, m_lookup).toUtf8().constData());
        text += name->second;
    } else {
        appendFolded(text, objectDisplayName(object, m_lookup).toUtf8().constData());
    }
    // A line break cannot be typed into the find box: no match runs from one
    // field into the next.
    text += '\n';
    appendFolded(text, key);
    text += '\n';
    appendFolded(text, objectComment(object).value());
    text += '\n';
    appendFolded(text, kind.name());
    return text;
}

void ObjectFinder::sync()
{
    const std::vector<pugi::xml_node>& objects =
        m_document.isOpen() ? m_document.objects() : std::vector<pugi::xml_node>();
    if (m_entries.size() != objects.size()) {
        // Only a flood of changes leaves the texts (they were dropped to keep
        // that flood cheap); each is read again once.
        m_entries.assign(objects.size(), Entry{});
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.node != identity(objects[i])) {
            e.node = identity(objects[i]);
            e.text = searchText(objects[i]);
        }
    }
    m_shifted = 0;
}

const std::vector<int>& ObjectFinder::find(const QString& text)
{
    const std::string needle = folded(text);
    const bool narrower = m_matchesValid && needle.starts_with(m_folded) && !m_folded.empty();
    const bool same = m_matchesValid && needle == m_folded;
    const bool told = text != m_text;
    m_text = text;
    m_folded = needle;
    if (told)
        Q_EMIT textChanged(text);
    if (same)
        return m_matches;
    if (needle.empty()) {
        m_matches.clear();
        m_matchesValid = true;
        return m_matches;
    }
    if (narrower) {
        // Nothing changed since the last search: the texts are those it read.
        std::erase_if(m_matches,
                      [&](int i) { return m_entries[size_t(i)].text.find(needle) == std::string::npos; });
        return m_matches;
    }
    sync();
    m_matches.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].text.find(needle) != std::string::npos)
            m_matches.push_back(int(i));
    }
    m_matchesValid = true;
    return m_matches;
}

const std::vector<int>& ObjectFinder::matches()
{
    if (!m_matchesValid)
        find(QString(m_text));
    return m_matches;
}

FindStep ObjectFinder::stepAt(std::size_t position, bool wrapped) const
{
    return {m_matches[position], int(position) + 1, wrapped};
}

FindStep ObjectFinder::step(int from, bool backwards)
{
    const std::vector<int>& all = matches();
    if (all.empty())
        return {};
    if (backwards) {
        const auto it = std::lower_bound(all.begin(), all.end(), from < 0 ? INT_MAX : from);
        if (it == all.begin())
            return stepAt(all.size() - 1, from >= 0);
        return stepAt(std::size_t(it - all.begin()) - 1, false);
    }
    const auto it = std::upper_bound(all.begin(), all.end(), from);
    if (it == all.end())
        return stepAt(0, true);
    return stepAt(std::size_t(it - all.begin()), false);
}

FindStep ObjectFinder::atOrAfter(int from)
{
    return step(from - 1, false);
}

void ObjectFinder::prepare()
{
    if (m_document.isOpen())
        sync();
}

void ObjectFinder::refreshNames()
{
    m_names.clear();
    forgetAll();
}

// Shifting the texts along with a change costs the texts behind it; past
// a few passes' worth since the last search they are read again instead.
bool ObjectFinder::withinBudget(std::size_t moved)
{
    m_shifted += moved;
    if (m_shifted <= 4 * m_entries.size() + 1024)
        return true;
    m_entries.clear();
    return false;
}

void ObjectFinder::inserted(int first, int count)
{
    m_matchesValid = false;
    if (first < 0 || count < 1 || std::size_t(first) > m_entries.size())
        return forgetAll();
    if (withinBudget(m_entries.size() - std::size_t(first)))
        m_entries.insert(m_entries.begin() + first, std::size_t(count), Entry{});
}

void ObjectFinder::removed(const ObjectRanges& ranges)
{
    m_matchesValid = false;
    if (ranges.empty())
        return;
    const ObjectRange& last = ranges.back();
    if (ranges.front().first < 0 || std::size_t(last.first + last.count) > m_entries.size())
        return forgetAll();
    // One pass closes the texts up, however many ranges went.
    if (withinBudget(m_entries.size() - std::size_t(ranges.front().first)))
        eraseRanges(m_entries, ranges);
}

void ObjectFinder::swapped(int upper)
{
    m_matchesValid = false;
    if (upper < 0 || std::size_t(upper) + 1 >= m_entries.size())
        return forgetAll();
    std::swap(m_entries[size_t(upper)], m_entries[size_t(upper) + 1]);
}

void ObjectFinder::changedOne(int index)
{
    m_matchesValid = false;
    if (index >= 0 && std::size_t(index) < m_entries.size())
        m_entries[size_t(index)].node = nullptr;
}

void ObjectFinder::forgetAll()
{
    m_matchesValid = false;
    m_entries.clear();
    m_shifted = 0;
}

} // namespace hx
