/*
 * Draws the roulette page: wheel, result panel, chip column and betting spots, all placed as
 * fractions of the letterbox. The phase picks the picture: 0 is open betting with an idling wheel,
 * 1 the spin and 2 the result at rest. Wheel and ball angles are computed afresh from the phase,
 * countdown, result and clock, so no motion state is kept between frames. The ball's angle builds
 * on the wheel's, which is how it comes to rest in the winning pocket. Figures are formatted into
 * strings kept across frames, one of which doubles as scratch space for several amounts.
 */
#include "frontend/casino/roulette_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "client/game_client.h"
#include "frontend/casino/casino_controls.h"
#include "frontend/casino/casino_draw_kit.h"
#include "frontend/casino/casino_spots.h"
#include "net/messages/casino_table.h"
#include "net/messages/casino_table_view.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/number_format.h"

namespace halcyra {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// With 38 pockets this is about 0.165 radians, or 9.47 degrees.
constexpr float kPocketAngle = 2.0f * kPi / static_cast<float>(kRoulettePockets);
// Angle 0 points right, so taking a quarter turn away moves the start to the top. Screen y grows
// downwards, which makes increasing angles run clockwise.
constexpr float kQuarterTurn = 0.5f * kPi;

// The wheel, clockwise from the top at rotation 0; 37 is the "00".
constexpr std::array<uint8_t, kRoulettePockets> kWheelOrder = {
    0,  28, 9,  26, 30, 11, 7, 20, 32, 17, 5, 22, 34, 15, 3, 24, 36, 13, 1,
    37, 27, 10, 25, 29, 12, 8, 19, 31, 18, 6, 21, 33, 16, 4, 23, 35, 14, 2};

// Indexed by the number itself, with "00" at 37; the order round the wheel is a separate matter
// for kWheelOrder.
constexpr std::array<std::string_view, kRoulettePockets> kNumberTexts = {
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12",
    "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25",
    "26", "27", "28", "29", "30", "31", "32", "33", "34", "35", "36", "00"};

// Outside bets, kinds 1..12.
constexpr std::array<std::string_view, 12> kOutsideBetNames = {"RED",
                                                               "BLACK",
                                                               "ODD",
                                                               "EVEN",
                                                               "1\xE2\x80\x93"
                                                               "18",
                                                               "19\xE2\x80\x93"
                                                               "36",
                                                               "1ST 12",
                                                               "2ND 12",
                                                               "3RD 12",
                                                               "COL 1",
                                                               "COL 2",
                                                               "COL 3"};
// The zero splits, bet table entries 107..111.
constexpr std::array<std::string_view, 5> kZeroSplitNames = {
    "0\xE2\x80\x93"
    "1",
    "0\xE2\x80\x93"
    "2",
    "0\xE2\x80\x93"
    "00",
    "2\xE2\x80\x93"
    "00",
    "3\xE2\x80\x93"
    "00"};

// Colours of the table.
constexpr Color kPocketGreen{0.07f, 0.32f, 0.2f, 1.0f};
constexpr Color kPocketRed{0.52f, 0.11f, 0.14f, 1.0f};
constexpr Color kHoverFill{1.0f, 0.88f, 0.6f, 0.18f};

// Panels (letterbox fractions).
constexpr UiRect kWheelPanel{0.033f, 0.17f, 0.368f, 0.335f};
constexpr UiRect kResultPanel{0.416f, 0.17f, 0.355f, 0.335f};
constexpr UiRect kChipColumn{0.784f, 0.17f, 0.182f, 0.76f};
constexpr UiRect kBettingTable{0.027f, 0.53f, 0.747f, 0.408f};

// The spin: the last ten seconds of the countdown slow the wheel and the ball to rest.
constexpr float kSlowdownSeconds = 10.0f;
constexpr float kWheelSpinRadians = 8.0f;
constexpr float kBallSpinRadians = 24.0f * kPi;  // twelve turns
// The idle wheel takes about 90 seconds for a turn, the idle ball below about 9.7.
constexpr float kIdleWheelRate = 0.07f;          // radians per second of frame clock
constexpr float kIdleBallRate = 0.65f;

// The wheel: centre as fractions of the letterbox width and height, sizes of its radius R.
constexpr float kWheelCentreX = 0.212f;
constexpr float kWheelCentreY = 0.335f;
// Both axes use the height, so the wheel stays round whatever the letterbox's shape. At 1600 by
// 900 the radius is 135.9 around the point (339.2, 301.5).
constexpr float kWheelRadius = 0.151f;  // of the letterbox height
constexpr float kGoldDisc = 1.07f;
constexpr float kInnerDisc = 0.7f;
constexpr float kInnerRing = 0.69f;
constexpr float kInnerRingWidth = 1.5f;  // times g
constexpr float kHub = 0.14f;
constexpr float kLabelDistance = 0.855f;
constexpr float kLabelBoxWidth = 0.021f;   // of the letterbox width
constexpr float kLabelBoxHeight = 0.024f;  // of the letterbox height
constexpr float kBallDistance = 0.95f;
constexpr float kBallRadius = 0.0045f;  // of the letterbox height

// Result panel.
constexpr RectFraction kPhaseLine{0.435f, 0.185f, 0.315f, 0.036f};
constexpr RectFraction kBigLine{0.435f, 0.23f, 0.315f, 0.075f};
constexpr RectFraction kRecentHead{0.435f, 0.319f, 0.315f, 0.033f};
constexpr UiRect kRecentSquare{0.436f, 0.366f, 0.029f, 0.035f};
constexpr float kRecentColumnStep = 0.032f;
constexpr float kRecentRowStep = 0.042f;
constexpr size_t kRecentPerRow = 10;
constexpr RectFraction kZeroSplitsHead{0.435f, 0.438f, 0.315f, 0.025f};

// Chip column.
constexpr RectFraction kWagerHead{0.8f, 0.196f, 0.15f, 0.036f};
constexpr RectFraction kWagerLine{0.8f, 0.24f, 0.15f, 0.062f};
constexpr RectFraction kPayoutLines{0.8f, 0.319f, 0.15f, 0.076f};
constexpr RectFraction kLimitLines{0.8f, 0.419f, 0.15f, 0.07f};
constexpr RectFraction kChipLine{0.8f, 0.505f, 0.15f, 0.03f};

// The pilot's chips on a spot: a gold disc with the sum.
constexpr float kChipDiscX = 0.7f;  // of the spot
constexpr float kChipDiscY = 0.68f;
constexpr float kChipDiscRadius = 0.014f;   // of the letterbox height
constexpr float kChipTextWidth = 0.046f;    // of the letterbox width
constexpr float kChipTextHeight = 0.024f;   // of the letterbox height
constexpr float kChipPadding = 0.8f;        // of the disc radius, beside wide figures
constexpr float kHoverOutline = 2.0f;       // times g
constexpr float kLineScaleHeight = 900.0f;  // g = letterbox height / this

constexpr RectFraction kWhole{0.0f, 0.0f, 1.0f, 1.0f};

constexpr std::string_view kPhaseTexts[] = {"BETTING OPEN", "BALL IN PLAY", "LAST HIT"};

// Texts drawn every frame, kept so that an idle frame builds none.
struct RouletteTexts {
    std::string bigLine;
    std::string wager;
    std::string payout;
    std::string chip;
    std::string spotChips;
};

// A single shared instance, so the drawing must stay on one thread.
RouletteTexts& rouletteTexts() {
    static RouletteTexts texts;
    return texts;
}

UiRect centredBox(Vec2 centre, float width, float height) {
    return {centre.x - 0.5f * width, centre.y - 0.5f * height, width, height};
}

// Paints from back to front: the gold disc left showing as a rim, the pockets, the inner disc and
// hub, the labels and last the ball.
void drawWheel(GameClient* client, const UiRect& L, const RouletteBlock& roulette) {
    const float R = kWheelRadius * L.height;
    const float g = L.height / kLineScaleHeight;
    const Vec2 c{L.x + kWheelCentreX * L.width, L.y + kWheelCentreY * L.height};
    const float rotation = rouletteWheelRotation(roulette, client->clientClock);
    const auto at = [&](float angle, float distance) {
        return Vec2{c.x + std::cos(angle) * distance, c.y + std::sin(angle) * distance};
    };
    drawCircle2D(client, c, kGoldDisc * R, kCasinoGold, 0.0f);
    // Each pocket is a triangle from the centre to the rim. The inner disc drawn afterwards hides
    // the points and leaves a coloured band from 0.7 R outwards.
    for (size_t i = 0; i < kRoulettePockets; ++i) {
        const float from = static_cast<float>(i) * kPocketAngle - kQuarterTurn + rotation;
        const std::array<Vec2, 3> pocket = {c, at(from, R), at(from + kPocketAngle, R)};
        drawPolygon2D(client, pocket, rouletteNumberColour(kWheelOrder[i]), 0.0f);
    }
    drawCircle2D(client, c, kInnerDisc * R, kCasinoPanelColour, 0.0f);
    drawCircle2D(client, c, kInnerRing * R, kCasinoGold, kInnerRingWidth * g);
    drawCircle2D(client, c, kHub * R, kCasinoGold, 0.0f);
    // A second pass, because a label drawn with its own pocket could be painted over by the next
    // triangle or by the inner disc. Half a pocket is added to stand each label in the middle of
    // its pocket.
    for (size_t i = 0; i < kRoulettePockets; ++i) {
        const float middle =
            (static_cast<float>(i) + 0.5f) * kPocketAngle - kQuarterTurn + rotation;
        const UiRect box = centredBox(at(middle, kLabelDistance * R), kLabelBoxWidth * L.width,
                                      kLabelBoxHeight * L.height);
        drawTextInRect(client, rouletteNumberText(kWheelOrder[i]), box, kWhole,
                       TextStyle::Regular14, kCasinoCream, TextAlign::Centre, false);
    }
    // The angle already contains the wheel's rotation, so none is added here.
    const Vec2 ball = at(rouletteBallAngle(roulette, client->clientClock), kBallDistance * R);
    drawCircle2D(client, ball, kBallRadius * L.height, kCasinoCream, 0.0f);
}

void drawResultPanel(GameClient* client, const UiRect& L, const RouletteBlock& roulette,
                     RouletteTexts& texts) {
    // There are three phase texts, so any later phase is shown as the last hit and cannot index
    // past them.
    const size_t phase = std::min<size_t>(roulette.phase, 2);
    drawTextInRect(client, kPhaseTexts[phase], L, kPhaseLine, TextStyle::Semibold14, kCasinoGold,
                   TextAlign::Leading, false);
    if (phase == 2) {
        texts.bigLine.assign(rouletteNumberText(roulette.result));
    } else {
        rouletteCountdownText(roulette.countdown, &texts.bigLine);
    }
    drawTextInRect(client, texts.bigLine, L, kBigLine, TextStyle::Bold26, kCasinoCream,
                   TextAlign::Leading, false);
    // The dot is written as its UTF-8 bytes. The space after \xB7 ends the escape; a hex digit
    // there would be read as part of it, which is why the bet names above split their literals
    // before the figures.
    drawTextInRect(client, "RECENT RESULTS \xC2\xB7 NEWEST FIRST", L, kRecentHead,
                   TextStyle::Regular14, kCasinoGold, TextAlign::Leading, false);
    // Limited to the array's size, so a larger count in the message is not followed past its end.
    const size_t count = std::min<size_t>(roulette.recentCount, roulette.recent.size());
    for (size_t j = 0; j < count; ++j) {
        const uint8_t number = roulette.recent[j];
        // Ten squares to a row: j = 13 lands in column 3 of the second row, at x 0.532 and y
        // 0.408.
        const UiRect square = casinoRect(
            client, {kRecentSquare.x + kRecentColumnStep * static_cast<float>(j % kRecentPerRow),
                     kRecentSquare.y + kRecentRowStep * static_cast<float>(j / kRecentPerRow),
                     kRecentSquare.width, kRecentSquare.height});
        drawRectOutline2D(client, square, rouletteNumberColour(number), 0.0f);
        drawTextInRect(client, rouletteNumberText(number), square, kWhole, TextStyle::Regular14,
                       kCasinoCream, TextAlign::Centre, false);
    }
    drawTextInRect(client, "ZERO SPLITS", L, kZeroSplitsHead, TextStyle::Regular14, kCasinoGold,
                   TextAlign::Leading, false);
}

// Every amount here is formatted into its own string or into spotChips and then appended to a
// fixed start.
void drawChipColumn(GameClient* client, const UiRect& L, const CasinoTableView& table,
                    RouletteTexts& texts) {
    drawTextInRect(client, "YOUR WAGER", L, kWagerHead, TextStyle::Regular14, kCasinoGold,
                   TextAlign::Leading, false);
    formatThousands(ownRouletteWager(client->network.casinoWagers(), table.ownPilotId),
                    &texts.wager);
    drawTextInRect(client, texts.wager, L, kWagerLine, TextStyle::Bold26, kCasinoCream,
                   TextAlign::Leading, false);
    // spotChips serves as scratch here and again for the chip value below. That works because the
    // betting spots, which need it for their own sums, are drawn later and refill it.
    formatThousands(table.roulette.lastPayout, &texts.spotChips);
    texts.payout.assign("Last payout\n");
    texts.payout.append(texts.spotChips);
    drawTextInRect(client, texts.payout, L, kPayoutLines, TextStyle::Regular16,
                   table.roulette.lastPayout > 0 ? kCasinoWinGreen : kCasinoCream,
                   TextAlign::Leading, true);
    // The limits are fixed text, so they must be changed by hand whenever the betting rules
    // change.
    drawTextInRect(client, "INSIDE MAX 1,000\nOUTSIDE MAX 10,000", L, kLimitLines,
                   TextStyle::Regular14, kCasinoGold, TextAlign::Leading, true);
    formatThousands(client->casinoChipValue, &texts.spotChips);
    texts.chip.assign("CHIP  ");
    texts.chip.append(texts.spotChips);
    drawTextInRect(client, texts.chip, L, kChipLine, TextStyle::Semibold14, kCasinoCream,
                   TextAlign::Leading, false);
}

// The index must lie within the bet table, since a zero split's name is looked up by its distance
// from the first one without a bound.
std::string_view spotLabel(size_t index, const RouletteBetKind& bet) {
    // Tested before the kind, because a zero split is named by its place in the table: entry 109
    // gives the third name, "0–00".
    if (index >= kRouletteFirstZeroSplit) return kZeroSplitNames[index - kRouletteFirstZeroSplit];
    if (bet.kind == 0) return rouletteNumberText(bet.first);
    // Kinds start at 1 and the array at 0. The clamp keeps an unexpected kind inside the names; 13
    // would read "COL 3".
    return kOutsideBetNames[std::clamp<size_t>(bet.kind, 1, 12) - 1];
}

Color spotFill(const RouletteBetKind& bet) {
    if (bet.kind == 0) return rouletteNumberColour(bet.first);
    if (bet.kind == 1) return kPocketRed;  // "RED"
    return kCasinoInk;
}

// These bets are the strips over the borders between numbers. They get no fill or label of their
// own, only the hover mark and a chip.
bool isLineSplit(size_t index) {
    return index >= kRouletteFirstSplit && index < kRouletteFirstZeroSplit;
}

// The pilot's chip on a spot: a gold disc, stretched into a pill when the sum is wider than
// the disc, so that the ink figures always stand on gold; kept inside a box spot's right edge.
struct ChipPlace {
    Vec2 centre;
    float halfLength = 0.0f;  // from the centre to the middle of each round end
    float left = 0.0f;        // the pill's left edge
};

// Works out the chip's place without drawing it, because the spot's label needs that place before
// the chip is painted.
ChipPlace placeChip(GameClient* client, const UiRect& L, const UiRect& spot, bool onBorder,
                    std::string_view figures) {
    const float radius = kChipDiscRadius * L.height;
    const float width =
        client->textOverlay.measureTextWidth(figures, TextStyle::Regular14, uiScale(client));
    ChipPlace chip;
    // The pill is as long as the figures plus 0.8 of a radius. With a radius of 14, figures 40
    // wide give 11.6, a pill of 51.2 in all; figures 10 wide would give a negative value, so the
    // chip stays a plain disc.
    chip.halfLength = std::max(0.0f, 0.5f * (width + kChipPadding * radius) - radius);
    const float rightmost = spot.x + spot.width - radius - chip.halfLength;
    // A strip over a border is narrower than its chip: its chip stays where the strip puts it.
    const float x = spot.x + kChipDiscX * spot.width;
    chip.centre = {onBorder ? x : std::min(x, rightmost), spot.y + kChipDiscY * spot.height};
    chip.left = chip.centre.x - chip.halfLength - radius;
    return chip;
}

// The figures must be the ones placeChip measured, or the gold may not reach behind all of them.
void drawChip(GameClient* client, const UiRect& L, const ChipPlace& chip,
              std::string_view figures) {
    const float radius = kChipDiscRadius * L.height;
    const Vec2 c = chip.centre;
    drawCircle2D(client, {c.x - chip.halfLength, c.y}, radius, kCasinoGold, 0.0f);
    // The pill is a round end on each side with a rectangle between their middles; at half length
    // 0 the first disc is already the whole chip.
    if (chip.halfLength > 0.0f) {
        drawCircle2D(client, {c.x + chip.halfLength, c.y}, radius, kCasinoGold, 0.0f);
        drawRectOutline2D(
            client, {c.x - chip.halfLength, c.y - radius, 2.0f * chip.halfLength, 2.0f * radius},
            kCasinoGold, 0.0f);
    }
    // Centred on the chip and at least as wide as the pill, so the figures stay in its middle.
    const float boxWidth = std::max(kChipTextWidth * L.width, 2.0f * (chip.halfLength + radius));
    drawTextInRect(client, figures, centredBox(c, boxWidth, kChipTextHeight * L.height), kWhole,
                   TextStyle::Regular14, kCasinoInk, TextAlign::Centre, false);
}

// A chip lies over the lower right of its spot: the label moves left of it where it fits
// there, else above it, so the two never cover each other.
void drawSpotLabel(GameClient* client, const UiRect& L, const UiRect& spot, std::string_view label,
                   const ChipPlace* chip) {
    if (chip == nullptr) {
        drawTextInRect(client, label, spot, kWhole, TextStyle::Regular14, kCasinoCream,
                       TextAlign::Centre, false);
        return;
    }
    const float width =
        client->textOverlay.measureTextWidth(label, TextStyle::Regular14, uiScale(client));
    // When the chip begins left of the spot this width is negative, the test below fails, and the
    // label goes above the chip.
    const UiRect left{spot.x, spot.y, chip->left - spot.x, spot.height};
    if (width <= left.width) {
        drawTextInRect(client, label, left, kWhole, TextStyle::Regular14, kCasinoCream,
                       TextAlign::Centre, false);
        return;
    }
    const float chipTop = chip->centre.y - kChipDiscRadius * L.height;
    // A chip that reaches the top of the spot would leave no height, so at least 1 is kept for the
    // shrunken text.
    const UiRect above{spot.x, spot.y, spot.width, std::max(chipTop - spot.y, 1.0f)};
    drawTextShrunkToFit(client, label, above, kWhole, TextStyle::Regular14, kCasinoCream,
                        TextAlign::Centre);
}

// The loop's order is also the painting order. Spots before kRouletteFirstSplit come ahead of the
// border strips, so a chip on a border lies over the numbers beside it.
void drawBettingSpots(GameClient* client, const UiRect& L, const CasinoTableView& table,
                      RouletteTexts& texts) {
    const float g = L.height / kLineScaleHeight;
    const bool bettingOpen = table.roulette.phase == 0;
    // The mouse is looked up only while bets are open; in the other phases no spot lights up.
    const int32_t hovered = bettingOpen
                                ? casinoControlAt(client, static_cast<float>(client->mouseX),
                                                  static_cast<float>(client->mouseY))
                                : kCasinoNoControl;
    const std::span<const RouletteBet> bets = client->network.rouletteBets();
    for (size_t i = 0; i < kAllowedRouletteBetCount; ++i) {
        const RouletteBetKind& bet = kAllowedRouletteBets[i];
        const UiRect spot = subRect(L, rouletteSpotFraction(i));
        const uint64_t chips =
            ownRouletteChips(bets, table.ownPilotId, bet.kind, bet.first, bet.second);
        // Placed first so the label can avoid it, drawn last so it lies over the fill and the
        // hover mark. spotChips has to keep this spot's sum from here until drawChip, so nothing
        // in between may write to it.
        ChipPlace chip;
        if (chips > 0) {
            formatThousands(chips, &texts.spotChips);
            chip = placeChip(client, L, spot, isLineSplit(i), texts.spotChips);
        }
        if (!isLineSplit(i)) {
            drawRectOutline2D(client, spot, spotFill(bet), 0.0f);
            drawRectOutline2D(client, spot, kCasinoDimGold, 1.0f);
            drawSpotLabel(client, L, spot, spotLabel(i, bet), chips > 0 ? &chip : nullptr);
        }
        // Control numbers for the bets run on from kRouletteBetSpot in table order, so the index
        // must match the one the hit test uses.
        if (hovered == kRouletteBetSpot + static_cast<int32_t>(i)) {
            drawRectOutline2D(client, spot, kHoverFill, 0.0f);
            drawRectOutline2D(client, spot, kCasinoGold, kHoverOutline * g);
        }
        if (chips > 0) drawChip(client, L, chip, texts.spotChips);
    }
}

}  // namespace

// A number above 37 reads as "00", so the lookup stays inside the array.
std::string_view rouletteNumberText(uint8_t number) {
    return kNumberTexts[std::min<size_t>(number, kRouletteDoubleZero)];
}

Color rouletteNumberColour(uint8_t number) {
    if (number == 0 || number == kRouletteDoubleZero) return kPocketGreen;
    return isRouletteRed(number) ? kPocketRed : kCasinoInk;
}

// Searches the wheel order for the number: 28 gives 1 and 37 gives 19. A number not on the wheel
// gives 0, the pocket of the single zero.
size_t rouletteWheelPosition(uint8_t number) {
    const auto* found = std::find(kWheelOrder.begin(), kWheelOrder.end(), number);
    return found == kWheelOrder.end() ? 0 : static_cast<size_t>(found - kWheelOrder.begin());
}

// Runs from 0 to 1 over the last ten seconds of the spin: 0 with 10 s or more left, 0.5 at 5 s, 1
// at 0.
float rouletteSpinProgress(const RouletteBlock& roulette) {
    if (roulette.phase == 1)
        return std::clamp(1.0f - roulette.countdown / kSlowdownSeconds, 0.0f, 1.0f);
    return roulette.phase == 2 ? 1.0f : 0.0f;
}

float rouletteWheelRotation(const RouletteBlock& roulette, float clock) {
    if (roulette.phase == 0) return clock * kIdleWheelRate;
    const float left = 1.0f - rouletteSpinProgress(roulette);
    // Squaring what is left lets the turning die away smoothly: 8 radians at the start, 2 at half
    // time, then 0. The wheel therefore rests with pocket 0 beginning at the top, and the clock
    // plays no part.
    return left * left * kWheelSpinRadians;
}

float rouletteBallAngle(const RouletteBlock& roulette, float clock) {
    if (roulette.phase == 0) return clock * kIdleBallRate;
    // Uses the same progress as the wheel, so both stop at the same moment.
    const float left = 1.0f - rouletteSpinProgress(roulette);
    const float pocket = static_cast<float>(rouletteWheelPosition(roulette.result));
    // The second part is the middle of the winning pocket as the wheel now stands, the first the
    // turns still to go: twelve at the start, three at half time, none at rest. For a result of
    // 28, position 1, the ball stops at about -1.32 radians. The path is worked back from the
    // result, so a different result during the spin would move the ball at once.
    return left * left * kBallSpinRadians +
           ((pocket + 0.5f) * kPocketAngle - kQuarterTurn + rouletteWheelRotation(roulette, clock));
}

void rouletteCountdownText(float countdown, std::string* out) {
    out->clear();
    // Rounded up, so 0.2 s still reads "1s" and "0s" appears only when the time is up. Negative
    // time is raised to 0 first, because converting a negative float to an unsigned integer is
    // undefined.
    appendDecimal(static_cast<uint64_t>(std::ceil(std::max(countdown, 0.0f))), out);
    out->push_back('s');
}

void drawRouletteTable(GameClient* client, const CasinoTableView& table) {
    const UiRect L = letterboxRect(client);
    RouletteTexts& texts = rouletteTexts();
    // The four panels come first because everything else is painted on top of them.
    drawCasinoPanel(client, casinoRect(client, kWheelPanel), kCasinoPanelColour);
    drawCasinoPanel(client, casinoRect(client, kResultPanel), kCasinoPanelColour);
    drawCasinoPanel(client, casinoRect(client, kChipColumn), kCasinoPanelColour);
    drawCasinoPanel(client, casinoRect(client, kBettingTable), kCasinoFelt);
    drawWheel(client, L, table.roulette);
    drawResultPanel(client, L, table.roulette, texts);
    drawChipColumn(client, L, table, texts);
    drawBettingSpots(client, L, table, texts);
}

}  // namespace halcyra
