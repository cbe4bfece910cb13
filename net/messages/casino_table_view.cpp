/*
 * Turns the flat casino table image into one typed block per game, and looks up a pilot's own
 * roulette stakes in the separate participant and bet lists. decodeCasinoTable hands the same
 * image to each game's decoder, which reads fixed offsets and writes its own block. No decoder can
 * refuse an image: where a field has a limited range, a value outside it is clamped or replaced by
 * a none value.
 */
#include "net/messages/casino_table_view.h"

#include <algorithm>
#include <cmath>

#include "rules/byte_codec.h"

namespace halcyra {

namespace {

using TableImage = std::span<const uint8_t, kCasinoTableSize>;

// A finite float within [low, high]; anything else reads as `low`.
float f32At(TableImage m, size_t at, float low, float high) {
    const float v = loadF32At(m, at);
    // NaN has to be caught before the clamp, which would hand it back unchanged; an infinity of
    // either sign also gives `low`.
    if (!std::isfinite(v)) return low;
    return std::clamp(v, low, high);
}

// The text up to its width or its first NUL, drawn as it came (UTF-8, so "·" stays). A control
// byte shows as a blank, so a received line never breaks the line it is drawn on, and a
// character the width cut in two is left out rather than turning the whole text invalid.
template <size_t N>
void readText(TableImage m, size_t at, CasinoText<N>& out) {
    out.length = 0;
    for (size_t i = 0; i < N && at + i < m.size(); ++i) {
        const uint8_t c = m[at + i];
        if (c == 0) break;
        out.bytes[i] = c < 0x20 || c == 0x7f ? ' ' : static_cast<char>(c);
        ++out.length;
    }
    // Back off a lead byte whose continuation bytes did not all fit.
    size_t start = out.length;
    // Continuation bytes look like 10xxxxxx, so this walks back to the last lead byte, and the
    // test below compares the length it announces with the bytes present. If only the 0xC2 of a
    // two-byte "·" fits, need is 2 but 1 byte is there, and the text ends before it.
    while (start > 0 && (static_cast<uint8_t>(out.bytes[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start > 0) {
        const uint8_t lead = static_cast<uint8_t>(out.bytes[start - 1]);
        const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (need > 1 && out.length - (start - 1) < need)
            out.length = static_cast<uint8_t>(start - 1);
    }
}

uint8_t cardOrNone(uint8_t code) {
    return code < kCardFaceDown ? code : 255;
}
uint8_t seatOrNone(uint8_t seat) {
    return seat < kHoldemSeatCount ? seat : kNoSeat;
}

// Ten seats of 83 bytes from 54 end at 884, where the community cards begin. These values must
// stay equal to the seat constants in casino_table.cpp.
constexpr size_t kSeatsAt = 54;
constexpr size_t kSeatBytes = 83;
constexpr uint16_t kLargestRunnerName = 12406;

void decodeHoldem(TableImage m, HoldemBlock& h) {
    for (size_t s = 0; s < kHoldemSeatCount; ++s) {
        const size_t at = kSeatsAt + s * kSeatBytes;
        HoldemSeat& seat = h.seats[s];
        readText(m, at, seat.name);
        seat.stack = loadU64At(m, at + 20);
        seat.bet = loadU64At(m, at + 28);
        // A hole card keeps its face or shows its back; nothing above 255 exists.
        seat.holeCards = {loadU8At(m, at + 52), loadU8At(m, at + 53)};
        seat.flags = loadU8At(m, at + 54);
        readText(m, at + 55, seat.status);
    }
    for (size_t i = 0; i < kHoldemCommunityCards; ++i)
        h.community[i] = cardOrNone(loadU8At(m, 884 + i));
    h.pot = loadU64At(m, 889);
    h.toCall = loadU64At(m, 897);
    h.minimumRaiseTo = loadU64At(m, 905);
    h.maximumRaiseTo = loadU64At(m, 913);
    h.handNumber = loadU32At(m, 921);
    h.reservation = loadU32At(m, 925);
    h.phase = static_cast<HoldemPhase>(std::min<uint8_t>(loadU8At(m, 929), 5));
    h.actingSeat = seatOrNone(loadU8At(m, 930));
    // The dealer has no none value, so a seat number out of range becomes the last seat, while the
    // acting and own seats become kNoSeat.
    h.dealerSeat = std::min<uint8_t>(loadU8At(m, 931), kHoldemSeatCount - 1);
    h.ownSeat = seatOrNone(loadU8At(m, 932));
    h.raiseAllowed = loadU8At(m, 933) != 0 ? 1 : 0;
    const uint8_t queued = loadU8At(m, 943);
    h.queued = queued <= 2 ? static_cast<HoldemQueuedAction>(queued) : HoldemQueuedAction::None;
    h.actionTimer = f32At(m, kHoldemCountdownOffset, 0.0f, 40.0f);
}

void decodeDerby(TableImage m, DerbyBlock& d) {
    d.phase = static_cast<DerbyPhase>(std::min<uint8_t>(loadU8At(m, kDerbyPhaseOffset), 2));
    d.countdown = f32At(m, kDerbyClockOffset, 0.0f, 90.0f);
    d.raceNumber = loadU32At(m, kDerbyRaceNumberOffset);
    d.previousRaceNumber = loadU32At(m, 953);
    for (size_t r = 0; r < kDerbyRunners; ++r) {
        d.names[r] = std::min(loadU16At(m, 957 + 2 * r), kLargestRunnerName);
        d.previousNames[r] = std::min(loadU16At(m, 973 + 2 * r), kLargestRunnerName);
        d.progress[r] = f32At(m, kDerbyProgressOffset + 4 * r, 0.0f, 1.0f);
        const uint8_t place = loadU8At(m, kDerbyPlacesOffset + r);
        // A runner still on the course has 255 here, which like any value above 7 reads as
        // kDerbyStillRunning.
        d.places[r] = place < kDerbyRunners ? place : kDerbyStillRunning;
        d.previousOrder[r] = std::min<uint8_t>(loadU8At(m, 1317 + r), kDerbyRunners - 1);
    }
    for (size_t i = 0; i < kDerbyOptions; ++i) {
        d.odds[i] = loadU32At(m, 989 + 4 * i);
        d.stakes[i] = loadU32At(m, 1133 + 4 * i);
    }
    d.lastReturn = loadU32At(m, 1325);
}

void decodeKeno(TableImage m, KenoBlock& k) {
    // From offset 42 on these are the live fields advanceCasinoTable writes: at + 42 is byte 1379,
    // the pick count, and at + 50 is byte 1387, the numbers shown. During a draw the hits
    // therefore follow the reveal, not the finished ticket.
    const size_t at = kTableKenoTicketOffset;
    k.ticketNumber = loadU32At(m, at);
    k.wager = loadU32At(m, at + 4);
    k.win = loadU32At(m, at + 8);
    k.pickCount = std::min<uint8_t>(loadU8At(m, at + 42), kKenoPicks);
    for (size_t i = 0; i < kKenoPicks; ++i) {
        const uint8_t n = loadU8At(m, at + 12 + i);
        k.picks[i] = i < k.pickCount && n >= 1 && n <= 80 ? n : 0;
    }
    for (size_t i = 0; i < kKenoDrawn; ++i) {
        const uint8_t n = loadU8At(m, at + 22 + i);
        k.drawn[i] = n <= 80 ? n : 0;
    }
    k.hits = std::min<uint8_t>(loadU8At(m, at + 43), kKenoPicks);
    k.drawing = loadU8At(m, at + 44) != 0 ? 1 : 0;
    k.timer = f32At(m, at + 45, 0.0f, 60.0f);
    k.speed = std::clamp<uint8_t>(loadU8At(m, at + 49), 1, 3);
    k.revealed = std::min<uint8_t>(loadU8At(m, at + 50), kKenoDrawn);
}

void decodeRoulette(TableImage m, RouletteBlock& r) {
    r.countdown = f32At(m, kRouletteCountdownOffset, 0.0f, 30.5f);
    r.lastPayout = loadU32At(m, 32);
    r.phase = std::min<uint8_t>(loadU8At(m, kRoulettePhaseOffset), 2);
    const uint8_t result = loadU8At(m, kRoulettePocketOffset);
    r.result = result <= kRouletteDoubleZero ? result : kNoRouletteResult;
    r.recentCount = std::min<uint8_t>(loadU8At(m, 1408), kRecentRouletteResults);
    // All the entries are filled whatever the count, so readers must stop at recentCount.
    for (size_t i = 0; i < kRecentRouletteResults; ++i)
        r.recent[i] = std::min<uint8_t>(loadU8At(m, 1388 + i), kRouletteDoubleZero);
}

}  // namespace

void decodeCasinoTable(TableImage image, CasinoTableView& out) {
    out.bank = loadU64At(image, kCasinoBalanceOffset);
    out.ownPilotId = loadU32At(image, 42);
    decodeRoulette(image, out.roulette);
    decodeHoldem(image, out.holdem);
    decodeDerby(image, out.derby);
    decodeKeno(image, out.keno);
    readText(image, 1409, out.status);
}

// A valid table lists a pilot at most once, so the first match is the answer. The result is 0 both
// for a pilot not listed and for one who has staked nothing.
uint32_t ownRouletteWager(std::span<const CasinoParticipant> players, uint32_t ownId) {
    for (const CasinoParticipant& p : players) {
        const std::span<const uint8_t, kCasinoParticipantSize> r(p);
        if (loadU32<0>(r) == ownId) return loadU32<5>(r);
    }
    return 0;
}

// Adds up the amounts on one spot, since the validator allows a pilot several bet records there.
// Both the spot and the record are put in low-high order first, so spot 2-5 also finds a bet
// recorded as 5-2.
uint64_t ownRouletteChips(std::span<const RouletteBet> bets, uint32_t ownId, uint8_t kind,
                          uint8_t first, uint8_t second) {
    const uint8_t low = std::min(first, second);
    const uint8_t high = std::max(first, second);
    uint64_t sum = 0;
    for (const RouletteBet& b : bets) {
        const std::span<const uint8_t, kCasinoBetSize> r(b);
        if (loadU32<0>(r) != ownId || loadU8<4>(r) != kind) continue;
        const uint8_t a = loadU8<5>(r);
        const uint8_t c = loadU8<10>(r);
        if (std::min(a, c) == low && std::max(a, c) == high) sum += loadU32<6>(r);
    }
    return sum;
}

}  // namespace halcyra
