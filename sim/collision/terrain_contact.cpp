#include "sim/collision/terrain_contact.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "client/game_client.h"
#include "sim/collision/collision_shape.h"

namespace halcyra {

namespace {

// Below this squared distance the point lies inside the cell and is pushed out along an axis.
constexpr float kInsideCell = 0.0001f;

// Tiles come from the generator and from server rasters; a tile that cannot describe its grid
// (or whose bytes are fewer than its cells) is never indexed.
bool isUsableTile(const TerrainTile& t) {
    return t.columns > 0 && t.rows > 0 && std::isfinite(t.cellSize) && t.cellSize > 0 &&
           std::isfinite(t.originX) && std::isfinite(t.originY) &&
           t.cells.size() >= static_cast<uint64_t>(t.columns) * static_cast<uint64_t>(t.rows);
}

bool isSolid(const TerrainTile& t, int32_t row, int32_t column) {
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
    const float first = std::floor(lo / size);
    const float last = std::floor(hi / size);
    const float end = static_cast<float>(count - 1);
    if (!(first <= last) || last < 0 || first > end) return {};
    return {first < 0 ? 0 : static_cast<int32_t>(first),
            last > end ? count - 1 : static_cast<int32_t>(last)};
}

CollisionShape cellSquare(float half) {
    CollisionShape s;
    clearHullShape(s);
    s.points[0] = {-half, -half};
    s.points[1] = {half, -half};
    s.points[2] = {half, half};
    s.points[3] = {-half, half};
    s.count = 4;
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

namespace {

TerrainTileFrame tileFrame(const TerrainTile& t) {
    const WorldPoint centre = terrainTileCentre(t);
    return {centre.x, centre.y, static_cast<float>(t.columns) * t.cellSize / 2,
            static_cast<float>(t.rows) * t.cellSize / 2, isUsableTile(t) ? uint8_t{1} : uint8_t{0}};
}

}  // namespace

bool shapeHitsTerrainTile(const CollisionShape& shape, WorldPoint d, const TerrainTile& tile) {
    if (!isUsableTile(tile)) return false;
    const float c = tile.cellSize;
    const float left = d.x - static_cast<float>(tile.columns) * c / 2;
    const float top = d.y - static_cast<float>(tile.rows) * c / 2;
    const CellSpan columns = cellSpan(shape.minX - left, shape.maxX - left, c, tile.columns);
    const CellSpan rows = cellSpan(shape.minY - top, shape.maxY - top, c, tile.rows);
    const float h = c / 2;
    const CollisionShape square = cellSquare(h);
    for (int32_t row = rows.first; row <= rows.last; ++row) {
        for (int32_t column = columns.first; column <= columns.last; ++column) {
            if (!isSolid(tile, row, column)) continue;
            const float cx = left + (static_cast<float>(column) + 0.5f) * c;
            const float cy = top + (static_cast<float>(row) + 0.5f) * c;
            if (!(shape.maxX > cx - h && shape.minX < cx + h && shape.maxY > cy - h &&
                  shape.minY < cy + h))
                continue;
            if (collideShapes(shape, square, {cx, cy}).contact) return true;
        }
    }
    return false;
}

namespace {

// The deepest contact of the circle with the solid cells of one tile, folded into `best`; a
// deeper cell replaces it, an equal one does not, so earlier tiles win ties.
void foldTileContact(const TerrainTile& tile, const TerrainTileFrame& frame, WorldPoint p, float r,
                     bool& found, TerrainContact& best) {
    if (!frame.usable) return;
    const float c = tile.cellSize;
    const float h = c / 2;
    const float hw = frame.halfWidth;
    const float hh = frame.halfHeight;
    const WorldPoint q = wrappedDelta(WorldPoint{frame.centreX, frame.centreY}, p);
    if (!(std::fabs(q.x) <= hw + r) || !(std::fabs(q.y) <= hh + r)) return;
    const float lx = q.x + hw;
    const float ly = q.y + hh;
    const CellSpan columns = cellSpan(lx - r, lx + r, c, tile.columns);
    const CellSpan rows = cellSpan(ly - r, ly + r, c, tile.rows);
    for (int32_t row = rows.first; row <= rows.last; ++row) {
        for (int32_t column = columns.first; column <= columns.last; ++column) {
            if (!isSolid(tile, row, column)) continue;
            const WorldPoint cellCentre{tile.originX + (static_cast<float>(column) + 0.5f) * c,
                                        tile.originY + (static_cast<float>(row) + 0.5f) * c};
            const WorldPoint d = wrappedDelta(cellCentre, p);
            const WorldPoint e{d.x - std::clamp(d.x, -h, h), d.y - std::clamp(d.y, -h, h)};
            const float e2 = e.x * e.x + e.y * e.y;
            TerrainContact here;
            if (e2 > kInsideCell) {
                const float length = std::sqrt(e2);
                if (length >= r) continue;
                here.depth = r - length;
                here.normal = {e.x / length, e.y / length};
            } else {
                const float depthX = h + r - std::fabs(d.x);
                const float depthY = h + r - std::fabs(d.y);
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

void foldTileContact(const TerrainTile& tile, WorldPoint p, float r, bool& found,
                     TerrainContact& best) {
    foldTileContact(tile, tileFrame(tile), p, r, found, best);
}

// Broad phase. Grid cells are at least as wide as the average tile, and the grid has at most
// this many cells along an axis; a layout that would need more index entries than the cap is
// left to the full walk.
constexpr float kMaxGridCells = 256;
constexpr size_t kMaxIndexEntries = size_t{1} << 22;
// Tiles a query may gather before it gives up on the grid and walks every tile.
constexpr size_t kMaxCandidates = 64;
static_assert(std::tuple_size_v<decltype(TerrainNeighbourhood::tiles)> == kMaxCandidates);
// Slack around a query, so that the grid never misses a tile the exact test would take: the
// exact test wraps offsets in another order of float operations than the grid lookup.
constexpr float kQuerySlack = 1.0f;
constexpr float kRelativeSlack = 1e-4f;

// The tiles a query may touch, ascending and without repeats, so they are visited in the order
// of the full walk.
struct Candidates {
    std::array<uint32_t, kMaxCandidates>
        tiles;  // only the first `count` are set: no zeroing per query
    size_t count = 0;
    bool overflow = false;

    void add(uint32_t tile) {
        size_t at = 0;
        while (at < count && tiles[at] < tile)
            ++at;
        if (at < count && tiles[at] == tile) return;
        if (count == tiles.size()) {
            overflow = true;
            return;
        }
        for (size_t k = count; k > at; --k)
            tiles[k] = tiles[k - 1];
        tiles[at] = tile;
        ++count;
    }
};

// Grid cell of a coordinate along one axis, clamped into the grid. Monotone, so a tile and a
// query whose extents overlap always share a cell.
int32_t gridCell(float v, float origin, float size, int32_t count) {
    const float f = std::floor((v - origin) / size);
    if (!(f > 0)) return 0;
    const float last = static_cast<float>(count - 1);
    return f >= last ? count - 1 : static_cast<int32_t>(f);
}

struct TileExtent {
    float minX, minY, maxX, maxY;
};

TileExtent tileExtent(const TerrainTile& t) {
    return {t.originX, t.originY, t.originX + static_cast<float>(t.columns) * t.cellSize,
            t.originY + static_cast<float>(t.rows) * t.cellSize};
}

// Gathers the tiles whose extent may lie within `reach` of the point, or of its copies one zone
// width across each wrapping seam (the offsets the exact tests take). False when the grid cannot
// answer (a value that is not finite, or too many tiles) and every tile must be walked.
bool gatherCandidates(const GameClient* client, WorldPoint p, float reach, Candidates& out) {
    const TerrainIndex& index = client->terrainIndex;
    if (!isTerrainIndexCurrent(client)) return false;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(reach)) return false;
    if (index.columns == 0 || index.rows == 0) return true;
    const ZoneBounds& bounds = zoneBounds;
    const float widthX = 2 * bounds.halfExtentX;
    const float widthY = 2 * bounds.halfExtentY;
    const float shiftsX[3] = {0, -widthX, widthX};
    const float shiftsY[3] = {0, -widthY, widthY};
    const int nx = bounds.wrapX ? 3 : 1;
    const int ny = bounds.wrapY ? 3 : 1;
    const float slack =
        kQuerySlack + kRelativeSlack * (std::fabs(p.x) + std::fabs(p.y) + std::fabs(widthX) +
                                        std::fabs(widthY) + std::max(reach, 0.0f));
    const float r = std::max(reach, 0.0f) + slack;
    const float gridMaxX = index.originX + static_cast<float>(index.columns) * index.cellSize;
    const float gridMaxY = index.originY + static_cast<float>(index.rows) * index.cellSize;
    for (int iy = 0; iy < ny; ++iy) {
        const float y = p.y + shiftsY[iy];
        if (y + r < index.originY || y - r > gridMaxY) continue;
        const int32_t row0 = gridCell(y - r, index.originY, index.cellSize, index.rows);
        const int32_t row1 = gridCell(y + r, index.originY, index.cellSize, index.rows);
        for (int ix = 0; ix < nx; ++ix) {
            const float x = p.x + shiftsX[ix];
            if (x + r < index.originX || x - r > gridMaxX) continue;
            const int32_t column0 = gridCell(x - r, index.originX, index.cellSize, index.columns);
            const int32_t column1 = gridCell(x + r, index.originX, index.cellSize, index.columns);
            for (int32_t row = row0; row <= row1; ++row) {
                for (int32_t column = column0; column <= column1; ++column) {
                    const size_t cell =
                        static_cast<size_t>(row) * static_cast<size_t>(index.columns) +
                        static_cast<size_t>(column);
                    const uint32_t first = index.cellStart[cell];
                    const uint32_t end = index.cellStart[cell + 1];
                    // A cell's list is ascending and without repeats already: into an empty
                    // set it goes whole, as adding it tile by tile would leave it.
                    if (out.count == 0 && end - first <= kMaxCandidates) {
                        std::copy(index.tileOrder.begin() + first, index.tileOrder.begin() + end,
                                  out.tiles.begin());
                        out.count = end - first;
                        continue;
                    }
                    for (uint32_t k = first; k < end; ++k)
                        out.add(index.tileOrder[k]);
                    if (out.overflow) return false;
                }
            }
        }
    }
    return true;
}

}  // namespace

bool findTerrainContact(const GameClient* client, WorldPoint p, float r, TerrainContact* contact) {
    bool found = false;
    TerrainContact best;
    Candidates near;
    if (gatherCandidates(client, p, r, near)) {
        for (size_t k = 0; k < near.count; ++k)
            foldTileContact(client->terrainTiles[near.tiles[k]],
                            client->terrainIndex.frames[near.tiles[k]], p, r, found, best);
    } else {
        for (const TerrainTile& tile : client->terrainTiles)
            foldTileContact(tile, p, r, found, best);
    }
    if (found && contact != nullptr) *contact = best;
    return found;
}

namespace {

// Whether a tile holds a solid cell that a circle of radius `r` anywhere within `inner` of
// `centre` (each axis) could reach. The cell spans are taken over the whole square with a slack
// beyond the rounding of the per-point arithmetic, so every probe's span lies inside them. True
// whenever that cannot be shown, as when the offsets could wrap across a seam.
bool tileMayBeSolidNear(const TerrainTile& tile, const TerrainTileFrame& frame, WorldPoint centre,
                        float inner, float r) {
    if (!frame.usable) return false;
    const ZoneBounds& bounds = zoneBounds;
    const WorldPoint tc{frame.centreX, frame.centreY};
    const float c = tile.cellSize;
    const float hw = frame.halfWidth;
    const float hh = frame.halfHeight;
    const WorldPoint d{centre.x - tc.x, centre.y - tc.y};
    const float reach = inner + r;
    const float slackX = kQuerySlack + kRelativeSlack * (std::fabs(centre.x) + std::fabs(tc.x) +
                                                         hw + reach + 2 * bounds.halfExtentX);
    const float slackY = kQuerySlack + kRelativeSlack * (std::fabs(centre.y) + std::fabs(tc.y) +
                                                         hh + reach + 2 * bounds.halfExtentY);
    // On a wrapping axis the per-point offset must come out of the same, uncorrected difference.
    if (bounds.wrapX && !(std::fabs(d.x) + reach + slackX < bounds.halfExtentX)) return true;
    if (bounds.wrapY && !(std::fabs(d.y) + reach + slackY < bounds.halfExtentY)) return true;
    // Every probe in the square lies beyond the tile's edge by more than its radius.
    if (!(std::fabs(d.x) <= hw + reach + slackX) || !(std::fabs(d.y) <= hh + reach + slackY))
        return false;
    const float lx = d.x + hw;
    const float ly = d.y + hh;
    const CellSpan columns =
        cellSpan(lx - (reach + slackX), lx + (reach + slackX), c, tile.columns);
    const CellSpan rows = cellSpan(ly - (reach + slackY), ly + (reach + slackY), c, tile.rows);
    for (int32_t row = rows.first; row <= rows.last; ++row)
        for (int32_t column = columns.first; column <= columns.last; ++column)
            if (isSolid(tile, row, column)) return true;
    return false;
}

}  // namespace

void gatherTerrainNeighbourhood(const GameClient* client, WorldPoint centre, float inner,
                                float radius, TerrainNeighbourhood& out) {
    out.centre = centre;
    out.radius = radius;
    out.inner = -1;
    out.count = 0;
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(inner) ||
        !std::isfinite(radius) || !(inner >= 0) || !(radius >= 0))
        return;
    // A probe inside the square gathers from a square inside this one, each with its own slack.
    const float reach = inner + radius + kQuerySlack + kRelativeSlack * 4 * inner;
    Candidates near;
    if (!gatherCandidates(client, centre, reach, near)) return;
    out.inner = inner;
    // Only the tiles with a solid cell near are kept: no probe in the square finds another.
    for (size_t k = 0; k < near.count; ++k)
        if (tileMayBeSolidNear(client->terrainTiles[near.tiles[k]],
                               client->terrainIndex.frames[near.tiles[k]], centre, inner, radius))
            out.tiles[out.count++] = near.tiles[k];
}

bool findTerrainContactNear(const GameClient* client, const TerrainNeighbourhood& near,
                            WorldPoint p) {
    if (!(std::fabs(p.x - near.centre.x) <= near.inner) ||
        !(std::fabs(p.y - near.centre.y) <= near.inner))
        return findTerrainContact(client, p, near.radius);
    bool found = false;
    TerrainContact best;
    for (size_t k = 0; k < near.count && !found; ++k)
        foldTileContact(client->terrainTiles[near.tiles[k]],
                        client->terrainIndex.frames[near.tiles[k]], p, near.radius, found, best);
    return found;
}

bool shapeHitsTerrain(const GameClient* client, WorldPoint position, const CollisionShape& shape) {
    const auto hits = [&](const TerrainTile& tile) {
        return shapeHitsTerrainTile(shape, wrappedDelta(position, terrainTileCentre(tile)), tile);
    };
    const float reach = std::max({std::fabs(shape.minX), std::fabs(shape.maxX),
                                  std::fabs(shape.minY), std::fabs(shape.maxY)});
    Candidates near;
    if (gatherCandidates(client, position, reach, near)) {
        for (size_t k = 0; k < near.count; ++k)
            if (hits(client->terrainTiles[near.tiles[k]])) return true;
        return false;
    }
    for (const TerrainTile& tile : client->terrainTiles)
        if (hits(tile)) return true;
    return false;
}

bool isTerrainIndexCurrent(const GameClient* client) {
    const TerrainIndex& index = client->terrainIndex;
    return index.built != 0 && index.tiles == client->terrainTiles.data() &&
           index.tileCount == client->terrainTiles.size();
}

void rebuildTerrainIndex(GameClient* client) {
    TerrainIndex& index = client->terrainIndex;
    const std::vector<TerrainTile>& tiles = client->terrainTiles;
    index.built = 0;
    index.tiles = tiles.data();
    index.tileCount = tiles.size();
    index.columns = 0;
    index.rows = 0;
    index.cellStart.clear();
    index.tileOrder.clear();
    index.frames.clear();
    for (const TerrainTile& tile : tiles)
        index.frames.push_back(tileFrame(tile));

    TileExtent all{0, 0, 0, 0};
    float extentSum = 0;
    size_t usable = 0;
    for (const TerrainTile& tile : tiles) {
        if (!isUsableTile(tile)) continue;
        const TileExtent e = tileExtent(tile);
        if (!std::isfinite(e.maxX) || !std::isfinite(e.maxY)) return;  // left to the walk
        if (usable == 0) all = e;
        all = {std::min(all.minX, e.minX), std::min(all.minY, e.minY), std::max(all.maxX, e.maxX),
               std::max(all.maxY, e.maxY)};
        extentSum += std::max(e.maxX - e.minX, e.maxY - e.minY);
        ++usable;
    }
    if (usable == 0 || tiles.size() > UINT32_MAX) {
        index.built = usable == 0 ? 1 : 0;
        return;
    }
    const float spanX = all.maxX - all.minX;
    const float spanY = all.maxY - all.minY;
    const float size = std::max(
        {extentSum / static_cast<float>(usable), spanX / kMaxGridCells, spanY / kMaxGridCells});
    if (!std::isfinite(size) || !(size > 0)) return;
    index.originX = all.minX;
    index.originY = all.minY;
    index.cellSize = size;
    index.columns = static_cast<int32_t>(std::clamp(std::ceil(spanX / size), 1.0f, kMaxGridCells));
    index.rows = static_cast<int32_t>(std::clamp(std::ceil(spanY / size), 1.0f, kMaxGridCells));

    const size_t cells = static_cast<size_t>(index.columns) * static_cast<size_t>(index.rows);
    const auto forEachCell = [&](const TerrainTile& tile, auto&& visit) {
        const TileExtent e = tileExtent(tile);
        const int32_t c0 = gridCell(e.minX, index.originX, size, index.columns);
        const int32_t c1 = gridCell(e.maxX, index.originX, size, index.columns);
        const int32_t r0 = gridCell(e.minY, index.originY, size, index.rows);
        const int32_t r1 = gridCell(e.maxY, index.originY, size, index.rows);
        for (int32_t row = r0; row <= r1; ++row)
            for (int32_t column = c0; column <= c1; ++column)
                visit(static_cast<size_t>(row) * static_cast<size_t>(index.columns) +
                      static_cast<size_t>(column));
    };
    std::vector<uint32_t> counts(cells + 1, 0);
    size_t entries = 0;
    for (const TerrainTile& tile : tiles) {
        if (!isUsableTile(tile)) continue;
        forEachCell(tile, [&](size_t cell) {
            ++counts[cell + 1];
            ++entries;
        });
        if (entries > kMaxIndexEntries) {
            index.columns = index.rows = 0;
            return;
        }
    }
    for (size_t cell = 0; cell < cells; ++cell)
        counts[cell + 1] += counts[cell];
    index.cellStart = counts;
    index.tileOrder.assign(entries, 0);
    for (size_t t = 0; t < tiles.size(); ++t) {
        if (!isUsableTile(tiles[t])) continue;
        forEachCell(tiles[t], [&](size_t cell) {
            index.tileOrder[counts[cell]++] = static_cast<uint32_t>(t);
        });
    }
    index.built = 1;
}

}  // namespace halcyra
