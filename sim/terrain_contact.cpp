/*
 * Tests shapes and circles against the solid cells of terrain tiles. Both queries turn the bounds
 * of what they test into a range of rows and columns cut to the tile, and visit only those cells.
 * The shape query works on one tile and stops at the first overlap. The circle query goes through
 * all of the client's tiles and keeps the deepest contact, with the direction that pushes the
 * circle out.
 */
#include "sim/terrain_contact.h"

#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "sim/collision_shape.h"

namespace halcyra {

namespace {

// Below this squared distance the point lies inside the cell and is pushed out along an axis.
constexpr float kInsideCell = 0.0001f;

// Tiles come from the generator and from server rasters; a tile that cannot describe its grid
// (or whose bytes are fewer than its cells) is never indexed.
bool isUsableTile(const TerrainTile& t) {
    // The cell count is multiplied in 64 bits, since 65536 by 65536 cells would not fit in 32.
    return t.columns > 0 && t.rows > 0 && std::isfinite(t.cellSize) && t.cellSize > 0 &&
           std::isfinite(t.originX) && std::isfinite(t.originY) &&
           t.cells.size() >= static_cast<uint64_t>(t.columns) * static_cast<uint64_t>(t.rows);
}

bool isSolid(const TerrainTile& t, int32_t row, int32_t column) {
    // Cells are stored row by row: in a tile 10 columns wide, row 2, column 3 is byte 23. There is
    // no range check here, so callers pass only indices from cellSpan on a usable tile.
    return t.cells[static_cast<uint64_t>(row) * static_cast<uint64_t>(t.columns) +
                   static_cast<uint64_t>(column)] != 0;
}

// The cells first..last along one axis; empty when last < first.
struct CellSpan {
    int32_t first = 0;
    int32_t last = -1;
};

// Cells floor(lo / size) .. floor(hi / size), cut to the tile's 0 .. count - 1. The bounds are
// compared as floats before any conversion, so a far or non-numeric span forms no index.
CellSpan cellSpan(float lo, float hi, float size, int32_t count) {
    // With lo -5, hi 25, size 10 and count 4 the floors are -1 and 2, which are cut to cells 0 to
    // 2.
    const float first = std::floor(lo / size);
    const float last = std::floor(hi / size);
    const float end = static_cast<float>(count - 1);
    // The negated comparison is also true when either bound is not a number, so such a span comes
    // back empty.
    if (!(first <= last) || last < 0 || first > end) return {};
    return {first < 0 ? 0 : static_cast<int32_t>(first),
            last > end ? count - 1 : static_cast<int32_t>(last)};
}

CollisionShape cellSquare(float half) {
    CollisionShape s;
    s.points[0] = {-half, -half};
    s.points[1] = {half, -half};
    s.points[2] = {half, half};
    s.points[3] = {-half, half};
    s.count = 4;
    // The radius reaches the corners, not the sides: a half side of 5 gives about 7.07.
    s.radius = std::sqrt(2.0f) * half;
    s.minX = s.minY = -half;
    s.maxX = s.maxY = half;
    return s;
}

}  // namespace

WorldPoint terrainTileCentre(const TerrainTile& t) {
    return {t.originX + static_cast<float>(t.columns) * t.cellSize / 2,
            t.originY + static_cast<float>(t.rows) * t.cellSize / 2};
}

bool shapeHitsTerrainTile(const CollisionShape& shape, WorldPoint d, const TerrainTile& tile) {
    if (!isUsableTile(tile)) return false;
    const float c = tile.cellSize;
    // From here on the shape sits at the origin, and left and top are the tile's edges as seen
    // from it.
    const float left = d.x - static_cast<float>(tile.columns) * c / 2;
    const float top = d.y - static_cast<float>(tile.rows) * c / 2;
    // A shape from -5 to 5 with the tile's left edge at -20 and cells of 10 covers 15 to 25 from
    // that edge, so columns 1 and 2.
    const CellSpan columns = cellSpan(shape.minX - left, shape.maxX - left, c, tile.columns);
    const CellSpan rows = cellSpan(shape.minY - top, shape.maxY - top, c, tile.rows);
    const float h = c / 2;
    const CollisionShape square = cellSquare(h);
    for (int32_t row = rows.first; row <= rows.last; ++row) {
        for (int32_t column = columns.first; column <= columns.last; ++column) {
            if (!isSolid(tile, row, column)) continue;
            const float cx = left + (static_cast<float>(column) + 0.5f) * c;
            const float cy = top + (static_cast<float>(row) + 0.5f) * c;
            // The span also takes in a cell whose edge the bounds merely touch. This strict box
            // test drops those before the costlier shape test.
            if (!(shape.maxX > cx - h && shape.minX < cx + h && shape.maxY > cy - h &&
                  shape.minY < cy + h))
                continue;
            if (collideShapes(shape, square, {cx, cy}).contact) return true;
        }
    }
    return false;
}

bool findTerrainContact(const GameClient* client, WorldPoint p, float r, TerrainContact* contact) {
    bool found = false;
    TerrainContact best;
    for (const TerrainTile& tile : client->terrainTiles) {
        if (!isUsableTile(tile)) continue;
        const float c = tile.cellSize;
        const float h = c / 2;
        const float hw = static_cast<float>(tile.columns) * c / 2;
        const float hh = static_cast<float>(tile.rows) * c / 2;
        const WorldPoint q = wrappedDelta(terrainTileCentre(tile), p);
        // The tile is skipped when the circle's bounding box cannot reach it. Written as
        // negations, the tests also skip a tile whose offset is not a number.
        if (!(std::fabs(q.x) <= hw + r) || !(std::fabs(q.y) <= hh + r)) continue;
        const float lx = q.x + hw;
        const float ly = q.y + hh;
        const CellSpan columns = cellSpan(lx - r, lx + r, c, tile.columns);
        const CellSpan rows = cellSpan(ly - r, ly + r, c, tile.rows);
        for (int32_t row = rows.first; row <= rows.last; ++row) {
            for (int32_t column = columns.first; column <= columns.last; ++column) {
                if (!isSolid(tile, row, column)) continue;
                const WorldPoint cellCentre{tile.originX + (static_cast<float>(column) + 0.5f) * c,
                                            tile.originY + (static_cast<float>(row) + 0.5f) * c};
                // The offset is wrapped for each cell separately instead of being derived from q.
                const WorldPoint d = wrappedDelta(cellCentre, p);
                // Clamping finds the point of the cell nearest the circle's centre, and e runs
                // from there to the centre. With h 5 and d (8, 2), e is (3, 0); a radius of 4 then
                // gives depth 1 and normal (1, 0).
                const WorldPoint e{d.x - std::clamp(d.x, -h, h), d.y - std::clamp(d.y, -h, h)};
                const float e2 = e.x * e.x + e.y * e.y;
                TerrainContact here;
                if (e2 > kInsideCell) {
                    const float length = std::sqrt(e2);
                    // A circle that just touches the cell is no contact.
                    if (length >= r) continue;
                    here.depth = r - length;
                    here.normal = {e.x / length, e.y / length};
                } else {
                    // Here e is too short to give a direction, so the way out is the shorter axis,
                    // and the depth includes the radius. With h 5, r 4 and d (3, 1) the depths are
                    // 6 in x and 8 in y, so the push goes along x.
                    const float depthX = h + r - std::fabs(d.x);
                    const float depthY = h + r - std::fabs(d.y);
                    // Equal depths go to y, and a centre exactly in the middle is pushed in the
                    // positive direction.
                    if (depthY <= depthX) {
                        here.depth = depthY;
                        here.normal = {0, d.y >= 0 ? 1.0f : -1.0f};
                    } else {
                        here.depth = depthX;
                        here.normal = {d.x >= 0 ? 1.0f : -1.0f, 0};
                    }
                }
                if (!found || here.depth > best.depth) best = here;
                found = true;
            }
        }
    }
    // Without a hit the caller's contact keeps its old values.
    if (found && contact != nullptr) *contact = best;
    return found;
}

}  // namespace halcyra
