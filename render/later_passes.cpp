#include "render/later_passes.h"

#include "client/game_client.h"
#include "render/frame_composer.h"
#include "render/ui_layout.h"

namespace halcyra {

// The whole-frame screens present by themselves; until they draw, they still show the frame so
// the window keeps its pace.
void drawCasinoScreen(GameClient* client, bool present, bool) {
    if (present) presentFrame(client);
}

void drawCasinoEntranceSign(GameClient*, WorldPoint) {}

}  // namespace halcyra
