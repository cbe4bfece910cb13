/*
 * Keeps the own lock list and the weapon slots' targets in step with the server. Changes to the
 * locks edit the list and then send it whole if it differs from the last copy sent, while a slot
 * order travels in the same kind of request with the slot-order byte set. A slot order may be held
 * back for the faction-attack dialog; the flush checks it again and sends it once confirmed. The
 * contact's id and kind together identify a target throughout, and id 0 means none.
 */
#include "sim/combat/target_locking.h"

#include <algorithm>
#include <limits>

#include "client/game_client.h"
#include "hud/faction_attack_dialog.h"
#include "hud/targets/contact_list.h"
#include "hud/targets/target_locks.h"
#include "render/ui/panel_rects.h"
#include "rules/byte_codec.h"
#include "rules/frequency_layers.h"
#include "rules/item_kinds.h"
#include "rules/ship_classes.h"
#include "sim/events/own_ship_state_sync.h"
#include "sim/modules/module_activation.h"
#include "sim/notices.h"
#include "station/active_ship_record.h"

namespace halcyra {

namespace {

constexpr float kNoticeSeconds = 2.0f;
constexpr float kSlotFeedbackSeconds = 2.0f;
constexpr size_t kOwnShipLockRevisionOffset = 109;
// Only squad numbers from 1 to 9999 can match the own squad.
constexpr uint16_t kSquadNumberLimit = 10000;
// A lock the server still counts down never shows as done before the server says so.
constexpr float kShortestLockSeconds = 0.1f;

// Writes the lowest byte first whatever the machine's own byte order, so 0x01020304 is stored as
// 04 03 02 01.
void storeU32(TargetLockRequestImage& image, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i)
        image[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The server's lock revision of the own ship, echoed in every lock request.
uint32_t ownShipLockRevision(const GameClient* client) {
    return loadU32At(client->network.appliedOwnShipState(), kOwnShipLockRevisionOffset);
}

// Order counts: the same contacts in another order are a different list and are sent again.
bool sameLockList(const std::vector<ContactRef>& a, const std::vector<ContactRef>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// Aggressive pilots and machine ships first, then rocks, containers and structures, then the
// calm ships.
int lockNextClass(const GameClient* client, const SensorContact& c) {
    if (c.kind != kContactMachineShip && c.kind != kContactPilot) return 1;
    const bool aggressive = c.disposition == kHostilityAggressive ||
                            c.hostility == kHostilityAggressive || c.threat == kHostilityAggressive;
    // Lower classes are preferred. A ship with hostility 1, or one inside a harmonic field, falls
    // to class 2 even if another of its fields reads aggressive.
    if (c.hostility != 1 && aggressive && !isInHarmonicField(client, WorldPoint{c.x, c.y}))
        return 0;
    return 2;
}

}  // namespace

TargetLockRequestImage makeTargetLockRequest(const GameClient* client, uint8_t slotOrder,
                                             uint8_t slot, std::span<const ContactRef> entries) {
    TargetLockRequestImage image = defaultMessageImage<MessageType::TargetLockRequest>();
    storeU32(image, kTargetLockStateOffset, ownShipLockRevision(client));
    image[kTargetLockSlotOrderOffset] = slotOrder;
    image[kTargetLockSlotOffset] = slot;
    // Entries beyond the limit are left out without a sign to the caller, and the count byte
    // always agrees with what was written.
    const size_t count = std::min(entries.size(), kTargetLockRequestEntryLimit);
    image[kTargetLockCountOffset] = static_cast<uint8_t>(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = kTargetLockEntriesOffset + i * kTargetLockRequestEntrySize;
        storeU32(image, at, entries[i].id);
        image[at + 4] = entries[i].kind;
    }
    return image;
}

uint8_t targetLockRequestCount(const TargetLockRequestImage& request) {
    return request[kTargetLockCountOffset];
}

ContactRef targetLockRequestEntry(const TargetLockRequestImage& request, size_t index) {
    // Guards the read against the image's end only; an index between the carried count and the
    // limit still returns the bytes that stand there.
    if (index >= kTargetLockRequestEntryLimit) return {};
    const size_t at = kTargetLockEntriesOffset + index * kTargetLockRequestEntrySize;
    return ContactRef{loadU32At(request, at), request[at + 4]};
}

void syncTargetLocks(GameClient* client) {
    if (sameLockList(client->lockedTargets, client->sentTargetLocks)) return;
    TargetLockRequestImage request = makeTargetLockRequest(client, 0, 0, client->lockedTargets);
    // The copy is updated only after a successful send, so after a failure the lists still differ
    // and the next call tries again.
    if (client->network.sendTargetLocks(request)) client->sentTargetLocks = client->lockedTargets;
}

int32_t targetLockSlot(const GameClient* client, ContactRef ref) {
    const auto& locks = client->lockedTargets;
    for (size_t i = 0; i < locks.size(); ++i)
        if ((locks[i] == ref)) return static_cast<int32_t>(i) + 1;
    return 0;
}

bool isContactLocked(const GameClient* client, ContactRef ref) {
    return targetLockSlot(client, ref) != 0;
}

float lockSecondsRemaining(const GameClient* client, ContactRef ref) {
    // Inside the wreckage field the locks are the client's own, as they are offline.
    if (!client->networkStarted || client->inAlienWreckageField) return 0.0f;
    const OwnShipStateImage& state = client->ownShipState;
    // A state from another zone instance says nothing about locks here, so it is passed over and
    // the full acquisition time below applies.
    if (ownShipStateInstance(state) == client->zoneInstanceId) {
        for (const OwnShipLockEntry& entry : ownShipLockEntries(state)) {
            if (entry.target.id == 0 || !(entry.target == ref)) continue;
            // Not "> 0": a NaN from the server reads as a lock that holds.
            if (!(entry.seconds > 0.0f)) return 0.0f;
            // The entry holds the seconds as of the state's arrival, so its age is taken off: 3.0
            // s received 1.2 s ago gives 1.8, and 1.0 s received 1.5 s ago gives the floor of 0.1.
            return std::max(entry.seconds - client->ownShipStateAge, kShortestLockSeconds);
        }
    }
    ShipRecord record;
    return buildActiveShipRecord(client, record).targetAcquisitionTime();
}

int32_t weaponsAssignedTo(const GameClient* client, ContactRef ref) {
    if (ref.id == 0) return 0;  // free slots hold id 0
    int32_t count = 0;
    // Mining lasers store just an asteroid id, so the kind is settled by this branch and only the
    // ids are compared.
    if (ref.kind == kContactAsteroid) {
        for (const MiningLaserState& laser : client->miningLasers)
            count += laser.asteroidId == ref.id ? 1 : 0;
        return count;
    }
    for (ContactRef target : client->weaponTargets)
        count += (target == ref) ? 1 : 0;
    return count;
}

void toggleTargetLock(GameClient* client, ContactRef ref) {
    // Pruning comes first so that both the search and the capacity check see the pruned list.
    pruneTargetLocks(client);
    // The server takes contact kinds 0-3 only; a lock it refuses would hold the list unsent.
    if (ref.kind > kContactContainer || !findContact(client, ref)) return;
    auto& locks = client->lockedTargets;
    const auto it =
        std::find_if(locks.begin(), locks.end(), [ref](ContactRef r) { return (r == ref); });
    if (it != locks.end()) {
        locks.erase(it);
        if ((client->selectedTarget == ref)) client->selectedTarget = {};
        syncTargetLocks(client);
        return;
    }
    const int capacity = activeShipMaxTargetLocks(client);
    // Compared as signed numbers; a full list refuses the new lock and drops none of the old ones.
    if (static_cast<int64_t>(locks.size()) >= capacity) {
        postNotice(client,
                   "SENSOR CAPACITY " + std::to_string(capacity) + " · UNTARGET AN OBJECT FIRST",
                   kNoticeSeconds);
        return;
    }
    locks.push_back(ref);
    client->selectedTarget = ref;
    syncTargetLocks(client);
}

void lockNextTarget(GameClient* client) {
    if (!worldInputAllowed(client)) return;
    pruneTargetLocks(client);
    if (static_cast<int64_t>(client->lockedTargets.size()) >= activeShipMaxTargetLocks(client)) {
        postNotice(client, "TARGET LOCK CAPACITY FULL", kNoticeSeconds);
        return;
    }
    const bool asteroids = isMiningLaserFitted(client);
    const SensorContact* best = nullptr;
    int bestClass = std::numeric_limits<int>::max();
    for (const SensorContact& c : currentContacts(client)) {
        if (c.kind > kContactContainer) continue;
        if (c.kind == kContactAsteroid && !asteroids) continue;
        if (isContactLocked(client, ContactRef{c.id, c.kind})) continue;
        const int cls = lockNextClass(client, c);
        // Class decides first, then distance, kind and id, so the choice does not depend on the
        // order of the contacts: an aggressive ship at 900 beats a rock at 100, and of two rocks
        // equally far the lower id wins.
        const bool better =
            !best || cls < bestClass ||
            (cls == bestClass &&
             std::tie(c.distance, c.kind, c.id) < std::tie(best->distance, best->kind, best->id));
        if (better) {
            best = &c;
            bestClass = cls;
        }
    }
    if (!best) {
        postNotice(client, "NO NEW TARGET IN SENSOR RANGE", kNoticeSeconds);
        return;
    }
    // Locked contacts were skipped above, so this toggle adds a lock and does not release one.
    toggleTargetLock(client, ContactRef{best->id, best->kind});
}

void fireWeaponSlot(GameClient* client, int32_t row, bool retarget) {
    if (!worldInputAllowed(client)) return;
    if (row < 0 || row >= shipClass(client->activeShipClass).slotCount ||
        row >= static_cast<int32_t>(kModuleSlotCount))
        return;
    const size_t r = static_cast<size_t>(row);
    const ModuleSlot& slot = client->moduleSlots[r];
    // A slot with a request still open takes no further order, which keeps repeated key presses
    // from sending it twice.
    if (!slot.present || !isWeaponKind(slot.kind) || client->slotRequestState[r] != 0) return;

    const ContactRef current = client->weaponTargets[r];
    const ContactRef selected = client->selectedTarget;
    // A free slot engages the selection. An engaged slot moves only when retarget is set and the
    // selection differs; in the remaining cases the call releases it, for example when its own
    // target is still selected.
    const bool engage = current.id == 0 || (retarget && !(current == selected));
    if (engage) {
        if (selected.id != 0 && selected.kind == kContactContainer) {
            postNotice(client, "CONTAINER · APPROACH AND OPEN", kNoticeSeconds);
            return;
        }
        if (selected.id == 0 || !isContactLocked(client, selected) ||
            !findContact(client, selected)) {
            client->slotFeedbackTimer[r] = kSlotFeedbackSeconds;
            postNotice(client, "SELECT A TOP TARGET CARD FIRST", kNoticeSeconds);
            return;
        }
    }
    // The lock list goes out before the order, so the server can already know the lock when the
    // order names its target.
    syncTargetLocks(client);
    // An order without entries tells the server to release the slot.
    const std::span<const ContactRef> entries =
        engage ? std::span<const ContactRef>(&selected, 1) : std::span<const ContactRef>();
    TargetLockRequestImage order =
        makeTargetLockRequest(client, 1, static_cast<uint8_t>(row), entries);
    // Once the dialog has taken the order nothing is marked as requested here; the flush does that
    // when it sends the order.
    if (queueFactionAttackConfirmation(client, order)) return;
    if (!client->network.sendTargetLocks(order)) {
        client->slotFeedbackTimer[r] = kSlotFeedbackSeconds;
        postNotice(client, "WEAPON LINK NOT READY", kNoticeSeconds);
        return;
    }
    // 1 marks an open engage request and -1 an open release, set only after the send succeeded.
    client->slotRequestState[r] = engage ? 1 : -1;
    client->slotRequestedTarget[r] = engage ? selected : ContactRef{};
    if (!engage) client->slotFeedbackTimer[r] = kSlotFeedbackSeconds;
}

void flushQueuedTargetLockRequests(GameClient* client) {
    // The queue is emptied before any check, so an order that fails a check or its send is dropped
    // and not tried again.
    std::vector<TargetLockRequestImage> held = std::move(client->pendingFactionAttacks);
    client->pendingFactionAttacks.clear();
    client->factionAttackSelection = -1;
    client->factionAttackDialogOpen = 0;
    const ZoneEntity& own = client->entities[0];
    if (client->factionAttackZoneInstance != client->zoneInstanceId || client->docked ||
        !own.alive || !client->network.isZoneActive())
        return;
    for (TargetLockRequestImage& order : held) {
        const uint8_t slot = order[kTargetLockSlotOffset];
        const ContactRef target = targetLockRequestEntry(order, 0);
        // A slot order may only name the slots a ship has; an image that says otherwise was not
        // built by the slot engagement and is dropped.
        if (slot >= kModuleSlotCount || targetLockRequestCount(order) == 0) continue;
        if (!isContactLocked(client, target) || !findContact(client, target)) continue;
        // The lock revision may have moved on while the dialog was open, so the copy gets the
        // current one along with the confirmed mark.
        TargetLockRequestImage resend = order;
        storeU32(resend, kTargetLockStateOffset, ownShipLockRevision(client));
        resend[kTargetLockConfirmedOffset] = 1;
        if (!client->network.sendTargetLocks(resend)) continue;
        client->slotRequestState[slot] = 1;
        client->slotRequestedTarget[slot] = target;
        // With several orders sent, the target of the last one remains as the confirmed target.
        client->confirmedFactionTarget = target;
    }
}

// The exemptions stand above the forced answer: in escort mode, or for the own squad, the result
// is false even with force set. Otherwise only a frequency layer not labelled SECURE makes a squad
// hostile.
bool isSquadHostile(const GameClient* client, uint16_t squad, bool force) {
    if (client->escortMode) return false;
    if (squad != 0 && squad < kSquadNumberLimit && squad == client->network.ownSquadNumber())
        return false;
    if (force) return true;
    const int32_t layer = client->currentZoneKind;
    if (!isFrequencyLayer(layer)) return false;
    return frequencyLayerTable[static_cast<size_t>(layer)].securityLabel != "SECURE";
}

bool isHostilePilot(const GameClient* client, uint32_t pilotId, bool force, uint16_t squad) {
    if (pilotId == client->network.ownPilotId()) return false;
    if (force) return true;
    // The training arena is passed on as force, so escort mode and the own squad still exempt a
    // pilot there, whereas this method's own force flag has already returned true above.
    return isSquadHostile(client, squad, client->trainingArenaActive != 0);
}

bool isMarkedHostileInZone(const GameClient* client) {
    const JurisdictionStatusImage* status = client->network.jurisdictionStatus();
    if (!status) return false;
    // A status kept from another zone instance does not count, even if its mark is set.
    return loadU32At(*status, 12) == client->zoneInstanceId && (*status)[40] != 0;
}

}  // namespace halcyra
