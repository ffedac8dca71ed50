// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/selectedproperties.h"

#include "document/objectkind.h"
#include "document/placementdocument.h"

#include <algorithm>

namespace hx {

namespace {
std::uint64_t bit(size_t row)
{
    return std::uint64_t(1) << row;
}

// A name standing twice counts at its later row, as the verbs over sets write it.
const PropertyRow* lastNamed(const std::vector<PropertyRow>& rows, const QString& name)
{
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->name == name)
            return &*it;
    }
    return nullptr;
}

// Keeps the bits of `mask` at the places `kept` names, closed up.
std::uint64_t closeUp(std::uint64_t mask, const std::vector<size_t>& kept)
{
    std::uint64_t out = 0;
    for (size_t r = 0; r < kept.size(); ++r) {
        if (mask & bit(kept[r]))
            out |= bit(r);
    }
    return out;
}
} // namespace

SelectedProperties::SelectedProperties(PlacementEditor& editor) : m_editor(editor) {}

bool SelectedProperties::shows(const std::vector<int>& selected, int current) const
{
    return current == m_current && selected == m_selected;
}

bool SelectedProperties::oneKind(const std::vector<int>& selected, int current) const
{
    const PlacementDocument& document = m_editor.document();
    const ObjectKind kind = objectKind(document.object(current));
    return std::all_of(selected.begin(), selected.end(),
                       [&](int i) { return objectKind(document.object(i)) == kind; });
}

const std::vector<GridRow>& SelectedProperties::show(const std::vector<int>& selected, int current)
{
    m_selected = selected;
    m_current = current;
    m_targets.clear();
    m_masks.clear();
    m_rows.clear();
    m_shown.clear();
    const std::vector<PropertyRow> own = m_editor.showProperties(current);
    if (own.empty())
        return m_rows;
    if (selected.size() < 2 || !oneKind(selected, current)) {
        m_targets = {current};
        m_masks = {0};
        for (size_t r = 0; r < own.size(); ++r) {
            m_rows.push_back({own[r].name, own[r].value});
            m_shown.push_back({int(r)});
        }
        return m_rows;
    }
    m_targets = selected;
    commonRows(own);
    return m_rows;
}

// The current object's rows, each name once (at its last row), less those
// some selected object lacks.
void SelectedProperties::commonRows(const std::vector<PropertyRow>& own)
{
    for (size_t r = 0; r < own.size(); ++r) {
        if (lastNamed(own, own[r].name) == &own[r]) {
            m_rows.push_back({own[r].name, own[r].value});
            m_shown.push_back({int(r)});
        }
    }
    std::vector<Comparison> compared;
    compared.reserve(m_targets.size());
    std::uint64_t lacking = 0;
    for (int i : m_targets) {
        compared.push_back(compare(i));
        lacking |= compared.back().lacks;
    }
    std::vector<size_t> kept;
    std::vector<GridRow> rows;
    std::vector<Shown> shown;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        if (!(lacking & bit(r))) {
            kept.push_back(r);
            rows.push_back(std::move(m_rows[r]));
            shown.push_back(m_shown[r]);
        }
    }
    m_rows = std::move(rows);
    m_shown = std::move(shown);
    m_masks.assign(m_targets.size(), 0);
    for (size_t t = 0; t < m_targets.size(); ++t)
        count(t, closeUp(compared[t].differs, kept), nullptr);
}

// Against the current object's value of each shown row.
SelectedProperties::Comparison SelectedProperties::compare(int object) const
{
    const std::vector<PropertyRow> own = propertyRows(m_editor.document().object(object));
    Comparison c;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const PropertyRow* row = lastNamed(own, m_rows[r].name);
        if (!row)
            c.lacks |= bit(r);
        else if (row->value != m_rows[r].value)
            c.differs |= bit(r);
    }
    return c;
}

// After a write: a row the write took from an object counts as differing.
void SelectedProperties::recount()
{
    m_masks.assign(m_targets.size(), 0);
    for (Shown& s : m_shown)
        s.differing = 0;
    for (GridRow& r : m_rows)
        r.differs = false;
    for (size_t t = 0; t < m_targets.size(); ++t) {
        const Comparison c = compare(m_targets[t]);
        count(t, c.differs | c.lacks, nullptr);
    }
}

// After a write of row `row`: the objects written agree in it; those it
// could not write are compared again (both lists ascend).
void SelectedProperties::settle(size_t row, const std::vector<int>& written)
{
    auto w = written.begin();
    for (size_t t = 0; t < m_targets.size(); ++t) {
        w = std::lower_bound(w, written.end(), m_targets[t]);
        if (w != written.end() && *w == m_targets[t]) {
            count(t, m_masks[t] & ~bit(row), nullptr);
        } else {
            const Comparison c = compare(m_targets[t]);
            count(t, c.differs | c.lacks, nullptr);
        }
    }
}

// Target `t` differs now in the rows of `mask`; `flipped` gets the rows that
// began or stopped showing no value.
void SelectedProperties::count(size_t t, std::uint64_t mask, std::vector<int>* flipped)
{
    const std::uint64_t changed = m_masks[t] ^ mask;
    m_masks[t] = mask;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        if (!(changed & bit(r)))
            continue;
        m_shown[r].differing += (mask & bit(r)) ? 1 : -1;
        const bool differs = m_shown[r].differing > 0;
        if (differs != m_rows[r].differs && flipped)
            flipped->push_back(int(r));
        m_rows[r].differs = differs;
    }
}

EditResult SelectedProperties::write(int objectIndex, int row, const QString& value, Scope scope)
{
    // One object: the grid's rows are its address table's.
    if (!several())
        return m_editor.setProperty(objectIndex, row, value);
    if (row < 0 || size_t(row) >= m_rows.size())
        return {};
    if (scope == Scope::Current) {
        const EditResult result = m_editor.setProperty(objectIndex, m_shown[size_t(row)].tableRow, value);
        if (result) {
            m_rows[size_t(row)].value = value;
            recount(); // every other object now compares with another value
        }
        return result;
    }
    std::vector<int> written;
    const EditResult result = m_editor.setPropertyOf(m_targets, m_rows[size_t(row)].name, value, &written);
    if (result) {
        m_rows[size_t(row)].value = value;
        settle(size_t(row), written);
    }
    return result;
}

EditResult SelectedProperties::switchRoofType()
{
    return several() ? m_editor.switchRoofTypes(m_targets)
                     : m_editor.switchRoofType(m_editor.propertiesObject());
}

SelectedProperties::Follow SelectedProperties::follow(int index, std::vector<int>& changedRows)
{
    changedRows.clear();
    if (index >= 0 && index == m_editor.propertiesObject())
        return Follow::Rebuild;
    const auto at = std::lower_bound(m_targets.begin(), m_targets.end(), index);
    if (!several() || at == m_targets.end() || *at != index)
        return Follow::Nothing;
    const PlacementDocument& document = m_editor.document();
    const Comparison c = compare(index);
    if (c.lacks || objectKind(document.object(index)) != objectKind(document.object(m_current)))
        return Follow::Rebuild;
    count(size_t(at - m_targets.begin()), c.differs, &changedRows);
    return changedRows.empty() ? Follow::Nothing : Follow::Rows;
}

} // namespace hx
