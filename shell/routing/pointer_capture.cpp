// The pointer capture of the floating panels: the container panel, the target menu, the mining
// panel, the target filter popup and the chart's heading popup take the pointer while open, and
// a press keeps it until its release, wherever the pointer goes.
#include "client/game_client.h"
#include "hud/chart/zone_chart.h"
#include "hud/modules/container_window.h"
#include "hud/targets/target_list.h"
#include "hud/targets/target_list_input.h"
#include "render/ui/panel_pointer.h"
#include "render/ui/panel_rects.h"
#include "render/ui/ui_layout.h"
#include "render/world/world_markers.h"
#include "shell/routing/input_routing.h"
#include "sim/commands/input_panels.h"
#include "sim/commands/world_input.h"
#include "sim/modules/mining.h"
#include "sim/modules/mining_panel_input.h"

namespace halcyra {

namespace {

using namespace platform;

// Routes mouse messages and Escape for whichever floating panel is open. mouseDragAndDrop asks
// findOpenPanel for that panel and whether the pointer is inside it, then acts by message,
// returning true for what it consumed. A left press records the panel's kind in
// pointerCaptureKind, and the matching release is delivered by that stored kind, not by what is
// open at that moment. The order of checks matters, because a press may itself close the panel its
// release belongs to.
enum CaptureKind : int32_t {
    CaptureNone = 0,
    CaptureTargetMenu = 1,
    CaptureMiningPanel = 2,
    CaptureTargetFilter = 3,
    CaptureHeadingPopup = 4,
    CaptureContainerPanel = 5,
};

struct OpenPanel {
    int32_t kind = CaptureNone;
    bool inside = false;
};

// Over the world view; on the chart and the uplink screen their own branch takes the popup with
// every other press.
bool headingPopupArmed(const GameClient* c) {
    return c->headingPopup.enabled && headingPopupLive(c) && !fullScreenOverlayOpen(c);
}

// The order is the priority: only the first open panel gets the message. The container panel
// counts as inside everywhere, so no press is outside it. The filter popup also counts the list
// header as inside.
OpenPanel findOpenPanel(const GameClient* c, float x, float y) {
    if (c->containerPanelOpen) return {CaptureContainerPanel, true};
    if (c->menuTarget.id != 0) return {CaptureTargetMenu, rectContains(targetMenuRect(c), x, y)};
    if (c->miningPanelOpen) return {CaptureMiningPanel, rectContains(miningPanelRect(c), x, y)};
    if (c->filterMenuOpen)
        return {CaptureTargetFilter, rectContains(targetFilterMenuRect(c), x, y) ||
                                         rectContains(targetListHeaderRect(c), x, y)};
    if (headingPopupArmed(c))
        return {CaptureHeadingPopup, rectContains(setHeadingButtonRect(c), x, y)};
    return {};
}

// Leaves the container panel alone; both callers close or handle that one separately.
void closeFloatingPanels(GameClient* c) {
    closeTargetMenu(c);
    closeMiningPanel(c);
    c->miningDrag = 0;
    c->filterMenuOpen = 0;
    c->headingPopup.shown = 0;
    c->headingPopup.pressed = 0;
}

// The default case serves both the target menu and the filter popup, mirroring pressTargetList in
// pressFloatingPanel.
void deliverCapturedRelease(GameClient* c, int32_t kind, float x, float y) {
    switch (kind) {
        case CaptureContainerPanel:
            hitTestContainerPanel(c, x, y, true);
            break;
        case CaptureMiningPanel:
            dropOnMiningPanel(c, x, y);
            break;
        case CaptureHeadingPopup:
            onHeadingPopupClick(c, x, y, true);
            break;
        default:
            handleTargetListRelease(c, x, y);
            break;
    }
}

void pressFloatingPanel(GameClient* c, const OpenPanel& panel, float x, float y) {
    c->pointerCaptureKind = panel.kind;
    // -1 means no part held, so a press on a panel ends a hold left elsewhere.
    c->navDragPart = -1;
    c->commsPressedPart = -1;
    switch (panel.kind) {
        case CaptureContainerPanel:
            hitTestContainerPanel(c, x, y, false);
            break;
        case CaptureMiningPanel:
            // The drag is decided before an outside press closes the panel. With kind 2 stored,
            // the release still reaches dropOnMiningPanel after that close.
            c->miningDrag = canMineSelectedAsteroid(c) && isInMiningDropStrip(c, x, y) ? 1 : 0;
            if (!panel.inside) closeMiningPanel(c);
            break;
        case CaptureHeadingPopup:
            if (panel.inside)
                c->headingPopup.pressed = 1;
            else
                c->headingPopup.shown = 0;
            break;
        default:
            pressTargetList(c, x, y);
            break;
    }
}

}  // namespace

bool mouseDragAndDrop(GameClient* c, Window* window, uint32_t message, uintptr_t wParam,
                      intptr_t lParam) {
    if (isAnyModalOpen(c) || c->inCasino) return false;
    const RoutedMessage m{window, message, wParam, lParam, message};
    const float x = pointerX(m);
    const float y = pointerY(m);
    // Must come before findOpenPanel, which could report no panel or another one by now. The kind
    // is copied and cleared first, so the handlers run with no capture recorded.
    if (message == WM_LBUTTONUP && c->pointerCaptureKind != CaptureNone) {
        const int32_t kind = c->pointerCaptureKind;
        c->pointerCaptureKind = CaptureNone;
        storePointer(c, m);
        deliverCapturedRelease(c, kind, x, y);
        releasePointer();
        return true;
    }
    // The right press may have closed the panel, so its release is caught here once, before the
    // open-panel check would let it through.
    if (message == WM_RBUTTONUP && c->swallowRightRelease) {
        c->swallowRightRelease = 0;
        return true;
    }
    const OpenPanel panel = findOpenPanel(c, x, y);
    if (panel.kind == CaptureNone) return false;
    if (panel.kind == CaptureTargetMenu && routeRangeEntry(c, m)) return true;
    switch (message) {
        case WM_MOUSEMOVE:
            storePointer(c, m);
            // A move outside passes on unless a press is held; the pointer position is stored
            // either way.
            if (!panel.inside && c->pointerCaptureKind == CaptureNone) return false;
            setCursor(CursorKind::Arrow);
            return true;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            storePointer(c, m);
            pressFloatingPanel(c, panel, x, y);
            capturePointer(m);
            return true;
        case WM_MOUSEWHEEL:
            if (!panel.inside) return false;
            // Only the target menu reacts to the wheel; over the other panels it is swallowed.
            if (panel.kind == CaptureTargetMenu) onTargetMenuWheel(c, x, y, wheelDelta(wParam));
            return true;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            storePointer(c, m);
            // A right press inside any panel but the container does nothing, yet is still consumed
            // together with its release.
            if (panel.kind == CaptureContainerPanel)
                hitTestContainerTransfer(c, x, y);
            else if (!panel.inside)
                closeFloatingPanels(c);
            c->swallowRightRelease = 1;
            return true;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
            // A left release gets here only when no capture was recorded.
            return panel.inside;
        case WM_KEYDOWN:
            if (static_cast<int>(wParam) != VK_ESCAPE) return false;
            if (panel.kind == CaptureContainerPanel)
                closeContainerPanel(c);
            else
                closeFloatingPanels(c);
            return true;
        default:
            return false;
    }
}

}  // namespace halcyra
