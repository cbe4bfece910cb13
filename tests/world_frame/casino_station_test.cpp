// The chamber's casino station: its prompt shows only close to the station and names the key
// that enters (the dock command, D), or says that the casino needs online play.
#include <gtest/gtest.h>

#include <string_view>

#include "client/game_client.h"
#include "render/world/world_pass.h"
#include "tests/support/queued_texts.h"

namespace halcyra {
namespace {

TEST(CasinoStation, PromptNamesTheDockKeyOnlyWithinReach) {
    const struct {
        const char* what;
        float distance;
        bool online;
        std::string_view shown;
    } cases[] = {
        {"close by, online", 120.0f, true, "D  ENTER CASINO"},
        {"close by, offline", 120.0f, false, "ONLINE ACCESS REQUIRED"},
        {"just inside the reach", 249.0f, true, "D  ENTER CASINO"},
        {"at the reach", 250.0f, true, ""},
    };
    for (const auto& c : cases) {
        GameClient client;
        client.clientWidth = 1280;
        client.clientHeight = 720;
        client.inAlienWreckageField = 1;
        client.networkStarted = c.online ? 1 : 0;
        client.casinoPoint = {400.0f, -300.0f};
        client.entities[0].x = client.casinoPoint.x + c.distance;
        client.entities[0].y = client.casinoPoint.y;
        drawCasinoStation(&client);
        for (std::string_view prompt : {"D  ENTER CASINO", "ONLINE ACCESS REQUIRED"}) {
            EXPECT_EQ(testing::queuedText(client.textOverlay, prompt) != nullptr, prompt == c.shown)
                << c.what << ": " << prompt;
        }
    }
}

}  // namespace
}  // namespace halcyra
