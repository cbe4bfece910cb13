/*
 * Turns the held mission image into plain fields, reading fixed byte offsets and bounding the
 * floats, the tier and the lock count. escortMissionFields does it in one pass and keeps no state,
 * so equal images give equal fields.
 */
#include "net/escort_mission_status.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "rules/byte_codec.h"

namespace halcyra {

namespace {

constexpr size_t kPhaseAt = 16;
constexpr size_t kSecondsAt = 20;
constexpr size_t kFreighterAt = 24;
constexpr size_t kShieldsAt = 40;
constexpr size_t kMaxShieldsAt = 44;
constexpr size_t kHullAt = 48;
constexpr size_t kMaxHullAt = 52;
constexpr size_t kFractionAt = 60;
constexpr size_t kUnderAttackAt = 77;
constexpr size_t kTierAt = 79;
constexpr size_t kUpgradeAt = 80;
constexpr size_t kResultsAt = 81;
constexpr size_t kLockCountAt = 87;
constexpr uint8_t kUpgradeUsedBit = 1;
constexpr uint8_t kHighestTier = 2;

// The finite test comes first because std::clamp hands a NaN back unchanged. An infinity becomes 0
// too, not the nearer limit.
float clampedFloat(float v, float low, float high) {
    return std::isfinite(v) ? std::clamp(v, low, high) : 0.0f;
}

}  // namespace

EscortMissionFields escortMissionFields(const EscortMissionStatusImage& mission) {
    const std::span m(mission);
    EscortMissionFields f;
    // The phase is passed on unbounded; a value above 3 counts as not ended in escortMissionEnded.
    f.phase = loadU8<kPhaseAt>(m);
    f.tier = std::min(loadU8<kTierAt>(m), kHighestTier);
    f.missionSeconds = clampedFloat(loadF32<kSecondsAt>(m), 0.0f, kEscortMissionSecondsLimit);
    f.freighterX = clampedFloat(loadF32<kFreighterAt>(m), -kFreighterLimitX, kFreighterLimitX);
    f.freighterY = clampedFloat(loadF32<kFreighterAt + 4>(m), -kFreighterLimitY, kFreighterLimitY);
    // Each maximum is bounded before its current value, which it limits: shields of 150 with a
    // maximum of 100 read as 100.
    f.maxShields = clampedFloat(loadF32<kMaxShieldsAt>(m), 0.0f, kFreighterStatLimit);
    f.shields = clampedFloat(loadF32<kShieldsAt>(m), 0.0f, f.maxShields);
    f.maxHull = clampedFloat(loadF32<kMaxHullAt>(m), 0.0f, kFreighterStatLimit);
    f.hull = clampedFloat(loadF32<kHullAt>(m), 0.0f, f.maxHull);
    f.fraction = clampedFloat(loadF32<kFractionAt>(m), 0.0f, 1.0f);
    f.underAttack = loadU8<kUnderAttackAt>(m) != 0;
    f.upgradeTaken = (loadU8<kUpgradeAt>(m) & kUpgradeUsedBit) != 0;
    f.resultsRecorded = loadU8<kResultsAt>(m) != 0;
    f.enemyLocks = std::min(loadU8<kLockCountAt>(m), kEscortLockCountLimit);
    return f;
}

}  // namespace halcyra
