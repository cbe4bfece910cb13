/*
 * Drains the transport's queue in batches and hands each message to the handler for its type.
 * Every message is counted, then its frame is checked, and only an accepted one reaches the
 * switch. Handlers work on the client's own state, either as its members or through Receive, which
 * is given the client. They see the message bytes in place, and the batch slot is wiped and freed
 * as soon as they return, so anything needed later must be copied.
 */
#include "net/receive/receive_dispatcher.h"

#include <vector>

#include "net/receive/receive_steps.h"
#include "net/receive/transfer_assembler.h"
#include "net/wire/message_framing.h"
#include "platform/transport/transport.h"

namespace halcyra {

// The transport's timestamp is in microseconds: 2500000 gives 2.5. It is a local clock value, not
// server time.
double localTimeSeconds() {
    return static_cast<double>(transport::localTimestamp()) / 1000000.0;
}

// Keeps fetching batches until one comes back empty or fails, so a backlog is worked off within
// one tick. The connection is tested again before each batch because a handler may have ended it.
void NetworkClient::Impl::receiveMessages() {
    while (connection != 0) {
        const int count =
            receiveFunction(sockets, connection, receiveBatch.data(), kReceiveBatchMessages);
        if (count <= 0) return;
        // Keeps the index inside receiveBatch should the reported count be larger than the batch.
        const int taken = count < kReceiveBatchMessages ? count : kReceiveBatchMessages;
        for (int i = 0; i < taken; ++i) {
            transport::Message& message = receiveBatch[static_cast<size_t>(i)];
            // Once a message of another protocol version has ended the connection, the rest of
            // the batch belongs to a session that no longer exists.
            if (connection != 0) receiveMessage(message.data);
            // Wiped at once rather than when the slot is next filled: the batch lives as long as
            // the client, and a login result left in it would keep its passkey until then.
            transport::wipeBytes(message.data);
            // The next message brings its own buffer; one kept here would hold the largest the
            // server ever sent (up to 16 MiB) in each slot of the batch for as long as it lives.
            std::vector<uint8_t>().swap(message.data);
        }
    }
}

// The counters rise before the frame is checked, so the status totals include messages that are
// then refused.
void NetworkClient::Impl::receiveMessage(std::span<const uint8_t> message) {
    ++messagesReceived;
    bytesReceived += message.size();
    const FrameResult frame = checkReceivedFrame(message);
    if (frame.verdict == FrameVerdict::UpdateRequired) {
        endForUpdate();
        return;
    }
    // Any other refused frame is dropped and the connection stays up.
    if (frame.verdict != FrameVerdict::Accept) return;

    using T = MessageType;
    using R = Receive;
    switch (frame.type) {
        case T::StateTransferChunk:
            // Returns null until a transfer is complete. The result may be either of the two
            // transfer objects passed in, which is why its address is compared below.
            if (const CompletedTransfer* done = receiveStateTransferChunk(
                    transfers, completedTransfer, assembledTransfer, message)) {
                // Has to finish before the assembled payload is released, since done may point at
                // that very object.
                applyStateTransfer(*done);
                // A transfer assembled from many chunks may be large; its buffer is not kept.
                if (done == &assembledTransfer) assembledTransfer.payload = {};
            }
            return;
        case T::ServerPresence:
            return R::serverPresence(*this, message);
        case T::SessionHello:
            return receiveSessionHello(message);
        case T::LoginResult:
            return receiveLoginResult(message);
        case T::JurisdictionStatus:
            return R::jurisdictionStatus(*this, message);
        case T::PilotBookmarks:
            return R::pilotBookmarks(*this, message);
        case T::PilotFlagsState:
            return R::pilotFlagsState(*this, message);
        case T::PilotIdentity:
            return R::pilotIdentity(*this, message);
        case T::ZoneSnapshot:
            return R::zoneSnapshot(*this, message);
        case T::ZoneLayoutUpdate:
            return receiveZoneLayoutUpdate(message);
        case T::ContainerContents:
            return R::containerContents(*this, message);
        case T::OwnShipState:
            return R::ownShipState(*this, message);
        case T::NavigationState:
            return R::navigationState(*this, message);
        case T::WeaponSlotStatus:
            return R::weaponSlotStatus(*this, message);
        case T::OwnShipHit:
            return R::ownShipHit(*this, message);
        case T::EntityEvent:
            return R::entityEvent(*this, message);
        case T::ResourceAward:
            return R::resourceAward(*this, message);
        case T::ShotFired:
            return R::shotFired(*this, message);
        case T::EntityUpdate:
            return R::entityUpdate(*this, message);
        case T::ChatMessage:
            return R::chatMessage(*this, message);
        case T::PilotRoster:
            return R::pilotRoster(*this, message);
        case T::SensorContacts:
            return R::sensorContacts(*this, message);
        case T::BurstAward:
            return R::burstAward(*this, message);
        case T::RiftEntryResult:
            return R::riftEntryResult(*this, message);
        case T::OwnShipRelocation:
            R::applyOwnShipRelocation(*this, message);
            return;
        case T::ZoneFeature:
            return R::zoneFeature(*this, message);
        case T::ZoneEntryGranted:
            return R::zoneEntryGranted(*this, message);
        case T::HangarStoreResult:
            return R::hangarStoreResult(*this, message);
        case T::ShipRecordUpdate:
            return R::shipRecordUpdate(*this, message);
        case T::ActiveShipUpdate:
            R::receiveActiveShipUpdate(*this, message);
            return;
        case T::PilotStorageUpdate:
            R::receivePilotStorageUpdate(*this, message);
            return;
        // The three casino types share one receiver. The type is not passed on, so it must be told
        // from the message bytes; the local time goes along as the moment of arrival.
        case T::CasinoTableState:
        case T::KenoTicketResult:
        case T::CasinoGameOutcome:
            receiveCasinoMessage(message.data(), message.size(), localTimeSeconds());
            return;
        case T::ForgeJobStatus:
            return R::forgeJobStatus(*this, message);
        case T::SensorInspectResult:
            R::receiveSensorInspectResult(*this, message);
            return;
        case T::MarketUpdate:
            return R::marketUpdate(*this, message);
        case T::SaleResult:
            return R::saleResult(*this, message);
        case T::ModuleStateUpdate:
            return R::moduleStateUpdate(*this, message);
        case T::ZoneEvent:
            R::receiveZoneEvent(*this, message);
            return;
        case T::ModeResult:
            return R::modeResult(*this, message);
        case T::EscortLobbyStatus:
            return R::escortLobbyStatus(*this, message);
        case T::EscortMissionStatus:
            return R::escortMissionStatus(*this, message);
        // A type without a case is ignored though its frame was accepted; it ends neither the
        // batch nor the connection.
        default:
            return;
    }
}

}  // namespace halcyra
