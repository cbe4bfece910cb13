// The ESCORT MISSION lobby's texts as it queues them: prices, labels, the pay line, the pilots
// and the message line, for the host and for the other pilots.
#include "frontend/escort/escort_lobby.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/escort/escort_texts.h"
#include "tests/escort_screens/escort_records.h"
#include "tests/support/queued_texts.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Puts a lobby record and a wallet into a client, draws the lobby once and searches the text
// overlay for the expected strings, with the label colour showing whether a row is enabled. Every
// case goes through draw(), which empties the overlay first, so a match always belongs to the
// latest frame. The prices are the sum of a difficulty part and a ship part, and the tests read
// them from both kinds of row. The order of the member list matters, because the first member
// counts as the host.
constexpr uint32_t kHostPilot = 900;

struct Lobby : ::testing::Test {
    GameClient client;
    // Refers into client.network, so it has to be declared after client: members are initialised
    // in the order of declaration.
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);

    void SetUp() override {
        client.clientWidth = 1280;
        client.clientHeight = 720;
        client.outOfWorld = 1;
        client.frontEndState = 4;
        // Keeps the pointer outside the window so that no row is drawn as hovered, which could
        // change the label colours compared below.
        client.mouseX = client.mouseY = -100;
    }
    void draw() {
        // Without this the texts of earlier cases would still be queued and shows() could find a
        // stale one.
        client.textOverlay.clear();
        drawEscortLobby(&client);
    }
    ::testing::AssertionResult shows(std::string_view text, const Color* colour = nullptr) {
        return queuesText(client.textOverlay, text, colour);
    }
};

// Difficulty rows are priced with the own ship and ship rows with the chosen difficulty. At HARD a
// ROOK costs 100 + 50 = 150, and the net win is 600 - 150 = 450. EASY is not a plain sum of the
// same parts: the VIPER is free there, but the BASTION costs 50 and the ROOK 75, where MEDIUM and
// HARD add only 25 and 50 for them.
TEST_F(Lobby, PricesLabelsAndThePayLineFollowDifficultyShipAndWallet) {
    struct Case {
        const char* what;
        uint8_t tier, ship;
        uint64_t wallet;
        bool ready;
        std::vector<std::string> texts;
        std::string readyLabel;
        bool readyEnabled;
    };
    const Case cases[] = {
        {"an EASY VIPER run is free",
         0,
         0,
         0,
         false,
         {"EASY  ·  0 BURST", "MEDIUM  ·  50 BURST", "HARD  ·  100 BURST", "VIPER  ·  FREE",
          "BASTION  ·  50 BURST", "ROOK  ·  75 BURST", "PAY 0  ·  WIN 150 BURST",
          "Net win +150  ·  Wallet 0", std::string(escort_lobby_screen::kFreeNote)},
         "PAY & READY  ·  ENTER",
         true},
        {"a HARD ROOK run",
         2,
         2,
         1234567,
         false,
         {"HARD  ·  150 BURST", "EASY  ·  75 BURST", "ROOK  ·  150 BURST", "VIPER  ·  100 BURST",
          "PAY 150  ·  WIN 600 BURST", "Net win +450  ·  Wallet 1,234,567",
          std::string(escort_lobby_screen::kPaidNote)},
         "PAY & READY  ·  ENTER",
         true},
        {"40 BURST cannot pay a MEDIUM VIPER run",
         1,
         0,
         40,
         false,
         {"MEDIUM  ·  50 BURST", "VIPER  ·  50 BURST", "PAY 50  ·  WIN 300 BURST",
          "Net win +250  ·  Wallet 40"},
         "PAY & READY  ·  ENTER",
         false},
        {"once ready, standing down stays open on an empty wallet",
         1,
         0,
         0,
         true,
         {"MEDIUM  ·  50 BURST"},
         "READY · STAND DOWN",
         true},
    };
    for (const Case& c : cases) {
        holdEscortLobby(client, c.tier, {escortMember(kEscortOwnPilot, "NOVA", c.ship, c.ready)});
        net.burstBalance = c.wallet;
        // Readiness is held twice, in the member's record and in the client's own flag, and both
        // are set so that they agree.
        client.escortLobbyReady = c.ready ? 1 : 0;
        draw();
        for (const std::string& text : c.texts)
            EXPECT_TRUE(shows(text)) << c.what;
        // The label alone does not tell whether the row can be used: PAY & READY reads the same
        // with 40 BURST as with enough, and only the colour differs.
        EXPECT_TRUE(shows(c.readyLabel, c.readyEnabled ? &kEnabledRowLabel : &kDisabledRowLabel))
            << c.what;
    }
}

// The rows keep their prices for a pilot who is not the host and only lose the enabled colour.
// With a BASTION they read 50, 75 and 125.
TEST_F(Lobby, OnlyTheHostPicksTheDifficulty) {
    struct Case {
        const char* what;
        bool host;
        const char* heading;
        std::vector<std::string> difficultyRows;  // priced with the own ship
    };
    const Case cases[] = {
        {"host in a VIPER",
         true,
         "DIFFICULTY  ·  YOU ARE THE HOST",
         {"EASY  ·  0 BURST", "MEDIUM  ·  50 BURST", "HARD  ·  100 BURST"}},
        {"another pilot hosts; own BASTION",
         false,
         "DIFFICULTY  ·  SELECTED BY HOST",
         {"EASY  ·  50 BURST", "MEDIUM  ·  75 BURST", "HARD  ·  125 BURST"}},
    };
    for (const Case& c : cases) {
        const EscortLobbyMember own = escortMember(kEscortOwnPilot, "OWN", c.host ? 0 : 1, false);
        const EscortLobbyMember other = escortMember(kHostPilot, "OTHER", 2, false);
        // Only the order makes the host. The other pilot has the id kHostPilot in both cases, yet
        // the own pilot hosts when listed first.
        holdEscortLobby(client, 1, c.host ? std::vector{own, other} : std::vector{other, own});
        draw();
        EXPECT_TRUE(shows(c.heading)) << c.what;
        for (const std::string& row : c.difficultyRows)
            EXPECT_TRUE(shows(row, c.host ? &kEnabledRowLabel : &kDisabledRowLabel)) << c.what;
        // MEDIUM with a ROOK is 50 + 50 = 100 in both cases, since ship rows depend on the lobby's
        // difficulty and not on the own ship.
        EXPECT_TRUE(shows("ROOK  ·  100 BURST", &kEnabledRowLabel)) << "every pilot picks a ship";
    }
}

TEST_F(Lobby, PilotsShowTheirShipAndReadiness) {
    holdEscortLobby(client, 0,
                    {escortMember(kHostPilot, "LEADER", 2, true),
                     escortMember(kEscortOwnPilot, "WINGMAN", 0, false),
                     escortMember(777, "THIRD-ONE", 1, true)});
    draw();
    EXPECT_TRUE(shows("LEADER  ·  ROOK  ·  READY", &escort_lobby_screen::kMemberReadyColour));
    EXPECT_TRUE(
        shows("WINGMAN  ·  VIPER  ·  CHOOSING", &escort_lobby_screen::kMemberChoosingColour));
    const TextItem* first = queuedText(client.textOverlay, "LEADER  ·  ROOK  ·  READY");
    const TextItem* third = queuedText(client.textOverlay, "THIRD-ONE  ·  BASTION  ·  READY");
    // Both lookups give null when the text was not queued, so they are checked before the
    // rectangles are read.
    ASSERT_NE(first, nullptr);
    ASSERT_NE(third, nullptr);
    // The two pilots are first and third in the list, two rows apart. A row is 0.032 of the 720
    // pixel height, 23.04 pixels, so the distance is 46.08.
    EXPECT_NEAR(third->rect.y - first->rect.y, 2 * 0.032f * 720.0f, 0.5f) << "one line apart";
}

// The notice is hidden on an exact match. The last case adds one trailing space and must be shown,
// which rules out a prefix comparison.
TEST_F(Lobby, TheMessageLineHidesOnlyTheJoinNotice) {
    holdEscortLobby(client, 0, {escortMember(kEscortOwnPilot, "NOVA", 0, false)});
    struct Case {
        const char* message;
        bool shown;
    };
    const Case cases[] = {
        {"MODE REQUEST FAILED", true},
        {"ESCORT LOBBY JOINED", false},
        {"ESCORT LOBBY JOINED ", true},
    };
    for (const Case& c : cases) {
        client.loginMessage = c.message;
        draw();
        EXPECT_EQ(queuedText(client.textOverlay, c.message) != nullptr, c.shown) << c.message;
    }
}

// No lobby is put in place here. The wallet holds 1000, so the disabled pay row comes from the
// missing record and not from a lack of money, while the way back stays enabled.
TEST_F(Lobby, WithoutALobbyRecordNothingCanBePaid) {
    net.burstBalance = 1000;
    draw();
    EXPECT_TRUE(shows("VIPER  ·  FREE")) << "the own ship reads as the VIPER";
    EXPECT_TRUE(shows("PAY & READY  ·  ENTER", &kDisabledRowLabel));
    EXPECT_TRUE(shows("RETURN TO MAIN SHIP", &kEnabledRowLabel));
}

}  // namespace
}  // namespace halcyra
