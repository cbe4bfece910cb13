#pragma once
// Where the bet spots of the casino tables lie, as fractions of the letterbox rectangle: the
// roulette spots, the derby's runner rows and pair cells, and the keno numbers. The tables draw
// them and the hit test finds them through these same functions.

#include <cstddef>
#include <cstdint>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// Roulette. Kind 0 straight (number 0..37, 37 the "00"), kinds 1..12 the outside bets; the
// splits are bet table entries 50..111.
inline constexpr size_t kRouletteFirstSplit = 50;
inline constexpr size_t kRouletteFirstZeroSplit = 107;
UiRect rouletteBetFraction(uint8_t kind, uint8_t number);
UiRect rouletteSplitFraction(size_t index);
// Either of the two above for bet table entry 0..111.
UiRect rouletteSpotFraction(size_t index);
// The same in window pixels.
UiRect rouletteBetRect(const GameClient* client, uint8_t kind, uint8_t number);
UiRect rouletteSplitRect(const GameClient* client, size_t index);
bool isRouletteRed(uint8_t number);

// Derby. Bet indexes 0..7 the runners to win, 8..35 the unordered pairs; 36 is no bet.
inline constexpr uint8_t kNoDerbyBet = 36;
uint8_t derbyPairBetIndex(uint8_t a, uint8_t b);
UiRect derbySingleRowFraction(size_t runner);
UiRect derbyPairCellFraction(size_t a, size_t b);

// Keno number 1..80.
UiRect kenoNumberFraction(uint8_t number);

}  // namespace halcyra
