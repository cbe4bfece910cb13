/*
 * Draws the derby page: title, track and runners, then the live race view while racing or the
 * betting board otherwise. drawDerby is the way in; it refreshes the cached names first, because
 * the row labels, leader caption and last race line are read from that cache, and smooths the
 * progress before the runners are posed from it. Nearly all texts are built in one static
 * DerbyTexts, so a scratch string holds only until the next function refills it. The smoothed
 * progress moves the sprites alone; order, places, stakes and odds come straight from the server's
 * block.
 */
#include "frontend/casino/derby_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <numeric>

#include "client/game_client.h"
#include "frontend/casino/casino_controls.h"
#include "frontend/casino/casino_draw_kit.h"
#include "frontend/casino/casino_spots.h"
#include "net/messages/casino_table.h"
#include "net/messages/casino_table_view.h"
#include "platform/gpu/gpu_device.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/number_format.h"
#include "rules/ship_names.h"

namespace halcyra {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr size_t kRunners = kDerbyRunners;
constexpr size_t kSingleBets = kRunners;
constexpr size_t kBets = kDerbyOptions;
// Eight win bets plus 8 * 7 / 2 = 28 unordered pairs. The pair index formula and the eight-entry
// tables have these counts built in, so a different count has to stop the build.
static_assert(kBets == 36);

// Runner 1..8, and the frigate sprite each is drawn with: viper, bastion ... arbiter are hull
// classes 1..8.
constexpr std::array<Color, kRunners> kRunnerColours = {{
    {0.98f, 0.32f, 0.3f, 1.0f},
    {0.36f, 0.66f, 1.0f, 1.0f},
    {0.98f, 0.87f, 0.26f, 1.0f},
    {0.33f, 0.89f, 0.51f, 1.0f},
    {0.92f, 0.58f, 1.0f, 1.0f},
    {1.0f, 0.61f, 0.28f, 1.0f},
    {0.45f, 0.96f, 0.91f, 1.0f},
    {0.94f, 0.94f, 0.94f, 1.0f},
}};
constexpr int kFirstFrigateClass = 1;
constexpr std::array<std::string_view, kRunners> kRunnerDigits = {"1", "2", "3", "4",
                                                                  "5", "6", "7", "8"};

constexpr Color kFlameOuter{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kInfieldFill = kCasinoBlack;

// Title.
constexpr RectFraction kTitle{0.038f, 0.172f, 0.53f, 0.039f};
// Indexed by phaseIndex, so the entries must stay in phase order. Each one ends where drawTitle
// appends the countdown.
constexpr std::string_view kPhaseTexts[] = {"BETS CLOSE IN ", "POST IN ", "RACING \xC2\xB7 "};

// The track (fractions of R, the race's track filling the left of the page), its infield and
// finish line (fractions of the track).
constexpr UiRect kTrackAtPost{0.052f, 0.255f, 0.478f, 0.251f};
// The racing track ends at 0.714 across, left of the live rows at 0.748, and at 0.785 down, above
// the ticket line at 0.84. At the post it ends at 0.506 down, which leaves room for the last race
// line at 0.524.
constexpr UiRect kTrackRacing{0.058f, 0.255f, 0.656f, 0.53f};
constexpr UiRect kInfield{0.08f, 0.2f, 0.84f, 0.6f};
constexpr float kFinishLineWidth = 0.003f;  // of R's height
constexpr UiRect kCaption{0.14f, 0.37f, 0.72f, 0.18f};
constexpr UiRect kSubCaption{0.14f, 0.56f, 0.72f, 0.12f};

// Smoothing of the shown progress toward the server's.
constexpr double kLongestStep = 0.25;
// Per second: the gap to the server's value falls to about 37% every 1/14 s, roughly 0.07 s.
constexpr double kSmoothingRate = 14.0;

// Runners: three laps per progress 0..1 on lanes spread by the runner index.
constexpr float kLaps = 3.0f;
// Lane offsets run from -0.0385 for runner index 0, the outermost, to 0.0385 for index 7. With the
// half height of 0.46 the lanes cross the top of the track between 0.0015 and 0.0785 of its
// height, clear of the infield that begins at 0.2.
constexpr float kLaneSpread = 0.011f;
constexpr float kLaneMiddle = 3.5f;
constexpr float kTrackHalfWidth = 0.48f;
constexpr float kTrackHalfHeight = 0.46f;
constexpr float kLaneWidthShare = 0.4f;
constexpr float kRacingSize = 0.025f;  // of R's height
constexpr float kPenSize = 0.016f;
constexpr float kPenStep = 0.039f;
constexpr float kPenOffset = 0.6f;
constexpr float kPenTop = 0.016f;
constexpr float kPenRowStep = 0.028f;
// The thruster flame, in sizes of the runner.
constexpr float kFlameBack = 0.7f;
constexpr float kFlameOuterHalf = 0.22f;
constexpr float kFlameInnerHalf = 0.1f;
constexpr float kFlameLength = 1.05f;
constexpr float kFlameFlicker = 0.2f;
constexpr float kFlameInnerLength = 0.72f;
constexpr float kFlickerRate = 39.0f;
// The number badge over a runner (of R's height).
constexpr float kBadgeRadius = 0.01f;
constexpr float kBadgeGap = 0.005f;
constexpr float kBadgeBox = 0.024f;

// Betting board (fractions of R).
constexpr RectFraction kLastRace{0.035f, 0.524f, 0.53f, 0.058f};
constexpr RectFraction kSinglesHead{0.035f, 0.567f, 0.36f, 0.029f};
constexpr RectFraction kReturnHead{0.395f, 0.567f, 0.155f, 0.029f};
constexpr RectFraction kPairsHead{0.615f, 0.171f, 0.35f, 0.04f};
constexpr UiRect kColumnHead{0.627f, 0.236f, 0.041f, 0.029f};  // step 0.044 across
constexpr UiRect kRowHead{0.596f, 0.282f, 0.023f, 0.034f};     // step 0.064 down
// These two steps, and the column heads' left edge and width, repeat the pair cell values in
// casino_spots.cpp. Change them together, or the heads drift away from the cells they name.
constexpr float kColumnHeadStep = 0.044f;
constexpr float kRowHeadStep = 0.064f;
constexpr RectFraction kOnRace{0.6f, 0.783f, 0.365f, 0.032f};
constexpr RectFraction kFooter{0.598f, 0.919f, 0.37f, 0.057f};
// The footer's lines. The word "Burst" stays a word: in a text with digits the overlay would
// draw it as the currency glyph, so the second line is queued in two pieces.
constexpr std::string_view kFooterFirstLine =
    "~ gross return includes stake \xC2\xB7 95% theoretical return";
constexpr std::string_view kFooterWordPiece = "Fractional Burst carries forward \xC2\xB7 ";
constexpr std::string_view kFooterFigurePiece = "1,000 per pick / 10,000 per race";

// A bet cell (fractions of the cell).
constexpr RectFraction kSingleLabel{0.025f, 0.0f, 0.63f, 1.0f};
constexpr RectFraction kSingleFigures{0.65f, 0.0f, 0.325f, 1.0f};
constexpr RectFraction kPairOdds{0.02f, 0.04f, 0.96f, 0.44f};
constexpr RectFraction kPairStake{0.02f, 0.51f, 0.96f, 0.44f};
constexpr std::string_view kNoStake = "\xE2\x80\x94";  // em dash

// Race view (fractions of R, the rows' texts fractions of their row).
constexpr RectFraction kLiveOrderHead{0.748f, 0.225f, 0.215f, 0.032f};
constexpr UiRect kLiveRow{0.748f, 0.272f, 0.215f, 0.059f};  // step 0.067 down
// Eight rows: the last starts at 0.272 + 7 * 0.067 = 0.741 and ends at 0.8, above the ticket line.
constexpr float kLiveRowStep = 0.067f;
constexpr RectFraction kLiveRowName{0.025f, 0.02f, 0.95f, 0.49f};
constexpr RectFraction kLiveRowOdds{0.08f, 0.54f, 0.87f, 0.43f};
constexpr RectFraction kTicket{0.044f, 0.84f, 0.91f, 0.08f};
constexpr RectFraction kLastReturn{0.045f, 0.923f, 0.9f, 0.029f};

constexpr RectFraction kWhole{0.0f, 0.0f, 1.0f, 1.0f};
constexpr float kLineScaleHeight = 900.0f;

// Texts of the page, kept between frames. The names are spelled once per set of runners
// (spelling builds strings); the rest are assigned into every frame.
struct DerbyTexts {
    std::array<uint16_t, kRunners> spelled{};
    // Needed for the first call: a block whose names are all zero would match the zeroed
    // `spelled`, and the labels would stay empty.
    bool namesMade = false;
    std::array<std::string, kRunners> names;
    std::array<std::string, kRunners> rowLabels;  // "1  Rusty Comet"
    // The race number, names and order that lastLine was built from; a change in any of the three
    // rebuilds it.
    uint32_t lastRace = 0;
    std::array<uint16_t, kRunners> lastNames{};
    std::array<uint8_t, kRunners> lastOrder{};
    std::string lastLine;
    std::string title;
    std::string caption;
    // Scratch from here on. The figures and stake strings are refilled for each cell or row, so
    // use their text before the next one is drawn.
    std::string figures;
    std::string stake;
    std::string line;
    std::string ticket;
};

DerbyTexts& derbyTexts() {
    static DerbyTexts texts;
    return texts;
}

void keepNames(const DerbyBlock& derby, DerbyTexts& t) {
    if (!t.namesMade || t.spelled != derby.names) {
        for (size_t i = 0; i < kRunners; ++i) {
            t.names[i].assign(twoWordName(derby.names[i]));
            t.rowLabels[i].assign(kRunnerDigits[i]);
            t.rowLabels[i].append("  ");
            t.rowLabels[i].append(t.names[i]);
        }
        t.spelled = derby.names;
        t.namesMade = true;
    }
    // Race number 0 stands for no earlier race: the line is left as it was, and drawBettingBoard
    // does not draw it.
    if (derby.previousRaceNumber != 0 &&
        (t.lastRace != derby.previousRaceNumber || t.lastNames != derby.previousNames ||
         t.lastOrder != derby.previousOrder)) {
        // The order lists runner indexes, winner first, and the cap keeps them inside the digit
        // and name arrays. An order starting 2, 5 for race 41 gives "LAST #41: 3 " and that
        // runner's name, then " / 6 " and the other's.
        const size_t winner = std::min<size_t>(derby.previousOrder[0], kRunners - 1);
        const size_t second = std::min<size_t>(derby.previousOrder[1], kRunners - 1);
        t.lastLine.assign("LAST #");
        appendDecimal(derby.previousRaceNumber, &t.lastLine);
        t.lastLine.append(": ");
        t.lastLine.append(kRunnerDigits[winner]);
        t.lastLine.push_back(' ');
        t.lastLine.append(twoWordName(derby.previousNames[winner]));
        t.lastLine.append(" / ");
        t.lastLine.append(kRunnerDigits[second]);
        t.lastLine.push_back(' ');
        t.lastLine.append(twoWordName(derby.previousNames[second]));
        t.lastRace = derby.previousRaceNumber;
        t.lastNames = derby.previousNames;
        t.lastOrder = derby.previousOrder;
    }
}

UiRect stepped(const UiRect& f, float dx, float dy) {
    return {f.x + dx, f.y + dy, f.width, f.height};
}

UiRect centredSquare(Vec2 c, float side) {
    return {c.x - 0.5f * side, c.y - 0.5f * side, side, side};
}

// Capped at 2 because both phase text tables have three entries.
size_t phaseIndex(const DerbyBlock& derby) {
    return std::min<size_t>(static_cast<size_t>(derby.phase), 2);
}

bool isRacing(const DerbyBlock& derby) {
    return derby.phase == DerbyPhase::Racing;
}

bool stillRunning(const DerbyBlock& derby, size_t i) {
    return derby.places[i] == kDerbyStillRunning;
}

// Rounds up, so 4.2 shows "5s" and "0s" appears only once the time is used up. The floor at zero
// comes before the cast, since converting a negative float to an unsigned integer is undefined.
void appendCeilSeconds(float seconds, std::string* out) {
    appendDecimal(static_cast<uint64_t>(std::ceil(std::max(seconds, 0.0f))), out);
    out->push_back('s');
}

void drawTitle(GameClient* client, const DerbyBlock& derby, const UiRect& R, DerbyTexts& t) {
    t.title.assign("RACE ");
    appendDecimal(derby.raceNumber, &t.title);
    t.title.append(" \xC2\xB7 ");
    t.title.append(kPhaseTexts[phaseIndex(derby)]);
    appendCeilSeconds(derby.countdown, &t.title);
    drawTextInRect(client, t.title, R, kTitle, TextStyle::Semibold14,
                   derby.phase == DerbyPhase::Betting ? kCasinoGold : kCasinoStatusAmber,
                   TextAlign::Leading, false);
}

UiRect trackRect(const DerbyBlock& derby, const UiRect& R) {
    return subRect(R, isRacing(derby) ? kTrackRacing : kTrackAtPost);
}

void drawTrack(GameClient* client, const UiRect& T, const UiRect& R) {
    drawCasinoEllipse(client, T, kCasinoTrack, kCasinoDimGold);
    const UiRect infield = subRect(T, kInfield);
    drawCasinoEllipse(client, infield, kInfieldFill, kCasinoGold);
    // The line crosses the band between the track's top edge and the infield, at the middle of the
    // width. That is where runnerPose puts progress 0 and each full lap, so the two must move
    // together.
    const float x = T.x + 0.5f * T.width;
    drawLine2D(client, {x, T.y}, {x, infield.y}, kFinishLineWidth * R.height, kCasinoCream);
}

struct RunnerPose {
    Vec2 centre;
    float heading = 0.0f;
    float size = 0.0f;
    bool running = false;
    bool lowerRow = false;  // the pen's second row
};

// Gives one of two poses. A runner still racing is placed on its lane from the smoothed progress;
// any other stands in the pen just left of the finish line, heading 0, with `running` false so
// that it gets no flame.
RunnerPose runnerPose(const DerbyBlock& derby, const DerbyShownProgress& shown, size_t i,
                      const UiRect& T, const UiRect& R) {
    RunnerPose pose;
    if (isRacing(derby) && stillRunning(derby, i)) {
        const float c = (static_cast<float>(i) - kLaneMiddle) * kLaneSpread;
        // Three laps over progress 0..1, starting from the top of the ellipse. Progress 0.5 gives
        // 3 pi - pi / 2, which is the bottom centre after a lap and a half; progress 1 is back at
        // the finish line.
        const float theta = shown.shown[i] * 2.0f * kPi * kLaps - 0.5f * kPi;
        const float rx = kTrackHalfWidth - kLaneWidthShare * c;
        const float ry = kTrackHalfHeight - c;
        pose.centre = {T.x + T.width * (0.5f + std::cos(theta) * rx),
                       T.y + T.height * (0.5f + std::sin(theta) * ry)};
        // The direction of travel, taken from the derivative of the centre by theta in pixels, so
        // the nose follows the ellipse although its width and height differ. At the start it is 0,
        // facing right, and the runners go round clockwise.
        pose.heading = std::atan2(std::cos(theta) * ry * T.height, -std::sin(theta) * rx * T.width);
        pose.size = kRacingSize * R.height;
        pose.running = true;
        return pose;
    }
    // Before the race the pen is filled by runner index; during it, finished runners line up by
    // place, with place 0 nearest the line.
    const size_t p = isRacing(derby) ? std::min<size_t>(derby.places[i], kRunners - 1) : i;
    // Two to a column, columns going left. Slot 5 is column 2, lower row: 2.6 * 0.039 = 0.1014 of
    // R's height left of the middle and 0.044 below the track's top. Using R's height keeps the
    // spacing the same for both track sizes.
    pose.centre = {
        T.x + 0.5f * T.width - (static_cast<float>(p / 2) + kPenOffset) * kPenStep * R.height,
        T.y + (kPenTop + kPenRowStep * static_cast<float>(p % 2)) * R.height};
    // The pen is spaced for its small size: finished runners standing in it keep that size
    // (at the racing size they would cover one another).
    pose.size = kPenSize * R.height;
    pose.lowerRow = p % 2 == 1;
    return pose;
}

void drawFlame(GameClient* client, const RunnerPose& pose, size_t i) {
    // `b` points backwards from the runner and `n` sideways; the flame is a triangle with its base
    // across `n` at `q` and its tip along `b`.
    const Vec2 forward = unitVector(pose.heading);
    const Vec2 b{-forward.x, -forward.y};
    const Vec2 n{-b.y, b.x};
    const float s = pose.size;
    const Vec2 q{pose.centre.x + b.x * kFlameBack * s, pose.centre.y + b.y * kFlameBack * s};
    // The runner index shifts the sine, so the flames do not pulse in step. The length swings
    // between 0.85 and 1.25 sizes, and the inner flame reaches 0.72 of that.
    const float f = std::sin(client->clientClock * kFlickerRate + static_cast<float>(i));
    const float length = kFlameLength + kFlameFlicker * f;
    const auto flame = [&](float half, float reach, const Color& colour) {
        const std::array<Vec2, 3> points = {{{q.x + n.x * half * s, q.y + n.y * half * s},
                                             {q.x + b.x * reach, q.y + b.y * reach},
                                             {q.x - n.x * half * s, q.y - n.y * half * s}}};
        drawPolygon2D(client, points, colour, 0.0f);
    };
    flame(kFlameOuterHalf, s * length, kFlameOuter);
    flame(kFlameInnerHalf, kFlameInnerLength * s * length, kCasinoCream);
    // Sends the flame out now, so the sprite drawn next lies over it.
    flushAllLayers(client);
}

void drawRunners(GameClient* client, const DerbyBlock& derby, const UiRect& T, const UiRect& R) {
    for (size_t i = 0; i < kRunners; ++i) {
        const RunnerPose pose = runnerPose(derby, client->derbyShown, i, T, R);
        if (pose.running) drawFlame(client, pose, i);
        const platform::GpuTexture* sprite = client->textures.slots[static_cast<size_t>(
            shipClassSlot(kFirstFrigateClass + static_cast<int>(i)))];
        // Without a texture only the sprite is left out; the badge and number still show where the
        // runner is.
        if (sprite != nullptr) {
            // Batched geometry has to go out before the blend mode changes, or it would be drawn
            // with the sprite's blending. The mode is put back to Opaque straight after the
            // sprite.
            flushGeometryBatch(client);
            platform::setBlendMode(client->device, platform::BlendMode::Alpha);
            drawRotatedSprite(client, pose.centre, pose.size, pose.size, sprite, 1.0f,
                              pose.heading);
            platform::setBlendMode(client->device, platform::BlendMode::Opaque);
        }
        // Over the runner, except in the pen's lower row, where it would sit on the sprite
        // ahead: there it hangs under its own.
        const float badgeOffset = pose.size + kBadgeGap * R.height;
        // In the pen the offset is 0.016 + 0.005 = 0.021 of R's height and the rows are 0.028
        // apart, so a badge above a lower runner would sit only 0.007 below the centre of the
        // upper one.
        const Vec2 badge{pose.centre.x,
                         pose.centre.y + (pose.lowerRow ? badgeOffset : -badgeOffset)};
        client->textOverlay.addCircle(badge.x, badge.y, kBadgeRadius * R.height, 0.0f,
                                      kRunnerColours[i]);
        drawTextInRect(client, kRunnerDigits[i], centredSquare(badge, kBadgeBox * R.height), kWhole,
                       TextStyle::Regular14, kCasinoInk, TextAlign::Centre, false);
    }
}

void drawCaptions(GameClient* client, const DerbyBlock& derby, const UiRect& T,
                  const std::array<uint8_t, kRunners>& order, DerbyTexts& t) {
    static constexpr std::string_view kSubCaptions[] = {"WIN \xC2\xB7 TOP TWO ANY ORDER",
                                                        "BETTING CLOSED", "3 LAPS"};
    if (isRacing(derby)) {
        // The leader is taken from the server's progress, not the smoothed one, so the name can
        // change slightly before the sprites pass each other.
        t.caption.assign("LEADER \xC2\xB7 ");
        t.caption.append(t.names[order[0]]);
    } else {
        t.caption.assign("SIERRA DERBY");
    }
    drawTextInRect(client, t.caption, subRect(T, kCaption), kWhole, TextStyle::Semibold14,
                   kCasinoGold, TextAlign::Centre, false);
    drawTextInRect(client, kSubCaptions[phaseIndex(derby)], subRect(T, kSubCaption), kWhole,
                   TextStyle::Regular14, kCasinoCream, TextAlign::Centre, false);
}

void drawFooter(GameClient* client, const UiRect& R) {
    const UiRect box = subRect(R, kFooter);
    const UiRect first{box.x, box.y, box.width, 0.5f * box.height};
    const UiRect second{box.x, box.y + 0.5f * box.height, box.width, 0.5f * box.height};
    drawTextShrunkToFit(client, kFooterFirstLine, first, kWhole, TextStyle::Regular14,
                        kCasinoPaleCyan, TextAlign::Centre);
    const float scale = uiScale(client);
    // Measured in the style and scale the pieces are drawn with; a different style here would open
    // a gap between them or make them overlap.
    const float words =
        client->textOverlay.measureTextWidth(kFooterWordPiece, TextStyle::Regular14, scale);
    const float figures =
        client->textOverlay.measureTextWidth(kFooterFigurePiece, TextStyle::Regular14, scale);
    // Centres the two pieces as one line: in a box 500 wide with pieces of 180 and 220, the first
    // starts at 50 and the second at 230. When they are too wide together, the line starts at the
    // box's left edge.
    const float left = second.x + 0.5f * std::max(second.width - words - figures, 0.0f);
    drawTextInRect(client, kFooterWordPiece, {left, second.y, words + 1.0f, second.height}, kWhole,
                   TextStyle::Regular14, kCasinoPaleCyan, TextAlign::Leading, false);
    drawTextInRect(client, kFooterFigurePiece,
                   {left + words, second.y, figures + 1.0f, second.height}, kWhole,
                   TextStyle::Regular14, kCasinoPaleCyan, TextAlign::Leading, false);
}

void drawBettingBoard(GameClient* client, const DerbyCellContext& cell, DerbyTexts& t) {
    const DerbyBlock& derby = *cell.derby;
    const UiRect& R = cell.R;
    if (derby.previousRaceNumber != 0)
        drawTextInRect(client, t.lastLine, R, kLastRace, TextStyle::Regular14, kCasinoPaleCyan,
                       TextAlign::Leading, true);
    drawTextInRect(client, "SHIP TO WIN", R, kSinglesHead, TextStyle::Regular14, kCasinoGold,
                   TextAlign::Leading, false);
    drawTextInRect(client, "RETURN \xC2\xB7 BET", R, kReturnHead, TextStyle::Regular14, kCasinoGold,
                   TextAlign::Trailing, false);
    for (size_t i = 0; i < kRunners; ++i)
        drawDerbyOddsRow(client, cell, static_cast<uint8_t>(i), derbySingleRowFraction(i),
                         t.rowLabels[i], kRunnerColours[i]);
    drawTextInRect(client, "TOP TWO \xC2\xB7 ANY ORDER", R, kPairsHead, TextStyle::Semibold14,
                   kCasinoGold, TextAlign::Centre, false);
    for (size_t k = 0; k < kRunners; ++k) {
        const float at = static_cast<float>(k);
        drawTextInRect(client, kRunnerDigits[k],
                       subRect(R, stepped(kColumnHead, kColumnHeadStep * at, 0.0f)), kWhole,
                       TextStyle::Regular14, kRunnerColours[k], TextAlign::Centre, false);
        drawTextInRect(client, kRunnerDigits[k],
                       subRect(R, stepped(kRowHead, 0.0f, kRowHeadStep * at)), kWhole,
                       TextStyle::Regular14, kRunnerColours[k], TextAlign::Centre, false);
    }
    // Visits the 28 pairs with a < b once each. A pair cell has no room for a label, so the empty
    // label and the cream colour passed here go unused by drawDerbyOddsRow.
    for (uint8_t a = 0; a < kRunners - 1; ++a)
        for (uint8_t b = a + 1; b < kRunners; ++b)
            drawDerbyOddsRow(client, cell, derbyPairBetIndex(a, b), derbyPairCellFraction(a, b), {},
                             kCasinoCream);
    // std::accumulate adds in the type of its starting value, so uint64_t{0} is what makes the
    // total 64 bits wide.
    const uint64_t onRace = std::accumulate(derby.stakes.begin(), derby.stakes.end(), uint64_t{0});
    t.line.assign("ON RACE  ");
    formatThousands(onRace, &t.stake);
    t.line.append(t.stake);
    t.line.append("  \xC2\xB7  LAST RETURN  ");
    // Reuses the scratch string that held the race total, which is why that total had to be
    // appended to the line first.
    formatThousands(derby.lastReturn, &t.stake);
    t.line.append(t.stake);
    drawTextInRect(client, t.line, R, kOnRace, TextStyle::Regular14, kCasinoGold, TextAlign::Centre,
                   false);
    drawFooter(client, R);
}

void drawRaceView(GameClient* client, const DerbyBlock& derby, const UiRect& R,
                  const std::array<uint8_t, kRunners>& order, DerbyTexts& t) {
    drawTextInRect(client, "LIVE ORDER", R, kLiveOrderHead, TextStyle::Semibold14, kCasinoGold,
                   TextAlign::Leading, false);
    for (size_t p = 0; p < kRunners; ++p) {
        const size_t r = std::min<size_t>(order[p], kRunners - 1);
        const UiRect row =
            subRect(R, stepped(kLiveRow, 0.0f, kLiveRowStep * static_cast<float>(p)));
        // Bet indexes 0..7 are the runners themselves, so `r` finds the win bet's stake and odds.
        // Pair stakes do not mark a row here; they appear in the ticket line below.
        const uint32_t stake = derby.stakes[r];
        drawRectOutline2D(client, row, stake > 0 ? kCasinoFelt : kCasinoPanelColour, 0.0f);
        // The first number is the place and the row label adds the runner's own number, as in "1.
        // 4  " and the name when runner 4 leads.
        t.line.assign(kRunnerDigits[p]);
        t.line.append(".  ");
        t.line.append(t.rowLabels[r]);
        drawTextInRect(client, t.line, row, kLiveRowName, TextStyle::Regular14, kRunnerColours[r],
                       TextAlign::Leading, false);
        derbyOddsText(derby.odds[r], &t.figures);
        if (stake > 0) {
            t.figures.append(" \xC2\xB7 BET ");
            formatThousands(stake, &t.stake);
            t.figures.append(t.stake);
        }
        drawTextInRect(client, t.figures, row, kLiveRowOdds, TextStyle::Regular14, kCasinoCream,
                       TextAlign::Leading, false);
    }
    derbyTicketLine(derby, &t.ticket);
    drawTextInRect(client, t.ticket, R, kTicket, TextStyle::Regular14, kCasinoGold,
                   TextAlign::Leading, true);
    t.line.assign("LAST RETURN  ");
    formatThousands(derby.lastReturn, &t.stake);
    t.line.append(t.stake);
    t.line.append(" Burst");
    drawTextInRect(client, t.line, R, kLastReturn, TextStyle::Regular14, kCasinoPaleCyan,
                   TextAlign::Leading, false);
}

}  // namespace

Vec2 unitVector(float angle) {
    return {std::cos(angle), std::sin(angle)};
}

// Call once per frame with a running clock. The clock is stored on both paths, so the first step
// after a new race or phase is measured from the frame that set it.
void smoothDerbyProgress(DerbyShownProgress& shown, const DerbyBlock& derby, double clock) {
    const double dt = std::clamp(clock - shown.clock, 0.0, kLongestStep);
    shown.clock = clock;
    // `k` is the share of the gap that remains. At 60 frames a second it is exp(-14 / 60), about
    // 0.79, so a shown 0.40 with the server at 0.50 moves to about 0.42. The exponential makes two
    // short steps equal one long step. With dt capped at 0.25 s, a long pause closes about 97% of
    // the gap.
    const float k = static_cast<float>(std::exp(-kSmoothingRate * dt));
    const uint8_t phase = static_cast<uint8_t>(derby.phase);
    if (shown.raceNumber == derby.raceNumber && shown.phase == phase) {
        for (size_t i = 0; i < kRunners; ++i)
            shown.shown[i] = std::lerp(shown.shown[i], derby.progress[i], 1.0f - k);
        return;
    }
    // A new race or phase takes the server's values at once; smoothing across the change would
    // slide the runners back round the track from their old positions.
    shown.shown = derby.progress;
    shown.raceNumber = derby.raceNumber;
    shown.phase = phase;
}

std::array<uint8_t, 8> derbyLiveOrder(const DerbyBlock& derby) {
    // Places decide only between two finished runners; as soon as one of the two is still running,
    // progress does.
    const auto before = [&](uint8_t x, uint8_t y) {
        if (!stillRunning(derby, x) && !stillRunning(derby, y))
            return derby.places[x] < derby.places[y];
        return derby.progress[x] > derby.progress[y];
    };
    std::array<uint8_t, kRunners> order{};
    for (size_t i = 0; i < kRunners; ++i) {
        const uint8_t runner = static_cast<uint8_t>(i);
        size_t at = i;
        // Insertion sort: progress 0.2, 0.5, 0.4 builds 0, then 1 0, then 1 2 0. The test is
        // strict, so equal runners keep their index order, as at the start. It mixes two keys, and
        // this loop stays inside the array whatever it answers, while std::sort would demand a
        // strict weak ordering.
        while (at > 0 && before(runner, order[at - 1])) {
            order[at] = order[at - 1];
            --at;
        }
        order[at] = runner;
    }
    return order;
}

// Odds are held in millionths: 2500000 gives "2.50x".
void derbyOddsText(uint32_t odds, std::string* out) {
    char text[24];
    const int n = std::snprintf(text, sizeof text, "%.2fx", static_cast<double>(odds) / 1.0e6);
    // snprintf returns a negative number on failure, or the full length even when it had to cut
    // the text; the clamp turns either into a length that lies inside the buffer.
    out->assign(text, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof text) - 1)));
}

void derbyTicketLine(const DerbyBlock& derby, std::string* out) {
    out->assign("YOUR TICKET  ");
    bool any = false;
    // Stakes are at most 1,000 each: the text stays in the string's own buffer.
    std::string stakeText;
    // Puts the separator before every bet but the first and leaves the stake in stakeText, which
    // the caller appends after the runner numbers. With 500 on runner 1 and 1,000 on runners 2 and
    // 4 the line reads "YOUR TICKET  1  500   ·   2 + 4  1,000".
    const auto entry = [&](uint32_t stake) {
        if (any) out->append("   \xC2\xB7   ");
        any = true;
        formatThousands(stake, &stakeText);
    };
    for (size_t i = 0; i < kSingleBets; ++i) {
        if (derby.stakes[i] == 0) continue;
        entry(derby.stakes[i]);
        out->append(kRunnerDigits[i]);
        out->append("  ");
        out->append(stakeText);
    }
    // Pair bets in bet order, which is the order of (a, b) with a < b.
    for (uint8_t a = 0; a < kRunners - 1; ++a)
        for (uint8_t b = a + 1; b < kRunners; ++b) {
            const uint32_t stake = derby.stakes[derbyPairBetIndex(a, b)];
            if (stake == 0) continue;
            entry(stake);
            out->append(kRunnerDigits[a]);
            out->append(" + ");
            out->append(kRunnerDigits[b]);
            out->append("  ");
            out->append(stakeText);
        }
    // Assigns instead of appending, so the ticket heading is replaced as well.
    if (!any) out->assign("NO BETS THIS RACE");
}

// Draws one bet of either kind; the index alone decides between the wide win row and the small
// pair cell. The label must not point into the figures or stake scratch strings, because the
// figures are refilled before it is drawn.
void drawDerbyOddsRow(GameClient* client, const DerbyCellContext& cell, uint8_t betIndex,
                      const UiRect& fraction, std::string_view label, const Color& labelColour) {
    DerbyTexts& t = derbyTexts();
    const DerbyBlock& derby = *cell.derby;
    // An index past the end, kNoDerbyBet included, shows the last pair's figures instead of
    // reading beyond the bets.
    const size_t index = std::min<size_t>(betIndex, kBets - 1);
    const UiRect C = subRect(cell.R, fraction);
    const uint32_t stake = derby.stakes[index];
    drawRectOutline2D(client, C, stake > 0 ? kCasinoFelt : kCasinoPanelColour, 0.0f);
    // Control ids for the derby bets follow the bet index from kDerbyBetSpot, so the id under the
    // mouse can be compared directly. Nothing lights up once betting has closed.
    const bool hovered =
        cell.bettingOpen && cell.hovered == kDerbyBetSpot + static_cast<int32_t>(index);
    drawRectOutline2D(client, C, hovered ? kCasinoGold : kCasinoDimGold, cell.lineWidth);
    derbyOddsText(derby.odds[index], &t.figures);
    if (index < kSingleBets) {
        drawTextInRect(client, label, C, kSingleLabel, TextStyle::Regular14, labelColour,
                       TextAlign::Leading, false);
        t.figures.append("  \xC2\xB7  ");
        formatThousands(stake, &t.stake);
        t.figures.append(t.stake);
        drawTextInRect(client, t.figures, C, kSingleFigures, TextStyle::Regular14, kCasinoCream,
                       TextAlign::Trailing, false);
        return;
    }
    drawTextInRect(client, t.figures, C, kPairOdds, TextStyle::Regular14, kCasinoCream,
                   TextAlign::Centre, false);
    if (stake > 0) {
        formatThousands(stake, &t.stake);
        drawTextInRect(client, t.stake, C, kPairStake, TextStyle::Regular14, kCasinoGold,
                       TextAlign::Centre, false);
    } else {
        drawTextInRect(client, kNoStake, C, kPairStake, TextStyle::Regular14, kCasinoDisabledText,
                       TextAlign::Centre, false);
    }
}

void drawDerby(GameClient* client, const DerbyBlock& derby, const UiRect& R) {
    DerbyTexts& t = derbyTexts();
    // Must come before any drawing: the labels, the leader's name and the last race line are only
    // read further down.
    keepNames(derby, t);
    drawTitle(client, derby, R, t);
    const UiRect T = trackRect(derby, R);
    drawTrack(client, T, R);
    smoothDerbyProgress(client->derbyShown, derby, client->clientClock);
    // The track has to be out before the runners, whose sprites are drawn straight away and belong
    // on top of it.
    flushAllLayers(client);
    drawRunners(client, derby, T, R);
    const std::array<uint8_t, kRunners> order = derbyLiveOrder(derby);
    drawCaptions(client, derby, T, order, t);
    if (isRacing(derby)) {
        drawRaceView(client, derby, R, order, t);
        return;
    }
    DerbyCellContext cell;
    cell.derby = &derby;
    cell.R = R;
    cell.bettingOpen = derby.phase == DerbyPhase::Betting;
    // The hit test runs once here for the whole board, and each cell then compares its own id with
    // the result.
    cell.hovered = cell.bettingOpen ? casinoControlAt(client, static_cast<float>(client->mouseX),
                                                      static_cast<float>(client->mouseY))
                                    : kCasinoNoControl;
    // Grows with the page but never drops below one pixel: 1.2 at a height of 1080, and 1 at 900
    // or less.
    cell.lineWidth = std::max(1.0f, R.height / kLineScaleHeight);
    drawBettingBoard(client, cell, t);
}

}  // namespace halcyra
