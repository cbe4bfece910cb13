#include "net/network_client.h"
#include "net/network_client_impl.h"

namespace halcyra {

// Filled in later with the request senders: nothing is sent yet.
bool NetworkClient::requestMode(uint8_t) {
    return false;
}

// Filled in later with the request senders: nothing is sent yet.
bool NetworkClient::sendShipRecordAck(uint64_t) {
    return false;
}

}  // namespace halcyra
