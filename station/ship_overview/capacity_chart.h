#pragma once
// The capacity allocation chart: how the active hull's capacity units are used, as a ring with
// one sector per use around the total, and a two-column legend of each use's amount. The ship
// details page shows it while the pointer rests on the CARGO card.

#include <array>
#include <cstdint>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// The uses in drawing order: Hull, Propulsion, Energy, Shields, Sensors, Cargo, Reserved, Free.
inline constexpr int32_t kCapacityUseCount = 8;

// The hull's capacity and what each use takes of it, in capacity units.
struct CapacityAllocation {
    int32_t capacity = 0;
    std::array<int32_t, kCapacityUseCount> amounts{};
};
CapacityAllocation capacityAllocation(const GameClient* client);

// Where a use's sector of the ring starts and how far it sweeps (radians, clockwise from the
// right-hand side, the screen's y growing downwards).
struct CapacitySector {
    float start = 0.0f;
    float sweep = 0.0f;
};
// The sweeps follow the amounts against the capacity alone (a capacity below 2 counts as 1):
// they are never stretched to close the ring, nor shrunk when the uses overrun it.
std::array<CapacitySector, kCapacityUseCount> capacitySectors(const CapacityAllocation& allocation);

void drawCapacityAllocationBar(GameClient* client, const UiRect& rect);

}  // namespace halcyra
