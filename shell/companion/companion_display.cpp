/*
 * Opens, places, resizes and closes a second window on a monitor other than the main one, and lays
 * out what it shows. companionWanted keeps the wish for the window apart from the window itself,
 * so a lost monitor can close it and a returning one bring it back through
 * runCompanionDisplayDuties. Both windows share one device, so opening and closing bind the main
 * window again where there is one. The layout rectangles derive from the stored client size, and
 * the module functions split the active ship's weapons into pages.
 */
#include "shell/companion/companion_display.h"

#include <algorithm>
#include <string>

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "rules/ship_classes.h"
#include "shell/companion/companion_input.h"
#include "shell/settings.h"
#include "shell/window_title.h"
#include "sim/notices.h"

namespace halcyra {
namespace {

constexpr float kUnavailableSeconds = 3.0f;

MonitorList systemMonitors(const GameClient* client) {
    MonitorList list;
    const int count = platform::monitorCount();
    for (int i = 0; i < count; ++i)
        list.monitors.push_back({platform::monitorBounds(i), platform::monitorWorkArea(i)});
    list.mainIndex = platform::monitorOfWindow(client->hwnd);
    return list;
}

// The interface state that belongs to an open companion window only.
void resetCompanionInterface(GameClient* client) {
    CompanionDisplay& companion = client->companion;
    companion.chart.headingPopup.shown = 0;
    companion.chartOpen = 0;
    companion.chart.bookmarkNameField.focused = 0;
    companion.pressedControl = -1;
    client->navDragPart = -1;
    client->commsChannelMenuOpen = 0;
}

// The panel area of the companion view: its origin, width P and half height Q.
struct PanelArea {
    float x = 0, y = 0, p = 0, q = 0;
};
PanelArea companionPanelArea(const GameClient* client) {
    // Side margins are equal, at 1.8% of the width each. A view of 1600 by 900 at the origin gives
    // x 28.8, y 58.5, P 1542.4 and Q 411.75; the full panel is 2 Q high.
    const UiRect v = companionViewRect(client);
    return PanelArea{v.x + 0.018f * v.width, v.y + 0.065f * v.height, 0.964f * v.width,
                     0.915f * v.height / 2.0f};
}

}  // namespace

MonitorList queryMonitors(const GameClient* client) {
    // A query function set on the companion replaces the platform's answer, so the monitor list
    // can be supplied from elsewhere.
    if (client->companion.monitorQuery != nullptr) return client->companion.monitorQuery(client);
    return systemMonitors(client);
}

platform::ScreenRect companionWindowRect(const platform::ScreenRect& workArea) {
    platform::ScreenRect r;
    // A work area within the limits is filled completely, with offsets of 0; a larger one gets a
    // window of the maximum size, centred in it.
    r.width = std::min(workArea.width, kCompanionMaxWidth);
    r.height = std::min(workArea.height, kCompanionMaxHeight);
    r.x = workArea.x + (workArea.width - r.width) / 2;
    r.y = workArea.y + (workArea.height - r.height) / 2;
    return r;
}

bool openCompanionWindow(GameClient* client) {
    CompanionDisplay& companion = client->companion;
    // An open window counts as success, so a repeated call neither creates a second one nor moves
    // the first.
    if (companion.window != nullptr) return true;
    const MonitorList list = queryMonitors(client);
    if (list.monitors.size() <= 1) return false;
    refreshWindowTitle(client);

    const DisplayMonitor* other = nullptr;
    for (size_t i = 0; i < list.monitors.size(); ++i) {
        // The first monitor that is not the main one and has a usable work area wins; an empty
        // area would give a window without size.
        if (static_cast<int32_t>(i) == list.mainIndex) continue;
        const platform::ScreenRect& work = list.monitors[i].workArea;
        if (work.width <= 0 || work.height <= 0) continue;
        other = &list.monitors[i];
        break;
    }
    if (other == nullptr) return false;

    const platform::ScreenRect place = companionWindowRect(other->workArea);
    platform::WindowDesc desc;
    desc.title = client->windowTitle;
    desc.x = place.x;
    desc.y = place.y;
    desc.clientWidth = place.width;
    desc.clientHeight = place.height;
    desc.proc = companionWindowProc;
    desc.openGl = client->device != nullptr;  // a headless client draws nothing
    std::string error;
    companion.window = platform::createWindow(desc, &error);
    if (companion.window == nullptr) return false;
    platform::setMinimumClientSize(companion.window, kCompanionMinClientWidth,
                                   kCompanionMinClientHeight);

    // The one GL context draws both windows; the companion must accept it as a target.
    if (client->device != nullptr) {
        int width = 0;
        int height = 0;
        const bool bound =
            platform::bindWindowTarget(client->device, companion.window, &width, &height) &&
            companion.windowOverlay.attachToSwapChain(client->device, companion.window);
        // Binding the companion made it the current target, so the main window is bound again
        // whether or not the companion was accepted.
        if (client->hwnd != nullptr)
            platform::bindWindowTarget(client->device, client->hwnd, &width, &height);
        if (!bound) {
            // The window already exists at this point, so the failure path goes through the full
            // close to release its overlay and destroy it.
            closeCompanionWindow(client, true);
            return false;
        }
    }
    platform::clientSize(companion.window, &companion.clientWidth, &companion.clientHeight);
    companion.companionWanted = 1;
    companion.fullScreen = 0;
    companion.companionOpenFailed = 0;
    // The first resize pass then fits the overlay to the real client size, which may differ from
    // the requested one.
    companion.resizePending = 1;
    // While the main window is hidden, the companion is created but stays hidden too.
    if (client->hwnd != nullptr && platform::isWindowVisible(client->hwnd))
        platform::showWindow(companion.window, true);
    return true;
}

void closeCompanionWindow(GameClient* client, bool clearWanted) {
    CompanionDisplay& companion = client->companion;
    // Callers pass false when the window has to go but the player's wish stands, as when a monitor
    // is unplugged.
    if (clearWanted) companion.companionWanted = 0;
    platform::Window* window = companion.window;
    // The pointer is cleared before the window is destroyed, so code that runs during
    // destroyWindow already sees no companion. The render targets are released and the main window
    // bound first, while the old window still exists.
    companion.window = nullptr;
    companion.windowOverlay.releaseTarget();
    companion.liveViewOverlay.releaseTarget();
    platform::releaseRenderTexture(companion.liveView);
    companion.liveView = nullptr;
    companion.liveViewWidth = 0;
    companion.liveViewHeight = 0;
    if (client->device != nullptr && client->hwnd != nullptr)
        platform::bindWindowTarget(client->device, client->hwnd, nullptr, nullptr);
    resetCompanionInterface(client);
    if (window != nullptr) platform::destroyWindow(window);
}

void toggleCompanionDisplay(GameClient* client) {
    CompanionDisplay& companion = client->companion;
    // A window that is wanted but not open, for example after its monitor was lost, also counts as
    // on: the toggle then withdraws the wish instead of trying to open it.
    if (companion.window != nullptr || companion.companionWanted) {
        closeCompanionWindow(client, true);
    } else {
        companion.companionWanted = 1;
        if (!openCompanionWindow(client)) {
            companion.companionWanted = 0;
            postNotice(client, "SECOND DISPLAY UNAVAILABLE", kUnavailableSeconds);
        }
    }
    saveSettings(client);
}

void toggleCompanionFullscreen(GameClient* client) {
    CompanionDisplay& companion = client->companion;
    if (companion.window == nullptr) return;
    // The window call gets the new state, so the flag must not be flipped until after it.
    platform::setWindowFullscreen(companion.window, !companion.fullScreen);
    companion.fullScreen = companion.fullScreen ? 0 : 1;
    companion.resizePending = 1;
}

void toggleMainFullscreen(GameClient* client) {
    if (client->hwnd != nullptr)
        platform::setWindowFullscreen(client->hwnd, !client->mainFullscreen);
    client->mainFullscreen = client->mainFullscreen ? 0 : 1;
    client->resizePending = 1;
}

void runCompanionDisplayDuties(GameClient* client) {
    CompanionDisplay& companion = client->companion;
    if (companion.monitorRecountPending) {
        companion.monitorRecountPending = 0;
        companion.monitorCount = static_cast<int32_t>(queryMonitors(client).monitors.size());
        // Passing false keeps companionWanted set. When a later recount finds two monitors again,
        // the block below reopens the window in that same call.
        if (companion.monitorCount < 2 && companion.window != nullptr)
            closeCompanionWindow(client, false);
    }
    if (companion.companionWanted && companion.window == nullptr && companion.monitorCount >= 2 &&
        !companion.companionOpenFailed) {
        // The failure is remembered so that opening is not tried again on each call. A successful
        // open, such as one through the toggle, clears it.
        if (!openCompanionWindow(client)) companion.companionOpenFailed = 1;
    }
}

bool resizeCompanionTarget(GameClient* client) {
    CompanionDisplay& companion = client->companion;
    if (companion.window == nullptr) return false;
    int width = 0;
    int height = 0;
    platform::clientSize(companion.window, &width, &height);
    // A window without client area, such as a minimized one, keeps its last stored size, and
    // resizePending stays set for a later attempt.
    if (width <= 0 || height <= 0) return false;
    companion.clientWidth = width;
    companion.clientHeight = height;
    if (client->device != nullptr) {
        // A failed retarget also leaves resizePending set, although the new client size is already
        // stored.
        if (!companion.windowOverlay.retarget(companion.window)) return false;
    }
    companion.resizePending = 0;
    return true;
}

bool prepareLiveViewTarget(GameClient* client, uint32_t width, uint32_t height) {
    CompanionDisplay& companion = client->companion;
    // An unchanged size reuses the texture, which makes this cheap to call before each drawing.
    // Any other size releases the old target before a new one is made.
    if (companion.liveView != nullptr && companion.liveViewWidth == width &&
        companion.liveViewHeight == height)
        return true;
    companion.liveViewOverlay.releaseTarget();
    platform::releaseRenderTexture(companion.liveView);
    companion.liveView = nullptr;
    companion.liveViewWidth = 0;
    companion.liveViewHeight = 0;
    if (client->device == nullptr || width == 0 || height == 0 || width > 16384 || height > 16384)
        return false;
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    companion.liveView = platform::createRenderTexture(client->device, w, h, nullptr);
    if (companion.liveView == nullptr) return false;
    // The overlay is created once; after that it is only given a new surface size.
    const bool overlay = companion.liveViewOverlayCreated
                             ? companion.liveViewOverlay.setTargetSurface(w, h)
                             : companion.liveViewOverlay.create(client->device, w, h);
    if (!overlay) return false;
    companion.liveViewOverlayCreated = 1;
    // The size is recorded last. If the overlay fails, the stored size remains 0 by 0, so the next
    // request for a real size does not match and builds everything again.
    companion.liveViewWidth = width;
    companion.liveViewHeight = height;
    return true;
}

bool isCompanionWindowUsable(const GameClient* client) {
    const CompanionDisplay& companion = client->companion;
    if (!companion.companionWanted || companion.window == nullptr) return false;
    if (!platform::isWindowVisible(companion.window) ||
        platform::isWindowMinimized(companion.window))
        return false;
    // An open chart makes the window count as not usable here, even though it is visible.
    if (companion.companionOpenFailed || companion.chartOpen) return false;
    return !client->outOfWorld && !client->frontScreen && !client->uplinkFailureScreen;
}

UiRect companionViewRect(const GameClient* client) {
    return letterboxRect(static_cast<float>(client->companion.clientWidth),
                         static_cast<float>(client->companion.clientHeight));
}

UiRect companionMiniChartRect(const GameClient* client) {
    const PanelArea a = companionPanelArea(client);
    // The upper left quarter of the panel: half of P wide and one Q high.
    return UiRect{a.x, a.y, a.p / 2.0f, a.q};
}

UiRect companionLiveViewRect(const GameClient* client) {
    const PanelArea a = companionPanelArea(client);
    // The lower left quarter with a small margin: from 0.005 to 0.495 P across and from 1.015 to
    // 1.985 Q down.
    return UiRect{a.x + 0.005f * a.p, a.y + 1.015f * a.q, 0.49f * a.p, 0.97f * a.q};
}

UiRect companionWeaponButtonRect(const GameClient* client, int32_t index) {
    const PanelArea a = companionPanelArea(client);
    const float r = 0.475f * a.p;
    // The row is R wide and centred under the live view's width. Buttons are 0.105 R apart and
    // 0.093 R wide, which leaves gaps of 0.012 R. Index 7 spans 0.815 to 0.908 R, just before the
    // next-page button at 0.935 R; index 8 would overlap it.
    return UiRect{a.x + 0.0125f * a.p + (0.08f + 0.105f * static_cast<float>(index)) * r,
                  a.y + 1.8476f * a.q, 0.093f * r, 0.1222f * a.q};
}

UiRect companionPageButtonRect(const GameClient* client, bool next) {
    const PanelArea a = companionPanelArea(client);
    const float r = 0.475f * a.p;
    // The previous-page button ends at 0.058 R, before the first weapon button at 0.08 R. Both
    // kinds of button are centred at about 1.91 Q, so a change to one height needs the other
    // checked.
    return UiRect{a.x + 0.0125f * a.p + (next ? 0.935f * r : 0.0f), a.y + 1.871f * a.q, 0.058f * r,
                  0.078f * a.q};
}

std::vector<int32_t> companionModuleList(const GameClient* client) {
    std::vector<int32_t> slots;
    const size_t count =
        std::min<size_t>(shipClass(client->activeShipClass).slotCount, kModuleSlotCount);
    for (size_t s = 0; s < count; ++s) {
        const ModuleSlot& slot = client->moduleSlots[s];
        if (slot.present && isWeaponKind(slot.kind)) slots.push_back(static_cast<int32_t>(s));
    }
    return slots;
}

int32_t companionPageCount(const GameClient* client) {
    const int32_t count = static_cast<int32_t>(companionModuleList(client).size());
    // Rounds up, so one weapon more than a full page adds a page. A ship without weapons still has
    // one page, an empty one.
    return std::max(1, (count + kCompanionWeaponsPerPage - 1) / kCompanionWeaponsPerPage);
}

std::vector<int32_t> companionModulePage(const GameClient* client, int32_t page) {
    const std::vector<int32_t> all = companionModuleList(client);
    const int32_t count = static_cast<int32_t>(all.size());
    if (count == 0) return {};
    // A page number past the end gives the last page and a negative one the first, so a number
    // kept from before weapons were removed still selects a filled page. The last page may be
    // shorter than the others.
    const int32_t p = std::clamp(page, 0, (count - 1) / kCompanionWeaponsPerPage);
    const int32_t first = p * kCompanionWeaponsPerPage;
    const int32_t last = std::min(count, first + kCompanionWeaponsPerPage);
    return std::vector<int32_t>(all.begin() + first, all.begin() + last);
}

}  // namespace halcyra
