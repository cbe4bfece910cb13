/*
 * Draws one frame of the keno page from the table's KenoBlock and from the picks and chip value
 * held on the client. drawKenoBoard lays the panels down first, then the cells, pay rows, result
 * lines and balls over them. Cells and balls both take the revealed numbers from the drawn array,
 * which ends at its first zero, so they agree on what is out. The functions outside the anonymous
 * namespace, apart from drawKenoBoard, only work out states, times and texts. Built texts share
 * one line buffer, so each must be drawn before the next one is begun.
 */
#include "frontend/casino/keno_board.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/game_client.h"
#include "frontend/casino/casino_draw_kit.h"
#include "frontend/casino/casino_spots.h"
#include "net/messages/casino_table_view.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/number_format.h"

namespace halcyra {

namespace {

// Fractions of the letterbox rectangle R.
constexpr RectFraction kGridPanel{0.107f, 0.205f, 0.536f, 0.596f};
constexpr Color kGridInset = kCasinoFelt;
constexpr RectFraction kPayPanel{0.656f, 0.205f, 0.308f, 0.72f};
constexpr Color kPayInset = kCasinoPanelColour;
constexpr RectFraction kSelectedBox{0.12f, 0.163f, 0.51f, 0.03f};
constexpr std::string_view kSelectedEnd = " SELECTED";

// The pulse of the newest number: a fast flicker that fades over 1.2 s.
constexpr float kPulseRate = 18.0f;
constexpr float kPulseFade = 1.2f;
constexpr float kLineUnitHeight = 900.0f;

constexpr Color kHitFill = kCasinoWinGreen;
constexpr Color kPickedFill = kCasinoGold;
constexpr Color kPlainFill = kCasinoPanelColour;
constexpr Color kDrawnOutline = kCasinoCream;
constexpr Color kCellOutline = kCasinoDimGold;
constexpr float kDrawnOutlineUnits = 2.0f;
// Fractions of a cell, not of R: the glow reaches 3.5% of the cell's width past each side and 4.5%
// of its height past top and bottom.
constexpr RectFraction kGlowBox{-0.035f, -0.045f, 1.07f, 1.09f};
constexpr float kGlowPulseUnits = 3.0f;
constexpr float kGlowBaseUnits = 2.0f;
constexpr Color kDarkNumber = kCasinoInk;
constexpr Color kLightNumber = kCasinoCream;

constexpr RectFraction kCaptionBox{0.678f, 0.22f, 0.26f, 0.041f};
constexpr std::string_view kLastTicketStart = "LAST TICKET · ";
constexpr std::string_view kPicksWord = " PICKS · ";
constexpr std::string_view kBurstWord = " BURST";
constexpr RectFraction kPayRow{0.675f, 0.274f, 0.274f, 0.024f};
// A little more than the row height of 0.024, which leaves a gap between rows. With ten picks the
// last row runs from 0.534 to 0.558, just above the status line at 0.579.
constexpr float kPayRowStep = 0.026f;
constexpr RectFraction kPayHitsBox{0.025f, 0.0f, 0.4f, 1.0f};
constexpr RectFraction kPayAmountBox{0.45f, 0.0f, 0.52f, 1.0f};
constexpr std::string_view kHitsWord = " hits";
constexpr Color kPayRowPaid = kCasinoWinGreen;
constexpr Color kPayRowUnpaid{0.025f, 0.1f, 0.15f, 0.98f};

constexpr RectFraction kStatusBox{0.678f, 0.579f, 0.268f, 0.044f};
constexpr std::string_view kDrawingStart = "DRAWING · ";
constexpr std::string_view kDrawingEnd = " HITS";
constexpr std::string_view kLastWinStart = "LAST WIN · ";
constexpr std::string_view kBurstAmountEnd = " Burst";
constexpr std::string_view kNoTicketStatus = "20 NUMBERS PER DRAW";
constexpr RectFraction kWagerBox{0.679f, 0.749f, 0.264f, 0.033f};
constexpr std::string_view kWagerStart = "WAGER  ";
constexpr RectFraction kReturnsBox{0.676f, 0.882f, 0.277f, 0.035f};
// Fixed text that nothing here derives from the multipliers, so a change to the pay rules has to
// be carried over by hand.
constexpr std::string_view kReturnsLine = "Returns include stake · 91.6–92.7%";

constexpr RectFraction kBallColumn{0.037f, 0.205f, 0.058f, 0.72f};
constexpr Color kBallColumnInset = kCasinoTrack;
constexpr float kBallRadiusOfH = 0.021f;
constexpr float kBallBottom = 0.968f;
// Larger than a ball's diameter, 0.042 of the column height, so that resting balls do not overlap.
constexpr float kBallStep = 0.0473f;
constexpr float kBallTop = 0.028f;
constexpr float kBallFallLongest = 0.24f;
constexpr float kBallFallOfStep = 0.8f;
constexpr Color kHitBall = kCasinoWinGreen;
constexpr Color kPlainBall = kCasinoIvory;
constexpr Color kHitBallOutline = kCasinoGold;
constexpr Color kPlainBallOutline = kCasinoDimGold;
constexpr Color kBallHighlight{1.0f, 0.88f, 0.6f, 0.18f};
constexpr float kHighlightRadius = 0.22f;
constexpr float kHighlightOffset = 0.3f;

constexpr RectFraction kFooterBox{0.12f, 0.901f, 0.515f, 0.04f};
constexpr std::string_view kFooterDrawing = "GOOD LUCK, PILOT";
constexpr std::string_view kFooterLastTicket = "YOUR LAST TICKET STAYS HERE UNTIL THE NEXT DRAW";
constexpr std::string_view kFooterNoTicket = "PICK YOUR NUMBERS · MAKE YOUR OWN LUCK";

constexpr RectFraction kWholeBox{0.0f, 0.0f, 1.0f, 1.0f};  // a number centred in its cell or ball
constexpr uint8_t kFewestPicks = 3;
constexpr uint8_t kKenoNumberCount = 80;

// Texts kept across frames so a steady board builds them without allocating.
struct KenoTexts {
    std::string line;
    std::string number;
};
// One instance serves the whole board, so everything that uses it must run on one thread, and a
// helper that fills line destroys what its caller left there.
KenoTexts& kenoTexts() {
    static KenoTexts texts;
    return texts;
}

// Formats into the shared number string and appends from there, so out may be the shared line but
// must not be number itself.
void appendThousands(uint64_t value, std::string* out) {
    std::string& number = kenoTexts().number;
    formatThousands(value, &number);
    out->append(number);
}

bool contains(std::span<const uint8_t> numbers, uint8_t n) {
    return std::find(numbers.begin(), numbers.end(), n) != numbers.end();
}

// The clamp keeps first() within the array, since asking a span for more elements than it has is
// undefined.
std::span<const uint8_t> ticketPicks(const KenoBlock& keno) {
    return std::span(keno.picks).first(std::min<size_t>(keno.pickCount, kKenoPicks));
}

// The drawn numbers shown so far, in draw order.
size_t shownCount(const KenoBlock& keno) {
    size_t k = 0;
    // Zero marks a number not yet shown, so the count stops at the first one; 12, 45, 0, 0 gives
    // 2. The bound comes first so that a full draw is not read past its end.
    while (k < kKenoDrawn && keno.drawn[k] != 0)
        ++k;
    return k;
}

// Seconds per number at each speed, used only to limit the ball's fall; any value other than 1 or
// 2 counts as the fastest.
float baseStep(uint8_t speed) {
    return speed == 1 ? 0.5f : speed == 2 ? 0.25f : 0.125f;
}

UiRect inR(const UiRect& R, const RectFraction& f) {
    return subRect(R, f);
}

void drawCells(GameClient* client, const CasinoTableView& table, const UiRect& R, float u,
               float pulse) {
    KenoTexts& t = kenoTexts();
    const KenoBlock& keno = table.keno;
    const size_t k = shownCount(keno);
    // With nothing shown this is 0, which matches no cell because the loop starts at 1.
    const uint8_t latest = k > 0 ? keno.drawn[k - 1] : 0;
    for (uint8_t n = 1; n <= kKenoNumberCount; ++n) {
        const KenoCell cell = kenoCellOf(client, keno, n);
        const UiRect f = kenoNumberFraction(n);
        const UiRect r = inR(R, {f.x, f.y, f.width, f.height});
        // A number can be a hit on the last ticket and picked for the next one at once; the hit
        // colour wins.
        const Color& fill = cell.hit ? kHitFill : cell.picked ? kPickedFill : kPlainFill;
        drawCasinoRoundedRect(client, r, fill, 0.0f);
        // The outline scales with the board but stays at least one unit wide, so it does not
        // vanish on a small window.
        drawCasinoRoundedRect(client, r, cell.drawn ? kDrawnOutline : kCellOutline,
                              std::max(1.0f, (cell.drawn ? kDrawnOutlineUnits : 1.0f) * u));
        // Only the newest number glows, and only when it is a hit. At u = 1 the glow's outline
        // shrinks from 5 to 2 as the pulse falls from 1 towards 0, and its opacity falls with it.
        if (cell.hit && n == latest && pulse > 0.0f)
            drawCasinoRoundedRect(client, subRect(r, kGlowBox),
                                  {kCasinoGold.r, kCasinoGold.g, kCasinoGold.b, pulse},
                                  (kGlowPulseUnits * pulse + kGlowBaseUnits) * u);
        t.line.clear();
        appendDecimal(n, &t.line);
        drawTextInRect(client, t.line, r, kWholeBox, TextStyle::Semibold14,
                       cell.hit || cell.picked ? kDarkNumber : kLightNumber, TextAlign::Centre,
                       false);
    }
}

// Writes one row for each possible number of hits on the ticket that kenoPayTableOf chose, and
// fills the row the last ticket reached.
void drawPayTable(GameClient* client, const CasinoTableView& table, const UiRect& R) {
    KenoTexts& t = kenoTexts();
    const KenoBlock& keno = table.keno;
    const KenoPayTable pay = kenoPayTableOf(client, keno);
    kenoPayCaption(keno, pay, &t.line);
    drawTextInRect(client, t.line, R, kCaptionBox, TextStyle::Regular14, kCasinoGold,
                   TextAlign::Leading, false);
    // Zero hits has a row too, so a ticket of 8 picks gives 9 rows.
    for (uint8_t j = 0; j <= pay.picks; ++j) {
        const UiRect row = inR(R, {kPayRow.x, kPayRow.y + kPayRowStep * static_cast<float>(j),
                                   kPayRow.width, kPayRow.height});
        const uint32_t multiplier = kenoPayMultiplier(pay.picks, j);
        // Without a last ticket the table is only a preview of the pilot's picks, so no row is
        // filled even though hits may equal j.
        const bool filled = pay.lastTicket && j == keno.hits;
        if (filled)
            drawCasinoRoundedRect(client, row, multiplier != 0 ? kPayRowPaid : kPayRowUnpaid, 0.0f);
        const bool dark = filled && multiplier != 0;
        t.line.clear();
        appendDecimal(j, &t.line);
        t.line.append(kHitsWord);
        drawTextInRect(client, t.line, row, kPayHitsBox, TextStyle::Regular14,
                       dark ? kCasinoInk : kCasinoCream, TextAlign::Leading, false);
        t.line.clear();
        // Widened before multiplying: 10,000 times a wager of 1,000,000 is more than 32 bits can
        // hold.
        appendThousands(static_cast<uint64_t>(multiplier) * pay.wager, &t.line);
        drawTextInRect(client, t.line, row, kPayAmountBox, TextStyle::Regular14,
                       dark ? kCasinoInk : kCasinoGold, TextAlign::Trailing, false);
    }
}

// Stacks the shown numbers from the bottom of the column upwards in draw order; t is the time
// since the newest one appeared.
void drawBalls(GameClient* client, const KenoBlock& keno, const UiRect& R, float u, float t) {
    KenoTexts& texts = kenoTexts();
    const UiRect P = inR(R, kBallColumn);
    drawCasinoPanel(client, P, kBallColumnInset);
    const size_t k = shownCount(keno);
    const auto picks = ticketPicks(keno);
    const float r = kBallRadiusOfH * P.height;
    // The fall ends within the base step: 0.24 s at speed 1, where 0.8 × 0.5 would give 0.4, then
    // 0.2 s at speed 2 and 0.1 s otherwise.
    const float fall = std::min(kBallFallLongest, kBallFallOfStep * baseStep(keno.speed));
    for (size_t j = 0; j < k; ++j) {
        // Once the reveal is over every ball rests, whatever t says.
        const bool newest = j + 1 == k && keno.drawing != 0;
        const float e = newest ? std::clamp(t / fall, 0.0f, 1.0f) : 1.0f;
        // Squaring e makes the ball speed up like a falling body. It starts at 0.028 of the column
        // height and the first ball lands at 0.968, the second at 0.9207.
        const Vec2 c{
            P.x + 0.5f * P.width,
            P.y + P.height * ((kBallBottom - kBallStep * static_cast<float>(j) - kBallTop) * e * e +
                              kBallTop)};
        const bool hit = contains(picks, keno.drawn[j]);
        drawCircle2D(client, c, r, hit ? kHitBall : kPlainBall, 0.0f);
        drawCircle2D(client, c, r, hit ? kHitBallOutline : kPlainBallOutline, std::max(1.0f, u));
        drawCircle2D(client, {c.x - kHighlightOffset * r, c.y - kHighlightOffset * r},
                     kHighlightRadius * r, kBallHighlight, 0.0f);
        texts.line.clear();
        appendDecimal(keno.drawn[j], &texts.line);
        drawTextInRect(client, texts.line, {c.x - r, c.y - r, 2.0f * r, 2.0f * r}, kWholeBox,
                       TextStyle::Regular14, kCasinoInk, TextAlign::Centre, false);
    }
}

}  // namespace

// Packs the block into the record that the keno rules read, with the ticket's fields at the byte
// offsets those rules name.
KenoDraw kenoDrawOf(const KenoBlock& keno) {
    KenoDraw d;
    // Stores the low byte first whatever the machine's own byte order: 0x01020304 becomes 04 03 02
    // 01.
    const auto put32 = [&](size_t at, uint32_t v) {
        for (size_t i = 0; i < 4; ++i)
            d.ticket[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(kKenoTicketGameIdAt, keno.ticketNumber);
    put32(kKenoTicketStakeAt, keno.wager);
    put32(kKenoTicketPayoutAt, keno.win);
    std::copy(keno.picks.begin(), keno.picks.end(), d.ticket.begin() + kKenoTicketPicksAt);
    std::copy(keno.drawn.begin(), keno.drawn.end(), d.ticket.begin() + kKenoTicketDrawnAt);
    d.ticket[kKenoTicketPickCountAt] = keno.pickCount;
    d.ticket[kKenoTicketHitsAt] = keno.hits;
    d.drawSpeed = keno.speed;
    d.numbersShown = keno.revealed;
    d.stepTimer = keno.timer;
    d.drawing = keno.drawing;
    return d;
}

float kenoSinceLatestNumber(const KenoBlock& keno) {
    if (shownCount(keno) == 0) return 0.0f;
    const KenoDraw d = kenoDrawOf(keno);
    // The timer counts down to the next number, so the elapsed time is the step less what remains:
    // a step of 0.5 s with 0.3 s left gives 0.2 s. A timer longer than the step gives 0, not a
    // negative time.
    return std::max(0.0f, kenoRevealStepSeconds(d, keno.speed, keno.revealed) - keno.timer);
}

float kenoRevealPulse(const KenoBlock& keno) {
    if (keno.drawing == 0 || shownCount(keno) == 0) return 0.0f;
    const float t = kenoSinceLatestNumber(keno);
    // The cosine is shifted into 0..1 and multiplied by a linear fade. The pulse is 1 at t = 0,
    // first reaches 0 near 0.175 s, and stays 0 from 1.2 s on.
    return (0.5f * std::cos(kPulseRate * t) + 0.5f) * std::max(0.0f, 1.0f - t / kPulseFade);
}

KenoCell kenoCellOf(const GameClient* client, const KenoBlock& keno, uint8_t number) {
    KenoCell cell;
    // Only the shown part is searched, so the zeros behind it cannot match.
    const std::span<const uint8_t> shown(keno.drawn.data(), shownCount(keno));
    cell.drawn = contains(shown, number);
    // Compared with the last ticket's picks, while picked below uses the client's current ones;
    // the two sets may differ. Without a ticket a drawn number is never a hit.
    cell.hit = cell.drawn && keno.ticketNumber != 0 && contains(ticketPicks(keno), number);
    cell.picked = contains(
        std::span(client->kenoPicks).first(std::min<size_t>(client->kenoPickCount, kKenoPicks)),
        number);
    return cell;
}

KenoPayTable kenoPayTableOf(const GameClient* client, const KenoBlock& keno) {
    if (keno.ticketNumber != 0)
        return {static_cast<uint8_t>(std::min<size_t>(keno.pickCount, kKenoPicks)), keno.wager,
                true};
    // With 2 numbers picked and a quick-pick count of 8 the preview is for 8 picks; from 3 picked
    // on it follows the pilot's own count.
    const uint8_t picked = std::min<uint8_t>(client->kenoPickCount, kKenoPicks);
    return {picked < kFewestPicks ? client->kenoQuickPickCount : picked, client->casinoChipValue,
            false};
}

// Gives, for example, "LAST TICKET · 8 PICKS · 1,000 BURST". The start is left out during the
// reveal, although the ticket's own size and wager are already shown.
void kenoPayCaption(const KenoBlock& keno, const KenoPayTable& pay, std::string* out) {
    out->clear();
    if (pay.lastTicket && keno.drawing == 0) out->append(kLastTicketStart);
    appendDecimal(pay.picks, out);
    out->append(kPicksWord);
    appendThousands(pay.wager, out);
    out->append(kBurstWord);
}

void kenoStatusText(const KenoBlock& keno, std::string* out) {
    out->clear();
    // Drawing is tested before the ticket number, so a ticket being revealed shows its hits and
    // the win amount waits until the reveal ends.
    if (keno.drawing != 0) {
        out->append(kDrawingStart);
        appendDecimal(keno.hits, out);
        out->append(kDrawingEnd);
    } else if (keno.ticketNumber != 0) {
        out->append(kLastWinStart);
        appendThousands(keno.win, out);
        out->append(kBurstAmountEnd);
    } else {
        out->append(kNoTicketStatus);
    }
}

std::string_view kenoFooterText(const KenoBlock& keno) {
    if (keno.drawing != 0) return kFooterDrawing;
    return keno.ticketNumber != 0 ? kFooterLastTicket : kFooterNoTicket;
}

void drawKenoBoard(GameClient* client, const CasinoTableView& table, const UiRect& R) {
    KenoTexts& t = kenoTexts();
    const KenoBlock& keno = table.keno;
    // Line widths are given for a board 900 high: u is 1 there and 2 at 1800.
    const float u = R.height / kLineUnitHeight;
    drawCasinoPanel(client, inR(R, kGridPanel), kGridInset);
    drawCasinoPanel(client, inR(R, kPayPanel), kPayInset);

    t.line.clear();
    appendDecimal(std::min<uint8_t>(client->kenoPickCount, kKenoPicks), &t.line);
    t.line.append(kSelectedEnd);
    drawTextInRect(client, t.line, R, kSelectedBox, TextStyle::Regular14, kCasinoGold,
                   TextAlign::Leading, false);

    // The cells and the pay table both overwrite t.line, so the selected count had to be drawn
    // before this.
    drawCells(client, table, R, u, kenoRevealPulse(keno));
    drawPayTable(client, table, R);

    kenoStatusText(keno, &t.line);
    drawTextInRect(client, t.line, R, kStatusBox, TextStyle::Regular14,
                   keno.win != 0 ? kCasinoWinGreen : kCasinoCream, TextAlign::Leading, false);
    t.line.assign(kWagerStart);
    appendThousands(client->casinoChipValue, &t.line);
    t.line.append(kBurstAmountEnd);
    drawTextInRect(client, t.line, R, kWagerBox, TextStyle::Semibold14, kCasinoGold,
                   TextAlign::Centre, false);
    drawTextInRect(client, kReturnsLine, R, kReturnsBox, TextStyle::Regular14, kCasinoPaleCyan,
                   TextAlign::Leading, false);

    drawBalls(client, keno, R, u, kenoSinceLatestNumber(keno));
    drawTextInRect(client, kenoFooterText(keno), R, kFooterBox, TextStyle::Regular12, kCasinoGold,
                   TextAlign::Centre, false);
}

}  // namespace halcyra
