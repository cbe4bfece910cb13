#pragma once
// The server's escort mission status as the client reads it: one view over the held 88-byte
// image, so every reader decodes the same offsets. The image passed its validator when it
// arrived; the view still clamps what it hands out (non-finite floats become 0, values are kept
// within the ranges the validator allows), so a hand-made or damaged image cannot reach a
// drawing as a NaN or an out-of-range count.
#include <cstdint>

#include "net/network_client.h"

namespace halcyra {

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
    uint8_t tier = 0;
    float missionSeconds = 0;  // remaining
    float freighterX = 0;
    float freighterY = 0;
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
