#include "sim/pending_timers_shields_deps.h"

#include "client/game_client.h"
#include "net/zone_layout.h"
#include "sim/docking.h"
#include "sim/pending_command_deps.h"

namespace halcyra {

bool isDockedAtForgeOrNexus(const GameClient* client) {
    return isDockedAtForge(client) || isDockedAtNexus(client);
}
void closeOverlays(GameClient*) {}
bool isInSurfaceSystem(const GameClient* client) {
    const ZoneLayout* layout = client->network.zoneLayout();
    return client->onlineMode && layout && layout->zoneClass == 2 && client->riftDepth == 0 &&
           client->zoneTransitionState == 0;
}
bool isShipSystemsControlEnabled(const GameClient*, int32_t) {
    return true;
}
bool isEscortLobbyRowEnabled(const GameClient*, int32_t) {
    return true;
}
std::vector<OwnedDrive> listOwnedDrives(const GameClient*) {
    return {};
}

}  // namespace halcyra
