#pragma once
// SIERRA DERBY: eight frigates race three laps; the betting board while bets are open or closed,
// the animated race with its live order, and the pilot's ticket.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/casino/casino_ui_state.h"
#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;
struct DerbyBlock;

// Draws the derby page with the derby block, R being the letterbox rectangle.
void drawDerby(GameClient* client, const DerbyBlock& derby, const UiRect& R);

// What every bet cell of one frame shares: the page's rectangle and block, the control under
// the pointer, whether bets are taken and the frame line width.
struct DerbyCellContext {
    const DerbyBlock* derby = nullptr;
    UiRect R;
    int32_t hovered = -1;
    bool bettingOpen = false;
    float lineWidth = 1.0f;
};
// One bet cell at `fraction` of R: single bets (index below 8) as a labelled row, pair bets as a
// matrix cell with the odds over the pilot's stake.
void drawDerbyOddsRow(GameClient* client, const DerbyCellContext& cell, uint8_t betIndex,
                      const UiRect& fraction, std::string_view label, const Color& labelColour);

// (cos angle, sin angle).
Vec2 unitVector(float angle);
// Moves the shown progress toward the block's for the animation clock `clock` (seconds), or
// restarts it from the block's when the race number or phase changed.
void smoothDerbyProgress(DerbyShownProgress& shown, const DerbyBlock& derby, double clock);
// The runners in live order: finished by place, the others by the server's progress, ties in
// index order.
std::array<uint8_t, 8> derbyLiveOrder(const DerbyBlock& derby);

// The odds (the multiple times 1,000,000) as "%.2fx", into a kept string.
void derbyOddsText(uint32_t odds, std::string* out);
// "YOUR TICKET  " and the pilot's stakes in bet order, or "NO BETS THIS RACE".
void derbyTicketLine(const DerbyBlock& derby, std::string* out);

}  // namespace halcyra
