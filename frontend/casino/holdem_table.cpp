/*
 * Draws the ten-seat hold'em page from a HoldemBlock, and the cards, suit pips and chip stacks it
 * is built from. Positions start as fractions of the letterbox rectangle; seatCentre places the
 * seats on an ellipse, and the panels, bet points and turn pointer are derived from it.
 * drawHoldemTable lays down the felt, then seats, community cards, the pilot's own hand, pot and
 * text lines, later shapes being meant to lie over earlier ones. Texts are built in one shared
 * static string, which drawSeat, drawChipStack and drawHoldemTable each overwrite, so a text has
 * to be drawn before the next helper runs.
 */
#include "frontend/casino/holdem_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "client/game_client.h"
#include "frontend/casino/casino_draw_kit.h"
#include "net/messages/casino_table_view.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/ui_layout.h"
#include "rules/number_format.h"

namespace halcyra {

namespace {

// The table, as fractions of the letterbox rectangle.
constexpr RectFraction kTableEllipse{0.185f, 0.283f, 0.63f, 0.355f};
// seatCentre, betPoint and drawTurnPointer all measure from this point, so moving it moves seats,
// bets and pointer together, but not the felt, the community cards or the pot, which have their
// own constants.
constexpr Vec2 kTableCentre{0.5f, 0.465f};
// Half-axes of the seat ellipse: x is a fraction of the page's width and y of its height.
constexpr Vec2 kSeatOrbit{0.403f, 0.235f};
constexpr Vec2 kSeatPanelHalf{0.077f, 0.068f};
// Must stay twice kSeatPanelHalf, or the panel is no longer centred on its seat's orbit point.
constexpr Vec2 kSeatPanelSize{0.154f, 0.136f};
constexpr Color kActingSeatFill{0.025f, 0.1f, 0.15f, 0.98f};
constexpr float kActingOutlineOfH = 0.002f;
constexpr float kSeatOutlineOfH = 0.001f;

// Inside a seat panel.
constexpr RectFraction kSeatNameBox{0.05f, 0.02f, 0.9f, 0.19f};
// The stack and status boxes end at 0.48 of the panel's width, which is about 0.074 of the
// table's; the hole cards start at 0.075. Widening either box runs its text under the cards.
constexpr RectFraction kSeatStackBox{0.05f, 0.24f, 0.43f, 0.18f};
constexpr RectFraction kSeatStatusBox{0.05f, 0.46f, 0.43f, 0.48f};
constexpr Color kSeatStatusColour = kCasinoPaleCyan;
constexpr int kStatusShrinkSteps = 6;
constexpr float kStatusShrink = 0.9f;
// The hole cards, from the panel's corner, in table fractions.
constexpr Vec2 kHoleCardOffset{0.075f, 0.034f};
// Card width 0.034 plus a gap of 0.004. Two cards end at 0.075 + 0.038 + 0.034 = 0.147, inside the
// panel's width of 0.154.
constexpr float kHoleCardStep = 0.038f;
constexpr Vec2 kHoleCardSize{0.034f, 0.09f};

// Bets and the dealer button, around the bet point.
constexpr float kBetPullX = 0.6f;
constexpr float kBetPullY = 0.5f;
// With ten seats, seat 5 lies straight below the centre. Its unshifted bet point (0.5, 0.5825)
// would crowd the pot at (0.5, 0.55), so the shift moves it left to x 0.43.
constexpr size_t kBottomSeat = 5;
constexpr float kBottomSeatBetShift = 0.07f;
// Bet points above this height would fall on the community cards, whose top edge is at 0.365.
// Raised by kBetRaise, both chips and amount clear that row.
constexpr float kBetRaiseBelow = 0.4f;
constexpr float kBetRaise = 0.055f;
constexpr float kSeatChipScale = 0.007f;
constexpr Color kDealerDisc = kCasinoIvory;
constexpr float kDealerRadiusOfH = 0.012f;
constexpr float kDealerOffsetX = 0.033f;
// The box's centre is 0.024 + 0.009 = 0.033 to the right of the bet point, equal to
// kDealerOffsetX; change both together or the letter leaves the middle of its disc.
constexpr RectFraction kDealerLetterBox{0.024f, -0.012f, 0.018f, 0.024f};  // from the bet point
constexpr float kDealerOutlineOfH = 0.001f;

// The turn pointer along the ray from the table centre through the acting seat's bet point.
constexpr float kPointerFrom = 1.07f;
// Both ends are multiples of the distance from centre to bet point, so the arrow starts just past
// the bet, points outward at the seat and is a fifth of that distance long.
constexpr float kPointerTo = 1.27f;
constexpr float kPointerWidthOfH = 0.0025f;
constexpr float kPointerHeadLengthOfH = 0.01f;
constexpr float kPointerHeadWidthOfH = 0.012f;

// Marks an empty community slot. It has to be tested before drawCardFace, which would draw such a
// high code as a card back.
constexpr uint8_t kCardNotDealt = 255;
constexpr RectFraction kCommunityCard{0.347f, 0.365f, 0.055f, 0.147f};
// Card width 0.055 plus a gap of 0.008; five cards span 0.347 to 0.654, about the middle of the
// page.
constexpr float kCommunityStep = 0.063f;

constexpr RectFraction kYourHandBox{0.035f, 0.623f, 0.132f, 0.025f};
constexpr RectFraction kOwnCard{0.035f, 0.653f, 0.062f, 0.165f};
constexpr float kOwnCardStep = 0.071f;

constexpr Vec2 kPotPoint{0.5f, 0.55f};
constexpr float kPotChipScale = 0.01f;
constexpr RectFraction kPotLabelBox{0.475f, 0.515f, 0.05f, 0.022f};
constexpr RectFraction kHandLineBox{0.035f, 0.163f, 0.3f, 0.03f};
constexpr RectFraction kBuyInBox{0.207f, 0.827f, 0.196f, 0.063f};

// Indexed by the numeric value of HoldemPhase, so the order must follow the enum.
constexpr std::array<std::string_view, 6> kPhaseNames = {"WAITING", "PREFLOP", "FLOP",
                                                         "TURN",    "RIVER",   "SHOWDOWN"};
constexpr std::string_view kHandWord = " · HAND ";
constexpr std::string_view kOwnSeatMark = " · YOU";
constexpr std::string_view kCashingOut = "Cashing out";
constexpr std::string_view kSecondsMark = "s · ";
// Indexed by the numeric value of the block's queued action; values of 3 and above have no text
// and leave the normal status showing.
constexpr std::array<std::string_view, 3> kQueuedTexts = {"Fold queued", "Call/check queued",
                                                          "Raise queued"};
constexpr std::string_view kReservedStart = "Reserved  ";
constexpr std::string_view kBuyInStart = "Buy-in  ";
constexpr std::string_view kYourHand = "YOUR HAND";
constexpr std::string_view kPot = "POT";

// The card.
constexpr Color kCardBack{0.045f, 0.09f, 0.18f, 1.0f};
constexpr Color kSuitRed{0.73f, 0.1f, 0.15f, 1.0f};
constexpr Color kPicturePanel{0.89f, 0.84f, 0.68f, 1.0f};
constexpr Color kDimCover{0.012f, 0.019f, 0.026f, 0.58f};
// One pixel on a table 900 high, two at 1800; drawCardFace keeps it from going below one.
constexpr float kCardLineOfTableH = 1.0f / 900.0f;
constexpr float kCardTextHeight = 83.0f;  // the card height at which its texts are at scale 1
constexpr float kPictureLetterScale = 1.05f;
constexpr RectFraction kValueTopBox{0.015f, 0.01f, 0.4f, 0.25f};
constexpr RectFraction kValueBottomBox{0.59f, 0.75f, 0.4f, 0.24f};
constexpr RectFraction kSmallPipTop{0.09f, 0.29f, 0.21f, 0.15f};
constexpr RectFraction kSmallPipBottom{0.69f, 0.56f, 0.21f, 0.15f};
constexpr RectFraction kPictureBox{0.32f, 0.25f, 0.43f, 0.43f};
constexpr RectFraction kPictureLetterBox{0.32f, 0.27f, 0.43f, 0.24f};
constexpr RectFraction kPicturePip{0.42f, 0.51f, 0.24f, 0.17f};
constexpr RectFraction kLargePip{0.3f, 0.38f, 0.42f, 0.29f};
constexpr float kBackLineFirst = 0.15f;
constexpr float kBackLineStep = 0.175f;
constexpr float kBackLineTop = 0.08f;
constexpr float kBackLineBottom = 0.92f;
constexpr float kBackRingOfW = 0.24f;
constexpr RectFraction kBackStarBox{0.22f, 0.35f, 0.56f, 0.3f};
constexpr std::string_view kBackStar = "\xE2\x9C\xA6";  // ✦
// Indexed by code % 13, so 0 is the two and 12 the ace.
constexpr std::array<std::string_view, 13> kCardValues = {"2", "3",  "4", "5", "6", "7", "8",
                                                          "9", "10", "J", "Q", "K", "A"};
constexpr uint8_t kFirstPictureValue = 9;  // J
// The ace, at 12, lies above this range and so gets the large pip instead of a picture panel.
constexpr uint8_t kLastPictureValue = 11;  // K
constexpr uint8_t kValuesPerSuit = 13;

// The suit pips as fractions of their rectangle (0 spades, 1 hearts, 2 diamonds, 3 clubs): discs
// of a radius of the pip's width, a triangle and a four-cornered piece (the stem or the diamond).
using Triangle = std::array<Vec2, 3>;
using Quad = std::array<Vec2, 4>;
// Only the first discCount discs are read, and the triangle and quad only when their flag is set;
// the unused parts are left zero. The radius scales with the width alone, so discs stay round in a
// pip rectangle that is not square.
struct SuitShape {
    std::array<Vec2, 3> discs;
    size_t discCount;
    float discRadius;
    Triangle triangle;
    bool hasTriangle;
    Quad quad;
    bool hasQuad;
};
// Shared by spades and clubs; it widens from 0.08 at the top to 0.44 at the foot.
constexpr Quad kSuitStem = {Vec2{0.46f, 0.58f}, Vec2{0.54f, 0.58f}, Vec2{0.72f, 1.0f},
                            Vec2{0.28f, 1.0f}};
// The discs reach x 0.02 and 0.98, the same as the triangle's base corners, which makes the
// outline run on from one piece to the other.
constexpr SuitShape kSpades{{Vec2{0.27f, 0.58f}, Vec2{0.73f, 0.58f}, Vec2{}},
                            2,
                            0.25f,
                            {Vec2{0.5f, 0.0f}, Vec2{0.02f, 0.58f}, Vec2{0.98f, 0.58f}},
                            true,
                            kSuitStem,
                            true};
constexpr SuitShape kHearts{{Vec2{0.27f, 0.28f}, Vec2{0.73f, 0.28f}, Vec2{}},
                            2,
                            0.27f,
                            {Vec2{0.02f, 0.33f}, Vec2{0.98f, 0.33f}, Vec2{0.5f, 1.0f}},
                            true,
                            {},
                            false};
constexpr SuitShape kDiamonds{
    {},  0,     0.0f,
    {},  false, {Vec2{0.5f, 0.0f}, Vec2{1.0f, 0.5f}, Vec2{0.5f, 1.0f}, Vec2{0.0f, 0.5f}},
    true};
constexpr SuitShape kClubs{{Vec2{0.5f, 0.23f}, Vec2{0.25f, 0.59f}, Vec2{0.75f, 0.59f}},
                           3,
                           0.25f,
                           {},
                           false,
                           kSuitStem,
                           true};
// The order is that of code / 13 in drawCardFace, which also inks suits 1 and 2 red.
constexpr std::array<SuitShape, 4> kSuitShapes = {kSpades, kHearts, kDiamonds, kClubs};

// Chips.
constexpr Color kChipRed{0.68f, 0.12f, 0.18f, 1.0f};
constexpr Color kChipBlue{0.13f, 0.42f, 0.73f, 1.0f};
constexpr float kStackSpacing = 1.7f;  // chip scales between stacks
constexpr float kChipRise = 0.34f;     // chip scales up per chip
constexpr float kChipOutlineOfH = 0.001f;
constexpr float kSpokeWidthOfH = 0.0015f;
constexpr float kSpokeInner = 0.7f;
constexpr float kSpokeOuter = 0.95f;
// Goes with the angle step of pi / 3 in drawChipStack: six steps make a full turn, so changing the
// count means changing the step.
constexpr int kSpokes = 6;
constexpr RectFraction kChipAmountBox{-0.043f, 0.011f, 0.086f, 0.025f};  // from the point

// Texts kept across frames so a steady table builds them without allocating.
struct HoldemTexts {
    // Holds one whole text at a time and is overwritten by the next drawing helper.
    std::string line;
    // Separate from line because appendThousands formats here while its output string may be line,
    // already holding the start of a text.
    std::string number;
};
// One static instance serves all callers, with no locking, so the drawing here has to stay on one
// thread.
HoldemTexts& holdemTexts() {
    static HoldemTexts texts;
    return texts;
}

// Adds to the text already in `out`, which must not be the shared number string itself.
void appendThousands(uint64_t value, std::string* out) {
    std::string& number = holdemTexts().number;
    formatThousands(value, &number);
    out->append(number);
}

Vec2 at(const UiRect& r, Vec2 f) {
    return {r.x + r.width * f.x, r.y + r.height * f.y};
}

// A card's own rectangle-relative text: the casino's texts are drawn as they are given.
void cardText(GameClient* client, std::string_view text, const UiRect& card, const RectFraction& f,
              float scale, const Color& colour) {
    client->textOverlay.addText(text, subRect(card, f), TextStyle::Semibold14, TextAlign::Centre,
                                colour, scale, false);
}

// A wrapped text made smaller, step by step, where at the UI scale its lines would run out of
// the bottom of their box: a seat's status may take the acting prefix and the longest server text.
void drawWrappedShrunkToFit(GameClient* client, std::string_view text, const UiRect& rect,
                            const RectFraction& f, const Color& colour) {
    TextOverlay& overlay = client->textOverlay;
    const UiRect box = subRect(rect, f);
    float scale = uiScale(client);
    // Measures again after each step, since smaller text also wraps into fewer lines. The scale
    // falls through 0.9 and 0.81 to at least 0.53 of the UI scale; after the sixth step the text
    // is drawn without another measurement, so a very long one may still overrun.
    for (int i = 0; i < kStatusShrinkSteps; ++i) {
        if (overlay.measureWrappedHeight(text, box.width, TextStyle::Regular14, scale) <=
            box.height)
            break;
        scale *= kStatusShrink;
    }
    overlay.addText(text, box, TextStyle::Regular14, TextAlign::Leading, colour, scale, true);
}

void fillPolygon(GameClient* client, std::span<const Vec2> points, const Color& colour) {
    drawPolygon2D(client, points, colour, 0.0f);
}

// Seat 0 is at the top, because of the quarter turn taken off, and the others follow clockwise 36
// degrees apart, y growing downwards. Seat 5 has the angle pi / 2 and lands at (0.5, 0.70).
Vec2 seatCentre(size_t seat) {
    const float a = static_cast<float>(seat) * 2.0f * std::numbers::pi_v<float> /
                        static_cast<float>(kHoldemSeatCount) -
                    std::numbers::pi_v<float> / 2.0f;
    return {kTableCentre.x + kSeatOrbit.x * std::cos(a),
            kTableCentre.y + kSeatOrbit.y * std::sin(a)};
}

// Returned in table fractions, not pixels, because drawSeat adds the hole-card offsets to it in
// the same units.
RectFraction seatPanel(size_t seat) {
    const Vec2 c = seatCentre(seat);
    return {c.x - kSeatPanelHalf.x, c.y - kSeatPanelHalf.y, kSeatPanelSize.x, kSeatPanelSize.y};
}

// Pulls the seat's centre toward the table's, to 0.6 of the way out in x and 0.5 in y, then
// applies two corrections. Seat 0 at (0.5, 0.23) gives y 0.465 - 0.1175 = 0.3475, which is under
// 0.4 and so is raised to 0.2925.
Vec2 betPoint(size_t seat) {
    const Vec2 c = seatCentre(seat);
    float bx = kTableCentre.x + kBetPullX * (c.x - kTableCentre.x);
    if (seat == kBottomSeat) bx -= kBottomSeatBetShift;
    float by = kTableCentre.y + kBetPullY * (c.y - kTableCentre.y);
    if (by < kBetRaiseBelow) by -= kBetRaise;
    return {bx, by};
}

// Works in pixels rather than fractions: the page is not square, and a perpendicular taken in
// fractions would skew the arrowhead.
void drawTurnPointer(GameClient* client, const UiRect& table, Vec2 bet) {
    const float H = table.height;
    const Vec2 centre = at(table, kTableCentre);
    const Vec2 b = at(table, bet);
    const Vec2 d{b.x - centre.x, b.y - centre.y};
    const Vec2 from{centre.x + kPointerFrom * d.x, centre.y + kPointerFrom * d.y};
    const Vec2 tip{centre.x + kPointerTo * d.x, centre.y + kPointerTo * d.y};
    drawLine2D(client, from, tip, kPointerWidthOfH * H, kCasinoGold);
    const float length = std::hypot(tip.x - from.x, tip.y - from.y);
    // A bet point on the table centre gives no direction, and the division below would be by zero.
    if (!(length > 0.0f)) return;
    const Vec2 u{(tip.x - from.x) / length, (tip.y - from.y) / length};
    const Vec2 base{tip.x - u.x * kPointerHeadLengthOfH * H,
                    tip.y - u.y * kPointerHeadLengthOfH * H};
    const float half = 0.5f * kPointerHeadWidthOfH * H;
    // (-u.y, u.x) is the direction turned by a right angle; half the head's width to either side
    // of the base gives the two rear corners.
    const std::array<Vec2, 3> head = {{tip,
                                       {base.x - u.y * half, base.y + u.x * half},
                                       {base.x + u.y * half, base.y - u.x * half}}};
    fillPolygon(client, head, kCasinoGold);
}

void drawSeat(GameClient* client, const HoldemBlock& holdem, const UiRect& table, size_t s) {
    HoldemTexts& t = holdemTexts();
    const HoldemSeat& seat = holdem.seats[s];
    const float H = table.height;
    // An actingSeat or ownSeat outside the seat range matches no seat, so nothing is highlighted.
    const bool acting = holdem.actingSeat == s;
    const bool own = holdem.ownSeat == s;
    const RectFraction pf = seatPanel(s);
    const UiRect panel = subRect(table, pf);
    drawCasinoRoundedRect(client, panel, acting ? kActingSeatFill : kCasinoPanelColour, 0.0f);
    drawCasinoRoundedRect(client, panel, acting ? kCasinoGold : kCasinoDimGold,
                          std::max(1.0f, (acting ? kActingOutlineOfH : kSeatOutlineOfH) * H));

    t.line.assign(seat.name.view());
    if (own) t.line.append(kOwnSeatMark);
    // A name of the widest the server sends shrinks rather than runs out of its panel.
    drawTextShrunkToFit(client, t.line, panel, kSeatNameBox, TextStyle::Regular14,
                        own ? kCasinoWinGreen : kCasinoCream, TextAlign::Leading);
    formatThousands(seat.stack, &t.line);
    drawTextShrunkToFit(client, t.line, panel, kSeatStackBox, TextStyle::Regular14, kCasinoGold,
                        TextAlign::Leading);
    holdemSeatStatusText(holdem, s, &t.line);
    drawWrappedShrunkToFit(client, t.line, panel, kSeatStatusBox,
                           acting ? kCasinoGold : kSeatStatusColour);

    const bool folded = (seat.flags & kHoldemSeatFolded) != 0;
    for (size_t i = 0; i < seat.holeCards.size(); ++i) {
        // Offsets and sizes are table fractions added to the panel's corner, unlike the text boxes
        // above, which are fractions of the panel.
        const RectFraction card{pf.x + kHoleCardOffset.x + kHoleCardStep * static_cast<float>(i),
                                pf.y + kHoleCardOffset.y, kHoleCardSize.x, kHoleCardSize.y};
        drawCardFace(client, table, card, seat.holeCards[i], folded);
    }

    const Vec2 bet = betPoint(s);
    // Overwrites the shared line, so it has to follow the name, stack and status texts.
    drawChipStack(client, table, bet, seat.bet, kSeatChipScale);
    if (holdem.dealerSeat == s) {
        const Vec2 disc = at(table, {bet.x + kDealerOffsetX, bet.y});
        const float r = kDealerRadiusOfH * H;
        drawCircle2D(client, disc, r, kDealerDisc, 0.0f);
        drawCircle2D(client, disc, r, kCasinoInk, std::max(1.0f, kDealerOutlineOfH * H));
        drawTextInRect(client, "D", table,
                       {bet.x + kDealerLetterBox.x, bet.y + kDealerLetterBox.y,
                        kDealerLetterBox.width, kDealerLetterBox.height},
                       TextStyle::Regular14, kCasinoInk, TextAlign::Centre, false);
    }
    // Comes after the chips and dealer button so that the arrow is queued over them.
    if (acting) drawTurnPointer(client, table, bet);
}

}  // namespace

// A phase value beyond the table reads as "WAITING" instead of indexing past the end.
std::string_view holdemPhaseName(HoldemPhase phase) {
    const size_t i = static_cast<size_t>(phase);
    return i < kPhaseNames.size() ? kPhaseNames[i] : kPhaseNames[0];
}

void holdemSeatStatusText(const HoldemBlock& holdem, size_t seat, std::string* out) {
    out->clear();
    // Checked before the seat is indexed; an unknown seat yields an empty text.
    if (seat >= kHoldemSeatCount) return;
    const HoldemSeat& s = holdem.seats[seat];
    const size_t queued = static_cast<size_t>(holdem.queued);
    // The pilot's own choice is what matters on the own seat, even while it is that seat's turn.
    if (holdem.ownSeat == seat && queued < kQueuedTexts.size()) {
        out->assign(kQueuedTexts[queued]);
        return;
    }
    if (holdem.actingSeat == seat) {
        // Rounded up, so 12.3 seconds reads 13 and 0 shows only once the time is used up. The
        // clamp comes before the cast because a negative float cannot be converted to an unsigned
        // integer.
        appendDecimal(static_cast<uint64_t>(std::ceil(std::clamp(holdem.actionTimer, 0.0f, 40.0f))),
                      out);
        out->append(kSecondsMark);
    }
    if ((s.flags & kHoldemSeatCashingOut) != 0)
        out->append(kCashingOut);
    else
        out->append(s.status.view());
}

void holdemHandLine(const HoldemBlock& holdem, std::string* out) {
    out->assign(holdemPhaseName(holdem.phase));
    out->append(kHandWord);
    appendDecimal(holdem.handNumber, out);
}

void holdemBuyInLine(const HoldemBlock& holdem, uint32_t buyIn, std::string* out) {
    // A reservation of 0 means none is held. With 2000 reserved and 5000 chosen, the line shows
    // 2000 as reserved and ignores the choice.
    out->assign(holdem.reservation != 0 ? kReservedStart : kBuyInStart);
    appendThousands(holdem.reservation != 0 ? holdem.reservation : buyIn, out);
}

// The chip counts only vary the look and do not add up to the amount, which drawChipStack writes
// out beside them. 250 makes two stacks: 250 % 4 + 2 = 4 chips and 125 % 4 + 2 = 3 chips. Zero
// gives no stacks.
ChipStacks chipStacksOf(uint64_t amount) {
    ChipStacks c;
    if (amount == 0) return c;
    c.count = amount < 100 ? 1 : amount < 1000 ? 2 : 3;
    for (uint8_t g = 0; g < c.count; ++g)
        c.chips[g] = static_cast<uint8_t>((amount / (g + 1u)) % 4u + 2u);
    return c;
}

void drawCardSuit(GameClient* client, const UiRect& card, const RectFraction& pip, uint8_t suit,
                  const Color& colour) {
    const UiRect r = subRect(card, pip);
    const auto point = [&](Vec2 f) { return Vec2{r.x + f.x * r.width, r.y + f.y * r.height}; };
    // A suit above 3 is drawn as clubs rather than read past the table.
    const SuitShape& shape = kSuitShapes[std::min<size_t>(suit, kSuitShapes.size() - 1)];
    for (size_t i = 0; i < shape.discCount; ++i)
        drawCircle2D(client, point(shape.discs[i]), shape.discRadius * r.width, colour, 0.0f);
    if (shape.hasTriangle) {
        Triangle t{};
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = point(shape.triangle[i]);
        fillPolygon(client, t, colour);
    }
    if (shape.hasQuad) {
        Quad q{};
        for (size_t i = 0; i < q.size(); ++i)
            q[i] = point(shape.quad[i]);
        fillPolygon(client, q, colour);
    }
}

// Draws the body and gold edge, then either the back's pattern or the corner values, small pips
// and centre piece. Sizes follow the card's rectangle, so one routine serves the small hole cards
// and the large own hand.
void drawCardFace(GameClient* client, const UiRect& rect, const RectFraction& cardAt, uint8_t code,
                  bool dimmed) {
    const UiRect card = subRect(rect, cardAt);
    const float t = std::max(1.0f, rect.height * kCardLineOfTableH);
    const bool face = code < kCardFaceDown;
    drawCasinoRoundedRect(client, card, face ? kCasinoIvory : kCardBack, 0.0f);
    drawCasinoRoundedRect(client, card, kCasinoGold, t);
    if (!face) {
        for (int i = 0; i < 5; ++i) {
            // The five lines start at 0.15, 0.325, 0.5, 0.675 and 0.85 of the width and end at the
            // mirrored place, so they all cross in the middle of the card, where the ring and star
            // sit.
            const float c = kBackLineFirst + kBackLineStep * static_cast<float>(i);
            drawLine2D(client, {card.x + c * card.width, card.y + kBackLineTop * card.height},
                       {card.x + (1.0f - c) * card.width, card.y + kBackLineBottom * card.height},
                       t, kCasinoDimGold);
        }
        drawCircle2D(client, {card.x + 0.5f * card.width, card.y + 0.5f * card.height},
                     kBackRingOfW * card.width, kCasinoGold, t);
        drawTextInRect(client, kBackStar, card, kBackStarBox, TextStyle::Bold26, kCasinoGold,
                       TextAlign::Centre, false);
        return;  // a back shows nothing to hide
    }
    // Codes run through 13 values per suit: 37 is suit 2 and value 11, the king of diamonds, in
    // red with a picture panel. Codes of the back have already returned, so neither table is read
    // out of range.
    const uint8_t suit = code / kValuesPerSuit;
    const uint8_t value = code % kValuesPerSuit;
    const Color& ink = suit == 1 || suit == 2 ? kSuitRed : kCasinoInk;
    // Taken from the card's height and not the UI scale, so the texts keep their proportion to the
    // card at any size.
    const float scale = card.height / kCardTextHeight;
    cardText(client, kCardValues[value], card, kValueTopBox, scale, ink);
    cardText(client, kCardValues[value], card, kValueBottomBox, scale, ink);
    drawCardSuit(client, card, kSmallPipTop, suit, ink);
    drawCardSuit(client, card, kSmallPipBottom, suit, ink);
    if (value >= kFirstPictureValue && value <= kLastPictureValue) {
        drawCasinoRoundedRect(client, subRect(card, kPictureBox), kPicturePanel, 0.0f);
        cardText(client, kCardValues[value], card, kPictureLetterBox, scale * kPictureLetterScale,
                 ink);
        drawCardSuit(client, card, kPicturePip, suit, ink);
    } else {
        drawCardSuit(client, card, kLargePip, suit, ink);
    }
    // Has to stay the last step: anything drawn for this card after the shade would lie over it
    // undimmed.
    if (dimmed) {
        // The shade must lie over the card's texts too, and texts are drawn over the shapes of
        // their flush: draw what is queued first.
        flushAllLayers(client);
        drawCasinoRoundedRect(client, card, kDimCover, 0.0f);
    }
}

void drawChipStack(GameClient* client, const UiRect& rect, Vec2 point, uint64_t amount,
                   float chipScale) {
    // An amount of 0 leaves here, so neither chips nor a "0" appear for a seat without a bet or an
    // empty pot.
    const ChipStacks stacks = chipStacksOf(amount);
    if (stacks.count == 0) return;
    const float H = rect.height;
    const float radius = chipScale * H;
    const Vec2 p = at(rect, point);
    const float outline = std::max(1.0f, kChipOutlineOfH * H);
    const float spoke = std::max(1.0f, kSpokeWidthOfH * H);
    for (uint8_t g = 0; g < stacks.count; ++g) {
        // Centres the row on the point: three stacks sit at -1.7, 0 and +1.7 radii, two at -0.85
        // and +0.85, a single one at 0.
        const float x =
            p.x + (static_cast<float>(g) - static_cast<float>(stacks.count - 1) / 2.0f) *
                      kStackSpacing * radius;
        const Color& fill = g == 1 ? kChipBlue : kChipRed;
        // Drawn from the bottom up so that each chip covers part of the one below; the fifth sits
        // 1.36 radii above the first.
        for (uint8_t j = 0; j < stacks.chips[g]; ++j) {
            const Vec2 c{x, p.y - kChipRise * static_cast<float>(j) * radius};
            drawCircle2D(client, c, radius, fill, 0.0f);
            drawCircle2D(client, c, radius, kCasinoCream, outline);
            for (int k = 0; k < kSpokes; ++k) {
                const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 3.0f;
                const Vec2 d{std::cos(a) * radius, std::sin(a) * radius};
                drawLine2D(client, {c.x + kSpokeInner * d.x, c.y + kSpokeInner * d.y},
                           {c.x + kSpokeOuter * d.x, c.y + kSpokeOuter * d.y}, spoke, kCasinoCream);
            }
        }
    }
    // Destroys whatever text a caller left in the shared line.
    std::string& line = holdemTexts().line;
    formatThousands(amount, &line);
    drawTextInRect(client, line, rect,
                   {point.x + kChipAmountBox.x, point.y + kChipAmountBox.y, kChipAmountBox.width,
                    kChipAmountBox.height},
                   TextStyle::Regular14, kCasinoCream, TextAlign::Centre, false);
}

// The order matters for overlap and for the shared line, which is filled for the hand line only
// after the seats and the pot's chips have used it.
void drawHoldemTable(GameClient* client, const HoldemBlock& holdem, const UiRect& table) {
    HoldemTexts& t = holdemTexts();
    drawCasinoEllipse(client, subRect(table, kTableEllipse), kCasinoFelt, kCasinoGold);
    for (size_t s = 0; s < kHoldemSeatCount; ++s)
        drawSeat(client, holdem, table, s);
    for (size_t i = 0; i < kHoldemCommunityCards; ++i) {
        // An undealt slot is skipped but keeps its place, so the later cards do not move.
        const uint8_t code = holdem.community[i];
        if (code == kCardNotDealt) continue;
        drawCardFace(client, table,
                     {kCommunityCard.x + kCommunityStep * static_cast<float>(i), kCommunityCard.y,
                      kCommunityCard.width, kCommunityCard.height},
                     code, false);
    }
    // An ownSeat outside the range means the pilot only watches. This test also guards the index
    // into the seats below, and decides between the large own hand and the buy-in line.
    const bool seated = holdem.ownSeat < kHoldemSeatCount;
    if (seated) {
        drawTextInRect(client, kYourHand, table, kYourHandBox, TextStyle::Regular14,
                       kCasinoWinGreen, TextAlign::Centre, false);
        // The same two-fold drawing as in the seat's panel, from the same codes and folded flag,
        // at the larger own-card size.
        const HoldemSeat& own = holdem.seats[holdem.ownSeat];
        const bool folded = (own.flags & kHoldemSeatFolded) != 0;
        for (size_t i = 0; i < own.holeCards.size(); ++i)
            drawCardFace(client, table,
                         {kOwnCard.x + kOwnCardStep * static_cast<float>(i), kOwnCard.y,
                          kOwnCard.width, kOwnCard.height},
                         own.holeCards[i], folded);
    }
    drawChipStack(client, table, kPotPoint, holdem.pot, kPotChipScale);
    drawTextInRect(client, kPot, table, kPotLabelBox, TextStyle::Regular14, kCasinoGold,
                   TextAlign::Centre, false);
    holdemHandLine(holdem, &t.line);
    drawTextInRect(client, t.line, table, kHandLineBox, TextStyle::Regular14, kCasinoGold,
                   TextAlign::Centre, false);
    if (!seated) {
        holdemBuyInLine(holdem, client->holdemBuyIn, &t.line);
        drawTextInRect(client, t.line, table, kBuyInBox, TextStyle::Semibold14, kCasinoGold,
                       TextAlign::Centre, false);
    }
}

}  // namespace halcyra
