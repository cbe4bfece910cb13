/*
 * Tests the escort rules and the lobby's key commands by writing lobby and mission records
 * straight into the client's network state and then asking the rule functions for their answers.
 * The price, tier and leader come from those records, and the client's own flags then decide which
 * screen is up, which elements are enabled and which one a click reaches. The key tests build on
 * the same fixture but start out of the world, where lobby keys act. Those that need an outgoing
 * message bring up a server link first; without one a request fails and the lobby stays as it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/window/window.h"
#include "render/ui/ui_layout.h"
#include "sim/commands/escort_lobby_commands.h"
#include "sim/commands/station_commands.h"
#include "sim/missions/escort_mission.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// The two ids only have to differ. The fixture makes the first one the client's own, and the rules
// find the player's record in the member list by it.
constexpr uint32_t kOwnPilot = 501;
constexpr uint32_t kOtherPilot = 502;

// Fills just the two fields the rules read here: the pilot id in the first four bytes and the ship
// choice at byte 25. The rest stays zero.
EscortLobbyMember member(uint32_t pilot, uint8_t ship) {
    EscortLobbyMember m{};
    std::memcpy(m.data(), &pilot, 4);
    m[25] = ship;
    return m;
}

struct EscortRules : CommandClient {
    void SetUp() override {
        CommandClient::SetUp();
        net.ownPilotId = kOwnPilot;
    }
    // Replaces the whole member list. Its order matters, because the first member is the host:
    // with the own pilot second, isEscortLobbyLeader answers false.
    void holdLobby(uint8_t tier, std::vector<EscortLobbyMember> members) {
        net.escortLobbyPresent = 1;
        net.escortLobby[16] = tier;
        net.escortLobbyMembers = std::move(members);
    }
    // Writes all four bytes on each call, so an argument left out goes back to zero. A plain
    // holdMission(1) therefore also makes a used upgrade available again. The present flag stays
    // set until a test clears it.
    void holdMission(uint8_t phase, uint8_t tier = 0, uint8_t upgradeUsed = 0,
                     uint8_t results = 0) {
        net.escortMissionPresent = 1;
        net.escortMission[16] = phase;
        net.escortMission[79] = tier;
        net.escortMission[80] = upgradeUsed;
        net.escortMission[81] = results;
    }
    // The client-pixel centre of an element.
    std::pair<float, float> centreOf(int32_t element) const {
        // Element rectangles are fractions of the letterbox, not pixels, so the centre is scaled
        // by the box's size and then moved by its origin.
        const UiRect box = letterboxRect(&client);
        const UiRect r = escortElementRect(element);
        return {box.x + (r.x + r.width / 2) * box.width, box.y + (r.y + r.height / 2) * box.height};
    }
    // Returns whichever element claims that point, which need not be the one asked about. In the
    // lobby the centre of 8 answers 3, because the two overlap there.
    int32_t hitAtCentreOf(int32_t element) const {
        const auto [x, y] = centreOf(element);
        return escortLobbyHitTest(&client, x, y);
    }
};

TEST_F(EscortRules, EntryPricesByTierAndShip) {
    struct Case {
        uint8_t tier, ship;
        uint32_t price;
    };
    // The valid prices fit a tier part of 25, 50 or 100 plus a ship part of 0, 25 or 50, so tier 2
    // with ship 2 is 100 + 50 = 150. Tier 0 with ship 0 is the exception and costs nothing. A tier
    // or ship past 2 gives 0.
    const Case cases[] = {
        {0, 0, 0},   {0, 1, 50}, {0, 2, 75}, {1, 0, 50},  {2, 2, 150},
        {2, 0, 100}, {3, 0, 0},  {0, 3, 0},  {255, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(escortEntryPrice(c.tier, c.ship), c.price) << int(c.tier) << "/" << int(c.ship);
}

TEST_F(EscortRules, TierLeaderAndShipChoiceComeFromTheRecords) {
    EXPECT_EQ(currentEscortTier(&client), 0) << "no record";
    EXPECT_FALSE(isEscortLobbyLeader(&client)) << "no members";
    EXPECT_EQ(ownEscortReadyFlag(&client), 0);

    // The members hold different ship choices, so the 2 can only have come from the own pilot's
    // record and not from the first one in the list.
    holdLobby(1, {member(kOtherPilot, 1), member(kOwnPilot, 2)});
    EXPECT_EQ(currentEscortTier(&client), 1);
    EXPECT_FALSE(isEscortLobbyLeader(&client));
    EXPECT_EQ(ownEscortReadyFlag(&client), 2);

    holdLobby(1, {member(kOwnPilot, 0), member(kOtherPilot, 2)});
    EXPECT_TRUE(isEscortLobbyLeader(&client));
    EXPECT_EQ(ownEscortReadyFlag(&client), 0);

    // Lobby tier 1 and mission tier 2 are held together. The mission's value is used once
    // escortMode is set, and the lobby's until then.
    holdMission(1, 2);
    EXPECT_EQ(currentEscortTier(&client), 1) << "the mission's tier counts only in escort mode";
    client.escortMode = 1;
    EXPECT_EQ(currentEscortTier(&client), 2);
}

TEST_F(EscortRules, TheMissionIsOverOnlyInTheWorldOnceDeliveredOrFailed) {
    struct Case {
        uint8_t escort, outOfWorld;
        int phase;  // -1 no record
        bool over;
    };
    const Case cases[] = {
        {1, 0, 2, true},   {1, 0, 3, true},  {1, 0, 1, false}, {1, 0, 0, false},
        {1, 0, -1, false}, {0, 0, 2, false}, {1, 1, 3, false},
    };
    for (const Case& c : cases) {
        client.escortMode = c.escort;
        client.outOfWorld = c.outOfWorld;
        // An earlier round leaves the record present, so it is withdrawn before each case.
        // Otherwise the case with phase -1 would still find a mission.
        net.escortMissionPresent = 0;
        if (c.phase >= 0) holdMission(static_cast<uint8_t>(c.phase));
        EXPECT_EQ(isEscortMissionOver(&client), c.over)
            << int(c.escort) << int(c.outOfWorld) << c.phase;
    }
}

TEST_F(EscortRules, TheEscortScreenIsUpInTheLobbyAtACheckpointAndAfterTheRun) {
    struct Case {
        const char* name;
        uint8_t escort, outOfWorld;
        // State 4 is the escort lobby and 2 the mode lobby. They count only out of the world; the
        // in-world cases leave this at 0.
        int32_t frontEnd;
        uint8_t docked, upgradePanel;
        uint8_t phase;
        bool up;
    };
    const Case cases[] = {
        {"escort lobby", 0, 1, 4, 0, 0, 1, true},
        {"mode lobby", 0, 1, 2, 0, 0, 1, false},
        {"flying the run", 1, 0, 0, 0, 0, 1, false},
        {"docked at a checkpoint", 1, 0, 0, 1, 0, 1, true},
        {"upgrade panel open", 1, 0, 0, 0, 1, 1, true},
        {"run delivered", 1, 0, 0, 0, 0, 2, true},
        {"docked outside escort mode", 0, 0, 0, 1, 0, 1, false},
    };
    for (const Case& c : cases) {
        client.escortMode = c.escort;
        client.outOfWorld = c.outOfWorld;
        client.frontEndState = c.frontEnd;
        client.docked = c.docked;
        client.missionUpgradeOpen = c.upgradePanel;
        // The record is held in each case, even outside the run, which shows that having a mission
        // is not enough to bring the screen up.
        holdMission(c.phase);
        EXPECT_EQ(isEscortMissionUnderway(&client), c.up) << c.name;
    }
}

TEST_F(EscortRules, ElementsAreEnabledByTheLobbyAndMissionRules) {
    holdLobby(2, {member(kOtherPilot, 0), member(kOwnPilot, 1)});  // price 100 + 25
    // One short of the price of 125, so raising the balance by one below is the whole difference
    // between a refused and an allowed ready.
    net.burstBalance = 124;
    for (int32_t e : {0, 1, 2})
        EXPECT_FALSE(isEscortElementEnabled(&client, e)) << "only the host picks the tier";
    for (int32_t e : {3, 4, 5, 7, 13})
        EXPECT_TRUE(isEscortElementEnabled(&client, e)) << e;
    EXPECT_FALSE(isEscortElementEnabled(&client, 6)) << "the price is not covered";
    // Once ready, element 6 takes the ready back, and the same balance of 124 no longer blocks it.
    client.escortLobbyReady = 1;
    EXPECT_TRUE(isEscortElementEnabled(&client, 6)) << "un-readying is always allowed";
    client.escortLobbyReady = 0;
    net.burstBalance = 125;
    EXPECT_TRUE(isEscortElementEnabled(&client, 6));

    // Now the own pilot is the first member, and so the host who may pick the tier.
    holdLobby(2, {member(kOwnPilot, 0)});
    EXPECT_TRUE(isEscortElementEnabled(&client, 0));

    struct Case {
        const char* name;
        uint8_t phase, upgradeUsed, results, alive, returnSent;
        bool upgrades, returnEnabled;
    };
    // The upgrade elements need a running mission, an unused upgrade and a living ship, and one
    // case breaks each of these. The return button needs a finished mission with final results and
    // no request already sent.
    const Case cases[] = {
        {"running", 1, 0, 0, 1, 0, true, false},
        {"upgrade taken", 1, 1, 0, 1, 0, false, false},
        {"ship lost", 1, 0, 0, 0, 0, false, false},
        {"delivered, results pending", 2, 0, 0, 1, 0, false, false},
        {"delivered, results final", 2, 0, 1, 1, 0, false, true},
        {"return already asked", 3, 0, 1, 1, 1, false, false},
    };
    for (const Case& c : cases) {
        holdMission(c.phase, 0, c.upgradeUsed, c.results);
        client.entities[0].alive = c.alive;
        client.returnRequested = c.returnSent;
        for (int32_t e : {8, 9, 10, 12})
            EXPECT_EQ(isEscortElementEnabled(&client, e), c.upgrades) << c.name << " " << e;
        EXPECT_EQ(isEscortElementEnabled(&client, 11), c.returnEnabled) << c.name;
    }
}

TEST_F(EscortRules, TheHitTestOffersOnlyTheElementsOfTheScreenShown) {
    client.clientWidth = 1920;
    client.clientHeight = 1080;
    // Out of the world in the escort lobby only 0..7 answer: the upgrade cards lie under the
    // ship cards there.
    client.outOfWorld = 1;
    // The hit test looks at where the player is before it looks at rectangles, so one point can
    // belong to different elements in the lobby and in the world.
    client.frontEndState = 4;
    EXPECT_EQ(hitAtCentreOf(3), 3);
    EXPECT_EQ(hitAtCentreOf(8), 3);
    EXPECT_EQ(hitAtCentreOf(7), 7);
    EXPECT_EQ(hitAtCentreOf(11), -1);
    EXPECT_EQ(hitAtCentreOf(13), 6) << "the close button is not offered; the ready button is";

    // Docked at a checkpoint during the run: the close button first, then the upgrade cards.
    client.outOfWorld = 0;
    client.escortMode = 1;
    client.docked = 1;
    holdMission(1);
    EXPECT_EQ(hitAtCentreOf(13), 13);
    EXPECT_EQ(hitAtCentreOf(8), 8);
    EXPECT_EQ(hitAtCentreOf(10), 10);
    EXPECT_EQ(hitAtCentreOf(6), -1);

    // After the run only the return button.
    holdMission(2);
    // The ship is still docked and the results are not final, yet the button is hit. The hit test
    // tells what is shown, while isEscortElementEnabled tells whether it may be used.
    EXPECT_EQ(hitAtCentreOf(11), 11);
    EXPECT_EQ(hitAtCentreOf(13), -1);
    EXPECT_EQ(hitAtCentreOf(8), -1);

    // Flying the run: the upgrade button while the upgrade may still be taken.
    client.docked = 0;
    holdMission(1);
    EXPECT_EQ(hitAtCentreOf(12), 12);
    // The open ship information takes the upgrade button away even though the upgrade is still
    // unused.
    client.shipInfoOpen = 1;
    EXPECT_EQ(hitAtCentreOf(12), -1);
    client.shipInfoOpen = 0;
    holdMission(1, 0, 1);
    EXPECT_EQ(hitAtCentreOf(12), -1) << "the upgrade is used";

    // Outside the letterbox, and an edge counts as inside.
    client.outOfWorld = 1;
    client.frontEndState = 4;
    const UiRect box = letterboxRect(&client);
    // One pixel left of the letterbox. The vertical position is inside, so the horizontal one
    // alone causes the miss.
    EXPECT_EQ(escortLobbyHitTest(&client, box.x - 1, box.y + 1), -1);
    const UiRect r = escortElementRect(7);
    EXPECT_EQ(escortLobbyHitTest(&client, box.x + r.x * box.width, box.y + r.y * box.height), 7);
    // With no client area there is nothing to hit, not even at the origin, although a point on an
    // edge otherwise counts as inside.
    client.clientWidth = 0;
    client.clientHeight = 0;
    EXPECT_EQ(escortLobbyHitTest(&client, 0, 0), -1);
}

// The HUD's UPGRADE button and the panel's rows read one flag: opening the panel in flight makes
// its rows take the clicks, and closing it gives the button back.
TEST_F(EscortRules, TheUpgradeButtonOpensThePanelWhoseRowsTakeTheClicks) {
    client.clientWidth = 1280;
    client.clientHeight = 720;
    client.outOfWorld = 0;
    client.escortMode = 1;
    client.entities[0].alive = 1;
    holdMission(1);
    EXPECT_EQ(hitAtCentreOf(12), 12);
    // Goes through the same function that handles the player's choice instead of setting the flag,
    // so the test covers both the change and what the hit test makes of it.
    applyEscortLobbyChoice(&client, 12);
    EXPECT_TRUE(isEscortMissionUnderway(&client));
    EXPECT_EQ(hitAtCentreOf(9), 9);
    EXPECT_EQ(hitAtCentreOf(13), 13);
    applyEscortLobbyChoice(&client, 13);
    EXPECT_FALSE(isEscortMissionUnderway(&client));
    EXPECT_EQ(hitAtCentreOf(12), 12);
}

TEST_F(EscortRules, TheRouteIsTheConvoysCheckpoints) {
    EXPECT_TRUE(escortRoutePoints(&client).empty());
    // The route takes these points over in the order given, and the middle one is off the axis so
    // that it can be told apart.
    client.midwayBasePoints = {{-8000.0f, 0.0f}, {0.0f, 200.0f}, {8000.0f, 0.0f}};
    const auto route = escortRoutePoints(&client);
    ASSERT_EQ(route.size(), 3u);
    EXPECT_EQ(route[1].y, 200.0f);
}

struct LobbyKeys : EscortRules {
    void SetUp() override {
        EscortRules::SetUp();
        // Lobby keys are ignored in the world, so without this the tests below would see no
        // effect.
        client.outOfWorld = 1;
    }
};

TEST_F(LobbyKeys, TheModeChoiceWrapsAndOnlyTwoModesCanBeChosen) {
    client.frontEndState = 2;
    // The choice runs from 0 to 3, so going up from 0 gives 3 and going down from there gives 0. A
    // digit selects and confirms in one step: '3' chooses index 2.
    client.modeChoice = 0;
    runLobbyCommand(&client, platform::VK_UP);
    EXPECT_EQ(client.modeChoice, 3);
    runLobbyCommand(&client, 'S');
    EXPECT_EQ(client.modeChoice, 0);
    runLobbyCommand(&client, 'W');
    runLobbyCommand(&client, platform::VK_RETURN);
    EXPECT_EQ(client.loginMessage, "MISSION SLOT COMING SOON");
    EXPECT_EQ(client.frontEndState, 2);
    client.loginMessage.clear();
    runLobbyCommand(&client, '3');
    EXPECT_EQ(client.modeChoice, 2);
    EXPECT_EQ(client.loginMessage, "MISSION SLOT COMING SOON");

    // Without a link the request fails and the lobby stays.
    runLobbyCommand(&client, '2');
    EXPECT_EQ(client.frontEndState, 2);
    EXPECT_EQ(client.loginMessage, "MODE REQUEST FAILED");
}

TEST_F(LobbyKeys, ConfirmingAModeAsksTheServer) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    // Set again after going online, because the lobby keys still need the client to be out of the
    // world.
    client.outOfWorld = 1;
    struct Case {
        int key;
        const char* status;
        uint8_t mode;
    };
    const Case cases[] = {
        {'2', "JOINING ESCORT LOBBY", 2},
        {'1', "DEPLOYING SPACE CRAWL", 1},
    };
    size_t n = 0;
    for (const Case& c : cases) {
        // A confirmed mode moves the front end on to state 3, so the mode lobby is put back before
        // the next key.
        client.frontEndState = 2;
        runLobbyCommand(&client, c.key);
        EXPECT_EQ(client.frontEndState, 3);
        EXPECT_EQ(client.loginMessage, c.status);
        // The link returns the requests received so far, not just the new one. The expected count
        // therefore grows each round, and the newest is read from the back.
        const auto sent = link.received(MessageType::ModeRequest, ++n);
        ASSERT_EQ(sent.size(), n);
        EXPECT_EQ(sent.back()[12], c.mode);
    }
}

TEST_F(LobbyKeys, ReadyNeedsTheEntryPriceButUnreadyingNeverDoes) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    client.outOfWorld = 1;
    client.frontEndState = 4;
    holdLobby(1, {member(kOwnPilot, 1)});  // price 75
    net.burstBalance = 74;
    // Kept so that the refused ready can be shown to send nothing as well as to change nothing.
    const uint32_t before = net.escortLobbyUpdateCounter;
    runLobbyCommand(&client, platform::VK_RETURN);
    EXPECT_EQ(client.escortLobbyReady, 0);
    EXPECT_EQ(net.escortLobbyUpdateCounter, before) << "nothing is sent";

    net.burstBalance = 75;
    runLobbyCommand(&client, platform::VK_SPACE);
    EXPECT_EQ(client.escortLobbyReady, 1);
    net.burstBalance = 0;
    runLobbyCommand(&client, platform::VK_RETURN);
    EXPECT_EQ(client.escortLobbyReady, 0);
    // Three key presses but only two messages, since the refused one sent none. Byte 12 carries
    // the new ready state, 1 and then 0.
    const auto sent = link.received(MessageType::EscortLobbyUpdate, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][12], 1);
    EXPECT_EQ(sent[1][12], 0);

    runLobbyCommand(&client, platform::VK_ESCAPE);
    EXPECT_EQ(client.frontEndState, 3);
    EXPECT_EQ(client.loginMessage, "LEAVING ESCORT LOBBY");
}

TEST_F(LobbyKeys, KeysDoNothingInTheWorld) {
    client.outOfWorld = 0;
    client.frontEndState = 2;
    runLobbyCommand(&client, platform::VK_UP);
    EXPECT_EQ(client.modeChoice, 0);
}

// The login form's own keys take Tab and Enter in the login states: the name typed so far is
// normalised and checked there, and a good one hands the keyboard to the password.
TEST_F(LobbyKeys, TheLoginStatesKeysGoToTheLoginForm) {
    client.frontEndState = 0;
    client.loginFormMode = 2;
    client.pilotNameText = "nova-7  ";
    client.pilotNameField.focused = 1;
    // An old message is put in place so that its removal shows the name was accepted.
    client.loginMessage = "OLD";
    runLobbyCommand(&client, platform::VK_TAB);
    EXPECT_EQ(client.pilotNameText, "NOVA-7");
    EXPECT_EQ(client.passwordField.focused, 1);
    EXPECT_TRUE(client.loginMessage.empty());
}

TEST_F(LobbyKeys, ThePilotNameIsNormalisedAndCheckedOnCommit) {
    client.nameEditorActive = 1;
    client.pilotNameText = "nova-7  ";
    client.loginMessage = "OLD";
    EXPECT_TRUE(commitPilotName(&client));
    EXPECT_EQ(client.nameEditorActive, 0);
    EXPECT_EQ(client.pilotNameText, "NOVA-7");
    EXPECT_TRUE(client.loginMessage.empty());

    client.nameEditorActive = 1;
    client.loginRequested = 0;
    // A single character is refused. The editor stays active so that the player can correct the
    // name.
    client.pilotNameText = "x";
    EXPECT_FALSE(commitPilotName(&client));
    EXPECT_EQ(client.nameEditorActive, 1) << "a refused name stays in the editor";
    EXPECT_FALSE(client.loginMessage.empty()) << "with its error";
}

}  // namespace
}  // namespace halcyra
