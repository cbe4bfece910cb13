/*
 * Takes the client from one zone instance to the next. A layout that differs from the held one
 * clears the old zone's state and makes its instance pending. The client then acknowledges the
 * layout, the baseline is applied and acknowledged, and only then does an entry grant make the
 * pending instance the active one. Flags on the shared Impl record this progress, and each step
 * checks those before it. Deltas change the held layout in place without starting the sequence
 * again.
 */
#include "net/messages/zone_entry.h"

#include <algorithm>

#include "net/messages/chart_mask.h"
#include "net/network_client_impl.h"
#include "net/requests/flight_input_history.h"

namespace halcyra {

// `out` is written only when the message is whole and all four values are non-zero, so a refused
// grant leaves the caller's copy untouched.
bool decodeZoneEntryGranted(std::span<const uint8_t> message, ZoneEntryGrant& out) {
    if (!isFixedMessage(message, MessageType::ZoneEntryGranted)) return false;
    ByteReader in(message.subspan(kMessageHeaderSize));
    ZoneEntryGrant g;
    g.pilotId = in.u32();
    g.instanceId = in.u32();
    g.tick = in.u32();
    g.layoutId = in.u32();
    if (!in.ok() || g.pilotId == 0 || g.instanceId == 0 || g.tick == 0 || g.layoutId == 0)
        return false;
    out = g;
    return true;
}

// Forgets the inputs already sent and restarts the history at the last acknowledged sequence. The
// waiting own-pilot record goes too; otherwise takeOwnPilotState would hand out a pose from before
// the restart.
void NetworkClient::Impl::restartFlightInput() {
    ownPilotStatePending = 0;
    sentFlightInputs.clear();
    flightInputTimer = 0;
    resyncSequence = 0;
    historyTruncated = resyncPending = inputSentSinceRecord = 0;
    status.inputSyncStalled = 0;
    resetInputHistory(inputHistory, acknowledgedInputSequence);
}

void NetworkClient::Impl::resetHeldZoneRecords() {
    lockedTargets = TargetLocks{};
    weaponSlotStatus = defaultMessageImage<MessageType::WeaponSlotStatus>();
    latestOwnShipState = defaultMessageImage<MessageType::OwnShipState>();
    containerContents = defaultMessageImage<MessageType::ContainerContents>();
    containerPreview = defaultMessageImage<MessageType::ContainerContents>();
    navigationState = defaultMessageImage<MessageType::NavigationState>();
}

// The sequence and tick marks return to 0 with the records, so the new zone's messages are not
// measured against the old zone's numbers.
void NetworkClient::Impl::resetZoneRecords() {
    resetHeldZoneRecords();
    lastSnapshotSequence = lastPilotUpdateTick = lastShipUpdateTick = lastShotUpdateTick = 0;
    lastSceneryUpdateTick = lastRemovalTick = contactsSequence = 0;
    escortMissionSequence = zoneFeatureSequence = 0;
}

// `transfer` is null for a layout that came as a direct message. Then the flight input, the
// baseline's acknowledgement, transfer id and hash, the chart mask and the state ages are left
// alone; a transferred layout resets those as well.
void NetworkClient::Impl::resetZoneBoundState(const ZoneLayout& layout,
                                              const CompletedTransfer* transfer) {
    zonePilots.clear();
    receivedPilots.clear();
    zoneShips.clear();
    receivedShips.clear();
    removedShips.clear();
    shipUpdateTicks.clear();
    zoneShots.clear();
    shotTrails.clear();
    displayedShotList.clear();
    zoneAsteroids.clear();
    zonePickups.clear();
    zoneEffectFields.clear();
    noteSnapshotObjectsChanged();
    sensorContacts.clear();
    if (transfer) {
        // Object updates already collected for the incoming instance are kept; only those of
        // another instance are cleared.
        if (objectUpdates.instanceId != layout.instanceId) {
            objectUpdates.trackedShots.clear();
            objectUpdates.segments.clear();
            objectUpdates.instanceId = 0;
        }
        zoneChartMask = ZoneChartMask{};
        zoneLayoutRevision = 0;
        transfers.dropSuperseded(static_cast<uint8_t>(TransferKind::ZoneLayoutImage),
                                 transfer->head.transferId);
    }
    zoneCode = layout.zoneId;
    // From here until the grant no instance is current: the new id waits in pendingInstanceId,
    // against which the acknowledgement and the grant are checked.
    zoneInstanceId = 0;
    resetZoneRecords();
    pendingInstanceId = layout.instanceId;
    layoutAcknowledged = baselineApplied = zoneActive = 0;
    if (transfer) {
        baselineAcknowledged = 0;
        restartFlightInput();
    }
    newestServerTick = layout.tick;
    zoneFeaturePresent = 0;
    ownShipRelocations.clear();
    snapshotAge = 0;
    if (transfer) {
        shipStateAge = pilotStateAge = shotStateAge = 0;
        baselineTransferId = 0;
        baselineHash = 0;
    }
}

void NetworkClient::Impl::receiveZoneLayoutUpdate(std::span<const uint8_t> message) {
    ZoneLayout layout;
    if (!decodeZoneLayoutUpdate(message, layout)) return;
    const bool sameZone = zoneLayoutPresent && layout.instanceId == zoneLayout.instanceId &&
                          layout.layoutId == zoneLayout.layoutId;
    // A repeat of the held instance and layout id only refreshes the layout fields and keeps the
    // entry progress. The reset has to run before the move below, which empties `layout`.
    if (!sameZone) {
        resetZoneBoundState(layout, nullptr);
        zoneLayoutBytes = static_cast<uint32_t>(std::min<uint64_t>(message.size(), UINT32_MAX));
        zoneLayoutHash = transferHash(message);
    }
    zoneLayout = std::move(layout);
    zoneLayoutPresent = 1;
}

void NetworkClient::Impl::applyZoneLayoutTransfer(const CompletedTransfer& transfer) {
    const TransferHead& head = transfer.head;
    ZoneLayout layout;
    if (!decodeZoneLayoutUpdate(transfer.payload, layout) || layout.instanceId != head.scope ||
        layout.layoutId != head.layoutId)
        return;
    const bool sameZone = zoneLayoutPresent && layout.instanceId == zoneLayout.instanceId &&
                          layout.layoutId == zoneLayout.layoutId;
    // The flag forces a reset even for the same zone, but once per transfer: if transfer 7 has
    // already been applied, receiving 7 again with the flag set only refreshes the layout.
    const bool restart = (head.flags & kLayoutRestartFlag) && head.transferId != layoutTransferId;
    if (!sameZone || restart) {
        resetZoneBoundState(layout, &transfer);
        layoutTransferId = head.transferId;
        zoneLayoutBytes = static_cast<uint32_t>(std::min<uint64_t>(head.totalSize, UINT32_MAX));
        zoneLayoutHash = head.hash;
    }
    zoneLayout = std::move(layout);
    zoneLayoutPresent = 1;
}

// A delta counts only for the held instance and layout, and only when its id comes after the last
// revision applied, so repeated and late ones are dropped.
void NetworkClient::Impl::applyZoneLayoutDelta(const CompletedTransfer& transfer) {
    const TransferHead& head = transfer.head;
    if (!zoneLayoutPresent || head.scope != zoneLayout.instanceId ||
        head.layoutId != zoneLayout.layoutId ||
        !isSequenceAfter(head.transferId, zoneLayoutRevision))
        return;
    // Image, layout and mask are built in locals and moved into place after the last check. A
    // delta that fails on the way leaves the held layout and its image as they were.
    std::vector<uint8_t> image;
    if (!decodeTransferPayload(transfer.payload, zoneLayoutImage, zoneLayoutImageRevision, image)) {
        // The server answers a failed delta with a whole image.
        acknowledgeTransfer(transfer, 1);
        return;
    }
    ZoneLayout layout;
    ZoneChartMask mask;
    if (!decodeZoneLayoutImage(image, layout, mask) || layout.instanceId != zoneLayout.instanceId ||
        layout.layoutId != zoneLayout.layoutId || layout.zoneId != zoneLayout.zoneId)
        return;
    // The image and its revision change together, because the next delta is decoded against this
    // pair.
    zoneLayoutImage = std::move(image);
    zoneLayoutImageRevision = head.transferId;
    zoneLayout = std::move(layout);
    zoneChartMask = std::move(mask);
    zoneLayoutRevision = head.transferId;
    transfers.dropSuperseded(head.kind, head.transferId);
}

void NetworkClient::Impl::receiveZoneEntryGranted(std::span<const uint8_t> message) {
    ZoneEntryGrant grant;
    if (!decodeZoneEntryGranted(message, grant) || grant.pilotId != ownPilotId) return;
    // A grant counts only once the layout is acknowledged and the baseline applied and
    // acknowledged; an early one is dropped, and the server grants again.
    if (!zoneLayoutPresent || !layoutAcknowledged || !baselineApplied || !baselineAcknowledged)
        return;
    if (grant.instanceId != pendingInstanceId || grant.instanceId != zoneLayout.instanceId ||
        grant.layoutId != zoneLayout.layoutId)
        return;
    zoneInstanceId = grant.instanceId;
    // Clearing the pending id makes a repeated grant harmless: its instance is never 0, so it no
    // longer matches.
    pendingInstanceId = 0;
    zoneActive = 1;
    // The tick only moves forward; a grant older than what has already been seen does not set it
    // back.
    if (isSequenceAfter(grant.tick, newestServerTick)) newestServerTick = grant.tick;
}

// Succeeds at most once per pending layout, and only while online and before the zone is active.
// The ids passed in must match both the pending instance and the held layout, so a caller working
// from a replaced layout gets false.
bool NetworkClient::acknowledgeZoneLayout(uint32_t instanceId, uint32_t layoutId) {
    Impl& s = *impl_;
    if (s.connectionState != ConnectionState::NetOnline || !s.sockets || s.connection == 0)
        return false;
    if (!s.zoneLayoutPresent || s.zoneActive || s.layoutAcknowledged) return false;
    if (instanceId == 0 || layoutId == 0 || instanceId != s.pendingInstanceId ||
        instanceId != s.zoneLayout.instanceId || layoutId != s.zoneLayout.layoutId)
        return false;
    if (s.layoutTransferId == 0 || s.zoneLayoutBytes == 0 || s.zoneLayoutHash == 0) return false;
    TransferHead head;
    head.transferId = s.layoutTransferId;
    head.scope = instanceId;
    head.layoutId = layoutId;
    head.hash = s.zoneLayoutHash;
    head.kind = static_cast<uint8_t>(TransferKind::ZoneLayoutImage);
    // The flag is set only after the send succeeded, so a failed call can be repeated.
    if (!s.sendTransferAck(head, 0)) return false;
    s.layoutAcknowledged = 1;
    return true;
}

}  // namespace halcyra
