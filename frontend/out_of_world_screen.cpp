/*
 * Draws the picture shown outside the world and, when asked, presents it. The title picture goes
 * down first, then the decorated bars around the letterbox and its frame, then a panel picked by
 * frontEndState, and the notice and banners last. Geometry is flushed before the text overlay,
 * which puts the words on top. The login panel's texts, button states and hover come from the
 * functions of the login panel, so a change of form rules belongs there and not in the drawing.
 */
#include "frontend/out_of_world_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/game_client.h"
#include "frontend/escort/escort_lobby.h"
#include "frontend/login_panel.h"
#include "frontend/session_status.h"
#include "hud/shield_clearance_notice.h"
#include "hud/status/top_banners.h"
#include "platform/gpu/gpu_device.h"
#include "render/frame_composer.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"

namespace halcyra {
namespace {

constexpr Color kBarFill{0.014f, 0.001f, 0.038f, 0.96f};
constexpr Color kScanLine{0.48f, 0.08f, 0.72f, 0.32f};
constexpr Color kStarPink{1.0f, 0.28f, 0.88f, 1.0f};
constexpr Color kStarBlue{0.35f, 0.68f, 1.0f, 1.0f};
// A cell is one unit larger than the step, so neighbours overlap and no gap opens between them.
constexpr float kCellStep = 24.0f;
constexpr float kCellSize = 25.0f;
constexpr float kScanLineFirst = 9.0f;
constexpr float kScanLineStep = 29.0f;

constexpr Color kPanelFill{0.025f, 0.035f, 0.048f, 1.0f};
constexpr Color kPanelInset{0.008f, 0.027f, 0.052f, 0.78f};
constexpr Color kEnteringFill{0.004f, 0.012f, 0.027f, 1.0f};
constexpr Color kEnteringTitle{1.0f, 0.62f, 0.18f, 1.0f};
constexpr Color kEnteringMessage{0.58f, 0.88f, 0.92f, 1.0f};
constexpr Color kHintColour{0.35f, 0.58f, 0.68f, 1.0f};
constexpr Color kPasskeyLabel{0.42f, 0.65f, 0.74f, 1.0f};
constexpr Color kPasskeyBox{0.008f, 0.055f, 0.06f, 0.96f};
constexpr Color kPasskeyRing{0.3f, 1.0f, 0.62f, 1.0f};
constexpr Color kPasskeyText{0.55f, 1.0f, 0.78f, 1.0f};

float fract(float v) {
    return v - std::floor(v);
}

void fillRect(GameClient* client, const UiRect& r, const Color& colour) {
    drawFilledRect(client, {r.x, r.y}, r.width, r.height, colour);
}

// Two nested sine waves over screen coordinates colour the cells: the sign of X picks purple or
// blue, and E, which stays between 0 and 1, sets how bright. The bar's number shifts the wave, so
// the bars do not simply continue one another's pattern.
void drawBarCells(GameClient* client, const UiRect& bar, int i) {
    const float right = bar.x + bar.width, bottom = bar.y + bar.height;
    for (float cy = bar.y; cy < bottom; cy += kCellStep) {
        for (float cx = bar.x; cx < right; cx += kCellStep) {
            const float X = std::sin(0.017f * cx + 0.023f * cy + 2.7f * static_cast<float>(i));
            const float E = 0.5f + 0.5f * std::sin(0.006f * cx - 0.011f * cy + 3.0f * X);
            const Color colour = X > 0.0f
                                     ? Color{0.19f + 0.15f * E, 0.018f, 0.34f + 0.2f * E, 0.34f}
                                     : Color{0.035f, 0.08f + 0.08f * E, 0.28f + 0.18f * E, 0.30f};
            // The last cell of a row or column is cut at the bar's edge, so it does not spill
            // over. A bar 100 wide from 0 has cells at 0, 24, 48, 72 and 96, the last one 4 wide.
            drawFilledRect(client, {cx, cy}, std::min(kCellSize, right - cx),
                           std::min(kCellSize, bottom - cy), colour);
        }
    }
}

// The stars are stored nowhere: place, size and colour follow from the numbers of the bar and the
// star, so they come out the same in each frame and keep their relative place when the window is
// resized. Only the opacity follows the clock, between 0.12 and 0.88.
void drawBarStars(GameClient* client, const UiRect& bar, int i) {
    const int32_t n = outOfWorldBarStarCount(bar.width, bar.height);
    const float s = 6.7f * static_cast<float>(i) + 17.31f;
    const float clock = client->clientClock;
    for (int32_t k = 1; k <= n; ++k) {
        const float sk = s * static_cast<float>(k);
        const float fx = fract(std::fabs(std::sin(sk) * 437.13f));
        const float fy = fract(std::fabs(std::sin(1.73f * sk) * 281.91f));
        const int32_t phase = (k - 1) % 5;
        const float alpha =
            0.5f + 0.38f * std::sin((0.35f + 0.08f * static_cast<float>(phase)) * clock + sk);
        // phase is 0 for stars 1, 6, 11 and so on, so one star in five is pink; it also sets the
        // twinkle rate, from 0.35 to 0.67.
        Color colour = phase == 0 ? kStarPink : kStarBlue;
        colour.a = alpha;
        const float radius = 1.2f + 0.55f * static_cast<float>((k - 1) % 3);
        drawFilledDisc(client, {bar.x + bar.width * fx, bar.y + bar.height * fy}, radius, colour,
                       6);
    }
}

void drawBarScanLines(GameClient* client, const UiRect& bar) {
    for (float y = bar.y + kScanLineFirst; y < bar.y + bar.height; y += kScanLineStep)
        drawFilledRect(client, {bar.x, y}, bar.width, 1.0f, kScanLine);
}

void drawDecoratedBars(GameClient* client, const UiRect& L) {
    UiRect bars[4];
    outOfWorldBars(L, static_cast<float>(client->clientWidth),
                   static_cast<float>(client->clientHeight), bars);
    for (int i = 0; i < 4; ++i) {
        const UiRect& bar = bars[i];
        if (!isOutOfWorldBarDrawn(bar)) continue;
        // The order matters because the layers are translucent: fill, cells, stars, then scan
        // lines across them all. A skipped bar keeps its number, so the patterns of the others do
        // not change when one vanishes.
        fillRect(client, bar, kBarFill);
        drawBarCells(client, bar, i);
        drawBarStars(client, bar, i);
        drawBarScanLines(client, bar);
    }
}

void drawEnteringPanel(GameClient* client, const UiRect& L) {
    const UiRect P{L.x + 0.25f * L.width, L.y + 0.25f * L.height, 0.5f * L.width, 0.55f * L.height};
    fillRect(client, P, kEnteringFill);
    drawScreenFrame(client, P);
    drawTextInRect(client, "ENTERING SYSTEM", P, {0.07f, 0.25f, 0.86f, 0.17f}, TextStyle::Bold26,
                   kEnteringTitle, TextAlign::Leading, false);
    // The message is drawn as it stands, without the rewriting and hiding that loginStatusText
    // does.
    drawTextInRect(client, client->loginMessage, P, {0.07f, 0.49f, 0.86f, 0.18f},
                   TextStyle::Regular16, kEnteringMessage, TextAlign::Leading, false);
}

void drawPasskeyBox(GameClient* client, const UiRect& box, float letterboxHeight) {
    TextOverlay& o = client->textOverlay;
    // The label sits above the box: it starts 0.42 of the box height over the top edge and ends
    // 0.04 over it.
    o.addScaledText("DEVICE PASSKEY",
                    {box.x, box.y - 0.42f * box.height, box.width, 0.38f * box.height},
                    TextStyle::Semibold14, TextAlign::Leading, kPasskeyLabel, letterboxHeight);
    fillRect(client, box, kPasskeyBox);
    drawRingIcon(client, {box.x + 0.04f * box.width, box.y + 0.5f * box.height}, 0.22f * box.height,
                 kPasskeyRing, 0.55f, true);
    o.addScaledText("READY ON THIS PC",
                    {box.x + 0.085f * box.width, box.y, 0.89f * box.width, box.height},
                    TextStyle::Regular21, TextAlign::Leading, kPasskeyText, letterboxHeight);
}

}  // namespace

int32_t outOfWorldBarStarCount(float width, float height) {
    // A bar of 240 x 1080 gives 259200 / 5200, so 49 stars; a sliver still gets 10, and one of
    // 1000 x 1000 stops at 180. The wide integer lets the clamp work before the value is narrowed.
    const auto n = static_cast<int64_t>(std::floor(width * height / 5200.0f));
    return static_cast<int32_t>(std::clamp<int64_t>(n, 10, 180));
}

// The side bars run the full window height and the other two span only the letterbox, so no corner
// is painted twice. A 1920 x 1200 window with a letterbox of full width, 1080 high at y 60, gives
// side bars of width 0 and two bars of height 60.
void outOfWorldBars(const UiRect& L, float W, float H, UiRect bars[4]) {
    bars[0] = {0.0f, 0.0f, L.x, H};
    bars[1] = {L.x + L.width, 0.0f, W - L.x - L.width, H};
    bars[2] = {L.x, 0.0f, L.width, L.y};
    bars[3] = {L.x, L.y + L.height, L.width, H - L.y - L.height};
}

// This also keeps out bars of no size, which would otherwise still be given the least count of ten
// stars.
bool isOutOfWorldBarDrawn(const UiRect& bar) {
    return bar.width >= 1.0f && bar.height >= 1.0f;
}

void drawLoginScreen(GameClient* client, const UiRect& L) {
    TextOverlay& o = client->textOverlay;
    const float lh = L.height;
    const UiRect P = loginPanelRect(client);
    const LoginPanelTexts t = loginPanelTexts(client);
    const float mx = static_cast<float>(client->mouseX);
    const float my = static_cast<float>(client->mouseY);

    fillRect(client, P, kPanelFill);
    fillRect(client, loginPanelPart(P, {0.012f, 0.014f, 0.976f, 0.972f}), kPanelInset);
    drawScreenFrame(client, P);

    // The long title does not fit its box at every size: it shrinks rather than lose its end.
    const UiRect titleBox = loginPanelPart(P, {0.07f, 0.13f, 0.44f, 0.11f});
    // The width is measured at the same factor the title is drawn with, so the ratio holds: a
    // title 500 wide in a box of 400 is drawn at 0.8 of its size. A title that fits is not
    // enlarged.
    const float factor = kTextSizeFactors[sizeClassForReferenceHeight(lh)];
    const float titleWidth = o.measureTextWidth(t.title, TextStyle::Bold26, factor);
    const float fit = titleWidth > titleBox.width ? titleBox.width / titleWidth : 1.0f;
    o.addText(t.title, titleBox, TextStyle::Bold26, TextAlign::Leading, t.titleColour, factor * fit,
              false);

    const LoginServerWord server = loginServerWord(client);
    drawRingIcon(client, {P.x + 0.54f * P.width + 0.0473f * P.height, P.y + 0.19f * P.height},
                 0.0338f * P.height, server.colour, server.animated ? server.spinRate : 0.0f,
                 server.animated);
    o.addScaledText(server.word, loginPanelPart(P, {0.618f, 0.125f, 0.312f, 0.065f}),
                    TextStyle::Regular16, TextAlign::Leading, server.colour, lh);
    o.addScaledText(server.detail, loginPanelPart(P, {0.618f, 0.19f, 0.312f, 0.065f}),
                    TextStyle::Regular16, TextAlign::Leading, server.colour, lh);

    // Serves only to highlight the row under the mouse. The rectangles below repeat those of the
    // hit tests and must stay equal to them.
    const int32_t option = loginOptionAt(client, mx, my);
    drawTextField(client, loginPanelPart(P, {0.07f, 0.32f, 0.86f, 0.105f}), "PILOT NAME",
                  client->pilotNameText, client->pilotNameField, option == 0, lh, t.nameTag);
    const UiRect secondRow = loginPanelPart(P, {0.07f, 0.52f, 0.86f, 0.105f});
    if (t.passkeyForm) {
        drawPasskeyBox(client, secondRow, lh);
    } else {
        drawTextField(client, secondRow, t.passwordLabel, client->passwordText.view(),
                      client->passwordField, option == 1, lh, "");
    }

    drawButton(client, loginPanelPart(P, {0.07f, 0.72f, 0.53f, 0.12f}), t.primary,
               ButtonStyle::ChamferedCyan, loginButtonState(client, 0), lh, 1.0f, false, 1.0f,
               ButtonColour{});
    drawButton(client, loginPanelPart(P, {0.63f, 0.72f, 0.30f, 0.12f}), t.secondary,
               ButtonStyle::ChamferedSteel, loginButtonState(client, 1), lh, 1.0f, false, 1.0f,
               ButtonColour{});

    thread_local std::string status;  // keeps its capacity between frames
    loginStatusText(client, &status);
    if (!status.empty())
        drawStatusBadge(client, loginPanelPart(P, {0.07f, 0.855f, 0.86f, 0.07f}), status,
                        isErrorStatusText(status), lh);
    if (!t.hint.empty())
        o.addScaledText(t.hint, loginPanelPart(P, {0.07f, 0.935f, 0.86f, 0.035f}),
                        TextStyle::Regular14, TextAlign::Centre, kHintColour, lh);
}

void drawOutOfWorldScreen(GameClient* client, bool present) {
    const UiRect L = letterboxRect(client);
    if (client->device != nullptr)
        platform::setBlendMode(client->device, platform::BlendMode::Alpha);
    // An empty slot only leaves the background picture out; the rest of the screen is drawn as
    // usual.
    const platform::GpuTexture* title = client->textures.slots[PicTitleScreenAction];
    if (title != nullptr)
        drawRotatedSprite(client, {L.x + 0.5f * L.width, L.y + 0.5f * L.height}, 0.5f * L.width,
                          0.5f * L.height, title, 1.0f, 0.0f);
    drawDecoratedBars(client, L);
    drawScreenFrame(client, L);

    // States 0 and 1 share the login panel, 3 has its own, 4 and above go to the escort lobby, and
    // any other value gets no panel.
    const int32_t state = client->frontEndState;
    if (state == kFrontEndPilotLogin || state == kFrontEndCreatePilot) {
        drawLoginScreen(client, L);
    } else if (state == kFrontEndEnteringSystem) {
        drawEnteringPanel(client, L);
    } else if (state >= kFrontEndEscortLobby) {
        drawEscortLobby(client);
    }

    drawShieldClearanceNotice(client);
    drawTopBanners(client);
    flushGeometryAndResetBlend(client);
    client->textOverlay.flush();
    if (present) presentFrame(client);
}

}  // namespace halcyra
