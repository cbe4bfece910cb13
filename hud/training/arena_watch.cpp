/*
 * Draws the view of a training match from the stands: the shade around the arena, then the header
 * with its hint and two buttons on top. The shade follows the camera and covers the whole client
 * area, while the header and buttons are placed in the letterbox. The buttons' rectangles and
 * states come from functions of their own, so that drawing and hit-testing use the same geometry.
 */
#include "hud/training/arena_watch.h"

#include <algorithm>

#include "client/game_client.h"
#include "hud/training/training_texts.h"
#include "render/camera.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "sim/missions/training_arena.h"

namespace halcyra {

namespace {

using namespace training_look;

}  // namespace

std::array<UiRect, 4> spectatorShadeStrips(const GameClient* client) {
    const float W = static_cast<float>(client->clientWidth);
    const float H = static_cast<float>(client->clientHeight);
    const WorldPoint c = trainingGroundsLayout(client).centre;
    // Two opposite corners are enough as long as the view is not rotated. Taking the smaller and
    // larger of each coordinate below makes the result independent of which way the screen axes
    // run.
    const Vec2 a = worldToScreen(client, {c.x - kArenaHalfX, c.y - kArenaHalfY});
    const Vec2 b = worldToScreen(client, {c.x + kArenaHalfX, c.y + kArenaHalfY});
    // Clamping keeps the strips inside the window and their sizes from going negative. An arena
    // wholly off to the left gives left = right = 0, and the right strip then covers the full
    // width.
    const float left = std::clamp(std::min(a.x, b.x), 0.0f, W);
    const float right = std::clamp(std::max(a.x, b.x), 0.0f, W);
    const float top = std::clamp(std::min(a.y, b.y), 0.0f, H);
    const float bottom = std::clamp(std::max(a.y, b.y), 0.0f, H);
    // The upper and lower strips take the full width and the side strips only the height between
    // them, so none overlap. In a 1000 by 600 window with the arena at 200 to 900 and 50 to 550,
    // the side strips are 200 and 100 wide and 500 high.
    return {{{0.0f, 0.0f, W, top},
             {0.0f, bottom, W, H - bottom},
             {0.0f, top, left, bottom - top},
             {right, top, W - right, bottom - top}}};
}

UiRect spectatorBarButtonRect(const GameClient* client, int button) {
    return subRect(letterboxRect(client), kSpectator.buttonRects[button == 0 ? 0 : 1]);
}

ButtonState spectatorBarButtonState(const GameClient* client, int button) {
    // The pointer is tested first, so a pressed button looks normal again once the pointer leaves
    // it.
    if (!pointerIn(client, spectatorBarButtonRect(client, button))) return ButtonState::Normal;
    return client->spectatorBarPressed == button ? ButtonState::Pressed : ButtonState::Hover;
}

void drawSpectatorOverlay(GameClient* client) {
    for (const UiRect& strip : spectatorShadeStrips(client)) {
        if (strip.width > 0.0f && strip.height > 0.0f)
            drawFilledRect(client, {strip.x, strip.y}, strip.width, strip.height, kBackdrop);
    }
    const UiRect L = letterboxRect(client);
    const UiRect header = subRect(L, kSpectator.header);
    drawFilledRect(client, {header.x, header.y}, header.width, header.height,
                   kSpectator.headerFill);
    drawTextInRect(client, kSpectator.titleText, L, kSpectator.title, TextStyle::Semibold14, kPale,
                   TextAlign::Leading, false);
    drawTextInRect(client,
                   client->spectatorFollowPilot != 0 ? kSpectator.following : kSpectator.controls,
                   L, kSpectator.hint, TextStyle::Regular12, kGreyCyan, TextAlign::Leading, false);
    for (int button = 0; button < 2; ++button) {
        drawButton(client, spectatorBarButtonRect(client, button),
                   kSpectator.buttons[static_cast<size_t>(button)], ButtonStyle::ChamferedSteel,
                   spectatorBarButtonState(client, button), L.height, 0.0f, true, 1.0f, {});
    }
}

}  // namespace halcyra
