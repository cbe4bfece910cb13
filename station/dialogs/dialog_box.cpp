/*
 * Lays a tint over the whole letterbox, then a filled and outlined box on top of it.
 */
#include "station/dialogs/dialog_box.h"

#include <array>

#include "render/pictures/geometry_batch.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"

namespace halcyra {

void drawDialogBox(GameClient* client, const UiRect& box, const Color& dim) {
    // Whatever is still queued must go out first, or it would land over the dim.
    flushAllLayers(client);
    const UiRect L = letterboxRect(client);
    const std::array<Vec2, 4> corners = {Vec2{L.x, L.y}, Vec2{L.x + L.width, L.y},
                                         Vec2{L.x + L.width, L.y + L.height},
                                         Vec2{L.x, L.y + L.height}};
    drawPolygon2D(client, corners, dim, 0.0f);
    drawRectOutline2D(client, box, kDialogBoxFill, 0.0f);
    drawRectOutline2D(client, box, kDialogBoxOutline, 1.0f);
}

}  // namespace halcyra
