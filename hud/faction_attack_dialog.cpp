#include "hud/faction_attack_dialog.h"

#include <algorithm>

#include "client/game_client.h"
#include "hud/contact_list.h"
#include "net/request_formats.h"
#include "sim/target_locking.h"

namespace halcyra {

namespace {

constexpr uint8_t kSlotOrder = 1;

}  // namespace

bool queueFactionAttackConfirmation(GameClient* client,
                                    MessageImage<MessageType::TargetLockRequest>& request) {
    if (request[kTargetLockCountOffset] < 1 || request[kTargetLockSlotOrderOffset] != kSlotOrder)
        return false;
    const ContactRef target = targetLockRequestEntry(request, 0);
    const SensorContact* contact = findContact(client, target);
    if (contact == nullptr || contact->factionShip == 0 || isMarkedHostileInZone(client))
        return false;
    if (target.id == client->confirmedFactionTarget.id &&
        target.kind == client->confirmedFactionTarget.kind) {
        request[kTargetLockConfirmedOffset] = 1;
        return false;
    }
    // Held until the pilot answers; one order per weapon slot, so a second press of the same
    // slot does not stack a second attack behind the dialog.
    client->factionAttackZoneInstance = client->zoneInstanceId;
    const uint8_t slot = request[kTargetLockSlotOffset];
    const bool held =
        std::any_of(client->pendingFactionAttacks.begin(), client->pendingFactionAttacks.end(),
                    [slot](const TargetLockRequestImage& order) {
                        return order[kTargetLockSlotOffset] == slot;
                    });
    if (!held) client->pendingFactionAttacks.push_back(request);
    return true;
}

}  // namespace halcyra
