/*
 * Opens, closes and resets the small panels by writing flags in the client, and answers which
 * screens and HUD areas are in the way of input. The closers clear a panel's selection and pending
 * work along with its open flag, so reopening it does not resume an old action. The questions read
 * the same flags and change nothing, which lets them be asked at any point of a frame.
 */
#include "sim/commands/input_panels.h"

#include <algorithm>
#include <array>

#include "client/game_client.h"
#include "frontend/field_guide.h"
#include "frontend/field_guide_pages.h"
#include "hud/comms/comms_channels.h"
#include "hud/flight_hud_controls.h"
#include "hud/nav/nav_panel.h"
#include "render/ui/panel_rects.h"
#include "render/ui/ui_layout.h"
#include "shell/audio_engine.h"
#include "sim/commands/world_input.h"
#include "sim/modules/module_bar.h"
#include "sim/travel/docking.h"
#include "sim/zones/world_hazards.h"
#include "station/knowledge/pilot_knowledge_panel.h"
#include "station/slot_chooser/slot_chooser.h"

namespace halcyra {

namespace {

// Either sign is enough: a zone transition in any state but 0, or a running layer transfer.
bool zoneTransferRunning(const GameClient* c) {
    return c->zoneTransitionState != 0 || c->layerTransferActive;
}

}  // namespace

// Indexed parts use -1 for nothing pressed, because 0 is a valid index; the flags and the capture
// kind use 0. A new drag or press field has to be cleared here with its own idle value.
void resetPointerState(GameClient* client) {
    client->pointerCaptureKind = 0;
    client->swallowRightRelease = 0;
    client->commsPressedPart = -1;
    client->navDragPart = -1;
    client->navPanelDragTouched = 0;
    client->menuPressedItem = -1;
    client->pressedFilterItem = -1;
    client->pressedRowRef = {};
    client->pressedLockRef = {};
    client->headingPopup.pressed = 0;
    client->miningDrag = 0;
    client->containerPressedPart = -1;
}

void dismissConfirmations(GameClient* client) {
    // The waiting orders go together with the dialog, so closing it is an answer of no and nothing
    // is sent later.
    client->pendingFactionAttacks.clear();
    client->factionAttackDialogOpen = 0;
    client->confirmPressed = -1;
}

void closeGameMenu(GameClient* client) {
    client->gameMenuFlag = 0;
    client->gameMenuPressed = -1;
    if (client->stationPage == kKnowledgeStationPage) resetPanelSelections(client);
}

// The request id and the row go with the pending flag, so no half of an unfinished take survives
// the closing.
void closeContainerPanel(GameClient* client) {
    client->containerTakeAll = 0;
    client->burstTakeRequestId = 0;
    client->containerRequestPending = 0;
    client->containerRequestRow = 0;
    client->containerRequestAge = 0;
    client->containerPanelOpen = 0;
    client->containerSelectedRow = 0;
    client->containerTakenRow = 0;
    client->containerStatusText.clear();
    client->containerPressedPart = -1;
}

void closeTargetMenu(GameClient* client) {
    client->menuTarget = ContactRef{};
    client->rangeSubmenuOpen = 0;
    client->inspectOpen = 0;
    client->rangeEditing = 0;
    client->menuPressedItem = -1;
}

void closeMiningPanel(GameClient* client) {
    client->miningPanelOpen = 0;
    client->selectedAsteroid = 0;
}

void openCommsInput(GameClient* client) {
    client->commsCollapsedByPlayer = 0;
    syncChatInputMode(client);
    // Has to come before the open flag is set: the channel is reset only on a fresh opening with
    // an empty draft, so a half-written message keeps its channel.
    if (!client->commsInputOpen && client->chatDraft.empty()) resetChatChannel(client);
    client->commsInputOpen = 1;
    // Keys now go to the text, so thrust that was being held is ended here.
    stopThrust(client);
}

void openFieldGuide(GameClient* client) {
    if (client->outOfWorld || client->frontScreen) return;
    // The countdown blocks the guide unless the uplink failure screen is showing.
    if (isControlLockCountdownActive(client) && !client->uplinkFailureScreen) return;
    if (zoneTransferRunning(client)) return;
    client->fieldGuideOpen = 1;
    client->fieldGuidePage = 0;
    resetFieldGuidePage(client);
    client->returnToFieldGuide = 0;
    client->pilotGuideOpen = 0;
    // Ends a hotkey rebind in progress, so the next key is not taken as the new binding.
    client->hotkeyRebindSlot = -1;
    client->hotkeyPrompt.clear();
    client->zoneChartOpen = 0;
    client->astronavOpen = 0;
    client->shipInfoOpen = 0;
    client->commsInputOpen = 0;
    closeMiningPanel(client);
    client->fieldGuideOpenTimer = kFieldGuideOpeningSeconds;
    client->guidePressed = -1;
    // The guide has been seen: the server hears it, so it does not open by itself again.
    markGuideSeen(client, 0);
}

bool isGameMenuOpen(const GameClient* client) {
    if (client->gameMenuFlag) return true;
    // The knowledge page of the station counts as the menu too, but only while docked at the nexus
    // and with the astronav closed.
    return client->docked && isDockedAtNexus(client) &&
           client->stationPage == kKnowledgeStationPage && !client->astronavOpen;
}

// Tabs 0 to 2 are open everywhere. Docked at the nexus adds 3, 4, 5, 7 and 8; anywhere else,
// including docked at another place, adds 5 and 6.
bool isScreenTabAllowed(const GameClient* client, int32_t tab) {
    if (tab >= 0 && tab <= 2) return true;
    if (client->docked && isDockedAtNexus(client))
        return tab == 3 || tab == 4 || tab == 5 || tab == 7 || tab == 8;
    return tab == 5 || tab == 6;
}

// The hit tests return a part index from 0 up and a negative number for a miss, hence the
// comparison with 0. Panels that can be hidden are asked for their visibility first, so an unseen
// one does not swallow a world click.
bool pointerOverHud(const GameClient* client, float x, float y) {
    if (hitTestFlightHud(client, x, y) >= 0) return true;
    if (isNavPanelVisible(client) && hitTestNavPanel(client, x, y) >= 0) return true;
    if (isOverHudPanel(client, x, y)) return true;
    if (rectContains(hudPanelRect(client, 5), x, y)) return true;
    // The comms input area counts only while the input is open and the companion window is not
    // usable.
    if (client->commsInputOpen && !isCompanionWindowUsable(client) &&
        rectContains(hudPanelRect(client, 7), x, y))
        return true;
    if (systemFeedVisible(client) && rectContains(systemFeedPanelRect(client), x, y)) return true;
    return isModuleBarVisible(client) && rectContains(moduleBarRect(client), x, y);
}

bool isDisplayMenuAllowed(const GameClient* client) {
    // These refusals come before the companion pass and hold during it as well.
    if (client->liveViewActive || zoneTransferRunning(client) || client->zoneTransitionTimer > 0)
        return false;
    // The companion pass skips the list of open panels below, so a dialog or docking does not hide
    // the buttons there.
    if (client->companionPass) return true;
    return !(!client->pendingFactionAttacks.empty() || isSlotChooserOpen(client) ||
             client->containerPanelOpen || client->ammunitionWorkshopOpen ||
             client->shipNameDialogOpen || client->saleConfirmOpen || client->squadDialogOpen ||
             client->shipInfoOpen || client->docked || client->astronavOpen ||
             client->zoneChartOpen || client->fieldGuideOpen || client->inCasino);
}

}  // namespace halcyra
