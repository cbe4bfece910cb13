#pragma once
// The casino table as the casino pages read it: one decode of the held table image into plain
// fields, every count clamped to its array, every index that selects something checked against
// its range and every fixed-width text cut at its width or first NUL. The pages index only what
// this decode gives them; the receive check already drops tables that break the message's rules,
// so the clamps here only keep a page from ever reading past its arrays.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "net/messages/casino_table.h"

namespace halcyra {

// A fixed-width text of the table, kept in place (no allocation) and cut at its width or NUL.
template <size_t N>
struct CasinoText {
    std::array<char, N> bytes{};
    uint8_t length = 0;
    std::string_view view() const { return {bytes.data(), length}; }
    bool empty() const { return length == 0; }
};

inline constexpr size_t kHoldemSeatCount = 10;
inline constexpr size_t kHoldemCommunityCards = 5;
inline constexpr uint8_t kCardFaceDown = 52;  // this code and above show the card's back
inline constexpr uint8_t kNoSeat = 255;
inline constexpr uint8_t kNoRouletteResult = 255;
inline constexpr uint8_t kRouletteDoubleZero = 37;
inline constexpr size_t kRecentRouletteResults = 20;
inline constexpr uint8_t kDerbyStillRunning = 255;

// Seat flags.
inline constexpr uint8_t kHoldemSeatFolded = 2;
inline constexpr uint8_t kHoldemSeatCashingOut = 4;

enum class HoldemPhase : uint8_t { Waiting = 0, Preflop, Flop, Turn, River, Showdown };
enum class HoldemQueuedAction : uint8_t { Fold = 0, CallOrCheck = 1, Raise = 2, None = 255 };

struct HoldemSeat {
    CasinoText<19> name;
    uint64_t stack = 0;
    uint64_t bet = 0;
    std::array<uint8_t, 2> holeCards{kCardFaceDown, kCardFaceDown};  // 0..51 face, else back
    uint8_t flags = 0;
    CasinoText<27> status;
};

struct HoldemBlock {
    std::array<HoldemSeat, kHoldemSeatCount> seats{};
    std::array<uint8_t, kHoldemCommunityCards> community{};  // 0..51, 255 not dealt
    uint64_t pot = 0;
    uint64_t toCall = 0;
    uint64_t minimumRaiseTo = 0;
    uint64_t maximumRaiseTo = 0;
    uint32_t handNumber = 0;
    uint32_t reservation = 0;  // the reserved buy-in, 0 none
    HoldemPhase phase = HoldemPhase::Waiting;
    uint8_t actingSeat = kNoSeat;  // 0..9 or kNoSeat
    uint8_t dealerSeat = 0;        // 0..9
    uint8_t ownSeat = kNoSeat;     // 0..9 or kNoSeat
    uint8_t raiseAllowed = 0;
    HoldemQueuedAction queued = HoldemQueuedAction::None;
    float actionTimer = 0.0f;  // 0..40 s, finite
};

enum class DerbyPhase : uint8_t { Betting = 0, Post = 1, Racing = 2 };

struct DerbyBlock {
    DerbyPhase phase = DerbyPhase::Betting;
    float countdown = 0.0f;  // 0..90 s, finite
    uint32_t raceNumber = 0;
    uint32_t previousRaceNumber = 0;                      // 0 none
    std::array<uint16_t, kDerbyRunners> names{};          // for twoWordName, at most 12406
    std::array<uint16_t, kDerbyRunners> previousNames{};  // likewise
    std::array<uint32_t, kDerbyOptions> odds{};           // multiple of the stake times 1e6
    std::array<uint32_t, kDerbyOptions> stakes{};         // the pilot's own, BURST
    std::array<float, kDerbyRunners> progress{};          // 0..1, finite
    std::array<uint8_t, kDerbyRunners> places{};          // 0..7 or kDerbyStillRunning
    std::array<uint8_t, kDerbyRunners> previousOrder{};   // runner indexes 0..7, first first
    uint32_t lastReturn = 0;
};

// The keno result record starting at table offset 1337.
struct KenoBlock {
    uint32_t ticketNumber = 0;  // 0 no ticket
    uint32_t wager = 0;
    uint32_t win = 0;
    std::array<uint8_t, kKenoPicks> picks{};  // the first pickCount 1..80, the rest 0
    std::array<uint8_t, kKenoDrawn> drawn{};  // 1..80, 0 not yet revealed
    uint8_t pickCount = 0;                    // 0..10
    uint8_t hits = 0;
    uint8_t drawing = 0;   // 1 while the draw is being revealed
    float timer = 0.0f;    // seconds until the next number shows, finite and not negative
    uint8_t speed = 1;     // 1..3
    uint8_t revealed = 0;  // 0..20
};

struct RouletteBlock {
    float countdown = 0.0f;  // 0..30.5 s, finite
    uint32_t lastPayout = 0;
    uint8_t phase = 0;                   // 0 betting open, 1 ball in play, 2 result shown
    uint8_t result = kNoRouletteResult;  // 0..37 or kNoRouletteResult
    std::array<uint8_t, kRecentRouletteResults> recent{};  // 0..37, newest first
    uint8_t recentCount = 0;                               // 0..20
};

struct CasinoTableView {
    uint64_t bank = 0;
    uint32_t ownPilotId = 0;
    RouletteBlock roulette;
    HoldemBlock holdem;
    DerbyBlock derby;
    KenoBlock keno;
    CasinoText<80> status;
};

// Decodes a held table image (the fixed 1489-byte head).
void decodeCasinoTable(std::span<const uint8_t, kCasinoTableSize> image, CasinoTableView& out);

// The own entries of the players and bets lists: the pilot's total roulette wager and the sum of
// the pilot's chips on one roulette spot (a split taken smaller number first, either order).
uint32_t ownRouletteWager(std::span<const CasinoParticipant> players, uint32_t ownId);
uint64_t ownRouletteChips(std::span<const RouletteBet> bets, uint32_t ownId, uint8_t kind,
                          uint8_t first, uint8_t second);

}  // namespace halcyra
