#include "sim/pending_input_commands_deps.h"

#include "client/game_client.h"

namespace halcyra {

void openStationTab(GameClient* client, int32_t page) {
    client->stationPage = page;
}
void closeSlotChooser(GameClient*) {}

}  // namespace halcyra
