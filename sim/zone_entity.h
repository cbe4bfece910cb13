#pragma once
// One ship or object of the zone, held in a fixed table of slots: slot 0 is the own ship,
// slots 1-18 the locally flown machine pilots, the rest serve local zones and zone events.

#include <cstddef>
#include <cstdint>

namespace halcyra {

inline constexpr size_t kZoneEntitySlots = 178;

struct ZoneEntity {
    float x = 0;
    float y = 0;
    float angle = 0;
    float shields = 100;
    int32_t entityNumber = 0;  // 0 the own ship; any other value a ship other than the own
    uint8_t alive = 1;
    uint8_t elite = 0;       // also a hull shape flag
    uint8_t overseer = 0;    // also a hull shape flag: the large outline
    uint8_t shapeFlagB = 0;  // rigid: never the round shield shape; an obstacle to others
    int32_t specialistIndex = -1;
    uint8_t shapeKind = 255;  // 6 and 13-20 are structures
    uint8_t shapeVariant = 255;
    uint8_t hullClass = 0;  // 1-21, anything else none
};

}  // namespace halcyra
