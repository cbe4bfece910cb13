#pragma once
// Entering a zone: the layout arrives and makes its instance the pending one, the client
// acknowledges the layout, the zone baseline is applied and acknowledged, and the entry grant
// makes the pending instance current. Layouts arrive as a ZoneLayoutUpdate message, as a
// transfer carrying such a message whole, or as a run-length and XOR coded layout image.
// The steps themselves are members of NetworkClient::Impl; the grant's reader is here.

#include <cstdint>
#include <span>

namespace halcyra {

// A layout transfer with this flag and a new transfer id restarts the entry even when it
// repeats the held layout.
inline constexpr uint8_t kLayoutRestartFlag = 2;

struct ZoneEntryGrant {
    uint32_t pilotId = 0;
    uint32_t instanceId = 0;
    uint32_t tick = 0;
    uint32_t layoutId = 0;
};

// True when the message is a whole ZoneEntryGranted with four non-zero ids.
bool decodeZoneEntryGranted(std::span<const uint8_t> message, ZoneEntryGrant& out);

}  // namespace halcyra
