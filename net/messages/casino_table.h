#pragma once
// The casino: the three messages the server sends while the pilot is in it (the table state of
// the four games, the outcome of the pilot's keno ticket, and the outcome of a roulette spin or
// the plan of a derby race), their validators, the tables the games are judged by, and the
// advance of the held table to the present moment that the casino screens read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "net/receive/replicated_records.h"
#include "net/wire/message_images.h"

namespace halcyra {

inline constexpr size_t kCasinoTableSize = kMessageImageSize<MessageType::CasinoTableState>;
inline constexpr size_t kKenoTicketResultSize = kMessageImageSize<MessageType::KenoTicketResult>;
inline constexpr size_t kCasinoGameOutcomeSize = kMessageImageSize<MessageType::CasinoGameOutcome>;
static_assert(kCasinoTableSize == 1489 && kKenoTicketResultSize == 58 &&
              kCasinoGameOutcomeSize == 499);

// Table offsets the client reads or rewrites.
inline constexpr size_t kCasinoSequenceOffset = 8;
inline constexpr size_t kRouletteGameIdOffset = 12;
inline constexpr size_t kRouletteCountdownOffset = 20;
inline constexpr size_t kCasinoBalanceOffset = 24;
inline constexpr size_t kCasinoParticipantCountOffset = 36;
inline constexpr size_t kRouletteBetCountOffset = 38;
inline constexpr size_t kRoulettePhaseOffset = 40;
inline constexpr size_t kRoulettePocketOffset = 41;
inline constexpr size_t kLastCasinoRequestOffset = 46;
inline constexpr size_t kTableKenoGameIdOffset = 50;
inline constexpr size_t kDerbyPhaseOffset = 944;
inline constexpr size_t kDerbyClockOffset = 945;
inline constexpr size_t kDerbyRaceNumberOffset = 949;
inline constexpr size_t kDerbyProgressOffset = 1277;
inline constexpr size_t kDerbyPlacesOffset = 1309;
inline constexpr size_t kHoldemCountdownOffset = 1333;
inline constexpr size_t kTableKenoTicketOffset = 1337;

inline constexpr size_t kDerbyRunners = 8;
inline constexpr size_t kDerbyOptions = 36;
inline constexpr size_t kDerbyCurvePoints = 13;
inline constexpr size_t kKenoPicks = 10;
inline constexpr size_t kKenoDrawn = 20;

// Offsets inside KenoDraw::ticket (bytes 8 to 56 of a KenoTicketResult).
inline constexpr size_t kKenoTicketGameIdAt = 0;
inline constexpr size_t kKenoTicketStakeAt = 4;
inline constexpr size_t kKenoTicketPayoutAt = 8;
inline constexpr size_t kKenoTicketPicksAt = 12;
inline constexpr size_t kKenoTicketDrawnAt = 22;
inline constexpr size_t kKenoTicketPickCountAt = 42;
inline constexpr size_t kKenoTicketHitsAt = 43;

// The keno paytable: the multiplier of the stake by pick count (3 to 10) and hits; every other
// combination pays 0.
uint32_t kenoPayMultiplier(uint32_t picks, uint32_t hits);

// One allowed roulette bet. Kind 0 a single pocket (37 is the second zero), kinds 1 to 12 the
// outside bets, kind 13 two neighbouring pockets named in either order.
struct RouletteBetKind {
    uint8_t kind = 0;
    uint8_t first = 0;
    uint8_t second = 0;
};
inline constexpr size_t kAllowedRouletteBetCount = 112;
// The bets the roulette screen offers and the server accepts, kind-13 pairs with the lower
// number first.
extern const std::array<RouletteBetKind, kAllowedRouletteBetCount> kAllowedRouletteBets;
bool isAllowedRouletteBet(uint8_t kind, uint8_t first, uint8_t second);
// The largest amount a bet of `kind` may carry.
uint32_t rouletteBetLimit(uint8_t kind);

// How many of the first min(n, 20) drawn numbers of the ticket are among its picks.
uint32_t countKenoHits(const KenoDraw& draw, uint32_t n);

// The whole-message rules of the three casino messages, without the sequence gates.
bool isValidCasinoTableState(std::span<const uint8_t> message);
bool isValidKenoTicketResult(std::span<const uint8_t> message);
bool isValidCasinoGameOutcome(std::span<const uint8_t> message);

// A derby plan is a CasinoGameOutcome image of slot 1.
using DerbyPlan = std::span<const uint8_t, kCasinoGameOutcomeSize>;
// The progress 0 to 1 of `runner` at derby clock `clock` (seconds left of the 90 s race).
float derbyRunnerProgress(DerbyPlan plan, size_t runner, float clock);
// The probability of derby option 0 to 35 (the runners to win, then the unordered pairs to come
// first and second) from the plan's runner weights.
double derbyOptionProbability(DerbyPlan plan, size_t option);
// The runners of a pair option (8 to 35): (0,1), (0,2) ... (0,7), (1,2) ... (6,7).
std::array<uint8_t, 2> derbyPairRunners(size_t option);

// The seconds from the reveal of drawn number `revealed` (a count; 0 before the first) to the
// next one at draw speed `speed`: the speed's step, with a longer pause after a hit and longer
// still when that hit raised the win.
float kenoRevealStepSeconds(const KenoDraw& draw, uint8_t speed, uint32_t revealed);

// Moves the keno draw forward to time `t` (seconds on the local clock).
void advanceKenoDraw(KenoDraw& draw, double t);

// Fills `out` with the held table advanced to time `t`: countdowns run down, derby runners
// placed on their planned curves, keno numbers shown one by one and a win kept out of the
// balance until its draw has been shown.
// The transport's local time in seconds: the clock the casino's countdowns and draws run on.
double casinoLocalSeconds();

void advanceCasinoTable(CasinoState& state, std::span<uint8_t, kCasinoTableSize> out, double t);

}  // namespace halcyra
