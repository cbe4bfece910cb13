#include "net/network_client.h"
#include "net/network_client_impl.h"

namespace halcyra {

// Filled in later with the connection work.
std::string_view NetworkClient::stateName() const {
    switch (impl_->connectionState) {
        case ConnectionState::NetConnecting:
            return "NET CONNECTING";
        case ConnectionState::LoginRequired:
            return "LOGIN REQUIRED";
        case ConnectionState::Authenticating:
            return "AUTHENTICATING";
        case ConnectionState::NetOnline:
            return "NET ONLINE";
        default:
            return "NET OFFLINE";
    }
}

// Filled in later with the connection work.
void NetworkClient::disconnect() {
    impl_->connectionState = ConnectionState::NetOffline;
}

// Filled in later with the connection work.
uint32_t NetworkClient::disconnectCount() const {
    return impl_->disconnectCount;
}

}  // namespace halcyra
