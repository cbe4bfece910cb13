/*
 * Turns the window size and a few client flags into rectangles in client pixels. layoutInputs
 * copies the GameClient fields the layouts need, and the overloads taking a client pass that copy,
 * or just the size, on to the real calculation. HUD boxes go through hudUnit, makeHudLayout and
 * HudLayout::boxRect, after which hudPanelRect moves the ones stacked in the right-hand column.
 * Dialogs and full-screen panels are fractions of letterboxRect instead. The functions keep no
 * state between calls, so equal inputs give equal rectangles.
 */
#include "render/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "client/game_client.h"

namespace halcyra {
namespace {

constexpr float kWide = 1.7777778f;  // 16:9

// Lengths are multiples of HudLayout::unit, not pixels. dx and dy are distances inward from the
// anchored edges; for the centred anchors dx shifts the box to the right of the middle.
struct HudBox {
    int box;
    int anchor;  // 0 top left, 1 top centre, 2 top right, 3 bottom left, 4 bottom centre, 5 bottom
                 // right
    float dx, dy, width, height;
};
constexpr std::array<HudBox, 8> kHudBoxes = {{
    {1, 2, 0.325f, 0.018f, 1.11f, 0.05328f},
    {2, 0, 0.018f, 0.018f, 0.48f, 0.48f},
    {3, 3, 0.018f, 0.018f, 0.5f, 0.19f},
    {4, 4, 0.0f, 0.018f, 0.62f, 0.25f},
    {5, 2, 0.018f, 0.015f, 0.30f, 0.30f},
    {7, 5, 0.018f, 0.018f, 0.5f, 0.30f},
    {10, 2, 0.018f, 0.39f, 0.38f, 0.34f},
    {12, 2, 0.018f, 0.315f, 0.30f, 0.032f},
}};
static_assert(kHudBoxes.size() == 8);

// The right-hand column that boxes 5, 10 and 12 follow.
constexpr float kColumnWidth = 0.38f;
// Edge and width add up to the same 0.398 units that the row of box 10 uses, so that box already
// starts at the column's left edge and hudPanelRect leaves its x alone.
constexpr float kColumnEdge = 0.018f;
constexpr float kColumnTop = 0.015f;

}  // namespace

LayoutInputs layoutInputs(const GameClient* client) {
    LayoutInputs in;
    in.clientWidth = client->clientWidth;
    in.clientHeight = client->clientHeight;
    in.docked = client->docked != 0;
    in.overviewCamera = client->spectatorView != 0;
    in.ownShipAlive = client->entities[0].alive != 0;
    in.hangarShipListMode = client->hangarShipListMode != 0;
    in.escortInstance = client->escortInstance != 0;
    // The companion pass swaps the companion window's size into the client's, so its own view is
    // the letterbox of that size.
    in.companionPass = client->companionPass != 0;
    if (in.companionPass)
        in.companionViewRect = letterboxRect(static_cast<float>(client->clientWidth),
                                             static_cast<float>(client->clientHeight));
    return in;
}

// Fits a 16:9 rectangle by width first and falls back to height when that is too tall. A 1280 by
// 1024 window has a 12 pixel margin, leaving 1256 by 1000; the width gives a height of 706.5, so
// the result is 1256 by 706.5 at (12, 158.75).
UiRect letterboxRect(float W, float H) {
    const float aspect = W / std::max(1.0f, H);
    // The tolerance lets near 16:9 sizes go without a margin: 1366 by 768 differs by about 0.0009
    // and still fills its full height.
    const float m = std::fabs(aspect - kWide) < 0.001f ? 0.0f : 12.0f;
    const float aw = std::max(W - 2.0f * m, 1.0f);
    const float ah = std::max(H - 2.0f * m, 1.0f);
    float h = aw / kWide;
    float w = aw;
    if (h > ah) {
        h = ah;
        w = ah * kWide;
    }
    return {(W - w) * 0.5f, (H - h) * 0.5f, w, h};
}

// Unlike the letterbox this has no margin: 1280 by 1024 gives 720, the smaller of 1280 * 9 / 16
// and 1024. The floor of 1 keeps the unit positive for a collapsed window.
float hudUnit(float W, float H) {
    return std::max(1.0f, std::min(W * 9.0f * 0.0625f, H));
}

UiRect letterboxRect(const GameClient* client) {
    return letterboxRect(static_cast<float>(client->clientWidth),
                         static_cast<float>(client->clientHeight));
}

float uiScale(const GameClient* client) {
    return hudUnit(static_cast<float>(client->clientWidth),
                   static_cast<float>(client->clientHeight)) /
           720.0f;
}

HudLayout makeHudLayout(const LayoutInputs& in) {
    HudLayout h;
    h.width = static_cast<float>(in.clientWidth);
    h.height = static_cast<float>(in.clientHeight);
    h.unit = hudUnit(h.width, h.height);
    h.flightHudVisible = in.ownShipAlive && !in.docked && !in.overviewCamera;
    return h;
}

HudLayout makeHudLayout(const GameClient* client) {
    return makeHudLayout(layoutInputs(client));
}

UiRect HudLayout::boxRect(int box) const {
    const HudBox* row = nullptr;
    for (const HudBox& b : kHudBoxes)
        if (b.box == box) row = &b;
    if (row == nullptr) return {};
    const float u = unit;
    UiRect r;
    r.width = row->width * u;
    r.height = row->height * u;
    switch (row->anchor) {
        case 0:
        case 3:
            r.x = x + row->dx * u;
            break;
        case 1:
        case 4:
            r.x = x + (width - r.width) * 0.5f + row->dx * u;
            break;
        // Only the right-hand anchors, 2 and 5, get here, so dx is taken off the right edge.
        default:
            r.x = x + width - r.width - row->dx * u;
            break;
    }
    r.y = row->anchor <= 2 ? y + row->dy * u : y + height - r.height - row->dy * u;
    return r;
}

float hudRightColumnX(const HudLayout& hud) {
    return hud.width - (kColumnEdge + kColumnWidth) * hud.unit;
}

// Use this rather than boxRect for the boxes of the right-hand column, because the table alone
// does not give their final places. Box 9 exists only here.
UiRect hudPanelRect(const LayoutInputs& in, int box) {
    // In the companion pass box 7 fills the lower right quarter of an inset area of the companion
    // view, with 2.5% of the quarter left free on each side.
    if (box == 7 && in.companionPass) {
        const UiRect& v = in.companionViewRect;
        const float gx = v.x + 0.018f * v.width, gy = v.y + 0.065f * v.height;
        const float cw = 0.964f * v.width * 0.5f, ch = 0.915f * v.height * 0.5f;
        return {gx + cw + 0.025f * cw, gy + ch + 0.025f * ch, 0.95f * cw, 0.95f * ch};
    }
    const HudLayout hud = makeHudLayout(in);
    const float u = hud.unit;
    const float columnX = hudRightColumnX(hud);
    const float innerX = columnX + 0.025f * kColumnWidth * u;
    const float innerWidth = 0.95f * kColumnWidth * u;
    // Hangs below box 10 by 0.01 units. Asking for box 10 through this same function picks up its
    // corrected y, and the recursion ends after that one step.
    if (box == 9) {
        const UiRect b = hudPanelRect(in, 10);
        return {b.x + 0.025f * b.width, b.y + b.height + 0.01f * u, 0.95f * b.width, 0.032f * u};
    }
    UiRect r = hud.boxRect(box);
    if (box == 5) {
        r.x = innerX + (innerWidth - r.width) * 0.5f;
    } else if (box == 12) {
        r.x = innerX;
        r.width = innerWidth;
        // Column top, height of box 5 and a gap: 0.325 units down. The 0.30 repeats box 5's height
        // in kHudBoxes, so the two must change together.
        r.y = kColumnTop * u + 0.30f * u + 0.01f * u;
    } else if (box == 10) {
        // Continues the stack below box 12: 0.377 units less 1.2% of the box's own height, about
        // 402.75 pixels at a unit of 1080. This replaces the table's dy of 0.39.
        r.y = kColumnTop * u + 0.30f * u + 0.01f * u + 0.032f * u + 0.02f * u - 0.012f * r.height;
    }
    return r;
}

UiRect hudPanelRect(const GameClient* client, int box) {
    return hudPanelRect(layoutInputs(client), box);
}

// The margin scales with the letterbox but stops shrinking below a height of 720. For 1080 it is
// 9.6, so the frame is 1060.8 high and scale is about 1.179. The side column takes the last 27.5%
// of the content width and ends flush with it.
PanelLayout computePanelLayout(const LayoutInputs& in) {
    const UiRect L =
        letterboxRect(static_cast<float>(in.clientWidth), static_cast<float>(in.clientHeight));
    PanelLayout p;
    const float m = std::max(L.height / 900.0f, 0.8f) * 8.0f;
    p.frameX = L.x + m;
    p.frameY = L.y + m;
    p.frameWidth = L.width - 2.0f * m;
    p.frameHeight = L.height - 2.0f * m;
    p.scale = p.frameHeight / 900.0f;
    p.contentX = p.frameX + 22.0f * p.scale;
    p.contentWidth = p.frameWidth - 44.0f * p.scale;
    p.sideX = p.contentX + 0.725f * p.contentWidth;
    p.sideWidth = 0.275f * p.contentWidth;
    p.contentTop = p.frameY + (in.hangarShipListMode ? 0.125f : 0.15f) * p.frameHeight;
    p.contentBottom = p.frameY + p.frameHeight - 62.0f * p.scale;
    p.titleY = p.frameY + 0.062f * p.frameHeight;
    p.rowHeight = 0.034f * p.frameHeight;
    return p;
}

PanelLayout computePanelLayout(const GameClient* client) {
    return computePanelLayout(layoutInputs(client));
}

// The letterbox term keeps the square usable on small dialogs and wins until the dialog exceeds
// 8/9 of the letterbox height. Both insets use the dialog's height, so the gaps at the top and
// right are equal.
UiRect dialogCloseRect(const UiRect& L, const UiRect& D) {
    const float s = std::max(0.04f * L.height, 0.045f * D.height);
    return {D.x + D.width - 0.022f * D.height - s, D.y + 0.022f * D.height, s, s};
}

bool pointerIn(const GameClient* client, const UiRect& rect) {
    return rectContains(rect, static_cast<float>(client->mouseX),
                        static_cast<float>(client->mouseY));
}

UiRect confirmDialogBox(const GameClient* client) {
    const UiRect L = letterboxRect(client);
    return {L.x + 0.26f * L.width, L.y + 0.27f * L.height, 0.48f * L.width, 0.46f * L.height};
}

UiRect confirmDialogRect(const GameClient* client, int part) {
    const UiRect D = confirmDialogBox(client);
    if (part == 0) return dialogCloseRect(letterboxRect(client), D);
    const float x = part == 1 ? D.x + 0.05f * D.width : D.x + 0.55f * D.width;
    return {x, D.y + 0.8f * D.height, 0.4f * D.width, 0.12f * D.height};
}

UiRect activePilotsCloseRect(const GameClient* client) {
    const UiRect L = letterboxRect(client);
    const UiRect D{L.x + 0.18f * L.width, L.y + 0.05f * L.height, 0.64f * L.width, 0.9f * L.height};
    return dialogCloseRect(L, D);
}

UiRect activityBannerRect(const GameClient* client) {
    const UiRect L = letterboxRect(client);
    return {L.x + 0.3f * L.width, L.y + 0.105f * L.height, 0.4f * L.width, 0.165f * L.height};
}

UiRect cancelActivityButtonRect(const GameClient* client) {
    const UiRect D = activityBannerRect(client);
    return {D.x + 0.78f * D.width, D.y + 0.075f * D.height, 0.18f * D.width, 0.255f * D.height};
}

// P is the height of box 10 and the y comes from hudPanelRect, so the rows move with that panel.
// They are 0.088 P apart and 0.086 P high, leaving a thin gap. The row index is not limited to the
// panel here.
UiRect targetListRowRect(const GameClient* client, int32_t row) {
    const LayoutInputs in = layoutInputs(client);
    const HudLayout hud = makeHudLayout(in);
    const float u = hud.unit;
    const float P = 0.34f * u;
    const float y10 = hudPanelRect(in, 10).y;
    return {hud.width - kColumnWidth * u - kColumnEdge * u + 0.018f * kColumnWidth * u,
            y10 + P * (0.108f + 0.088f * static_cast<float>(row)), 0.95f * kColumnWidth * u,
            0.086f * P};
}

// Five cards fill the strip exactly, since 4 * 0.202 + 0.192 = 1; a card index above 4 falls to
// the right of it.
UiRect lockedTargetCardRect(const LayoutInputs& in, int32_t card) {
    UiRect S;
    if (in.escortInstance) {
        const UiRect L =
            letterboxRect(static_cast<float>(in.clientWidth), static_cast<float>(in.clientHeight));
        S = {L.x + 0.295f * L.width, L.y + 0.018f * L.height, 0.5f * L.width, 0.072f * L.height};
    } else {
        S = makeHudLayout(in).boxRect(1);
    }
    return {S.x + 0.202f * static_cast<float>(card) * S.width, S.y, 0.192f * S.width, S.height};
}

UiRect lockedTargetCardRect(const GameClient* client, int32_t card) {
    return lockedTargetCardRect(layoutInputs(client), card);
}

UiRect transferToHangarButtonRect(const GameClient* client) {
    const PanelLayout p = computePanelLayout(client);
    const float ch = p.contentBottom - p.contentTop;
    return {p.contentX + 0.785f * p.contentWidth, p.contentTop + 0.921f * ch,
            0.19f * p.contentWidth, 0.044f * ch};
}

// The width follows the panel's height, capped at 60% of its width, while the right edge stays at
// 98.5%. A 400 by 300 panel gets a button 114 wide, from 280 to 394.
UiRect panelCornerButtonRect(const UiRect& R) {
    const float c = std::min(0.38f * R.height / std::max(R.width, 1.0f), 0.6f);
    return {R.x + R.width * (0.985f - c), R.y + 0.012f * R.height, c * R.width, 0.055f * R.height};
}

UiRect& copyRect(UiRect& destination, const UiRect& source) {
    destination = source;
    return destination;
}

}  // namespace halcyra
