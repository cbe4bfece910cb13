#pragma once
// KILO KENO: the number board with the pilot's picks and the revealed hits, the pay table for the
// ticket size, the drawn-ball column and the result lines. The numbers' rectangles are in
// casino_spots.h, shared with the hit test.

#include <cstdint>
#include <string>
#include <string_view>

#include "net/messages/casino_table.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;
struct CasinoTableView;
struct KenoBlock;

// Draws the keno page, R being the letterbox rectangle.
void drawKenoBoard(GameClient* client, const CasinoTableView& table, const UiRect& R);

// The last ticket as the reveal's record, for the keno rules that read it.
KenoDraw kenoDrawOf(const KenoBlock& keno);
// Seconds since the newest drawn number appeared (0 with none shown), and the pulse of its cell:
// a flicker fading over 1.2 s while the reveal runs, 0 otherwise.
float kenoSinceLatestNumber(const KenoBlock& keno);
float kenoRevealPulse(const KenoBlock& keno);

// What a number cell shows: revealed, revealed and on the last ticket, picked for the next one.
struct KenoCell {
    bool drawn = false;
    bool hit = false;
    bool picked = false;
};
KenoCell kenoCellOf(const GameClient* client, const KenoBlock& keno, uint8_t number);

// The pay table's ticket: the last ticket's size and wager, else the pilot's picks (the quick-pick
// count while fewer than 3 are picked) and chip.
struct KenoPayTable {
    uint8_t picks = 0;
    uint32_t wager = 0;
    bool lastTicket = false;
};
KenoPayTable kenoPayTableOf(const GameClient* client, const KenoBlock& keno);
// The texts of the board, into a caller's string that keeps its capacity.
void kenoPayCaption(const KenoBlock& keno, const KenoPayTable& pay, std::string* out);
void kenoStatusText(const KenoBlock& keno, std::string* out);
std::string_view kenoFooterText(const KenoBlock& keno);

}  // namespace halcyra
