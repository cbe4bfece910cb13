#pragma once
// Server messages of trade and production, chat, the mode lobby and escort missions, presence,
// jurisdiction, module and weapon states, container contents, navigation and sensor
// inspections. Each validator takes the whole received message and tests its length, header
// and field rules; instance binding and sequence gates that need held state are the
// dispatcher's.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "net/wire/message_framing.h"

namespace halcyra {

inline constexpr size_t kChatTextBytes = 97;
inline constexpr size_t kSharedLocationSize = 67;
inline constexpr size_t kForgeJobSize = 40;
inline constexpr size_t kMarketListingSize = 53;

using EscortLobbyMember = std::array<uint8_t, kEscortMemberSize>;

struct EscortLobbyContent {
    std::array<uint8_t, 17> head{};  // the message's first 17 bytes, header included
    std::vector<EscortLobbyMember> members;
};

// The 97-byte chat text: not empty, a NUL within it, printable before it. The chat sender
// applies the same rule.
bool isValidChatText(std::span<const uint8_t> text);
// The 67-byte shared location of a chat line: all zero when absent.
bool isValidSharedLocation(std::span<const uint8_t> location);
// One 40-byte forge job; `allowEmpty` accepts a job with id 0 whatever its other bytes.
bool isValidForgeJob(std::span<const uint8_t> job, bool allowEmpty);

bool isValidChatMessage(std::span<const uint8_t> message);          // 14
bool isValidModeResult(std::span<const uint8_t> message);           // 32
bool isValidEscortMissionStatus(std::span<const uint8_t> message);  // 35
bool isValidServerPresence(std::span<const uint8_t> message);       // 37
bool isValidJurisdictionStatus(std::span<const uint8_t> message);   // 53
bool isValidModuleStateUpdate(std::span<const uint8_t> message);    // 55
bool isValidMarketUpdate(std::span<const uint8_t> message);         // 57
bool isValidSaleResult(std::span<const uint8_t> message);           // 58
bool isValidForgeJobStatus(std::span<const uint8_t> message);       // 60
bool isValidWeaponSlotStatus(std::span<const uint8_t> message);     // 65
bool isValidContainerContents(std::span<const uint8_t> message);    // 69
bool isValidNavigationState(std::span<const uint8_t> message);      // 71
bool isValidSensorInspectResult(std::span<const uint8_t> message);  // 78

// A sensor inspection as the server answered it (78); the values mean something only where the
// availability bits say so.
struct SensorInspectReading {
    uint32_t sequence = 0;  // the request id answered
    uint32_t zoneInstance = 0;
    uint32_t targetId = 0;
    uint8_t targetKind = 0;
    uint8_t valid = 0;
    uint8_t available = 0;  // 1 hull and shields, 2 weapon figures, 4 cruise speed
    float hull = 0, hullMax = 0;
    float shields = 0, shieldsMax = 0;
    float damagePerSecond = 0;
    float cruiseSpeed = 0;
    float largestShot = 0;
};
// The fields of a whole SensorInspectResult; zeros for anything shorter.
SensorInspectReading readSensorInspectResult(std::span<const uint8_t> message);

// EscortLobbyStatus (34): true when the head, the length formula, every member, the ready
// count and the uniqueness of the pilot ids pass.
bool decodeEscortLobbyStatus(std::span<const uint8_t> message, EscortLobbyContent& out);

}  // namespace halcyra
