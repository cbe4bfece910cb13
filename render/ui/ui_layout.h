#pragma once
// The two reference frames every screen is laid out in: the letterbox (the largest centred 16:9
// rectangle of the client area) and the HUD frame (the whole client area with a length unit), and
// the rectangles drawing and hit tests share. Everything is recomputed on each call.
#include <array>
#include <cstdint>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// Inclusive on all four edges: a pointer on the right or bottom edge is inside.
inline bool rectContains(const UiRect& r, float px, float py) {
    return px >= r.x && px <= r.x + r.width && py >= r.y && py <= r.y + r.height;
}

// The rectangle at fractions (fx, fy, fw, fh) of `r`.
inline UiRect subRect(const UiRect& r, float fx, float fy, float fw, float fh) {
    return {r.x + fx * r.width, r.y + fy * r.height, fw * r.width, fh * r.height};
}
// The same, the fractions kept as a rectangle of a layout table.
inline UiRect subRect(const UiRect& r, const UiRect& f) {
    return subRect(r, f.x, f.y, f.width, f.height);
}

// What of the client state the layouts read.
struct LayoutInputs {
    int32_t clientWidth = 1;
    int32_t clientHeight = 1;
    bool docked = false;
    bool overviewCamera = false;  // the fixed overview camera is in use
    bool ownShipAlive = true;     // zone entity 0
    bool hangarShipListMode = false;
    bool escortInstance = false;
    bool companionPass = false;  // the companion window draws or handles input
    UiRect companionViewRect;    // the companion window's own letterboxed view
};
LayoutInputs layoutInputs(const GameClient* client);

struct HudLayout {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float unit = 1.0f;  // the height of the 16:9 area that fits the window
    bool flightHudVisible = false;

    UiRect boxRect(int box) const;
};

struct PanelLayout {
    float frameX, frameY, frameWidth, frameHeight;
    float scale;  // frameHeight / 900: the panel's own unit
    float contentX, contentWidth;
    float sideX, sideWidth;
    float contentTop, contentBottom;
    float titleY;
    float rowHeight;
};

UiRect letterboxRect(float width, float height);
float hudUnit(float width, float height);

UiRect letterboxRect(const GameClient* client);
// Whether the mouse, where the client last saw it, lies in the rectangle.
bool pointerIn(const GameClient* client, const UiRect& rect);
float uiScale(const GameClient* client);
HudLayout makeHudLayout(const LayoutInputs& in);
HudLayout makeHudLayout(const GameClient* client);
// The left edge of the HUD's right-hand column (the scanner, the NAV strip and the target list).
float hudRightColumnX(const HudLayout& hud);
UiRect hudPanelRect(const LayoutInputs& in, int box);
UiRect hudPanelRect(const GameClient* client, int box);
PanelLayout computePanelLayout(const LayoutInputs& in);
PanelLayout computePanelLayout(const GameClient* client);
// The sale and recycle confirmation's box, and its controls: 0 close, 1 CANCEL, 2 confirm.
UiRect confirmDialogBox(const GameClient* client);
UiRect confirmDialogRect(const GameClient* client, int part);
UiRect activePilotsCloseRect(const GameClient* client);
UiRect cancelActivityButtonRect(const GameClient* client);
// The banner of the action countdown, of which the cancel button is a part.
UiRect activityBannerRect(const GameClient* client);
UiRect targetListRowRect(const GameClient* client, int32_t row);
UiRect lockedTargetCardRect(const LayoutInputs& in, int32_t card);
UiRect lockedTargetCardRect(const GameClient* client, int32_t card);
UiRect transferToHangarButtonRect(const GameClient* client);
UiRect panelCornerButtonRect(const UiRect& panel);
UiRect& copyRect(UiRect& destination, const UiRect& source);
// The close box of a dialog inside the letterbox.
UiRect dialogCloseRect(const UiRect& letterbox, const UiRect& dialog);

}  // namespace halcyra
