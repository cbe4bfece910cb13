#include "net/network_client.h"

#include <string>

namespace halcyra {

struct NetworkClient::Impl {
    bool online = false;
    bool shutDown = false;
    std::string pilotName;
};

NetworkClient::NetworkClient() : impl_(std::make_unique<Impl>()) {}

NetworkClient::~NetworkClient() {
    shutdown();
}

void NetworkClient::shutdown() {
    if (impl_->shutDown) return;
    impl_->shutDown = true;
    impl_->online = false;
}

bool NetworkClient::isOnline() const {
    return impl_->online;
}

std::string_view NetworkClient::pilotName() const {
    return impl_->pilotName;
}

}  // namespace halcyra
