// Receive steps of presence and jurisdiction, chat, the mode lobby and escort missions, trade and
// production, module and weapon states, container contents, navigation and sensor inspections.

#include "net/messages/economy_messages.h"
#include "net/receive/receive_steps.h"

namespace halcyra {

namespace {

using T = MessageType;

// Applies server messages about presence, chat, escort play, trade and ship equipment to the
// client state in Impl. A step checks the message first, tests its zone instance if the type is
// bound to one, and then compares its sequence before anything is stored; mode results skip the
// sequence test. Sequences are kept in two ways: passGate moves a separate counter, while
// replaceIfNewer reads the sequence out of the held image itself. Results and notices are queued,
// and states overwrite a single held image. The market, sale and forge steps share burstBalance,
// and an accepted mode result clears what the escort steps filled in.
constexpr size_t kModeResultAcceptedOffset = 13;
constexpr size_t kContainerCopyOffset = 26;
constexpr size_t kMarketBalanceOffset = 47;
constexpr size_t kForgeBalanceOffset = 32;
constexpr size_t kSaleBalanceOffset = 12;

// Replaces a held image that carries its own sequence when the message is newer than it.
template <MessageType Type>
bool replaceIfNewer(MessageImage<Type>& held, std::span<const uint8_t> message) {
    // fixedView takes the length on trust, so the caller's validity test has to come before this
    // call.
    const auto m = fixedView<Type>(message);
    if (!isSequenceAfter(sequenceOf(m), sequenceOf(heldView(held)))) return false;
    // The copy includes the sequence at offset 8, so storing the image also moves the gate and no
    // counter has to be kept in step.
    copyImage<Type>(m, held);
    return true;
}

// Passes a sequence against its gate and moves the gate on.
bool passGate(uint32_t& gate, uint32_t sequence) {
    // The gate moves as soon as the test passes, so callers must finish their validity and
    // instance tests first. Otherwise a message dropped later would still use up its sequence.
    if (!isSequenceAfter(sequence, gate)) return false;
    gate = sequence;
    return true;
}

}  // namespace

void NetworkClient::Impl::Receive::serverPresence(Impl& net, Bytes message) {
    if (!isValidServerPresence(message)) return;
    const auto m = fixedView<T::ServerPresence>(message);
    if (!passGate(net.presenceSequence, sequenceOf(m))) return;
    copyImage<T::ServerPresence>(m, net.serverPresence);
}

void NetworkClient::Impl::Receive::jurisdictionStatus(Impl& net, Bytes message) {
    if (!isValidJurisdictionStatus(message) ||
        !isZoneInstanceAccepted(message, T::JurisdictionStatus, net.zoneInstanceId,
                                net.pendingInstanceId))
        return;
    const auto m = fixedView<T::JurisdictionStatus>(message);
    // The instance test above runs before the gate: a status from another zone must not raise
    // jurisdictionSequence without being stored.
    if (!passGate(net.jurisdictionSequence, sequenceOf(m))) return;
    copyImage<T::JurisdictionStatus>(m, net.jurisdictionStatus);
    net.jurisdictionPresent = 1;
}

void NetworkClient::Impl::Receive::chatMessage(Impl& net, Bytes message) {
    if (!isValidChatMessage(message)) return;
    const auto m = fixedView<T::ChatMessage>(message);
    if (!passGate(net.chatSequence, sequenceOf(m))) return;
    ChatMessageImage image;
    copyImage<T::ChatMessage>(m, image);
    net.queueChatMessage(image);
}

void NetworkClient::Impl::Receive::modeResult(Impl& net, Bytes message) {
    if (!isValidModeResult(message)) return;
    const auto m = fixedView<T::ModeResult>(message);
    // An accepted mode change leaves any escort lobby or mission behind.
    if (loadU8<kModeResultAcceptedOffset>(m) != 0) {
        // Clearing the mission sequence lets the next mission's status be compared with 0 instead
        // of the last mission's number. The lobby sequence is left alone, so lobby states older
        // than the last one applied are still refused.
        net.escortLobbyPresent = 0;
        net.escortMissionPresent = 0;
        net.escortLobbyMembers.clear();
        net.escortMissionSequence = 0;
    }
    // Refused mode changes are queued too, so the reader of modeResults sees both outcomes.
    queueImage<T::ModeResult>(net.modeResults, m);
}

void NetworkClient::Impl::Receive::escortLobbyStatus(Impl& net, Bytes message) {
    EscortLobbyContent& lobby = net.receivedEscortLobby;
    // Decoding goes into receivedEscortLobby, so a message that the gate refuses leaves the
    // displayed lobby and its members untouched.
    if (!decodeEscortLobbyStatus(message, lobby)) return;
    if (!passGate(net.escortLobbySequence, sequenceOf(std::span<const uint8_t, 17>(lobby.head))))
        return;
    net.escortLobby = lobby.head;
    // The member list is replaced as a whole, so a pilot missing from the new status drops out of
    // it.
    net.escortLobbyMembers.assign(lobby.members.begin(), lobby.members.end());
    net.escortLobbyPresent = 1;
}

void NetworkClient::Impl::Receive::escortMissionStatus(Impl& net, Bytes message) {
    if (!isValidEscortMissionStatus(message) ||
        !isZoneInstanceAccepted(message, T::EscortMissionStatus, net.zoneInstanceId,
                                net.pendingInstanceId))
        return;
    const auto m = fixedView<T::EscortMissionStatus>(message);
    if (!passGate(net.escortMissionSequence, sequenceOf(m))) return;
    copyImage<T::EscortMissionStatus>(m, net.escortMission);
    net.escortMissionPresent = 1;
}

void NetworkClient::Impl::Receive::moduleStateUpdate(Impl& net, Bytes message) {
    if (!isValidModuleStateUpdate(message) ||
        !isZoneInstanceAccepted(message, T::ModuleStateUpdate, net.zoneInstanceId,
                                net.pendingInstanceId))
        return;
    const auto m = fixedView<T::ModuleStateUpdate>(message);
    if (!passGate(net.moduleStateSequence, sequenceOf(m))) return;
    queueImage<T::ModuleStateUpdate>(net.cargoNotices, m);
}

void NetworkClient::Impl::Receive::marketUpdate(Impl& net, Bytes message) {
    if (!isValidMarketUpdate(message) ||
        !isZoneInstanceAccepted(message, T::MarketUpdate, net.zoneInstanceId,
                                net.pendingInstanceId))
        return;
    const auto m = fixedView<T::MarketUpdate>(message);
    if (!passGate(net.marketUpdateSequence, sequenceOf(m))) return;
    // The message carries the whole balance, which overwrites the held one; adding it would count
    // the same credit twice.
    net.burstBalance = loadU64<kMarketBalanceOffset>(m);
    queueImage<T::MarketUpdate>(net.marketUpdates, m, kMaxHeldMarketUpdates);
}

void NetworkClient::Impl::Receive::saleResult(Impl& net, Bytes message) {
    if (!isValidSaleResult(message)) return;
    const auto m = fixedView<T::SaleResult>(message);
    // Unlike the market and forge steps, a sale result has no zone instance test, so it still
    // counts after a zone change.
    if (!passGate(net.saleResultSequence, sequenceOf(m))) return;
    net.burstBalance = loadU64<kSaleBalanceOffset>(m);
    queueImage<T::SaleResult>(net.saleResults, m, kMaxHeldSaleResults);
}

void NetworkClient::Impl::Receive::forgeJobStatus(Impl& net, Bytes message) {
    if (!isValidForgeJobStatus(message) ||
        !isZoneInstanceAccepted(message, T::ForgeJobStatus, net.zoneInstanceId,
                                net.pendingInstanceId))
        return;
    const auto m = fixedView<T::ForgeJobStatus>(message);
    if (!passGate(net.forgeStatusSequence, sequenceOf(m))) return;
    net.burstBalance = loadU64<kForgeBalanceOffset>(m);
    queueImage<T::ForgeJobStatus>(net.forgeJobStatus, m, kMaxHeldForgeJobStatus);
}

void NetworkClient::Impl::Receive::weaponSlotStatus(Impl& net, Bytes message) {
    if (!isValidWeaponSlotStatus(message) ||
        !isZoneInstanceAccepted(message, T::WeaponSlotStatus, net.zoneInstanceId,
                                net.pendingInstanceId))
        return;
    replaceIfNewer<T::WeaponSlotStatus>(net.weaponSlotStatus, message);
}

void NetworkClient::Impl::Receive::containerContents(Impl& net, Bytes message) {
    if (!isValidContainerContents(message) ||
        !isZoneInstanceAccepted(message, T::ContainerContents, net.zoneInstanceId,
                                net.pendingInstanceId))
        return;
    // A copy byte of 1 selects the preview image, and other values select the contents image. Each
    // image is its own gate: a held preview with sequence 9 does not block contents with sequence
    // 8, which is compared with the held contents alone.
    const bool preview = fixedView<T::ContainerContents>(message)[kContainerCopyOffset] == 1;
    replaceIfNewer<T::ContainerContents>(preview ? net.containerPreview : net.containerContents,
                                         message);
}

void NetworkClient::Impl::Receive::navigationState(Impl& net, Bytes message) {
    if (!isValidNavigationState(message) ||
        !isZoneInstanceAccepted(message, T::NavigationState, net.zoneInstanceId,
                                net.pendingInstanceId))
        return;
    replaceIfNewer<T::NavigationState>(net.navigationState, message);
}

bool NetworkClient::Impl::Receive::receiveSensorInspectResult(Impl& net, Bytes message) {
    if (!isValidSensorInspectResult(message) ||
        !isZoneInstanceAccepted(message, T::SensorInspectResult, net.zoneInstanceId,
                                net.pendingInstanceId))
        return false;
    // False covers an invalid message, a foreign zone and a result that is not newer; the caller
    // cannot tell them apart.
    return replaceIfNewer<T::SensorInspectResult>(net.sensorInspectResult, message);
}

}  // namespace halcyra
