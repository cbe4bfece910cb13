// Receive steps of the own pilot: its id, hits and awards, relocation, the server's state of the
// own ship, hangar and rift results, ship records, stored assets, flags and bookmarks.

#include "net/messages/pilot_messages.h"
#include "net/receive/receive_steps.h"
#include "net/requests/flight_input_history.h"

namespace halcyra {

namespace {

using T = MessageType;

// Applies messages about the own pilot and its ship, and queues or holds them for the rest of the
// client. pilotIdentity sets ownPilotId, which the hit, award, relocation and active ship steps
// compare with the message, so those are dropped until the id is known. Flags, bookmarks and ship
// state are held as single images whose own sequence decides what is newer, while one-time results
// go into queues. A relocation reaches furthest: besides being queued, it resets the tick floor
// and the flight input history.
constexpr size_t kBookmarksAcceptedOffset = 12;
constexpr size_t kCalibrationStateOffset = 131;
constexpr size_t kCalibrationTokenOffset = 140;

}  // namespace

void NetworkClient::Impl::Receive::pilotIdentity(Impl& net, Bytes message) {
    if (!isFixedMessage(message, T::PilotIdentity)) return;
    // There is no sequence test, so a later identity message overwrites the id at once, and the
    // steps that compare pilots follow it from then on.
    net.ownPilotId = loadU32<8>(fixedView<T::PilotIdentity>(message));
}

void NetworkClient::Impl::Receive::ownShipHit(Impl& net, Bytes message) {
    if (!isValidOwnShipHit(message)) return;
    const auto m = fixedView<T::OwnShipHit>(message);
    // The pilot and zone tests stand before the sequence test, so a hit on someone else cannot
    // move ownShipHitSequence.
    if (loadU32<12>(m) != net.ownPilotId ||
        !isZoneInstanceAccepted(message, T::OwnShipHit, net.zoneInstanceId, net.pendingInstanceId))
        return;
    const uint32_t sequence = sequenceOf(m);
    if (!isSequenceAfter(sequence, net.ownShipHitSequence)) return;
    net.ownShipHitSequence = sequence;
    // The amount is added up here and not queued, so a refused hit must have returned by now.
    // Accepted hits of 2.5 and 1.5 raise the sum by 4.0.
    net.valueAwardSum += loadF32<24>(m);
}

void NetworkClient::Impl::Receive::resourceAward(Impl& net, Bytes message) {
    if (!isValidResourceAward(message)) return;
    const auto m = fixedView<T::ResourceAward>(message);
    if (loadU32<12>(m) != net.ownPilotId ||
        !isZoneInstanceAccepted(message, T::ResourceAward, net.zoneInstanceId,
                                net.pendingInstanceId))
        return;
    const uint32_t sequence = sequenceOf(m);
    if (!isSequenceAfter(sequence, net.resourceAwardSequence)) return;
    net.resourceAwardSequence = sequence;
    queueImage<T::ResourceAward>(net.resourceAwards, m);
}

void NetworkClient::Impl::Receive::burstAward(Impl& net, Bytes message) {
    if (!isValidBurstAward(message)) return;
    const auto m = fixedView<T::BurstAward>(message);
    // No zone instance is tested: the balance belongs to the pilot and not to a zone.
    if (loadU32<12>(m) != net.ownPilotId) return;
    const uint32_t sequence = sequenceOf(m);
    if (!isSequenceAfter(sequence, net.burstAwardSequence)) return;
    net.burstAwardSequence = sequence;
    net.burstBalance = loadU64<16>(m);
    queueImage<T::BurstAward>(net.burstAwards, m);
}

void NetworkClient::Impl::Receive::riftEntryResult(Impl& net, Bytes message) {
    if (!isValidRiftEntryResult(message)) return;
    const auto m = fixedView<T::RiftEntryResult>(message);
    // Only the answer to the last transit request sent counts; an earlier one is stale.
    if (loadU32<8>(m) != net.transitRequestCounter) return;
    // The match is by equality, not by order: with the counter at 7, an answer carrying 6 is
    // dropped and one carrying 7 is queued.
    queueImage<T::RiftEntryResult>(net.riftEntryResults, m);
}

void NetworkClient::Impl::Receive::hangarStoreResult(Impl& net, Bytes message) {
    if (!isValidHangarStoreResult(message)) return;
    // Neither a sequence nor a pilot is tested, so valid results are queued in the order they
    // arrive.
    queueImage<T::HangarStoreResult>(net.hangarStoreResults,
                                     fixedView<T::HangarStoreResult>(message));
}

void NetworkClient::Impl::Receive::shipRecordUpdate(Impl& net, Bytes message) {
    if (!isValidShipRecordUpdate(message)) return;
    queueImage<T::ShipRecordUpdate>(net.shipRecordUpdates, fixedView<T::ShipRecordUpdate>(message));
}

void NetworkClient::Impl::Receive::pilotFlagsState(Impl& net, Bytes message) {
    if (!isValidPilotFlagsState(message)) return;
    const auto m = fixedView<T::PilotFlagsState>(message);
    // The first flags message is taken without a comparison, because the held image has no
    // received sequence until pilotFlagsPresent is set.
    if (net.pilotFlagsPresent &&
        !isPilotFlagsSequenceAccepted(sequenceOf(m), sequenceOf(heldView(net.pilotFlagsState))))
        return;
    copyImage<T::PilotFlagsState>(m, net.pilotFlagsState);
    net.pilotFlagsPresent = 1;
}

void NetworkClient::Impl::Receive::pilotBookmarks(Impl& net, Bytes message) {
    if (!isValidPilotBookmarks(message)) return;
    const auto m = fixedView<T::PilotBookmarks>(message);
    const uint32_t sequence = sequenceOf(m);
    if (net.pilotBookmarksPresent &&
        !isSequenceAfter(sequence, sequenceOf(heldView(net.pilotBookmarks))))
        return;
    // A refused bookmark request answers with its id only; the held bookmarks stay as they are.
    if (loadU8<kBookmarksAcceptedOffset>(m) == 0 && net.pilotBookmarksPresent) {
        // The sequence goes to offset 8, where sequenceOf reads it, so a refusal moves the gate
        // too. With bookmarks held at sequence 5, a refusal numbered 6 changes bytes 8 to 12 and
        // nothing else, and the next message is compared with 6.
        ByteWriter(std::span<uint8_t>(net.pilotBookmarks).subspan(8)).u32(sequence);
        net.pilotBookmarks[kBookmarksAcceptedOffset] = 0;
    } else {
        // This branch also takes a refusal that arrives before any bookmarks are held, which gives
        // the image its first sequence.
        copyImage<T::PilotBookmarks>(m, net.pilotBookmarks);
    }
    net.pilotBookmarksPresent = 1;
}

void NetworkClient::Impl::Receive::ownShipState(Impl& net, Bytes message) {
    if (!isValidOwnShipState(message) ||
        !isZoneInstanceAccepted(message, T::OwnShipState, net.zoneInstanceId,
                                net.pendingInstanceId))
        return;
    const auto m = fixedView<T::OwnShipState>(message);
    const uint32_t sequence = sequenceOf(m);
    if (!isSequenceAfter(sequence, sequenceOf(heldView(net.latestOwnShipState)))) return;
    // The latest copy is updated before the calibration tests, so it follows the server even when
    // the applied copy stays as it is.
    copyImage<T::OwnShipState>(m, net.latestOwnShipState);

    // The applied copy changes only with a new route calibration (or one still running), so the
    // calibration is not restarted by every restatement of the same one.
    const auto applied = heldView(net.appliedOwnShipState);
    // The view above looks into appliedOwnShipState itself, so the comparisons with it must be
    // finished before copyImage overwrites those bytes.
    const uint8_t state = loadU8<kCalibrationStateOffset>(m);
    const uint32_t token = loadU32<kCalibrationTokenOffset>(m);
    if (state == 0 || token == 0 || !isSequenceAfter(sequence, sequenceOf(applied))) return;
    // With state 2 and token 40 applied, a restated 2/40 changes nothing here, while 2/41 or 3/40
    // is copied. State 1 is copied each time.
    if (state != loadU8<kCalibrationStateOffset>(applied) ||
        token != loadU32<kCalibrationTokenOffset>(applied) || state == 1)
        copyImage<T::OwnShipState>(m, net.appliedOwnShipState);
}

bool NetworkClient::Impl::Receive::applyOwnShipRelocation(Impl& net, Bytes message) {
    if (!isValidOwnShipRelocation(message)) return false;
    const auto m = fixedView<T::OwnShipRelocation>(message);
    if (loadU32<12>(m) != net.ownPilotId ||
        !isZoneInstanceAccepted(message, T::OwnShipRelocation, net.zoneInstanceId,
                                net.pendingInstanceId))
        return false;
    const uint32_t sequence = sequenceOf(m);
    if (!isSequenceAfter(sequence, net.ownShipRelocationSequence)) return false;
    net.ownShipRelocationSequence = sequence;
    // The floor takes this tick as it is, while the newest tick only moves forward: a move at tick
    // 500 with 520 already seen sets the floor to 500 and leaves the newest tick at 520.
    const uint32_t tick = loadU32<20>(m);
    // Own-pilot records of transfers older than the move would pull the ship back.
    net.ownPilotFloorTick = tick;
    net.ownPilotStatePending = 0;
    raiseNewestServerTick(net.newestServerTick, tick);
    // Inputs sent before the move were flown from the old place; replaying them is wrong.
    net.restartFlightInput();
    queueImage<T::OwnShipRelocation>(net.ownShipRelocations, m);
    return true;
}

bool NetworkClient::Impl::Receive::receiveActiveShipUpdate(Impl& net, Bytes message) {
    if (!isValidActiveShipUpdate(message)) return false;
    const auto m = fixedView<T::ActiveShipUpdate>(message);
    // The pilot id sits at offset 20 in this message, not at 12 as in the hit, award and
    // relocation messages.
    if (loadU32<20>(m) != net.ownPilotId ||
        !isZoneInstanceAccepted(message, T::ActiveShipUpdate, net.zoneInstanceId,
                                net.pendingInstanceId))
        return false;
    queueImage<T::ActiveShipUpdate>(net.activeShipUpdates, m);
    return true;
}

bool NetworkClient::Impl::Receive::receivePilotStorageUpdate(Impl& net, Bytes message) {
    if (!isValidPilotStorageUpdate(message)) return false;
    // Neither pilot, zone nor sequence is tested, so true means that the message was valid and has
    // been queued.
    queueImage<T::PilotStorageUpdate>(net.pilotStorageUpdates,
                                      fixedView<T::PilotStorageUpdate>(message));
    return true;
}

}  // namespace halcyra
