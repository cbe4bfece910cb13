#pragma once
// sim/zones/: the zone and the local universe: entities and objects, stored zone records, the
// generator, labels, bounds, hazards, the one random draw, and salvage containers. May include:
// client/, the other game folders and the shell's services, the lower libraries.
//
// One ship or object of the zone, held in a fixed table of slots: slot 0 is the own ship,
// slots 1-18 the locally flown machine pilots, the rest serve local zones and zone events. The
// same record is kept for slots 1-177 of every stored zone record.

#include <cstddef>
#include <cstdint>

namespace halcyra {

inline constexpr size_t kZoneEntitySlots = 178;

// Fields in the order the zone records and the slot initialiser lay them out.
struct ZoneEntity {
    float x = 0;
    float y = 0;
    float vx = 0;
    float vy = 0;
    float angle = 0;
    float shields = 100;
    float hull = 100;
    float capacitor = 100;
    float weaponCooldown = 0;
    float hitTimer = 0;        // shields recharge again at 0; a destroyed pilot respawns at 0
    int32_t entityNumber = 0;  // 0 the own ship; any other value a ship other than the own
    uint8_t alive = 1;
    uint32_t powerUpKind = 0;  // 1 scatter, 2 rapid, 3 shield; 0 none
    float powerUpTime = 0;
    uint8_t thrust = 0;
    uint8_t reverse = 0;
    uint8_t boost = 0;
    float contactCooldown = 0;
    float firepower = 1.0f;
    float maxHull = 70;
    float wanderX = 0;
    float wanderY = 0;
    float wanderTimer = 0;
    uint8_t engaged = 0;
    uint8_t elite = 0;         // also a hull shape flag
    uint8_t convoyThreat = 0;  // a convoy attacker of an escort instance
    uint8_t overseer = 0;      // also a hull shape flag: the large outline
    uint8_t shapeFlagB = 0;    // rigid: never the round shield shape; an obstacle to others
    float scale = 1.0f;
    int32_t specialistIndex = -1;
    uint8_t shapeKind = 255;  // 6 and 13-20 are structures
    uint8_t shapeVariant = 255;
    uint8_t hullClass = 0;  // 1-21, anything else none
    float maxShields = 100;
    uint32_t replicatedId = 0;  // the server's ship mirrored into this slot, 0 none
    uint8_t boostLock = 0;
    float shieldFlash = 0;
    float evadeTimer = 0;
    float angularVelocity = 0;
    uint8_t pursuitState = 0;
    float reactionDelay = 0;
};

}  // namespace halcyra
