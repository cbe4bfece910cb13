#pragma once
// Every clickable thing of the casino is a control with a numeric id. This header owns the
// control list of each page (rectangles as letterbox fractions, labels, enabling), the hit test
// that adds the bet spots, the press-and-release of the mouse and what each control does.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;
struct CasinoTableView;

// Control ids.
inline constexpr int32_t kCasinoNoControl = -1;
inline constexpr int32_t kCasinoBackControl = 50;
inline constexpr int32_t kCasinoCommsControl = 60;
inline constexpr int32_t kCasinoCommsCloseControl = 61;
inline constexpr int32_t kCasinoPlayControl = 10;  // + game 0..3
inline constexpr int32_t kHoldemTakeSeatControl = 100;
inline constexpr int32_t kHoldemBuyInDownControl = 101;
inline constexpr int32_t kHoldemBuyInUpControl = 102;
inline constexpr int32_t kHoldemLeaveSeatControl = 103;
inline constexpr int32_t kHoldemFoldControl = 110;
inline constexpr int32_t kHoldemCallControl = 111;
inline constexpr int32_t kHoldemRaiseControl = 112;
inline constexpr int32_t kHoldemMinimumControl = 113;
inline constexpr int32_t kHoldemHalfPotControl = 114;
inline constexpr int32_t kHoldemPotControl = 115;
inline constexpr int32_t kHoldemAllInControl = 116;
inline constexpr int32_t kHoldemRaiseAmountControl = 117;
inline constexpr int32_t kKenoDrawControl = 120;
inline constexpr int32_t kKenoQuickPickControl = 123;
inline constexpr int32_t kKenoClearControl = 124;
inline constexpr int32_t kKenoSpeedControl = 130;     // + speed − 1 (130..132)
inline constexpr int32_t kKenoPickMenuControl = 140;  // + j, quick pick of j + 3 (140..147)
inline constexpr int32_t kCasinoChipControl = 200;    // + i, chip value i (200..205)
inline constexpr int32_t kRouletteUndoControl = 210;
inline constexpr int32_t kRouletteRepeatControl = 211;
inline constexpr int32_t kRouletteClearControl = 212;
inline constexpr int32_t kDerbyUndoControl = 220;
inline constexpr int32_t kDerbyRepeatControl = 221;
inline constexpr int32_t kDerbyClearControl = 222;
inline constexpr int32_t kKenoNumberSpot = 1000;   // + number 1..80
inline constexpr int32_t kRouletteBetSpot = 2000;  // + bet table index 0..111
inline constexpr int32_t kDerbyBetSpot = 3000;     // + bet index 0..35

inline constexpr std::array<uint32_t, 6> kCasinoChipValues{1, 5, 25, 100, 500, 1000};

// The hold'em buy-in the pilot may choose, and the keno ticket's numbers and picks.
inline constexpr uint32_t kHoldemLowestBuyIn = 400;
inline constexpr uint32_t kHoldemHighestBuyIn = 4000;
inline constexpr uint32_t kHoldemBuyInStep = 100;
inline constexpr uint8_t kKenoNumberCount = 80;
inline constexpr uint8_t kKenoFewestPicks = 3;
inline constexpr uint8_t kKenoMostPicks = 10;

// One control. The label lives in the control (no allocation while a page is drawn).
struct CasinoControl {
    int32_t id = kCasinoNoControl;
    UiRect rect;  // fractions of the letterbox rectangle
    std::array<char, 40> labelBytes{};
    uint8_t labelLength = 0;
    bool enabled = false;
    std::string_view label() const { return {labelBytes.data(), labelLength}; }
};

// The controls of the current page in list order.
struct CasinoControlList {
    static constexpr size_t kCapacity = 40;
    std::array<CasinoControl, kCapacity> items{};
    size_t count = 0;
    const CasinoControl* begin() const { return items.data(); }
    const CasinoControl* end() const { return items.data() + count; }
};

// Fills `list` for the current page from the client's casino state and `table` (the decoded
// table of this frame; null asks the network client for the held one).
void buildCasinoControls(GameClient* client, CasinoControlList& list, const CasinoTableView* table);
// A control's rectangle in window pixels: the drawing and the hit test both place it here.
UiRect casinoControlRect(const GameClient* client, const CasinoControl& control);
// The part of the page the open comms panel covers: only its close control takes a point there.
bool inCasinoCommsRegion(const GameClient* client, float x, float y);
// The hit test at window point (x, y): a control id, a bet-spot id or −1.
int32_t casinoControlAt(const GameClient* client, float x, float y);
// Mouse press and release.
bool pressCasinoControl(GameClient* client, float x, float y);
void handleCasinoClick(GameClient* client, float x, float y);

// Quick pick of `count` numbers from the client's generator into the pilot's keno picks.
void kenoQuickPick(GameClient* client, uint8_t count);

}  // namespace halcyra
