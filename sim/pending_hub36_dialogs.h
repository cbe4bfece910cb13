#pragma once
// Stand-ins for what the docked dialogs call of the inventory panel hit tests until they are
// built.

#include <cstdint>

namespace halcyra {

struct GameClient;

// The row of the open item action menu under the mouse, -1 none.
int32_t itemActionMenuHitTest(const GameClient* client);

}  // namespace halcyra
