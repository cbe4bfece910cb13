#pragma once
// The screen-space particles drawn over the world: distant motes that give depth and the drifting
// flecks in front of them. Both are drawn once per world reset and then only moved by the view.

#include <cstddef>
#include <cstdint>

namespace halcyra {

inline constexpr size_t kDustMoteCount = 420;
inline constexpr size_t kDebrisFleckCount = 72;

struct DustMote {
    float u = 0;      // 0..1 across the dust field
    float v = 0;      // 0..1 down the dust field
    float depth = 0;  // 0.28..1.18
    float phase = 0;  // 0..2 pi
};

struct DebrisFleck {
    float u = 0;
    float v = 0;
    float depth = 0;  // 0.34..1.22
    float phase = 0;
    float size = 0;            // 1.8..6.8
    float spin = 0;            // rad/s, -0.09..0.09
    uint8_t paletteIndex = 0;  // 0..3
};

}  // namespace halcyra
