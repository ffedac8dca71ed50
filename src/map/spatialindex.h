// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>

#include <cstdint>
#include <vector>

namespace hx {

// A uniform grid over the plane for culling and hit testing. Each entry sits
// in every cell its bounds touch; one that would touch too many cells is kept
// aside and looked at by every query, so no step costs more than the entries
// it returns plus the cells it covers.
class SpatialIndex
{
  public:
    void build(const std::vector<QRectF>& bounds);
    void update(int entry, const QRectF& bounds);
    // New entries at first .. first + bounds.size() - 1; those from first on move up.
    void insertEntries(int first, const std::vector<QRectF>& bounds);
    // The entries first .. first + count - 1 are gone; those after them move down.
    void eraseEntries(int first, int count);
    int size() const { return int(m_bounds.size()); }
    const QRectF& bounds(int entry) const { return m_bounds[std::size_t(entry)]; }
    // The extent of every entry.
    QRectF extent() const { return m_extent; }

    // Entries whose bounds grown by `margin` on every side meet the rectangle,
    // in entry order.
    std::vector<int> query(const QRectF& rect, double margin = 0) const;

  private:
    struct CellRange
    {
        int x0, y0, x1, y1;
        int count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
    };
    CellRange cellsOf(const QRectF& r) const;
    void insert(int entry);
    void remove(int entry);
    void renumber(int from, int by);

    std::vector<QRectF> m_bounds;
    QRectF m_extent;
    QRectF m_grid;
    int m_columns = 1, m_rows = 1;
    double m_cellWidth = 1, m_cellHeight = 1;
    std::vector<std::vector<int>> m_cells;
    std::size_t m_builtFor = 0; // entries when the grid was laid out
    std::vector<int> m_oversized;
    std::vector<std::uint8_t> m_isOversized;
    mutable std::vector<std::uint32_t> m_seen;
    mutable std::uint32_t m_stamp = 0;
};

// The smallest rectangle holding both. QRectF::united passes over a
// rectangle of no width and no height, and the bounds of a point are just that.
QRectF spanned(const QRectF& a, const QRectF& b);

// Whether two rectangles share a point; unlike QRectF::intersects a line or a
// point (zero width or height) meets what it touches.
bool rectsMeet(const QRectF& a, const QRectF& b);

} // namespace hx
