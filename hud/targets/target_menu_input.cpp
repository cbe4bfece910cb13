/*
 * Carries out a target menu press once the button is released, and keeps an open inspect card
 * supplied with new requests. releaseTargetMenuItem takes the item remembered from the press and
 * hands it to the page that is open: the inspect card first, then the range page, then the main
 * page. The pages are flags in the client (inspectOpen, rangeSubmenuOpen), so opening one only
 * sets its state. refreshSensorInspect runs on elapsed time and repeats the request that
 * openInspectCard sent first.
 */
#include <array>

#include "client/game_client.h"
#include "hud/modules/module_effects.h"
#include "hud/targets/contact_list.h"
#include "hud/targets/target_locks.h"
#include "hud/targets/target_menu.h"
#include "render/ui/panel_rects.h"
#include "shell/audio_engine.h"
#include "sim/combat/target_locking.h"
#include "sim/commands/input_panels.h"
#include "sim/flight/navigation_commands.h"
#include "sim/modules/mining_panel_input.h"
#include "sim/zones/container_requests.h"

namespace halcyra {

namespace {

constexpr float kInspectRefreshSeconds = 1.0f;

constexpr int kMainTargetItem = 0;
constexpr int kMainActionItem = 4;
constexpr int kMainInspectItem = 5;
// Main page items 1-3 open the range page for these commands, each with its stored range.
constexpr std::array<NavMode, 3> kRangeCommands = {NavApproach, NavFollow, NavOrbit};

// The menu's press was the pointer's: the ship neither steers nor thrusts with it, as after any
// press the HUD takes.
void closeMenu(GameClient* client) {
    closeTargetMenu(client);
    stopThrust(client);
}

uint32_t sendInspection(GameClient* client) {
    return client->network.sendObjectInteraction(client->menuTarget.id, client->menuTarget.kind);
}

void openInspectCard(GameClient* client) {
    client->inspectOpen = 1;
    client->inspectRequestId = sendInspection(client);
    client->inspectRefreshTimer = kInspectRefreshSeconds;
    stopThrust(client);
}

// The command must be 0 to 2, as it indexes both arrays unchecked. Item 2 of the main page arrives
// as command 1, which selects NavFollow and modeRanges[1]. Any edit left from an earlier visit is
// dropped.
void openRangePage(GameClient* client, int command) {
    client->rangeSubmenuOpen = 1;
    client->rangeEditing = 0;
    client->rangeEntryInvalid = 0;
    client->rangeNavMode = kRangeCommands[static_cast<size_t>(command)];
    setTargetMenuRange(client, client->modeRanges[static_cast<size_t>(command)]);
}

void releaseMainItem(GameClient* client, int item) {
    const ContactRef target = client->menuTarget;
    const bool ship = target.kind == kContactMachineShip || target.kind == kContactPilot;
    if (item == kMainTargetItem) {
        toggleTargetLock(client, target);
        closeMenu(client);
    } else if (item < kMainActionItem) {
        openRangePage(client, item - 1);
    } else if (item == kMainInspectItem || (item == kMainActionItem && ship)) {
        // Item 5 inspects any kind of target, item 4 only ships and pilots. For other kinds item 4
        // falls through to the container window or the mining panel. The menu stays open here,
        // because the card takes its place.
        openInspectCard(client);
    } else if (target.kind == kContactContainer) {
        openContainerWindow(client, target.id);
        closeMenu(client);
    } else {
        openMiningPanelOn(client, target.id, client->menuAnchor);
        closeMenu(client);
    }
}

void releaseRangeItem(GameClient* client, int item) {
    if (item < kRangePresetCount) {
        setNavRangeAndReissue(client, kRangePresets[item]);
    } else if (item == kRangeWeaponItem) {
        setNavRangeAndReissue(client, defaultEngagementRange(client));
    } else if (item == kRangeFieldItem) {
        // The field has two meanings: during an edit it applies the typed text, otherwise it
        // reissues the stored custom range.
        if (client->rangeEditing)
            applyTypedCommandRange(client);
        else
            setNavRangeAndReissue(client, client->customRange);
    } else if (item == kRangeEditItem) {
        client->rangeEditing = 1;
        client->rangeEntryText.clear();
        client->rangeEntryInvalid = 0;
    } else if (item == kRangeBackItem) {
        client->rangeSubmenuOpen = 0;
        client->rangeEditing = 0;
    }
}

}  // namespace

void releaseTargetMenuItem(GameClient* client, float x, float y) {
    const int item = client->menuPressedItem;
    // Cleared before the checks, so a refused release leaves no item pressed. The release counts
    // only while the pointer is still over the item that was pressed.
    client->menuPressedItem = -1;
    pruneTargetLocks(client);
    if (!worldInputAllowed(client) || !targetMenuItemEnabled(client, item) ||
        !hitTargetMenuItem(client, item, x, y))
        return;
    if (client->inspectOpen)
        closeMenu(client);
    else if (client->rangeSubmenuOpen)
        releaseRangeItem(client, item);
    else
        releaseMainItem(client, item);
}

void refreshSensorInspect(GameClient* client, float dt) {
    if (!client->inspectOpen || client->menuTarget.id == 0) return;
    client->inspectRefreshTimer -= dt;
    if (client->inspectRefreshTimer > 0.0f) return;
    // The new request number is not stored. inspectRequestId keeps the card's first one, so a
    // reply to any request since the card opened still counts as current.
    sendInspection(client);
    client->inspectRefreshTimer = kInspectRefreshSeconds;
}

}  // namespace halcyra
