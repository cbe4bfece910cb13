#pragma once
// A headless NetworkClient online to the game server fake over loopback, for tests of the
// request senders: the zone state a sender looks at is set directly, and what the fake received
// is read back byte for byte. `settle` proves that nothing else is on its way: a marker that the
// client never sends on its own goes out on the same reliable channel behind every earlier
// request, and once the fake holds it, the fake holds all of them.

#include <cstdint>
#include <string>
#include <vector>

#include "net/network_client.h"
#include "tests/support/message_builder.h"
#include "tests/support/network_client_access.h"
#include "tests/support/server_link.h"

namespace halcyra::testing {

struct RequestLink {
    NetworkClient client;
    NetworkClientAccess::State& s = NetworkClientAccess::state(client);
    ServerLink link;
    uint32_t markers = 0;

    // Online over a live connection, outside any zone; false with a reason in `error`.
    bool attach(std::string* error) { return link.attach(client, error); }

    void enterZone(uint32_t instance) {
        s.zoneActive = 1;
        s.zoneInstanceId = instance;
    }

    // Waits until every request sent so far has reached the fake.
    bool settle() {
        // OwnShipStatus uses the message head but never travels, so it cannot be mistaken for a
        // request.
        MessageBuilder marker(MessageType::OwnShipStatus, 12);
        marker.u32(8, ++markers);
        if (transport::sendMessageToConnection(s.sockets, s.connection, marker.bytes.data(),
                                               static_cast<uint32_t>(marker.bytes.size()),
                                               transport::kSendReliable,
                                               nullptr) != transport::kResultOk)
            return false;
        return link.received(MessageType::OwnShipStatus, markers).size() == markers;
    }

    // Every message of `type` the fake holds, after `settle`.
    std::vector<std::vector<uint8_t>> sent(MessageType type) {
        if (!settle()) return {};
        return link.received(type, 0);
    }

    // Points the client at a connection the transport does not know, so every send fails while
    // the client still believes itself online; `restore` undoes it.
    void breakConnection() {
        heldConnection = s.connection;
        s.connection = s.connection + 1000;
    }
    void restore() { s.connection = heldConnection; }

private:
    uint32_t heldConnection = 0;
};

}  // namespace halcyra::testing
