#include "sim/pending_input_commands_deps.h"

#include "client/game_client.h"

namespace halcyra {

void openStationTab(GameClient* client, int32_t page) {
    client->stationPage = page;
}
void installCargoItem(GameClient*) {}
void recycleSelectedCargoItem(GameClient*) {}
void closeSlotChooser(GameClient*) {}
bool isZoneMapAvailable(const GameClient*) {
    return false;
}

int32_t hitTestZoneChartPanel(const GameClient*, float, float) {
    return -1;
}
UiRect zoneChartOverlayRect(const GameClient* client) {
    return UiRect{0, 0, static_cast<float>(client->clientWidth),
                  static_cast<float>(client->clientHeight)};
}

}  // namespace halcyra
