#include "net/network_client_impl.h"

namespace halcyra {

// Filled in later with the casino table state.
bool NetworkClient::Impl::receiveCasinoMessage(std::span<const uint8_t>, double) {
    return false;
}

}  // namespace halcyra
