#pragma once
// A headless client in an open zone (from the command fixture) with helpers that stand in for
// the server's navigation report and the own-ship state's route calibration; and the same client
// online in a surface system.

#include <cstring>
#include <string>
#include <vector>

#include "sim/notices.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra::testing {

struct TravelClient : CommandClient {
    // A surface system is far larger than the open zone: jumps need 5,000 Rz of room.
    void SetUp() override {
        CommandClient::SetUp();
        zoneBounds = ZoneBounds{48000.0f, 48000.0f, 1, 1};
    }
    // A navigation report: sequence, instance, state, seconds left, destination.
    void reportJump(uint32_t sequence, uint8_t state, float timeLeft, float x, float y,
                    uint32_t instance = kCommandZoneInstance) {
        auto& m = net.navigationState;
        putU32(m, 8, sequence);
        putU32(m, 12, instance);
        m[16] = state;
        putF32(m, 17, timeLeft);
        putF32(m, 21, x);
        putF32(m, 25, y);
    }
    // The own-ship state's calibration: status, seconds left, layer and its sequence.
    void reportCalibration(uint32_t sequence, uint8_t status, float timeLeft, uint32_t layer) {
        auto& m = net.appliedOwnShipState;
        m[131] = status;
        putF32(m, 132, timeLeft);
        putU32(m, 136, layer);
        putU32(m, 140, sequence);
    }
    std::vector<std::string> feedTexts() const {
        std::vector<std::string> out;
        for (const SystemFeedEntry& e : client.systemFeed)
            out.push_back(e.text);
        return out;
    }
};

// Online over a link to the fake, in an active zone of a surface system.
struct SurfaceSystemClient : TravelClient {
    ServerLink link;
    void SetUp() override {
        TravelClient::SetUp();
        ASSERT_TRUE(goOnline(link));
        net.zoneLayoutPresent = 1;
        net.zoneLayout.zoneClass = kSurfaceSystem;
    }
};

}  // namespace halcyra::testing
