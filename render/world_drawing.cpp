#include "render/world_drawing.h"

namespace halcyra {

// Draws nothing yet: the caption box and its text style come with the world scene drawing.
// Callers already place their captions through here, so they show once it draws.
void drawWorldCaption(GameClient*, std::string_view, Vec2, const Color&) {}

}  // namespace halcyra
