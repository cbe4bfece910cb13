/*
 * Puts up to two icon buttons in the top right corner of the window being drawn, lights them by
 * pointer and press, and hangs a tooltip under the hovered one. The client's companionPass flag
 * selects the window, the button count and the slot that holds the press. Drawing and hit test
 * both go through displayMenuButtonRect, so they can't drift apart. Icons are strokes in fractions
 * of the button rectangle, which drawDialogLine turns into pixels. A flush before and after keeps
 * the menu apart from other queued drawing.
 */
#include "frontend/display_menu.h"

#include <algorithm>
#include <iterator>

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/window.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/number_format.h"
#include "sim/commands/input_panels.h"

namespace halcyra {
namespace {

constexpr Color kIconColour{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kIconHoverColour{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kOpenColour{0.3f, 1.0f, 0.62f, 1.0f};
constexpr Color kMutedColour{0.42f, 0.65f, 0.74f, 1.0f};
constexpr Color kWindowFill{0.004f, 0.012f, 0.027f, 0.9f};
constexpr Color kTooltipFill{0.018f, 0.02f, 0.023f, 0.97f};

// The result can be null, so the callers below test it before use.
platform::Window* passWindow(const GameClient* client) {
    return client->companionPass ? client->companion.window : client->hwnd;
}

// A missing window counts as windowed, which selects the full screen icon and tooltip.
bool passWindowFullscreen(const GameClient* client) {
    const platform::Window* window = passWindow(client);
    return window != nullptr && platform::isWindowFullscreen(window);
}

bool secondDisplayOpen(const GameClient* client) {
    return client->companion.window != nullptr;
}

// Queued geometry goes out before the queued overlay, and then the window of the current pass is
// bound as target again. The bind is skipped without a device or a window.
void flushAndRebind(GameClient* client) {
    flushGeometryBatch(client);
    client->textOverlay.flush();
    if (client->device != nullptr && passWindow(client) != nullptr)
        platform::bindWindowTarget(client->device, passWindow(client), nullptr, nullptr);
}

// Takes rectangle and width from the line but its own colour, so one icon can mix colours. The
// outline f is in fractions of the button.
void strokeOutline(GameClient* client, const DialogLineContext& line, const UiRect& f,
                   const Color& colour) {
    const DialogLineContext c{line.rect, line.width, colour};
    const Vec2 a{f.x, f.y}, b{f.x + f.width, f.y}, d{f.x + f.width, f.y + f.height},
        e{f.x, f.y + f.height};
    drawDialogLine(client, c, a, b);
    drawDialogLine(client, c, b, d);
    drawDialogLine(client, c, d, e);
    drawDialogLine(client, c, e, a);
}

// Maps a rectangle given in fractions of r to pixels: with r at x 1000 and 30 wide, f.x 0.2 lands
// on 1006.
UiRect fractionRect(const UiRect& r, const UiRect& f) {
    return {r.x + f.x * r.width, r.y + f.y * r.height, f.width * r.width, f.height * r.height};
}

// A monitor on its stand with a smaller muted screen to its left, and a dot at the top right that
// turns green while the second window exists.
void drawSecondDisplayIcon(GameClient* client, const DialogLineContext& line) {
    const bool open = secondDisplayOpen(client);
    strokeOutline(client, line, {0.2f, 0.23f, 0.57f, 0.43f}, line.colour);
    drawDialogLine(client, line, {0.48f, 0.68f}, {0.48f, 0.78f});
    drawDialogLine(client, line, {0.32f, 0.79f}, {0.64f, 0.79f});
    strokeOutline(client, line, {0.08f, 0.35f, 0.12f, 0.31f}, kMutedColour);
    // The circle takes pixels, unlike the strokes, so its centre is converted here. Its radius
    // follows the height alone.
    const UiRect& r = line.rect;
    drawCircle2D(client, {r.x + 0.82f * r.width, r.y + 0.22f * r.height}, 0.065f * r.height,
                 open ? kOpenColour : kMutedColour, 0.0f);
}

// Each corner gets two marks pointing inwards: from 0.23 they run to 0.40, from 0.77 back to 0.60.
// The sign of dx and dy depends on which side of the middle the corner lies.
void drawFullscreenGlyph(GameClient* client, const DialogLineContext& line) {
    constexpr float kCorners[] = {0.23f, 0.77f};
    constexpr float kMark = 0.17f;
    for (float cx : kCorners) {
        for (float cy : kCorners) {
            const float dx = cx < 0.5f ? kMark : -kMark;
            const float dy = cy < 0.5f ? kMark : -kMark;
            drawDialogLine(client, line, {cx, cy}, {cx + dx, cy});
            drawDialogLine(client, line, {cx, cy}, {cx, cy + dy});
        }
    }
}

// The order matters: back window, then the fill, then the front outline, which the fill would
// otherwise cover.
void drawWindowedGlyph(GameClient* client, const DialogLineContext& line) {
    strokeOutline(client, line, {0.33f, 0.2f, 0.47f, 0.43f}, line.colour);
    const UiRect front{0.2f, 0.36f, 0.47f, 0.43f};
    const UiRect px = fractionRect(line.rect, front);
    // On the overlay, so the fill covers the back window's strokes.
    const ShapePoint corners[4] = {{px.x, px.y},
                                   {px.x + px.width, px.y},
                                   {px.x + px.width, px.y + px.height},
                                   {px.x, px.y + px.height}};
    client->textOverlay.addPolygon(corners, 4, 0.0f, kWindowFill);
    strokeOutline(client, line, front, line.colour);
}

void drawTooltip(GameClient* client, const UiRect& button, const char* text) {
    TextOverlay& overlay = client->textOverlay;
    const float scale = uiScale(client);
    const float m =
        overlay.measureTextWidth(text, TextStyle::Regular12, scale) + 0.45f * button.width;
    // The box shares the button's right edge and grows to the left, so a long text doesn't run out
    // of the window on the right. Its top leaves a gap of 0.18 button heights.
    const UiRect box{button.x + button.width - m, button.y + button.height * 1.18f, m,
                     0.95f * button.height};
    drawFilledRect(client, {box.x, box.y}, box.width, box.height, kTooltipFill);
    const UiRect textBox{box.x + 0.05f * box.width, box.y, 0.9f * box.width, box.height};
    if (overlay.uppercaseLabels) {
        thread_local std::string upper;  // keeps its capacity between frames
        uppercaseKeepingUnits(text, &upper);
        overlay.addText(upper, textBox, TextStyle::Regular12, TextAlign::Centre, kIconHoverColour,
                        scale, false);
    } else {
        overlay.addText(text, textBox, TextStyle::Regular12, TextAlign::Centre, kIconHoverColour,
                        scale, false);
    }
}

}  // namespace

int32_t displayMenuButtonCount(const GameClient* client) {
    if (client->companionPass) return 1;
    // A companion that is still wanted keeps the second button in place even when only one monitor
    // is counted.
    return client->companion.monitorCount > 1 || client->companion.companionWanted ? 2 : 1;
}

UiRect displayMenuButtonRect(const GameClient* client, int32_t button) {
    const float w = static_cast<float>(client->clientWidth);
    const float H = static_cast<float>(client->clientHeight);
    // The floor of 1 keeps the width above zero in a window without height, while the top and the
    // button height use the raw value and fall to 0. At 1920 by 1080 button 0 starts at x 1871.4
    // and button 1 at 1831.44, each 32.4 wide.
    const float h = std::max(H, 1.0f);
    const float i = static_cast<float>(button);
    return {w - (0.045f + 0.037f * i) * h, 0.009f * H, 0.03f * h, 0.028f * H};
}

int32_t displayMenuButtonAt(const GameClient* client, float x, float y) {
    const int32_t count = displayMenuButtonCount(client);
    for (int32_t i = 0; i < count; ++i)
        if (rectContains(displayMenuButtonRect(client, i), x, y)) return i;
    return -1;
}

// Returned by reference so that callers can also set it. Each window has its own slot, so a press
// in one doesn't light the button in the other.
int32_t& displayMenuPressedButton(GameClient* client) {
    return client->companionPass ? client->companionWindowButtonPressed
                                 : client->mainWindowButtonPressed;
}

// Names the state to change to, not the present one, as the icons of button 0 do.
const char* displayMenuTooltip(const GameClient* client, int32_t button) {
    if (button == 1)
        return secondDisplayOpen(client) ? "Close second display" : "Open second display";
    return passWindowFullscreen(client) ? "Windowed" : "Fullscreen";
}

// Horizontal and vertical fractions scale separately, so an icon stretches with its button.
// Nothing clamps them: values outside 0 to 1 draw outside the rectangle.
void drawDialogLine(GameClient* client, const DialogLineContext& line, Vec2 from, Vec2 to) {
    const UiRect& r = line.rect;
    client->textOverlay.addLine(r.x + from.x * r.width, r.y + from.y * r.height,
                                r.x + to.x * r.width, r.y + to.y * r.height, line.width,
                                line.colour);
}

void drawDisplayMenu(GameClient* client) {
    if (client->liveViewActive) return;
    if (!isDisplayMenuAllowed(client)) {
        // Forgets the press, so a button doesn't come back looking pressed when the menu is
        // allowed again.
        displayMenuPressedButton(client) = -1;
        return;
    }
    // Sends out what was queued earlier, so the buttons land on top of it.
    flushAndRebind(client);
    const int32_t count = displayMenuButtonCount(client);
    const int32_t pressed = displayMenuPressedButton(client);
    const float scale = uiScale(client);
    const float mx = static_cast<float>(client->mouseX);
    const float my = static_cast<float>(client->mouseY);
    int32_t hovered = -1;
    for (int32_t i = 0; i < count; ++i) {
        const UiRect rect = displayMenuButtonRect(client, i);
        const bool hover = rectContains(rect, mx, my);
        if (hover) hovered = i;
        // The pressed look needs the pointer still on the pressed button; dragging off shows it as
        // normal again.
        const ButtonState state = hover && pressed == i ? ButtonState::Pressed
                                  : hover               ? ButtonState::Hover
                                                        : ButtonState::Normal;
        drawButton(client, rect, "", ButtonStyle::RoundedRow, state, letterboxRect(client).height,
                   scale, false, 1.0f, ButtonColour{});
        Color colour = kIconColour;
        // Hover outranks the green of an open second display.
        if (hover) {
            colour = kIconHoverColour;
        } else if (i == 1 && secondDisplayOpen(client)) {
            colour = kOpenColour;
        }
        // Strokes never get thinner than one pixel; the floor takes effect below a scale of 0.8,
        // where 1.25 times the scale drops under 1.
        const DialogLineContext line{rect, std::max(1.0f, 1.25f * scale), colour};
        if (i == 1) {
            drawSecondDisplayIcon(client, line);
        } else if (passWindowFullscreen(client)) {
            drawWindowedGlyph(client, line);
        } else {
            drawFullscreenGlyph(client, line);
        }
    }
    // Waits until the loop is over, so the tooltip is queued after both buttons.
    if (hovered >= 0)
        drawTooltip(client, displayMenuButtonRect(client, hovered),
                    displayMenuTooltip(client, hovered));
    flushAndRebind(client);
}

}  // namespace halcyra
