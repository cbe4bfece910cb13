#pragma once
// The state transfers that deliver whole records rather than zone lists: the sensor contact
// list, the escort mission status, the pilot name list, the server's view of the own target
// locks, items delivered into the active ship's cargo and the server health figures. Each
// replaces one held record of the network client or queues one message image; nothing is
// acknowledged. The validators of their records are here.

#include <cstdint>
#include <span>

#include "net/replicated_records.h"

namespace halcyra {

inline constexpr uint32_t kPilotNameListScope = 0xFFFFFFFF;
inline constexpr size_t kMaxDeliveredItems = 50;

bool isValidPilotNameRecord(std::span<const uint8_t> record);  // 40 bytes
bool isValidTargetLockEntry(std::span<const uint8_t> entry);   // 64 bytes
// A realm health record, whose sequence must be newer than the held one's unless that is 0.
bool isValidRealmHealthRecord(std::span<const uint8_t> record, uint32_t heldSequence);

}  // namespace halcyra
