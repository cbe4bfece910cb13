#pragma once
// frontend/casino/: the casino VEZE'V ORODEV: its frame and lobby, the controls and their
// rectangles, the roulette, hold'em, derby and keno pages, and the entrance sign over the casino
// station. May include: the lower libraries and the other game folders (not the shell's top).
//
// The casino screen: while the pilot is inside VEZE'V ORODEV it takes the whole main window. It
// draws the frame every page shares (title, bank line, server status, the controls, the keno
// pick menu, the comms panel) and the lobby, hands the game pages to their tables, and owns
// going back and leaving the casino.

#include <string_view>

namespace halcyra {

struct GameClient;
struct CasinoTableView;

// Draws one casino frame from `table`, or from the held table when it is null (as the composer
// always asks); presents it when `present` is set.
void drawCasinoScreen(GameClient* client, bool present, const CasinoTableView* table);
// Closes the first open thing: the keno pick menu, the comms panel, a game page; else leaves.
void casinoBack(GameClient* client);
// Leaves the casino: tells the server, clears the casino's state and stops the ship.
void leaveCasino(GameClient* client);

// The bank line of `table` ("BANK  1,234 Burst"), or the uplink line while no table is held. The
// text stays valid until the next call; it is rebuilt only when the bank changes.
std::string_view casinoBankLine(const CasinoTableView* table);

}  // namespace halcyra
