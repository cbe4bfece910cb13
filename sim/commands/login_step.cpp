/*
 * Turns a press on the login form into a login, a pilot creation or a switch between the two, and
 * sets the starting quantity for a selected inventory stack. The quantity step keeps the last
 * entry key and cargo hash in the client, so repeated calls leave the pilot's own choice alone.
 */
#include "sim/commands/login_step.h"

#include <algorithm>

#include "client/game_client.h"
#include "frontend/login_flow.h"
#include "frontend/login_panel.h"
#include "station/inventory/inventory_list.h"

namespace halcyra {

namespace {

// Back to an empty login form in creation mode: nothing typed survives, and with the name empty
// the name field takes the keyboard.
void startPilotCreation(GameClient* client) {
    client->pilotNameText.clear();
    clearLoginForm(client, "ENTER PILOT CREDENTIALS");
}

}  // namespace

void loginFormButton(GameClient* client, int32_t button) {
    const bool creating = client->frontEndState == kFrontEndCreatePilot;
    if (button == kLoginConfirmButton) {
        if (creating)
            loginWithPassword(client, 1);
        else
            loginWithDevicePasskey(client);
        return;
    }
    if (button != kLoginSwitchButton) return;
    if (creating) {
        clearLoginForm(client, "PILOT LOGIN REQUIRED");
    } else if (client->loginFormMode == kLoginFormNameEntry) {
        promptUniquePilotName(client);
    } else {
        startPilotCreation(client);
    }
}

void refreshSelectedStackQuantity(GameClient* client, const InventoryEntry& entry) {
    const int32_t key = inventoryEntryKey(client, entry);
    const uint64_t hash = currentCargoHash(client);
    // Both values must match: the same key under a changed cargo hash takes the stack's quantity
    // anew.
    if (key == client->quantityEntryKey && hash == client->quantityCargoHash) return;
    client->quantityEntryKey = key;
    client->quantityCargoHash = hash;
    // An entry that reports 0 still starts at 1.
    client->selectedQuantity =
        static_cast<int32_t>(std::max<uint32_t>(1, inventoryEntryQuantity(entry)));
}

}  // namespace halcyra
