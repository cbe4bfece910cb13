#include "net/network_client_impl.h"

namespace halcyra {

// Filled in later with the sealed login.
void NetworkClient::Impl::receiveSessionHello(std::span<const uint8_t>) {}

// Filled in later with the sealed login.
void NetworkClient::Impl::receiveLoginResult(std::span<const uint8_t>) {}

}  // namespace halcyra
