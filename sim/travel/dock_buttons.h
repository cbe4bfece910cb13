#pragma once
// The dock or enter button shown near a dockable site in flight, and the command bar shown
// while docked.
#include <cstdint>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

bool dockButtonAvailable(const GameClient* client);
UiRect dockButtonRect(const GameClient* client);
// Whether the docked command bar is up at all, and which of its controls this station offers.
bool dockCommandBarShown(const GameClient* client);
bool dockCommandBarControlShown(const GameClient* client, int32_t control);
// Control 2 is the hangar screen's close button, in the panel frame; the rest lie in the
// letterbox.
UiRect dockCommandBarRect(const GameClient* client, int32_t control);
// The command bar's button under a point: 0 undock, 1 launch, 2 the corner undock, 3 squad;
// -1 none.
int32_t dockCommandBarButtonAt(const GameClient* client, float x, float y);
bool dockCommandBarButtonEnabled(const GameClient* client, int32_t button);

}  // namespace halcyra
