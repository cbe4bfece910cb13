// Feeds arbitrary bytes to the game message decoders, the state transfer assembler and the
// receive dispatcher of a client without a connection. The first byte chooses what is
// exercised; for a message type it also supplies the header, so the search spends its time on
// bodies rather than on finding the magic.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "net/messages/casino_table.h"
#include "net/messages/economy_messages.h"
#include "net/messages/pilot_messages.h"
#include "net/messages/zone_messages.h"
#include "net/messages/zone_snapshot.h"
#include "net/network_client.h"
#include "net/network_client_impl.h"
#include "net/receive/transfer_assembler.h"
#include "net/wire/message_framing.h"
#include "tests/support/network_client_access.h"

namespace {

using namespace halcyra;
using fuzzing::require;

bool decodeAny(MessageType type, std::span<const uint8_t> m) {
    switch (type) {
        case MessageType::ZoneSnapshot: {
            ZoneSnapshotContent out;
            const bool ok = decodeZoneSnapshot(m, out);
            if (ok) {
                require(out.pilots.size() == out.head.pilotCount);
                require(expectedMessageLength(m) == m.size());
            }
            return ok;
        }
        case MessageType::PilotRoster: {
            PilotRosterContent out;
            return decodePilotRoster(m, out);
        }
        case MessageType::SensorContacts: {
            SensorContactsContent out;
            return decodeSensorContacts(m, out);
        }
        case MessageType::EscortLobbyStatus: {
            EscortLobbyContent out;
            return decodeEscortLobbyStatus(m, out);
        }
        case MessageType::EntityEvent:
            return isValidEntityEvent(m);
        case MessageType::ShotFired:
            return isValidShotFired(m);
        case MessageType::ZoneEvent:
            return isValidZoneEvent(m);
        case MessageType::EntityUpdate:
            return isValidEntityUpdate(m);
        case MessageType::ZoneFeature:
            return isValidZoneFeature(m);
        case MessageType::OwnShipHit:
            return isValidOwnShipHit(m);
        case MessageType::ResourceAward:
            return isValidResourceAward(m);
        case MessageType::BurstAward:
            return isValidBurstAward(m);
        case MessageType::OwnShipRelocation:
            return isValidOwnShipRelocation(m);
        case MessageType::HangarStoreResult:
            return isValidHangarStoreResult(m);
        case MessageType::ShipRecordUpdate:
            return isValidShipRecordUpdate(m);
        case MessageType::ActiveShipUpdate:
            return isValidActiveShipUpdate(m);
        case MessageType::PilotStorageUpdate:
            return isValidPilotStorageUpdate(m);
        case MessageType::PilotFlagsState:
            return isValidPilotFlagsState(m);
        case MessageType::PilotBookmarks:
            return isValidPilotBookmarks(m);
        case MessageType::OwnShipState:
            return isValidOwnShipState(m);
        case MessageType::RiftEntryResult:
            return isValidRiftEntryResult(m);
        case MessageType::ChatMessage:
            return isValidChatMessage(m);
        case MessageType::ModeResult:
            return isValidModeResult(m);
        case MessageType::EscortMissionStatus:
            return isValidEscortMissionStatus(m);
        case MessageType::ServerPresence:
            return isValidServerPresence(m);
        case MessageType::JurisdictionStatus:
            return isValidJurisdictionStatus(m);
        case MessageType::ModuleStateUpdate:
            return isValidModuleStateUpdate(m);
        case MessageType::MarketUpdate:
            return isValidMarketUpdate(m);
        case MessageType::SaleResult:
            return isValidSaleResult(m);
        case MessageType::ForgeJobStatus:
            return isValidForgeJobStatus(m);
        case MessageType::WeaponSlotStatus:
            return isValidWeaponSlotStatus(m);
        case MessageType::ContainerContents:
            return isValidContainerContents(m);
        case MessageType::NavigationState:
            return isValidNavigationState(m);
        case MessageType::SensorInspectResult:
            return isValidSensorInspectResult(m);
        case MessageType::CasinoTableState:
            return isValidCasinoTableState(m);
        case MessageType::KenoTicketResult:
            return isValidKenoTicketResult(m);
        case MessageType::CasinoGameOutcome:
            return isValidCasinoGameOutcome(m);
        default:
            return false;
    }
}

uint64_t pendingBytes(const TransferAssembler& a) {
    uint64_t sum = 0;
    for (const auto& [key, pending] : a.transfers)
        sum += pending.buffer.size();
    return sum;
}

// The rest of the input as a run of chunk messages, each prefixed by a 16-bit length. With
// `fixHashes`, a chunk that claims to be a whole transfer gets the right hash, so the applied
// path is reached too.
void feedTransfers(std::span<const uint8_t> data, bool fixHashes) {
    TransferAssembler assembler;
    // Small enough to keep every run fast; the refusals at the budget are what is exercised.
    assembler.transferBudget = 1 << 20;
    CompletedTransfer single, assembled;
    size_t p = 0;
    while (data.size() - p >= 2) {
        const size_t length = data[p] | (static_cast<size_t>(data[p + 1]) << 8);
        p += 2;
        const size_t take = std::min(length, data.size() - p);
        // The header is given; the fuzzer supplies bytes 8 onwards.
        std::vector<uint8_t> message = {'H', 'C', 'A', 'R', 139, 0, 43, 0};
        message.insert(message.end(), data.begin() + static_cast<std::ptrdiff_t>(p),
                       data.begin() + static_cast<std::ptrdiff_t>(p + take));
        p += take;
        if (fixHashes && message.size() > kTransferChunkHeadSize) {
            const uint64_t h = transferHash(std::span(message).subspan(kTransferChunkHeadSize));
            for (size_t i = 0; i < 8; ++i)
                message[32 + i] = static_cast<uint8_t>(h >> (8 * i));
        }
        const CompletedTransfer* done =
            receiveStateTransferChunk(assembler, single, assembled, message);
        if (done) {
            require(done->payload.size() == done->head.totalSize);
            require(transferHash(done->payload) == done->head.hash);
            std::vector<uint8_t> image;
            decodeTransferPayload(done->payload, done->payload, done->head.sequence, image);
        }
        require(assembler.transferBytesHeld == pendingBytes(assembler));
        require(assembler.transferBytesHeld <= assembler.transferBudget);
    }
}

// The messages of a dispatcher run, handed out by the receive loop as a transport would.
std::deque<std::vector<uint8_t>> scriptedMessages;

int receiveScripted(transport::Sockets*, transport::ConnectionHandle, transport::Message* out,
                    int maxMessages) {
    require(maxMessages == 16);
    int n = 0;
    for (; n < maxMessages && !scriptedMessages.empty(); ++n) {
        out[n].data = std::move(scriptedMessages.front());
        scriptedMessages.pop_front();
    }
    return n;
}

template <typename Key>
bool uniqueIds(const std::vector<Key>& list) {
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j)
            if (list[i].id == list[j].id) return false;
    return true;
}

// The own pilot id and the zone instance (4 bytes each), then whole messages, each prefixed by
// a 16-bit length, through the receive loop of a client that is in a zone.
void feedDispatcher(std::span<const uint8_t> data) {
    if (data.size() < 8) return;
    NetworkClient client;
    auto& net = testing::NetworkClientAccess::state(client);
    ByteReader ids(data);
    net.ownPilotId = ids.u32();
    net.zoneInstanceId = ids.u32();
    net.connection = 1;
    net.connectionState = ConnectionState::NetOnline;
    net.receiveFunction = &receiveScripted;
    scriptedMessages.clear();
    size_t p = 8;
    while (data.size() - p >= 2) {
        const size_t length = data[p] | (static_cast<size_t>(data[p + 1]) << 8);
        p += 2;
        const size_t take = std::min(length, data.size() - p);
        // Copied to its exact length, so a read past a message's end is caught.
        scriptedMessages.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(p),
                                      data.begin() + static_cast<std::ptrdiff_t>(p + take));
        p += take;
    }
    const size_t fed = scriptedMessages.size();
    net.receiveMessages();
    // A version mismatch ends the connection and leaves the rest of its batch unread.
    if (net.connection != 0) require(net.messagesReceived == fed);
    require(net.messagesReceived <= fed);
    require(net.chatMessages.size() <= kMaxHeldChatMessages);
    require(net.forgeJobStatus.size() <= kMaxHeldForgeJobStatus);
    require(net.marketUpdates.size() <= kMaxHeldMarketUpdates);
    require(net.saleResults.size() <= kMaxHeldSaleResults);
    require(uniqueIds(net.removedShips) && uniqueIds(net.shipUpdateTicks));
    scriptedMessages.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t selector = data[0];
    const std::span<const uint8_t> rest(data + 1, size - 1);

    if (selector == 0) {
        // Raw bytes through the frame tests.
        const FrameResult frame = checkReceivedFrame(rest);
        if (frame.verdict == FrameVerdict::Accept) decodeAny(frame.type, rest);
        return 0;
    }
    if (selector == 1 || selector == 2) {
        feedTransfers(rest, selector == 2);
        return 0;
    }
    if (selector == 4) {
        // Type 4 is still reached through selector 83.
        feedDispatcher(rest);
        return 0;
    }
    if (selector == 3) {
        // A payload and, after it, the held image it may be XOR-coded against.
        const size_t split = rest.empty() ? 0 : rest[0] % (rest.size());
        std::vector<uint8_t> image;
        if (decodeTransferPayload(rest.subspan(0, split), rest.subspan(split), 7, image))
            require(transferHash(image) != 0);
        return 0;
    }
    const uint16_t type = static_cast<uint16_t>(selector % (kHighestMessageType + 1));
    const MessageTypeInfo* info = messageTypeInfo(type);
    if (!info || info->direction != MessageDirection::ToClient) return 0;
    std::vector<uint8_t> message = {'H', 'C', 'A', 'R', 139, 0, static_cast<uint8_t>(type), 0};
    message.insert(message.end(), rest.begin(), rest.end());
    const FrameResult frame = checkReceivedFrame(message);
    const bool decoded = decodeAny(static_cast<MessageType>(type), message);
    // Nothing the frame tests drop may pass a decoder.
    if (decoded) require(frame.verdict == FrameVerdict::Accept);
    return 0;
}
