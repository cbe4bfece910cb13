/*
 * Turns single mouse presses, releases and wheel steps into changes on the client, and holds the
 * small rules around them: hotkey swapping, quantity parsing, the modal gate and the panel reset.
 * Press handlers store what was hit in a `pressed...` or drag field on the client, then stop
 * thrust and capture the pointer through `takePress`. The release handlers here read such a field,
 * clear it before acting, and mostly compare it with a new hit test at the release point. Negative
 * records mean nothing is held, so a release without a press falls through harmlessly or, in the
 * world view, becomes a pick.
 */
#include "sim/commands/world_input.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "frontend/active_pilots/active_pilots_overlay.h"
#include "frontend/login_panel.h"
#include "hud/flight_hud_controls.h"
#include "hud/nav/nav_panel.h"
#include "net/messages/zone_snapshot.h"
#include "net/wire/zone_action_codes.h"
#include "platform/window/window.h"
#include "render/camera.h"
#include "render/ui/panel_rects.h"
#include "render/ui/ui_layout.h"
#include "shell/audio_engine.h"
#include "shell/routing/hotkey_rebind.h"
#include "shell/routing/module_hotkeys.h"
#include "shell/settings.h"
#include "sim/commands/input_panels.h"
#include "sim/commands/login_step.h"
#include "sim/flight/navigation_commands.h"
#include "sim/modules/mining.h"
#include "sim/notices.h"
#include "sim/zones/world_hazards.h"
#include "station/inventory/cargo_panel.h"
#include "station/inventory/inventory_list.h"
#include "station/inventory/inventory_panels_layout.h"

namespace halcyra {

namespace {

constexpr float kZoomNoticeSeconds = 1.5f;
constexpr float kPickRadiusPixels = 26.0f;
constexpr int32_t kFirstRebindableSlot = 10;
constexpr int32_t kLastRebindableSlot = 22;
constexpr int32_t kLastLoginPanelState = 1;
constexpr uint32_t kQuantityLimit = 65535;

// A taken press stops manual thrust and keeps the pointer's release for this window.
void takePress(GameClient* client) {
    stopThrust(client);
    if (client->hwnd != nullptr) platform::setCapture(client->hwnd);
}

// The nearest object so far in one pick. `found` is kept apart from `id`, so the first candidate
// in range is accepted whatever its distance field held before.
struct PickCandidate {
    uint32_t id = 0;
    uint8_t ship = 0;
    float distanceSquared = 0.0f;
    bool found = false;
};

// Distances are compared squared and in screen pixels, so the reach on screen stays the same at
// any zoom. An object 10 across and 24 down gives 676, exactly 26 squared, and still counts. On a
// tie the candidate offered first stays.
void considerPick(const GameClient* client, WorldPoint point, uint32_t id, uint8_t ship, float x,
                  float y, PickCandidate& best) {
    const Vec2 screen = worldToScreen(client, point);
    const float dx = screen.x - x;
    const float dy = screen.y - y;
    const float d2 = dx * dx + dy * dy;
    if (d2 > kPickRadiusPixels * kPickRadiusPixels) return;
    if (best.found && !(d2 < best.distanceSquared)) return;
    best = {id, ship, d2, true};
}

}  // namespace

// The record in `pressedInventoryAction` is -1 for none, `kPressSpentClosing` after a closing
// press, or the action hit. The filter dropdown and an item menu action take precedence: while
// either is active the record is dropped and the press is left for another handler.
bool pressInventoryActionMenu(GameClient* client, float x, float y) {
    if (!isCargoPanelAvailable(client) || client->cargoFilterDropdownOpen ||
        client->itemMenuAction >= 0) {
        client->pressedInventoryAction = -1;
        return false;
    }
    std::vector<InventoryEntry> list;
    const InventoryEntry* entry = selectedInventoryEntry(client, list);
    if (entry == nullptr) {
        client->pressedInventoryAction = -1;
        return false;
    }
    // Both negative records count as fresh, so a press spent on closing the popup does not stop
    // the next one from starting anew.
    const bool fresh = client->pressedInventoryAction < 0;
    if (fresh) refreshSelectedStackQuantity(client, *entry);
    const int32_t press = inventoryActionMenuHitTest(client, x, y);
    if (press < 0) {
        // Outside the actions: a press that finds the popup open only closes it.
        if (!client->actionPopupOpen && client->pressedInventoryAction < 0) return false;
        client->actionPopupOpen = 0;
        client->pressedInventoryAction = kPressSpentClosing;
        takePress(client);
        return true;
    }
    // Taken only on a fresh press: a further press while an action is held keeps the entry key and
    // cargo hash of the first, which tie the action to the stack and cargo it began with.
    if (fresh) {
        client->pressedEntryKey = inventoryEntryKey(client, *entry);
        client->pressedCargoHash = static_cast<int64_t>(currentCargoHash(client));
    }
    client->pressedInventoryAction = press;
    takePress(client);
    return true;
}

// An open dropdown takes every press: a hit records the entry and leaves the list open, a miss
// closes it and records the press as spent. With the list closed, a miss is left for other
// handlers.
bool pressCargoFilterDropdown(GameClient* client, float x, float y) {
    if (!isCargoPanelAvailable(client)) {
        client->cargoFilterDropdownOpen = 0;
        return false;
    }
    const int32_t press = hitTestCargoFilterDropdown(client, x, y);
    if (press < 0) {
        if (!client->cargoFilterDropdownOpen) return false;
        client->cargoFilterDropdownOpen = 0;
        client->pressedCargoFilterEntry = kPressSpentClosing;
    } else {
        client->pressedCargoFilterEntry = press;
    }
    takePress(client);
    return true;
}

bool pressFlightHudControl(GameClient* client, float x, float y) {
    // Written even on a miss, which wipes any older record before the press is declined.
    client->pressedHudControl = hitTestFlightHud(client, x, y);
    if (client->pressedHudControl < 0) return false;
    takePress(client);
    return true;
}

bool pressMiningPanel(GameClient* client, float x, float y) {
    if (client->selectedAsteroid == 0) return false;
    // The rectangle is read before the selection can be cleared below, so the test uses the panel
    // as it was when the pointer went down.
    const UiRect panel = miningPanelRect(client);
    client->miningDrag =
        canMineSelectedAsteroid(client) && rectContains(miningButtonRect(client), x, y) ? 1 : 0;
    // A press outside the panel drops the selection and is still taken, so the click that closes
    // the panel does nothing else.
    if (!rectContains(panel, x, y)) {
        client->selectedAsteroid = 0;
        client->miningPanelOpen = 0;
    }
    takePress(client);
    return true;
}

// The slider and the dial apply the release position wherever the pointer is, since a drag may end
// outside them. Buttons need the release on the part that was pressed. Only the slider commits the
// course here.
void finishNavPanelClick(GameClient* client, float x, float y) {
    const int32_t pressed = client->navDragPart;
    client->navDragPart = -1;
    if (pressed == kNavThrottleSlider) {
        dragThrottleSlider(client, y);
        commitCourse(client);
    } else if (pressed == kNavHeadingDial) {
        dragHeadingDial(client, x, y);
    } else if (pressed >= 0 && hitTestNavPanel(client, x, y) == pressed) {
        pressNavPanelButton(client, pressed);
    }
    // The next drag takes the helm afresh from the heading the ship then holds.
    client->navPanelDragTouched = 0;
}

// Without a held top bar button, the release picks what the spectator follows. The old target is
// cleared first, so a click on empty space ends the following. Pilots are offered before ships and
// win an exact tie.
void pickWorldObjectAtCursor(GameClient* client, float x, float y) {
    const int32_t pressed = client->pressedTopBarButton;
    client->pressedTopBarButton = -1;
    if (pressed < 0) {
        client->spectatorFollowPilot = 0;
        client->spectatorFollowShips = 0;
        PickCandidate best;
        for (const ZonePilot& pilot : client->network.zonePilots())
            if (isShownZonePilot(pilot))
                considerPick(client, zonePilotPoint(pilot), zonePilotId(pilot), 0, x, y, best);
        for (const ReplicatedShip& ship : client->network.zoneShips())
            if (isShownReplicatedShip(ship))
                considerPick(client, replicatedShipPoint(ship), replicatedShipId(ship), 1, x, y,
                             best);
        if (best.found) {
            client->spectatorFollowPilot = best.id;
            client->spectatorFollowShips = best.ship;
        }
        return;
    }
    if (hitTopBarButton(client, x, y) != pressed) return;
    if (pressed == 0)
        fitTrainingArenaView(client);
    else if (pressed == 1)
        client->network.sendZoneAction(kZoneActionSpectate, 0);
}

void handleFrontScreenButton(GameClient* client, float x, float y) {
    const int32_t pressed = client->pressedFrontButton;
    client->pressedFrontButton = -1;
    // The front end may have moved to another state between press and release; the button then
    // held no longer applies.
    if (client->frontEndState > kLastLoginPanelState ||
        client->frontEndState != client->pressFrontEndState)
        return;
    if (pressed < 0 || loginButtonAt(client, x, y) != pressed) return;
    if (client->loginPending || client->passkeyLoginPending) return;
    // Only the confirm button waits for the network to be ready for a login; the switch button
    // works without it.
    if (pressed == kLoginConfirmButton && !client->network.isLoginReady()) return;
    if (pressed != kLoginConfirmButton && pressed != kLoginSwitchButton) return;
    loginFormButton(client, pressed);
}

// Escort missions keep a separate zoom, so leaving one brings back the usual value. The percentage
// is relative to 0.72: the normal range 0.18 to 1.05 reads as 25 to 146, the escort range 0.24 to
// 0.72 as 33 to 100.
void adjustCameraZoom(GameClient* client, float step) {
    float zoom = 0.0f;
    if (client->escortInstance) {
        client->escortCameraZoom =
            std::clamp(client->escortCameraZoom + step, kEscortZoomMin, kEscortZoomMax);
        zoom = client->escortCameraZoom;
    } else {
        client->cameraZoom = std::clamp(client->cameraZoom + step, kCameraZoomMin, kCameraZoomMax);
        zoom = client->cameraZoom;
        saveSettings(client);
    }
    const long percent = std::lround(zoom / kCameraZoomReference * 100.0f);
    postNotice(client, "CAMERA ZOOM " + std::to_string(percent) + " PERCENT", kZoomNoticeSeconds);
}

// The slot range is checked before the slot is used as an index. If slot 10 holds A and slot 12
// holds B, binding B to slot 10 leaves A in slot 12.
bool rebindModuleHotkey(ModuleHotkeyTable& table, int32_t slot, int64_t key) {
    if (slot < kFirstRebindableSlot || slot > kLastRebindableSlot || !isBindableKey(key))
        return false;
    const uint32_t code = static_cast<uint32_t>(key);
    // Only the plain F1-F10 belong to the interface; with Shift they are free to bind.
    if (isPlainF1toF10(code)) return false;
    uint32_t& target = table.codes[static_cast<size_t>(slot)];
    if (target == code) return true;
    // The whole table is searched, not just the rebindable slots. The holder must receive the old
    // code before `target` is overwritten, or that code would be lost.
    for (uint32_t& other : table.codes) {
        if (&other == &target || other != code) continue;
        other = target;
        break;
    }
    target = code;
    return true;
}

// Being docked, out of the world or in a zone transition counts as modal too, as does a hotkey
// slot waiting for its key (0 or more) and any faction attack still pending.
bool isAnyModalOpen(const GameClient* client) {
    return client->outOfWorld || client->frontScreen || client->serverDisconnectScreen ||
           isGameMenuOpen(client) || client->shipInfoOpen || client->docked ||
           client->astronavOpen || client->zoneTransitionState != 0 || client->fieldGuideOpen ||
           client->pilotGuideOpen || client->hotkeyRebindSlot >= 0 || isOnlinePlayActive(client) ||
           client->ammunitionWorkshopOpen || client->squadDialogOpen ||
           !client->pendingFactionAttacks.empty();
}

uint32_t parseQuantityText(const GameClient* client) {
    const std::string& text = client->knowledgeQuantityText;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<uint32_t>(c - '0');
        // Testing after each digit keeps the product far below the 32-bit limit however long the
        // text is. "65535" passes; "65536" ends as 0, the same result as an empty field.
        if (value > kQuantityLimit) return 0;
    }
    return value;
}

void resetPanelSelections(GameClient* client) {
    // Only the page of the screen now open is reset; the other screen keeps its own.
    if (client->shipInfoOpen)
        client->shipPanelPage = 0;
    else
        client->stationPage = 0;
    client->itemMenuState = -1;
    client->itemMenuItem = -1;
    client->itemMenuAction = -1;
    client->itemMenuDelay = 0.0f;
    client->actionPopupOpen = 0;
    // Dropping the press records as well keeps a release that follows from acting on an item or
    // filter entry chosen before the reset.
    client->pressedInventoryAction = -1;
    client->refitTargetSlot = -1;
    client->shipSystemsSelection.system = -1;
    client->shipSystemsSelection.browsingReplacements = 0;
    client->shipOverviewTab = -1;
    client->shipOverviewPage = 0;
    client->shipOverviewRow = 0;
    client->shipOverviewModuleSlot = -1;
    client->cargoFilterDropdownOpen = 0;
    client->pressedCargoFilterEntry = -1;
}

}  // namespace halcyra
