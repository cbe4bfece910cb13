#pragma once
// Pilot records of the ACTIVE PILOTS roster built from their fields, and a client online in the
// world with the overlay open on a 1920 x 1080 client area.
#include <cstring>
#include <string_view>

#include "client/game_client.h"
#include "net/messages/active_pilots.h"
#include "rules/byte_codec.h"
#include "tests/support/network_client_access.h"

namespace halcyra::testing {

inline constexpr uint32_t kRosterOwnPilot = 500;
inline constexpr uint16_t kRosterOwnSquad = 42;

inline PilotNameRecord pilotRecord(uint32_t id, std::string_view name, uint8_t mode = 1,
                                   int32_t layer = 0, uint32_t code = 11840, uint8_t flags = 0,
                                   uint16_t squad = 0, uint32_t escort = 0) {
    PilotNameRecord r{};
    ByteWriter out(r);
    out.u32(id);
    out.u32(static_cast<uint32_t>(layer));
    out.u32(escort);
    out.u8(mode);
    out.u8(flags);
    out.u32(code);
    std::memcpy(r.data() + 18, name.data(), name.size() < 19 ? name.size() : 19);
    ByteWriter(std::span<uint8_t>(r).subspan(38)).u16(squad);
    return r;
}

inline void openRosterOnline(GameClient& client) {
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);
    client.outOfWorld = 0;
    client.frontScreen = 0;
    client.clientWidth = 1920;
    client.clientHeight = 1080;
    client.entities[0].alive = 1;
    client.networkStarted = 1;
    client.activePilotsOpen = 1;
    net.connectionState = ConnectionState::NetOnline;
    net.ownPilotId = kRosterOwnPilot;
    net.ownSquadNumber = kRosterOwnSquad;
}

}  // namespace halcyra::testing
