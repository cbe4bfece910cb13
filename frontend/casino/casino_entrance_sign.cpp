/*
 * Draws the sign over the casino's site from shapes stored as fractions of one sign rectangle. The
 * site is projected to the screen, the rectangle is sized from the camera's zoom, and each
 * polygon, bulb, disc and text box is then mapped through it, so the whole sign moves and scales
 * as one piece. The board comes first, then the star, the bulbs and the words, each over what was
 * queued before. The drawing ends with its own flush, and the overlay's uppercase setting is
 * changed for the words and put back afterwards.
 */
#include "frontend/casino/casino_entrance_sign.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "client/game_client.h"
#include "render/camera.h"
#include "render/kit/text_overlay.h"
#include "render/pictures/geometry_batch.h"

namespace halcyra {
namespace {

// The sign hangs 850 world units up-screen of the site; its size follows the zoom only between
// two scales, so it stays readable far out and does not swamp the screen close in.
constexpr float kSignLift = 850.0f;
// At these limits the sign measures 281.6 by 110 px and 704 by 275 px.
constexpr float kSignMinScale = 0.22f;
constexpr float kSignMaxScale = 0.55f;
constexpr float kSignWidth = 1280.0f;
constexpr float kSignHeight = 500.0f;
constexpr float kSignTextHeight = 120.0f;  // S.h at which a text has scale 1
constexpr float kHouseNameScale = 1.25f;

constexpr Color kSignGold{0.88f, 0.7f, 0.39f, 1.0f};
constexpr Color kSignIvory{0.96f, 0.9f, 0.73f, 1.0f};
constexpr Color kSignRed{0.72f, 0.08f, 0.09f, 1.0f};
constexpr Color kSignWarmWhite{1.0f, 0.98f, 0.83f, 1.0f};
constexpr Color kSignBlue{0.045f, 0.24f, 0.48f, 1.0f};

constexpr std::array<Vec2, 6> kBoardOuter = {
    {{0.0f, 0.49f}, {0.18f, 0.13f}, {0.82f, 0.13f}, {1.0f, 0.49f}, {0.82f, 0.91f}, {0.18f, 0.91f}}};
constexpr std::array<Vec2, 6> kBoardInner = {{{0.025f, 0.49f},
                                              {0.19f, 0.17f},
                                              {0.81f, 0.17f},
                                              {0.975f, 0.49f},
                                              {0.81f, 0.87f},
                                              {0.19f, 0.87f}}};
// Four long points alternate with four notches around (0.18, 0.1), so the outline is concave. It
// straddles the board's upper left corner at (0.18, 0.13) and rises to the top of the sign's
// rectangle.
constexpr std::array<Vec2, 8> kStar = {{{0.18f, 0.0f},
                                        {0.198f, 0.08f},
                                        {0.245f, 0.1f},
                                        {0.198f, 0.12f},
                                        {0.18f, 0.22f},
                                        {0.162f, 0.12f},
                                        {0.115f, 0.1f},
                                        {0.162f, 0.08f}}};

constexpr int kBulbsPerEdge = 9;
constexpr float kBulbRadius = 0.009f;  // of S.h

constexpr std::string_view kWelcome = "WELCOME";
// Seven letters at steps of 0.07 run from 0.29 to 0.71, centred on 0.5. A longer or shorter word
// needs a new start to stay centred.
constexpr float kWelcomeX = 0.29f;
constexpr float kWelcomeStep = 0.07f;
constexpr float kWelcomeY = 0.22f;
constexpr float kWelcomeDisc = 0.06f;  // of S.h
constexpr float kWelcomeBoxHalfWidth = 0.027f;
// Half of the box height added to this gives 0.155 + 0.065 = 0.22, the height of the disc's
// centre; move one and the letter leaves its disc.
constexpr float kWelcomeBoxY = 0.155f;
constexpr float kWelcomeBoxWidth = 0.054f;
constexpr float kWelcomeBoxHeight = 0.13f;

struct SignLine {
    std::string_view text;
    UiRect box;  // fractions of S
    TextStyle style;
    Color colour;
    float scale;  // times S.h / 120
};
constexpr std::array<SignLine, 3> kSignLines = {{
    {"to Fabulous", {0.23f, 0.32f, 0.54f, 0.14f}, TextStyle::Regular12, kSignBlue, 1.0f},
    {"QIRK'S", {0.18f, 0.45f, 0.64f, 0.25f}, TextStyle::Bold26, kSignRed, kHouseNameScale},
    {"CASINO", {0.23f, 0.72f, 0.54f, 0.12f}, TextStyle::Semibold14, kSignBlue, 1.0f},
}};

Vec2 signPoint(const UiRect& s, Vec2 p) {
    return {s.x + p.x * s.width, s.y + p.y * s.height};
}

UiRect signBox(const UiRect& s, const UiRect& f) {
    return {s.x + f.x * s.width, s.y + f.y * s.height, f.width * s.width, f.height * s.height};
}

}  // namespace

// Centres the rectangle on the anchor and keeps its 1280 to 500 proportions. At a zoom of 0.4 and
// an anchor of (500, 300) it is 512 by 200 px with its corner at (244, 200); at a zoom of 0.1 the
// scale is held at 0.22.
UiRect casinoSignRect(Vec2 anchor, float pixelsPerWorldUnit) {
    const float a = std::clamp(pixelsPerWorldUnit, kSignMinScale, kSignMaxScale);
    return {anchor.x - 0.5f * kSignWidth * a, anchor.y - 0.5f * kSignHeight * a, kSignWidth * a,
            kSignHeight * a};
}

void drawCasinoPolygon(GameClient* client, const UiRect& sign, std::span<const Vec2> points,
                       const Color& colour, float stroke) {
    // Rebuilt every frame on the stack; the sign has no polygon of more corners than this.
    std::array<Vec2, 16> mapped{};
    // Bounds the copy to the stack array; points past the sixteenth are not drawn.
    const size_t count = std::min(points.size(), mapped.size());
    for (size_t i = 0; i < count; ++i)
        mapped[i] = signPoint(sign, points[i]);
    client->textOverlay.addPolygon(mapped.data(), count, stroke, colour);
}

void drawCasinoEntranceSign(GameClient* client, WorldPoint site) {
    // The lift is applied in world units before projection, so the gap between site and sign goes
    // on following the zoom where the sign's size has stopped.
    const Vec2 anchor = worldToScreen(client, WorldPoint{site.x, site.y - kSignLift});
    const UiRect s = casinoSignRect(anchor, pixelsPerWorldUnit(client));
    TextOverlay& overlay = client->textOverlay;

    drawCasinoPolygon(client, s, kBoardOuter, kSignGold, 0.0f);
    drawCasinoPolygon(client, s, kBoardInner, kSignIvory, 0.0f);
    drawCasinoPolygon(client, s, kStar, kSignRed, 0.0f);

    const float bulb = kBulbRadius * s.height;
    for (size_t i = 0; i < kBoardOuter.size(); ++i) {
        const Vec2 from = signPoint(s, kBoardOuter[i]);
        // The remainder joins the last corner back to the first, which gives the closing edge its
        // bulbs too.
        const Vec2 to = signPoint(s, kBoardOuter[(i + 1) % kBoardOuter.size()]);
        for (int j = 0; j < kBulbsPerEdge; ++j) {
            // The half step keeps bulbs off the corners: t runs from 0.056 to 0.944, so two edges
            // that meet never put a bulb on the same spot.
            const float t = (static_cast<float>(j) + 0.5f) / static_cast<float>(kBulbsPerEdge);
            overlay.addCircle(from.x + t * (to.x - from.x), from.y + t * (to.y - from.y), bulb,
                              0.0f, kSignWarmWhite);
        }
    }

    // The sign's words are drawn exactly as written, whatever the labels' case setting.
    const bool savedUppercase = overlay.uppercaseLabels;
    overlay.uppercaseLabels = false;
    // Ties the text to the clamped sign rather than to the raw zoom: about 0.92 at the smallest
    // size and 2.29 at the largest.
    const float textScale = s.height / kSignTextHeight;
    for (size_t j = 0; j < kWelcome.size(); ++j) {
        const float x = kWelcomeX + kWelcomeStep * static_cast<float>(j);
        const Vec2 c = signPoint(s, {x, kWelcomeY});
        overlay.addCircle(c.x, c.y, kWelcomeDisc * s.height, 0.0f, kSignWarmWhite);
        overlay.addText(kWelcome.substr(j, 1),
                        signBox(s, {x - kWelcomeBoxHalfWidth, kWelcomeBoxY, kWelcomeBoxWidth,
                                    kWelcomeBoxHeight}),
                        TextStyle::Semibold14, TextAlign::Centre, kSignRed, textScale, false);
    }
    for (const SignLine& line : kSignLines)
        overlay.addText(line.text, signBox(s, line.box), line.style, TextAlign::Centre, line.colour,
                        line.scale * textScale, false);
    // The flush comes before the setting is restored, so the words keep their case whether the
    // overlay reads it when text is queued or when it is drawn.
    flushAllLayers(client);
    overlay.uppercaseLabels = savedUppercase;
}

}  // namespace halcyra
