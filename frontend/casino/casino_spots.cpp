/*
 * Turns bets and numbers of the roulette, derby and keno tables into rectangles given as fractions
 * of the letterbox. Each regular group of spots has a first rectangle and a step, and a spot is
 * found by shifting the first one by whole steps. Roulette bet table entries come in through
 * rouletteSpotFraction, which sends the splits one way and straight or outside bets the other; a
 * split between two grid numbers is in turn built from the rectangles of those numbers. The two
 * functions that take a client only scale a fraction to window pixels.
 */
#include "frontend/casino/casino_spots.h"

#include <algorithm>

#include "net/messages/casino_table.h"
#include "render/ui/ui_layout.h"

namespace halcyra {

namespace {

// The number grid of the roulette table: columns of three, 3 6 ... 36 along the top.
constexpr uint8_t kDoubleZeroNumber = 37;
constexpr float kRouletteGridX = 0.085f;
constexpr float kRouletteGridY = 0.545f;
constexpr float kRouletteColumnStep = 0.052f;
constexpr float kRouletteRowStep = 0.086f;
constexpr UiRect kRouletteNumberSize{0.0f, 0.0f, 0.048f, 0.08f};
constexpr UiRect kRouletteZero{0.037f, 0.545f, 0.042f, 0.124f};
constexpr UiRect kRouletteDoubleZero{0.037f, 0.677f, 0.042f, 0.124f};
constexpr UiRect kRouletteEvenChances{0.085f, 0.876f, 0.1f, 0.057f};  // kinds 1..6, step 0.104
constexpr float kRouletteEvenChanceStep = 0.104f;
constexpr UiRect kRouletteDozens{0.085f, 0.81f, 0.204f, 0.058f};  // kinds 7..9, step 0.208
constexpr float kRouletteDozenStep = 0.208f;
constexpr UiRect kRouletteColumns{0.713f, 0.545f, 0.05f, 0.08f};     // kinds 10..12, step 0.086
constexpr UiRect kRouletteZeroSplits{0.43f, 0.465f, 0.058f, 0.04f};  // step 0.062
constexpr float kRouletteZeroSplitStep = 0.062f;
// A line split is a strip over the border of its two numbers.
constexpr float kSplitAlong = 0.32f;     // half its length, of the number's side
constexpr float kSplitAcrossY = 0.01f;   // half its thickness across a row border
constexpr float kSplitAcrossX = 0.006f;  // across a column border

constexpr UiRect kDerbySingleRows{0.035f, 0.601f, 0.515f, 0.036f};  // step 0.04
constexpr float kDerbyRowStep = 0.04f;
constexpr UiRect kDerbyPairCells{0.627f, 0.271f, 0.041f, 0.058f};  // steps 0.044 b, 0.064 a
constexpr float kDerbyPairColumnStep = 0.044f;
constexpr float kDerbyPairRowStep = 0.064f;

constexpr UiRect kKenoNumbers{0.12f, 0.236f, 0.047f, 0.058f};  // steps 0.052, 0.067
constexpr float kKenoColumnStep = 0.052f;
constexpr float kKenoRowStep = 0.067f;

UiRect stepped(const UiRect& first, float dx, float dy) {
    return {first.x + dx, first.y + dy, first.width, first.height};
}

}  // namespace

UiRect rouletteBetFraction(uint8_t kind, uint8_t number) {
    if (kind == 0) {
        if (number == 0) return kRouletteZero;
        if (number >= kDoubleZeroNumber) return kRouletteDoubleZero;
        // Numbers climb within a column: 1 gives column 0, row 2 (the bottom), 3 gives column 0,
        // row 0, and 36 gives column 11, row 0.
        const int column = (number - 1) / 3;
        const int row = 2 - (number - 1) % 3;
        return {kRouletteGridX + kRouletteColumnStep * static_cast<float>(column),
                kRouletteGridY + kRouletteRowStep * static_cast<float>(row),
                kRouletteNumberSize.width, kRouletteNumberSize.height};
    }
    if (kind <= 6)
        return stepped(kRouletteEvenChances, kRouletteEvenChanceStep * static_cast<float>(kind - 1),
                       0.0f);
    if (kind <= 9)
        return stepped(kRouletteDozens, kRouletteDozenStep * static_cast<float>(kind - 7), 0.0f);
    // Kind 12 sits beside the top row and kind 10 two steps down, beside the row of 1, 4, 7. Kinds
    // above 12 are taken as 12, so fromTop never goes negative.
    const int fromTop = 12 - std::min<int>(kind, 12);
    return stepped(kRouletteColumns, 0.0f, kRouletteRowStep * static_cast<float>(fromTop));
}

UiRect rouletteSplitFraction(size_t index) {
    if (index >= kRouletteFirstZeroSplit) {
        const size_t k = std::min<size_t>(index - kRouletteFirstZeroSplit, 4);
        return stepped(kRouletteZeroSplits, kRouletteZeroSplitStep * static_cast<float>(k), 0.0f);
    }
    // Held inside the splits of two grid numbers, because the strip below is worked out from both
    // members of the pair.
    const RouletteBetKind bet = kAllowedRouletteBets[std::clamp<size_t>(
        index, kRouletteFirstSplit, kRouletteFirstZeroSplit - 1)];
    const UiRect a = rouletteBetFraction(0, bet.first);
    const UiRect b = rouletteBetFraction(0, bet.second);
    const float cx = 0.5f * (a.x + 0.5f * a.width + b.x + 0.5f * b.width);
    const float cy = 0.5f * (a.y + 0.5f * a.height + b.y + 0.5f * b.height);
    // Numbers one apart are stacked in a column, so their strip lies flat over the row border;
    // otherwise it stands upright over a column border. For 1 and 2 the centres 0.757 and 0.671
    // average to 0.714, the middle of the gap between the boxes. The test relies on the smaller
    // number being stored first.
    if (bet.second - bet.first == 1)
        return {cx - kSplitAlong * a.width, cy - kSplitAcrossY, 2.0f * kSplitAlong * a.width,
                2.0f * kSplitAcrossY};
    return {cx - kSplitAcrossX, cy - kSplitAlong * a.height, 2.0f * kSplitAcrossX,
            2.0f * kSplitAlong * a.height};
}

UiRect rouletteSpotFraction(size_t index) {
    if (index >= kRouletteFirstSplit) return rouletteSplitFraction(index);
    // The number matters for kind 0 alone; an outside bet is placed by its kind.
    const RouletteBetKind bet = kAllowedRouletteBets[index];
    return rouletteBetFraction(bet.kind, bet.first);
}

UiRect rouletteBetRect(const GameClient* client, uint8_t kind, uint8_t number) {
    return subRect(letterboxRect(client), rouletteBetFraction(kind, number));
}

UiRect rouletteSplitRect(const GameClient* client, size_t index) {
    return subRect(letterboxRect(client), rouletteSplitFraction(index));
}

// False covers the zeros 0 and 37 as well as the black numbers, so a caller that colours the zeros
// apart must test for them itself.
bool isRouletteRed(uint8_t n) {
    switch (n) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 9:
        case 12:
        case 14:
        case 16:
        case 18:
        case 19:
        case 21:
        case 23:
        case 25:
        case 27:
        case 30:
        case 32:
        case 34:
        case 36:
            return true;
        default:
            return false;
    }
}

// The runners may come in either order. Lower runners before `low` use up low * (15 - low) / 2
// pairs (7, then 6, and so on), and the last term counts on from there. Runners 5 and 2 give 8 +
// 13 + 2 = 23; the ends are 8 for (0, 1) and 35 for (6, 7).
uint8_t derbyPairBetIndex(uint8_t a, uint8_t b) {
    if (a == b || a >= kDerbyRunners || b >= kDerbyRunners) return kNoDerbyBet;
    const uint8_t low = std::min(a, b);
    const uint8_t high = std::max(a, b);
    return static_cast<uint8_t>(8 + low * (15 - low) / 2 + (high - low - 1));
}

UiRect derbySingleRowFraction(size_t runner) {
    return stepped(kDerbySingleRows, 0.0f, kDerbyRowStep * static_cast<float>(runner));
}

// Here the order counts: `a` picks the row and `b` the column. With a < b the cells fill the upper
// right triangle.
UiRect derbyPairCellFraction(size_t a, size_t b) {
    return stepped(kDerbyPairCells, kDerbyPairColumnStep * static_cast<float>(b),
                   kDerbyPairRowStep * static_cast<float>(a));
}

UiRect kenoNumberFraction(uint8_t number) {
    // Ten numbers to a row, counted from zero after the clamp: 47 becomes 46, so column 6, row 4,
    // at 0.432 across and 0.504 down.
    const int n = std::clamp<int>(number, 1, 80) - 1;
    return stepped(kKenoNumbers, kKenoColumnStep * static_cast<float>(n % 10),
                   kKenoRowStep * static_cast<float>(n / 10));
}

}  // namespace halcyra
