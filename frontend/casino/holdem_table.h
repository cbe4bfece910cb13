#pragma once
// TANGO HOLD'EM: the ten-seat table with its seats, cards, pot, hand line and buy-in line; and
// the playing-card face, its suit pips and the chip stacks, which the lobby card uses too.

#include <cstdint>

#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"
#include "render/text_helpers.h"

namespace halcyra {

struct GameClient;
struct HoldemBlock;

// Draws the hold'em page; positions are fractions of `table` (the letterbox rectangle).
void drawHoldemTable(GameClient* client, const HoldemBlock& holdem, const UiRect& table);
// One card at fractions `card` of `rect`: a face for codes 0..51, the back above; a dimmed face
// is covered with a shade once its texts are drawn.
void drawCardFace(GameClient* client, const UiRect& rect, const RectFraction& card, uint8_t code,
                  bool dimmed);
// One suit pip (0 spades, 1 hearts, 2 diamonds, 3 clubs) at fractions `pip` of the card.
void drawCardSuit(GameClient* client, const UiRect& card, const RectFraction& pip, uint8_t suit,
                  const Color& colour);
// The chips of `amount` at `point` (fractions of `rect`), chip radius `chipScale` of its height.
void drawChipStack(GameClient* client, const UiRect& rect, Vec2 point, uint64_t amount,
                   float chipScale);

}  // namespace halcyra
