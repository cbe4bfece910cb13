#pragma once
// The two icon buttons in the top right corner of a window: full screen or windowed, and the
// second display. The drawing and the click handling share the rectangles below.
#include <cstdint>

#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// How many buttons the window of the current pass shows: 1 on the companion window; on the main
// window 2 when a second monitor is there or the companion display is wanted, else 1.
int32_t displayMenuButtonCount(const GameClient* client);
// Button 0 (full screen) or 1 (second display) of the window of the current pass.
UiRect displayMenuButtonRect(const GameClient* client, int32_t button);
// The button under the point (edges included), -1 none.
int32_t displayMenuButtonAt(const GameClient* client, float x, float y);
// The pressed button of the window of the current pass.
int32_t& displayMenuPressedButton(GameClient* client);

// The tooltip of a button for the window's present state.
const char* displayMenuTooltip(const GameClient* client, int32_t button);

// One icon stroke, from and to given as fractions of the button rectangle.
struct DialogLineContext {
    UiRect rect;
    float width;
    Color colour;
};
void drawDialogLine(GameClient* client, const DialogLineContext& line, Vec2 from, Vec2 to);

// Draws the buttons of the window of the current pass on the main overlay, and flushes.
void drawDisplayMenu(GameClient* client);

}  // namespace halcyra
