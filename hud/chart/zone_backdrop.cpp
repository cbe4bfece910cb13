#include "hud/chart/zone_backdrop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>

#include "client/game_client.h"
#include "render/camera.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "sim/zones/zone_bounds.h"
#include "sim/zones/zone_generator.h"

namespace halcyra {

namespace {

constexpr float kHalfPi = 1.5707964f;

// 64-bit FNV-1a over the tiles; the basis is the backdrop's own, not the standard one.
constexpr uint64_t kTerrainHashBasis = 0x14650fb0739d0383ull;
constexpr uint64_t kTerrainHashPrime = 0x100000001b3ull;

// The piece hash of a global cell: a spatial hash of its indices, then mixed.
constexpr uint32_t kCellHashX = 73856093u;
constexpr uint32_t kCellHashY = 19349663u;
constexpr uint32_t kCellHashMix = 0x7feb352du;
// A centre that lies on a cell edge by rounding still lands in its own cell.
constexpr float kCellIndexNudge = 1e-4f;
// Cell sizes are told apart in sixteenths of a unit.
constexpr float kSizeKeyScale = 16.0f;
// Global cell indices beyond this come only from a broken tile and are dropped.
constexpr float kCellIndexLimit = 1.0e9f;

// Neighbour bits: up (row - 1), right, down, left.
constexpr uint8_t kUp = 1, kRight = 2, kDown = 4, kLeft = 8;
constexpr uint8_t kVerticalRun = kUp | kDown;
constexpr uint8_t kHorizontalRun = kLeft | kRight;
// A girder starts at run index 6 of every 16 and covers four cells.
constexpr int32_t kGirderPeriod = 16;
constexpr int32_t kGirderStart = 6;
constexpr int32_t kGirderCells = 4;
constexpr int32_t kGirderVariants = 4;

// A copy per repetition of a wrapping zone, at most this many each way: only a broken layout
// makes a zone so much smaller than the view.
constexpr float kMaxCopies = 32.0f;

// The atlas tiles: pixel stops across (a0..a2) and down (b0..b2); a1 and b1 meet the piece's
// centre.
struct AtlasTile {
    std::array<float, 3> a;
    std::array<float, 3> b;
};
constexpr float kModuleAtlasWidth = 1536.0f, kModuleAtlasHeight = 1024.0f;
constexpr std::array<AtlasTile, 6> kModuleTiles = {{
    {{10, 291, 573}, {91, 240, 389}},       // straight
    {{588, 914, 1001}, {89, 175, 478}},     // corner
    {{1028, 1277, 1527}, {91, 175, 479}},   // T
    {{12, 263, 513}, {484, 740, 993}},      // cross
    {{525, 790, 1052}, {622, 765, 909}},    // end
    {{1091, 1304, 1517}, {521, 731, 941}},  // single
}};
constexpr float kGirderAtlasWidth = 1254.0f, kGirderAtlasHeight = 1254.0f;
constexpr std::array<AtlasTile, 4> kGirderTiles = {{
    {{1, 626, 1252}, {62, 187, 312}},
    {{1, 626, 1252}, {347, 477, 607}},
    {{1, 626, 1252}, {646, 772, 897}},
    {{1, 626, 1252}, {931, 1060, 1188}},
}};

// The scaffolding takes on a little of each frequency layer's colour.
constexpr std::array<std::array<float, 3>, 6> kLayerTints = {{
    {1.0f, 0.98f, 0.95f},
    {0.94f, 0.93f, 1.0f},
    {1.0f, 0.94f, 0.91f},
    {0.91f, 0.97f, 1.0f},
    {0.92f, 1.0f, 0.94f},
    {0.97f, 0.91f, 0.94f},
}};

// The lights run at this rate, each piece at its own phase.
constexpr float kLightRate = 0.7f;
constexpr float kLightPhaseStep = 0.021f;
constexpr uint32_t kLightPhases = 1024;

uint32_t floatBits(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

void hashWord(uint64_t& h, uint32_t v) {
    h ^= v;
    h *= kTerrainHashPrime;
}

uint64_t terrainTilesHash(const std::vector<TerrainTile>& tiles) {
    uint64_t h = kTerrainHashBasis;
    hashWord(h, static_cast<uint32_t>(tiles.size()));
    for (const TerrainTile& tile : tiles) {
        hashWord(h, floatBits(tile.originX));
        hashWord(h, floatBits(tile.originY));
        hashWord(h, static_cast<uint32_t>(tile.columns));
        hashWord(h, static_cast<uint32_t>(tile.rows));
        hashWord(h, floatBits(tile.cellSize));
        for (const uint8_t cell : tile.cells) {
            h ^= cell;
            h *= kTerrainHashPrime;
        }
    }
    return h;
}

uint32_t cellHash(int32_t ix, int32_t iy) {
    uint32_t h =
        (static_cast<uint32_t>(ix) * kCellHashX) ^ (static_cast<uint32_t>(iy) * kCellHashY);
    h ^= h >> 16;
    h *= kCellHashMix;
    h ^= h >> 15;
    return h;
}

// One occupied global cell. Cells are ordered by row, column, then size key.
struct CellKey {
    int32_t iy = 0;
    int32_t ix = 0;
    int32_t size = 0;
    bool operator<(const CellKey& o) const {
        return std::tie(iy, ix, size) < std::tie(o.iy, o.ix, o.size);
    }
    bool operator==(const CellKey& o) const = default;
};

struct Cell {
    CellKey key;
    float x = 0.0f, y = 0.0f, s = 0.0f;
    uint32_t hash = 0;
    uint8_t mask = 0;
    uint8_t taken = 0;
    int32_t run = 0;
    uint32_t runHash = 0;
};

bool usableTile(const TerrainTile& tile) {
    return tile.columns > 0 && tile.rows > 0 && std::isfinite(tile.originX) &&
           std::isfinite(tile.originY) && std::isfinite(tile.cellSize) && tile.cellSize > 0.0f &&
           tile.cellSize * kSizeKeyScale < kCellIndexLimit;
}

void appendOccupiedCells(const TerrainTile& tile, std::vector<Cell>& out) {
    if (!usableTile(tile)) return;
    const float s = tile.cellSize;
    const int32_t sizeKey = static_cast<int32_t>(std::lround(kSizeKeyScale * s));
    // Only the cells the tile really carries are read.
    const size_t count = std::min(
        tile.cells.size(), static_cast<size_t>(tile.columns) * static_cast<size_t>(tile.rows));
    for (size_t at = 0; at < count; ++at) {
        if (tile.cells[at] == 0) continue;
        const int64_t c = static_cast<int64_t>(at % static_cast<size_t>(tile.columns));
        const int64_t r = static_cast<int64_t>(at / static_cast<size_t>(tile.columns));
        Cell cell;
        cell.x = tile.originX + (static_cast<float>(c) + 0.5f) * s;
        cell.y = tile.originY + (static_cast<float>(r) + 0.5f) * s;
        const float fx = std::floor(cell.x / s + kCellIndexNudge);
        const float fy = std::floor(cell.y / s + kCellIndexNudge);
        if (!(std::fabs(fx) < kCellIndexLimit && std::fabs(fy) < kCellIndexLimit)) continue;
        cell.s = s;
        cell.key = {static_cast<int32_t>(fy), static_cast<int32_t>(fx), sizeKey};
        cell.hash = cellHash(cell.key.ix, cell.key.iy);
        out.push_back(cell);
    }
}

// The cells in key order, each key once.
class CellMap {
public:
    explicit CellMap(std::vector<Cell> cells) : cells_(std::move(cells)) {
        // Stable, so that of two equal keys the first tile's cell stays.
        std::stable_sort(cells_.begin(), cells_.end(),
                         [](const Cell& a, const Cell& b) { return a.key < b.key; });
        cells_.erase(std::unique(cells_.begin(), cells_.end(),
                                 [](const Cell& a, const Cell& b) { return a.key == b.key; }),
                     cells_.end());
    }
    std::vector<Cell>& cells() { return cells_; }
    Cell* find(const Cell& from, int32_t dx, int32_t dy) {
        const CellKey key{from.key.iy + dy, from.key.ix + dx, from.key.size};
        const auto it = std::lower_bound(cells_.begin(), cells_.end(), key,
                                         [](const Cell& c, const CellKey& k) { return c.key < k; });
        return it != cells_.end() && it->key == key ? &*it : nullptr;
    }

private:
    std::vector<Cell> cells_;
};

// The girder that starts at `first` along (dx, dy), when the next three cells continue its run
// and are still free.
bool takeGirder(CellMap& map, Cell& first, int32_t dx, int32_t dy) {
    std::array<Cell*, kGirderCells> run{&first};
    for (int32_t k = 1; k < kGirderCells; ++k) {
        Cell* next = map.find(first, dx * k, dy * k);
        if (next == nullptr || next->taken || next->mask != first.mask) return false;
        run[static_cast<size_t>(k)] = next;
    }
    for (Cell* cell : run)
        cell->taken = 1;
    return true;
}

}  // namespace

std::vector<ScaffoldPiece> collectOccupiedTerrainCells(const std::vector<TerrainTile>& tiles) {
    std::vector<Cell> occupied;
    for (const TerrainTile& tile : tiles)
        appendOccupiedCells(tile, occupied);
    CellMap map(std::move(occupied));
    std::vector<Cell>& cells = map.cells();

    for (Cell& cell : cells) {
        cell.mask = static_cast<uint8_t>(
            (map.find(cell, 0, -1) ? kUp : 0) | (map.find(cell, 1, 0) ? kRight : 0) |
            (map.find(cell, 0, 1) ? kDown : 0) | (map.find(cell, -1, 0) ? kLeft : 0));
    }
    // Runs count along from their first cell, which precedes the rest in key order.
    for (Cell& cell : cells) {
        cell.run = 0;
        cell.runHash = cell.hash;
        const Cell* before = cell.mask == kVerticalRun     ? map.find(cell, 0, -1)
                             : cell.mask == kHorizontalRun ? map.find(cell, -1, 0)
                                                           : nullptr;
        if (before != nullptr && before->mask == cell.mask) {
            cell.run = before->run + 1;
            cell.runHash = before->runHash;
        }
    }

    std::vector<ScaffoldPiece> pieces;
    pieces.reserve(cells.size());
    for (Cell& cell : cells) {
        if (cell.taken) continue;
        const bool horizontal = cell.mask == kHorizontalRun;
        if ((horizontal || cell.mask == kVerticalRun) && cell.run % kGirderPeriod == kGirderStart &&
            takeGirder(map, cell, horizontal ? 1 : 0, horizontal ? 0 : 1)) {
            const float along = 0.5f * static_cast<float>(kGirderCells - 1) * cell.s;
            ScaffoldPiece girder;
            girder.x = cell.x + (horizontal ? along : 0.0f);
            girder.y = cell.y + (horizontal ? 0.0f : along);
            girder.cellSize = cell.s;
            girder.tile = static_cast<int32_t>((cell.runHash >> 8) % kGirderVariants);
            girder.rotation = horizontal ? 0 : 1;
            girder.hash = cell.hash;
            girder.longFlag = 1;
            pieces.push_back(girder);
            continue;
        }
        const TileConnectivity shape = classifyTileConnectivity(cell.mask);
        ScaffoldPiece module;
        module.x = cell.x;
        module.y = cell.y;
        module.cellSize = cell.s;
        module.tile = shape.shape;
        module.rotation = shape.rotation;
        module.hash = cell.hash;
        pieces.push_back(module);
    }
    return pieces;
}

namespace {

// The repetitions k of a piece at offset d along one axis that reach the view: on a wrapping
// axis every k whose copy d + k * period lies within view + extent, on a closed one k = 0 when
// the piece itself does. Empty when first > last.
struct CopyRange {
    int32_t first = 0;
    int32_t last = -1;
};
CopyRange copiesInView(float d, float extent, float view, float halfZone, uint8_t wraps) {
    if (!wraps || !(halfZone > 0.0f)) {
        if (std::fabs(d) <= extent + view) return {0, 0};
        return {};
    }
    const float period = 2.0f * halfZone;
    const float first = std::max(std::ceil((-view - extent - d) / period), -kMaxCopies);
    const float last = std::min(std::floor((view + extent - d) / period), kMaxCopies);
    if (!(first <= last)) return {};
    return {static_cast<int32_t>(first), static_cast<int32_t>(last)};
}

// Recomputes the pieces when the tiles may have changed and really did.
void updateScaffoldPieces(GameClient* client) {
    if (!client->backdropRefresh) return;
    const uint64_t hash = terrainTilesHash(client->terrainTiles);
    if (hash != client->terrainHash) {
        client->scaffoldPieces = collectOccupiedTerrainCells(client->terrainTiles);
        client->terrainHash = hash;
    }
    client->backdropRefresh = 0;
}

struct QuadLook {
    std::array<float, 3> tint;
    float glow;
};

// The four quarter quads of one copy of a piece, each showing the matching quarter of its atlas
// tile, so a tile whose centre point is off its middle still meets the piece centre.
void appendPieceCopy(GameClient* client, std::vector<SpriteVertex>* list, Vec2 screenCentre,
                     float ex, float ey, int32_t rotation, float z, const AtlasTile& tile,
                     float atlasWidth, float atlasHeight, const QuadLook& look) {
    const float theta = static_cast<float>(rotation) * kHalfPi;
    const float cs = std::cos(theta), sn = std::sin(theta);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            const float ox = (static_cast<float>(i) - 0.5f) * ex;
            const float oy = (static_cast<float>(j) - 0.5f) * ey;
            const Vec2 at{screenCentre.x + (ox * cs - oy * sn) * z,
                          screenCentre.y + (ox * sn + oy * cs) * z};
            const size_t start = list->size();
            drawRotatedQuad(client, list, at, 0.5f * ex * z, 0.5f * ey * z, theta, 1.0f);
            const float u0 = tile.a[static_cast<size_t>(i)],
                        u1 = tile.a[static_cast<size_t>(i) + 1];
            const float v0 = tile.b[static_cast<size_t>(j)],
                        v1 = tile.b[static_cast<size_t>(j) + 1];
            for (size_t k = start; k < list->size(); ++k) {
                SpriteVertex& v = (*list)[k];
                v.u = (u0 + v.u * (u1 - u0)) / atlasWidth;
                v.v = (v0 + v.v * (v1 - v0)) / atlasHeight;
                v.r = look.tint[0];
                v.g = look.tint[1];
                v.b = look.tint[2];
                v.glow = look.glow;
            }
        }
    }
}

}  // namespace

void refreshZoneBackdrop(GameClient* client, float halfWidth, float halfHeight) {
    updateScaffoldPieces(client);

    std::vector<SpriteVertex>& modules = client->scaffoldSprites;
    std::vector<SpriteVertex>& girders = client->scaffoldGirderSprites;
    modules.clear();
    girders.clear();
    // The centre the projection uses, so nothing is culled that would be on screen.
    const WorldPoint centre = projectionCentre(client);
    const float z = pixelsPerWorldUnit(client);
    const Vec2 middle{static_cast<float>(client->clientWidth) * 0.5f,
                      static_cast<float>(client->clientHeight) * 0.5f};
    const int32_t layer = client->currentZoneKind;
    const std::array<float, 3>& tint =
        kLayerTints[layer >= 0 && layer < static_cast<int32_t>(kLayerTints.size())
                        ? static_cast<size_t>(layer)
                        : 0];
    const ZoneBounds& bounds = zoneBounds;
    const float periodX = 2.0f * bounds.halfExtentX, periodY = 2.0f * bounds.halfExtentY;

    for (const ScaffoldPiece& piece : client->scaffoldPieces) {
        const bool girder = piece.longFlag != 0;
        const float s = piece.cellSize;
        const float ex = girder ? 2.0f * s : 0.5f * s;
        const float ey = 0.5f * s;
        const bool turned = (piece.rotation & 1) != 0;
        const WorldPoint d = wrappedDelta(bounds, centre, {piece.x, piece.y});
        const CopyRange xs =
            copiesInView(d.x, turned ? ey : ex, halfWidth, bounds.halfExtentX, bounds.wrapX);
        if (xs.first > xs.last) continue;
        const CopyRange ys =
            copiesInView(d.y, turned ? ex : ey, halfHeight, bounds.halfExtentY, bounds.wrapY);
        if (ys.first > ys.last) continue;

        const QuadLook look{tint,
                            -(1.0f + kLightRate * client->clientClock +
                              kLightPhaseStep * static_cast<float>(piece.hash % kLightPhases))};
        const int32_t rotation = piece.rotation & 3;
        for (int32_t ky = ys.first; ky <= ys.last; ++ky) {
            for (int32_t kx = xs.first; kx <= xs.last; ++kx) {
                const Vec2 at{middle.x + (d.x + periodX * static_cast<float>(kx)) * z,
                              middle.y + (d.y + periodY * static_cast<float>(ky)) * z};
                if (girder) {
                    appendPieceCopy(
                        client, &girders, at, ex, ey, rotation, z,
                        kGirderTiles[static_cast<size_t>(piece.tile) % kGirderTiles.size()],
                        kGirderAtlasWidth, kGirderAtlasHeight, look);
                } else {
                    appendPieceCopy(
                        client, &modules, at, ex, ey, rotation, z,
                        kModuleTiles[static_cast<size_t>(piece.tile) % kModuleTiles.size()],
                        kModuleAtlasWidth, kModuleAtlasHeight, look);
                }
            }
        }
    }

    drawSpriteVertices(
        client, modules,
        client->textures.slots[static_cast<size_t>(singleSlot(PicScaffoldModulesOpen))]);
    drawSpriteVertices(
        client, girders,
        client->textures.slots[static_cast<size_t>(singleSlot(PicScaffoldEquipmentOpen))]);
}

}  // namespace halcyra
