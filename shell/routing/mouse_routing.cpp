// The world view's mouse: the nav panel inside the overlays, then the chains of candidate targets
// that the final switch asks for moves, presses, releases, right presses and the wheel.
#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "frontend/active_pilots/active_pilots_overlay.h"
#include "frontend/login_panel.h"
#include "frontend/session_status.h"
#include "frontend/squad_dialog.h"
#include "hud/astronav/astronav_layout.h"
#include "hud/astronav/astronav_rules.h"
#include "hud/chart/zone_chart.h"
#include "hud/comms/comms_layout.h"
#include "hud/feed/feed_scroll.h"
#include "hud/flight_hud_controls.h"
#include "hud/modules/container_window.h"
#include "hud/nav/nav_panel.h"
#include "hud/nav/station_proximity.h"
#include "hud/targets/target_list_input.h"
#include "hud/targets/target_picking.h"
#include "net/wire/zone_action_codes.h"
#include "render/kit/ui_rect.h"
#include "render/ui/panel_pointer.h"
#include "render/ui/panel_rects.h"
#include "render/ui/ui_layout.h"
#include "shell/audio_engine.h"
#include "shell/routing/input_routing.h"
#include "shell/routing/key_commands.h"
#include "sim/commands/input_panels.h"
#include "sim/commands/player_requests.h"
#include "sim/commands/station_commands.h"
#include "sim/commands/world_input.h"
#include "sim/flight/dock_approach.h"
#include "sim/flight/navigation_commands.h"
#include "sim/missions/escort_mission.h"
#include "sim/modules/mining.h"
#include "sim/modules/mining_panel_input.h"
#include "sim/modules/module_bar.h"
#include "sim/station_steps/station_services.h"
#include "sim/travel/dock_buttons.h"
#include "sim/travel/docking.h"
#include "sim/travel/layer_travel.h"
#include "station/hangar/hangar_actions.h"
#include "station/hangar/page_chrome.h"
#include "station/inventory/inventory_actions.h"
#include "station/inventory/inventory_panels_input.h"
#include "station/market/market_input.h"
#include "station/ship_overview/ship_details_page.h"
#include "station/transactions/starbase_transactions.h"

namespace halcyra {

namespace {

using namespace platform;

// A fraction of the ring panel's width, measured from its centre: on a panel 200 wide the ring
// reaches 87.
constexpr float kHeadingRingReach = 0.435f;
// This close to the centre a small shift of the pointer would swing the direction widely, so no
// heading is taken.
constexpr float kHeadingRingDeadZone = 2.0f;
constexpr uint8_t kStarbaseStoreShip = 8;

struct Point {
    float x;
    float y;
};

// The layers are tested in a fixed order and each open one returns, so whatever lies under it
// cannot change the cursor again.
void setWorldCursor(GameClient* c, Point p) {
    if (c->astronavOpen) {
        setCursor(hitTestAstronav(c, p.x, p.y) >= 0 ? CursorKind::Hand : CursorKind::Cross);
        return;
    }
    if (c->squadDialogOpen) {
        if (hitSquadDialogButton(c, p.x, p.y) >= 0)
            setCursor(CursorKind::Hand);
        else if (hitSquadNumberField(c, p.x, p.y))
            setCursor(CursorKind::IBeam);
        else
            setCursor(CursorKind::Cross);
        return;
    }
    if (c->frontEndState < 2 && (c->outOfWorld || c->frontScreen)) {
        if (loginButtonAt(c, p.x, p.y) >= 0)
            setCursor(CursorKind::Hand);
        else if (loginOptionAt(c, p.x, p.y) >= 0)
            setCursor(CursorKind::IBeam);
        else
            setCursor(CursorKind::Cross);
        return;
    }
    // The collapsed tab counts whenever the feed is available, but the panel's area counts only
    // while the feed is shown.
    if (isInWorldView(c) && systemFeedAvailable(c) &&
        (rectContains(systemFeedCollapsedRect(c), p.x, p.y) ||
         (systemFeedVisible(c) && rectContains(systemFeedPanelRect(c), p.x, p.y)))) {
        setCursor(CursorKind::Hand);
        return;
    }
    const bool overNav = isNavPanelVisible(c) && isPointOverNavPanel(c, p.x, p.y);
    setCursor(overNav || hitTestFlightHud(c, p.x, p.y) >= 0 ? CursorKind::Hand : CursorKind::Cross);
}

// The feed takes its presses and wheel turns only while it is drawn and nothing over the world
// view holds the input.
bool feedTakesInput(const GameClient* c) {
    return isInWorldView(c) && systemFeedVisible(c);
}

// Takes a press anywhere on the scroll track, even when there is nothing to scroll, so that the
// press does not fall through to a target below.
bool pressSystemFeedTrack(GameClient* c, Point p) {
    if (!feedTakesInput(c) || !rectContains(systemFeedScrollTrackRect(c), p.x, p.y)) return false;
    const bool scrollable = feedHiddenEntries(c->systemFeed.size()) > 0;
    c->systemFeedDragging = scrollable ? 1 : 0;
    const UiRect thumb = systemFeedScrollThumbRect(c);
    // On the thumb, the grab point is kept: a thumb at y 100 pressed at 110 gives 10. Elsewhere on
    // the track half the thumb's height is used, which for a thumb 40 high gives 20 and puts its
    // middle under the pointer.
    c->systemFeedGrabOffset = rectContains(thumb, p.x, p.y) ? p.y - thumb.y : thumb.height / 2.0f;
    if (scrollable) dragSystemFeedScroll(c, p.y);
    stopThrust(c);
    return true;
}

bool pressSquadDialog(GameClient* c, Point p) {
    if (pressSquadDialogButton(c, p.x, p.y)) return true;
    if (hitSquadNumberField(c, p.x, p.y)) {
        TextFieldSpec& field = c->squadNumberField;
        // A disabled or locked field still takes the press but does not get the focus.
        if (field.enabled && !field.locked) field.focused = 1;
        return true;
    }
    return false;
}

// The left press chain; true when a target took the press.
bool leftPressChain(GameClient* c, const RoutedMessage& m, Point p) {
    // By now m.message reads WM_LBUTTONDOWN for both kinds of press, because
    // translateRoutedMessage rewrites double clicks. Only m.arrived still tells them apart.
    const bool doubleClick = m.arrived == WM_LBUTTONDBLCLK;
    if (pressCargoFilterDropdown(c, p.x, p.y)) return true;
    if (pressSystemFeedTrack(c, p)) return true;
    if (onHeadingPopupClick(c, p.x, p.y, false)) return true;
    if (hitTestContainerPanel(c, p.x, p.y, false)) return true;
    // An open astronav takes every press that gets this far. A miss stores a negative value, which
    // releaseAstronav ignores, and held thrust and steering are dropped so the ship does not keep
    // them behind the screen.
    if (c->astronavOpen) {
        c->thrustHeld = 0;
        c->steerHeld = 0;
        c->astronavPressed = hitTestAstronav(c, p.x, p.y);
        return true;
    }
    // The press only records the button. The command runs in releaseDockBar, and only if the
    // pointer is still on that button.
    if (const int32_t button = dockCommandBarButtonAt(c, p.x, p.y); button >= 0) {
        c->dockBarPressed = button;
        return true;
    }
    // During a mission the press is taken even when no row was hit. The negative row is stored as
    // it is, and the release checks for it.
    if (const int32_t row = escortLobbyHitTest(c, p.x, p.y);
        row >= 0 || isEscortMissionUnderway(c)) {
        c->escortLobbyPressedRow = row;
        return true;
    }
    if (isTransferToHangarEnabled(c) && rectContains(transferToHangarButtonRect(c), p.x, p.y)) {
        c->storeShipPressed = 1;
        return true;
    }
    if (isDockedAtZoneStructure(c)) {
        const int service = handleStationServicesClick(c, p.x, p.y);
        // An unavailable service is stored as -1, so the release finds nothing to carry out, yet
        // the press is still taken.
        c->depotPressedService = isStationServiceAvailable(c, service) ? service : -1;
        return true;
    }
    // A press outside the dialog closes it and goes on down the chain, so the same click can also
    // act on what lies there. A press inside that misses the dialog's controls goes on too, and is
    // picked up further down if nothing else claims it.
    if (c->squadDialogOpen) {
        if (pressSquadDialog(c, p)) return true;
        if (!rectContains(squadDialogRect(c), p.x, p.y)) closeSquadDialog(c);
    }
    if (pressInventoryActionMenu(c, p.x, p.y)) return true;
    if (const int32_t tab = hitTestDockMenu(c, p.x, p.y); tab >= 0) {
        c->dockMenuPressed = tab;
        return true;
    }
    if (isDockedAtTradingOutpost(c) && pressMarketPanelControl(c, p.x, p.y)) return true;
    // On a double click, a target menu or mining panel that does not contain the pointer is closed
    // before the world is offered the click.
    if (doubleClick) {
        if (c->menuTarget.id != 0 && !rectContains(targetMenuRect(c), p.x, p.y)) closeTargetMenu(c);
        if (c->miningPanelOpen && !rectContains(miningPanelRect(c), p.x, p.y)) closeMiningPanel(c);
        if (handleWorldClick(c, p.x, p.y)) return true;
    }
    if (pressMiningPanel(c, p.x, p.y)) return true;
    // The double click has to be offered before pressTargetList, which could otherwise take it as
    // a plain press.
    if (doubleClick && handleTargetListDoubleClick(c, p.x, p.y)) return true;
    if (pressTargetList(c, p.x, p.y)) return true;
    // Catches presses inside the dialog that nothing above took. They count as taken whether or
    // not a control was hit, so the result is ignored.
    if (c->squadDialogOpen && rectContains(squadDialogRect(c), p.x, p.y)) {
        pressSquadDialog(c, p);
        return true;
    }
    // On the front screens the login button is tried before the fields, and the press is taken
    // even if it hits neither.
    if (c->outOfWorld || c->frontScreen) {
        if (!pressLoginButton(c, p.x, p.y)) focusLoginFieldAtPointer(c, p.x, p.y);
        return true;
    }
    if (pressFlightHudControl(c, p.x, p.y)) return true;
    // With the pilot guide open only the HUD controls tried just above can react; every other
    // press ends here.
    if (c->pilotGuideOpen) return true;
    // The close control waits for its release, while a press on the page's list acts at once.
    if (c->shipInfoOpen) {
        if (rectContains(pageChromeCloseRect(c), p.x, p.y)) {
            c->shipPanelPressed = kShipPanelCloseControl;
            return true;
        }
        handleHangarListClick(c, c->shipPanelPage, p.x, p.y, false);
        return true;
    }
    if (c->docked) {
        handleHangarShipyardClick(c, p.x, p.y);
        return true;
    }
    // Pressing the feed's body does nothing, but it is taken so the click does not go through to
    // the world.
    if (systemFeedVisible(c) && rectContains(systemFeedPanelRect(c), p.x, p.y)) return true;
    if (c->commsInputOpen) {
        commsWindowHitTest(c, p.x, p.y);
        return true;
    }
    // A single press in open space has no effect of its own here, yet returning true makes
    // routeWorldMouse capture the pointer. Only a double click away from the module buttons is
    // passed to the world.
    if (!c->docked && !c->shipInfoOpen && isInWorldView(c) && !c->commsInputOpen) {
        if (hitTestModuleButton(c, p.x, p.y) == kNoModuleButton && doubleClick)
            handleWorldClick(c, p.x, p.y);
        return true;
    }
    return false;
}

// Clears the held button first, so that each early return leaves nothing pressed, then acts only
// if the release is on the button that was pressed.
void releaseDockBar(GameClient* c, Point p) {
    const int32_t pressed = c->dockBarPressed;
    c->dockBarPressed = -1;
    if (pressed != dockCommandBarButtonAt(c, p.x, p.y)) return;
    // Button 2 follows the enabled state of button 0, and both end in the default case, which runs
    // the D key's command.
    if (!dockCommandBarButtonEnabled(c, pressed == 2 ? 0 : pressed)) return;
    switch (pressed) {
        case 3:
            openSquadDialog(c);
            break;
        case 4:
            openAstronav(c);
            break;
        case 1:
            keyCommands(c, 'L');
            break;
        default:
            keyCommands(c, 'D');
            break;
    }
}

void releaseStationService(GameClient* c, Point p) {
    const int32_t service = c->depotPressedService;
    c->depotPressedService = -1;
    // The service under the pointer and its availability are both asked again, since either may
    // have changed while the button was held.
    if (service != handleStationServicesClick(c, p.x, p.y) ||
        !isStationServiceAvailable(c, service))
        return;
    switch (service) {
        case 9:
            c->network.sendZoneAction(kZoneActionSpectate, 1);
            break;
        case 7:
        case 8:
            c->network.sendZoneAction(
                service == 7 ? kZoneActionTrainingFreeForAll : kZoneActionTrainingSpar, 0);
            break;
        case 3:
            requestDepotTransfer(c, 2, -1);
            break;
        case 4:
            requestDepotTransfer(c, 3, -1);
            break;
        case 5:
            requestDepotTransfer(c, 0, -1);
            break;
        case 6:
            // The status text changes only when requestMode reports success.
            if (c->network.requestMode(2))
                c->depotStatusText = "SECURING MAIN SHIP AND OPENING ESCORT CONTRACTS";
            break;
        // The remaining services pass their own number as the last argument, where the depot cases
        // above pass -1.
        default:
            requestDepotTransfer(c, 1, service);
            break;
    }
}

// Acts only when press and release hit the same control. Picking a layer just stores the
// selection; the transfer is requested by the separate action control, using whatever selection is
// stored then.
void releaseAstronav(GameClient* c, Point p) {
    const int32_t pressed = c->astronavPressed;
    c->astronavPressed = -1;
    if (pressed < 0 || pressed != hitTestAstronav(c, p.x, p.y)) return;
    if (pressed == kAstronavClose) {
        c->astronavOpen = 0;
        c->thrustHeld = 0;
        c->steerHeld = 0;
    } else if (pressed == kAstronavHigher) {
        stepAstronavBand(c, 1);
    } else if (pressed == kAstronavLower) {
        stepAstronavBand(c, -1);
    } else if (pressed == kAstronavAction) {
        requestNexusLayerTransfer(c, c->astronavSelection);
    } else if (pressed >= kAstronavLayerPick) {
        c->astronavSelection = pressed - kAstronavLayerPick;
    }
}

// Finishes what the press chain started. Each branch returns, so one release completes at most one
// pressed thing, and the order of the branches decides which one wins if several marks are set.
void leftReleaseChain(GameClient* c, const RoutedMessage& m, Point p) {
    storePointer(c, m);
    if (c->pressedInventoryAction >= 0) {
        handleInventoryActionRelease(c, p.x, p.y);
        return;
    }
    if (onHeadingPopupClick(c, p.x, p.y, true)) return;
    if (hitTestContainerPanel(c, p.x, p.y, true)) return;
    if (c->dockBarPressed >= 0) {
        releaseDockBar(c, p);
        return;
    }
    // While a mission is underway every release that gets this far stops here, with or without a
    // pressed row, so the branches below do not run.
    if (c->escortLobbyPressedRow >= 0 || isEscortMissionUnderway(c)) {
        const int32_t row = c->escortLobbyPressedRow;
        c->escortLobbyPressedRow = -1;
        if (row >= 0 && row == escortLobbyHitTest(c, p.x, p.y)) applyEscortLobbyChoice(c, row);
        return;
    }
    if (c->depotPressedService >= 0 && isDockedAtZoneStructure(c)) {
        releaseStationService(c, p);
        return;
    }
    // At a trading outpost no pressed mark is needed: the release itself is passed on as the trade
    // click.
    if (isDockedAtTradingOutpost(c)) {
        handleResourceTradeClick(c, p.x, p.y);
        return;
    }
    if (isTargetListDragActive(c)) {
        handleTargetListRelease(c, p.x, p.y);
        return;
    }
    if (c->miningDrag) {
        dropOnMiningPanel(c, p.x, p.y);
        return;
    }
    if (c->pressedHudControl >= 0) {
        releaseFlightHudControl(c, p.x, p.y);
        return;
    }
    if (c->dockMenuPressed >= 0) {
        // The pressed tab is copied and cleared before the hit test, so a release elsewhere
        // cancels the press.
        const int32_t tab = c->dockMenuPressed;
        c->dockMenuPressed = -1;
        if (tab == hitTestDockMenu(c, p.x, p.y)) handleHangarShipyardClick(c, p.x, p.y);
        return;
    }
    if (c->shipPanelPressed >= 0) {
        const int32_t pressed = c->shipPanelPressed;
        c->shipPanelPressed = -1;
        if (pressed == kShipPanelCloseControl && c->shipInfoOpen &&
            rectContains(pageChromeCloseRect(c), p.x, p.y)) {
            resetPanelSelections(c);
            closeShipInfo(c);
        }
        return;
    }
    if (c->storeShipPressed) {
        c->storeShipPressed = 0;
        // Whether the transfer is allowed is checked again on release, because the ship's
        // situation may have changed since the press.
        if (isTransferToHangarEnabled(c) && rectContains(transferToHangarButtonRect(c), p.x, p.y))
            requestStarbaseTransaction(c, kStarbaseStoreShip, 0, 0, "");
        return;
    }
    if (c->pressedSquadButton >= 0) {
        releaseSquadDialogButton(c, p.x, p.y);
        return;
    }
    if (c->pressedFrontButton >= 0) {
        handleFrontScreenButton(c, p.x, p.y);
        // Cleared after the call, unlike the marks above, so handleFrontScreenButton can still see
        // which button was pressed.
        c->pressedFrontButton = -1;
        return;
    }
    releaseAstronav(c, p);
}

// Turns a right press on the ring of HUD panel 5 into a heading popup. It returns false, leaving
// the press to the next candidate, when navigation is not available or the pointer is outside the
// ring or in its dead zone.
bool openHeadingRingPopup(GameClient* c, Point p) {
    if (!worldInputAllowed(c) || !canUseNavigation(c, false)) return false;
    const UiRect ring = hudPanelRect(c, 5);
    const float cx = ring.x + ring.width / 2.0f;
    const float cy = ring.y + ring.height / 2.0f;
    const float dx = p.x - cx;
    const float dy = p.y - cy;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance > kHeadingRingReach * ring.width || distance <= kHeadingRingDeadZone) return false;
    const UiRect box = letterboxRect(c);
    HeadingPopup& popup = c->headingPopup;
    popup.shown = 1;
    popup.pressed = 0;
    popup.pickTime = c->clientClock;
    popup.headingDegrees = headingDegrees(std::atan2(dy, dx));
    // The position is kept as a fraction of the letterboxed view, so it does not depend on the
    // window's size: with the box at x 100 and 800 wide, a press at 500 gives 0.5. The lower limit
    // of 1 avoids dividing by zero.
    popup.pickFx = (p.x - box.x) / std::max(box.width, 1.0f);
    popup.pickFy = (p.y - box.y) / std::max(box.height, 1.0f);
    popup.zoneInstance = c->zoneInstanceId;
    closeTargetMenu(c);
    return true;
}

bool rightPressChain(GameClient* c, const RoutedMessage& m, Point p) {
    storePointer(c, m);
    if (handleInventoryRightPress(c, p.x, p.y)) return true;
    // With the filter dropdown open, a right press only closes it and does not also act on what is
    // underneath.
    if (c->cargoFilterDropdownOpen) {
        c->cargoFilterDropdownOpen = 0;
        return true;
    }
    if (openHeadingRingPopup(c, p)) return true;
    if (hitTestContainerTransfer(c, p.x, p.y)) return true;
    // While docked at either kind of place the press is taken without effect, so no target or
    // mining panel can be picked behind the screen.
    if (isDockedAtTradingOutpost(c) || isDockedAtZoneStructure(c)) return true;
    if (pickTargetAtCursor(c, p.x, p.y)) return true;
    if (openMiningPanelAtCursor(c, p.x, p.y)) return true;
    if (c->docked) {
        handleVaultScreenPress(c, p.x, p.y);
        return true;
    }
    return false;
}

bool wheelChain(GameClient* c, const RoutedMessage& m, Point p) {
    const int32_t delta = wheelDelta(m.wParam);
    if (isModuleBarVisible(c) && (rectContains(moduleBarRect(c), p.x, p.y) ||
                                  hitTestModuleButton(c, p.x, p.y) == kModuleBarPassiveSystems)) {
        const auto passives = static_cast<int32_t>(groupModuleSlotsForBar(c).passiveSlots.size());
        // Turning up lowers the scroll and turning down raises it by one per full notch; a smaller
        // turn divides to 0. With three cards more than fit, the range is 0 to 3. The inner max
        // keeps the upper limit from going negative, which std::clamp does not allow.
        c->moduleBarScroll = std::clamp(c->moduleBarScroll - delta / WHEEL_DELTA, 0,
                                        std::max(passives - kPassiveCardsShown, 0));
        return true;
    }
    if (onTargetMenuWheel(c, p.x, p.y, delta)) return true;
    if (scrollTargetList(c, p.x, p.y, delta)) return true;
    if (feedTakesInput(c) && rectContains(systemFeedPanelRect(c), p.x, p.y)) {
        scrollSystemFeed(c, delta > 0);
        return true;
    }
    if (onZoneMapWheel(c, p.x, p.y, delta)) return true;
    if (c->astronavOpen) {
        const int32_t step = delta > 0 ? 1 : -1;
        // The wheel changes the band over the band column and the carrier everywhere else on the
        // open astronav.
        if (rectContains(astronavBandColumnRect(c), p.x, p.y))
            stepAstronavBand(c, step);
        else
            stepAstronavCarrier(c, step);
        return true;
    }
    return false;
}

}  // namespace

// Shared test for "nothing covers the world": cursor, feed and world presses all depend on it. A
// new screen over the world has to be added here, or clicks and wheel turns will still reach the
// feed and the world behind it.
bool isInWorldView(const GameClient* c) {
    return !c->outOfWorld && !c->frontScreen && !c->docked && !c->shipInfoOpen && !c->inCasino &&
           !c->astronavOpen && !c->pilotGuideOpen && !c->diagnosticsOpen &&
           c->zoneTransitionState == 0 && !c->layerTransferActive &&
           !(c->zoneTransitionTimer > 0.0f) && !isOnlinePlayActive(c);
}

// Follows one drag through navDragPart: the press sets it, moves apply it, the release finishes
// and clears it. Messages it returns false for go on to the routes after it.
bool routeNavPanelMouse(GameClient* c, RoutedMessage& m) {
    const Point p{pointerX(m), pointerY(m)};
    switch (m.message) {
        case WM_MOUSEMOVE: {
            storePointer(c, m);
            if (c->navDragPart == kNavThrottleSlider) dragThrottleSlider(c, p.y);
            if (c->navDragPart == kNavHeadingDial) dragHeadingDial(c, p.x, p.y);
            const bool over = isPointOverNavPanel(c, p.x, p.y);
            if (over) setCursor(CursorKind::Hand);
            // A held part takes moves even off the panel, so a slider keeps following a pointer
            // that has strayed.
            return over || c->navDragPart >= 0;
        }
        case WM_LBUTTONDOWN:
            storePointer(c, m);
            // A press elsewhere closes the heading popup and its entry but is not taken, so it
            // still reaches the target under it.
            if (!isPointOverNavPanel(c, p.x, p.y)) {
                c->headingPopupOpen = 0;
                c->headingEntryActive = 0;
                return false;
            }
            c->navDragPart = hitTestNavPanel(c, p.x, p.y);
            // The dial or slider jumps to the pointer on the press itself, without waiting for a
            // move.
            if (c->navDragPart == kNavHeadingDial) dragHeadingDial(c, p.x, p.y);
            if (c->navDragPart == kNavThrottleSlider) dragThrottleSlider(c, p.y);
            capturePointer(m);
            return true;
        case WM_LBUTTONUP:
            if (c->navDragPart < 0) return false;
            storePointer(c, m);
            // The click is finished while navDragPart still names the held part, and the mark is
            // cleared before the capture is given back.
            finishNavPanelClick(c, p.x, p.y);
            c->navDragPart = -1;
            releasePointer();
            return true;
        case WM_MOUSEWHEEL:
            return onNavPanelWheel(c, p.x, p.y, wheelDelta(m.wParam));
        case WM_RBUTTONDOWN:
        // Right buttons over the panel are taken without effect, so they cannot pick a target
        // behind it.
        case WM_RBUTTONUP:
            return isPointOverNavPanel(c, p.x, p.y);
        default:
            return false;
    }
}

bool routeWorldMouse(GameClient* c, RoutedMessage& m) {
    const Point p{pointerX(m), pointerY(m)};
    switch (m.message) {
        case WM_MOUSEMOVE:
            storePointer(c, m);
            setWorldCursor(c, p);
            // A move only updates the pointer and cursor; it is reported as not taken.
            return false;
        case WM_LBUTTONDOWN:
            storePointer(c, m);
            // The pointer is captured only when a target took the press. The capture lets the
            // matching release arrive even if the pointer has left the window.
            if (!leftPressChain(c, m, p)) return false;
            capturePointer(m);
            return true;
        case WM_LBUTTONUP:
            // The chain runs before the capture is given back, because losing the capture drops
            // the pressed marks that the chain reads. The release is taken even when nothing was
            // pressed.
            leftReleaseChain(c, m, p);
            releasePointer();
            return true;
        case WM_RBUTTONDOWN:
            return rightPressChain(c, m, p);
        case WM_MOUSEWHEEL:
            return wheelChain(c, m, p);
        default:
            return false;
    }
}

}  // namespace halcyra
