#pragma once
// Small worlds for the geometry tests: zone bounds set for one test, square outlines and
// terrain tiles drawn from a picture of their cells.

#include <string>
#include <vector>

#include "rules/hull_shapes.h"
#include "sim/zones/zone_bounds.h"
#include "sim/zones/zone_objects.h"

namespace halcyra::testing {

// Sets the process-wide zone bounds for one test and puts the previous ones back.
struct ScopedZoneBounds {
    explicit ScopedZoneBounds(ZoneBounds bounds) : saved(zoneBounds) { zoneBounds = bounds; }
    ~ScopedZoneBounds() { zoneBounds = saved; }
    ScopedZoneBounds(const ScopedZoneBounds&) = delete;
    ScopedZoneBounds& operator=(const ScopedZoneBounds&) = delete;
    ZoneBounds saved;
};

// A square outline of half size `half` around the origin, counter-clockwise.
inline HullShape squareOutline(float half) {
    HullShape s{};
    s.points[0] = {-half, -half};
    s.points[1] = {half, -half};
    s.points[2] = {half, half};
    s.points[3] = {-half, half};
    s.count = 4;
    return s;
}

inline CollisionShape square(float half, float angle = 0) {
    return transformHullShape(squareOutline(half), angle, 1, 1);
}

// A tile from rows of '#' (solid) and '.' (open), the first string the lowest row.
inline TerrainTile tileFromRows(float originX, float originY, float cellSize,
                                const std::vector<std::string>& rows) {
    TerrainTile t;
    t.originX = originX;
    t.originY = originY;
    t.cellSize = cellSize;
    t.rows = static_cast<int32_t>(rows.size());
    t.columns = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
    for (const std::string& row : rows)
        for (char c : row)
            t.cells.push_back(c == '#' ? 1 : 0);
    return t;
}

}  // namespace halcyra::testing
