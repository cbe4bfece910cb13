/*
 * Turns the companion window's messages into actions on the shared client. Sizing, closing and
 * keys are handled directly in handleCompanionMessage; pointer events go on to companionMouse
 * while CompanionPass lends the companion's pointer and size to the client's fields, so that
 * shared panel code works in this window's pixels. Controls are named by integer codes from
 * companionChartMouse: a press stores the code under the pointer, and the release acts only if it
 * finds the same code again. The heading dial and the throttle slider differ, as they follow the
 * pointer from the press onwards. Loss of focus or capture cancels a press.
 */
#include "shell/companion/companion_input.h"

#include <vector>

#include "client/game_client.h"
#include "hud/chart/zone_chart.h"
#include "hud/comms/chat_input.h"
#include "hud/comms/comms_channels.h"
#include "hud/comms/comms_mouse.h"
#include "hud/companion/companion_window.h"
#include "hud/nav/flight_readouts.h"
#include "hud/nav/nav_panel.h"
#include "hud/targets/contact_list.h"
#include "render/ui/panel_pointer.h"
#include "render/ui/ui_layout.h"
#include "shell/companion/companion_chart.h"
#include "shell/companion/companion_display.h"
#include "shell/main_loop.h"
#include "shell/routing/input_routing.h"
#include "shell/settings.h"
#include "sim/combat/target_locking.h"
#include "sim/commands/input_panels.h"
#include "sim/commands/world_input.h"
#include "sim/flight/flight_controls.h"
#include "station/slot_chooser/slot_chooser.h"

namespace halcyra {
namespace {

using namespace platform;

bool isPointerMessage(uint32_t message) {
    switch (message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MOUSEWHEEL:
            return true;
        default:
            return false;
    }
}

bool isRepeat(intptr_t lParam) {
    return (lParam & KF_REPEAT) != 0;
}

// Undoes one layer per call, innermost first. With a heading popup on the full chart in a
// full-screen window, the first Escape hides the popup, the second closes the chart and the third
// leaves full screen. An open bookmark dialog on the chart takes the key before this is reached.
void companionEscape(GameClient* client) {
    CompanionDisplay& companion = client->companion;
    if (client->commsInputOpen) {
        client->commsInputOpen = 0;
        client->commsChannelMenuOpen = 0;
    } else if (companion.chart.headingPopup.shown) {
        companion.chart.headingPopup.shown = 0;
    } else if (companion.chartOpen) {
        companion.chartOpen = 0;
    } else if (companion.fullScreen) {
        toggleCompanionFullscreen(client);
    }
}

void stepWeaponPage(GameClient* client, int32_t step) {
    const int32_t pages = companionPageCount(client);
    CompanionDisplay& companion = client->companion;
    // Adding `pages` before the second remainder keeps a backward step from going negative: with 3
    // pages, page 0 and step -1 give (-1 + 3) % 3 = 2, the last page. The page count is the
    // divisor, so it must not be zero.
    companion.weaponPage = ((companion.weaponPage + step) % pages + pages) % pages;
}

// Chat input is closed along with the popup, since the full chart replaces the usual layout; Enter
// in this window does not open it again while the chart is up.
void openCompanionChart(GameClient* client) {
    client->companion.chartOpen = 1;
    client->companion.chart.headingPopup.shown = 0;
    client->commsInputOpen = 0;
    client->commsChannelMenuOpen = 0;
}

// A chart click counts only in the zone it was pressed in and when the pointer barely moved.
bool chartClickHolds(const GameClient* client, float x, float y) {
    const CompanionDisplay& companion = client->companion;
    // After a zone change the same chart code could stand for something else, so the press is
    // void.
    if (companion.pressZone != client->zoneInstanceId) return false;
    // The allowance grows with the chart. At a height of 500 it is 9 pixels: a shift of (5, 7)
    // gives 74 against 81 and holds, while (7, 7) gives 98 and does not.
    const float limit = kCompanionChartSlop * zoneChartOverlayRect(client).height;
    const float dx = x - companion.pressX;
    const float dy = y - companion.pressY;
    return dx * dx + dy * dy <= limit * limit;
}

void releaseCompanionControl(GameClient* client, float x, float y) {
    CompanionDisplay& companion = client->companion;
    const int32_t pressed = companion.pressedControl;
    // Cleared before anything acts, so that one press can trigger at most one action whichever
    // branch returns.
    companion.pressedControl = -1;
    // A drag may end anywhere, even outside its control, so these two finish without the hit test
    // below.
    if (pressed == kCompanionNavControl + kNavHeadingDial ||
        pressed == kCompanionNavControl + kNavThrottleSlider) {
        client->navDragPart = -1;
        finishNavPanelClick(client, x, y);
        return;
    }
    if (pressed < 0 || companionChartMouse(client, x, y) != pressed) return;
    // Chart codes lie above all the others and are taken out first; code 0 within them closes the
    // full map, and the rest go to the zone map command with the release point.
    if (pressed >= kCompanionChartControl) {
        if (!chartClickHolds(client, x, y)) return;
        const int32_t command = pressed - kCompanionChartControl;
        if (command == 0)
            companion.chartOpen = 0;
        else
            companionZoneMapCommand(client, command, x, y);
        return;
    }
    switch (pressed) {
        case kCompanionNavControl + kNavAllStopButton:
            if (isShipUnderWay(client)) allStop(client, true);
            return;
        case kCompanionNavControl + kNavSystemMapButton:
            openCompanionChart(client);
            return;
        case kCompanionNavControl + kNavRiftButton:
            pressNavPanelButton(client, kNavRiftButton);
            return;
        case kCompanionPreviousPage:
        case kCompanionNextPage:
            stepWeaponPage(client, pressed == kCompanionNextPage ? 1 : -1);
            return;
        default:
            break;
    }
    // The slot is the distance from the weapon base, so 5003 fires slot 3. The target is checked
    // at the release, because the lock or the range may have been lost since the press.
    if (pressed >= kCompanionWeaponControl && pressed < kCompanionPreviousPage &&
        companionTargetInfo(client) != nullptr)
        fireWeaponSlot(client, pressed - kCompanionWeaponControl, true);
}

// Only records the press; releaseCompanionControl does the work. The dial and the slider also take
// the pointer's position at once, so a plain click sets them without any movement.
void pressCompanionControl(GameClient* client, float x, float y) {
    CompanionDisplay& companion = client->companion;
    companion.pressedControl = companionChartMouse(client, x, y);
    companion.pressX = x;
    companion.pressY = y;
    companion.pressZone = client->zoneInstanceId;
    if (companion.pressedControl == kCompanionNavControl + kNavHeadingDial) {
        client->navDragPart = kNavHeadingDial;
        dragHeadingDial(client, x, y);
    } else if (companion.pressedControl == kCompanionNavControl + kNavThrottleSlider) {
        client->navDragPart = kNavThrottleSlider;
        dragThrottleSlider(client, y);
    }
}

// Swaps the companion's pointer and size into the client's fields for one call.
struct CompanionPass {
    GameClient* client;
    int32_t mouseX, mouseY, width, height;
    // The earlier flag is kept instead of assuming 0, so a pass begun inside another one hands
    // back the outer state.
    uint8_t pass;
    explicit CompanionPass(GameClient* c)
        : client(c),
          mouseX(c->mouseX),
          mouseY(c->mouseY),
          width(c->clientWidth),
          height(c->clientHeight),
          pass(c->companionPass) {
        c->mouseX = c->companion.mouseX;
        c->mouseY = c->companion.mouseY;
        c->clientWidth = c->companion.clientWidth;
        c->clientHeight = c->companion.clientHeight;
        c->companionPass = 1;
    }
    // Runs on every way out of the scope, including the early returns of companionMouse. Whatever
    // the call wrote to these five client fields is discarded, so lasting changes must go
    // elsewhere.
    ~CompanionPass() {
        client->mouseX = mouseX;
        client->mouseY = mouseY;
        client->clientWidth = width;
        client->clientHeight = height;
        client->companionPass = pass;
    }
    // A copy would restore the saved values a second time, possibly after the main window had
    // changed them.
    CompanionPass(const CompanionPass&) = delete;
    CompanionPass& operator=(const CompanionPass&) = delete;
};

}  // namespace

const SensorContact* companionTargetInfo(const GameClient* client) {
    const ContactRef target = client->selectedTarget;
    if (target.id == 0 || !isContactLocked(client, target)) return nullptr;
    const SensorContact* contact = findContact(client, target);
    if (contact == nullptr) return nullptr;
    // Range is measured from the camera centre and compared in squares, with the edge included: an
    // offset of (60, 80) is still within a range of 100.
    const WorldPoint d = wrappedDelta(cameraCentre(client), WorldPoint{contact->x, contact->y});
    const float range = companionDetectionRange(client);
    return d.x * d.x + d.y * d.y <= range * range ? contact : nullptr;
}

// The order decides who owns a point. The open chart hides every other control, and a miss on the
// mini chart yields -1 instead of falling through to the panels after it.
int32_t companionChartMouse(GameClient* client, float x, float y) {
    const int32_t chart = companionHitTestChartPanel(client, x, y);
    const int32_t chartControl = chart < 0 ? -1 : chart + kCompanionChartControl;
    if (client->companion.chartOpen) return chartControl;
    if (rectContains(companionMiniChartRect(client), x, y)) return chartControl;
    if (const int32_t element = hitTestNavPanel(client, x, y); element != kNavNoElement)
        return kCompanionNavControl + element;
    // The code carries the weapon slot, not the button's position: if a page shows slots 0, 2 and
    // 5, its third button gives 5005. Should the page change between press and release, the codes
    // differ and nothing fires.
    const std::vector<int32_t> page = companionModulePage(client, client->companion.weaponPage);
    for (size_t i = 0; i < page.size(); ++i) {
        if (rectContains(companionWeaponButtonRect(client, static_cast<int32_t>(i)), x, y))
            return kCompanionWeaponControl + page[i];
    }
    if (rectContains(companionPageButtonRect(client, false), x, y)) return kCompanionPreviousPage;
    if (rectContains(companionPageButtonRect(client, true), x, y)) return kCompanionNextPage;
    return -1;
}

// Offers the event to one layer after another, and the first that takes it ends the call: heading
// popup, wheel, window buttons and communications, then the companion's own controls.
void companionMouse(GameClient* client, uint32_t message, uintptr_t wParam, float x, float y) {
    if (companionHeadingPopupMouse(client, message, x, y)) return;
    if (message == WM_MOUSEWHEEL) {
        // The wheel does nothing while the pilot types.
        if (!client->companion.chartOpen && !client->commsInputOpen)
            onNavPanelWheel(client, x, y, wheelDelta(wParam));
        return;
    }
    if (windowButtonsMouse(client, message, x, y) || onCommsWindowMouse(client, message, x, y))
        return;
    // The layers above still answer on these screens; the flight, weapon and chart controls below
    // do not.
    if (client->outOfWorld || client->frontScreen || client->uplinkFailureScreen) return;
    switch (message) {
        case WM_RBUTTONUP:
            client->commsInputOpen = 0;
            companionPickHeadingOnChart(client, x, y);
            return;
        case WM_MOUSEMOVE:
            if (client->navDragPart == 1) dragHeadingDial(client, x, y);
            if (client->navDragPart == 3) dragThrottleSlider(client, y);
            return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            pressCompanionControl(client, x, y);
            return;
        case WM_LBUTTONUP:
            releaseCompanionControl(client, x, y);
            return;
        default:
            return;
    }
}

intptr_t handleCompanionMessage(GameClient* client, Window* window, uint32_t message,
                                uintptr_t wParam, intptr_t lParam) {
    CompanionDisplay& companion = client->companion;
    switch (message) {
        case WM_SIZE:
            // Only marks the change; companion.clientWidth and clientHeight keep their old values
            // here.
            companion.resizePending = 1;
            return 0;
        // Not passed on to defWindowProc, which would destroy the window by itself.
        case WM_CLOSE:
            // Closing the window turns the setting off.
            closeCompanionWindow(client, true);
            saveSettings(client);
            return 0;
        case WM_DISPLAYCHANGE:
            companion.monitorRecountPending = 1;
            return 0;
        case WM_KEYDOWN:
            // F11 is tested first so that it works even in the bookmark dialog. The dialog then
            // takes every other key, Escape and Enter included.
            if (wParam == static_cast<uintptr_t>(VK_F11)) {
                if (!isRepeat(lParam)) toggleCompanionFullscreen(client);
            } else if (companion.chartOpen && companion.chart.bookmarkDialogOpen) {
                if (!isRepeat(lParam))
                    companionSyncPilotBookmarks(client, static_cast<int>(wParam));
            } else if (wParam == static_cast<uintptr_t>(VK_ESCAPE)) {
                companionEscape(client);
            } else if (wParam == static_cast<uintptr_t>(VK_TAB)) {
                if (!isRepeat(lParam) && client->commsInputOpen) cycleChatChannel(client);
            } else if (wParam == static_cast<uintptr_t>(VK_RETURN)) {
                if (!client->outOfWorld && !client->frontScreen && !companion.chartOpen &&
                    !client->commsInputOpen) {
                    openCommsInput(client);
                    // The same Enter press also produces a WM_CHAR, which must not reach the newly
                    // opened input as typed text.
                    client->swallowNextChar = 1;
                }
            }
            return 0;
        case WM_CHAR:
            // Same condition as for WM_KEYDOWN, so a key and its character go to the same place.
            if (companion.chartOpen && companion.chart.bookmarkDialogOpen)
                companionEditTextField(client, static_cast<uint32_t>(wParam));
            else if (!client->outOfWorld && !client->frontScreen)
                onChatInputChar(client, static_cast<uint32_t>(wParam));
            return 0;
        case WM_SYSKEYDOWN:
            if (wParam == static_cast<uintptr_t>(VK_RETURN) && !isRepeat(lParam)) {
                toggleCompanionFullscreen(client);
                return 0;
            }
            // Other system keys, such as Alt+F4, go on to defWindowProc.
            break;
        case WM_KILLFOCUS:
        case WM_CAPTURECHANGED:
            // With no control stored, a later button release does nothing.
            companion.pressedControl = -1;
            client->navDragPart = -1;
            return 0;
        default:
            break;
    }
    if (isPointerMessage(message)) {
        int x = pointParamX(lParam);
        int y = pointParamY(lParam);
        // The wheel message carries screen coordinates, unlike the other pointer messages.
        if (message == WM_MOUSEWHEEL) screenToClient(window, &x, &y);
        // Must be stored before the pass begins, because CompanionPass copies these into the
        // client's fields.
        companion.mouseX = x;
        companion.mouseY = y;
        {
            // The inner block ends the pass before the capture calls, so the main window's values
            // are back by then.
            CompanionPass pass(client);
            companionMouse(client, message, wParam, static_cast<float>(x), static_cast<float>(y));
        }
        // Capture keeps moves and the release coming here when a drag leaves the window. It is
        // given up only after companionMouse has handled the release, as WM_CAPTURECHANGED clears
        // the pressed control.
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) setCapture(window);
        if (message == WM_LBUTTONUP && captureWindow() == window) releaseCapture();
        return 0;
    }
    return defWindowProc(window, message, wParam, lParam);
}

intptr_t companionWindowProc(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // The window procedure receives no client, so it uses the active one; without one, messages
    // get the default handling.
    GameClient* client = activeClient;
    if (client == nullptr) return defWindowProc(window, message, wParam, lParam);
    return handleCompanionMessage(client, window, message, wParam, lParam);
}

}  // namespace halcyra
