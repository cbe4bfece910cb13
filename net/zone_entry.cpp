#include "net/network_client_impl.h"

namespace halcyra {

// Filled in later with the zone entry.
void NetworkClient::Impl::receiveZoneLayoutUpdate(std::span<const uint8_t>) {}

// Filled in later with the zone entry.
void NetworkClient::Impl::receiveZoneEntryGranted(std::span<const uint8_t>) {}

}  // namespace halcyra
