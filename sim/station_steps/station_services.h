#pragma once
// sim/station_steps/: the docked locations' per-frame steps: depot boards, hangar stores, the
// market and the forge, the station services menu, the hold's capacity. May include: client/, the
// other game folders and the shell's services, the lower libraries.
//
// The station services menu of resource depots, mining depots and training grounds: where its
// buttons lie, which one a click hits and which of them the pilot may use now.

#include <cstdint>

#include "render/ui/ui_layout.h"

namespace halcyra {

struct GameClient;

inline constexpr int kStationServiceCount = 10;
inline constexpr int kServiceDeliver = 3;
inline constexpr int kServiceAbandon = 4;
inline constexpr int kServiceRefresh = 5;
inline constexpr int kServiceEscortContracts = 6;
inline constexpr int kServiceTrainingFirst = 7;

// The server's clock in seconds as this client estimates it: the clock the kept depot board was
// stamped with plus the whole seconds counted since it arrived; 0 without a board.
uint64_t estimatedServerClock(const GameClient* client);
UiRect stationServiceRect(const GameClient* client, int service);
// The service under (x, y), or -1.
int handleStationServicesClick(const GameClient* client, float x, float y);
bool isStationServiceAvailable(const GameClient* client, int service);

}  // namespace halcyra
