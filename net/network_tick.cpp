#include "net/network_client.h"
#include "net/network_client_impl.h"

namespace halcyra {

// Filled in later with the network tick: until then a tick receives and sends nothing.
void NetworkClient::tick(float, const OwnShipStatus&, uint32_t, float) {}

// Filled in later with the network tick, which rebuilds the snapshot it points at.
const NetworkStatusSnapshot* NetworkClient::networkStatus() const {
    return &impl_->status;
}

}  // namespace halcyra
