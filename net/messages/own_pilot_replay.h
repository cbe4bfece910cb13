#pragma once
// The server's own-pilot record as the own-ship reconciliation reads it: the pose the server
// flew the own ship to, the last flight input it had applied, and the ship's state besides.

#include <array>
#include <cstdint>

#include "net/receive/replicated_records.h"

namespace halcyra {

// Bits of the record's flag byte.
inline constexpr uint8_t kOwnPilotAlive = 0x01;
inline constexpr uint8_t kOwnPilotThrust = 0x02;
inline constexpr uint8_t kOwnPilotReverse = 0x04;
inline constexpr uint8_t kOwnPilotBoost = 0x08;
inline constexpr uint8_t kOwnPilotDocked = 0x10;
inline constexpr uint8_t kOwnPilotCloaked = 0x20;
inline constexpr uint8_t kOwnPilotShieldsDisarmed = 0x40;
inline constexpr uint8_t kOwnPilotShieldsAwaitClearance = 0x80;

// Training grounds, the record's pilot state byte.
inline constexpr uint8_t kTrainingNone = 0;
inline constexpr uint8_t kTrainingFreeForAll = 1;
inline constexpr uint8_t kTrainingSparring = 2;

struct OwnPilotFields {
    uint8_t boostLocked = 0;
    uint8_t trainingState = 0;  // kTraining*
    uint8_t engineState = 0;    // non-zero: the pose is the server's alone, never replayed
    float orientationSeconds = 0;
    float exitSeconds = 0;
    uint32_t appliedInputSequence = 0;
    float x = 0;
    float y = 0;
    float vx = 0;
    float vy = 0;
    float heading = 0;
    float turnRate = 0;
    float shields = 0;
    float hull = 0;
    float capacitor = 0;
    float maxShields = 0;
    float maxHull = 0;
    float maxCapacitor = 0;
    std::array<uint8_t, 4> hullDesign{};
    uint8_t flags = 0;
    uint16_t squadNumber = 0;
};

// The fields of a record that passed the pilot-state checks when it arrived.
OwnPilotFields readOwnPilotState(const BaselinePilot& record);

}  // namespace halcyra
