#pragma once
// A headless client with a class-1 own ship in the open wrapping zone, a plain performance
// record and a recorded stream of pilot-like inputs.

#include <cstdint>
#include <cstring>
#include <vector>

#include "client/game_client.h"
#include "rules/ship_performance.h"
#include "sim/flight/flight_model.h"

namespace halcyra::testing {

struct FlightWorld {
    FlightWorld() {
        zoneBounds = kOpenZoneBounds;
        client.activeShipClass = 1;
        for (ZoneEntity& e : client.entities)
            e.alive = 0;
        client.entities[0].alive = 1;
    }
    WorldObstacle& rock(float x, float y, float radius) {
        WorldObstacle o;
        o.x = x;
        o.y = y;
        o.radius = radius;
        o.active = 1;
        o.placed = 1;
        o.shapeKind = 3;
        client.obstacles.push_back(o);
        return client.obstacles.back();
    }
    GameClient client;
};

// The stock class-1 ship as the rules build it, shields armed and clear.
inline ShipPerformance stockPerformance() {
    return computeShipPerformance(ShipRecord{}, kScreenPerformanceFlags);
}

inline ShipEnergy fullEnergy() {
    ShipEnergy e;
    e.shields = 100;
    e.hull = 100;
    e.capacitor = 125;
    e.shieldCapacity = 100;
    e.hullCapacity = 100;
    e.capacitorCapacity = 125;
    return e;
}

struct RecordedInput {
    float dt;
    FlightControlBits word;
    float headingTarget;
};

// Pilot-like inputs from a fixed generator: frame times around 1/60 s, steer words with
// changing throttle and heading, now and then boost, manual turns or a brake.
inline std::vector<RecordedInput> recordedInputs(int frames, uint32_t seed) {
    std::vector<RecordedInput> out;
    uint32_t s = seed;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    };
    FlightControlBits word = kSteerMode;
    float heading = 0;
    for (int i = 0; i < frames; ++i) {
        const float dt = (0.012f + static_cast<float>(next() % 1000) * 0.00001f);
        if (i % 45 == 0) {
            const uint32_t pick = next() % 8;
            const FlightControlBits throttle = (next() % 64) << kThrottleShift;
            heading = static_cast<float>(next() % 6283) * 0.001f - 3.1415f;
            if (pick < 4) {
                word = kSteerMode | kUseHeadingTarget | throttle | (throttle ? kThrust : 0);
            } else if (pick == 4) {
                word = kSteerMode | kUseHeadingTarget | kThrust | (63u << kThrottleShift) | kBoost |
                       kKeepBoostReserve;
            } else if (pick == 5) {
                word = kThrust | kTurnPositive;
            } else if (pick == 6) {
                word = kReverse | kTurnNegative | kBoost;
            } else {
                word = kBrakeWord;
            }
        }
        out.push_back({dt, word, heading});
    }
    return out;
}

// FNV-1a over the bits of a flown state.
inline uint64_t stateHash(uint64_t h, const ShipMotion& m, const ShipEnergy& e) {
    auto fold = [&h](float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xFF;
            h *= 0x100000001b3ull;
        }
    };
    for (float v : {m.x, m.y, m.vx, m.vy, m.angle, m.angularVelocity, e.shields, e.hull,
                    e.capacitor, e.hitTimer})
        fold(v);
    h ^= m.boostLocked;
    h *= 0x100000001b3ull;
    return h;
}

}  // namespace halcyra::testing
