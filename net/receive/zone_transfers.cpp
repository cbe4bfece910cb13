/*
 * Applies completed state transfers to the client's replicated zone lists. applyStateTransfer
 * picks the handler by kind; a baseline replaces the lists and resets the tick book, and later
 * updates merge into them. An update passes acceptZoneUpdate, has its whole payload validated,
 * raises the floor of its entity kind, loses the records the tick book refuses, and is noted by
 * noteZoneUpdate. Removals stamp the same book, so that late updates cannot bring an entity back.
 * displayedShots combines the shot list with the smoothing offsets that shot updates leave behind.
 */
#include "net/receive/zone_transfers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "net/network_client_impl.h"
#include "net/wire/wire_fields.h"
#include "rules/ship_classes.h"

namespace halcyra {

namespace {

// A shot the server moved further than this between two updates is shown where it is at once.
constexpr float kMaxSmoothedShotJump = 96.0f;
// The value of shot byte 39 that gets a trail; recordShotTrail ignores the others.
constexpr uint8_t kTrailShotKind = 2;
// Trimming in a batch means that the costly erase at the front happens once in 512 appends at the
// limit, not at each one.
constexpr size_t kTrimmedTrailSegments = 512;
constexpr float kNewPilotLimitValue = 285.0f;
constexpr float kShotDisplayRadius = 3.0f;
// Distance between the probes displayedShots makes along a smoothing offset.
constexpr float kShotDisplayStep = 12.0f;

void putF32(std::span<uint8_t> bytes, size_t at, float v) {
    ByteWriter out(bytes.subspan(at, 4));
    out.f32(v);
}

// Serves for other 32-bit fields too, such as the layer code at byte 43 of a pilot record.
template <size_t N>
uint32_t recordId(const std::array<uint8_t, N>& record, size_t at = 0) {
    return recordU32(std::span<const uint8_t>(record), at);
}

// Removes the records with `id` (at `at`) from a held list, keeping the order of the others.
template <size_t N>
void eraseById(std::vector<std::array<uint8_t, N>>& list, uint32_t id, size_t at = 0) {
    std::erase_if(list, [&](const std::array<uint8_t, N>& r) { return recordId(r, at) == id; });
}

// Replaces the record with the same id, or appends it.
template <size_t N>
void upsertById(std::vector<std::array<uint8_t, N>>& list, const std::array<uint8_t, N>& r) {
    // The id is taken from byte 0, so this does not suit ZonePilot records, whose id lies at
    // kZonePilotIdOffset.
    const uint32_t id = recordId(r);
    for (auto& held : list)
        if (recordId(held) == id) {
            held = r;
            return;
        }
    list.push_back(r);
}

// Copies the N-byte records of `list` into `out` when every one passes `valid`.
template <size_t N, typename Valid>
bool readRecords(std::span<const uint8_t> list, std::vector<std::array<uint8_t, N>>& out,
                 Valid valid) {
    return copyIfEveryRecordPasses<N>(list, out, [&](std::span<const uint8_t, N> r) {
        return valid(std::span<const uint8_t>(r));
    });
}

template <size_t N>
bool everyRecordValid(std::span<const uint8_t> list, bool (*valid)(std::span<const uint8_t>)) {
    return everyRecordPasses<N>(list, [&](std::span<const uint8_t, N> r) { return valid(r); });
}

// Takes `count` records of `size` bytes from the reader as one view; a count that would run
// past the payload fails without forming the product in 32 bits.
std::span<const uint8_t> takeList(ByteReader& in, uint64_t count, size_t size) {
    // The counts come from 32-bit fields, so the product with a record size fits in 64 bits.
    if (count * size > in.remaining()) {
        in.view(in.remaining() + 1);  // sets the sticky error
        return {};
    }
    return in.view(static_cast<size_t>(count * size));
}

// On a wrapping axis the result is the shortest signed distance, between -half and half. With half
// 1000, a difference of 1900 becomes -100.
float wrapAxis(float d, bool wraps, float half) {
    return wraps ? std::remainderf(d, 2.0f * half) : d;
}

}  // namespace

// The payload must be exactly the count and its records, so trailing bytes fail as well. A count
// of 0 with nothing after it gives an empty list. `list` is a view into the payload and is set on
// success alone.
bool countedRecordList(std::span<const uint8_t> payload, size_t recordSize,
                       std::span<const uint8_t>& list) {
    ByteReader in(payload);
    const uint64_t count = in.u32();
    if (!in.ok() || payload.size() != 4 + count * recordSize) return false;
    list = payload.subspan(4);
    return true;
}

// Fills `out` only when the whole payload passes. The views in it point into `payload`, which must
// outlive them.
bool parseZoneBaseline(std::span<const uint8_t> payload, ZoneBaselineView& out) {
    ByteReader in(payload);
    ZoneBaselineView v;
    v.instanceId = in.u32();
    v.baselineTick = in.u32();
    // The counts come in the order pilots, ships, shots, wrecks, pickups, effect fields; the size
    // sum and the takeList calls below rely on the same order.
    std::array<uint64_t, 6> counts{};
    for (uint64_t& c : counts)
        c = in.u32();
    if (!in.ok() || v.instanceId == 0 || v.baselineTick == 0) return false;
    const uint64_t expected = kZoneBaselineHeadSize + counts[0] * kZonePilotSize +
                              counts[1] * kReplicatedShipSize + counts[2] * kZoneShotSize +
                              counts[3] * kZoneWreckSize + counts[4] * kZonePickupSize +
                              counts[5] * kZoneEffectFieldSize;
    if (payload.size() != expected) return false;
    v.pilots = takeList(in, counts[0], kZonePilotSize);
    v.ships = takeList(in, counts[1], kReplicatedShipSize);
    v.shots = takeList(in, counts[2], kZoneShotSize);
    v.wrecks = takeList(in, counts[3], kZoneWreckSize);
    v.pickups = takeList(in, counts[4], kZonePickupSize);
    v.effectFields = takeList(in, counts[5], kZoneEffectFieldSize);
    if (!in.ok()) return false;
    // The shot and effect-field validators test only that their instance is non-zero: the
    // baseline belongs to the pending instance, not yet the current one.
    if (!areValidZonePilots(v.pilots) || !areValidReplicatedShips(v.ships) ||
        !areValidZoneShots(v.shots) || !areValidZoneWrecks(v.wrecks) ||
        !areValidZonePickups(v.pickups) || !areValidZoneEffectFields(v.effectFields))
        return false;
    out = v;
    return true;
}

// The three lists stand or fall together: one bad record refuses the whole update and leaves `out`
// as it was.
bool parseSceneryUpdates(std::span<const uint8_t> payload, SceneryUpdateView& out) {
    ByteReader in(payload);
    const uint64_t wrecks = in.u32(), pickups = in.u32(), fields = in.u32();
    if (!in.ok() || payload.size() != 12 + wrecks * kZoneWreckSize + pickups * kZonePickupSize +
                                          fields * kZoneEffectFieldSize)
        return false;
    SceneryUpdateView v;
    v.wrecks = takeList(in, wrecks, kZoneWreckSize);
    v.pickups = takeList(in, pickups, kZonePickupSize);
    v.effectFields = takeList(in, fields, kZoneEffectFieldSize);
    if (!in.ok() || !areValidZoneWrecks(v.wrecks) || !areValidZonePickups(v.pickups) ||
        !areValidZoneEffectFields(v.effectFields))
        return false;
    out = v;
    return true;
}

// Reads the 97 bytes strictly in wire order, so a field added or resized here shifts the ones
// after it and the state offsets in copyPilotStateIntoZonePilot and applyPilotUpdates.
bool isValidPilotState(std::span<const uint8_t> r) {
    if (r.size() != kBaselinePilotSize) return false;
    ByteReader in(r);
    const uint8_t first = in.u8(), pilotState = in.u8(), engine = in.u8();
    const float rateA = in.f32(), rateB = in.f32();
    const uint32_t pilotId = in.u32();
    skipBytes(in, 4);  // last processed flight input: any value
    std::array<float, 5> motion{};
    for (float& f : motion)
        f = in.f32();
    const float spin = in.f32();
    const float shields = in.f32(), hull = in.f32(), third = in.f32();
    const float maxShields = in.f32(), maxHull = in.f32(), maxThird = in.f32();
    const float limit = in.f32();
    skipBytes(in, 8);  // BURST balance
    const float value = in.f32();
    std::array<uint8_t, 4> appearance{};
    in.bytes(appearance);
    const uint8_t hullClass = in.u8();
    const uint16_t cargoUsed = in.u16();
    skipBytes(in, 1);  // flags
    const uint32_t layer = in.u32();
    const uint16_t squad = in.u16();
    // The tests start only after all the reads, because a short record would otherwise be judged
    // on values that were not there.
    if (!in.ok()) return false;
    if (first > 1 || pilotState > 2 || engine > 4 || pilotId == 0) return false;
    if (!finiteIn(rateA, 0, 10.01f) || !finiteIn(rateB, 0, 5.01f)) return false;
    if (!std::all_of(motion.begin(), motion.end(), [](float f) { return std::isfinite(f); }))
        return false;
    if (!(std::isfinite(spin) && std::fabs(spin) < 100) || !std::isfinite(value)) return false;
    // The maxima are checked before the current values, which are then compared with them; a NaN
    // maximum would make that comparison meaningless.
    for (float m : {maxShields, maxHull, maxThird, limit})
        if (!(std::isfinite(m) && m > 0)) return false;
    // The 0.01 of slack lets a full value pass that rounding put slightly above its maximum.
    if (!finiteIn(shields, 0, maxShields + 0.01f) || !finiteIn(hull, 0, maxHull + 0.01f) ||
        !finiteIn(third, 0, maxThird + 0.01f))
        return false;
    if (!std::all_of(appearance.begin(), appearance.end(), [](uint8_t d) { return d < 3; }))
        return false;
    // hullCapacity is consulted only for a class that isRealHullClass has accepted.
    if (!isRealHullClass(hullClass) || static_cast<int32_t>(cargoUsed) > hullCapacity(hullClass))
        return false;
    return isLayerCode(layer) && squad <= 9999;
}

// The bound on byte 24 matters beyond this test: kinds 0 to 5 are the ones the tick book knows,
// and applyEntityRemovals treats what is left after its named cases as an effect field.
bool isValidEntityRemoval(std::span<const uint8_t> r) {
    if (r.size() != kEntityRemovalSize) return false;
    return recordU32(r, 0) != 0 && recordU32(r, 4) != 0 && recordU32(r, 8) != 0 &&
           isWorldPosition(recordF32(r, 16), recordF32(r, 20)) && r[24] <= 5 && r[25] <= 3 &&
           r[26] <= 6;
}

// Starting record for a pilot first met in an update. Bytes not set here are zero, so the name
// stays empty until knownPilotName finds one.
ZonePilot defaultZonePilot(uint32_t pilotId) {
    ZonePilot p{};
    std::span<uint8_t> bytes(p);
    ByteWriter(bytes.subspan(kZonePilotIdOffset, 4)).u32(pilotId);
    bytes[42] = 1;
    ByteWriter(bytes.subspan(43, 4)).u32(kDefaultLayerValue);
    bytes[51] = 1;
    putF32(bytes, 148, kNewPilotLimitValue);
    return p;
}

// Copies by table from the state layout to the differently ordered pilot record. State bytes
// missing from the table, such as the last processed input at 15 and the spin at 39, are not kept.
// Zone id and name are no targets either, so they survive the copy.
void copyPilotStateIntoZonePilot(std::span<const uint8_t, kBaselinePilotSize> s, ZonePilot& p) {
    // {state offset, pilot offset, bytes}: the fields the held pilot record keeps.
    static constexpr std::array<std::array<uint8_t, 3>, 15> kFields = {{
        {1, 0, 1},
        {2, 1, 1},
        {3, 2, 4},
        {7, 6, 4},
        {11, 10, 4},
        {19, 14, 20},  // x, y, velocity, heading
        {43, 132, 8},  // shields, hull
        {55, 140, 8},  // maximum shields, maximum hull
        {67, 148, 4},
        {71, 124, 8},
        {79, 47, 4},
        {83, 38, 4},
        {87, 51, 3},  // hull class, cargo volume used
        {90, 42, 5},  // flags, layer code
        {95, 172, 2},
    }};
    // The entry {19, 14, 20} moves state bytes 19 to 38 to pilot bytes 14 to 33, five floats in
    // one copy. The last entry ends at state byte 97, the end of the record.
    for (const auto& f : kFields)
        std::memcpy(p.data() + f[1], s.data() + f[0], f[2]);
}

// Draws from the position stored in `tracked` to (x, y), so it has to run before the caller
// overwrites or erases the tracked shot.
void addTrailSegment(ObjectUpdates& trails, const TrackedShot& tracked, float x, float y) {
    const std::span<const uint8_t> shot(tracked.shot);
    const float fromX = recordF32(shot, 8), fromY = recordF32(shot, 12);
    // A shot that did not move would leave a segment of no length.
    if (fromX == x && fromY == y) return;
    // At 4096 segments the oldest 512 go, leaving 3584 before the append, so the list does not
    // pass its limit.
    if (trails.segments.size() > kMaxShotTrailSegments - 1)
        trails.segments.erase(trails.segments.begin(),
                              trails.segments.begin() + kTrimmedTrailSegments);
    ShotTrailSegment segment;
    segment.startX = fromX;
    segment.startY = fromY;
    segment.endX = x;
    segment.endY = y;
    segment.layer = recordU32(shot, 35);
    segment.owner = recordU32(shot, 4);
    segment.flag = shot[32];
    segment.squad = recordU16(shot, 45);
    trails.segments.push_back(segment);
}

// Follows a shot from update to update and adds one segment per accepted move. The first sighting
// only stores the position, since there is nothing yet to draw from.
void recordShotTrail(ObjectUpdates& trails, const ZoneShot& shot, uint32_t tick) {
    if (shot[39] != kTrailShotKind) return;
    const uint32_t instance = recordId(shot, kZoneShotInstanceOffset);
    // Shot ids and positions have meaning within one zone instance, so a shot from another
    // instance clears what was tracked and drawn before.
    if (instance != trails.instanceId) {
        trails.trackedShots.clear();
        trails.segments.clear();
        trails.instanceId = instance;
    }
    const uint32_t id = recordId(shot);
    for (TrackedShot& tracked : trails.trackedShots) {
        if (recordId(tracked.shot) != id) continue;
        // A repeated or older tick must not move the stored position, or the trail would double
        // back on itself.
        if (!isSequenceAfter(tick, tracked.tick)) return;
        addTrailSegment(trails, tracked, recordF32(shot, 8), recordF32(shot, 12));
        tracked = {shot, tick, 0.0f};
        return;
    }
    // At 256 shots the one tracked longest is dropped. Its segments stay; if it is updated again,
    // it starts afresh without a line across the gap.
    if (trails.trackedShots.size() >= kMaxTrackedShots)
        trails.trackedShots.erase(trails.trackedShots.begin());
    trails.trackedShots.push_back({shot, tick, 0.0f});
}

// Stops following the shot but leaves its drawn segments in place. With `finalSegment` the trail
// is first extended to the position where the shot ended. A shot that is not tracked is ignored.
void endShotTrail(ObjectUpdates& trails, uint32_t shotId, float x, float y, bool finalSegment) {
    const auto found =
        std::find_if(trails.trackedShots.begin(), trails.trackedShots.end(),
                     [&](const TrackedShot& t) { return recordId(t.shot) == shotId; });
    if (found == trails.trackedShots.end()) return;
    if (finalSegment) addTrailSegment(trails, *found, x, y);
    trails.trackedShots.erase(found);
}

// The name list wins over the roster, and a record whose name field is invalid is passed over
// rather than ending the search. The pointer leads into the matching record, so copy the name
// before either list changes.
const uint8_t* NetworkClient::Impl::knownPilotName(uint32_t pilotId) const {
    for (const PilotNameRecord& r : pilotNameRecords) {
        const std::span<const uint8_t> name(r.data() + 18, kPilotNameFieldBytes);
        if (recordId(r) == pilotId && isValidPilotNameField(name)) return name.data();
    }
    for (const PilotRosterEntry& e : pilotRoster) {
        const std::span<const uint8_t> name(e.data() + 13, kPilotNameFieldBytes);
        if (recordId(e) == pilotId && isValidPilotNameField(name)) return name.data();
    }
    return nullptr;
}

// Moves the floor forward, not back; 0 counts as unset. It then forgets removed entities older
// than the floor, which keeps the book from growing with every entity that ever existed.
void NetworkClient::Impl::raiseEntityFloor(uint8_t kind, uint32_t tick) {
    uint32_t& floor = entitySequences.floorTicks[kind];
    if (floor == 0 || isSequenceAfter(tick, floor)) floor = tick;
    // Dropping these entries loses nothing. With a removal at tick 90 and a floor of 100, an
    // update for tick 95 is refused by the floor alone. A removal at tick 100 stays, because an
    // update for tick 100 passes the floor.
    std::erase_if(entitySequences.entities, [&](const auto& entry) {
        return entry.first.kind == kind && entry.second.live == 0 &&
               isSequenceAfter(floor, entry.second.tick);
    });
}

// Each caller passes the last sequence of its own kind of update, so a newer shot update does not
// make a ship update stale. Refusals here are counted in rejectedStateUpdates; a payload that
// fails its checks later is not.
bool NetworkClient::Impl::acceptZoneUpdate(const TransferHead& head, uint32_t lastTick,
                                           uint32_t floor) {
    if (zoneActive && head.scope == zoneInstanceId &&
        isNewerSequence(head.sequence, lastTick, floor))
        return true;
    ++rejectedStateUpdates;
    return false;
}

// Call this after an update has been applied. `lastTick` is the caller's own counter, while
// newestServerTick is shared by all kinds and moves only forward, even when an older update of
// another kind arrives late.
void NetworkClient::Impl::noteZoneUpdate(uint32_t& lastTick, uint32_t sequence) {
    lastTick = sequence;
    if (isSequenceAfter(sequence, newestServerTick)) newestServerTick = sequence;
    lastSnapshotSequence = newestServerTick;
    snapshotAge = 0;
}

void NetworkClient::Impl::applyStateTransfer(const CompletedTransfer& transfer) {
    // The cast needs no default case: readTransferChunkHead refuses kinds above 13, and each of
    // the fourteen enumerators has its case.
    switch (static_cast<TransferKind>(transfer.head.kind)) {
        case TransferKind::ZoneLayoutImage:
            return applyZoneLayoutTransfer(transfer);
        case TransferKind::ZoneBaseline:
            return applyZoneBaseline(transfer);
        case TransferKind::PilotUpdates:
            return applyPilotUpdates(transfer);
        case TransferKind::ShipUpdates:
            return applyShipUpdates(transfer);
        case TransferKind::ShotUpdates:
            return applyShotUpdates(transfer);
        case TransferKind::SceneryUpdates:
            return applySceneryUpdates(transfer);
        case TransferKind::SensorContactList:
            return applySensorContactList(transfer);
        case TransferKind::EscortMission:
            return applyEscortMissionTransfer(transfer);
        case TransferKind::PilotNameList:
            return applyPilotNameList(transfer);
        case TransferKind::EntityRemovals:
            return applyEntityRemovals(transfer);
        case TransferKind::TargetLocks:
            return applyTargetLocks(transfer);
        case TransferKind::ZoneLayoutDelta:
            return applyZoneLayoutDelta(transfer);
        case TransferKind::ItemDelivery:
            return applyItemDelivery(transfer);
        case TransferKind::RealmHealth:
            return applyRealmHealth(transfer);
    }
}

// Replaces the zone lists wholesale with the server's starting state for the pending instance.
// Parsing comes first, so a rejected baseline leaves the lists and the tick book untouched.
void NetworkClient::Impl::applyZoneBaseline(const CompletedTransfer& transfer) {
    const TransferHead& head = transfer.head;
    // The server may send the baseline only after the layout was acknowledged; one that comes
    // earlier, or for another instance or layout, is not answered at all.
    if (!zoneLayoutPresent || !layoutAcknowledged || head.scope != pendingInstanceId ||
        head.layoutId != zoneLayout.layoutId)
        return;
    ZoneBaselineView baseline;
    if (!parseZoneBaseline(transfer.payload, baseline) || baseline.instanceId != head.scope) {
        // Status 1 tells the server that the baseline was rejected; the early return above sends
        // no answer.
        acknowledgeTransfer(transfer, 1);
        std::fprintf(stderr, "Rejected zone baseline transfer %u for instance %u\n",
                     head.transferId, head.scope);
        std::fflush(stderr);
        return;
    }

    copyRecordList(baseline.pilots, receivedPilots);
    // The own pilot's balance, layer and squad are kept in fields of their own. The loop must run
    // before the record is erased from the list below.
    for (const ZonePilot& pilot : receivedPilots) {
        if (recordId(pilot, kZonePilotIdOffset) != ownPilotId) continue;
        burstBalance = recordU64(pilot, 124);
        currentLayerValue = recordId(pilot, 43);
        ownSquadNumber = recordU16(pilot, 172);
    }
    eraseById(receivedPilots, ownPilotId, kZonePilotIdOffset);
    zonePilots = receivedPilots;
    fillZonePilotNames();

    // The baseline's shots seed the trails with the transfer's sequence as their tick, so the
    // first segment appears when a later shot update moves them.
    copyRecordList(baseline.shots, zoneShots);
    for (const ZoneShot& shot : zoneShots)
        recordShotTrail(objectUpdates, shot, head.sequence);
    copyRecordList(baseline.ships, receivedShips);
    zoneShips = receivedShips;
    copyRecordList(baseline.wrecks, zoneAsteroids);
    copyRecordList(baseline.pickups, zonePickups);
    copyRecordList(baseline.effectFields, zoneEffectFields);
    noteSnapshotObjectsChanged();

    ownPilotFloorTick = baselineTick = baseline.baselineTick;
    // Old ticks say nothing about the new state, so the book is emptied and each kind's floor set
    // to the baseline tick. An update from before the baseline is then refused, even for an entity
    // the book has not seen.
    entitySequences.entities.clear();
    entitySequences.floorTicks.fill(baseline.baselineTick);
    newestServerTick = lastSnapshotSequence = baseline.baselineTick;
    snapshotAge = shipStateAge = pilotStateAge = shotStateAge = 0;
    baselineTransferId = head.transferId;
    baselineHash = head.hash;
    // The baseline counts as applied only when its acknowledgement was handed to the transport,
    // although the lists are already replaced by then.
    if (acknowledgeTransfer(transfer, 0)) baselineApplied = baselineAcknowledged = 1;
}

// Merges pilot states into receivedPilots and routes the own pilot's state to separate fields.
// zonePilots is not changed here.
void NetworkClient::Impl::applyPilotUpdates(const CompletedTransfer& transfer) {
    const TransferHead& head = transfer.head;
    const uint32_t sequence = head.sequence;
    if (!acceptZoneUpdate(head, lastPilotUpdateTick, ownPilotFloorTick)) return;
    std::span<const uint8_t> list;
    // All records are checked before anything is merged, so one bad record drops the update
    // without a partial result.
    if (!countedRecordList(transfer.payload, kBaselinePilotSize, list) ||
        !readRecords<kBaselinePilotSize>(list, baselinePilots, isValidPilotState))
        return;
    // Unfinished older pilot transfers could at best deliver outdated state, so their buffers are
    // released now. `transfer` itself is not in the pending map and stays valid.
    transfers.dropSuperseded(head.kind, head.transferId);
    raiseEntityFloor(kEntityPilot, sequence);

    for (const BaselinePilot& state : baselinePilots) {
        const uint32_t pilotId = recordId(state, kPilotStateIdOffset);
        // The own pilot skips both the tick book and the list. The state is stored whole and
        // marked pending, because it also carries what the replay of flight inputs needs.
        if (pilotId == ownPilotId) {
            ownPilotState = state;
            ownPilotStateTick = sequence;
            ownPilotStatePending = 1;
            burstBalance = recordU64(state, 71);
            currentLayerValue = recordId(state, 91);
            ownSquadNumber = recordU16(state, 95);
            const uint32_t processed = recordId(state, 15);
            // The acknowledgement does not move back. With inputs 41, 42 and 43 held and 42
            // processed, the loop drops 41 and 42 and keeps 43.
            if (isSameOrNewerSequence(processed, acknowledgedInputSequence)) {
                acknowledgedInputSequence = processed;
                // The inputs the server has processed need not be replayed any more.
                while (!sentFlightInputs.empty() &&
                       isSameOrNewerSequence(processed, recordId(sentFlightInputs.front(), 8)))
                    sentFlightInputs.pop_front();
            }
            // The stall ends once the server has processed the input the resync waits for; a
            // resyncSequence of 0 means that none is set.
            if (resyncPending && resyncSequence != 0 &&
                isSameOrNewerSequence(processed, resyncSequence)) {
                resyncPending = 0;
                status.inputSyncStalled = 0;
                resyncSequence = 0;
            }
            continue;
        }
        // Refuses a pilot whose removal is stamped with this tick or a newer one, so a late update
        // does not bring it back.
        if (!acceptEntityTick(kEntityPilot, pilotId, sequence)) continue;
        auto found = std::find_if(
            receivedPilots.begin(), receivedPilots.end(),
            [&](const ZonePilot& p) { return recordId(p, kZonePilotIdOffset) == pilotId; });
        if (found == receivedPilots.end()) {
            receivedPilots.push_back(defaultZonePilot(pilotId));
            // push_back may have moved the storage, so the iterator is taken again.
            found = receivedPilots.end() - 1;
        }
        copyPilotStateIntoZonePilot(state, *found);
        // The state carries no zone id, so it comes from the current layout.
        ByteWriter(std::span<uint8_t>(*found).subspan(34, 4)).u32(zoneLayout.zoneId);
        // Without a known name the record keeps the one it has.
        if (const uint8_t* name = knownPilotName(pilotId))
            std::memcpy(found->data() + kZonePilotNameOffset, name, kPilotNameFieldBytes);
    }
    noteZoneUpdate(lastPilotUpdateTick, sequence);
    pilotStateAge = 0;
}

// Takes either a full list, which replaces the received ships, or a partial one, which is merged
// by id. Both use baselineShips as scratch space.
void NetworkClient::Impl::applyShipUpdates(const CompletedTransfer& transfer) {
    const TransferHead& head = transfer.head;
    const uint32_t sequence = head.sequence;
    if (!acceptZoneUpdate(head, lastShipUpdateTick, baselineTick)) return;
    std::span<const uint8_t> list;
    if (!countedRecordList(transfer.payload, kReplicatedShipSize, list) ||
        !readRecords<kReplicatedShipSize>(list, baselineShips, isValidReplicatedShip))
        return;
    raiseEntityFloor(kEntityShip, sequence);
    // Whatever the tick book refuses leaves the scratch list here, so the code below can take its
    // records as current.
    std::erase_if(baselineShips, [&](const ReplicatedShip& s) {
        return !acceptEntityTick(kEntityShip, recordId(s), sequence);
    });
    // Has to be read before the end of the method sets shipStateAge back to 0.
    const bool shipsStale = shipStateAge >= 0.35f;
    transfers.dropSuperseded(head.kind, head.transferId);

    if (head.flags & kShipFullListFlag) {
        // A full list still keeps a ship the server restated more recently than this list.
        for (const ReplicatedShip& held : receivedShips) {
            // With a held ship stamped live at tick 120 and a list of sequence 118, the list's
            // record was refused above, so the held one is added back. That refusal is also why
            // the ship cannot appear twice.
            const auto entry = entitySequences.entities.find({kEntityShip, recordId(held)});
            if (entry != entitySequences.entities.end() && entry->second.live &&
                isSequenceAfter(entry->second.tick, sequence))
                baselineShips.push_back(held);
        }
        receivedShips.assign(baselineShips.begin(), baselineShips.end());
    } else {
        // Ships that a partial list does not mention stay as they are; they leave through removals
        // or a full list.
        for (const ReplicatedShip& ship : baselineShips)
            upsertById(receivedShips, ship);
    }
    // After 0.35 seconds or more without ship state the shown positions are too old to build on,
    // so they take the received ones outright.
    if (shipsStale) zoneShips = receivedShips;
    noteZoneUpdate(lastShipUpdateTick, sequence);
    shipStateAge = pilotStateAge = shotStateAge = 0;
}

// Merges shots by id and works out how far each drawn shot must be from the server's new position
// so that the picture does not jump. displayedShots adds that offset when drawing.
void NetworkClient::Impl::applyShotUpdates(const CompletedTransfer& transfer) {
    const TransferHead& head = transfer.head;
    const uint32_t sequence = head.sequence;
    if (!acceptZoneUpdate(head, lastShotUpdateTick, baselineTick)) return;
    std::span<const uint8_t> list;
    if (!countedRecordList(transfer.payload, kZoneShotSize, list) ||
        !readRecords<kZoneShotSize>(list, baselineShots, isValidZoneShot))
        return;
    raiseEntityFloor(kEntityShot, sequence);
    std::erase_if(baselineShots, [&](const ZoneShot& s) {
        return !acceptEntityTick(kEntityShot, recordId(s), sequence);
    });
    shotStateAge = 0;
    transfers.dropSuperseded(head.kind, head.transferId);

    const bool wrapsX = zoneLayout.flags & kLayoutWrapX, wrapsY = zoneLayout.flags & kLayoutWrapY;
    for (const ZoneShot& r : baselineShots) {
        // The trail keeps its own copy of the last position, so it follows the server's positions
        // and not the smoothed ones.
        recordShotTrail(objectUpdates, r, sequence);
        const uint32_t id = recordId(r);
        const auto held = std::find_if(zoneShots.begin(), zoneShots.end(),
                                       [&](const ZoneShot& s) { return recordId(s) == id; });
        if (held == zoneShots.end()) {
            // A new shot has not been drawn anywhere yet, so there is nothing to smooth.
            zoneShots.push_back(r);
            continue;
        }
        // The drawn shot eases from where it was shown to the server's position, unless it
        // jumped far or turned back: then it is shown where the server says at once.
        ShotTrailOffset& offset = shotTrails[id];
        // Shown position minus new server position. A shot held at x 100 with offset 5 and now
        // reported at 98 gets dx 7, and 98 + 7 is again the 105 it was drawn at. Wrapping keeps a
        // shot that crossed the edge from seeming to jump the whole zone.
        const float dx = wrapAxis(recordF32(*held, 8) + offset.x - recordF32(r, 8), wrapsX,
                                  zoneLayout.halfWidth);
        const float dy = wrapAxis(recordF32(*held, 12) + offset.y - recordF32(r, 12), wrapsY,
                                  zoneLayout.halfHeight);
        // The dot product of old and new motion; zero or less means a turn of a right angle or
        // more, or no motion.
        const float along =
            recordF32(*held, 16) * recordF32(r, 16) + recordF32(*held, 20) * recordF32(r, 20);
        // Compares squares, so the limit is 96 * 96 = 9216. Both tests are written negated so that
        // a NaN also clears the offset.
        if (!(along > 0) || !(dx * dx + dy * dy < kMaxSmoothedShotJump * kMaxSmoothedShotJump))
            offset = {};
        else
            offset = {dx, dy};
        *held = r;
    }
    noteZoneUpdate(lastShotUpdateTick, sequence);
}

// Merges wrecks, pickups and effect fields from one payload. Records that the update leaves out
// stay; applyEntityRemovals takes them away.
void NetworkClient::Impl::applySceneryUpdates(const CompletedTransfer& transfer) {
    const TransferHead& head = transfer.head;
    const uint32_t sequence = head.sequence;
    if (!acceptZoneUpdate(head, lastSceneryUpdateTick, baselineTick)) return;
    SceneryUpdateView scenery;
    if (!parseSceneryUpdates(transfer.payload, scenery)) return;
    // One routine for the three kinds, each with its own scratch list, held list and floor. An
    // empty list still raises the floor of its kind, since the update covers all three.
    const auto apply = [&](std::span<const uint8_t> list, auto& scratch, auto& held, uint8_t kind) {
        copyRecordList(list, scratch);
        raiseEntityFloor(kind, sequence);
        std::erase_if(
            scratch, [&](const auto& r) { return !acceptEntityTick(kind, recordId(r), sequence); });
        for (const auto& r : scratch)
            upsertById(held, r);
    };
    apply(scenery.wrecks, sceneryWrecks, zoneAsteroids, kEntityWreck);
    apply(scenery.pickups, sceneryPickups, zonePickups, kEntityPickup);
    apply(scenery.effectFields, sceneryEffectFields, zoneEffectFields, kEntityEffectField);
    noteSnapshotObjectsChanged();
    noteZoneUpdate(lastSceneryUpdateTick, sequence);
}

// Stamps entities in the tick book and takes removed ones out of the lists. The stamp outlives the
// entity, which is what makes acceptEntityTick refuse late updates for it.
void NetworkClient::Impl::applyEntityRemovals(const CompletedTransfer& transfer) {
    const TransferHead& head = transfer.head;
    const uint32_t sequence = head.sequence;
    // Unlike the other updates, a sequence equal to the last one is let in; the stamps per entity
    // below sort out repeated records.
    if (!zoneActive || head.scope != zoneInstanceId ||
        !isSameOrNewerSequence(sequence, lastRemovalTick))
        return;
    std::span<const uint8_t> list;
    // Checked as a whole before the loop, so no record is applied from a list that contains a bad
    // one.
    if (!countedRecordList(transfer.payload, kEntityRemovalSize, list) ||
        !everyRecordValid<kEntityRemovalSize>(list, isValidEntityRemoval))
        return;
    transfers.dropSuperseded(head.kind, head.transferId);

    for (size_t at = 0; at < list.size(); at += kEntityRemovalSize) {
        EntityRemoval r;
        std::memcpy(r.data(), list.data() + at, kEntityRemovalSize);
        const uint32_t removalSequence = recordId(r, 0), entityTick = recordId(r, 4);
        const uint32_t id = recordId(r, 8);
        const uint8_t kind = r[24], action = r[25], cause = r[26];
        EntitySequence& entry = entitySequences.entities[{kind, id}];
        // The validator demands a non-zero entity tick, so 0 marks an entry just created by the
        // lookup. If the entry holds tick 50 from removal 7, a record with tick 49 is skipped, as
        // is tick 50 from removal 6 or 7, while tick 50 from removal 8 applies.
        const bool stamped = entry.tick != 0;
        // A stamp older than the one held, or the same entity tick from an older removal, is
        // late news.
        if (stamped && ((entityTick != entry.tick && !isSequenceAfter(entityTick, entry.tick)) ||
                        (entityTick == entry.tick && entry.removalSequence != 0 &&
                         !isSequenceAfter(removalSequence, entry.removalSequence))))
            continue;
        entry.tick = entityTick;
        entry.removalSequence = removalSequence;
        // Actions 0 and 1 confirm the entity as live and only stamp it; 2 and 3 take it out of the
        // lists.
        entry.live = action < 2 ? 1 : 0;
        if (action < 2) continue;

        const float x = recordF32(r, 16), y = recordF32(r, 20);
        switch (kind) {
            case kEntityPilot:
                // Received and shown list are separate copies, so the pilot must leave both.
                eraseById(receivedPilots, id, kZonePilotIdOffset);
                eraseById(zonePilots, id, kZonePilotIdOffset);
                break;
            case kEntityShip:
                eraseById(receivedShips, id);
                eraseById(zoneShips, id);
                break;
            case kEntityShot: {
                // The trail is extended to the reported end point for action 3, unless the cause
                // is 6; otherwise it stops at the last known position.
                endShotTrail(objectUpdates, id, x, y, action == 3 && cause != 6);
                // Looked up before the erase below, because the test reads byte 34 of the shot.
                const auto shot =
                    std::find_if(zoneShots.begin(), zoneShots.end(),
                                 [&](const ZoneShot& s) { return recordId(s) == id; });
                // Only a shot that ends in a hit leaves something for the effects to show.
                if (action == 3 && shot != zoneShots.end() && (*shot)[34] != 0 && cause != 1 &&
                    cause != 6)
                    queueDestroyedObject(r);
                eraseById(zoneShots, id);
                break;
            }
            case kEntityWreck:
                eraseById(zoneAsteroids, id);
                noteSnapshotObjectsChanged();
                break;
            case kEntityPickup:
                eraseById(zonePickups, id);
                noteSnapshotObjectsChanged();
                break;
            // Only kind 5, effect fields, can arrive here, since isValidEntityRemoval refuses
            // higher kinds.
            default:
                eraseById(zoneEffectFields, id);
                noteSnapshotObjectsChanged();
                break;
        }
    }
    // Only the sequence counters advance; snapshotAge keeps running, because removals bring no
    // fresh entity state.
    lastRemovalTick = sequence;
    if (isSequenceAfter(sequence, newestServerTick)) newestServerTick = sequence;
}

// Builds the list to draw from the server's shots plus their smoothing offsets, leaving zoneShots
// itself unchanged. The returned reference is to one reused list, which the next call overwrites.
const std::vector<ZoneShot>& NetworkClient::displayedShots() const {
    Impl& s = *impl_;
    s.displayedShotList.assign(s.zoneShots.begin(), s.zoneShots.end());
    const ZoneLayout& layout = s.zoneLayout;
    const bool wrapsX = layout.flags & kLayoutWrapX, wrapsY = layout.flags & kLayoutWrapY;
    for (ZoneShot& shot : s.displayedShotList) {
        const auto offset = s.shotTrails.find(recordId(shot));
        if (offset == s.shotTrails.end()) continue;
        const float dx = offset->second.x, dy = offset->second.y;
        const float x = recordF32(shot, 8), y = recordF32(shot, 12);
        // An offset of length 30 gives ceil(30 / 12) = 3 probes, 10 apart. The minimum of 1 keeps
        // the division below defined when the offset is zero.
        const int steps =
            std::max(1, static_cast<int>(std::ceil(std::hypot(dx, dy) / kShotDisplayStep)));
        bool blocked = false;
        // Probes from the server's position out to the smoothed one and stops at the first
        // contact.
        for (int i = 1; i <= steps && !blocked; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            blocked = layout.touchesAnyRaster(x + dx * t, y + dy * t, kShotDisplayRadius);
        }
        // A shot whose way is blocked is drawn at the server's position, so smoothing does not
        // show it inside or beyond an obstacle.
        if (blocked) continue;
        // Adding the offset may push the shot past the edge of a wrapping zone, so the sum is
        // brought back into range.
        putF32(shot, 8, wrapAxis(x + dx, wrapsX, layout.halfWidth));
        putF32(shot, 12, wrapAxis(y + dy, wrapsY, layout.halfHeight));
    }
    return s.displayedShotList;
}

}  // namespace halcyra
