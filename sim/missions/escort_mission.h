#pragma once
// sim/missions/: escort missions and their freighter, the training grounds' arena and sparring
// results. May include: client/, the other game folders and the shell's services, the lower
// libraries.
//
// Escort missions as the client sees them through the server's lobby and mission records: the
// entry price, who leads the lobby, whether the escort screen is up or the run is over, the
// escort panel's elements (rectangles, which are enabled, the hit test) and the convoy's route.
#include <cstddef>
#include <cstdint>
#include <span>

#include "net/messages/escort_mission_status.h"
#include "render/kit/ui_rect.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;

// The fields of the server's lobby members that the client reads (the mission record's are read
// through its view).
inline constexpr size_t kEscortMemberReadyAt = 4;
inline constexpr size_t kEscortMemberNameAt = 5;
inline constexpr size_t kEscortMemberShipAt = 25;

// Escort panel elements: 0-2 difficulty, 3-5 temporary ship, 6 ready, 7 leave, 8-10 free
// upgrade, 11 return after the run, 12 open and 13 close the upgrade panel.
inline constexpr int32_t kEscortElementCount = 14;

// The BURST a pilot pays to join a run of `tier` (0-2) in temporary ship `ship` (0-2).
uint32_t escortEntryPrice(uint8_t tier, uint8_t ship);
// The rental part of that price for temporary ship `ship` (0-2), 0 for any other.
uint32_t escortShipRental(uint8_t ship);
// The BURST a delivered run of `tier` (0-2) pays, 0 for any other.
uint32_t escortDeliveryPayout(uint8_t tier);
uint8_t currentEscortTier(const GameClient* client);
bool isEscortLobbyLeader(const GameClient* client);
// The own lobby member's temporary ship choice; 0 when the pilot is not listed.
uint8_t ownEscortReadyFlag(const GameClient* client);

// The escort screen (lobby, upgrade panel or the run's results) is up.
bool isEscortMissionUnderway(const GameClient* client);
// In the world in escort mode with the run delivered or failed.
bool isEscortMissionOver(const GameClient* client);

bool isEscortElementEnabled(const GameClient* client, int32_t element);
// The element's rectangle in fractions of the letterboxed 16:9 area; empty for an unknown one.
UiRect escortElementRect(int32_t element);
// The element under the client-pixel point, -1 none.
int32_t escortLobbyHitTest(const GameClient* client, float x, float y);

// The convoy route's dock points, in route order.
std::span<const WorldPoint> escortRoutePoints(const GameClient* client);

}  // namespace halcyra
