// The casino frame without a window: the bank line, going back one step at a time, leaving the
// casino (locally and on the wire) and the entrance sign's size across zooms.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "frontend/casino/casino_entrance_sign.h"
#include "frontend/casino/casino_screen.h"
#include "net/requests/station_requests.h"
#include "tests/casino/casino_fixture.h"
#include "tests/support/message_builder.h"
#include "tests/support/server_link.h"

namespace halcyra::testing {
namespace {

// Drives the casino's frame logic on a bare GameClient and compares fields and texts, with no
// drawing. The bank line is tested from a view alone. casinoBack is called four times on a client
// with everything open, and its last step ends with the same departure notice as leaveCasino. The
// leaving tests then cover three situations: offline, already outside, and online with a linked
// server whose received messages are read back. The sign test is plain arithmetic on a zoom and an
// anchor.
TEST(CasinoBankLine, ShowsTheBankWithSeparatorsOrTheUplinkLine) {
    EXPECT_EQ(casinoBankLine(nullptr), "ESTABLISHING CASINO UPLINK…");
    struct Case {
        uint64_t bank;
        const char* line;
    };
    // Separators start at 1,000, and the largest uint64_t, with 20 digits and six separators,
    // gives the longest line.
    const Case cases[] = {
        {0, "BANK  0 Burst"},
        {999, "BANK  999 Burst"},
        {1234567, "BANK  1,234,567 Burst"},
        {1000, "BANK  1,000 Burst"},
        {std::numeric_limits<uint64_t>::max(), "BANK  18,446,744,073,709,551,615 Burst"},
        {1000, "BANK  1,000 Burst"},  // the same bank twice: the kept line is still right
    };
    for (const Case& c : cases) {
        CasinoTableView view;
        view.bank = c.bank;
        EXPECT_EQ(casinoBankLine(&view), c.line) << c.bank;
    }
}

// A pilot inside the casino with every closable thing open.
GameClient& everythingOpen(GameClient& client) {
    client.inCasino = 1;
    client.casinoTab = CasinoTab::Keno;
    client.kenoPickMenuOpen = 1;
    client.casinoCommsOpen = 1;
    client.commsInputOpen = 1;
    client.raiseAmountEditing = 1;
    return client;
}

TEST(CasinoBack, ClosesTheMenuThenCommsThenThePageThenLeaves) {
    GameClient client;
    everythingOpen(client);

    // Each call takes one step in a fixed order, so the checks after it also make sure that the
    // next layer is untouched.
    casinoBack(&client);
    EXPECT_EQ(client.kenoPickMenuOpen, 0);
    EXPECT_EQ(client.casinoCommsOpen, 1) << "one thing per step";
    EXPECT_EQ(client.casinoTab, CasinoTab::Keno);

    casinoBack(&client);
    EXPECT_EQ(client.casinoCommsOpen, 0);
    EXPECT_EQ(client.commsInputOpen, 0);
    EXPECT_EQ(client.casinoTab, CasinoTab::Keno);

    // Going back to the lobby also ends the raise edit, which the two earlier steps do not check.
    casinoBack(&client);
    EXPECT_EQ(client.casinoTab, CasinoTab::Lobby);
    EXPECT_EQ(client.raiseAmountEditing, 0);
    EXPECT_EQ(client.inCasino, 1) << "a game page goes back to the lobby first";

    casinoBack(&client);
    EXPECT_EQ(client.inCasino, 0);
    EXPECT_EQ(client.noticeText, "DEPARTED VEZE'V ORODEV");
}

// Offline the send is refused, and the pilot still leaves.
TEST(LeaveCasino, ClearsTheCasinoStateAndStopsTheShipWhenOffline) {
    // No link is attached, so the local state must be cleared without depending on the request.
    // Held thrust and steering are reset together with the velocity of entities[0].
    GameClient client;
    everythingOpen(client);
    client.casinoTab = CasinoTab::Roulette;
    client.pressedCasinoControl = 211;
    client.thrustHeld = 1;
    client.steerHeld = 1;
    client.entities[0].vx = 40;
    client.entities[0].vy = -12;

    leaveCasino(&client);
    EXPECT_EQ(client.inCasino, 0);
    EXPECT_EQ(client.casinoTab, CasinoTab::Lobby);
    EXPECT_EQ(client.casinoCommsOpen, 0);
    EXPECT_EQ(client.raiseAmountEditing, 0);
    EXPECT_EQ(client.commsInputOpen, 0);
    EXPECT_EQ(client.pressedCasinoControl, -1);
    EXPECT_EQ(client.thrustHeld, 0);
    EXPECT_EQ(client.steerHeld, 0);
    EXPECT_EQ(client.entities[0].vx, 0);
    EXPECT_EQ(client.entities[0].vy, 0);
    EXPECT_EQ(client.noticeText, "DEPARTED VEZE'V ORODEV");
    EXPECT_FLOAT_EQ(client.noticeTimer, 2.0f);
}

// inCasino keeps its default here, and leaveCasino must leave the tab, the velocity and the notice
// as they are.
TEST(LeaveCasino, DoesNothingOutsideTheCasino) {
    GameClient client;
    client.casinoTab = CasinoTab::Derby;
    client.entities[0].vx = 40;
    leaveCasino(&client);
    EXPECT_EQ(client.casinoTab, CasinoTab::Derby);
    EXPECT_EQ(client.entities[0].vx, 40);
    EXPECT_TRUE(client.noticeText.empty());
}

// Online, the server receives one leave request (action 1, amount 1, nothing else) and the held
// table is dropped with it.
TEST(LeaveCasino, SendsTheLeaveRequestAndDropsTheHeldTable) {
    GameClient client;
    ServerLink link;
    std::string error;
    ASSERT_TRUE(link.attach(client.network, &error)) << error;
    auto& net = NetworkClientAccess::state(client.network);
    net.zoneActive = 1;
    ASSERT_TRUE(holdCasinoTable(client, CasinoTableBuilder().bank(500)));
    client.inCasino = 1;

    leaveCasino(&client);
    EXPECT_EQ(client.inCasino, 0);
    EXPECT_EQ(client.network.casinoTableNow(), nullptr);

    // The marker is sent after the leave request, so once it has arrived, what was sent before it
    // has too. Only then does a count of exactly one rule out a second request.
    const MessageBuilder marker(static_cast<MessageType>(5), kMessageHeaderSize);
    ASSERT_TRUE(link.peer.send(marker.span()));
    link.received(static_cast<MessageType>(5), 1);
    const auto sent = link.received(MessageType::StationRequest, 0);
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<uint8_t>& m = sent[0];
    // Bytes up to index 20 are read below, so a shorter message has to stop the test.
    ASSERT_GE(m.size(), 21u);
    EXPECT_EQ(m[12], kStationLeaveCasino);
    EXPECT_EQ(m[13] | m[14] | m[15], 0) << "no arguments";
    // The amount is four bytes, lowest first.
    EXPECT_EQ(m[16] | m[17] << 8 | m[18] << 16 | m[19] << 24, 1) << "amount 1";
    EXPECT_EQ(m[20], 0) << "no keno picks";
}

TEST(CasinoEntranceSign, FollowsTheZoomOnlyWithinItsRange) {
    struct Case {
        float pixelsPerWorldUnit;
        float width, height;
    };
    // Width and height are 1280 and 500 times the zoom, held between 0.22 and 0.55: 0.4 gives 512
    // by 200, while 0.1 is raised to 0.22 and gives 281.6 by 110.
    const Case cases[] = {
        {0.1f, 281.6f, 110.0f},  // far out: the size of 0.22
        {0.22f, 281.6f, 110.0f}, {0.4f, 512.0f, 200.0f},
        {0.55f, 704.0f, 275.0f}, {1.0f, 704.0f, 275.0f},  // close in: the size of 0.55
    };
    const Vec2 anchor{640.0f, 200.0f};
    for (const Case& c : cases) {
        const UiRect s = casinoSignRect(anchor, c.pixelsPerWorldUnit);
        EXPECT_NEAR(s.width, c.width, 1e-3f) << c.pixelsPerWorldUnit;
        EXPECT_NEAR(s.height, c.height, 1e-3f) << c.pixelsPerWorldUnit;
        EXPECT_NEAR(s.x + 0.5f * s.width, anchor.x, 1e-3f) << "centred on its anchor";
        EXPECT_NEAR(s.y + 0.5f * s.height, anchor.y, 1e-3f);
    }
}

}  // namespace
}  // namespace halcyra::testing
