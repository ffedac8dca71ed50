// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/spatialindex.h"

#include <algorithm>
#include <cmath>

namespace hx {

namespace {

constexpr int kMaxCellsPerEntry = 64;
constexpr int kMaxSide = 1024;

QRectF spanOf(const std::vector<QRectF>& bounds)
{
    QRectF span = bounds.empty() ? QRectF() : bounds.front();
    for (const QRectF& b : bounds)
        span = spanned(span, b);
    return span;
}

} // namespace

void SpatialIndex::build(const std::vector<QRectF>& bounds)
{
    m_bounds = bounds;
    m_builtFor = m_bounds.size();
    m_extent = spanOf(m_bounds);
    m_grid = m_extent;
    // About four entries to a cell when they spread evenly.
    const int side = std::clamp(int(std::ceil(std::sqrt(double(m_bounds.size()) / 4))), 1, kMaxSide);
    m_columns = m_rows = side;
    m_cellWidth = std::max(m_grid.width() / m_columns, 1e-6);
    m_cellHeight = std::max(m_grid.height() / m_rows, 1e-6);
    m_cells.assign(std::size_t(m_columns) * std::size_t(m_rows), {});
    m_oversized.clear();
    m_isOversized.assign(m_bounds.size(), 0);
    m_seen.assign(m_bounds.size(), 0);
    m_stamp = 0;
    for (int i = 0; i < int(m_bounds.size()); ++i)
        insert(i);
}

SpatialIndex::CellRange SpatialIndex::cellsOf(const QRectF& r) const
{
    auto column = [this](double x) {
        return std::clamp(int(std::floor((x - m_grid.left()) / m_cellWidth)), 0, m_columns - 1);
    };
    auto row = [this](double y) {
        return std::clamp(int(std::floor((y - m_grid.top()) / m_cellHeight)), 0, m_rows - 1);
    };
    return {column(r.left()), row(r.top()), column(r.right()), row(r.bottom())};
}

void SpatialIndex::insert(int entry)
{
    const CellRange c = cellsOf(m_bounds[std::size_t(entry)]);
    if (c.count() > kMaxCellsPerEntry) {
        m_isOversized[std::size_t(entry)] = 1;
        m_oversized.push_back(entry);
        return;
    }
    for (int y = c.y0; y <= c.y1; ++y)
        for (int x = c.x0; x <= c.x1; ++x)
            m_cells[std::size_t(y) * std::size_t(m_columns) + std::size_t(x)].push_back(entry);
}

void SpatialIndex::remove(int entry)
{
    auto drop = [entry](std::vector<int>& v) { v.erase(std::remove(v.begin(), v.end(), entry), v.end()); };
    if (m_isOversized[std::size_t(entry)]) {
        m_isOversized[std::size_t(entry)] = 0;
        drop(m_oversized);
        return;
    }
    const CellRange c = cellsOf(m_bounds[std::size_t(entry)]);
    for (int y = c.y0; y <= c.y1; ++y)
        for (int x = c.x0; x <= c.x1; ++x)
            drop(m_cells[std::size_t(y) * std::size_t(m_columns) + std::size_t(x)]);
}

void SpatialIndex::update(int entry, const QRectF& bounds)
{
    remove(entry);
    m_bounds[std::size_t(entry)] = bounds;
    m_extent = m_bounds.size() == 1 ? bounds : spanned(m_extent, bounds);
    insert(entry);
}

void SpatialIndex::renumber(int from, int by)
{
    auto shift = [from, by](std::vector<int>& entries) {
        for (int& e : entries)
            if (e >= from)
                e += by;
    };
    for (std::vector<int>& cell : m_cells)
        shift(cell);
    shift(m_oversized);
}

void SpatialIndex::insertEntries(int first, const std::vector<QRectF>& bounds)
{
    const auto at = std::ptrdiff_t(first);
    const auto count = bounds.size();
    // A grid laid out for far fewer entries (or none) would pile them into a
    // few cells: lay it out again, which growth by doubling pays for.
    if (m_bounds.size() + count > 2 * m_builtFor + 64) {
        std::vector<QRectF> all = m_bounds;
        all.insert(all.begin() + at, bounds.begin(), bounds.end());
        return build(all);
    }
    const bool wasEmpty = m_bounds.empty();
    // Entries appended at the end shift no others: an import appends one at a
    // time, and a walk of every cell each would cost the square.
    if (at < std::ptrdiff_t(m_bounds.size()))
        renumber(first, int(count));
    m_bounds.insert(m_bounds.begin() + at, bounds.begin(), bounds.end());
    m_isOversized.insert(m_isOversized.begin() + at, count, 0);
    m_seen.insert(m_seen.begin() + at, count, 0);
    m_extent = wasEmpty ? spanOf(bounds) : spanned(m_extent, spanOf(bounds));
    for (int i = first; i < first + int(count); ++i)
        insert(i);
}

void SpatialIndex::eraseEntries(int first, int count)
{
    for (int i = first; i < first + count; ++i)
        remove(i);
    renumber(first + count, -count);
    const auto from = std::ptrdiff_t(first), to = std::ptrdiff_t(first + count);
    m_bounds.erase(m_bounds.begin() + from, m_bounds.begin() + to);
    m_isOversized.erase(m_isOversized.begin() + from, m_isOversized.begin() + to);
    m_seen.erase(m_seen.begin() + from, m_seen.begin() + to);
    m_extent = spanOf(m_bounds);
}

std::vector<int> SpatialIndex::query(const QRectF& rect, double margin) const
{
    std::vector<int> found;
    if (m_bounds.empty())
        return found;
    const QRectF r = rect.normalized().adjusted(-margin, -margin, margin, margin);
    const QRectF& ext = m_extent;
    if (r.left() <= ext.left() && r.right() >= ext.right() && r.top() <= ext.top() &&
        r.bottom() >= ext.bottom()) {
        found.resize(m_bounds.size());
        for (std::size_t i = 0; i < found.size(); ++i)
            found[i] = int(i);
        return found;
    }
    if (++m_stamp == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_stamp = 1;
    }
    auto take = [&](int e) {
        if (m_seen[std::size_t(e)] == m_stamp)
            return;
        m_seen[std::size_t(e)] = m_stamp;
        if (rectsMeet(m_bounds[std::size_t(e)], r))
            found.push_back(e);
    };
    const CellRange c = cellsOf(r);
    for (int y = c.y0; y <= c.y1; ++y)
        for (int x = c.x0; x <= c.x1; ++x)
            for (int e : m_cells[std::size_t(y) * std::size_t(m_columns) + std::size_t(x)])
                take(e);
    for (int e : m_oversized)
        take(e);
    std::sort(found.begin(), found.end());
    return found;
}

QRectF spanned(const QRectF& a, const QRectF& b)
{
    return QRectF(QPointF(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                  QPointF(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

bool rectsMeet(const QRectF& a, const QRectF& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

} // namespace hx
