#pragma once
// Watching a training match from the stands: everything beyond the arena shaded, a header naming
// what is watched and how to steer the camera, and the OVERVIEW and RETURN buttons, whose
// rectangles the spectator's input routing hit-tests.
#include <array>

#include "render/kit/ui_rect.h"
#include "render/ui/button_widget.h"

namespace halcyra {

struct GameClient;

// The four strips of the client area outside the arena as the camera shows it: above, below,
// left and right of it. A strip the arena leaves no room for is empty.
std::array<UiRect, 4> spectatorShadeStrips(const GameClient* client);
// Button 0 returns to the whole arena, button 1 stops watching.
UiRect spectatorBarButtonRect(const GameClient* client, int button);
ButtonState spectatorBarButtonState(const GameClient* client, int button);

void drawSpectatorOverlay(GameClient* client);

}  // namespace halcyra
