/*
 * Centres a caption on a screen point by laying a text box of 0.64 by 0.04 HUD units around it, so
 * the box scales with the client size.
 */
#include "render/world/world_drawing.h"

#include "client/game_client.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"

namespace halcyra {

void drawWorldCaption(GameClient* client, std::string_view text, Vec2 point, const Color& colour) {
    const float u =
        hudUnit(static_cast<float>(client->clientWidth), static_cast<float>(client->clientHeight));
    const UiRect box{point.x - 0.32f * u, point.y - 0.02f * u, 0.64f * u, 0.04f * u};
    drawTextInRect(client, text, box, {0.0f, 0.0f, 1.0f, 1.0f}, TextStyle::Regular14, colour,
                   TextAlign::Centre, false);
}

}  // namespace halcyra
