#pragma once
// A client in flight on a 1920 x 1080 client area, online with the status snapshot saying so;
// helpers for the server's presence record and for the texts the displays queue.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "client/game_client.h"
#include "net/wire/message_images.h"
#include "tests/support/network_client_access.h"
#include "tests/support/queued_texts.h"

namespace halcyra::testing {

// The server's presence record: pilots online and the restart countdown; a sequence of 0 is no
// report yet.
inline void holdServerPresence(NetworkClientAccess::State& net, uint32_t sequence, uint16_t pilots,
                               uint16_t restartSeconds) {
    net.presenceSequence = sequence;
    std::memcpy(net.serverPresence.data() + kServerPresencePilotsOffset, &pilots, 2);
    std::memcpy(net.serverPresence.data() + kServerPresenceRestartOffset, &restartSeconds, 2);
}

struct StatusClient : ::testing::Test {
    GameClient client;
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);

    void SetUp() override {
        client.outOfWorld = 0;
        client.frontScreen = 0;
        client.clientWidth = 1920;
        client.clientHeight = 1080;
        client.entities[0].alive = 1;
        client.networkStarted = 1;
        client.mouseX = client.mouseY = -100;
        goOnline(true);
    }
    void goOnline(bool online) {
        net.connectionState = online ? ConnectionState::NetOnline : ConnectionState::NetOffline;
        net.status.online = online ? 1 : 0;
    }
    void reportPresence(uint32_t sequence, uint16_t pilots, uint16_t restartSeconds = 0) {
        holdServerPresence(net, sequence, pilots, restartSeconds);
    }
    std::vector<std::string> queuedTexts() {
        std::vector<std::string> out;
        for (const TextItem& t : client.textOverlay.queuedTexts())
            out.push_back(t.text);
        return out;
    }
    const TextItem* queuedText(std::string_view text) {
        return halcyra::testing::queuedText(client.textOverlay, text);
    }
};

}  // namespace halcyra::testing
