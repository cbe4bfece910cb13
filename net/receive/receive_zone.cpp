// Receive steps of the zone lists and zone events: snapshots, single entities restated or
// removed between snapshots, shots, the roster, sensor contacts, the zone feature and events.

#include <algorithm>

#include "net/receive/receive_steps.h"
#include "net/receive/replicated_lists.h"
#include "net/receive/zone_transfers.h"
#include "net/wire/wire_fields.h"

namespace halcyra {

namespace {

using T = MessageType;

// Keeps the zone's ships, shots and contacts consistent when full snapshots and messages about
// single entities arrive interleaved. A snapshot rebuilds the lists; between snapshots,
// entityUpdate restates a ship, entityEvent removes one and shotFired adds a shot. The pairs in
// shipUpdateTicks and removedShips remember what happened to a ship, so that an older snapshot or
// contact list cannot undo it. This works because snapshot sequences and entity ticks are compared
// on one scale. The sequences of the single messages are separate and serve only to order messages
// of the same type.
constexpr size_t kOwnPilotBalanceOffset = 124;
constexpr size_t kOwnPilotLayerOffset = 43;
constexpr size_t kOwnPilotSquadOffset = 172;
constexpr size_t kShotOwnerOffset = 4;
constexpr size_t kShotLifeOffset = 24;
constexpr size_t kContactKindOffset = 12;
constexpr size_t kContactFlagsOffset = 13;
constexpr size_t kContactLayerOffset = 14;
constexpr uint8_t kContactKindShip = 1;
constexpr size_t kShipExtraStateOffset = 48;
constexpr size_t kShipLayerOffset = 42;

// Ships, shots and contacts all begin with their id, so one reader serves the three record types.
template <size_t N>
uint32_t recordId(const std::array<uint8_t, N>& record) {
    return loadU32<0>(std::span<const uint8_t, N>(record));
}

// Kinds outside this set leave the ship lists alone and are at most queued for the reader of
// entityEvents.
bool isShipRemovalKind(uint8_t kind) {
    return kind == 1 || kind == 3 || kind == 8;
}

// The pointer goes into the vector, so it must not be used after a push_back or an erase on the
// same list.
ShipTick* findShipTick(std::vector<ShipTick>& list, uint32_t id) {
    const auto found =
        std::find_if(list.begin(), list.end(), [id](const ShipTick& t) { return t.id == id; });
    return found == list.end() ? nullptr : &*found;
}

void eraseShipTick(std::vector<ShipTick>& list, uint32_t id) {
    std::erase_if(list, [id](const ShipTick& t) { return t.id == id; });
}

// Adds {id, tick}, or moves the id's pair to `tick` (only forward when `onlyNewer`).
void recordShipTick(std::vector<ShipTick>& list, uint32_t id, uint32_t tick, bool onlyNewer) {
    // With 100 held, a tick of 90 leaves 100 in place when onlyNewer is set and replaces it with
    // 90 when it is not.
    if (ShipTick* held = findShipTick(list, id)) {
        if (!onlyNewer || isSequenceAfter(tick, held->tick)) held->tick = tick;
        return;
    }
    list.push_back(ShipTick{id, tick});
}

bool holdsShip(const std::vector<ReplicatedShip>& ships, uint32_t id) {
    return std::any_of(ships.begin(), ships.end(),
                       [id](const ReplicatedShip& s) { return recordId(s) == id; });
}

// Pairs the snapshot made obsolete: not newer than it, about a ship it no longer lists.
void pruneShipTicks(std::vector<ShipTick>& list, uint32_t sequence,
                    const std::vector<ReplicatedShip>& ships) {
    // With snapshot 200, a pair at tick 190 goes if its ship is not listed and stays if it is. A
    // pair at 210 stays either way, because the snapshot is too old to speak for it.
    std::erase_if(list, [&](const ShipTick& t) {
        return !isSequenceAfter(t.tick, sequence) && !holdsShip(ships, t.id);
    });
}

float shotLife(const ZoneShot& shot) {
    return loadF32<kShotLifeOffset>(std::span<const uint8_t, kZoneShotSize>(shot));
}

// A held shot takes the snapshot's record but keeps its owner, and the shorter of the two lives.
void mergeShots(std::vector<ZoneShot>& held, const std::vector<ZoneShot>& received) {
    for (const ZoneShot& shot : received) {
        const uint32_t id = recordId(shot);
        const auto found = std::find_if(held.begin(), held.end(),
                                        [id](const ZoneShot& s) { return recordId(s) == id; });
        if (found == held.end()) {
            held.push_back(shot);
            continue;
        }
        // Taking the smaller value means a snapshot can shorten a shot's life but never lengthen
        // it: 0.4 s held against 0.6 s received stays 0.4 s.
        const float life = std::min(shotLife(*found), shotLife(shot));
        // The merge starts from the received record and then puts back the held owner bytes and
        // the chosen life, so position and the remaining fields come from the snapshot.
        ZoneShot merged = shot;
        std::copy_n(found->begin() + kShotOwnerOffset, 4, merged.begin() + kShotOwnerOffset);
        ByteWriter(std::span<uint8_t>(merged).subspan(kShotLifeOffset)).f32(life);
        *found = merged;
    }
    // Held shots that the snapshot does not list are dropped. Those appended above are listed by
    // definition and survive, and an empty snapshot list empties the held one.
    std::erase_if(held, [&](const ZoneShot& s) {
        const uint32_t id = recordId(s);
        return std::none_of(received.begin(), received.end(),
                            [id](const ZoneShot& r) { return recordId(r) == id; });
    });
}

template <typename F>
void forEachShipContact(std::vector<SensorContactEntry>& contacts, uint32_t id, F apply) {
    // The kind is tested along with the id, so a contact of another kind that carries the same
    // number is left alone.
    for (SensorContactEntry& contact : contacts)
        if (contact[kContactKindOffset] == kContactKindShip && recordId(contact) == id)
            apply(contact);
}

}  // namespace

void NetworkClient::Impl::Receive::zoneSnapshot(Impl& net, Bytes message) {
    ZoneSnapshotContent& snapshot = net.receivedSnapshot;
    if (!decodeZoneSnapshot(message, snapshot)) return;
    const uint32_t sequence = snapshot.head.sequence;
    // The instance must equal the current one; unlike the steps that use isZoneInstanceAccepted,
    // this test does not consider the pending zone. It comes before the lists are touched.
    if (snapshot.head.instanceId != net.zoneInstanceId) return;
    if (!isNewerSequence(sequence, net.lastSnapshotSequence, net.newestServerTick)) return;

    net.receivedPilots.clear();
    for (const ZonePilot& pilot : snapshot.pilots) {
        const std::span<const uint8_t, kZonePilotSize> p(pilot);
        // The own pilot is kept out of receivedPilots; its record feeds the balance, layer value
        // and squad number instead.
        if (loadU32<kZonePilotIdOffset>(p) != net.ownPilotId) {
            net.receivedPilots.push_back(pilot);
            continue;
        }
        net.burstBalance = loadU64<kOwnPilotBalanceOffset>(p);
        net.currentLayerValue = loadU32<kOwnPilotLayerOffset>(p);
        net.ownSquadNumber = loadU16<kOwnPilotSquadOffset>(p);
    }

    // A ship restated by an EntityUpdate after this snapshot was taken keeps its newer state.
    net.receivedShips.clear();
    for (const ReplicatedShip& ship : snapshot.ships) {
        const uint32_t id = recordId(ship);
        if (const ShipTick* update = findShipTick(net.shipUpdateTicks, id)) {
            if (isSequenceAfter(update->tick, sequence)) continue;
            // Here the snapshot has caught up with the update: for an update at tick 210, snapshot
            // 220 already contains it, so the pair is finished and the snapshot's record is taken.
            eraseShipTick(net.shipUpdateTicks, id);
        }
        net.receivedShips.push_back(ship);
        // A snapshot may still list a ship whose removal has been received. The mark must follow
        // the push_back, because it is set on the record in that list.
        if (findShipTick(net.removedShips, id)) markShipDestroyed(net.receivedShips, id);
    }
    // Pruning waits until receivedShips is complete, since being listed there decides whether a
    // pair stays.
    pruneShipTicks(net.shipUpdateTicks, sequence, net.receivedShips);
    pruneShipTicks(net.removedShips, sequence, net.receivedShips);

    net.lastSnapshotSequence = sequence;
    // The snapshot's sequence is also its server tick, which is why it can be stored here and
    // compared with entity ticks above.
    net.newestServerTick = sequence;
    net.snapshotAge = 0;
    // Shots are merged where the other object lists are replaced, because a held shot has an owner
    // and a remaining life that the snapshot's record must not overwrite.
    mergeShots(net.zoneShots, snapshot.shots);
    net.zoneAsteroids.assign(snapshot.wrecks.begin(), snapshot.wrecks.end());
    net.zonePickups.assign(snapshot.pickups.begin(), snapshot.pickups.end());
    net.zoneEffectFields.assign(snapshot.effectFields.begin(), snapshot.effectFields.end());
    // The notice comes last, when all the lists above already show the new snapshot.
    net.noteSnapshotObjectsChanged();
}

void NetworkClient::Impl::Receive::entityEvent(Impl& net, Bytes message) {
    if (!isValidEntityEvent(message) ||
        !isZoneInstanceAccepted(message, T::EntityEvent, net.zoneInstanceId, net.pendingInstanceId))
        return;
    const auto m = fixedView<T::EntityEvent>(message);
    const uint32_t sequence = sequenceOf(m);
    if (!isSequenceAfter(sequence, net.entityEventSequence)) return;
    net.entityEventSequence = sequence;
    const uint8_t kind = loadU8<12>(m);
    const uint32_t id = loadU32<13>(m);
    const uint32_t tick = loadU32<21>(m);
    raiseNewestServerTick(net.newestServerTick, tick);
    if (isShipRemovalKind(kind)) {
        // The removal is entered in the tick book under its own tick, the same book that
        // entityUpdate asks before it accepts a ship record.
        markEntityRemoved(net.entitySequences, kEntityKindShip, id, tick);
        // Both ship lists are marked because entityUpdate writes to both; marking one would leave
        // the ship live in the other.
        markShipDestroyed(net.zoneShips, id);
        markShipDestroyed(net.receivedShips, id);
        // A ship's update pair gives way to a removal pair. The removal tick only moves forward,
        // so an older removal that arrives late does not set it back.
        eraseShipTick(net.shipUpdateTicks, id);
        recordShipTick(net.removedShips, id, tick, true);
        forEachShipContact(net.sensorContacts, id, [](SensorContactEntry& contact) {
            // Only bit 0 is cleared and the other flags stay: 0x07 becomes 0x06. The contact
            // itself remains in the list.
            contact[kContactFlagsOffset] &= static_cast<uint8_t>(~1u);
        });
    }
    // The own pilot's kind-0 event restates what the own ship already shows.
    if (kind == 0 && id == net.ownPilotId) return;
    // Removals are queued as well as applied. The early return above cannot skip a removal, since
    // kind 0 is not a removal kind.
    queueImage<T::EntityEvent>(net.entityEvents, m);
}

void NetworkClient::Impl::Receive::shotFired(Impl& net, Bytes message) {
    if (!isValidShotFired(message) ||
        !isZoneInstanceAccepted(message, T::ShotFired, net.zoneInstanceId, net.pendingInstanceId))
        return;
    const auto m = fixedView<T::ShotFired>(message);
    const uint32_t sequence = sequenceOf(m);
    if (!isSequenceAfter(sequence, net.shotSequence)) return;
    // The gate moves before the tick book is asked, so a stale shot still advances it.
    net.shotSequence = sequence;
    const uint32_t tick = loadU32<12>(m);
    raiseNewestServerTick(net.newestServerTick, tick);
    ZoneShot shot;
    // The shot record starts at offset 16 of the message and has the same layout as a shot in a
    // snapshot, so it can be stored without conversion.
    std::copy_n(m.begin() + 16, kZoneShotSize, shot.begin());
    const uint32_t id = recordId(shot);
    // A zone holds at most the shots a snapshot lists: a new one past them is a flood, kept
    // neither in the list every frame moves nor in the tick book.
    if (net.zoneShots.size() >= kMaxSnapshotShots && net.isShotIdAbsent(id)) return;
    // The tick book is asked after the limit test, because accepting a tick enters the shot in it.
    if (!halcyra::acceptEntityTick(net.entitySequences, kEntityKindShot, id, tick)) return;
    // The trail is recorded for a shot that is already held too, for example one that a snapshot
    // listed first.
    recordShotTrail(net.objectUpdates, shot, tick);
    // A held shot is not added twice, and its record stays as it is.
    if (net.isShotIdAbsent(id)) net.zoneShots.push_back(shot);
}

void NetworkClient::Impl::Receive::entityUpdate(Impl& net, Bytes message) {
    if (!isValidEntityUpdate(message) ||
        !isZoneInstanceAccepted(message, T::EntityUpdate, net.zoneInstanceId,
                                net.pendingInstanceId))
        return;
    const auto m = fixedView<T::EntityUpdate>(message);
    const uint32_t sequence = sequenceOf(m);
    if (!isSequenceAfter(sequence, net.entityUpdateSequence)) return;
    // The gate moves before the later tests, so an update of a removed ship still advances it.
    net.entityUpdateSequence = sequence;
    const uint32_t tick = loadU32<12>(m);
    raiseNewestServerTick(net.newestServerTick, tick);
    ReplicatedShip ship;
    // The ship record starts at offset 20, so its id is the four bytes there.
    std::copy_n(m.begin() + 20, kReplicatedShipSize, ship.begin());
    const uint32_t id = recordId(ship);
    // The removal is asked first: a late update of a removed ship must not mark it live again
    // in the tick book.
    if (!net.isRemovedShipAbsent(id)) return;
    // Likewise for ships: a new ship past the most a snapshot lists is a flood, and every frame
    // walks the ship lists.
    if (net.receivedShips.size() >= kMaxSnapshotShips && !holdsShip(net.receivedShips, id)) return;
    if (!halcyra::acceptEntityTick(net.entitySequences, kEntityKindShip, id, tick)) return;
    // Both lists take the record, so the ship's new state shows in the current list and in the one
    // built from the last snapshot.
    upsertShipRecord(net.zoneShips, ship);
    upsertShipRecord(net.receivedShips, ship);
    // The tick book has just accepted this tick, so the pair is set without a second comparison.
    recordShipTick(net.shipUpdateTicks, id, tick, false);
    const std::span<const uint8_t, kReplicatedShipSize> s(ship);
    // The contact's flags are the ship's with bits 1 and 2 cleared, and bit 0 of the extra state
    // moved into bit 1. Ship flags 0x07 with extra state 1 give 0x01 | 0x02 = 0x03; with extra
    // state 0 they give 0x01.
    const uint8_t flags = static_cast<uint8_t>((loadU8<kReplicatedShipFlagsOffset>(s) & ~0x06u) |
                                               ((loadU8<kShipExtraStateOffset>(s) & 1u) << 1));
    forEachShipContact(net.sensorContacts, id, [&](SensorContactEntry& contact) {
        // Ship and contact both hold x and y at offsets 4 to 11, while the layer moves from offset
        // 42 to 14. The contact thus follows the ship until the next contact list arrives.
        std::copy_n(ship.begin() + 4, 8, contact.begin() + 4);  // x and y
        contact[kContactFlagsOffset] = flags;
        std::copy_n(ship.begin() + kShipLayerOffset, 4, contact.begin() + kContactLayerOffset);
    });
}

void NetworkClient::Impl::Receive::pilotRoster(Impl& net, Bytes message) {
    PilotRosterContent& roster = net.receivedRoster;
    if (!decodePilotRoster(message, roster)) return;
    if (!isSequenceAfter(roster.sequence, net.rosterSequence)) return;
    net.rosterSequence = roster.sequence;
    net.pilotRoster.assign(roster.entries.begin(), roster.entries.end());
    // Names are filled after the roster is replaced, and for both pilot lists, since a snapshot
    // rebuilds receivedPilots from records of its own.
    halcyra::fillZonePilotNames(net.zonePilots, net.receivedPilots, net.pilotNameRecords,
                                net.pilotRoster);
}

void NetworkClient::Impl::Receive::sensorContacts(Impl& net, Bytes message) {
    SensorContactsContent& received = net.receivedContacts;
    if (!decodeSensorContacts(message, received)) return;
    if (received.instanceId != net.zoneInstanceId) return;
    if (!isNewerSequence(received.sequence, net.contactsSequence, net.newestServerTick)) return;
    net.contactsSequence = received.sequence;
    // The received list is corrected before it replaces the held one, so a contact list sent
    // before a removal cannot set bit 0 again for that ship.
    for (SensorContactEntry& contact : received.contacts)
        if (contact[kContactKindOffset] == kContactKindShip &&
            findShipTick(net.removedShips, recordId(contact)))
            contact[kContactFlagsOffset] &= static_cast<uint8_t>(~1u);
    net.sensorContacts.assign(received.contacts.begin(), received.contacts.end());
}

void NetworkClient::Impl::Receive::zoneFeature(Impl& net, Bytes message) {
    if (!isZoneInstanceAccepted(message, T::ZoneFeature, net.zoneInstanceId,
                                net.pendingInstanceId) ||
        !isValidZoneFeature(message))
        return;
    const auto m = fixedView<T::ZoneFeature>(message);
    const uint32_t sequence = sequenceOf(m);
    // Until a feature is held there is no sequence to compare with, so the first one is taken
    // whatever its number.
    if (net.zoneFeaturePresent && !isSequenceAfter(sequence, net.zoneFeatureSequence)) return;
    copyImage<T::ZoneFeature>(m, net.zoneFeature);
    net.zoneFeatureSequence = sequence;
    net.zoneFeaturePresent = 1;
}

void NetworkClient::Impl::Receive::zoneEntryGranted(Impl& net, Bytes message) {
    if (!isFixedMessage(message, T::ZoneEntryGranted)) return;
    const auto m = fixedView<T::ZoneEntryGranted>(message);
    // A grant with a zero in any of these four fields is dropped before receiveZoneEntryGranted
    // can act on it.
    if (loadU32<8>(m) == 0 || loadU32<12>(m) == 0 || loadU32<16>(m) == 0 || loadU32<20>(m) == 0)
        return;
    net.receiveZoneEntryGranted(message);
}

bool NetworkClient::Impl::Receive::receiveZoneEvent(Impl& net, Bytes message) {
    if (!isValidZoneEvent(message) ||
        !isZoneInstanceAccepted(message, T::ZoneEvent, net.zoneInstanceId, net.pendingInstanceId))
        return false;
    const auto m = fixedView<T::ZoneEvent>(message);
    const uint32_t sequence = sequenceOf(m);
    if (!isSequenceAfter(sequence, net.zoneEventSequence)) return false;
    // The gate moves only for an event that is then queued, so true from this step also means that
    // the sequence advanced.
    net.zoneEventSequence = sequence;
    queueImage<T::ZoneEvent>(net.zoneEvents, m);
    return true;
}

}  // namespace halcyra
