#pragma once
// Taking the server's messages off the connection and applying each accepted one. The member
// `NetworkClient::Impl::receiveMessages` is declared with the client's state.

#include "net/network_client_impl.h"
