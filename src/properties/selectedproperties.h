// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/placementeditor.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace hx {

// One row of the property grid. A row whose objects hold different values
// shows none: `differs`, and `value` is the current object's.
struct GridRow
{
    QString name;
    QString value;
    bool differs = false;
};

// What the property grid shows for the selected objects, and where a value
// committed in it goes. Objects of one kind show the rows every one of them
// has (named as the last row of that name), and an edit writes every one as
// one undo step; a single object, or objects of several kinds, show and edit
// the current object alone. Building the rows costs one pass over the
// selected objects; an object changed by another verb costs its own rows.
class SelectedProperties
{
  public:
    explicit SelectedProperties(PlacementEditor& editor);

    // The rows for `selected` with `current` among them; the editor's
    // address table is the current object's from now on.
    const std::vector<GridRow>& show(const std::vector<int>& selected, int current);
    // Whether the rows were built for this selection.
    bool shows(const std::vector<int>& selected, int current) const;
    const std::vector<GridRow>& rows() const { return m_rows; }
    // The objects an edit writes: several only when the rows are their common ones.
    const std::vector<int>& targets() const { return m_targets; }
    bool several() const { return m_targets.size() > 1; }

    // Where a committed value goes.
    enum class Scope {
        Targets, // every target, as one undo step
        Current, // the current object alone (the aircraft's position read into a row)
    };
    // A value committed in grid row `row` of the object at `objectIndex` (the
    // current one, where it stands now).
    EditResult write(int objectIndex, int row, const QString& value, Scope scope = Scope::Targets);

    // The roof attributes of the current object, or of every target, for the
    // roofType just written.
    EditResult switchRoofType();

    // What an object changed by something else asks of the grid.
    enum class Follow {
        Nothing, // not one of the shown objects
        Rows,    // only the `differs` of the rows in `changedRows`
        Rebuild, // the rows anew (show again)
    };
    Follow follow(int index, std::vector<int>& changedRows);

  private:
    struct Shown
    {
        int tableRow; // in the editor's address table of the current object
        int differing = 0;
    };
    bool oneKind(const std::vector<int>& selected, int current) const;
    void commonRows(const std::vector<PropertyRow>& own);
    struct Comparison
    {
        std::uint64_t differs = 0; // bit r: another value in row r
        std::uint64_t lacks = 0;   // bit r: no row of that name
    };
    Comparison compare(int object) const;
    void count(size_t target, std::uint64_t mask, std::vector<int>* flipped);
    void recount();
    void settle(size_t row, const std::vector<int>& written);

    PlacementEditor& m_editor;
    std::vector<int> m_selected;
    int m_current = -1;
    std::vector<int> m_targets;         // ascending
    std::vector<std::uint64_t> m_masks; // per target: the rows where it differs
    std::vector<GridRow> m_rows;
    std::vector<Shown> m_shown; // beside m_rows
};

} // namespace hx
