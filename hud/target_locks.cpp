#include "hud/target_locks.h"

#include <algorithm>

#include "client/game_client.h"
#include "hud/contact_list.h"
#include "sim/target_locking.h"

namespace halcyra {

namespace {

// Which contact list the locks refer to: the server's list of one zone instance, or the
// client's own. Ids of one list mean nothing in another.
uint64_t contactListKey(const GameClient* client) {
    if (client->networkStarted && !client->inAlienWreckageField)
        return (uint64_t{1} << 32) | client->network.lockedTargets().instanceId;
    return 0;
}

void clearIfGone(const GameClient* client, ContactRef& ref) {
    if (ref.id != 0 && !findContact(client, ref)) ref = {};
}

}  // namespace

void pruneTargetLocks(GameClient* client) {
    auto& locks = client->lockedTargets;
    const uint64_t key = contactListKey(client);
    if (key != client->lockContactListKey || client->docked || !client->entities[0].alive) {
        client->lockContactListKey = key;
        locks.clear();
    }
    std::erase_if(locks, [client](ContactRef ref) {
        return ref.kind > kContactContainer || !findContact(client, ref);
    });
    clearIfGone(client, client->selectedTarget);
    clearIfGone(client, client->menuTarget);
    syncTargetLocks(client);
}

}  // namespace halcyra
