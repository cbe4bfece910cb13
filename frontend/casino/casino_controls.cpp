/*
 * Builds the list of clickable controls for the open casino page and resolves a window point to a
 * control id or a bet-spot id. Drawing enters through buildCasinoControls and the mouse query
 * through casinoControlAt; both run fillControls, so a control is hit where it is drawn and under
 * the same enabling rules. Rectangles stay fractions of the letterbox until casinoControlRect
 * scales them to pixels. The functions read client state and the decoded table without changing
 * either, and a null table still yields a page, with the controls that depend on it disabled. Bet
 * spots are not in the list: hitTest tries them after the listed controls.
 */
#include "frontend/casino/casino_controls.h"

#include <algorithm>
#include <string_view>

#include "client/game_client.h"
#include "frontend/casino/casino_spots.h"
#include "frontend/casino/casino_table_read.h"
#include "net/messages/casino_table.h"
#include "net/messages/casino_table_view.h"
#include "render/ui/ui_layout.h"

namespace halcyra {

namespace {

// The control table: every rectangle a fraction of the letterbox rectangle.
constexpr UiRect kBackRect{0.852f, 0.045f, 0.12f, 0.055f};
constexpr UiRect kCommsRect{0.723f, 0.045f, 0.12f, 0.055f};
// Lies inside kCommsRegion (x 0.945 to 0.969 within 0.62 to 0.975), so the close control is found
// by the restricted search in hitTest. The Comms button ends at y 0.1, above the region's top at
// 0.16, and stays clickable while the panel is open.
constexpr UiRect kCommsCloseRect{0.945f, 0.175f, 0.024f, 0.043f};
// While the comms panel is open it covers this part of the page: only its own close control
// takes a point there.
constexpr UiRect kCommsRegion{0.62f, 0.16f, 0.355f, 0.57f};
// Upper end of the id range hitTest accepts inside the comms region; the lower end is
// kCasinoCommsCloseControl.
constexpr int32_t kHighestCommsControl = 64;

// First cell of a two by two grid. Game k takes column k % 2 and row k / 2, so game 3 sits at x
// 0.044 + 0.474 = 0.518 and y 0.465 + 0.365 = 0.83.
constexpr UiRect kPlayRect{0.044f, 0.465f, 0.438f, 0.058f};
constexpr float kPlayColumnStep = 0.474f;
constexpr float kPlayRowStep = 0.365f;

constexpr UiRect kHoldemCashOutRect{0.034f, 0.827f, 0.14f, 0.063f};
constexpr UiRect kHoldemFoldRect{0.189f, 0.827f, 0.12f, 0.063f};
constexpr UiRect kHoldemCallRect{0.321f, 0.827f, 0.19f, 0.063f};
constexpr UiRect kHoldemRaiseRect{0.76f, 0.827f, 0.2f, 0.063f};
constexpr UiRect kHoldemMinimumRect{0.53f, 0.77f, 0.1f, 0.04f};
constexpr UiRect kHoldemHalfPotRect{0.64f, 0.77f, 0.1f, 0.04f};
constexpr UiRect kHoldemPotRect{0.75f, 0.77f, 0.1f, 0.04f};
constexpr UiRect kHoldemAllInRect{0.86f, 0.77f, 0.1f, 0.04f};
constexpr UiRect kHoldemRaiseAmountRect{0.53f, 0.827f, 0.21f, 0.063f};
// This rectangle and the next three belong to the page without a seat and share the bottom row
// with the seated buttons. Some overlap, such as buy-in down (from x 0.125) and cash out (up to
// 0.174), which works because addHoldemControls lists one set or the other.
constexpr UiRect kHoldemTakeSeatRect{0.61f, 0.827f, 0.25f, 0.063f};
constexpr UiRect kHoldemBuyInDownRect{0.125f, 0.827f, 0.07f, 0.063f};
constexpr UiRect kHoldemBuyInUpRect{0.415f, 0.827f, 0.07f, 0.063f};
constexpr UiRect kHoldemCancelReservationRect{0.865f, 0.827f, 0.095f, 0.063f};

constexpr UiRect kKenoDrawRect{0.676f, 0.795f, 0.277f, 0.077f};
constexpr UiRect kKenoQuickPickRect{0.12f, 0.81f, 0.19f, 0.055f};
constexpr UiRect kKenoClearRect{0.32f, 0.81f, 0.12f, 0.055f};
constexpr UiRect kKenoSpeedRect{0.455f, 0.81f, 0.056f, 0.055f};
constexpr float kKenoSpeedStep = 0.063f;
constexpr UiRect kKenoMenuEntryRect{0.124f, 0.373f, 0.182f, 0.049f};
// Larger than the entry height of 0.049, so entries don't touch. The eighth starts at 0.373 + 7 *
// 0.0525 = 0.7405 and ends at 0.7895, just above the quick pick button at 0.81.
constexpr float kKenoMenuEntryStep = 0.0525f;
constexpr std::array<float, 3> kKenoChipColumns{0.676f, 0.771f, 0.866f};
constexpr std::array<float, 2> kKenoChipRows{0.632f, 0.689f};
constexpr float kKenoChipWidth = 0.087f;
constexpr float kKenoChipHeight = 0.049f;

// Top left of two columns and three rows. Chip 5 lands in column 1, row 2, at x 0.881 and y 0.66,
// and ends at 0.707, clear of the undo button at 0.746.
constexpr UiRect kRouletteChipRect{0.794f, 0.55f, 0.081f, 0.047f};
constexpr float kRouletteChipColumnStep = 0.087f;
constexpr float kRouletteChipRowStep = 0.055f;
constexpr UiRect kRouletteUndoRect{0.793f, 0.746f, 0.17f, 0.055f};
constexpr UiRect kRouletteRepeatRect{0.793f, 0.81f, 0.17f, 0.055f};
constexpr UiRect kRouletteClearRect{0.793f, 0.874f, 0.17f, 0.055f};

constexpr UiRect kDerbyChipRect{0.603f, 0.827f, 0.056f, 0.039f};
// Six chips in one row: the last starts at 0.603 + 5 * 0.06 = 0.903 and ends at 0.959, about level
// with the right edge of the clear button below.
constexpr float kDerbyChipStep = 0.06f;
constexpr UiRect kDerbyUndoRect{0.6f, 0.875f, 0.115f, 0.039f};
constexpr UiRect kDerbyRepeatRect{0.723f, 0.875f, 0.115f, 0.039f};
constexpr UiRect kDerbyClearRect{0.846f, 0.875f, 0.115f, 0.039f};

// Labels.
constexpr std::string_view kLeaveLabel = "Leave  Esc";
constexpr std::string_view kGamesLabel = "Games  Esc";
constexpr std::string_view kCommsLabel = "Comms  Enter";
constexpr std::string_view kPlayLabel = "PLAY";
constexpr std::string_view kCashOutLabel = "Cash out";
constexpr std::string_view kFoldLabel = "Fold";
constexpr std::string_view kCancelFoldLabel = "Cancel fold";
// The trailing space separates the word from the amount that addHoldemControls appends.
constexpr std::string_view kCallLabel = "Call ";
constexpr std::string_view kCheckLabel = "Check";
constexpr std::string_view kCancelCallLabel = "Cancel call";
constexpr std::string_view kRaiseLabel = "Raise to amount";
constexpr std::string_view kCancelRaiseLabel = "Cancel raise";
constexpr std::string_view kMinimumLabel = "Minimum";
constexpr std::string_view kHalfPotLabel = "Half pot";
constexpr std::string_view kPotLabel = "Pot";
constexpr std::string_view kAllInLabel = "All in";
constexpr std::string_view kRaiseCaret = "|";
constexpr std::string_view kSetRaiseLabel = "Set raise amount";
constexpr std::string_view kSeatReservedLabel = "Seat reserved";
constexpr std::string_view kTakeSeatLabel = "Take a seat";
// The literal is split because a hex escape takes every hex digit that follows it: joined, the
// last escape would swallow the 100 as well.
constexpr std::string_view kBuyInDownLabel =
    "\xE2\x88\x92"
    "100";  // U+2212 minus
constexpr std::string_view kBuyInUpLabel = "+100";
constexpr std::string_view kCancelLabel = "Cancel";
constexpr std::string_view kKenoDrawLabel = "Draw 20 numbers";
constexpr std::string_view kQuickPickLabel = "Quick pick  ";
constexpr std::string_view kQuickPickMenuMark = "  \xE2\x96\xBE";  // U+25BE
constexpr std::string_view kKenoClearLabel = "Clear picks";
constexpr std::array<std::string_view, 3> kKenoSpeedLabels{">", ">>", ">>>"};
constexpr std::string_view kPicksLabel = " picks";
constexpr std::string_view kRouletteUndoLabel = "Undo chip";
constexpr std::string_view kRouletteRepeatLabel = "Repeat last bets";
constexpr std::string_view kRouletteClearLabel = "Clear all bets";
constexpr std::string_view kDerbyUndoLabel = "Undo";
constexpr std::string_view kDerbyRepeatLabel = "Repeat";
constexpr std::string_view kDerbyClearLabel = "Clear";

// One entry per count from kKenoFewestPicks to kKenoMostPicks, 3 to 10. Changing either limit
// means changing this number too, and the ids from kKenoPickMenuControl must keep room for it.
constexpr size_t kKenoMenuEntries = 8;

// A label written into a control's own buffer, cut at its capacity (never inside a code point:
// every label here is ASCII but for the minus and the menu mark, which are written whole).
struct LabelWriter {
    // Held by reference, so the list that owns the control must outlive the writer.
    CasinoControl& control;
    // Appends at labelLength. A piece that doesn't fit is dropped whole, and a shorter one after
    // it may still go in: with 30 of 40 bytes used, 12 more are refused but a single byte is then
    // accepted.
    void text(std::string_view s) {
        const size_t room = control.labelBytes.size() - control.labelLength;
        if (s.size() > room) return;
        std::copy(s.begin(), s.end(), control.labelBytes.begin() + control.labelLength);
        control.labelLength = static_cast<uint8_t>(control.labelLength + s.size());
    }
    // The value's digits, with "," between groups of three when `grouped`.
    void number(uint64_t value, bool grouped) {
        // Room for the largest 64-bit value: 20 digits and 6 commas make 26 characters.
        std::array<char, 32> digits{};
        size_t n = 0;
        // Digits come out lowest first and are reversed below. Testing at the end makes zero print
        // as "0".
        do {
            // The index counts commas too, so a separator falls at positions 3, 7, 11 and so on.
            // It is written only when another digit follows: 1000 builds "000,1" and reverses to
            // "1,000", while 100 gets no comma.
            if (grouped && n % 4 == 3) digits[n++] = ',';
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        std::reverse(digits.begin(), digits.begin() + static_cast<std::ptrdiff_t>(n));
        text({digits.data(), n});
    }
};

// Claims the next slot and returns it so the caller can write a label. The fullest page is keno
// with the pick menu and comms panel open: 3 shared controls, 6 buttons, 8 menu entries and 6
// chips make 23 of 40. Past capacity, each new control would overwrite the last slot.
CasinoControl& addControl(CasinoControlList& list, int32_t id, const UiRect& rect, bool enabled) {
    // The largest page holds fewer controls than the list; a full list keeps its last slot.
    CasinoControl& c = list.items[std::min(list.count, CasinoControlList::kCapacity - 1)];
    list.count = std::min(list.count + 1, CasinoControlList::kCapacity);
    c.id = id;
    c.rect = rect;
    // Slots are reused when a list is refilled, and LabelWriter appends, so without this reset a
    // new label would follow the old one.
    c.labelLength = 0;
    c.enabled = enabled;
    return c;
}

void addLabelled(CasinoControlList& list, int32_t id, const UiRect& rect, std::string_view label,
                 bool enabled) {
    LabelWriter{addControl(list, id, rect, enabled)}.text(label);
}

// Chips are listed as enabled whatever the table's state, even with no table. The index gives both
// id and value: i = 5 is control 205, labelled "1,000".
void addChip(CasinoControlList& list, size_t i, const UiRect& rect) {
    LabelWriter{addControl(list, kCasinoChipControl + static_cast<int32_t>(i), rect, true)}.number(
        kCasinoChipValues[i], true);
}

// Finds the player's seat inside the table, or null when there is no table or the index is out of
// range, which stands for not being seated. A non-null result therefore also proves that the table
// exists, which addHoldemControls relies on.
const HoldemSeat* ownSeat(const CasinoTableView* table) {
    if (table == nullptr || table->holdem.ownSeat >= kHoldemSeatCount) return nullptr;
    return &table->holdem.seats[table->holdem.ownSeat];
}

// Says nothing about whose turn it is, so the action buttons are live through the whole hand while
// the seat is in it and has chips left. An action can thus be queued, and its button then offers
// to cancel it.
bool holdemCanAct(const CasinoTableView& table, const HoldemSeat& seat) {
    const HoldemPhase phase = table.holdem.phase;
    return phase != HoldemPhase::Waiting && phase != HoldemPhase::Showdown &&
           (seat.flags & (kHoldemSeatFolded | kHoldemSeatCashingOut)) == 0 && seat.stack > 0;
}

void addHoldemControls(const GameClient* client, CasinoControlList& list,
                       const CasinoTableView* table) {
    const HoldemSeat* seat = ownSeat(table);
    if (seat == nullptr) {
        const bool reserved = table != nullptr && table->holdem.reservation != 0;
        // Taking a seat needs a table, no pending reservation and a bank that covers the chosen
        // buy-in. The null test must come first because the bank is read through the same pointer.
        addLabelled(list, kHoldemTakeSeatControl, kHoldemTakeSeatRect,
                    reserved ? kSeatReservedLabel : kTakeSeatLabel,
                    table != nullptr && !reserved && table->bank >= client->holdemBuyIn);
        // The buy-in can be changed without a table. The strict comparisons disable the down
        // button at 400 and the up button at 4000, so a step can't start from a limit.
        addLabelled(list, kHoldemBuyInDownControl, kHoldemBuyInDownRect, kBuyInDownLabel,
                    !reserved && client->holdemBuyIn > kHoldemLowestBuyIn);
        addLabelled(list, kHoldemBuyInUpControl, kHoldemBuyInUpRect, kBuyInUpLabel,
                    !reserved && client->holdemBuyIn < kHoldemHighestBuyIn);
        // Cancelling a reservation uses the same id as cashing out, so the click handler receives
        // one id for both cases.
        if (reserved)
            addLabelled(list, kHoldemLeaveSeatControl, kHoldemCancelReservationRect, kCancelLabel,
                        true);
        return;
    }
    const HoldemBlock& h = table->holdem;
    const bool canAct = holdemCanAct(*table, *seat);
    const bool canRaise = canAct && h.raiseAllowed != 0;
    addLabelled(list, kHoldemLeaveSeatControl, kHoldemCashOutRect, kCashOutLabel, true);
    addLabelled(list, kHoldemFoldControl, kHoldemFoldRect,
                h.queued == HoldemQueuedAction::Fold ? kCancelFoldLabel : kFoldLabel, canAct);
    // One control with three labels. A queued call takes priority, then an amount to call, so
    // toCall 1250 reads "Call 1,250" and 0 reads "Check".
    LabelWriter call{addControl(list, kHoldemCallControl, kHoldemCallRect, canAct)};
    if (h.queued == HoldemQueuedAction::CallOrCheck) {
        call.text(kCancelCallLabel);
    } else if (h.toCall > 0) {
        call.text(kCallLabel);
        call.number(h.toCall, true);
    } else {
        call.text(kCheckLabel);
    }
    addLabelled(list, kHoldemRaiseControl, kHoldemRaiseRect,
                h.queued == HoldemQueuedAction::Raise ? kCancelRaiseLabel : kRaiseLabel, canRaise);
    addLabelled(list, kHoldemMinimumControl, kHoldemMinimumRect, kMinimumLabel, canRaise);
    addLabelled(list, kHoldemHalfPotControl, kHoldemHalfPotRect, kHalfPotLabel, canRaise);
    addLabelled(list, kHoldemPotControl, kHoldemPotRect, kPotLabel, canRaise);
    addLabelled(list, kHoldemAllInControl, kHoldemAllInRect, kAllInLabel, canRaise);
    // While editing, the caret follows the typed text, so an empty field shows the caret alone.
    // Otherwise an empty field shows the prompt.
    LabelWriter amount{
        addControl(list, kHoldemRaiseAmountControl, kHoldemRaiseAmountRect, canRaise)};
    if (client->raiseAmountEditing) {
        amount.text(client->raiseAmountText);
        amount.text(kRaiseCaret);
    } else {
        amount.text(client->raiseAmountText.empty() ? std::string_view(kSetRaiseLabel)
                                                    : std::string_view(client->raiseAmountText));
    }
}

// A missing table counts as closed, so callers may read the table after this returns true.
bool kenoOpen(const CasinoTableView* table) {
    return table != nullptr && table->keno.drawing == 0;
}

void addKenoControls(const GameClient* client, CasinoControlList& list,
                     const CasinoTableView* table) {
    const bool open = kenoOpen(table);
    // Needs at least three picks and a bank that covers one chip of the chosen value. Testing open
    // first keeps a null table from being read.
    addLabelled(list, kKenoDrawControl, kKenoDrawRect, kKenoDrawLabel,
                open && client->kenoPickCount >= kKenoFewestPicks &&
                    table->bank >= client->casinoChipValue);
    LabelWriter quick{addControl(list, kKenoQuickPickControl, kKenoQuickPickRect, open)};
    quick.text(kQuickPickLabel);
    quick.number(client->kenoQuickPickCount, false);
    quick.text(kQuickPickMenuMark);
    addLabelled(list, kKenoClearControl, kKenoClearRect, kKenoClearLabel, open);
    // The speed buttons need a table but not an open ticket, so they stay usable during a drawing.
    for (size_t s = 0; s < kKenoSpeedLabels.size(); ++s) {
        UiRect r = kKenoSpeedRect;
        r.x += kKenoSpeedStep * static_cast<float>(s);
        addLabelled(list, kKenoSpeedControl + static_cast<int32_t>(s), r, kKenoSpeedLabels[s],
                    table != nullptr);
    }
    // A drawing hides the menu even if its flag is still set. Since hitTest tries controls before
    // spots, a point on an entry never reaches a number beneath it.
    if (client->kenoPickMenuOpen && open) {
        for (size_t j = 0; j < kKenoMenuEntries; ++j) {
            UiRect r = kKenoMenuEntryRect;
            r.y += kKenoMenuEntryStep * static_cast<float>(j);
            LabelWriter entry{
                addControl(list, kKenoPickMenuControl + static_cast<int32_t>(j), r, true)};
            // Entry 0 reads "3 picks" and entry 7 "10 picks"; the id carries j, not the count.
            entry.number(j + kKenoFewestPicks, false);
            entry.text(kPicksLabel);
        }
    }
    for (size_t i = 0; i < kCasinoChipValues.size(); ++i)
        addChip(list, i,
                {kKenoChipColumns[i % 3], kKenoChipRows[i < 3 ? 0 : 1], kKenoChipWidth,
                 kKenoChipHeight});
}

void addRouletteControls(CasinoControlList& list, const CasinoTableView* table) {
    const bool open = table != nullptr && table->roulette.phase == 0;
    for (size_t i = 0; i < kCasinoChipValues.size(); ++i)
        addChip(list, i,
                {kRouletteChipRect.x + kRouletteChipColumnStep * static_cast<float>(i % 2),
                 kRouletteChipRect.y + kRouletteChipRowStep * static_cast<float>(i / 2),
                 kRouletteChipRect.width, kRouletteChipRect.height});
    addLabelled(list, kRouletteUndoControl, kRouletteUndoRect, kRouletteUndoLabel, open);
    addLabelled(list, kRouletteRepeatControl, kRouletteRepeatRect, kRouletteRepeatLabel, open);
    addLabelled(list, kRouletteClearControl, kRouletteClearRect, kRouletteClearLabel, open);
}

void addDerbyControls(CasinoControlList& list, const CasinoTableView* table) {
    // While the runners race the page shows the race view: no chip or bet control at all.
    if (table != nullptr && table->derby.phase == DerbyPhase::Racing) return;
    // Without a table the race check above is passed, so the chips appear and the three bet
    // buttons are listed but disabled.
    const bool betting = table != nullptr && table->derby.phase == DerbyPhase::Betting;
    for (size_t i = 0; i < kCasinoChipValues.size(); ++i)
        addChip(list, i,
                {kDerbyChipRect.x + kDerbyChipStep * static_cast<float>(i), kDerbyChipRect.y,
                 kDerbyChipRect.width, kDerbyChipRect.height});
    addLabelled(list, kDerbyUndoControl, kDerbyUndoRect, kDerbyUndoLabel, betting);
    addLabelled(list, kDerbyRepeatControl, kDerbyRepeatRect, kDerbyRepeatLabel, betting);
    addLabelled(list, kDerbyClearControl, kDerbyClearRect, kDerbyClearLabel, betting);
}

// Back and Comms come first on every page, then the tab's own controls. List order matters: the
// first enabled control under a point wins.
void fillControls(const GameClient* client, CasinoControlList& list, const CasinoTableView* table) {
    list.count = 0;
    const bool lobby = client->casinoTab == CasinoTab::Lobby;
    addLabelled(list, kCasinoBackControl, kBackRect, lobby ? kLeaveLabel : kGamesLabel, true);
    addLabelled(list, kCasinoCommsControl, kCommsRect, kCommsLabel, true);
    // Added without a label; addControl has already set the length to zero.
    if (client->casinoCommsOpen) addControl(list, kCasinoCommsCloseControl, kCommsCloseRect, true);
    switch (client->casinoTab) {
        case CasinoTab::Lobby:
            for (int32_t k = 0; k < 4; ++k)
                addLabelled(list, kCasinoPlayControl + k,
                            {kPlayRect.x + kPlayColumnStep * static_cast<float>(k % 2),
                             kPlayRect.y + kPlayRowStep * static_cast<float>(k / 2),
                             kPlayRect.width, kPlayRect.height},
                            kPlayLabel, true);
            break;
        case CasinoTab::Holdem:
            addHoldemControls(client, list, table);
            break;
        case CasinoTab::Keno:
            addKenoControls(client, list, table);
            break;
        case CasinoTab::Roulette:
            addRouletteControls(list, table);
            break;
        case CasinoTab::Derby:
            addDerbyControls(list, table);
            break;
    }
}

bool inFraction(const UiRect& box, const UiRect& fraction, float x, float y) {
    return rectContains(subRect(box, fraction), x, y);
}

// The bet spot under the point, or −1: roulette splits before the spots they lie on.
int32_t spotAt(const GameClient* client, const CasinoTableView& table, const UiRect& box, float x,
               float y) {
    // Each tab returns no spot while its table isn't taking bets or picks, so a click can't land
    // on one. Ids are a base plus the index, whatever the search order.
    switch (client->casinoTab) {
        case CasinoTab::Roulette:
            if (table.roulette.phase != 0) return kCasinoNoControl;
            // A split lies over the edges of larger spots, so testing those first would make it
            // unreachable. Indices below kRouletteFirstSplit are the other bets.
            for (size_t i = kRouletteFirstSplit; i < kAllowedRouletteBetCount; ++i)
                if (inFraction(box, rouletteSpotFraction(i), x, y))
                    return kRouletteBetSpot + static_cast<int32_t>(i);
            for (size_t i = 0; i < kRouletteFirstSplit; ++i)
                if (inFraction(box, rouletteSpotFraction(i), x, y))
                    return kRouletteBetSpot + static_cast<int32_t>(i);
            return kCasinoNoControl;
        case CasinoTab::Derby:
            if (table.derby.phase != DerbyPhase::Betting) return kCasinoNoControl;
            for (size_t k = 0; k < kDerbyRunners; ++k)
                if (inFraction(box, derbySingleRowFraction(k), x, y))
                    return kDerbyBetSpot + static_cast<int32_t>(k);
            // With b starting at a + 1, each pair of different runners is tested once, lower index
            // first.
            for (uint8_t a = 0; a + 1u < kDerbyRunners; ++a)
                for (uint8_t b = a + 1; b < kDerbyRunners; ++b)
                    if (inFraction(box, derbyPairCellFraction(a, b), x, y))
                        return kDerbyBetSpot + derbyPairBetIndex(a, b);
            return kCasinoNoControl;
        case CasinoTab::Keno:
            if (table.keno.drawing != 0) return kCasinoNoControl;
            // Numbers count from 1, so the ids run from 1001 to 1080 and the base itself is never
            // returned.
            for (uint8_t n = 1; n <= kKenoNumberCount; ++n)
                if (inFraction(box, kenoNumberFraction(n), x, y)) return kKenoNumberSpot + n;
            return kCasinoNoControl;
        default:
            return kCasinoNoControl;
    }
}

// Tries the comms panel, then the page's controls, then the bet spots. Disabled controls are
// skipped rather than blocking, so a point on one can still match a later control or a spot.
int32_t hitTest(const GameClient* client, const CasinoControlList& list,
                const CasinoTableView* table, float x, float y) {
    const UiRect box = letterboxRect(client);
    if (inCasinoCommsRegion(client, x, y)) {
        for (const CasinoControl& c : list)
            if (c.enabled && c.id >= kCasinoCommsCloseControl && c.id <= kHighestCommsControl &&
                rectContains(casinoControlRect(client, c), x, y))
                return c.id;
        // Ends the search even when nothing was hit; falling through would let a click on the
        // panel reach the page beneath it.
        return kCasinoNoControl;
    }
    for (const CasinoControl& c : list)
        if (c.enabled && rectContains(casinoControlRect(client, c), x, y)) return c.id;
    // Listed controls such as Back work without a table, but spots need its phase.
    if (table == nullptr) return kCasinoNoControl;
    return spotAt(client, *table, box, x, y);
}

}  // namespace

bool inCasinoCommsRegion(const GameClient* client, float x, float y) {
    return client->casinoCommsOpen && inFraction(letterboxRect(client), kCommsRegion, x, y);
}

UiRect casinoControlRect(const GameClient* client, const CasinoControl& control) {
    return subRect(letterboxRect(client), control.rect);
}

void buildCasinoControls(GameClient* client, CasinoControlList& list,
                         const CasinoTableView* table) {
    // Declared at function scope because table may point to it until fillControls returns. The
    // list copies label bytes and keeps no pointer into the table, so it stays valid afterwards.
    CasinoTableView held;
    if (table == nullptr && readCasinoTable(client, held)) table = &held;
    fillControls(client, list, table);
}

// Reads the table and rebuilds the list on each call instead of reusing the drawn one, so enabling
// reflects the state at the moment of the query. If the read fails, the table is null and no bet
// spot can be returned.
int32_t casinoControlAt(const GameClient* client, float x, float y) {
    CasinoTableView held;
    const CasinoTableView* table = readCasinoTable(client, held) ? &held : nullptr;
    CasinoControlList list;
    fillControls(client, list, table);
    return hitTest(client, list, table, x, y);
}

}  // namespace halcyra
