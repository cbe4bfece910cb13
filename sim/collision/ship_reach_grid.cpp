#include "sim/collision/ship_reach_grid.h"

#include <cmath>

#include "client/game_client.h"

namespace halcyra {

namespace {

constexpr float kCell = 128.0f;
// A box wider than this many cells is not hashed.
constexpr int32_t kMaxSpan = 8;
// Beyond this a coordinate's rounding could shift it by a cell.
constexpr float kFar = 1.0e6f;
// Lifts every coordinate the grid takes (within kFar, plus a box) above zero.
constexpr float kCellOrigin = 4.0e6f;
static_assert(kCellOrigin > 2 * kFar + kCell * kMaxSpan);
// Covers the rounding of the exact test's offsets and of the boxes here.
constexpr float kGridSlack = 1.0f;
constexpr float kRelativeSlack = 1e-4f;

using Slots = ShipReachGrid::Slots;

struct Cells {
    int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};

void add(Slots& slots, size_t slot) {
    slots[slot / 64] |= uint64_t{1} << (slot % 64);
}

// Any rounding will do as long as build and query round alike and larger values never get a
// smaller cell; lifted above zero, a truncation is that and costs no floor or division.
int32_t cellOf(float v) {
    return static_cast<int32_t>((v + kCellOrigin) * (1.0f / kCell));
}

// The cells a square of half side `r` around `p` covers; false when the grid cannot hold it.
bool cellsOf(WorldPoint p, float r, Cells& out) {
    if (!(std::fabs(p.x) < kFar) || !(std::fabs(p.y) < kFar) || !(r >= 0) ||
        !(r < kCell * kMaxSpan / 2))
        return false;
    out = {cellOf(p.x - r), cellOf(p.y - r), cellOf(p.x + r), cellOf(p.y + r)};
    return true;
}

size_t bucketOf(int32_t cx, int32_t cy) {
    const uint32_t h =
        static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cy) * 19349663u;
    return h & (ShipReachGrid::kBuckets - 1);
}

}  // namespace

void ShipReachGrid::build(const GameClient* client, const ShipReach& reach, float thickness) {
    const ZoneBounds& b = zoneBounds;
    usable_ = std::fabs(b.halfExtentX) < kFar && std::fabs(b.halfExtentY) < kFar;
    always_ = Slots{};
    for (Slots& bucket : buckets_)
        bucket = Slots{};
    for (size_t slot = 0; slot < client->entities.size(); ++slot) {
        const ZoneEntity& e = client->entities[slot];
        // Nothing brings a ship back while the grid is in use.
        if (!e.alive) continue;
        const float r = reach[slot] * 2.0f + thickness + 1.0f;
        const float slack = kGridSlack + kRelativeSlack * (std::fabs(e.x) + std::fabs(e.y) + r);
        Cells cells;
        if (slot == 0 || !usable_ || !cellsOf(WorldPoint{e.x, e.y}, r + slack, cells)) {
            add(always_, slot);
            continue;
        }
        for (int32_t cy = cells.y0; cy <= cells.y1; ++cy)
            for (int32_t cx = cells.x0; cx <= cells.x1; ++cx)
                add(buckets_[bucketOf(cx, cy)], slot);
    }
}

ShipReachGrid::Slots ShipReachGrid::near(WorldPoint start, float length) const {
    Slots out = always_;
    const ZoneBounds& b = zoneBounds;
    const float slack =
        kGridSlack + kRelativeSlack * (std::fabs(start.x) + std::fabs(start.y) + length +
                                       2 * b.halfExtentX + 2 * b.halfExtentY);
    const float shiftsX[3] = {0, 2 * b.halfExtentX, -2 * b.halfExtentX};
    const float shiftsY[3] = {0, 2 * b.halfExtentY, -2 * b.halfExtentY};
    for (int iy = 0; iy < (b.wrapY ? 3 : 1); ++iy) {
        for (int ix = 0; ix < (b.wrapX ? 3 : 1); ++ix) {
            Cells cells;
            const WorldPoint copy{start.x + shiftsX[ix], start.y + shiftsY[iy]};
            if (!usable_ || !cellsOf(copy, length + slack, cells)) {
                out.fill(~uint64_t{0});
                return out;
            }
            for (int32_t cy = cells.y0; cy <= cells.y1; ++cy)
                for (int32_t cx = cells.x0; cx <= cells.x1; ++cx) {
                    const Slots& bucket = buckets_[bucketOf(cx, cy)];
                    for (size_t w = 0; w < out.size(); ++w)
                        out[w] |= bucket[w];
                }
        }
    }
    return out;
}

}  // namespace halcyra
