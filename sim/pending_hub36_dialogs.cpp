/*
 * Finds the menu row under the mouse by testing the row rectangles in index order, with the row
 * count taken from the menu state.
 */
#include "sim/pending_hub36_dialogs.h"

#include "client/game_client.h"
#include "render/ui_layout.h"
#include "station/dialogs/item_action_menu.h"

namespace halcyra {

int32_t itemActionMenuHitTest(const GameClient* client) {
    const int32_t rows = itemActionCount(client->itemMenuState);
    // The lowest matching index wins; zero rows skip the loop and give -1.
    for (int32_t i = 0; i < rows; ++i)
        if (rectContains(itemActionMenuRowRect(client, i), static_cast<float>(client->mouseX),
                         static_cast<float>(client->mouseY)))
            return i;
    return -1;
}

}  // namespace halcyra
