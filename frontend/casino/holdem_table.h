#pragma once
// TANGO HOLD'EM: the ten-seat table with its seats, cards, pot, hand line and buy-in line; and
// the playing-card face, its suit pips and the chip stacks, which the lobby card uses too.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"
#include "render/ui/text_helpers.h"

namespace halcyra {

struct GameClient;
struct HoldemBlock;
enum class HoldemPhase : uint8_t;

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

// The texts of the table, into a caller's string that keeps its capacity.
std::string_view holdemPhaseName(HoldemPhase phase);
// A seat's status line: the server's text, or "Cashing out" while the seat cashes out, after the
// acting seat's seconds left; on the own seat a queued action replaces all of it.
void holdemSeatStatusText(const HoldemBlock& holdem, size_t seat, std::string* out);
// The phase name, " · HAND " and the hand number.
void holdemHandLine(const HoldemBlock& holdem, std::string* out);
// The line between the buy-in buttons: the reservation when one is held, else the chosen buy-in.
void holdemBuyInLine(const HoldemBlock& holdem, uint32_t buyIn, std::string* out);

// How an amount is stacked: one stack below 100, two below 1000, else three, and the chips of
// each (2 to 5).
struct ChipStacks {
    uint8_t count = 0;
    std::array<uint8_t, 3> chips{};
};
ChipStacks chipStacksOf(uint64_t amount);

}  // namespace halcyra
