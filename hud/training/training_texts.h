#pragma once
// The training grounds displays' texts, colours and rectangles, one table per screen. Rectangles
// are fractions of the letterbox unless a table says otherwise.
#include <array>
#include <string_view>

#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"
#include "render/ui/text_helpers.h"

namespace halcyra::training_look {

inline constexpr Color kAmber{1.0f, 0.62f, 0.18f, 1.0f};
inline constexpr Color kCyan{0.35f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kRed{1.0f, 0.32f, 0.22f, 1.0f};
inline constexpr Color kGold{1.0f, 0.72f, 0.2f, 1.0f};
inline constexpr Color kPale{0.85f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kGreyCyan{0.58f, 0.88f, 0.92f, 1.0f};
// The grounds panel's backdrop and the spectator's shade beyond the arena.
inline constexpr Color kBackdrop{0.015f, 0.02f, 0.03f, 1.0f};

// The exit portal must be held this long.
inline constexpr float kExitHoldSeconds = 5.0f;

struct StatusLineTable {
    UiRect box{0.31f, 0.08f, 0.38f, 0.08f};
    RectFraction first{0.0f, 0.0f, 1.0f, 0.55f};
    RectFraction second{0.0f, 0.55f, 1.0f, 0.45f};
    std::string_view sparring = "SPARRING \xC2\xB7 DUELIST \xC2\xB7 NO SHIP LOSS";
    std::string_view freeForAll = "TRAINING \xC2\xB7 FFA \xC2\xB7 NO SHIP LOSS";
    std::string_view sparringRules = "MATCHED SHIPS \xC2\xB7 NO RING-OUTS";
    std::string_view freeForAllRules = "SQUAD ALLIES \xC2\xB7 RED BORDER IS LETHAL";
    // The counted first lines, written with the whole seconds left.
    const char* orienting = "ORIENTING \xC2\xB7 %d SEC \xC2\xB7 NO FIRE";
    const char* exiting = "EXIT \xC2\xB7 %d SEC";
};
inline constexpr StatusLineTable kStatusLine;

struct ResultBannerTable {
    UiRect panel{0.2f, 0.1f, 0.6f, 0.16f};
    Color panelFill{0.004f, 0.018f, 0.032f, 0.62f};
    // Fractions of the panel.
    RectFraction headline{0.035f, 0.12f, 0.93f, 0.37f};
    RectFraction secondLine{0.035f, 0.54f, 0.93f, 0.22f};
    RectFraction footer{0.15f, 0.85f, 0.7f, 0.05f};  // of the letterbox
    std::string_view outOfBounds = "ELIMINATED \xC2\xB7 OUT OF BOUNDS";
    std::string_view victory = "SPARRING VICTORY";
    std::string_view defeat = "SPARRING DEFEAT";
    std::string_view boundaryEnforced = "TRAINING BOUNDARY ENFORCED";
    std::string_view duelistDefeated = "DUELIST DEFEATED";
    std::string_view duelistWins = "DUELIST WINS \xC2\xB7 MATCH COMPLETE";
    std::string_view returning =
        "Returning to the Training Grounds \xC2\xB7 Your real ship is safe";
};
inline constexpr ResultBannerTable kResultBanner;

struct PanelText {
    float y, height;
    TextStyle style;
    Color colour;
    bool wrap;
    std::string_view text;  // empty: the grounds' title, by zone
};
struct ServiceButton {
    int service;
    std::string_view label;
};
struct GroundsPanelTable {
    float frameInset = 0.0125f;  // of the letterbox's width and height, on each side
    float textX = 0.07f;
    float textWidth = 0.86f;
    std::string_view vigilTitle = "VIGIL TRAINING GROUNDS";    // zone 1
    std::string_view qirkTitle = "QIRK'S TRAINING GROUNDS";    // zone 6
    std::string_view anchorTitle = "ANCHOR TRAINING GROUNDS";  // every other zone
    std::array<PanelText, 6> texts{{
        {0.09f, 0.09f, TextStyle::Bold26, kAmber, false, {}},
        {0.24f, 0.07f, TextStyle::Bold26, kCyan, false, "PRACTICE SHIPS. REAL FIGHTS. NO LOSSES."},
        {0.34f, 0.09f, TextStyle::Regular16, kPale, true,
         "Sparring: copies of your current ship, fitting and carried supplies. Full hull, shields "
         "and capacitor; ready abilities. Your real ship stays protected."},
        {0.46f, 0.075f, TextStyle::Regular16, kPale, true,
         "FREE FOR ALL \xC2\xB7 Matching nonzero Squads are allies. Arena combat is permitted "
         "inside the Training Grounds, including SECURE Layers."},
        {0.57f, 0.09f, TextStyle::Regular16, kGold, true,
         "10 seconds to orient: protection, no weapons or ramming. Sparring has ordinary walls and "
         "no ring-outs. The red border is lethal in Free For All."},
        {0.7f, 0.085f, TextStyle::Regular16, kGreyCyan, true,
         "Free For All uses a copy of your own ship. Sparring ends on either defeat. Hold the exit "
         "portal for 5 seconds to leave. Your original ship and cargo return here unchanged."},
    }};
    // The station services the three buttons are; their rectangles are the services'.
    std::array<ServiceButton, 3> buttons{{
        {7, "FREE FOR ALL"},
        {8, "SPAR \xC2\xB7 DUELIST"},
        {9, "SPECTATE"},
    }};
    int cyanService = 8;  // the others are steel
};
inline constexpr GroundsPanelTable kGroundsPanel;

struct SpectatorTable {
    UiRect header{0.025f, 0.025f, 0.95f, 0.085f};
    Color headerFill{0.004f, 0.012f, 0.027f, 0.9f};
    RectFraction title{0.04f, 0.038f, 0.56f, 0.028f};
    RectFraction hint{0.04f, 0.072f, 0.56f, 0.025f};
    std::string_view titleText = "TRAINING GROUNDS \xC2\xB7 SPECTATING";
    std::string_view following = "FOLLOWING \xC2\xB7 Pan to release";
    std::string_view controls =
        "WASD \xC2\xB7 arrows: pan   Wheel: zoom   Middle drag: pan   Click: follow";
    // The overview (back to the whole arena) and return buttons, their key names last.
    std::array<std::string_view, 2> buttons{"OVERVIEW  HOME", "RETURN  ESC"};
    std::array<UiRect, 2> buttonRects{
        {{0.62f, 0.035f, 0.16f, 0.06f}, {0.8f, 0.035f, 0.17f, 0.06f}}};
};
inline constexpr SpectatorTable kSpectator;

struct OrientationRingTable {
    float hullPadding = 25.0f;    // world units beyond the hull's radius
    float outerOffset = 8.0f;     // world units
    float captionOffset = 30.0f;  // world units above the inner ring
    float innerThickness = 3.0f;
    float outerThickness = 1.5f;
    int segments = 64;
    const char* caption = "ORIENTING \xC2\xB7 %d";
};
inline constexpr OrientationRingTable kOrientationRing;

}  // namespace halcyra::training_look
