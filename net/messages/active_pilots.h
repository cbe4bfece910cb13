#pragma once
// The roster of connected pilots as the ACTIVE PILOTS overlay reads it: the held pilot name
// records of the server's pilot list, one 40-byte record per pilot, already checked whole when
// the list arrived.

#include <cstdint>
#include <string_view>

#include "net/receive/replicated_records.h"

namespace halcyra {

// Where a pilot is, by the record's mode byte.
inline constexpr uint8_t kPilotInModeSelect = 0;
inline constexpr uint8_t kPilotInSpaceCrawl = 1;
inline constexpr uint8_t kPilotInEscortInstance = 2;
inline constexpr uint8_t kPilotInCasino = 3;
// Flag bit: the hostility rule applies to this pilot.
inline constexpr uint8_t kPilotHostilityRuleFlag = 1;

struct ActivePilotEntry {
    uint32_t pilotId = 0;
    int32_t layerIndex = 0;  // 0-6 a frequency layer, other values a zone
    uint32_t escortInstance = 0;
    uint8_t mode = 0;
    uint8_t flags = 0;
    uint32_t carrierCode = 0;  // in units of 0.0001 THz
    std::string_view name;     // into the record, up to its zero byte
    uint16_t squad = 0;        // 0 solo
};

// The fields of one held record; the view's name lives as long as the record.
ActivePilotEntry activePilotEntry(const PilotNameRecord& record);
// A record about to be destroyed would leave the name pointing nowhere.
ActivePilotEntry activePilotEntry(PilotNameRecord&& record) = delete;

}  // namespace halcyra
