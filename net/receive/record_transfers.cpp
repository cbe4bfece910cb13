/*
 * Validates completed record transfers and installs them in the network client's held state. The
 * apply methods share one order: scope first, with a sequence or transfer id where one is
 * compared, then the size and contents of the records, and only then the held state. A refused
 * transfer therefore returns early and leaves the earlier state in place. An item delivery differs
 * at the end, as it is turned into a ship update message and queued.
 */
#include "net/receive/record_transfers.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "net/messages/economy_messages.h"
#include "net/messages/zone_messages.h"
#include "net/network_client_impl.h"
#include "net/receive/zone_transfers.h"
#include "net/wire/wire_fields.h"
#include "rules/ship_record.h"

namespace halcyra {

namespace {

// 255 marks an unknown value, so 100 and 255 pass while 101 and 254 fail.
bool percentageOrUnknown(uint8_t v) {
    return v <= 100 || v == 255;
}

// The payload of a kind whose list holds exactly one record.
bool singleRecord(std::span<const uint8_t> payload, size_t size, std::span<const uint8_t>& out) {
    std::span<const uint8_t> list;
    // An empty list and a list of two records both fail here, and out is written only on success.
    if (!countedRecordList(payload, size, list) || list.size() != size) return false;
    out = list;
    return true;
}

}  // namespace

bool isValidPilotNameRecord(std::span<const uint8_t> r) {
    // The size comes first because the reads below use fixed offsets.
    if (r.size() != kPilotNameRecordSize) return false;
    ByteReader in(r.subspan(38));
    // The reader starts at byte 38, so the number capped at 9999 is the last two bytes of the
    // 40-byte record.
    return recordU32(r, 0) != 0 && r[12] <= 3 && isLayerCode(recordU32(r, 14)) && r[37] == 0 &&
           in.u16() <= 9999;
}

bool isValidTargetLockEntry(std::span<const uint8_t> e) {
    if (e.size() != kTargetLockEntrySize) return false;
    const uint8_t kind = e[contact_record::kKind];
    const float range = recordF32(e, contact_record::kRange);
    ByteReader value(e.subspan(contact_record::kDistance));
    if (recordU32(e, contact_record::kId) == 0 ||
        !std::isfinite(recordF32(e, contact_record::kX)) ||
        !std::isfinite(recordF32(e, contact_record::kY)))
        return false;
    // The second test makes the lower bound exclusive, so a radius of exactly 0 is refused.
    if (!finiteIn(recordF32(e, contact_record::kRadius), 0, 10000) ||
        !(recordF32(e, contact_record::kRadius) > 0))
        return false;
    if (!finiteMagnitude(recordF32(e, contact_record::kHeading), 100) || !finiteIn(range, 0, 16000))
        return false;
    // Only kind 0 may carry a range; an entry of kind 1 to 3 must have it at 0.
    if (kind != 0 && range != 0) return false;
    if (value.u16() > 16000 || kind > 3 || e[27] > 21) return false;
    for (size_t at : {28, 29, 30, 31, 32, 34})
        if (e[at] > 2) return false;
    if (!percentageOrUnknown(e[35]) || !percentageOrUnknown(e[36]) || !percentageOrUnknown(e[37]))
        return false;
    return e[61] == 0 && e[contact_record::kFactionShip] <= 1 &&
           e[contact_record::kDisposition] <= 4;
}

bool isValidRealmHealthRecord(std::span<const uint8_t> r, uint32_t heldSequence) {
    if (r.size() != kRealmHealthSize) return false;
    const uint32_t sequence = recordU32(r, 0);
    // A record with sequence 0 is refused, which lets a held sequence of 0 stand for no record to
    // compare with.
    if (sequence == 0 || (heldSequence != 0 && !isSequenceAfter(sequence, heldSequence)))
        return false;
    // {offset, low bound} of the floats at 4 to 31 and 35 to 54; 4 and 28 have an upper bound.
    static constexpr std::array<std::pair<uint8_t, float>, 12> kLowBounds = {{
        {4, 0},
        {8, 0},
        {12, 0},
        {16, -1},
        {20, 0},
        {24, 0},
        {28, 0},
        {35, 0},
        {39, 0},
        {43, 0},
        {47, 0},
        {51, 0},
    }};
    for (const auto& [at, low] : kLowBounds)
        if (!finiteIn(recordF32(r, at), low, kMaxFinite)) return false;
    // The loop checked these two only against their low bound and kMaxFinite; their tighter upper
    // limits are applied here.
    if (recordF32(r, 4) > 200 || recordF32(r, 28) > 100) return false;
    return r[32] <= 2 && r[33] <= 2 && r[34] <= 2;
}

RealmHealthFigures readRealmHealth(const RealmHealthRecord& record) {
    // Nothing is range-checked here; applyRealmHealth validates a record before storing it. Three
    // single bytes at 32 to 34 push the later floats to odd offsets, and the last read covers
    // bytes 55 to 62.
    const std::span<const uint8_t> r(record);
    RealmHealthFigures f;
    f.realStepsPerSecond = recordF32(r, 4);
    f.stepP95Ms = recordF32(r, 8);
    f.lateStepsPercent = recordF32(r, 12);
    f.motionGapMs = recordF32(r, 16);
    f.mainCpuMsPerSecond = recordF32(r, 20);
    f.saveAgeMs = recordF32(r, 24);
    f.saveQueueMs = recordF32(r, 28);
    f.simulationLevel = r[32];
    f.networkLevel = r[33];
    f.savingLevel = r[34];
    f.realmFrameMaxMs = recordF32(r, 35);
    f.simulationMs = recordF32(r, 39);
    f.replicationMs = recordF32(r, 43);
    f.saveWorkerMs = recordF32(r, 47);
    f.realmQueueMs = recordF32(r, 51);
    f.saveFailures = recordU64(r, 55);
    return f;
}

void NetworkClient::Impl::applySensorContactList(const CompletedTransfer& transfer) {
    const TransferHead& head = transfer.head;
    if (head.scope != zoneInstanceId ||
        !isNewerSequence(head.sequence, contactsSequence, baselineTick))
        return;
    std::span<const uint8_t> list;
    // One bad entry refuses the whole list, so sensorContacts never holds part of a transfer.
    if (!countedRecordList(transfer.payload, kSensorContactSize, list) ||
        !everyRecordPasses<kSensorContactSize>(
            list, [](std::span<const uint8_t, 20> e) { return isValidSensorContactEntry(e); }))
        return;
    // This waits until the list has passed, so a refused transfer supersedes nothing.
    transfers.dropSuperseded(head.kind, head.transferId);
    copyRecordList(list, sensorContacts);
    contactsSequence = head.sequence;
}

void NetworkClient::Impl::applyEscortMissionTransfer(const CompletedTransfer& transfer) {
    const TransferHead& head = transfer.head;
    if (head.scope != zoneInstanceId ||
        !isNewerSequence(head.sequence, escortMissionSequence, baselineTick))
        return;
    std::span<const uint8_t> record;
    // The held array's own size sets the record size, which keeps the copy below within both
    // buffers.
    if (!singleRecord(transfer.payload, escortMission.size(), record) ||
        !isValidEscortMissionStatus(record))
        return;
    transfers.dropSuperseded(head.kind, head.transferId);
    std::memcpy(escortMission.data(), record.data(), escortMission.size());
    escortMissionPresent = 1;
    escortMissionSequence = head.sequence;
}

void NetworkClient::Impl::applyPilotNameList(const CompletedTransfer& transfer) {
    const TransferHead& head = transfer.head;
    // Names are not tied to a zone instance: the scope is a fixed constant and no sequence is
    // compared, so each valid list replaces the held one.
    if (head.scope != kPilotNameListScope) return;
    std::span<const uint8_t> list;
    if (!countedRecordList(transfer.payload, kPilotNameRecordSize, list) ||
        !everyRecordPasses<kPilotNameRecordSize>(
            list, [](std::span<const uint8_t, 40> r) { return isValidPilotNameRecord(r); }))
        return;
    transfers.dropSuperseded(head.kind, head.transferId);
    copyRecordList(list, pilotNameRecords);
    // Pilot records carry their own copy of the name, so records already held must be filled again
    // from the new list.
    fillZonePilotNames();
}

void NetworkClient::Impl::applyTargetLocks(const CompletedTransfer& transfer) {
    const TransferHead& head = transfer.head;
    // Order is judged by transfer id here, against the id stored with the held locks, and not by
    // the head's sequence.
    if (head.scope != zoneInstanceId || !isSequenceAfter(head.transferId, lockedTargets.transferId))
        return;
    // The new locks are built aside and moved in last, so a failure in the entries or the
    // duplicate check leaves lockedTargets untouched.
    TargetLocks locks;
    locks.transferId = head.transferId;
    locks.instanceId = head.scope;
    std::span<const uint8_t> list;
    if (locks.transferId == 0 || locks.instanceId == 0 ||
        !countedRecordList(transfer.payload, kTargetLockEntrySize, list) ||
        !copyIfEveryRecordPasses<kTargetLockEntrySize>(
            list, locks.entries,
            [](std::span<const uint8_t, 64> e) { return isValidTargetLockEntry(e); }))
        return;
    // A target appears once per target kind: {kind, id} pairs, sorted, must not repeat.
    std::vector<uint64_t> keys;
    keys.reserve(locks.entries.size());
    // The kind goes above the 32-bit id: kind 1 with id 5 gives 0x100000005 and kind 2 with id 5
    // gives 0x200000005, so the two may coexist.
    for (const TargetLockEntry& e : locks.entries)
        keys.push_back(static_cast<uint64_t>(e[26]) << 32 | recordU32(e, 0));
    // Sorting puts equal keys side by side, which adjacent_find needs to see every repeat.
    std::sort(keys.begin(), keys.end());
    if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) return;
    transfers.dropSuperseded(head.kind, head.transferId);
    lockedTargets = std::move(locks);
}

void NetworkClient::Impl::applyItemDelivery(const CompletedTransfer& transfer) {
    const TransferHead& head = transfer.head;
    // An equal sequence is let through too, so a further delivery with the last accepted sequence
    // is still queued.
    if (!zoneActive || head.scope != zoneInstanceId ||
        !isSameOrNewerSequence(head.sequence, lastItemDeliverySequence))
        return;
    std::span<const uint8_t> list;
    // The limit of 50 also keeps the count within the uint8_t cast below.
    if (!countedRecordList(transfer.payload, kItemRecordSize, list) ||
        list.size() / kItemRecordSize > kMaxDeliveredItems)
        return;
    ShipRecord ship;
    ActiveShipUpdateMessage image = defaultMessageImage<MessageType::ActiveShipUpdate>();
    // This is a view into image, so the encoded ship written through it later lands in the message
    // itself.
    const std::span<uint8_t> shipBytes =
        std::span<uint8_t>(image).subspan(kActiveShipUpdateShipOffset, kShipRecordSize);
    // Starting from the default image's ship leaves the fields other than the cargo at their
    // defaults.
    decodeShipRecord(shipBytes, ship);
    ship.cargoCount = static_cast<uint8_t>(list.size() / kItemRecordSize);
    for (size_t i = 0; i < ship.cargoCount; ++i) {
        const ItemRecord item =
            decodeItemRecord(list.subspan(i * kItemRecordSize).first<kItemRecordSize>());
        // One invalid item drops the delivery before the sequence is recorded or anything is
        // queued.
        if (!item.isValid(true)) return;
        ship.cargo[i] = item;
    }
    lastItemDeliverySequence = head.sequence;
    const auto encoded = encodeShipRecord(ship);
    std::copy(encoded.begin(), encoded.end(), shipBytes.begin());
    // The sequence goes to byte 8 and the zone instance to byte 12; the pilot id follows
    // separately at byte 20.
    ByteWriter ids(std::span<uint8_t>(image).subspan(8, 16));
    ids.u32(head.sequence);
    ids.u32(zoneInstanceId);
    ByteWriter(std::span<uint8_t>(image).subspan(20, 4)).u32(ownPilotId);
    image[1408] = 1;
    image[1409] = 1;
    activeShipUpdates.push_back(image);
}

void NetworkClient::Impl::applyRealmHealth(const CompletedTransfer& transfer) {
    const TransferHead& head = transfer.head;
    if (head.scope != zoneInstanceId) return;
    std::span<const uint8_t> record;
    // The held sequence is read from the first four bytes of the held record, so the copy below
    // also updates what the next record is compared with.
    if (!singleRecord(transfer.payload, kRealmHealthSize, record) ||
        !isValidRealmHealthRecord(record, recordU32(realmHealth, 0)))
        return;
    std::memcpy(realmHealth.data(), record.data(), kRealmHealthSize);
    // The steady clock is unaffected by wall clock changes, so this time suits measuring elapsed
    // time; refused records do not touch it.
    lastStateTransferTime =
        static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count());
}

}  // namespace halcyra
