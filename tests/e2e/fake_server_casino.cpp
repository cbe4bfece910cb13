/*
 * Plays the server's side of a casino for one pilot: a station request goes in, and log text plus
 * the messages to send come out. answerStationRequest checks the length, has serve apply the
 * action to the Casino and the caller's bank, and then builds the table, which therefore shows the
 * state after the request. Chips, derby stakes, the last keno ticket and the counters live in
 * Casino between requests. Stakes leave the bank when a bet is accepted, and serve makes its
 * checks before its changes, so a refusal leaves bets and bank as they were.
 */
#include "tests/e2e/fake_server_casino.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>

#include "net/messages/casino_table.h"
#include "net/wire/message_framing.h"
#include "rules/byte_codec.h"
#include "tests/support/message_builder.h"

namespace halcyra::testing {
namespace {

constexpr size_t kRequestSize = 52;
// StationRequest: +8 sequence, +12 action, +13 kind, +14 first, +15 second, +16 amount, +20 the
// ticket's pick count, +21 its ten numbers.
constexpr size_t kRequestSequenceAt = 8;
constexpr size_t kActionAt = 12;
constexpr size_t kKindAt = 13;
constexpr size_t kFirstAt = 14;
constexpr size_t kSecondAt = 15;
constexpr size_t kAmountAt = 16;
constexpr size_t kPickCountAt = 20;
constexpr size_t kPicksAt = 21;

// Table offsets (the head is 1489 bytes, then 29-byte participants, then 11-byte bets).
constexpr size_t kOwnIdAt = 42;
constexpr size_t kSeatsAt = 54;
// Ten seats of 83 bytes end at 54 + 830 = 884, where the community cards begin.
constexpr size_t kSeatSize = 83;
// Counted from the start of a seat: the two cards of seat 3 are at 54 + 3 * 83 + 52 = 355.
constexpr size_t kSeatCardsAt = 52;
constexpr size_t kCommunityAt = 884;
constexpr size_t kHoldemPhaseAt = 929;
constexpr size_t kActingSeatAt = 930;
constexpr size_t kOwnSeatAt = 932;
constexpr size_t kQueuedActionAt = 943;
constexpr size_t kDerbyNamesAt = 957;
constexpr size_t kDerbyOddsAt = 989;
constexpr size_t kDerbyStakesAt = 1133;
constexpr size_t kKenoStakeAt = 1341;
constexpr size_t kKenoPayoutAt = 1345;
constexpr size_t kKenoPicksAt = 1349;
constexpr size_t kKenoDrawnAt = 1359;
constexpr size_t kKenoPickCountAt = 1379;
constexpr size_t kKenoHitsAt = 1380;
constexpr size_t kKenoSpeedAt = 1386;
constexpr size_t kKenoShownAt = 1387;
constexpr size_t kRecentResultsAt = 1388;
constexpr size_t kRecentCountAt = 1408;
constexpr size_t kStatusAt = 1409;
constexpr size_t kStatusBytes = 79;  // byte 1488 stays 0
constexpr size_t kParticipantWagerAt = 5;
constexpr size_t kParticipantNameAt = 9;
constexpr size_t kParticipantNameBytes = 19;  // of 20, the last one NUL

// Written wherever the table has nothing to name: the roulette pocket, the hold'em cards and
// seats, the queued action and the derby places.
constexpr uint8_t kNone = 255;
constexpr uint32_t kSpinId = 1;
constexpr uint32_t kDerbyRace = 1;
constexpr float kDerbyClock = 60.0f;
constexpr uint8_t kKenoSpeed = 2;
constexpr uint32_t kMaxWager = 1000000;
// Stays below 65536 because the table carries the number of chips in 16 bits.
constexpr size_t kMaxChips = 7168;
constexpr uint32_t kMaxDerbyStake = 1000;
constexpr uint32_t kMaxKenoStake = 1000;
// A few past spins for the result panel, newest first (37 is the second zero).
constexpr std::array<uint8_t, 6> kRecentResults = {17, 37, 0, 32, 5, 26};
// The runners' names (for `twoWordName`) and the odds of the 36 derby bets in millionths of the
// stake: the eight runners to win, then the 28 pairs.
constexpr std::array<uint16_t, 8> kRunnerNames = {101, 1207, 2309, 3411, 4513, 5617, 6719, 7823};
constexpr uint32_t kRunnerOdds = 4200000;
constexpr uint32_t kPairOdds = 21500000;

// Bet kinds 0 (straight) and 13 (split) take at most 1000 a chip, the outside bets 10000.
bool takesChip(const CasinoChip& chip) {
    // The limit is looked up only for a bet already found allowed, and an amount of 0 is refused.
    return isAllowedRouletteBet(chip.kind, chip.first, chip.second) && chip.amount >= 1 &&
           chip.amount <= rouletteBetLimit(chip.kind);
}

// The pilot's whole stake on the table, roulette chips and derby bets together, so both games draw
// on the same kMaxWager. Keno is left out, as a ticket is settled at once.
uint32_t wagerOf(const Casino& casino) {
    uint64_t sum = 0;
    for (const CasinoChip& chip : casino.chips)
        sum += chip.amount;
    for (uint32_t stake : casino.derbyStakes)
        sum += stake;
    return static_cast<uint32_t>(std::min<uint64_t>(sum, kMaxWager));
}

// The ticket's numbers when they are 3 to 10 distinct numbers 1-80 followed by zeros.
bool readTicket(std::span<const uint8_t> request, std::array<uint8_t, 10>& picks, uint8_t* count) {
    // Zeros after the last pick are required: a count of 3 with 5, 17, 80 and seven zeros passes,
    // while 5, 17, 5 or a fourth number does not.
    const uint8_t n = request[kPickCountAt];
    if (n < 3 || n > 10) return false;
    std::array<bool, 81> seen{};
    for (size_t i = 0; i < 10; ++i) {
        const uint8_t v = request[kPicksAt + i];
        // The range test comes before seen[v], which has entries only up to 80.
        if (i >= n ? v != 0 : (v < 1 || v > 80 || seen[v])) return false;
        if (i < n) seen[v] = true;
        picks[i] = v;
    }
    *count = n;
    // The count is set only on success, but picks may be partly filled after a refusal, so the
    // caller has to pass a scratch array and not the stored ticket.
    return true;
}

// Twenty distinct numbers 1-80 from the casino's own draws.
void drawTwenty(Casino& casino, std::array<uint8_t, 20>& drawn) {
    // A shuffle stopped after 20 steps: each step swaps a random entry from position i to the end
    // into place i. Places before i are never drawn from again, which keeps the numbers distinct
    // without retries.
    std::array<uint8_t, 80> pool{};
    std::iota(pool.begin(), pool.end(), uint8_t{1});
    for (size_t i = 0; i < 20; ++i) {
        std::uniform_int_distribution<size_t> pick(i, pool.size() - 1);
        std::swap(pool[i], pool[pick(casino.draws)]);
        drawn[i] = pool[i];
    }
}

// Reads the ticket from the casino, so the picks, draw, payout and new game number must be stored
// before this is called.
std::vector<uint8_t> kenoTicketMessage(const Casino& casino) {
    MessageBuilder m(MessageType::KenoTicketResult, kKenoTicketResultSize);
    m.u32(8, casino.kenoGame).u32(12, casino.ticketStake).u32(16, casino.ticketPayout);
    m.raw(20, casino.ticketPicks).raw(30, casino.ticketDrawn);
    m.u8(50, casino.ticketPickCount).u8(51, casino.ticketHits);
    // Byte 52 and the float at 53 stay 0; byte 57 0 reveals the numbers one by one.
    return std::move(m.bytes);
}

// Both bank and wager are the values after the change, so callers update the casino and the bank
// first.
std::string betText(const char* what, const CasinoChip& chip, uint64_t bank, uint32_t wager) {
    char line[128];
    std::snprintf(line, sizeof line,
                  "casino %s kind=%u first=%u second=%u amount=%u bank=%llu wager=%u", what,
                  chip.kind, chip.first, chip.second, chip.amount,
                  static_cast<unsigned long long>(bank), wager);
    return line;
}

std::string refusal(const char* why) {
    return std::string("casino refused ") + why;
}

// What a request does to the casino, as the second log line says it; a KenoTicketResult is added
// to `replies` when a ticket was drawn.
std::string serve(Casino& casino, uint64_t& bank, std::span<const uint8_t> request,
                  std::vector<std::vector<uint8_t>>& replies) {
    const uint8_t action = request[kActionAt];
    const uint32_t amount = loadU32At(request, kAmountAt);
    switch (action) {
        case kCasinoEnter:
            casino.inside = true;
            return "casino entered";
        case kCasinoLeave:
            // Only the flag changes: chips and derby stakes stay on the table and nothing goes
            // back to the bank.
            casino.inside = false;
            return "casino left";
        case kCasinoRouletteBet: {
            const CasinoChip chip{request[kKindAt], request[kFirstAt], request[kSecondAt], amount};
            if (!takesChip(chip)) return refusal("a bet the table does not take");
            if (bank < amount) return refusal("a bet above the bank");
            // The limit applies to the sum with the new chip: at a wager of 995000 a chip of 10000
            // would make 1005000 and is refused, while one of 5000 just fits.
            if (casino.chips.size() >= kMaxChips || wagerOf(casino) + uint64_t{amount} > kMaxWager)
                return refusal("a bet above the table's limits");
            // Chips stay in the order they were placed, which lets an undo take back the newest
            // from the end.
            casino.chips.push_back(chip);
            bank -= amount;
            return betText("roulette bet", chip, bank, wagerOf(casino));
        }
        case kCasinoUndoChip: {
            if (casino.chips.empty()) return "casino no chip to undo";
            const CasinoChip chip = casino.chips.back();
            casino.chips.pop_back();
            bank += chip.amount;
            return betText("chip undone", chip, bank, wagerOf(casino));
        }
        case kCasinoClearBets: {
            // Refunds the roulette chips only; derby stakes remain and still count in the wager.
            for (const CasinoChip& chip : casino.chips)
                bank += chip.amount;
            casino.chips.clear();
            return "casino bets cleared bank=" + std::to_string(bank);
        }
        case kCasinoKenoTicket: {
            std::array<uint8_t, 10> picks{};
            uint8_t count = 0;
            if (!readTicket(request, picks, &count)) return refusal("a ticket of bad numbers");
            if (amount < 1 || amount > kMaxKenoStake) return refusal("a ticket's stake");
            if (bank < amount) return refusal("a ticket above the bank");
            // Nothing is stored or drawn until the ticket has passed its checks, so a refused
            // ticket does not advance the random numbers and later draws stay the same.
            casino.ticketPicks = picks;
            casino.ticketPickCount = count;
            casino.ticketStake = amount;
            drawTwenty(casino, casino.ticketDrawn);
            uint8_t hits = 0;
            const auto picked = std::span(picks).first(count);
            for (const uint8_t n : casino.ticketDrawn)
                hits += std::find(picked.begin(), picked.end(), n) != picked.end();
            casino.ticketHits = hits;
            casino.ticketPayout = kenoPayMultiplier(count, hits) * amount;
            // Raised before the message is built, so the first ticket is game 1 and 0 keeps
            // meaning that there was none.
            ++casino.kenoGame;
            // The stake is paid even on a win: from a bank of 500, a stake of 100 at a multiplier
            // of 3 leaves 500 - 100 + 300 = 700. The check above keeps the unsigned subtraction
            // from wrapping.
            bank = bank - amount + casino.ticketPayout;
            replies.push_back(kenoTicketMessage(casino));
            return "casino keno ticket game=" + std::to_string(casino.kenoGame) +
                   " hits=" + std::to_string(hits) +
                   " payout=" + std::to_string(casino.ticketPayout) +
                   " bank=" + std::to_string(bank);
        }
        case kCasinoDerbyBet: {
            // The bet's index travels in the first-number byte: 0 to 7 are the runners, 8 to 35
            // the pairs.
            const uint8_t bet = request[kFirstAt];
            if (bet >= 36 || amount < 1 || amount > kMaxDerbyStake)
                return refusal("a derby bet the race does not take");
            if (bank < amount) return refusal("a derby bet above the bank");
            // Stakes on one bet add up, so 300 is refused on a bet that already holds 800,
            // although each amount alone is allowed.
            if (casino.derbyStakes[bet] + amount > kMaxDerbyStake ||
                wagerOf(casino) + uint64_t{amount} > kMaxWager)
                return refusal("a derby bet above the race's limits");
            casino.derbyStakes[bet] += amount;
            bank -= amount;
            return "casino derby bet index=" + std::to_string(bet) +
                   " stake=" + std::to_string(casino.derbyStakes[bet]) +
                   " bank=" + std::to_string(bank);
        }
        default:
            return "casino does not play action " + std::to_string(action);
    }
}

}  // namespace

std::vector<uint8_t> casinoTableMessage(const Casino& casino, uint64_t bank, float countdown) {
    // The same capped number sets the message size, the bet count and the loop at the end, so the
    // records written match the space reserved. Two chips give 1489 + 29 + 2 * 11 = 1540 bytes.
    const size_t chips = std::min(casino.chips.size(), kMaxChips);
    MessageBuilder m(MessageType::CasinoTableState,
                     kCasinoTableSize + kCasinoParticipantSize + kCasinoBetSize * chips);
    m.u32(kCasinoSequenceOffset, casino.tableSequence).u32(kRouletteGameIdOffset, kSpinId);
    // A countdown of -1 is sent as 0 and one of 40 as 30.5.
    m.f32(kRouletteCountdownOffset, std::clamp(countdown, 0.0f, 30.5f));
    m.u64(kCasinoBalanceOffset, bank);
    m.u16(kCasinoParticipantCountOffset, 1)
        .u16(kRouletteBetCountOffset, static_cast<uint16_t>(chips));
    m.u8(kRoulettePhaseOffset, 0).u8(kRoulettePocketOffset, kNone);
    m.u32(kOwnIdAt, casino.pilot).u32(kLastCasinoRequestOffset, casino.lastRequest);
    m.u32(kTableKenoGameIdOffset, casino.kenoGame);

    // An empty hold'em table: no seat taken, no card dealt, nobody to act.
    for (size_t seat = 0; seat < 10; ++seat)
        m.fill(kSeatsAt + seat * kSeatSize + kSeatCardsAt, 2, kNone);
    m.fill(kCommunityAt, 5, kNone);
    m.u8(kHoldemPhaseAt, 0).u8(kActingSeatAt, kNone).u8(kOwnSeatAt, kNone);
    m.u8(kQueuedActionAt, kNone);

    // The derby's first race, open for bets, with no race before it.
    m.u8(kDerbyPhaseOffset, 0).f32(kDerbyClockOffset, kDerbyClock);
    m.u32(kDerbyRaceNumberOffset, kDerbyRace);
    for (size_t r = 0; r < kRunnerNames.size(); ++r)
        m.u16(kDerbyNamesAt + 2 * r, kRunnerNames[r]);
    for (size_t bet = 0; bet < 36; ++bet) {
        // In millionths, a runner pays 4.2 times the stake and a pair 21.5 times.
        m.u32(kDerbyOddsAt + 4 * bet, bet < 8 ? kRunnerOdds : kPairOdds);
        m.u32(kDerbyStakesAt + 4 * bet, casino.derbyStakes[bet]);
    }
    m.fill(kDerbyPlacesOffset, 8, kNone);

    // The last keno ticket, all of it shown (the client reveals a new one from its result).
    m.u32(kTableKenoTicketOffset, casino.kenoGame).u32(kKenoStakeAt, casino.ticketStake);
    m.u32(kKenoPayoutAt, casino.ticketPayout);
    m.raw(kKenoPicksAt, casino.ticketPicks).raw(kKenoDrawnAt, casino.ticketDrawn);
    m.u8(kKenoPickCountAt, casino.ticketPickCount).u8(kKenoHitsAt, casino.ticketHits);
    m.u8(kKenoSpeedAt, kKenoSpeed).u8(kKenoShownAt, casino.kenoGame != 0 ? 20 : 0);

    m.raw(kRecentResultsAt, kRecentResults);
    m.u8(kRecentCountAt, static_cast<uint8_t>(kRecentResults.size()));
    const std::string_view status(kCasinoStatusText);
    // At most 78 characters are written, at 1409 to 1486, so a longer text cannot reach the
    // participant record at 1489.
    m.text(kStatusAt, status.substr(0, kStatusBytes - 1));

    const size_t p = kCasinoTableSize;
    m.u32(p, casino.pilot).u32(p + kParticipantWagerAt, wagerOf(casino));
    m.text(p + kParticipantNameAt,
           std::string_view(casino.pilotName).substr(0, kParticipantNameBytes));
    for (size_t i = 0; i < chips; ++i) {
        // Bets follow the single participant: chip 0 starts at 1489 + 29 = 1518 and chip 2 at
        // 1540.
        const size_t b = p + kCasinoParticipantSize + kCasinoBetSize * i;
        const CasinoChip& chip = casino.chips[i];
        m.u32(b, casino.pilot).u8(b + 4, chip.kind).u8(b + 5, chip.first);
        // The amount lies between the two numbers of the bet, unlike the order in CasinoChip.
        m.u32(b + 6, chip.amount).u8(b + 10, chip.second);
    }
    // A member of a local object is not moved on return by itself; without std::move the whole
    // message would be copied.
    return std::move(m.bytes);
}

CasinoAnswer answerStationRequest(Casino& casino, uint64_t& bank, std::span<const uint8_t> request,
                                  float countdown) {
    CasinoAnswer answer;
    answer.line = stationRequestLine(request);
    // A request of the wrong length is only logged: its fields are not read, and neither the
    // casino nor the bank changes.
    if (request.size() != kRequestSize) return answer;
    // Recorded for refused requests too, so the table that follows names the request it answers.
    casino.lastRequest = loadU32At(request, kRequestSequenceAt);
    answer.line += "\n" + serve(casino, bank, request, answer.replies);
    if (request[kActionAt] == kCasinoLeave) return answer;
    ++casino.tableSequence;
    // Added after serve has run, so a keno result goes out before the table that already contains
    // its ticket.
    answer.replies.push_back(casinoTableMessage(casino, bank, countdown));
    answer.line += "\nsent the casino table sequence=" + std::to_string(casino.tableSequence) +
                   " bank=" + std::to_string(bank) +
                   " chips=" + std::to_string(casino.chips.size()) +
                   " wager=" + std::to_string(wagerOf(casino));
    return answer;
}

std::string stationRequestLine(std::span<const uint8_t> request) {
    if (request.size() != kRequestSize) return "station_request short";
    std::string picks;
    // The count comes unchecked from the request, so it is capped at the ten numbers a ticket has
    // room for. A refused ticket's numbers are logged just as they arrived.
    for (size_t i = 0; i < std::min<size_t>(request[kPickCountAt], 10); ++i)
        picks += (i == 0 ? "" : ",") + std::to_string(request[kPicksAt + i]);
    char line[160];
    std::snprintf(line, sizeof line,
                  "station_request action=%u kind=%u first=%u amount=%u second=%u picks=%s",
                  request[kActionAt], request[kKindAt], request[kFirstAt],
                  loadU32At(request, kAmountAt), request[kSecondAt],
                  picks.empty() ? "-" : picks.c_str());
    return line;
}

}  // namespace halcyra::testing
