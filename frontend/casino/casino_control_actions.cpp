// What the casino's controls do: the mouse press and release, the local effects of a click and
// the requests it sends. The server decides every BURST change, so a click that sends leaves the
// client's own state alone: a refused request shows as nothing but the unchanged table.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "client/game_client.h"
#include "frontend/casino/casino_controls.h"
#include "frontend/casino/casino_screen.h"
#include "frontend/casino/casino_table_read.h"
#include "net/messages/casino_table.h"
#include "net/messages/casino_table_view.h"
#include "net/network_client.h"
#include "net/requests/station_requests.h"
#include "rules/number_format.h"
#include "sim/commands/input_panels.h"

namespace halcyra {

namespace {

// The amount field of a request is 32 bits wide, so this is the largest raise that can be sent.
constexpr uint32_t kHighestRaise = std::numeric_limits<uint32_t>::max();

// The StationRequest actions sent by a control without arguments of their own.
constexpr uint8_t kActionRouletteUndo = 3;
constexpr uint8_t kActionRouletteClear = 4;
constexpr uint8_t kActionRouletteRepeat = 5;
constexpr uint8_t kActionHoldemLeave = 8;
constexpr uint8_t kActionHoldemFold = 9;
constexpr uint8_t kActionHoldemCall = 10;
constexpr uint8_t kActionHoldemCancel = 12;
constexpr uint8_t kActionDerbyUndo = 14;
constexpr uint8_t kActionDerbyClear = 15;
constexpr uint8_t kActionDerbyRepeat = 16;
// Unless an action says otherwise the amount field carries 1.
constexpr uint32_t kPlainAmount = 1;

// The server gets just the action code here; the other fields are zero, apart from the amount of
// 1, and the pick list is empty.
void sendPlain(GameClient* client, uint8_t action) {
    client->network.sendStationRequest(action, 0, 0, kPlainAmount, 0, KenoPicks{}, 0);
}

// The controls that act on the table do nothing without one.
bool needsTable(int32_t id) {
    // Both tests lean on the numeric order of the control ids, so a control inserted inside a
    // range also comes to need a table. Controls outside them, such as back and comms, still work
    // before a table has arrived.
    return (id >= kHoldemTakeSeatControl && id <= kKenoPickMenuControl + 7) ||
           (id >= kRouletteUndoControl && id <= kDerbyClearControl);
}

// The text is cleared first because appendDecimal adds to what is already there.
void writeRaiseAmount(GameClient* client, uint64_t amount) {
    client->raiseAmountText.clear();
    appendDecimal(amount, &client->raiseAmountText);
}

// The test subtracts from the limit because a + b would already have wrapped by the time it could
// be compared.
uint64_t saturatingAdd(uint64_t a, uint64_t b) {
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max()
                                                        : a + b;
}

// What 113 to 117 write: never below the minimum raise-to, never above the maximum.
uint64_t raisePreset(const HoldemBlock& h, const HoldemSeat& seat, int32_t id) {
    // The pot presets add the pot, or half of it, to what the seat has bet plus what it must still
    // call. With a minimum of 40, a bet of 10, 10 to call and a pot of 60, half pot gives 20 + 30
    // = 50 and pot gives 80. The last line then cuts 80 to a maximum of 70, and the maximum also
    // wins over a higher minimum.
    uint64_t amount = h.minimumRaiseTo;
    const uint64_t committed = saturatingAdd(seat.bet, h.toCall);
    if (id == kHoldemHalfPotControl) amount = std::max(amount, saturatingAdd(committed, h.pot / 2));
    if (id == kHoldemPotControl) amount = std::max(amount, saturatingAdd(committed, h.pot));
    if (id == kHoldemAllInControl) amount = h.maximumRaiseTo;
    return std::min(amount, h.maximumRaiseTo);
}

// The typed raise: its digits checked against 32 bits as they are read, so that ten digits
// above 4294967295 can never wrap into a smaller bet.
void sendTypedRaise(GameClient* client) {
    uint64_t value = 0;
    for (char ch : client->raiseAmountText) {
        // Reading stops at the first character that isn't a digit, so "12.5" counts as 12 and an
        // empty text as 0.
        if (ch < '0' || ch > '9') break;
        // The value is at most 4294967295 before each step, so ten times it plus a digit fits
        // easily in 64 bits.
        value = value * 10 + static_cast<uint64_t>(ch - '0');
        if (value > kHighestRaise) return;  // nothing is sent and editing goes on
    }
    // Editing ends before the zero test, so an empty or zero amount closes the field without
    // sending anything.
    client->raiseAmountEditing = 0;
    if (value == 0) return;
    client->network.sendStationRequest(kStationHoldemRaise, 0, 0, static_cast<uint32_t>(value), 0,
                                       KenoPicks{}, 0);
}

void actOnHoldem(GameClient* client, const CasinoTableView& table, int32_t id) {
    const HoldemBlock& h = table.holdem;
    // An ownSeat outside the seat array means the pilot isn't seated. The pointer is then null,
    // and the cases that work out an amount from the seat must test it.
    const HoldemSeat* seat = h.ownSeat < kHoldemSeatCount ? &h.seats[h.ownSeat] : nullptr;
    switch (id) {
        case kHoldemTakeSeatControl:
            client->network.sendStationRequest(kStationHoldemSeat, 0, 0, client->holdemBuyIn, 0,
                                               KenoPicks{}, 0);
            return;
        // The buy-in steps change only the client's value, held between the lowest and highest
        // buy-in. The server sees it when a seat is taken.
        case kHoldemBuyInDownControl:
            client->holdemBuyIn =
                std::max(kHoldemLowestBuyIn, client->holdemBuyIn - kHoldemBuyInStep);
            return;
        case kHoldemBuyInUpControl:
            client->holdemBuyIn =
                std::min(kHoldemHighestBuyIn, client->holdemBuyIn + kHoldemBuyInStep);
            return;
        case kHoldemLeaveSeatControl:
            sendPlain(client, kActionHoldemLeave);
            return;
        case kHoldemFoldControl:
            // The button is a toggle: when the table says a fold is already queued, a second click
            // cancels it. Call and raise work the same way, each looking only for its own queued
            // action.
            sendPlain(client, h.queued == HoldemQueuedAction::Fold ? kActionHoldemCancel
                                                                   : kActionHoldemFold);
            return;
        case kHoldemCallControl:
            sendPlain(client, h.queued == HoldemQueuedAction::CallOrCheck ? kActionHoldemCancel
                                                                          : kActionHoldemCall);
            return;
        case kHoldemRaiseControl:
            // Cancelling a queued raise leaves the typed amount alone, so it can be sent again.
            if (h.queued == HoldemQueuedAction::Raise)
                sendPlain(client, kActionHoldemCancel);
            else
                sendTypedRaise(client);
            return;
        case kHoldemMinimumControl:
        case kHoldemHalfPotControl:
        case kHoldemPotControl:
        case kHoldemAllInControl:
            if (seat == nullptr) return;
            writeRaiseAmount(client, raisePreset(h, *seat, id));
            client->raiseAmountEditing = 0;
            return;
        case kHoldemRaiseAmountControl:
            // Only an empty field is filled with the minimum; an amount typed before is kept for
            // further editing.
            if (seat != nullptr && client->raiseAmountText.empty())
                writeRaiseAmount(client, raisePreset(h, *seat, kHoldemMinimumControl));
            client->raiseAmountEditing = 1;
            return;
        default:
            return;
    }
}

void toggleKenoNumber(GameClient* client, uint8_t n) {
    auto& picks = client->kenoPicks;
    // The count is held to the list's size before it is used to form the end of the range.
    const uint8_t count = std::min<uint8_t>(client->kenoPickCount, kKenoMostPicks);
    const auto end = picks.begin() + count;
    const auto found = std::find(picks.begin(), end, n);
    if (found != end) {
        // Closes the gap so that the picks stay packed at the front: taking 8 out of 3, 8, 21
        // leaves 3, 21, 0. Copying forwards over the same array works because the target lies
        // before the source.
        std::copy(found + 1, end, found);
        picks[count - 1] = 0;
        client->kenoPickCount = static_cast<uint8_t>(count - 1);
    } else if (count < kKenoMostPicks) {
        // A new number goes behind the others in the order picked. With the list full the click
        // changes nothing.
        picks[count] = n;
        client->kenoPickCount = static_cast<uint8_t>(count + 1);
    }
}

void actOnKeno(GameClient* client, int32_t id) {
    if (id == kKenoDrawControl) {
        client->network.sendStationRequest(kStationKenoTicket, 0, 0, client->casinoChipValue, 0,
                                           client->kenoPicks, client->kenoPickCount);
    } else if (id == kKenoQuickPickControl) {
        client->kenoPickMenuOpen = client->kenoPickMenuOpen ? 0 : 1;
    } else if (id == kKenoClearControl) {
        client->kenoPicks.fill(0);
        client->kenoPickCount = 0;
    } else if (id >= kKenoSpeedControl && id < kKenoSpeedControl + 3) {
        // The three speed controls are consecutive ids and stand for speeds 1 to 3.
        client->network.setKenoDrawSpeed(static_cast<uint8_t>(id - kKenoSpeedControl + 1));
    } else if (id >= kKenoPickMenuControl && id < kKenoPickMenuControl + 8) {
        client->kenoPickMenuOpen = 0;
        // The first menu entry stands for the fewest picks allowed and each later one for one
        // more, so the eighth asks for seven above that.
        client->kenoQuickPickCount =
            static_cast<uint8_t>(id - kKenoPickMenuControl + kKenoFewestPicks);
        kenoQuickPick(client, client->kenoQuickPickCount);
    }
}

void openGamePage(GameClient* client, int32_t game) {
    // Half-finished input belongs to the page being left, so it is dropped before the tab changes.
    client->raiseAmountEditing = 0;
    client->kenoPickMenuOpen = 0;
    client->raiseAmountText.clear();
    // Games count from 0 and their tabs from 1, so game 0 opens tab 1.
    client->casinoTab = static_cast<CasinoTab>(game + 1);
    if (client->casinoTab != CasinoTab::Keno) return;
    // Back at keno, the last ticket's picks come back unless the pilot has picked anew while
    // no draw was being shown.
    CasinoTableView table;
    if (!readCasinoTable(client, table)) return;
    const KenoBlock& ticket = table.keno;
    // Picks made locally survive only while the ticket isn't drawing. During a draw the ticket's
    // numbers replace them, so that the board shows what is being played.
    if (ticket.pickCount == 0 || (client->kenoPickCount != 0 && ticket.drawing == 0)) return;
    client->kenoPicks.fill(0);
    std::copy(ticket.picks.begin(), ticket.picks.begin() + ticket.pickCount,
              client->kenoPicks.begin());
    client->kenoPickCount = ticket.pickCount;
}

void actOnControl(GameClient* client, int32_t id) {
    CasinoTableView table;
    // The table is read once for each click, so the checks and the request it leads to work from
    // the same state. Controls that don't need a table go on even when the read fails.
    const bool held = readCasinoTable(client, table);
    if (needsTable(id) && !held) return;

    if (id == kCasinoBackControl) {
        casinoBack(client);
    } else if (id == kCasinoCommsControl) {
        client->casinoCommsOpen = 1;
        openCommsInput(client);
        client->raiseAmountEditing = 0;
    } else if (id == kCasinoCommsCloseControl) {
        client->commsInputOpen = 0;
        client->casinoCommsOpen = 0;
    } else if (id >= kCasinoPlayControl && id < kCasinoPlayControl + 4) {
        openGamePage(client, id - kCasinoPlayControl);
    } else if (id >= kHoldemTakeSeatControl && id <= kHoldemRaiseAmountControl) {
        actOnHoldem(client, table, id);
    } else if (id >= kKenoDrawControl && id < kKenoPickMenuControl + 8) {
        actOnKeno(client, id);
    } else if (id >= kCasinoChipControl && id < kCasinoChipControl + 6) {
        client->casinoChipValue = kCasinoChipValues[static_cast<size_t>(id - kCasinoChipControl)];
    } else if (id == kRouletteUndoControl) {
        sendPlain(client, kActionRouletteUndo);
    } else if (id == kRouletteRepeatControl) {
        sendPlain(client, kActionRouletteRepeat);
    } else if (id == kRouletteClearControl) {
        sendPlain(client, kActionRouletteClear);
    } else if (id == kDerbyUndoControl) {
        sendPlain(client, kActionDerbyUndo);
    } else if (id == kDerbyRepeatControl) {
        sendPlain(client, kActionDerbyRepeat);
    } else if (id == kDerbyClearControl) {
        // From here on the ids are spots on the tables, not buttons. The number n has the id
        // kKenoNumberSpot + n, so the base itself is no number and the test leaves it out.
        sendPlain(client, kActionDerbyClear);
    } else if (id > kKenoNumberSpot && id <= kKenoNumberSpot + kKenoNumberCount) {
        toggleKenoNumber(client, static_cast<uint8_t>(id - kKenoNumberSpot));
    } else if (id >= kRouletteBetSpot &&
               id < kRouletteBetSpot + static_cast<int32_t>(kAllowedRouletteBetCount)) {
        // The spot's offset is an index into the table of allowed bets, so the order of that table
        // and of the spots must stay the same.
        const RouletteBetKind& bet =
            kAllowedRouletteBets[static_cast<size_t>(id - kRouletteBetSpot)];
        client->network.sendStationRequest(kStationRouletteBet, bet.kind, bet.first,
                                           client->casinoChipValue, bet.second, KenoPicks{}, 0);
    } else if (id >= kDerbyBetSpot && id < kDerbyBetSpot + static_cast<int32_t>(kDerbyOptions)) {
        // A derby bet is sent as the option's offset, counting from 0, with the selected chip as
        // the stake.
        client->network.sendStationRequest(kStationDerbyBet, 0,
                                           static_cast<uint8_t>(id - kDerbyBetSpot),
                                           client->casinoChipValue, 0, KenoPicks{}, 0);
    }
}

}  // namespace

bool pressCasinoControl(GameClient* client, float x, float y) {
    const int32_t id = casinoControlAt(client, x, y);
    // Remembered for the release, where handleCasinoClick acts only if the pointer is still over
    // this control.
    client->pressedCasinoControl = id;
    // A press in the comms region turns to comms input and returns early, so it neither ends raise
    // editing nor closes the pick menu.
    if (inCasinoCommsRegion(client, x, y)) {
        client->commsInputOpen = 1;
        return id >= 0;
    }
    if (id != kHoldemRaiseAmountControl) client->raiseAmountEditing = 0;
    const bool menuEntry = id >= kKenoPickMenuControl && id < kKenoPickMenuControl + 8;
    // With the pick menu open, a press elsewhere only closes it: the control is forgotten, so the
    // release does nothing. The quick pick button is exempt because its click toggles the menu;
    // closing it on the press would make the release open it again. The entries are exempt so that
    // their own click can still choose.
    if (client->kenoPickMenuOpen && id != kKenoQuickPickControl && !menuEntry) {
        client->kenoPickMenuOpen = 0;
        client->pressedCasinoControl = kCasinoNoControl;
    }
    return client->pressedCasinoControl >= 0;
}

void handleCasinoClick(GameClient* client, float x, float y) {
    const int32_t taken = client->pressedCasinoControl;
    // Cleared before anything else, so one press leads to at most one action, even when the
    // release is off the control.
    client->pressedCasinoControl = kCasinoNoControl;
    if (taken < 0 || taken != casinoControlAt(client, x, y)) return;
    actOnControl(client, taken);
}

void kenoQuickPick(GameClient* client, uint8_t count) {
    // A partial shuffle: the numbers are laid out once each, and every step swaps one from the
    // part not yet drawn into place i. The first n are therefore distinct without any search for
    // duplicates.
    const uint8_t n = std::min(count, kKenoMostPicks);
    std::array<uint8_t, kKenoNumberCount> numbers{};
    for (uint8_t i = 0; i < kKenoNumberCount; ++i)
        numbers[i] = static_cast<uint8_t>(i + 1);
    for (uint8_t i = 0; i < n; ++i) {
        const uint32_t u = static_cast<uint32_t>(client->rng());
        // Dropping the low 8 bits leaves 24, which are scaled to at least 0 and below 1:
        // 0x80000000 becomes 0x800000 and then 0.5.
        const double scale = static_cast<double>(u >> 8) * 0x1p-24;
        // Picks from i up to the last number, never from those already drawn. Taking 0.001 off the
        // range keeps the offset below kKenoNumberCount - i, and the min in the swap holds the
        // index inside the array as well.
        const size_t j = i + static_cast<size_t>(scale * (kKenoNumberCount - i - 0.001));
        std::swap(numbers[i], numbers[std::min<size_t>(j, kKenoNumberCount - 1)]);
    }
    // The earlier picks are replaced as a whole, and the places after the new ones stay zero.
    client->kenoPicks.fill(0);
    std::copy(numbers.begin(), numbers.begin() + n, client->kenoPicks.begin());
    client->kenoPickCount = n;
}

}  // namespace halcyra
