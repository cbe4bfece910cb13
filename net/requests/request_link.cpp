/*
 * Decides whether a request may leave and passes finished messages to the transport; the zone test
 * builds on the link test, and sending repeats neither.
 */
#include "net/network_client_impl.h"

namespace halcyra {

bool NetworkClient::Impl::requestLinkReady() const {
    return connectionState == ConnectionState::NetOnline && sockets != nullptr &&
           connection != transport::kInvalidConnection;
}

bool NetworkClient::Impl::zoneRequestReady() const {
    return requestLinkReady() && zoneActive != 0 && zoneInstanceId != 0;
}

// Sends reliably and returns the transport's result unchanged, for callers to compare with
// kResultOk.
int NetworkClient::Impl::sendRequest(std::span<const uint8_t> message) {
    return transport::sendMessageToConnection(sockets, connection, message.data(),
                                              static_cast<uint32_t>(message.size()),
                                              transport::kSendReliable, nullptr);
}

}  // namespace halcyra
