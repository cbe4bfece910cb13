#pragma once
// The scaffold backdrop's record: one piece of space-station scaffolding that stands for one
// occupied terrain cell (a module) or for four cells of a long straight run (a girder).
#include <cstdint>

namespace halcyra {

struct ScaffoldPiece {
    float x = 0.0f;  // centre, world units
    float y = 0.0f;
    float cellSize = 0.0f;
    int32_t tile = 0;      // the atlas tile: a module's shape 0-5, a girder's variant 0-3
    int32_t rotation = 0;  // quarter turns
    uint32_t hash = 0;     // of the (first) cell; gives the piece its own light phase
    uint8_t longFlag = 0;  // 1: a four-cell girder
    uint8_t pad[3] = {};
    bool operator==(const ScaffoldPiece&) const = default;
};
static_assert(sizeof(ScaffoldPiece) == 28);

}  // namespace halcyra
