/*
 * Turns a key press into a game command by testing the client's state from the most covering layer
 * down. The squad dialog, lobby, login screen, comms line and astronav end the search whether or
 * not they use the key, so it cannot leak to the ship beneath; route calibration claims Escape
 * alone. What remains goes to the docked or the in-flight handler, which have their own order of
 * tests. The handlers share selection, edit and drag indices on the client, where -1 means none,
 * and reset them as panels open and close.
 */
#include "shell/routing/key_commands.h"

#include <algorithm>

#include "client/game_client.h"
#include "client/text_field_edit.h"
#include "frontend/active_pilots/active_pilots_overlay.h"
#include "frontend/login_flow.h"
#include "frontend/login_panel.h"
#include "frontend/session_status.h"
#include "hud/astronav/astronav_rules.h"
#include "hud/nav/station_proximity.h"
#include "platform/window/window.h"
#include "rules/item_kinds.h"
#include "rules/ship_classes.h"
#include "shell/audio_engine.h"
#include "shell/settings.h"
#include "sim/combat/target_locking.h"
#include "sim/commands/escort_lobby_commands.h"
#include "sim/commands/input_panels.h"
#include "sim/commands/logout_requests.h"
#include "sim/commands/player_requests.h"
#include "sim/commands/station_commands.h"
#include "sim/commands/world_input.h"
#include "sim/flight/flight_controls.h"
#include "sim/modules/module_activation.h"
#include "sim/modules/module_bar.h"
#include "sim/notices.h"
#include "sim/travel/docking.h"
#include "sim/travel/layer_travel.h"
#include "sim/travel/route_calibration.h"
#include "sim/zones/world_hazards.h"
#include "station/hangar/station_tabs.h"
#include "station/inventory/cargo_recycling.h"
#include "station/inventory/inventory_panels_input.h"
#include "station/knowledge/pilot_knowledge_panel.h"
#include "station/slot_chooser/slot_chooser.h"
#include "station/transactions/slot_installation.h"

namespace halcyra {
namespace {

using namespace platform;

constexpr float kRefusalSeconds = 3.0f;
constexpr float kToggleSeconds = 2.0f;
constexpr int32_t kHangarPage = 4;
constexpr int32_t kShipSystemsPage = 1;
// A position in moduleHotkeys.codes, not a key code or a module slot.
constexpr int32_t kShieldsEntry = 22;
// isCommandLetter in the key routing names the same key; change both together, or the press may no
// longer be forwarded to this command.
constexpr int kEscapeCombatKey = VK_OEM_3;
// Ctrl+1 to Ctrl+7 open these station tabs.

bool noModifier(KeyModifiers m) {
    return !m.shift && !m.control && !m.alt;
}

bool isEscape(int key) {
    return key == VK_ESCAPE;
}

// Gives 0, not -1, for an empty cargo, because std::clamp in moveCargoRow needs a lower bound that
// is not above the upper one. A result of 0 therefore does not prove that a row exists.
int32_t lastCargoRow(const GameClient* client) {
    return std::max<int32_t>(0, static_cast<int32_t>(client->cargoEntries.size()) - 1);
}

// The arrows move the selected cargo row; true when the key was an arrow.
bool moveCargoRow(GameClient* client, int key) {
    int32_t step = 0;
    if (key == VK_LEFT || key == VK_UP) step = -1;
    if (key == VK_RIGHT || key == VK_DOWN) step = 1;
    if (step == 0) return false;
    // With five entries the index stays within 0 to 4: Down on row 4 stays at 4, without wrapping
    // to the top. The edit index is dropped even when the row did not change.
    client->refitCargoIndex = std::clamp(client->refitCargoIndex + step, 0, lastCargoRow(client));
    client->listEditIndex = -1;
    return true;
}

// Throws the draft away, unlike the Escape branch of routeCommsInput, which keeps it. This one
// serves the presses that layer passes on.
void closeCommsInput(GameClient* client) {
    client->commsInputOpen = 0;
    client->chatDraft.clear();
    client->swallowNextChar = 0;
    client->commsChannelMenuOpen = 0;
}

// Answers true for every key, used or not, because the dialog is modal.
bool squadDialogKeys(GameClient* client, int key) {
    if (isEscape(key)) closeSquadDialog(client);
    if (key == VK_RETURN) requestSquadChange(client);
    return true;
}

void loginScreenKeys(GameClient* client, int key, KeyModifiers m) {
    if (isEscape(key)) {
        prepareLoginForm(client, "PILOT LOGIN REQUIRED");
    } else if (key == VK_TAB) {
        // Tab swaps the two fields; when neither has the focus it goes to the pilot name.
        if (client->pilotNameField.focused)
            focusPasswordField(client);
        else
            focusPilotNameField(client);
    } else if (key == 'N' && m.control) {
        promptUniquePilotName(client);
    }
}

void astronavKeys(GameClient* client, int key) {
    if (isEscape(key) || key == 'G') {
        client->astronavOpen = 0;
        return;
    }
    int32_t step = 0;
    // Up steps by +1 here, the reverse of the cargo list, where Up is -1.
    if (key == VK_UP || key == 'W') step = 1;
    if (key == VK_DOWN || key == 'S') step = -1;
    if (step != 0) {
        stepAstronavCarrier(client, step);
        return;
    }
    // A negative selection means no layer is chosen, so Enter and T then send no request.
    if ((key == VK_RETURN || key == 'T') && client->astronavSelection >= 0)
        requestNexusLayerTransfer(client, client->astronavSelection);
}

// The first obstacle found is the one reported: the wrong dock, then a depot request still
// unanswered, then an open trade order. The ship is stored only when none of the three applies.
// The last two are shown in the status texts of the depot and the market, not as notices.
void storeShipKey(GameClient* client) {
    if (!isDockedAtForgeOrNexus(client)) {
        postNotice(client, "DOCK AT THE NEXUS OR A FACTION FORGE", kRefusalSeconds);
    } else if (client->depotRequestPending != 0) {
        client->depotStatusText = "WAIT FOR THE DEPOT RESPONSE";
    } else if (client->tradeOrderOpen) {
        client->marketStatusText = "FINISH OR CANCEL THE CURRENT TRADE";
    } else {
        storeShipInHangar(client, false, false, false);
    }
}

void dockedKeys(GameClient* client, int key, KeyModifiers m) {
    if (client->escortMode) {
        if (key == 'D' || isEscape(key)) handleEscapeKey(client);
        // The digits map to lobby choices 8 to 10: '2' gives 8 + 1 = 9. The station commands below
        // are not reached in escort mode.
        if (key >= '1' && key <= '3') applyEscortLobbyChoice(client, 8 + (key - '1'));
        if (key == 'L') postNotice(client, "DOCK AT THE NEXUS OR A FACTION FORGE", kRefusalSeconds);
        return;
    }
    // While either flag is set the keys are dropped, so neither an undocking nor a second store
    // request can start from the keyboard before the exit or sign-out.
    if (client->exitAfterHangarStore || client->signOutAfterHangarStore) return;
    if (key == 'L') {
        storeShipKey(client);
        return;
    }
    // An open item menu uses up the first Escape, so that press does not also ask to leave the
    // dock; the next one does.
    if (client->itemMenuState >= 0 && isEscape(key)) {
        client->itemMenuState = -1;
        return;
    }
    if (isEscape(key) || key == 'D') {
        // Without a ship there is nothing to undock, so the key leads to the hangar page instead
        // of to handleEscapeKey.
        if (isDockedWithoutShip(client)) {
            postNotice(client, "SELECT A HANGAR SHIP OR CLAIM A STARTER", kRefusalSeconds);
            client->stationPage = kHangarPage;
        } else {
            handleEscapeKey(client);
        }
        return;
    }
    if (key == 'G' && isDockedAtNexus(client)) {
        openAstronav(client);
        return;
    }
    // The tab, inventory and cargo keys below work only when no hangar store is in flight and no
    // dockable structure is in range; the keys above work regardless.
    if (client->hangarStoreInFlight || dockableStructureInRange(client) != nullptr) return;
    if (m.control && key >= '1' && key <= '7') {
        // Ctrl+3 gives index 2, the third tab as the strip shows it, which need not be page number
        // 3. The table must keep at least seven entries for the accepted range of digits.
        const int32_t tab = kStationStripOrder[static_cast<size_t>(key - '1')];
        if (isScreenTabAllowed(client, tab)) openStationTab(client, tab);
        return;
    }
    if (key == 'I') {
        resetPanelSelections(client);
        return;
    }
    if (client->stationPage != kShipSystemsPage) return;
    // The arrows come first because they also end a list edit. While an edit is still open, Enter
    // and Delete must not install or recycle the selected cargo item, hence the test between them.
    if (moveCargoRow(client, key)) return;
    if (client->listEditIndex >= 0) return;
    if (key == VK_RETURN) installCargoItem(client);
    if (key == VK_DELETE) recycleSelectedCargoItem(client);
}

bool anyEscapeCombatBlocker(const GameClient* client) {
    return client->gameMenuFlag || !client->pendingFactionAttacks.empty() ||
           client->factionAttackDialogOpen || client->routeCalibration >= 0 ||
           client->ammunitionWorkshopOpen || client->activePilotsOpen ||
           client->containerPanelOpen || client->shipInfoOpen || client->inCasino ||
           client->astronavOpen || client->zoneChartOpen || client->pilotGuideOpen ||
           client->fieldGuideOpen || client->squadDialogOpen || client->uplinkFailureScreen ||
           client->spectatorView || !client->entities[0].alive || client->outOfWorld ||
           client->frontScreen || isControlLockCountdownActive(client) ||
           client->zoneTransitionState != 0 || isPilotShipLaunched(client);
}

// The old docking approach, gate and course are cleared before the new mode is set; in the other
// order the clearing could wipe the retreat just started. The zone and the ship's heading are
// recorded as they are at the key press.
void escapeCombat(GameClient* client) {
    if (anyEscapeCombatBlocker(client)) return;
    AutopilotState& a = client->autopilot;
    a.dockingApproach = 0;
    a.gateId = 0;
    cancelPendingNavigation(client);
    clearAutopilot(client);
    a.mode = NavEscapeCombat;
    a.zoneInstance = client->zoneInstanceId;
    a.escapeHeading = client->entities[0].angle;
    a.escapeTimer = 0;
    a.noEscapeHeading = 0;
    postNotice(client, "ESCAPE COMBAT · FIGHTING RETREAT", kToggleSeconds);
}

void toggleSound(GameClient* client) {
    // Flipped first, since the audio engine, the saved settings and the notice are all to reflect
    // the new value.
    client->soundEnabled = client->soundEnabled ? 0 : 1;
    applySoundSetting(&client->audio, client->soundEnabled != 0);
    saveSettings(client);
    postNotice(client, client->soundEnabled ? "SOUND ON" : "SOUND MUTED", kToggleSeconds);
}

void inFlightKeys(GameClient* client, int key, KeyModifiers m) {
    if (client->shipInfoOpen) {
        if (key == 'I' || isEscape(key))
            closeShipInfo(client);
        else
            moveCargoRow(client, key);
        return;
    }
    // D is tested before the hotkey table, with or without Shift, so a module bound to it would
    // not respond in flight. The fixed letters further down are tested after the table, so a
    // module bound to F takes that key from target locking.
    if (key == 'D') {
        requestDock(client);
        return;
    }
    if (key < 0 || key > 0xFF) return;
    // Only Shift becomes part of the code: Shift+Q and Q are different hotkeys, while Ctrl+Q looks
    // up the same entry as Q.
    const uint32_t code = static_cast<uint32_t>(key) | (m.shift ? kHotkeyShift : 0);
    if (code == client->moduleHotkeys.codes[kShieldsEntry]) {
        toggleShields(client);
        return;
    }
    const int32_t slot = moduleSlotForHotkey(client, code);
    if (slot >= 0) {
        if (isWeaponKind(client->moduleSlots[static_cast<size_t>(slot)].kind))
            fireOwnWeaponSlot(client, slot);
        else
            activateModuleSlot(client, slot);
        return;
    }
    switch (key) {
        case 'I':
            client->shipInfoOpen = 1;
            resetPanelSelections(client);
            client->listEditIndex = -1;
            client->listDragIndex = -1;
            return;
        case 'G':
            openAstronav(client);
            return;
        case 'F':
            lockNextTarget(client);
            return;
        case kEscapeCombatKey:
            if (!m.control) escapeCombat(client);
            return;
        case VK_RETURN:
            // In flight Enter only opens the line: the channel picked before stays picked, where
            // a click on the window starts again from the zone's own channel.
            if (client->networkStarted) {
                client->commsInputOpen = 1;
                client->commsCollapsedByPlayer = 0;
                // Once the line is open isKeyHeld answers false for flight keys, so the thrust is
                // stopped explicitly here.
                stopThrust(client);
                // The same Enter still arrives as a WM_CHAR; routeModalLayers drops it on this
                // flag, before it can reach the chat line.
                client->swallowNextChar = 1;
            }
            return;
        case 'U':
            toggleSound(client);
            return;
        default:
            return;
    }
}

// Guards opening only: toggleGameMenu closes an open menu before it asks, so none of these states
// can trap the player in it.
bool gameMenuMayOpen(const GameClient* client) {
    if (client->outOfWorld || client->frontScreen) return false;
    return !(client->commsInputOpen || client->shipNameDialogOpen || client->saleConfirmOpen ||
             client->tradeOrderOpen || client->fieldGuideOpen || client->pilotGuideOpen ||
             isOnlinePlayActive(client) || client->zoneChartOpen || client->uplinkFailureScreen ||
             client->squadDialogOpen || client->inCasino || client->ammunitionWorkshopOpen ||
             client->containerPanelOpen || client->itemMenuState >= 0 || client->spectatorView ||
             client->zoneTransitionState != 0 || client->inputHoldTimer > 0 ||
             client->routeCalibration >= 0);
}

}  // namespace

void closeShipInfo(GameClient* client) {
    client->shipInfoOpen = 0;
    client->listEditIndex = -1;
    client->listDragIndex = -1;
}

void toggleGameMenu(GameClient* client) {
    // At the Nexus the knowledge page stands in for the menu and gameMenuFlag is not raised, so
    // whether the menu is open must be read from the station page.
    const bool nexusKnowledge = client->docked && isDockedAtNexus(client) &&
                                client->stationPage == kKnowledgeStationPage &&
                                !client->astronavOpen;
    if (client->gameMenuFlag || nexusKnowledge) {
        client->gameMenuFlag = 0;
        client->gameMenuPressed = -1;
        client->gameMenuSelection = -1;
        if (client->stationPage == kKnowledgeStationPage) resetPanelSelections(client);
        return;
    }
    if (!gameMenuMayOpen(client)) return;
    // Selections, edits, drags and the target menu are dropped before the menu appears, so none of
    // them carries on beneath it. stationPage is zeroed here and set again below for the Nexus.
    closeSlotChooser(client);
    client->menuTarget = ContactRef{};
    resetPointerState(client);
    client->shipInfoOpen = 0;
    client->stationPage = 0;
    client->itemMenuItem = -1;
    client->listEditIndex = -1;
    client->listDragIndex = -1;
    client->selectedVaultEntry = -1;
    if (client->docked && isDockedAtNexus(client))
        client->stationPage = kKnowledgeStationPage;
    else
        client->gameMenuFlag = 1;
}

void fireOwnWeaponSlot(GameClient* client, int32_t slot) {
    const bool localFire = !client->networkStarted || client->inAlienWreckageField;
    // One switch serves the whole ship: offline the slot number plays no part, and a second press
    // of any weapon key turns the fire off again.
    if (localFire) client->ownFireCommand = client->ownFireCommand ? 0 : 1;
    if (client->networkStarted) fireWeaponSlot(client, slot, false);
}

// Samples the modifiers once and hands them on, so keyCommandsWith does not read Ctrl or Alt again
// and can be run with chosen modifiers.
void keyCommands(GameClient* client, int virtualKey) {
    KeyModifiers m;
    m.shift = keyDownInMessageState(VK_SHIFT);
    m.control = keyDownInMessageState(VK_CONTROL);
    m.alt = keyDownInMessageState(VK_MENU);
    keyCommandsWith(client, virtualKey, m);
}

void keyCommandsWith(GameClient* client, int key, KeyModifiers m) {
    if (client->squadDialogOpen) {
        squadDialogKeys(client, key);
        return;
    }
    if (client->outOfWorld) {
        runLobbyCommand(client, key);
        return;
    }
    if (client->frontScreen) {
        loginScreenKeys(client, key, m);
        return;
    }
    if (client->commsInputOpen) {
        if (isEscape(key)) closeCommsInput(client);
        return;
    }
    if (client->astronavOpen) {
        astronavKeys(client, key);
        return;
    }
    // Other keys pass on to the tests below, so calibration does not block flying.
    if (client->routeCalibration >= 0 && isEscape(key)) {
        cancelRouteCalibration(client, true);
        return;
    }
    // K and Y are claimed only without modifiers, ahead of the module hotkeys: a module on plain K
    // is never reached, while Shift+K goes on to the table.
    if (key == 'K' && noModifier(m)) {
        toggleGameMenu(client);
        return;
    }
    if (key == 'Y' && noModifier(m)) {
        openCargoView(client);
        return;
    }
    if (client->docked)
        dockedKeys(client, key, m);
    else
        inFlightKeys(client, key, m);
}

}  // namespace halcyra
