#pragma once
// Reaches the state behind a NetworkClient, so tests can put the client into the states the
// server's messages would leave it in and read what no accessor shows.

#include "net/network_client.h"
#include "net/network_client_impl.h"

namespace halcyra::testing {

struct NetworkClientAccess {
    using State = NetworkClient::Impl;
    static State& state(NetworkClient& client) { return *client.impl_; }
};

}  // namespace halcyra::testing
