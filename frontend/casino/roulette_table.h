#pragma once
// ROMEO ROULETTE: the shared double-zero wheel, the spin, the recent results, the pilot's wager
// and payout, and the betting table with the pilot's own chips. The spots' rectangles are in
// casino_spots.h, shared with the hit test.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "render/kit/triangle_batch.h"

namespace halcyra {

struct GameClient;
struct CasinoTableView;
struct RouletteBlock;

inline constexpr size_t kRoulettePockets = 38;

// Draws the roulette page (page 3) of the casino screen.
void drawRouletteTable(GameClient* client, const CasinoTableView& table);

// A roulette number as the pilot reads it: "00" for 37, decimal otherwise.
std::string_view rouletteNumberText(uint8_t number);
// Its pocket and spot colour: green for the zeros, red or ink for the rest.
Color rouletteNumberColour(uint8_t number);
// Where a number sits in the wheel order, clockwise from the top; 0 for no number.
size_t rouletteWheelPosition(uint8_t number);

// The spin as drawn: progress 0..1 over the last ten seconds of the ball in play, the wheel's
// rotation and the ball's angle in radians (`clock` is the frame clock, turning the idle wheel).
float rouletteSpinProgress(const RouletteBlock& roulette);
float rouletteWheelRotation(const RouletteBlock& roulette, float clock);
float rouletteBallAngle(const RouletteBlock& roulette, float clock);

// The countdown rounded up to whole seconds followed by "s", into a kept string.
void rouletteCountdownText(float countdown, std::string* out);

}  // namespace halcyra
