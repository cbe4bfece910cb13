#include "net/network_client_impl.h"

namespace halcyra {

// Filled in later with the applied transfers.
void NetworkClient::Impl::applyStateTransfer(const CompletedTransfer&) {}

}  // namespace halcyra
