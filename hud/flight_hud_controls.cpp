/*
 * Finds which HUD control lies under a point. hitTestFlightHud first decides from the client's
 * screens and docking state who may answer: the shipyard's category buttons, the pilot guide,
 * nobody, or the flight controls. hitFlightControls then tries its shapes in a fixed order and
 * returns the first hit, so that order settles overlaps; the module buttons come last, through
 * hitTestModuleButton, whose own codes are translated into HUD codes.
 */
#include "hud/flight_hud_controls.h"

#include <algorithm>
#include <array>
#include <vector>

#include "client/game_client.h"
#include "hud/pilot_guide.h"
#include "hud/status/link_status.h"
#include "hud/zone/zone_status_line.h"
#include "render/ui/panel_rects.h"
#include "render/ui/ui_layout.h"
#include "shell/companion/companion_display.h"
#include "sim/modules/module_bar.h"
#include "sim/travel/dock_buttons.h"

namespace halcyra {

namespace {

// The station page whose design category buttons the HUD answers for.
constexpr int32_t kShipyardStationPage = 5;
constexpr int32_t kShipyardCategories = 3;

// The comms panel's input strip.
constexpr int kCommsPanel = 7;
constexpr float kCommsStripTop = 0.78f, kCommsStripHeight = 0.22f;

// The shipyard's design category buttons, in the station content area.
constexpr float kCategoryStep = 0.18f, kCategoryWidth = 0.17f, kCategoryTop = 0.052f,
                kCategoryHeight = 0.042f;

bool cargoPanelShown(const GameClient* c) {
    return c->shipInfoOpen;
}

int32_t hitShipyardCategory(const GameClient* c, float x, float y) {
    const PanelLayout p = computePanelLayout(c);
    const float content = p.contentBottom - p.contentTop;
    for (int32_t i = 0; i < kShipyardCategories; ++i) {
        // Buttons are 0.17 wide at steps of 0.18, so the gap of 0.01 of the content width between
        // them hits nothing; the third spans 0.36 to 0.53 and returns 412.
        const UiRect button{p.contentX + kCategoryStep * static_cast<float>(i) * p.contentWidth,
                            p.contentTop + kCategoryTop * content, kCategoryWidth * p.contentWidth,
                            kCategoryHeight * content};
        if (rectContains(button, x, y)) return kHudFirstShipyardCategory + i;
    }
    return kHudNoControl;
}

int32_t hitFlightControls(const GameClient* c, float x, float y) {
    const bool worldInput = worldInputAllowed(c);
    if (worldInput && c->networkStarted) {
        if (rectContains(onlinePilotsControlRect(c), x, y)) return kHudOnlinePilots;
    }
    if (!isCompanionWindowUsable(c) && worldInput && c->networkStarted) {
        const UiRect r = hudPanelRect(c, kCommsPanel);
        if (rectContains(subRect(r, 0.0f, kCommsStripTop, 1.0f, kCommsStripHeight), x, y))
            return kHudCommsInput;
    }
    if (isModuleBarVisible(c) && rectContains(moduleBarRect(c), x, y)) return kHudPassiveSystems;
    if (systemFeedAvailable(c)) {
        if (rectContains(zoneStatusButtonRect(c), x, y)) return kHudZoneStatus;
        if (rectContains(systemFeedCollapsedRect(c), x, y)) return kHudFeedTab;
    }
    if (dockButtonAvailable(c) && rectContains(dockButtonRect(c), x, y)) return kHudDockButton;
    // The controls above answer even when entity 0 is not alive; the module buttons below need it
    // alive.
    if (!c->entities[0].alive) return kHudNoControl;
    const int32_t entry = hitTestModuleButton(c, x, y);
    // The two named entries are negative and are sorted out before the slot range; slot 3 becomes
    // 303, and kNoModuleButton falls through to no control.
    if (entry == kModuleBarShieldsToggle) return kHudShieldsToggle;
    if (entry == kModuleBarPassiveSystems) return kHudPassiveSystems;
    if (entry >= 0) return kHudFirstModuleButton + entry;
    return kHudNoControl;
}

}  // namespace

int32_t hitTestFlightHud(const GameClient* c, float x, float y) {
    if (c->outOfWorld) return kHudNoControl;
    // This must precede the refusal of docked clients further down, which would hide the category
    // buttons.
    if (!c->frontScreen && !c->pilotGuideOpen && c->docked && !cargoPanelShown(c) &&
        c->stationPage == kShipyardStationPage && c->itemMenuState < 0)
        return hitShipyardCategory(c, x, y);
    if (c->frontScreen) return kHudNoControl;
    if (c->pilotGuideOpen) return pilotGuideControlAt(c, x, y);
    if (c->docked || cargoPanelShown(c) || c->inCasino || c->astronavOpen) return kHudNoControl;
    return hitFlightControls(c, x, y);
}

int32_t hitTestModuleButton(const GameClient* c, float x, float y) {
    // Asked on every mouse move and frame: the layout's lists keep their room.
    thread_local ModuleBarLayout layout;
    groupModuleSlotsForBar(c, layout);
    const UiRect bar = hudPanelRect(c, kModuleBarPanel);
    // The radius is scaled by the bar's width alone while the centres scale by width and height,
    // so a button stays a circle in a bar of any shape.
    const float radius = bar.width * layout.buttonRadius;
    for (const ModuleButton& b : layout.buttons) {
        const float dx = x - (bar.x + bar.width * b.x);
        const float dy = y - (bar.y + bar.height * b.y);
        // Squared distances spare the square root; the rim counts as a hit, and the first button
        // in layout order wins.
        if (dx * dx + dy * dy <= radius * radius) return b.code;
    }
    return kNoModuleButton;
}

const ModuleSlot* findFittedModule(const GameClient* c, uint8_t kind) {
    for (const ModuleSlot& slot : c->moduleSlots)
        if (slot.present && slot.kind == kind) return &slot;
    return nullptr;
}

}  // namespace halcyra
