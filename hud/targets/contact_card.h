#pragma once
// One sensor contact drawn in a rectangle: the row form of the nearby-target list and the
// inspect card, and the card form of the locked-target strip, with the lock glyph both carry.

#include <string_view>

#include "hud/targets/contact_list.h"
#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

inline constexpr int kContactCardRow = 0;
inline constexpr int kContactCardFull = 1;

void drawContactCard(GameClient* client, const SensorContact& contact, const UiRect& rect,
                     int form);
// The round lock glyph: the lock number when locked, a dot when not; `hoverable` lights it
// under the pointer.
void drawContactGlyph(GameClient* client, const UiRect& rect, ContactRef ref, bool hoverable);
// The card's small text: style 3, leading, scale 0.78, in the fractions of the card rectangle.
void drawHudText(GameClient* client, const UiRect& card, std::string_view text, float fx, float fy,
                 float fw, float fh, const Color& colour);

}  // namespace halcyra
