// The one connection to the game server: starting networking, resolving and connecting, the
// transport's status changes, the handshake time-out, the end of a connection and the resets
// it brings, and the final shutdown.

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "net/login/server_endpoint.h"
#include "net/network_client_impl.h"
#include "net/requests/flight_input_history.h"
#include "platform/transport/transport.h"

namespace halcyra {

namespace {

// stateName indexes this by the numeric value of connectionState, so the order must follow the
// enum.
constexpr std::string_view kStateNames[] = {
    "NET OFFLINE", "NET CONNECTING", "LOGIN REQUIRED", "AUTHENTICATING", "NET ONLINE",
};

}  // namespace

// A static callback has no client of its own and finds it through `active`, which startNetworking
// therefore sets before its first attempt. While `active` is null, changes are dropped.
void NetworkClient::Impl::onConnectionStatusChanged(const transport::ConnectionStatusChange& change,
                                                    void*) {
    if (active) active->handleConnectionStatus(change);
}

// The first call sets networking up; later calls only change the address and lift the blocks on
// reconnecting. True means that networking runs, not that a connection stands: tryConnect may
// still wait for a lookup or fail, and runReconnectCountdown goes on from there.
bool NetworkClient::Impl::startNetworking(std::string_view address) {
    if (networkingStarted) {
        if (address != serverAddress) {
            serverAddress.assign(address);
            resolution.reset();  // the next attempt resolves the new address
        }
        autoReconnect = 1;
        updateRequired = 0;
        // Without this, a lookup started now would be checked again only after an older wait had
        // run out, because tryConnect leaves the timer alone while a lookup runs.
        reconnectTimer = 0;
        tryConnect();
        return true;
    }
    if (sodium_init() < 0) return false;
    sockets = transport::init(nullptr);
    if (!sockets) return false;
    networkingStarted = 1;
    reserveTransferLists();
    active = this;
    serverAddress.assign(address);
    autoReconnect = 1;
    updateRequired = 0;
    tryConnect();
    return true;
}

// Moves an attempt on as far as the lookup allows: start it, see whether it is done, then connect.
// It does nothing while a connection exists, after an update stop or with reconnecting off, so
// callers need not check first.
void NetworkClient::Impl::tryConnect() {
    if (!autoReconnect || updateRequired || !sockets || serverAddress.empty() ||
        connection != transport::kInvalidConnection)
        return;
    if (!resolution) {
        resolution = std::make_shared<Resolution>();
        startResolution(resolution, serverAddress);
    }
    // `ok` and the address are read only after this load shows the lookup as done. Until then the
    // timer stays as it is, so once it has run out, runReconnectCountdown comes back here on each
    // call.
    if (!resolution->done.load(std::memory_order_acquire)) {
        connectionState = ConnectionState::NetConnecting;
        return;
    }
    if (!resolution->ok) {
        // A failed lookup is dropped so the next attempt makes a new one. A successful one is kept
        // for further attempts until handleConnectionStatus, a new address or the final shutdown
        // drops it.
        resolution.reset();
        connectionState = ConnectionState::NetOffline;
        reconnectTimer = kResolveRetrySeconds;
        return;
    }
    handshakeTimer = 0;
    transport::ConnectOptions options;
    options.onStatusChanged = onConnectionStatusChanged;
    options.serverPublicKey = serverPublicKey;
    connection = transport::connectByIPAddress(sockets, resolution->address, options);
    if (connection == transport::kInvalidConnection) {
        connectionState = ConnectionState::NetOffline;
        reconnectTimer = kConnectRetrySeconds;
        return;
    }
    connectionState = ConnectionState::NetConnecting;
    // The handshake time-out leaves the pilot id, presence and passkey to be cleared here, and its
    // retry message stays set until this point.
    ownPilotId = 0;
    loginReady = 0;
    loginStatusText.clear();
    serverPresence = defaultMessageImage<MessageType::ServerPresence>();
    presenceSequence = 0;
    realmHealth = {};
    lastStateTransferTime = 0;
    wipeIssuedPasskey();
}

void NetworkClient::Impl::handleConnectionStatus(const transport::ConnectionStatusChange& change) {
    // The other ways of ending a connection clear the handle themselves, so a late report about an
    // old handle must not end a newer connection.
    if (connection == transport::kInvalidConnection || change.connection != connection) return;
    if (change.state == transport::ConnectionState::Connected) {
        // Only an attempt moves on: the server's hello can be taken in the tick before the
        // transport reports Connected, and a login sent after it must not be set back.
        if (connectionState == ConnectionState::NetConnecting)
            connectionState = ConnectionState::LoginRequired;
        return;
    }
    if (change.state != transport::ConnectionState::ClosedByPeer &&
        change.state != transport::ConnectionState::ProblemDetectedLocally)
        return;
    ++disconnectCount;
    // A lookup still running is kept; a finished one is dropped so the next attempt looks the
    // name up again (the server may have moved).
    if (resolution && resolution->done.load(std::memory_order_acquire)) resolution.reset();
    lastEndState = static_cast<int32_t>(change.state);
    lastEndReason = change.endReason;
    lastEndText.fill(0);
    // The copy stops one byte short of the buffer, which was just filled with zeros, so a text
    // that is cut still ends in a zero.
    const size_t textLength = std::min(std::strlen(change.endText), lastEndText.size() - 1);
    std::memcpy(lastEndText.data(), change.endText, textLength);
    std::fprintf(stderr, "Network connection ended: %s (state=%d reason=%d)\n", lastEndText.data(),
                 lastEndState, lastEndReason);
    std::fflush(stderr);
    transport::closeConnection(sockets, connection, 0, nullptr, false);
    connection = transport::kInvalidConnection;
    connectionState = ConnectionState::NetOffline;
    ownPilotId = 0;
    loginReady = 0;
    resetReplicatedState();
    // Must come after the lastEnd values are stored, since the fresh snapshot copies them.
    resetStatusSnapshot();
    wipeIssuedPasskey();
    reconnectTimer = kConnectRetrySeconds;
}

// Ends an attempt that gets no further. Time adds up while connecting, while waiting for a usable
// hello and while authenticating. It stands still while loginReady is set on the login screen, and
// after a rejected login it runs on from where it stood.
void NetworkClient::Impl::runHandshakeTimeout(float dt) {
    if (connection == transport::kInvalidConnection) return;
    if (connectionState == ConnectionState::NetOnline ||
        (connectionState == ConnectionState::LoginRequired && loginReady))
        return;
    handshakeTimer += dt;
    if (handshakeTimer <= kHandshakeTimeoutSeconds) return;
    transport::closeConnection(sockets, connection, 0, "Pilot handshake timed out", false);
    connection = transport::kInvalidConnection;
    loginReady = 0;
    connectionState = ConnectionState::NetOffline;
    reconnectTimer = kConnectRetrySeconds;
    loginStatusText = "PILOT SERVER DID NOT RESPOND · RETRYING";
}

// With 0.5 seconds left and a dt of 0.2, the third call brings the timer to about -0.1 and tries.
// It may sink further while a lookup runs, which makes each call try again.
void NetworkClient::Impl::runReconnectCountdown(float dt) {
    if (connection != transport::kInvalidConnection || !autoReconnect || updateRequired) return;
    reconnectTimer -= dt;
    if (reconnectTimer <= 0) tryConnect();
}

// The cleared autoReconnect and the set updateRequired each block tryConnect and the countdown, so
// the client stays offline until startNetworking puts both back.
void NetworkClient::Impl::endForUpdate() {
    autoReconnect = 0;
    loginReady = 0;
    updateRequired = 1;
    connectionState = ConnectionState::NetOffline;
    if (sockets && connection != transport::kInvalidConnection)
        transport::closeConnection(sockets, connection, 0, "Client update required", false);
    connection = transport::kInvalidConnection;
}

// sodium_memzero is not optimised away, as a plain memset of memory that is not read again could
// be.
void NetworkClient::Impl::wipeIssuedPasskey() {
    sodium_memzero(issuedDevicePasskey.data(), issuedDevicePasskey.size());
    issuedDevicePasskeyPresent = 0;
}

// How the last connection ended outlives the reset, so it can still be read while offline.
void NetworkClient::Impl::resetStatusSnapshot() {
    status = NetworkStatusSnapshot();
    status.lastEndState = lastEndState;
    status.lastEndReason = lastEndReason;
    status.lastEndText = lastEndText;
}

// A call that is not final ends the session but leaves the sockets and `active` in place, so a
// later connect takes the short path of startNetworking. A final call also stops the transport and
// drops the lookup.
void NetworkClient::Impl::shutdown(bool final) {
    if (final && !networkingStarted) {
        // Nothing was started; a final shutdown still never reconnects, and the status callback
        // must no longer reach an Impl that is about to go away.
        autoReconnect = 0;
        if (active == this) active = nullptr;
        return;
    }
    if (sockets && connection != transport::kInvalidConnection) {
        transport::closeConnection(sockets, connection, 0, "Client shutdown", false);
        connection = transport::kInvalidConnection;
    }
    resetReplicatedState();
    resetStatusSnapshot();
    wipeIssuedPasskey();
    autoReconnect = 0;
    updateRequired = 0;
    loginReady = 0;
    ownPilotId = 0;
    handshakeTimer = 0;
    loginStatusText.clear();
    connectionState = ConnectionState::NetOffline;
    if (!final) return;
    // Cleared before the transport is stopped, so a status change raised meanwhile does not reach
    // this Impl. The comparison leaves `active` alone when another Impl has taken it over.
    if (active == this) active = nullptr;
    if (sockets) transport::kill(sockets);
    sockets = nullptr;
    networkingStarted = 0;
    resolution.reset();
}

// Returns what a session received or counted to its starting values; the connection handle,
// connectionState and loginReady are left to the callers. Pilot bookmarks and flags are not reset
// here, as applyLoginResult renews them at the next successful login. New per-session state needs
// its reset here, or it carries over into the next session.
void NetworkClient::Impl::resetReplicatedState() {
    zonePilots.clear();
    receivedPilots.clear();
    zoneShips.clear();
    receivedShips.clear();
    removedShips.clear();
    shipUpdateTicks.clear();
    zoneShots.clear();
    shotTrails.clear();
    objectUpdates.trackedShots.clear();
    objectUpdates.segments.clear();
    objectUpdates.instanceId = 0;
    zoneAsteroids.clear();
    zonePickups.clear();
    zoneEffectFields.clear();
    noteSnapshotObjectsChanged();
    pilotRoster.clear();
    pilotNameRecords.clear();
    sensorContacts.clear();
    casinoWagers.clear();
    rouletteBets.clear();
    escortLobbyMembers.clear();
    modeResults.clear();
    entityEvents.clear();
    burstAwards.clear();
    resourceAwards.clear();
    chatMessages.clear();
    zoneEvents.clear();
    forgeJobStatus.clear();
    marketUpdates.clear();
    saleResults.clear();
    cargoNotices.clear();
    ownShipRelocations.clear();
    riftEntryResults.clear();
    hangarStoreResults.clear();
    shipRecordUpdates.clear();
    activeShipUpdates.clear();
    pilotStorageUpdates.clear();
    destroyedObjects.clear();
    sentFlightInputs.clear();
    entitySequences.entities.clear();
    entitySequences.floorTicks.fill(0);
    transfers.clear();

    casinoState = CasinoState();
    appliedOwnShipState = defaultMessageImage<MessageType::OwnShipState>();
    latestOwnShipState = defaultMessageImage<MessageType::OwnShipState>();
    containerContents = defaultMessageImage<MessageType::ContainerContents>();
    containerPreview = defaultMessageImage<MessageType::ContainerContents>();
    navigationState = defaultMessageImage<MessageType::NavigationState>();
    weaponSlotStatus = defaultMessageImage<MessageType::WeaponSlotStatus>();
    serverPresence = defaultMessageImage<MessageType::ServerPresence>();
    lockedTargets = TargetLocks();
    realmHealth = {};

    casinoTablePresent = 0;  // the table image itself is kept
    escortLobbyPresent = 0;
    escortMissionPresent = 0;
    ownPilotStatePending = 0;
    zoneLayoutPresent = 0;
    layoutAcknowledged = 0;
    baselineApplied = 0;
    baselineAcknowledged = 0;
    zoneActive = 0;
    portalTransferPending = 0;
    zoneFeaturePresent = 0;
    historyTruncated = 0;
    resyncPending = 0;
    inputSentSinceRecord = 0;
    status.inputSyncStalled = 0;

    zoneInstanceId = 0;
    pendingInstanceId = 0;
    zoneLayoutBytes = 0;
    zoneLayoutHash = 0;
    // The zone-entry progress of the ended session: the next server counts its ticks, transfer
    // ids and deliveries afresh, and a layout delta must never be decoded against an old image.
    zoneLayoutImage.clear();
    zoneLayoutImageRevision = 0;
    layoutTransferId = 0;
    baselineTransferId = 0;
    baselineHash = 0;
    baselineTick = 0;
    ownPilotFloorTick = 0;
    lastItemDeliverySequence = 0;
    lastPilotUpdateTick = 0;
    lastShipUpdateTick = 0;
    lastShotUpdateTick = 0;
    lastSceneryUpdateTick = 0;
    lastRemovalTick = 0;
    lastSnapshotSequence = 0;
    newestServerTick = 0;
    contactsSequence = 0;
    zoneFeatureSequence = 0;
    // Every received-sequence gate but that of JurisdictionStatus, which outlives connections.
    presenceSequence = 0;
    chatSequence = 0;
    zoneEventSequence = 0;
    rosterSequence = 0;
    escortLobbySequence = 0;
    burstAwardSequence = 0;
    ownShipHitSequence = 0;
    ownShipRelocationSequence = 0;
    entityEventSequence = 0;
    resourceAwardSequence = 0;
    shotSequence = 0;
    entityUpdateSequence = 0;
    escortMissionSequence = 0;
    forgeStatusSequence = 0;
    marketUpdateSequence = 0;
    saleResultSequence = 0;
    moduleStateSequence = 0;
    casinoSequence = 0;
    acknowledgedInputSequence = 0;
    resyncSequence = 0;
    flightInputTimer = 0;
    snapshotAge = 0;
    valueAwardSum = 0;
    lastStateTransferTime = 0;
    burstBalance = 0;
    ownSquadNumber = 0;
    currentLayerValue = kDefaultLayerValue;
    pilotName.clear();
    // Base sequence 0 matches the acknowledgedInputSequence cleared above, and the input clock
    // restarts at 0, so no run of the old session is left to replay.
    resetInputHistory(inputHistory, 0);
}

bool NetworkClient::connect(std::string_view address) {
    return impl_->startNetworking(address);
}

// Networking stays up, but with autoReconnect cleared nothing reconnects until connect is called
// again.
void NetworkClient::disconnect() {
    impl_->shutdown(false);
}

std::string_view NetworkClient::stateName() const {
    const auto value = static_cast<int32_t>(impl_->connectionState);
    // A value outside the table reads as NET OFFLINE instead of indexing past its end.
    if (value < 0 || value >= static_cast<int32_t>(std::size(kStateNames))) return kStateNames[0];
    return kStateNames[value];
}

uint32_t NetworkClient::disconnectCount() const {
    return impl_->disconnectCount;
}

bool NetworkClient::updateRequired() const {
    return impl_->updateRequired != 0;
}

}  // namespace halcyra
