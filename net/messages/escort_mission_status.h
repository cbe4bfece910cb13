#pragma once
// The server's escort mission status as the client reads it: one view over the held 88-byte
// image, so every reader decodes the same offsets. The image passed its validator when it
// arrived; the view still clamps what it hands out (non-finite floats become 0, values are kept
// within the ranges the validator allows), so a hand-made or damaged image cannot reach a
// drawing as a NaN or an out-of-range count.
#include <cstddef>
#include <cstdint>

#include "net/network_client.h"

namespace halcyra {

// Where the fields lie in the 88-byte image (for whoever writes one, as the tests do).
inline constexpr size_t kEscortMissionPhaseAt = 16;
inline constexpr size_t kEscortMissionFailureAt = 17;
inline constexpr size_t kEscortMissionSecondsAt = 20;
inline constexpr size_t kEscortMissionFreighterAt = 24;  // x, y, then the velocity's x, y
inline constexpr size_t kEscortMissionShieldsAt = 40;
inline constexpr size_t kEscortMissionMaxShieldsAt = 44;
inline constexpr size_t kEscortMissionHullAt = 48;
inline constexpr size_t kEscortMissionMaxHullAt = 52;
inline constexpr size_t kEscortMissionFractionAt = 60;
inline constexpr size_t kEscortMissionUnderAttackAt = 77;
inline constexpr size_t kEscortMissionTierAt = 79;
inline constexpr size_t kEscortMissionUpgradeAt = 80;  // bit 0: the free upgrade is taken
inline constexpr size_t kEscortMissionRecordedAt = 81;
inline constexpr size_t kEscortMissionLockCountAt = 87;

inline constexpr uint8_t kEscortPhaseWaiting = 0;
inline constexpr uint8_t kEscortPhaseRunning = 1;
inline constexpr uint8_t kEscortPhaseDelivered = 2;
inline constexpr uint8_t kEscortPhaseFailed = 3;
inline constexpr float kEscortMissionSecondsLimit = 780.5f;
inline constexpr float kFreighterLimitX = 25100.0f;
inline constexpr float kFreighterLimitY = 14100.0f;
inline constexpr float kFreighterStatLimit = 10000.0f;
// Locks on the freighter: at most one per other zone entity slot.
inline constexpr uint8_t kEscortLockCountLimit = 177;

struct EscortMissionFields {
    uint8_t phase = 0;
    uint8_t failureReason = 0;  // 1 freighter destroyed, 2 deadline expired, 3 escort lost
    uint8_t tier = 0;
    float missionSeconds = 0;  // remaining
    float freighterX = 0;
    float freighterY = 0;
    float freighterVelocityX = 0;
    float freighterVelocityY = 0;
    float shields = 0;
    float maxShields = 0;
    float hull = 0;
    float maxHull = 0;
    float fraction = 0;  // of the convoy's cargo still carried, 0-1
    bool underAttack = false;
    bool upgradeTaken = false;     // the pilot's free upgrade is used
    bool resultsRecorded = false;  // the run's results are final
    uint8_t enemyLocks = 0;
};

EscortMissionFields escortMissionFields(const EscortMissionStatusImage& mission);

// Delivered or failed: the run is over.
inline bool escortMissionEnded(const EscortMissionFields& m) {
    return m.phase == kEscortPhaseDelivered || m.phase == kEscortPhaseFailed;
}

}  // namespace halcyra
