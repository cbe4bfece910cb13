#pragma once
// The live ships of a zone hashed by the grid cells their reach covers, built once a frame, so a
// shot or a missile reads the few ships near its path instead of every slot. A bucket is a set
// of slots, so the ships near a path come out in ascending slot order, the order of the full
// walk; a bucket may also hold ships of other cells that hash alike, which the caller's exact
// reach test then turns away. The own ship may warp while shots land and is always read, as are
// ships far out, not finite or too large for the grid; a path that is any of these reads every
// slot.
#include <array>
#include <cstddef>
#include <cstdint>

#include "sim/zones/zone_bounds.h"
#include "sim/zones/zone_entity.h"

namespace halcyra {

struct GameClient;

// The broad-phase radius of every slot this frame.
using ShipReach = std::array<float, kZoneEntitySlots>;

class ShipReachGrid {
public:
    static constexpr size_t kBuckets = 256;  // a power of two
    using Slots = std::array<uint64_t, (kZoneEntitySlots + 63) / 64>;

    // Hashes every live ship by a reach of twice its radius plus `thickness` and one: the
    // reach the shots' and missiles' broad tests give a body. Ships must not move until the
    // grid is dropped, but for the own ship.
    void build(const GameClient* client, const ShipReach& reach, float thickness);

    // A superset of the slots within a path's length plus their reach of `start`.
    Slots near(WorldPoint start, float length) const;

private:
    bool usable_ = false;
    Slots always_{};
    std::array<Slots, kBuckets> buckets_;
};

}  // namespace halcyra
