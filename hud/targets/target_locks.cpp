#include "hud/targets/target_locks.h"

#include <algorithm>

#include "client/game_client.h"
#include "hud/targets/contact_list.h"
#include "hud/targets/target_list.h"
#include "render/ui/panel_rects.h"
#include "sim/combat/target_locking.h"

namespace halcyra {

namespace {

// Which contact list the locks refer to: the server's list of one zone instance, or the
// client's own of its instance. Ids of one list mean nothing in another.
uint64_t contactListKey(const GameClient* client) {
    if (client->networkStarted && !client->inAlienWreckageField)
        return (uint64_t{1} << 32) | client->network.lockedTargets().instanceId;
    return client->localContactInstance;
}

// Locks, the selection and the list's state start again: the server forgets them as well, so
// nothing is sent. A confirmed faction attack does not carry over into the next zone, dock or
// ship.
void resetTargetLocks(GameClient* client, uint64_t key) {
    client->lockContactListKey = key;
    client->lockedTargets.clear();
    client->selectedTarget = {};
    client->pressedLockRef = {};
    client->sentTargetLocks.clear();
    client->menuTarget = {};
    client->menuPressedItem = -1;  // a press on a menu item goes with the menu
    client->targetListScroll = 0;
    client->confirmedFactionTarget = {};
}

}  // namespace

void pruneTargetLocks(GameClient* client) {
    const uint64_t key = contactListKey(client);
    if (key != client->lockContactListKey || client->docked || client->spectatorView ||
        !client->entities[0].alive)
        resetTargetLocks(client, key);
    // The server takes contact kinds 0-3 only; a lock of another kind could never be sent.
    std::erase_if(client->lockedTargets, [client](ContactRef ref) {
        return ref.kind > kContactContainer || !findContact(client, ref);
    });
    if (!isContactLocked(client, client->selectedTarget)) client->selectedTarget = {};
    syncTargetLocks(client);
    if (client->menuTarget.id != 0 &&
        (!findContact(client, client->menuTarget) || !worldInputAllowed(client))) {
        client->menuTarget = {};
        client->menuPressedItem = -1;
    }
    clampTargetListScroll(client);
}

}  // namespace halcyra
