#pragma once
// Drawing shared by every world layer: captions that stand beside world objects.
#include <string_view>

#include "render/kit/triangle_batch.h"

namespace halcyra {

struct GameClient;

// A caption centred on a screen point.
void drawWorldCaption(GameClient* client, std::string_view text, Vec2 point, const Color& colour);

}  // namespace halcyra
