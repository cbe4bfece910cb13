/*
 * Unpacks one fixed-layout pilot record into an ActivePilotEntry, reading each field at its byte
 * offset.
 */
#include "net/messages/active_pilots.h"

#include <cstring>

#include "net/receive/zone_transfers.h"

namespace halcyra {

namespace {
constexpr size_t kNameAt = 18;
// The name fills bytes 18 to 37, so the squad field follows at 38.
constexpr size_t kNameBytes = 20;
}  // namespace

ActivePilotEntry activePilotEntry(const PilotNameRecord& record) {
    ActivePilotEntry e;
    e.pilotId = recordU32(record, 0);
    e.layerIndex = static_cast<int32_t>(recordU32(record, 4));
    e.escortInstance = recordU32(record, 8);
    e.mode = record[12];
    e.flags = record[13];
    e.carrierCode = recordU32(record, 14);
    const char* name = reinterpret_cast<const char*>(record.data() + kNameAt);
    // A name using all 20 bytes has no NUL, so strnlen stops at the field's end.
    e.name = std::string_view(name, strnlen(name, kNameBytes));
    e.squad = recordU16(record, 38);
    return e;
}

}  // namespace halcyra
