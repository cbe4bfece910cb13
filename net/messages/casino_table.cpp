/*
 * Judges the server's casino messages and turns the last ones accepted into a table image for the
 * present moment. receiveCasinoMessage checks a message whole, drops it when it is not newer than
 * the held one, and only then copies it into CasinoState. casinoTableNow later has
 * advanceCasinoTable rebuild its image from that state, with countdowns, race progress, keno
 * reveal and balance rewritten for the current time. Keno and derby results arrive complete, so
 * the draw and the race are played out locally from them.
 */
#include "net/messages/casino_table.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "net/network_client_impl.h"
#include "net/wire/wire_fields.h"
#include "platform/transport/transport.h"

namespace halcyra {

namespace {

// Rows: pick count 3 to 10; columns: hits 0 to 10.
constexpr uint32_t kKenoPaytable[8][11] = {
    {0, 0, 2, 46, 0, 0, 0, 0, 0, 0, 0},          {0, 0, 2, 5, 91, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 3, 12, 810, 0, 0, 0, 0, 0},        {0, 0, 0, 3, 4, 70, 1600, 0, 0, 0, 0},
    {0, 0, 0, 1, 2, 21, 400, 7000, 0, 0, 0},     {0, 0, 0, 0, 2, 12, 98, 1652, 10000, 0, 0},
    {0, 0, 0, 0, 1, 6, 44, 335, 4700, 10000, 0}, {0, 0, 0, 0, 0, 5, 24, 142, 1000, 4500, 10000},
};

constexpr uint8_t kSecondZero = 37;

// The entries must add up to kAllowedRouletteBetCount: 38 single pockets, 12 outside bets, 24
// neighbours up a column, 33 in the next column and 5 pairs with a zero make 112. A loop that
// yields fewer returns an array of default entries instead.
constexpr std::array<RouletteBetKind, kAllowedRouletteBetCount> makeRouletteBets() {
    std::array<RouletteBetKind, kAllowedRouletteBetCount> bets{};
    size_t n = 0;
    for (uint8_t pocket = 0; pocket <= kSecondZero; ++pocket)
        bets[n++] = {0, pocket, 0};
    for (uint8_t kind = 1; kind <= 12; ++kind)
        bets[n++] = {kind, 0, 0};
    // Neighbours on the layout, number by number: the next one up its column (not from a
    // column's top number), then the one in the next column. The spots' control ids follow
    // this order.
    for (uint8_t a = 1; a <= 35; ++a) {
        // Numbers run in threes up each column, so 2 gives 2-3 and 2-5, while 3 gives only 3-6.
        if (a % 3 != 0) bets[n++] = {13, a, static_cast<uint8_t>(a + 1)};
        if (a + 3 <= 36) bets[n++] = {13, a, static_cast<uint8_t>(a + 3)};
    }
    bets[n++] = {13, 0, 1};
    bets[n++] = {13, 0, 2};
    bets[n++] = {13, 0, kSecondZero};
    bets[n++] = {13, 2, kSecondZero};
    bets[n++] = {13, 3, kSecondZero};
    return n == kAllowedRouletteBetCount ? bets : std::array<RouletteBetKind, 112>{};
}

// Seat block fields.
constexpr size_t kSeatsOffset = 54;
constexpr size_t kSeatSize = 83;
constexpr size_t kSeatCount = 10;
constexpr uint16_t kMaxNameIndex = 12406;
constexpr uint32_t kMaxParticipants = 64;
constexpr uint32_t kMaxRouletteBets = 7168;
constexpr uint32_t kMaxParticipantWager = 1000000;

// Reads at message offsets of a message whose length was checked once.
struct Fields {
    // Offsets are not checked against the span, so callers must prove the length first. Values are
    // put together byte by byte, low byte first, which works at odd offsets such as 945 and on any
    // host byte order.
    std::span<const uint8_t> m;
    uint8_t u8(size_t at) const { return m[at]; }
    uint16_t u16(size_t at) const { return static_cast<uint16_t>(m[at] | (m[at + 1] << 8)); }
    uint32_t u32(size_t at) const {
        return static_cast<uint32_t>(m[at]) | (static_cast<uint32_t>(m[at + 1]) << 8) |
               (static_cast<uint32_t>(m[at + 2]) << 16) | (static_cast<uint32_t>(m[at + 3]) << 24);
    }
    uint64_t u64(size_t at) const {
        return static_cast<uint64_t>(u32(at)) | (static_cast<uint64_t>(u32(at + 4)) << 32);
    }
    float f32(size_t at) const { return std::bit_cast<float>(u32(at)); }
};

void putU32(std::span<uint8_t> m, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i)
        m[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void putU64(std::span<uint8_t> m, size_t at, uint64_t v) {
    putU32(m, at, static_cast<uint32_t>(v));
    putU32(m, at + 4, static_cast<uint32_t>(v >> 32));
}
void putF32(std::span<uint8_t> m, size_t at, float v) {
    putU32(m, at, std::bit_cast<uint32_t>(v));
}

bool isCardOrNone(uint8_t card) {
    return card <= 51 || card == 255;
}

// Every entry 0 to 7 exactly once.
bool isRunnerPermutation(Fields f, size_t at) {
    unsigned seen = 0;
    for (size_t i = 0; i < kDerbyRunners; ++i) {
        const uint8_t r = f.u8(at + i);
        if (r >= kDerbyRunners) return false;
        seen |= 1u << r;
    }
    return seen == 0xFF;
}

bool areNameIndices(Fields f, size_t at) {
    for (size_t i = 0; i < kDerbyRunners; ++i)
        if (f.u16(at + 2 * i) > kMaxNameIndex) return false;
    return true;
}

// Byte 19 is the last one before the stack at 20, and byte 82 the last of the seat. Both must be
// zero so that the texts starting at 0 and 55 end inside their own fields.
bool isHoldemSeat(Fields f, size_t at) {
    return f.u8(at + 19) == 0 && isCardOrNone(f.u8(at + 52)) && isCardOrNone(f.u8(at + 53)) &&
           f.u8(at + 82) == 0;
}

bool areHoldemFieldsValid(Fields f) {
    for (size_t seat = 0; seat < kSeatCount; ++seat)
        if (!isHoldemSeat(f, kSeatsOffset + seat * kSeatSize)) return false;
    for (size_t i = 0; i < 5; ++i)
        if (!isCardOrNone(f.u8(884 + i))) return false;
    const auto seatOrNone = [](uint8_t s) { return s <= 9 || s == 255; };
    const uint8_t byte943 = f.u8(943);
    return f.u8(929) <= 5 && seatOrNone(f.u8(930)) && f.u8(931) <= 9 && seatOrNone(f.u8(932)) &&
           f.u8(934) <= 5 && (byte943 <= 2 || byte943 == 255);
}

bool areDerbyFieldsValid(Fields f) {
    if (f.u8(kDerbyPhaseOffset) > 2 || !finiteIn(f.f32(kDerbyClockOffset), 0.0f, 90.0f) ||
        f.u32(kDerbyRaceNumberOffset) == 0 || !areNameIndices(f, 957))
        return false;
    // A previous race number of 0 means there is none, so its names and finishing order are left
    // unchecked.
    const bool previousRace = f.u32(953) != 0;
    if (previousRace && (!areNameIndices(f, 973) || !isRunnerPermutation(f, 1317))) return false;
    for (size_t option = 0; option < kDerbyOptions; ++option)
        if (f.u32(1133 + 4 * option) > 1000) return false;
    for (size_t r = 0; r < kDerbyRunners; ++r) {
        if (!finiteIn(f.f32(kDerbyProgressOffset + 4 * r), 0.0f, 1.0f)) return false;
        const uint8_t place = f.u8(kDerbyPlacesOffset + r);
        if (place > 7 && place != 255) return false;
    }
    return true;
}

bool areKenoFieldsValid(Fields f) {
    if (f.u32(1329) > 999999 || !finiteIn(f.f32(kHoldemCountdownOffset), 0.0f, 40.0f)) return false;
    for (size_t i = 0; i < kKenoDrawn; ++i)
        if (f.u8(1359 + i) > 80) return false;
    const uint8_t speed = f.u8(1386);
    return f.u8(1379) <= kKenoPicks && f.u8(1381) <= 1 && std::isfinite(f.f32(1382)) &&
           speed >= 1 && speed <= 3 && f.u8(1387) <= kKenoDrawn;
}

bool areRouletteFieldsValid(Fields f) {
    const uint8_t phase = f.u8(kRoulettePhaseOffset);
    const uint8_t pocket = f.u8(kRoulettePocketOffset);
    if (phase > 2) return false;
    // In phase 0 the pocket must be 255, no result. In phases 1 and 2 it may still be 255, and
    // advanceCasinoTable can then fill it in from the outcome message.
    if (phase == 0 ? pocket != 255 : (pocket > kSecondZero && pocket != 255)) return false;
    return f.u32(kRouletteGameIdOffset) != 0 && f.u32(16) <= 9999 &&
           finiteIn(f.f32(kRouletteCountdownOffset), 0.0f, 30.5f) && f.u8(1408) <= 20;
}

// Participant ids of one message, sorted, for the uniqueness test and the bets' lookups.
using ParticipantIds = std::array<uint32_t, kMaxParticipants>;

// Leaves the first `count` ids sorted in `ids`. areBetsValid does a binary search on them, so it
// must run after this and with the same count. Sorting also puts equal ids side by side, where
// adjacent_find sees a duplicate.
bool areParticipantsValid(std::span<const uint8_t> list, ParticipantIds& ids, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Fields e{list.subspan(i * kCasinoParticipantSize, kCasinoParticipantSize)};
        const uint32_t id = e.u32(0);
        if (id == 0 || e.u8(4) > 7 || e.u32(5) > kMaxParticipantWager ||
            !isValidPilotNameField(e.m.subspan(9, kPilotNameFieldBytes)))
            return false;
        ids[i] = id;
    }
    std::sort(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(count));
    return std::adjacent_find(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(count)) ==
           ids.begin() + static_cast<std::ptrdiff_t>(count);
}

bool areBetsValid(std::span<const uint8_t> list, const ParticipantIds& ids, size_t idCount,
                  size_t count) {
    const auto idsEnd = ids.begin() + static_cast<std::ptrdiff_t>(idCount);
    for (size_t i = 0; i < count; ++i) {
        const Fields b{list.subspan(i * kCasinoBetSize, kCasinoBetSize)};
        const uint32_t id = b.u32(0);
        const uint8_t kind = b.u8(4);
        const uint32_t amount = b.u32(6);
        if (id == 0 || !std::binary_search(ids.begin(), idsEnd, id) ||
            !isAllowedRouletteBet(kind, b.u8(5), b.u8(10)) || amount == 0 ||
            amount > rouletteBetLimit(kind))
            return false;
    }
    return true;
}

// The derby rules of a CasinoGameOutcome of slot 1, the curves always included.
bool isDerbyPlanValid(Fields f) {
    const uint8_t phase = f.u8(14);
    if ((phase != 1 && phase != 2) || !finiteIn(f.f32(15), 0.0f, 90.0f) || f.u32(19) != f.u32(8))
        return false;
    for (size_t r = 0; r < kDerbyRunners; ++r) {
        // derbyOptionProbability divides by the sum of the weights and by that sum less one
        // runner; with at least 2 for each runner neither can be 0.
        const uint8_t w = f.u8(23 + r);
        if (w < 2 || w > 44) return false;
    }
    if (!areNameIndices(f, 31) || !isRunnerPermutation(f, 47)) return false;
    if (f.u32(495) != 0 && (!isRunnerPermutation(f, 55) || !areNameIndices(f, 63))) return false;
    for (size_t r = 0; r < kDerbyRunners; ++r) {
        // Each curve is 13 floats, 52 bytes, so runner 2 starts at 79 + 2 x 52 = 183 and the eight
        // curves end just before byte 495. Every curve must run from exactly 0 to exactly 1.
        const size_t at = 79 + r * kDerbyCurvePoints * 4;
        if (f.f32(at) != 0.0f || f.f32(at + (kDerbyCurvePoints - 1) * 4) != 1.0f) return false;
        for (size_t k = 1; k < kDerbyCurvePoints; ++k) {
            const float v = f.f32(at + 4 * k);
            // Strictly increasing and at most 1; NaN fails both comparisons.
            if (!(v > f.f32(at + 4 * (k - 1))) || !(v <= 1.0f)) return false;
        }
    }
    return true;
}

// The server prices each option at 0.95 of its fair return in millionths, as a u32: an option
// whose return would not fit is a plan the table cannot show.
bool passesDerbyOddsRule(DerbyPlan plan) {
    for (size_t option = 0; option < kDerbyOptions; ++option) {
        // With two weights of 2 and six of 44 the sum is 268. The pair of light runners has p = 2
        // x 2/268 x 2/266, about 0.000112, and 950000 / p is about 8.5 billion, over the u32
        // limit, so the plan is refused.
        const double p = derbyOptionProbability(plan, option);
        if (!(p > 0.0) || 950000.0 / p > 4294967295.0) return false;
    }
    return true;
}

uint32_t ticketU32(const KenoDraw& d, size_t at) {
    return Fields{d.ticket}.u32(at);
}

// The pause before the next number by draw speed: a plain number, a hit, a hit that raised
// the win.
float kenoStep(uint8_t speed) {
    return speed == 1 ? 0.5f : speed == 2 ? 0.25f : 0.125f;
}
float kenoHitPause(uint8_t speed, bool raisedWin) {
    if (raisedWin) return speed == 1 ? 1.7f : speed == 2 ? 1.3f : 0.95f;
    return speed == 1 ? 0.9f : speed == 2 ? 0.65f : 0.45f;
}

}  // namespace

const std::array<RouletteBetKind, kAllowedRouletteBetCount> kAllowedRouletteBets =
    makeRouletteBets();

uint32_t kenoPayMultiplier(uint32_t picks, uint32_t hits) {
    // The range test must come first, since picks - 3 would wrap for fewer than 3 picks. With 5
    // picks the row is 2, where 3 hits pay 3 times the stake and 5 hits 810 times.
    if (picks < 3 || picks > 10 || hits > 10) return 0;
    return kKenoPaytable[picks - 3][hits];
}

bool isAllowedRouletteBet(uint8_t kind, uint8_t first, uint8_t second) {
    // Pairs are sorted to match the stored lower-first form, so 37 and 3 are found as 3 and 37.
    // Other kinds are not: their `second` must be 0, and for kinds 1 to 12 `first` as well.
    if (kind == 13 && first > second) std::swap(first, second);
    return std::any_of(kAllowedRouletteBets.begin(), kAllowedRouletteBets.end(),
                       [&](const RouletteBetKind& b) {
                           return b.kind == kind && b.first == first && b.second == second;
                       });
}

uint32_t rouletteBetLimit(uint8_t kind) {
    return kind == 0 || kind == 13 ? 1000 : 10000;
}

uint32_t countKenoHits(const KenoDraw& draw, uint32_t n) {
    const uint8_t pickCount = std::min<uint8_t>(draw.ticket[kKenoTicketPickCountAt], kKenoPicks);
    const auto picks = std::span(draw.ticket).subspan(kKenoTicketPicksAt, pickCount);
    uint32_t hits = 0;
    for (size_t i = 0; i < std::min<uint32_t>(n, kKenoDrawn); ++i) {
        const uint8_t number = draw.ticket[kKenoTicketDrawnAt + i];
        if (std::find(picks.begin(), picks.end(), number) != picks.end()) ++hits;
    }
    return hits;
}

bool isValidCasinoTableState(std::span<const uint8_t> message) {
    if (message.size() < kCasinoTableSize ||
        !hasMessageHeader(message, MessageType::CasinoTableState))
        return false;
    const Fields f{message};
    const uint32_t participants = f.u16(kCasinoParticipantCountOffset);
    const uint32_t bets = f.u16(kRouletteBetCountOffset);
    if (participants > kMaxParticipants || bets > kMaxRouletteBets) return false;
    const uint64_t length = kCasinoTableSize + uint64_t{kCasinoParticipantSize} * participants +
                            uint64_t{kCasinoBetSize} * bets;
    if (message.size() != length) return false;
    // Sequence 0 is refused because receiveCasinoMessage takes a held table with sequence 0 to
    // mean that none has arrived yet. Byte 1488, the last of the fixed part, must be zero to end
    // the status text.
    if (f.u32(kCasinoSequenceOffset) != 0 && areRouletteFieldsValid(f) && areHoldemFieldsValid(f) &&
        areDerbyFieldsValid(f) && areKenoFieldsValid(f) && f.u8(1488) == 0) {
        ParticipantIds ids{};
        const auto lists = message.subspan(kCasinoTableSize);
        const size_t participantBytes = size_t{kCasinoParticipantSize} * participants;
        return areParticipantsValid(lists.first(participantBytes), ids, participants) &&
               areBetsValid(lists.subspan(participantBytes), ids, participants, bets);
    }
    return false;
}

bool isValidKenoTicketResult(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::KenoTicketResult)) return false;
    const Fields f{message};
    const uint32_t stake = f.u32(12);
    const uint8_t pickCount = f.u8(50);
    if (f.u32(8) == 0 || f.u8(57) > 1 || f.u8(52) != 0 || f.f32(53) != 0.0f || stake < 1 ||
        stake > 1000 || pickCount < 3 || pickCount > kKenoPicks)
        return false;
    std::array<bool, 81> picked{}, drawn{};
    for (size_t i = 0; i < kKenoPicks; ++i) {
        const uint8_t n = f.u8(20 + i);
        if (i >= pickCount) {
            if (n != 0) return false;
        } else {
            if (n < 1 || n > 80 || picked[n]) return false;
            picked[n] = true;
        }
    }
    // Hits and payout are worked out again from the numbers and must match the message: 5 picks
    // with 3 hits at a stake of 100 have multiplier 3 and must pay exactly 300.
    uint32_t hits = 0;
    for (size_t i = 0; i < kKenoDrawn; ++i) {
        const uint8_t n = f.u8(30 + i);
        if (n < 1 || n > 80 || drawn[n]) return false;
        drawn[n] = true;
        hits += picked[n] ? 1 : 0;
    }
    // Both at most 1000 x 10000: the product fits 32 bits.
    return f.u8(51) == hits && f.u32(16) == kenoPayMultiplier(pickCount, hits) * stake;
}

bool isValidCasinoGameOutcome(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::CasinoGameOutcome)) return false;
    const Fields f{message};
    const uint8_t slot = f.u8(12);
    if (f.u32(8) == 0 || slot > 1) return false;
    if (slot == 0) return f.u8(13) <= kSecondZero;
    return isDerbyPlanValid(f) &&
           passesDerbyOddsRule(DerbyPlan(message.data(), kCasinoGameOutcomeSize));
}

float derbyRunnerProgress(DerbyPlan plan, size_t runner, float clock) {
    if (runner >= kDerbyRunners) return 0.0f;
    const Fields f{plan};
    size_t place = 0;
    while (place < kDerbyRunners - 1 && f.u8(47 + place) != runner)
        ++place;
    // The winner finishes 88 s into the race and each later place 0.24 s after the one before, so
    // the last is in at 89.68 s, within the 90. For the winner at clock 35, 55 s have passed: u is
    // 55 / 88 = 0.625 and e is 7.5, halfway between curve points 7 and 8.
    const float u =
        std::clamp((90.0f - clock) / (88.0f + 0.24f * static_cast<float>(place)), 0.0f, 1.0f);
    const float e = 12.0f * u;
    // At the finish e is 12, which has no point after it; holding i at 11 reads the last segment
    // at its far end.
    const size_t i = std::min<size_t>(static_cast<size_t>(e), 11);
    const size_t at = 79 + runner * kDerbyCurvePoints * 4 + i * 4;
    const float a = f.f32(at);
    const float b = f.f32(at + 4);
    return a + (b - a) * (e - static_cast<float>(i));
}

std::array<uint8_t, 2> derbyPairRunners(size_t option) {
    // Runner a leads 7 - a pairs with higher-numbered runners, so whole groups are skipped until
    // the option falls in one. Option 16 gives k = 8; taking off the 7 pairs of runner 0 leaves 1,
    // which in runner 1's group is the pair (1,3).
    size_t k = option - kDerbyRunners;
    for (uint8_t a = 0; a < kDerbyRunners; ++a) {
        const size_t pairs = kDerbyRunners - 1 - a;
        if (k < pairs) return {a, static_cast<uint8_t>(a + 1 + k)};
        k -= pairs;
    }
    return {0, 0};
}

double derbyOptionProbability(DerbyPlan plan, size_t option) {
    const Fields f{plan};
    double sum = 0;
    for (size_t r = 0; r < kDerbyRunners; ++r)
        sum += f.u8(23 + r);
    if (option >= kDerbyOptions || sum <= 0) return 0;
    if (option < kDerbyRunners) return f.u8(23 + option) / sum;
    const auto [a, b] = derbyPairRunners(option);
    const double wa = f.u8(23 + a), wb = f.u8(23 + b);
    // Either runner may win with the other second, and the second is drawn by weight from the
    // runners left. With eight equal weights this is 2 x 1/8 x 1/7 = 1/28.
    return (wa / sum) * (wb / (sum - wa)) + (wb / sum) * (wa / (sum - wb));
}

float kenoRevealStepSeconds(const KenoDraw& draw, uint8_t speed, uint32_t revealed) {
    const float base = kenoStep(speed);
    if (revealed == 0) return base;
    const uint32_t hitsBefore = countKenoHits(draw, revealed - 1);
    const uint32_t hitsAfter = countKenoHits(draw, revealed);
    if (hitsAfter <= hitsBefore) return base;
    // At speed 1 with 3 picks, the first hit wins nothing yet and takes 0.5 + 0.9 = 1.4 s; the
    // second raises the multiplier from 0 to 2 and takes 0.5 + 1.7 = 2.2 s.
    const uint32_t picks = draw.ticket[kKenoTicketPickCountAt];
    return base + kenoHitPause(speed, kenoPayMultiplier(picks, hitsAfter) >
                                          kenoPayMultiplier(picks, hitsBefore));
}

void advanceKenoDraw(KenoDraw& draw, double t) {
    const double previous = draw.lastAdvanceTime;
    draw.lastAdvanceTime = std::max(t, previous);
    if (!draw.drawing) return;
    draw.stepTimer -= static_cast<float>(std::max(0.0, t - previous));
    // Runs several steps when much time has passed since the last call. The overshoot is carried
    // into the next step: 0.1 s left and 0.3 s passed give -0.2, and a 0.5 s step then leaves 0.3,
    // so the reveal keeps its pace at any call rate.
    while (draw.drawing && draw.stepTimer <= 0.000001f) {
        // The twentieth number still gets its own pause; the draw ends when that has run out, and
        // advanceCasinoTable then shows the payout.
        if (draw.numbersShown >= kKenoDrawn) {
            draw.drawing = 0;
            draw.stepTimer = 0;
            break;
        }
        ++draw.numbersShown;
        draw.stepTimer =
            kenoRevealStepSeconds(draw, draw.drawSpeed, draw.numbersShown) + draw.stepTimer;
    }
}

void advanceCasinoTable(CasinoState& state, std::span<uint8_t, kCasinoTableSize> out, double t) {
    KenoDraw& keno = state.kenoDraw;
    advanceKenoDraw(keno, t);
    // The image must start afresh from the received copy: `d` counts from its arrival, so
    // subtracting it from an already advanced image would take the time off twice. `f` reads `out`
    // itself and so sees later writes to it.
    std::memcpy(out.data(), state.receivedCasinoTable.data(), kCasinoTableSize);
    const Fields f{out};
    const float d = static_cast<float>(std::max(0.0, t - state.receivedCasinoTime));

    putF32(out, kRouletteCountdownOffset, std::max(0.0f, f.f32(kRouletteCountdownOffset) - d));
    putF32(out, kHoldemCountdownOffset, std::max(0.0f, f.f32(kHoldemCountdownOffset) - d));

    const Fields roulette{state.rouletteOutcome};
    // An outcome for another spin is ignored, and in phase 0 the pocket stays 255 even when the
    // result is already held.
    if (f.u32(kRouletteGameIdOffset) == roulette.u32(8) && f.u8(kRoulettePhaseOffset) != 0)
        out[kRoulettePocketOffset] = roulette.u8(13);

    float clock = f.f32(kDerbyClockOffset) - d;
    // When the phase 1 clock runs out, phase 2 starts without waiting for a new table, and the
    // overrun counts as race time: 3 s left and 5 s passed give -2, so the race clock is at 88.
    if (out[kDerbyPhaseOffset] == 1 && clock <= 0.0f) {
        out[kDerbyPhaseOffset] = 2;
        clock += 90.0f;
    }
    clock = std::max(0.0f, clock);
    putF32(out, kDerbyClockOffset, clock);
    const DerbyPlan race(state.derbyRace.data(), kCasinoGameOutcomeSize);
    // Only the plan of this very race may move the runners; without it the received progress and
    // places stand.
    if (out[kDerbyPhaseOffset] == 2 && f.u32(kDerbyRaceNumberOffset) == Fields{race}.u32(8)) {
        for (size_t r = 0; r < kDerbyRunners; ++r) {
            const float progress = derbyRunnerProgress(race, r, clock);
            putF32(out, kDerbyProgressOffset + 4 * r, progress);
            if (progress >= 1.0f)
                for (uint8_t place = 0; place < kDerbyRunners; ++place)
                    if (race[47 + place] == r) out[kDerbyPlacesOffset + r] = place;
        }
    }

    // The ticket: 4 game id, 4 stake, 4 payout, 10 picks, 20 drawn numbers, then the counts.
    const uint32_t ticketGame = ticketU32(keno, kKenoTicketGameIdAt);
    std::memcpy(out.data() + kTableKenoTicketOffset, keno.ticket.data(), 42);
    uint8_t hits = keno.ticket[kKenoTicketHitsAt];
    if (keno.drawing) {
        for (size_t i = keno.numbersShown; i < kKenoDrawn; ++i)
            out[kTableKenoTicketOffset + kKenoTicketDrawnAt + i] = 0;
        putU32(out, kTableKenoTicketOffset + kKenoTicketPayoutAt, 0);
        hits = static_cast<uint8_t>(countKenoHits(keno, keno.numbersShown));
    }
    out[1379] = keno.ticket[kKenoTicketPickCountAt];
    out[1380] = hits;
    const uint32_t tableGame = f.u32(kTableKenoGameIdOffset);
    const bool ticketBehind = ticketGame < tableGame;
    out[1381] = keno.drawing || state.pendingCasinoRequest != 0 || ticketBehind ? 1 : 0;
    putF32(out, 1382, keno.stepTimer);
    out[1386] = keno.drawSpeed;
    out[1387] = keno.numbersShown;

    // The received balance already holds the win. When the table has come before its ticket, the
    // balance from before the game is shown; during the draw the payout is taken off, so 1300 with
    // a payout of 300 shows as 1000.
    if (ticketBehind) {
        putU64(out, kCasinoBalanceOffset, state.balanceBeforeDraw);
    } else if (ticketGame == tableGame && keno.drawing) {
        const uint64_t balance = f.u64(kCasinoBalanceOffset);
        const uint64_t payout = ticketU32(keno, kKenoTicketPayoutAt);
        putU64(out, kCasinoBalanceOffset, balance > payout ? balance - payout : 0);
    }
}

double casinoLocalSeconds() {
    return static_cast<double>(transport::localTimestamp()) / 1000000.0;
}

// Returns true only when a message was stored; a malformed, stale or foreign one gives false and
// leaves the state as it was. `localTime` must come from the same clock as the times later given
// to advanceCasinoTable, which works with their difference.
bool NetworkClient::Impl::receiveCasinoMessage(const uint8_t* bytes, size_t length,
                                               double localTime) {
    const std::span<const uint8_t> message(bytes, length);
    ByteReader head(message);
    const MessageHeader header = readMessageHeader(head);
    if (!head.ok()) return false;
    const Fields f{message};
    CasinoState& c = casinoState;
    switch (static_cast<MessageType>(header.type)) {
        case MessageType::CasinoTableState: {
            if (!isValidCasinoTableState(message)) return false;
            const uint32_t sequence = f.u32(kCasinoSequenceOffset);
            if (!isSequenceAfter(sequence, casinoSequence)) return false;
            casinoSequence = sequence;
            const Fields held{c.receivedCasinoTable};
            // This must run before the copy below, while `held` still shows the old table. A new
            // keno game id means the new balance may already include the result, so the old one is
            // kept for display until the ticket arrives. With no table held yet, the message's own
            // balance serves.
            if (f.u32(kTableKenoGameIdOffset) != held.u32(kTableKenoGameIdOffset))
                c.balanceBeforeDraw = held.u32(kCasinoSequenceOffset) != 0
                                          ? held.u64(kCasinoBalanceOffset)
                                          : f.u64(kCasinoBalanceOffset);
            std::memcpy(c.receivedCasinoTable.data(), bytes, kCasinoTableSize);
            c.receivedCasinoTime = localTime;
            if (c.pendingCasinoRequest != 0 &&
                isSameOrNewerSequence(f.u32(kLastCasinoRequestOffset), c.pendingCasinoRequest))
                c.pendingCasinoRequest = 0;
            const auto lists = message.subspan(kCasinoTableSize);
            const size_t participantBytes =
                size_t{kCasinoParticipantSize} * f.u16(kCasinoParticipantCountOffset);
            copyRecordList(lists.first(participantBytes), casinoWagers);
            copyRecordList(lists.subspan(participantBytes), rouletteBets);
            casinoTablePresent = 1;
            burstBalance = f.u64(kCasinoBalanceOffset);
            return true;
        }
        case MessageType::KenoTicketResult: {
            if (!isValidKenoTicketResult(message)) return false;
            KenoDraw& keno = c.kenoDraw;
            // An equal id is refused too, so a repeated ticket does not start its draw again.
            if (f.u32(8) <= ticketU32(keno, kKenoTicketGameIdAt)) return false;
            std::memcpy(keno.ticket.data(), bytes + 8, kKenoTicketBytes);
            const bool shownAtOnce = f.u8(57) != 0;
            keno.numbersShown = shownAtOnce ? kKenoDrawn : 0;
            keno.drawing = shownAtOnce ? 0 : 1;
            keno.stepTimer = shownAtOnce ? 0.0f : kenoStep(keno.drawSpeed);
            keno.lastAdvanceTime = localTime;
            return true;
        }
        case MessageType::CasinoGameOutcome: {
            if (!isValidCasinoGameOutcome(message)) return false;
            auto& slot = f.u8(12) == 0 ? c.rouletteOutcome : c.derbyRace;
            if (f.u32(8) <= Fields{slot}.u32(8)) return false;
            std::memcpy(slot.data(), bytes, kCasinoGameOutcomeSize);
            return true;
        }
        default:
            return false;
    }
}

// Gives null until a table has been accepted. The pointer is to the one image held in impl_, which
// the next call overwrites, so its content does not last across calls. Though const, the call also
// moves the held keno draw forward.
const MessageImage<MessageType::CasinoTableState>* NetworkClient::casinoTableNow() const {
    if (!impl_->casinoTablePresent) return nullptr;
    advanceCasinoTable(impl_->casinoState, impl_->casinoTable, impl_->casinoClock());
    return &impl_->casinoTable;
}

}  // namespace halcyra
