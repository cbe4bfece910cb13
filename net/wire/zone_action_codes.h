#pragma once
// The ZoneAction request codes, in one table for the sender's rules and every caller. Codes 2 and
// 5, and every code above 21, are not requests the server takes.
#include <cstdint>

namespace halcyra {

inline constexpr uint8_t kZoneActionDock = 0;
inline constexpr uint8_t kZoneActionUndock = 1;
inline constexpr uint8_t kZoneActionInstallFromCargo = 3;  // a cargo item or an owned drive
inline constexpr uint8_t kZoneActionRecycleCargo = 4;
// The return through the unknown portal, which may go out after the zone was left through it.
inline constexpr uint8_t kZoneActionPortalReturn = 6;
inline constexpr uint8_t kZoneActionShields = 7;
inline constexpr uint8_t kZoneActionTrainingFreeForAll = 8;
inline constexpr uint8_t kZoneActionTrainingSpar = 9;
inline constexpr uint8_t kZoneActionSpectate = 10;  // 1 watches the training grounds, 0 leaves
inline constexpr uint8_t kZoneActionSystemRefit = 11;
inline constexpr uint8_t kZoneActionShieldPower = 12;
inline constexpr uint8_t kZoneActionCapacitorPower = 13;
inline constexpr uint8_t kZoneActionPowerPriority = 14;
inline constexpr uint8_t kZoneActionReleaseReservation = 15;
inline constexpr uint8_t kZoneActionCountdown = 16;
inline constexpr uint8_t kZoneActionJettisonItem = 17;
inline constexpr uint8_t kZoneActionJettisonResource = 18;
inline constexpr uint8_t kZoneActionSwapHardpoints = 19;
inline constexpr uint8_t kZoneActionLearnKnowledge = 20;
inline constexpr uint8_t kZoneActionJettisonBurst = 21;

}  // namespace halcyra
