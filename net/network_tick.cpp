// The per-frame entry of the game-server client, in its fixed order, the flight-input stream
// and the status snapshot.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "net/network_client_impl.h"
#include "net/receive/replica_motion.h"
#include "net/requests/flight_input_history.h"
#include "platform/transport/transport.h"
#include "rules/byte_codec.h"

namespace halcyra {

namespace {

constexpr size_t kOwnShipStatusZoneOffset = 32;
constexpr float kFlightInputPeriod = 1.0f / 30.0f;
constexpr float kStatusPeriodSeconds = 0.25f;
constexpr uint32_t kFlightControlLimit = 0x20000;
constexpr uint32_t kHeadingTargetControls = 0x1FE00;
constexpr uint32_t kSteerControl = 0x100;
// As a float this lies just above the nearest float to pi, so a heading of exactly float pi still
// passes the range check.
constexpr float kMaxTargetHeading = 3.141593f;
// Unreliable, no Nagle delay, no delay.
constexpr int kFlightInputSendFlags =
    transport::kSendUnreliable | transport::kSendNoNagle | transport::kSendNoDelay;

// Controls may use bits 0 to 16. Any of bits 9 to 16 needs bit 8 set as well: 0x200 is refused,
// 0x300 passes. The heading must be finite even when no control uses it.
bool isFlightInputSendable(uint32_t controls, float heading) {
    if (controls >= kFlightControlLimit) return false;
    if ((controls & kHeadingTargetControls) != 0 && (controls & kSteerControl) == 0) return false;
    return std::isfinite(heading) && std::fabs(heading) <= kMaxTargetHeading;
}

// Reads the four bytes right after the header, so the sequence has to stay the first field
// streamFlightInput writes there.
uint32_t flightInputSequence(const std::array<uint8_t, kFlightInputSize>& message) {
    return loadU32<kMessageHeaderSize>(std::span(message));
}

// A negative quality means no measurement and comes out as -1, apart from the real range of 0 to
// 100. A quality of 0.75 gives 25; one above 1 clamps to 0.
float lossPercent(float quality) {
    if (quality < 0) return -1.0f;
    return std::clamp((1.0f - quality) * 100.0f, 0.0f, 100.0f);
}

uint64_t steadyNowNanoseconds() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

}  // namespace

// Messages are received before replicas are smoothed and shots moved, so this frame already works
// from the newest server state. Flight input goes last, so a connection that ended while receiving
// goes to the reconnect countdown instead. Object updates age even before networking has started;
// everything else waits for it.
void NetworkClient::Impl::tick(float dt, const OwnShipStatus& ownShip, uint32_t controls,
                               float targetHeading) {
    ageObjectUpdates(objectUpdates, dt);
    if (!networkingStarted) return;

    // The zone is read from the four bytes at offset 32 of the own-ship status, so that block must
    // hold at least 36 bytes.
    ByteReader zoneReader(std::span<const uint8_t>(ownShip).subspan(kOwnShipStatusZoneOffset, 4));
    const uint32_t zone = zoneReader.u32();
    // Contacts belong to the zone they were sensed in, so a change of zone drops them before new
    // messages are received.
    if (zone != zoneCode) {
        zoneCode = zone;
        sensorContacts.clear();
    }

    // Still set when an earlier tick reached streamFlightInput and recordFlightInput has not run
    // since. It is cleared at once, so one gap causes one restart of the history.
    const bool streamedWithoutRecord = inputSentSinceRecord != 0;
    inputSentSinceRecord = 0;
    if (!movePendingSequences(inputHistory)) markHistoryTruncated();
    if (streamedWithoutRecord) {
        // The stream went on with no frame input recorded (the simulation paused): the history
        // restarts from what the server acknowledged, with every unacknowledged send pending.
        resetInputHistory(inputHistory, acknowledgedInputSequence);
        // Overflow is only noted inside the loop, so every sent message is queued before the
        // history is marked truncated, once, at the end.
        bool intact = true;
        for (const auto& message : sentFlightInputs) {
            inputHistory.pendingSequences.push_back(flightInputSequence(message));
            if (inputHistory.pendingSequences.size() > kMaxPendingSequences) intact = false;
        }
        if (!movePendingSequences(inputHistory)) intact = false;
        if (!intact) markHistoryTruncated();
    }

    if (sockets) transport::runCallbacks(sockets);
    receiveMessages();
    runHandshakeTimeout(dt);

    if (zoneActive) {
        snapshotAge += dt;
        pilotStateAge += dt;
        shotStateAge += dt;
    }
    statusTimer += dt;
    // The timer restarts from zero and drops the excess, so the period is a minimum: with 0.1 s
    // frames the snapshot is refreshed every 0.3 s.
    if (statusTimer >= kStatusPeriodSeconds) {
        statusTimer = 0;
        refreshStatusSnapshot();
    }

    // Taken after receiveMessages, so a layout that arrived this frame is already used. Null
    // stands for no layout.
    const ZoneLayout* layout = zoneLayoutPresent ? &zoneLayout : nullptr;
    const ReplicaWrap wrap = replicaWrap(layout);
    smoothPilots(zonePilots, receivedPilots, wrap, dt);
    smoothShips(zoneShips, receivedShips, wrap, dt, shipStateAge);
    // A ship goes only when its id, the first four bytes, is in neither the received ships nor the
    // update ticks; either one keeps it.
    std::erase_if(zoneShips, [&](const ReplicatedShip& ship) {
        const uint32_t id = loadU32<0>(std::span(ship));
        const auto sameId = [id](const ReplicatedShip& r) {
            return loadU32<0>(std::span(r)) == id;
        };
        return std::none_of(receivedShips.begin(), receivedShips.end(), sameId) &&
               std::none_of(shipUpdateTicks.begin(), shipUpdateTicks.end(),
                            [id](const ShipTick& t) { return t.id == id; });
    });
    // Advanced after smoothShips has read it, so the smoothing sees the age without this frame's
    // dt, which it gets separately.
    if (zoneActive) shipStateAge += dt;
    decayShotTrails(shotTrails, zoneShots, dt);
    moveShots(zoneShots, shotTrails, layout, zoneCode, dt, shotRasterCandidates);
    // Runs after moveShots, so a shot whose float at byte 24 is zero or less after the move is
    // gone before the next tick.
    std::erase_if(zoneShots,
                  [](const ZoneShot& shot) { return loadF32<24>(std::span(shot)) <= 0; });

    if (connection == transport::kInvalidConnection) {
        runReconnectCountdown(dt);
    } else if (connectionState == ConnectionState::NetOnline && zoneActive) {
        streamFlightInput(dt, controls, targetHeading);
    }
}

// Sets the flag before the timer check, so a tick that sends nothing still counts as streamed
// without a record.
void NetworkClient::Impl::streamFlightInput(float dt, uint32_t controls, float targetHeading) {
    inputSentSinceRecord = 1;
    flightInputTimer += dt;
    // A timer of 0.08 s sends one message and keeps about 0.013 s; the two whole periods in it are
    // not made up by extra sends.
    if (flightInputTimer < kFlightInputPeriod) return;
    // At most one message per tick, however long the frame was.
    flightInputTimer = std::fmod(flightInputTimer, kFlightInputPeriod);
    const uint32_t sequence = nextRequestSequence(MessageType::FlightInput);
    // The timer has already been wound back, so refused input is not retried on the next tick but
    // after the rest of a period.
    if (sequence == 0 || zoneInstanceId == 0 || !isFlightInputSendable(controls, targetHeading))
        return;
    std::array<uint8_t, kFlightInputSize> message{};
    ByteWriter out(message);
    writeMessageHeader(out, MessageType::FlightInput);
    out.u32(sequence);
    out.u32(zoneInstanceId);
    out.u32(weaponFireCounter);
    out.u32(controls);
    out.f32(targetHeading);
    // A negative result means the message was not sent. It is then kept in neither list, as no
    // acknowledgement could ever come for it.
    if (transport::sendMessageToConnection(sockets, connection, message.data(),
                                           static_cast<uint32_t>(message.size()),
                                           kFlightInputSendFlags, nullptr) < 0)
        return;
    // The whole message is kept along with its sequence, so the tick can rebuild the pending list
    // from it after a pause.
    sentFlightInputs.push_back(message);
    inputHistory.pendingSequences.push_back(sequence);
    if (inputHistory.pendingSequences.size() > kMaxPendingSequences ||
        sentFlightInputs.size() > kMaxSentFlightInputs)
        markHistoryTruncated();
}

// Stores the frame's input in the history and clears the flag that would make the next tick
// restart it. Both history steps run even if the first fails, and one failure is enough to mark
// the history truncated.
void NetworkClient::Impl::recordFlightInput(float dt, uint32_t controls, float targetHeading) {
    if (!networkingStarted || !zoneActive || connectionState != ConnectionState::NetOnline) return;
    inputSentSinceRecord = 0;
    const bool appended = appendInputToHistory(inputHistory, dt, controls, targetHeading);
    const bool moved = movePendingSequences(inputHistory);
    if (!appended || !moved) markHistoryTruncated();
}

// Sets the newest sent sequence as the resync point; a later call moves it forward. With no sent
// input left there is nothing to wait for, so the resync is cleared, though historyTruncated stays
// set. The status flag is written directly because the next snapshot may be 0.25 s away.
void NetworkClient::Impl::markHistoryTruncated() {
    historyTruncated = 1;
    if (sentFlightInputs.empty()) {
        resyncSequence = 0;
        resyncPending = 0;
        status.inputSyncStalled = 0;
        return;
    }
    resyncSequence = flightInputSequence(sentFlightInputs.back());
    resyncPending = 1;
    status.inputSyncStalled = 1;
    // Trimming from the front drops the oldest messages and keeps the one resyncSequence was taken
    // from.
    while (sentFlightInputs.size() > kMaxSentFlightInputs)
        sentFlightInputs.pop_front();
}

// Fills a fresh snapshot and then replaces the old one whole, so without a usable connection the
// link fields fall back to their defaults rather than keep stale values.
void NetworkClient::Impl::refreshStatusSnapshot() {
    NetworkStatusSnapshot next;
    next.online = connectionState == ConnectionState::NetOnline ? 1 : 0;
    next.zoneActive = zoneActive;
    next.layoutAcknowledged = layoutAcknowledged;
    next.inputSyncStalled = resyncPending;
    next.lastEndState = lastEndState;
    next.lastEndReason = lastEndReason;
    next.lastEndText = lastEndText;
    next.snapshotAge = snapshotAge;
    next.pilotStateAge = pilotStateAge;
    next.shipStateAge = shipStateAge;
    next.shotStateAge = shotStateAge;
    next.realmHealth = realmHealth;
    // Zero means no transfer yet. The subtraction is done on unsigned integers, so the stored time
    // must come from the same steady clock; only the difference is turned into seconds.
    if (lastStateTransferTime != 0)
        next.secondsSinceStateTransfer = static_cast<float>(
            static_cast<double>(steadyNowNanoseconds() - lastStateTransferTime) / 1e9);
    next.rejectedStateUpdates = rejectedStateUpdates;
    next.messagesReceived = messagesReceived;
    next.bytesReceived = bytesReceived;
    next.serverTick = lastSnapshotSequence;
    next.instanceId = zoneActive ? zoneInstanceId : pendingInstanceId;
    next.flightInputsSent = flightInputCounter;
    next.flightInputsAcknowledged = acknowledgedInputSequence;
    next.layoutId = zoneLayoutPresent ? zoneLayout.layoutId : 0;
    next.layoutBytes = zoneLayoutBytes;
    next.replayCount = sentFlightInputs.size();
    next.pilotCount = zonePilots.size();
    next.shipCount = zoneShips.size();
    next.shotCount = zoneShots.size();
    next.wreckCount = zoneAsteroids.size();
    next.pickupCount = zonePickups.size();
    next.effectFieldCount = zoneEffectFields.size();
    transport::RealTimeStatus link;
    if (sockets && connection != transport::kInvalidConnection &&
        transport::getConnectionRealTimeStatus(sockets, connection, &link) ==
            transport::kResultOk) {
        next.statusValid = 1;
        next.pingMs = link.pingMs;
        next.lossLocalPercent = lossPercent(link.connectionQualityLocal);
        next.lossRemotePercent = lossPercent(link.connectionQualityRemote);
        next.inPacketsPerSecond = link.inPacketsPerSecond;
        next.outPacketsPerSecond = link.outPacketsPerSecond;
        next.inBytesPerSecond = link.inBytesPerSecond;
        next.outBytesPerSecond = link.outBytesPerSecond;
        next.sendRateBytesPerSecond = link.sendRateBytesPerSecond;
        next.pendingUnreliableBytes = link.pendingUnreliableBytes;
        next.pendingReliableBytes = link.pendingReliableBytes;
        next.sentUnackedReliableBytes = link.sentUnackedReliableBytes;
        // A negative or maximal queue time means there is no estimate and is shown as -1; 2500
        // microseconds become 2.5 ms.
        next.queueDelayMs =
            link.queueTimeMicroseconds < 0 ||
                    link.queueTimeMicroseconds == std::numeric_limits<int64_t>::max()
                ? -1.0f
                : static_cast<float>(link.queueTimeMicroseconds) / 1000.0f;
        if (link.maxJitterMicroseconds >= 0)
            next.jitterMs = static_cast<float>(link.maxJitterMicroseconds) / 1000.0f;
    }
    status = next;
}

void NetworkClient::tick(float dt, const OwnShipStatus& ownShip, uint32_t controls,
                         float targetHeading) {
    impl_->tick(dt, ownShip, controls, targetHeading);
}

void NetworkClient::recordFlightInput(float dt, uint32_t controls, float targetHeading) {
    impl_->recordFlightInput(dt, controls, targetHeading);
}

// The pointer stays the same while the client's Impl lives, but the tick rewrites what it points
// to; copy the snapshot to compare two moments.
const NetworkStatusSnapshot* NetworkClient::networkStatus() const {
    return &impl_->status;
}

}  // namespace halcyra
