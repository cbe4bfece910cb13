/*
 * Writes lobby and mission records directly into the client's network state, at the byte offsets
 * the screens read, so a test needs no server. A lobby is made by building members with
 * escortMember and handing them to holdEscortLobby; a mission is described by a HeldMission and
 * stored by holdEscortMission.
 */
#pragma once
// The server's escort records as the escort screens read them, put straight into a client's
// network state, and the label colours of the rows.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "client/game_client.h"
#include "render/kit/triangle_batch.h"
#include "sim/missions/escort_mission.h"
#include "tests/support/network_client_access.h"

namespace halcyra::testing {

inline constexpr uint32_t kEscortOwnPilot = 501;

// Starts from an all-zero record, so the bytes after a short name stay zero. The name must fit the
// record's name field; the longest used by these tests has 16 characters.
inline EscortLobbyMember escortMember(uint32_t pilot, std::string_view name, uint8_t ship,
                                      bool ready) {
    EscortLobbyMember m{};
    std::memcpy(m.data(), &pilot, 4);
    m[kEscortMemberReadyAt] = ready ? 1 : 0;
    std::memcpy(m.data() + kEscortMemberNameAt, name.data(), name.size());
    m[kEscortMemberShipAt] = ship;
    return m;
}

// Replaces the whole member list but leaves the client's own ready flag and the wallet alone;
// callers set those themselves.
inline void holdEscortLobby(GameClient& client, uint8_t tier,
                            std::vector<EscortLobbyMember> members) {
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);
    net.ownPilotId = kEscortOwnPilot;
    net.escortLobbyPresent = 1;
    net.escortLobby[16] = tier;
    net.escortLobbyMembers = std::move(members);
}

struct HeldMission {
    uint8_t phase = kEscortPhaseRunning;
    uint8_t failure = 0;
    uint8_t tier = 0;
    uint8_t upgradeUsed = 0;
    uint8_t recorded = 0;
};

// Writes all five fields each time, so a field the caller leaves out returns to its HeldMission
// default and nothing carries over from an earlier case.
inline void holdEscortMission(GameClient& client, const HeldMission& f) {
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);
    net.escortMissionPresent = 1;
    net.escortMission[kEscortMissionPhaseAt] = f.phase;
    net.escortMission[kEscortMissionFailureAt] = f.failure;
    net.escortMission[kEscortMissionTierAt] = f.tier;
    net.escortMission[kEscortMissionUpgradeAt] = f.upgradeUsed;
    net.escortMission[kEscortMissionRecordedAt] = f.recorded;
}

// The label colours of an enabled and a disabled row.
inline constexpr Color kEnabledRowLabel{0.85f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kDisabledRowLabel{0.35f, 0.58f, 0.68f, 1.0f};

}  // namespace halcyra::testing
