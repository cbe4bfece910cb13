#pragma once
// ROMEO ROULETTE: the shared double-zero wheel, the spin, the recent results, the pilot's wager
// and payout, and the betting table with the pilot's own chips. The spots' rectangles are in
// casino_spots.h, shared with the hit test.

namespace halcyra {

struct GameClient;
struct CasinoTableView;

// Draws the roulette page (page 3) of the casino screen.
void drawRouletteTable(GameClient* client, const CasinoTableView& table);

}  // namespace halcyra
