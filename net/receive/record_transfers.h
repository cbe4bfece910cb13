#pragma once
// The state transfers that deliver whole records rather than zone lists: the sensor contact
// list, the escort mission status, the pilot name list, the server's view of the own target
// locks, items delivered into the active ship's cargo and the server health figures. Each
// replaces one held record of the network client or queues one message image; nothing is
// acknowledged. The validators of their records are here.

#include <cstdint>
#include <span>

#include "net/receive/replicated_records.h"

namespace halcyra {

inline constexpr uint32_t kPilotNameListScope = 0xFFFFFFFF;
inline constexpr size_t kMaxDeliveredItems = 50;

bool isValidPilotNameRecord(std::span<const uint8_t> record);  // 40 bytes
bool isValidTargetLockEntry(std::span<const uint8_t> entry);   // 64 bytes
// A realm health record, whose sequence must be newer than the held one's unless that is 0.
bool isValidRealmHealthRecord(std::span<const uint8_t> record, uint32_t heldSequence);

// The figures of a realm health record, in the order the record holds them. The record names
// none of them; this order is the one the server writes and the diagnostics show.
struct RealmHealthFigures {
    float realStepsPerSecond = 0;
    float stepP95Ms = 0;
    float lateStepsPercent = 0;
    float motionGapMs = 0;
    float mainCpuMsPerSecond = 0;
    float saveAgeMs = 0;
    float saveQueueMs = 0;
    uint8_t simulationLevel = 0;  // 0 OK, 1 warning, 2 late
    uint8_t networkLevel = 0;
    uint8_t savingLevel = 0;
    float realmFrameMaxMs = 0;
    float simulationMs = 0;
    float replicationMs = 0;
    float saveWorkerMs = 0;
    float realmQueueMs = 0;
    uint64_t saveFailures = 0;
    friend bool operator==(const RealmHealthFigures&, const RealmHealthFigures&) = default;
};
RealmHealthFigures readRealmHealth(const RealmHealthRecord& record);

}  // namespace halcyra
