// Requests about the zone the pilot is in and the travel out of it: the unknown portal and its
// return, gate transit, pilot recovery, route calibration, the harmonic field stop, the zone
// actions, salvage containers and object interactions.
//
// Every sender answers false or 0 when the transport refuses the message, whatever convention
// it follows: a request the server never heard of must not look sent to a caller that would
// then wait for its answer (or, for the portal, leave the zone without the server).

#include "net/network_client.h"
#include "net/network_client_impl.h"
#include "net/wire/wire_fields.h"
#include "net/wire/zone_action_codes.h"
#include "rules/ship_record.h"

namespace halcyra {

namespace {

// The body every zone action carries: the value, the code, the amount and the reference.
struct ZoneActionArguments {
    uint8_t code = 0;
    uint32_t value = 0;
    uint32_t amount = 0;
    uint64_t reference = 0;
};

// A system refit or hull plating at a forge: (system × 5 + variant) × 8 + tier. The systems
// after the propulsion take only the five forge tiers.
bool isForgeServiceValue(uint32_t value) {
    if (value >= 240) return false;
    const uint32_t system = value / 40;
    const uint32_t variant = value % 40 / 8;
    const uint32_t tier = value % 8;
    if (system == 0) return variant < 5;
    if (system == 1) return variant < 2;
    return variant < 3 && tier >= 1 && tier <= 5;
}

bool isJettisonAmount(uint32_t amount) {
    return amount >= 1 && amount <= 65535;
}

// Each code's rule for its arguments; arguments a rule does not name go out as given. Codes 2
// and 5, and every code above 21, are not requests the server takes.
bool isZoneActionAllowed(const ZoneActionArguments& a) {
    const uint32_t cargo = static_cast<uint32_t>(kCargoStackLimit);
    switch (a.code) {
        case kZoneActionDock:
        case kZoneActionUndock:
        case kZoneActionPortalReturn:
        case kZoneActionTrainingFreeForAll:
        case kZoneActionTrainingSpar:
            return a.value == 0;
        case kZoneActionInstallFromCargo:
        case kZoneActionRecycleCargo:
        case kZoneActionReleaseReservation:
            return a.value < cargo;
        case kZoneActionShields:    // armed or discharged
        case kZoneActionSpectate:   // on or off
        case kZoneActionCountdown:  // started or cancelled
            return a.value <= 1;
        case kZoneActionSystemRefit:
            return isForgeServiceValue(a.value);
        case kZoneActionShieldPower:  // power priorities, in percent
        case kZoneActionCapacitorPower:
            return a.value <= 100;
        case kZoneActionPowerPriority:  // the docked service option, 0-2
            return a.value <= 2;
        case kZoneActionJettisonItem:
            return a.value < cargo && isJettisonAmount(a.amount) && a.reference != 0;
        case kZoneActionJettisonResource:
            return a.value < 4 && isJettisonAmount(a.amount) && a.reference != 0;
        case kZoneActionSwapHardpoints:  // from + to × 256
            return a.value < 2560 && (a.value & 0xFF) < 10 && a.amount == 0 && a.reference != 0;
        case kZoneActionLearnKnowledge:
            return a.value < cargo && a.amount == 0 && a.reference != 0;
        case kZoneActionJettisonBurst:
            return a.value == 0 && isJettisonAmount(a.amount) && a.reference != 0;
        default:
            return false;
    }
}

}  // namespace

// What leaving the zone locally forgets, for the portal request and the portal return: the
// zone's replicated lists and the flight-input stream, so nothing of the zone left is drawn,
// replayed or answered while the server moves the pilot.
void NetworkClient::Impl::leaveZoneLocally() {
    objectUpdates.trackedShots.clear();
    objectUpdates.segments.clear();
    objectUpdates.instanceId = 0;
    restartFlightInput();
    zonePilots.clear();
    receivedPilots.clear();
    zoneShips.clear();
    receivedShips.clear();
    zoneShots.clear();
    shotTrails.clear();
    pilotNameRecords.clear();
    zoneAsteroids.clear();
    zonePickups.clear();
    zoneEffectFields.clear();
    noteSnapshotObjectsChanged();
    sensorContacts.clear();
}

// After the portal return the zone is gone for good: the client is back where it holds no zone,
// as before a layout arrives, and waits for the next zone's entry.
void NetworkClient::Impl::forgetLeftZone() {
    leaveZoneLocally();
    zoneLayoutPresent = layoutAcknowledged = baselineApplied = baselineAcknowledged = 0;
    zoneActive = 0;
    portalTransferPending = 0;
    zoneFeature = defaultMessageImage<MessageType::ZoneFeature>();
    zoneFeaturePresent = 0;
    zoneInstanceId = pendingInstanceId = 0;
    resetZoneRecords();
    zoneLayoutBytes = 0;
    zoneLayoutHash = 0;
    snapshotAge = shipStateAge = pilotStateAge = shotStateAge = 0;
    transfers.clear();
    entitySequences.entities.clear();
    entitySequences.floorTicks.fill(0);
}

bool NetworkClient::sendPortalRequest() {
    Impl& s = *impl_;
    if (!s.zoneRequestReady()) return false;
    MessageImage<MessageType::PortalRequest> m{};
    ByteWriter out(m);
    writeMessageHeader(out, MessageType::PortalRequest);
    out.u32(s.nextRequestSequence(MessageType::PortalRequest));
    if (s.sendRequest(m) != transport::kResultOk) return false;
    s.zoneActive = 0;
    s.portalTransferPending = 1;
    s.leaveZoneLocally();
    return true;
}

uint32_t NetworkClient::sendTransitRequest(uint32_t siteId) {
    Impl& s = *impl_;
    if (!s.zoneRequestReady() || siteId == 0) return 0;
    const uint32_t sequence = s.nextRequestSequence(MessageType::TransitRequest);
    MessageImage<MessageType::TransitRequest> m{};
    ByteWriter out(m);
    writeMessageHeader(out, MessageType::TransitRequest);
    out.u32(sequence);
    out.u32(siteId);
    out.u32(s.zoneInstanceId);
    return s.sendRequest(m) == transport::kResultOk ? sequence : 0;
}

bool NetworkClient::sendRecoverPilot() {
    Impl& s = *impl_;
    if (!s.requestLinkReady()) return false;
    MessageImage<MessageType::RecoverPilotRequest> m{};
    ByteWriter out(m);
    writeMessageHeader(out, MessageType::RecoverPilotRequest);
    out.u32(s.nextRequestSequence(MessageType::RecoverPilotRequest));
    return s.sendRequest(m) == transport::kResultOk;
}

bool NetworkClient::sendRouteCalibration(uint32_t target, uint8_t action) {
    return impl_->sendRouteCalibration(target, action);
}

bool NetworkClient::Impl::sendRouteCalibration(uint32_t target, uint8_t action) {
    // The applied state holds the outcome of the last calibration (complete, cancelled,
    // refused); a new start must not read it as its own, even when the request cannot go out.
    if (action == 0) appliedOwnShipState = defaultMessageImage<MessageType::OwnShipState>();
    if (!requestLinkReady()) return false;
    const uint32_t sequence = nextRequestSequence(MessageType::RouteCalibration);
    if (zoneInstanceId == 0 || action > 1) return false;
    if (action == 0 && static_cast<int32_t>(target) < 0) return false;
    MessageImage<MessageType::RouteCalibration> m{};
    ByteWriter out(m);
    writeMessageHeader(out, MessageType::RouteCalibration);
    out.u32(sequence);
    out.u32(target);
    out.u32(zoneInstanceId);
    out.u8(action);
    return sendRequest(m) == transport::kResultOk;
}

bool NetworkClient::sendHarmonicFieldStop() {
    Impl& s = *impl_;
    if (!s.zoneRequestReady()) return false;
    MessageImage<MessageType::HarmonicFieldStop> m{};
    ByteWriter out(m);
    writeMessageHeader(out, MessageType::HarmonicFieldStop);
    out.u32(s.nextRequestSequence(MessageType::HarmonicFieldStop));
    out.u32(s.zoneInstanceId);
    return s.sendRequest(m) == transport::kResultOk;
}

bool NetworkClient::sendZoneAction(uint8_t code, uint32_t value, uint32_t amount,
                                   uint64_t reference) {
    return impl_->sendZoneAction(code, value, amount, reference);
}

bool NetworkClient::Impl::sendZoneAction(uint8_t code, uint32_t value, uint32_t amount,
                                         uint64_t reference) {
    // The portal return still belongs to the zone just left through the portal, so it alone
    // may go out once that zone is no longer active.
    const bool portalReturn =
        code == kZoneActionPortalReturn && zoneActive == 0 && portalTransferPending != 0;
    if (!requestLinkReady() || zoneInstanceId == 0 || (zoneActive == 0 && !portalReturn))
        return false;
    const uint32_t sequence = nextRequestSequence(MessageType::ZoneAction);
    if (!isZoneActionAllowed({code, value, amount, reference})) return false;
    MessageImage<MessageType::ZoneAction> m{};
    ByteWriter out(m);
    writeMessageHeader(out, MessageType::ZoneAction);
    out.u32(sequence);
    out.u32(zoneInstanceId);
    out.u32(value);
    out.u8(code);
    out.u32(amount);
    writeU64(out, reference);
    if (sendRequest(m) != transport::kResultOk) return false;
    if (portalReturn) forgetLeftZone();
    return true;
}

uint32_t NetworkClient::sendContainerRequest(MessageImage<MessageType::ContainerRequest>& request) {
    Impl& s = *impl_;
    if (!s.zoneRequestReady() || !hasMessageHeader(request, MessageType::ContainerRequest))
        return 0;
    const uint32_t sequence = s.nextRequestSequence(MessageType::ContainerRequest);
    ByteWriter out(std::span<uint8_t>(request).subspan(kRequestSequenceOffset));
    out.u32(sequence);
    out.u32(s.zoneInstanceId);
    return s.sendRequest(request) == transport::kResultOk ? sequence : 0;
}

uint32_t NetworkClient::sendObjectInteraction(uint32_t objectId, uint8_t action) {
    Impl& s = *impl_;
    const uint32_t sequence = s.nextRequestSequence(MessageType::ObjectInteraction);
    if (!s.zoneRequestReady() || objectId == 0 || action > kHighestObjectInteraction) return 0;
    MessageImage<MessageType::ObjectInteraction> m{};
    ByteWriter out(m);
    writeMessageHeader(out, MessageType::ObjectInteraction);
    out.u32(sequence);
    out.u32(s.zoneInstanceId);
    out.u32(objectId);
    out.u8(action);
    return s.sendRequest(m) == transport::kResultOk ? sequence : 0;
}

}  // namespace halcyra
