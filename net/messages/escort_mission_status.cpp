/*
 * Turns the held escort mission image into plain fields with one read per fixed offset. Float
 * fields go through one of two helpers that replace NaN and infinity with 0, and the failure
 * reason, tier and lock count are capped at their highest values. It holds no state.
 */
#include "net/messages/escort_mission_status.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "rules/byte_codec.h"

namespace halcyra {

namespace {

constexpr uint8_t kUpgradeUsedBit = 1;
constexpr uint8_t kHighestTier = 2;
constexpr uint8_t kHighestFailureReason = 3;

float finiteOrZero(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

// The finite test has to come first: std::clamp returns a NaN unchanged, because both of its
// comparisons are false. An infinity also becomes 0, not the nearer limit, and every range used
// here contains 0.
float clampedFloat(float v, float low, float high) {
    return std::isfinite(v) ? std::clamp(v, low, high) : 0.0f;
}

}  // namespace

EscortMissionFields escortMissionFields(const EscortMissionStatusImage& mission) {
    const std::span m(mission);
    EscortMissionFields f;
    f.phase = loadU8<kEscortMissionPhaseAt>(m);
    f.failureReason = std::min(loadU8<kEscortMissionFailureAt>(m), kHighestFailureReason);
    f.tier = std::min(loadU8<kEscortMissionTierAt>(m), kHighestTier);
    f.missionSeconds =
        clampedFloat(loadF32<kEscortMissionSecondsAt>(m), 0.0f, kEscortMissionSecondsLimit);
    f.freighterX =
        clampedFloat(loadF32<kEscortMissionFreighterAt>(m), -kFreighterLimitX, kFreighterLimitX);
    f.freighterY = clampedFloat(loadF32<kEscortMissionFreighterAt + 4>(m), -kFreighterLimitY,
                                kFreighterLimitY);
    f.freighterVelocityX = finiteOrZero(loadF32<kEscortMissionFreighterAt + 8>(m));
    f.freighterVelocityY = finiteOrZero(loadF32<kEscortMissionFreighterAt + 12>(m));
    // Each maximum is decoded before its current value, which it bounds: shields of 800 under a
    // maximum of 500 become 500, and a NaN maximum takes them to 0.
    f.maxShields = clampedFloat(loadF32<kEscortMissionMaxShieldsAt>(m), 0.0f, kFreighterStatLimit);
    f.shields = clampedFloat(loadF32<kEscortMissionShieldsAt>(m), 0.0f, f.maxShields);
    f.maxHull = clampedFloat(loadF32<kEscortMissionMaxHullAt>(m), 0.0f, kFreighterStatLimit);
    f.hull = clampedFloat(loadF32<kEscortMissionHullAt>(m), 0.0f, f.maxHull);
    f.fraction = clampedFloat(loadF32<kEscortMissionFractionAt>(m), 0.0f, 1.0f);
    f.underAttack = loadU8<kEscortMissionUnderAttackAt>(m) != 0;
    f.upgradeTaken = (loadU8<kEscortMissionUpgradeAt>(m) & kUpgradeUsedBit) != 0;
    f.resultsRecorded = loadU8<kEscortMissionRecordedAt>(m) != 0;
    f.enemyLocks = std::min(loadU8<kEscortMissionLockCountAt>(m), kEscortLockCountLimit);
    return f;
}

}  // namespace halcyra
