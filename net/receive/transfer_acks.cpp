/*
 * Encodes the acknowledgement of a state transfer and hands it to the transport as a reliable
 * message, reporting whether the transport took it.
 */
#include "net/network_client_impl.h"
#include "platform/transport/transport.h"

namespace halcyra {

bool NetworkClient::Impl::sendTransferAck(const TransferHead& head, uint8_t status) {
    const auto ack = encodeTransferAck(head, status);
    // A head that encodeTransferAck refuses ends here too, so false means that nothing was sent.
    if (!ack || !sockets || connection == transport::kInvalidConnection) return false;
    // The connection state is not consulted: without a connection the transport refuses.
    return transport::sendMessageToConnection(
               sockets, connection, ack->data(), static_cast<uint32_t>(ack->size()),
               transport::kSendReliable, nullptr) == transport::kResultOk;
}

bool NetworkClient::Impl::acknowledgeTransfer(const CompletedTransfer& transfer, uint8_t status) {
    return sendTransferAck(transfer.head, status);
}

}  // namespace halcyra
