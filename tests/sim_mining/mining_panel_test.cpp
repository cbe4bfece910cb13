// The mining panel: what it says about an asteroid, when it lets go of it, and when its button
// assigns the lasers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "hud/modules/mining_panel.h"
#include "render/ui/ui_layout.h"
#include "rules/ship_classes.h"
#include "sim/commands/world_input.h"
#include "sim/modules/mining.h"
#include "sim/modules/mining_panel_input.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

constexpr int32_t kRockId = 7;
constexpr uint8_t kMiningLaser = 29;
constexpr uint8_t kIridiumRock = 0x21;  // size class 2, iridium

// Starts from a state where mining is possible: a laser in slot 0, an asteroid 600 away and the
// panel open on it. Two tests call SetUp again inside their loops, so whatever it appends has to
// be cleared between passes.
struct MiningPanel : CommandClient {
    void SetUp() override {
        CommandClient::SetUp();
        client.clientWidth = 1280;
        client.clientHeight = 720;
        ASSERT_GE(shipClass(client.activeShipClass).slotCount, 2);
        fitLaser(0);
        placeRock(600.0f);
        client.selectedAsteroid = kRockId;
        client.miningPanelOpen = 1;
        // Fractions of the letterbox, not pixels. Both lie below the 0.748 and 0.828 limits that
        // the edge test pins, so the panel is not moved here.
        client.miningPanelPosition = {0.3f, 0.3f};
    }
    void fitLaser(size_t slot) {
        ModuleSlot& s = client.moduleSlots[slot];
        s.kind = kMiningLaser;
        s.quality = 80;
        s.present = 1;
    }
    WorldObstacle& rock() { return client.obstacles.back(); }
    void placeRock(float x) {
        WorldObstacle o;
        o.x = x;
        o.radius = 40;
        o.active = 1;
        o.placed = 1;
        o.id = kRockId;
        o.shapeKind = kIridiumRock;
        o.mineralsLeft = 7200;
        client.obstacles.push_back(o);
    }
    std::string status() {
        std::string line;
        miningPanelStatusLine(&client, rock(), &line);
        return line;
    }
    std::vector<std::string> drawnTexts() {
        // The overlay is emptied first so that the result holds only this draw. Drawing can also
        // drop the selection, and then the list comes back empty.
        client.textOverlay.clear();
        drawMiningPanel(&client);
        std::vector<std::string> texts;
        for (const TextItem& t : client.textOverlay.queuedTexts())
            texts.push_back(t.text);
        return texts;
    }
    // A press and its release at the middle of the panel's button, as the pointer capture gives
    // them.
    void clickButton() {
        const UiRect b = miningButtonRect(&client);
        const float x = b.x + 0.5f * b.width;
        const float y = b.y + 0.5f * b.height;
        // The press counts only if the asteroid can be mined and the point lies on the button.
        // When either fails miningDrag is 0, and the release below still runs but assigns nothing.
        client.miningDrag = canMineSelectedAsteroid(&client) && isInMiningDropStrip(&client, x, y);
        dropOnMiningPanel(&client, x, y);
    }
};

// The ore number is the low four bits of the shape kind, 0 to 3 for the named ores. It differs
// from the pickup kinds, where iridium is 4 and depleted uranium 6.
TEST(MiningOre, NamesByTheLowFourBitsOfTheKind) {
    const std::pair<uint8_t, const char*> cases[] = {
        {0, "Alloy"}, {1, "Iridium"}, {2, "Plutonium"}, {3, "Depleted Uranium"},
        {4, "Ore"},   {9, "Ore"},     {15, "Ore"},
    };
    for (const auto& [kind, name] : cases)
        EXPECT_EQ(miningOreName(kind), name) << int(kind);
    WorldObstacle o;
    o.shapeKind = 0x43;  // a size class in the high bits does not change the ore
    o.mineralsLeft = 20000;
    std::string line;
    miningPanelOreLine(o, &line);
    EXPECT_EQ(line, "Depleted Uranium remaining: 20000");
    o.shapeKind = 0x1C;
    miningPanelOreLine(o, &line);
    EXPECT_EQ(line, "Ore remaining: 20000");
}

TEST_F(MiningPanel, StatusAndButtonFollowTheLasersAndTheReach) {
    struct Case {
        const char* what;
        float rockX;
        uint32_t laser0;  // the asteroid laser 0 works on
        float cycle;
        const char* status;
        const char* label;
        bool enabled;
    };
    // The distance goes to the rock's centre: x = 600 reads 600 though the radius is 40. 1124.6
    // reads 1125 and is still in reach. For a laser at work the fraction is dropped, so 7.9
    // seconds read as 7.
    const Case cases[] = {
        {"in reach with an idle laser", 600.0f, 0, 0, "600/1125 Rz", "Start Mining", true},
        {"just in reach", 1124.6f, 0, 0, "1125/1125 Rz", "Start Mining", true},
        {"beyond reach the distance still shows", 1800.0f, 0, 0, "1800/1125 Rz", "Start Mining",
         false},
        {"the only laser busy elsewhere", 600.0f, 99, 0, "All Mining Lasers are busy",
         "Start Mining", false},
        {"a laser on it, however far", 1800.0f, kRockId, 7.9f, "Cycle 7/20 sec", "Stop Mining",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rock().x = c.rockX;
        client.miningLasers[0] = MiningLaserState{c.laser0, c.cycle, 0.0f};
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(miningPanelStopsMining(&client, kRockId), std::string(c.label) == "Stop Mining");
        // A pointer off the button keeps Hover out of the result, so an enabled button reports
        // Normal.
        client.mouseX = -100;
        EXPECT_EQ(miningButtonState(&client),
                  c.enabled ? ButtonState::Normal : ButtonState::Disabled);
        const std::vector<std::string> texts = drawnTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.status), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.label), texts.end());
    }
}

TEST_F(MiningPanel, ThePanelReadsTitleOreAndStatusAndShowsTheButtonUnderThePointer) {
    const std::vector<std::string> texts = drawnTexts();
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], "ASTEROID MINING");
    EXPECT_EQ(texts[1], "Iridium remaining: 7200");
    EXPECT_EQ(texts[2], "600/1125 Rz");

    const UiRect b = miningButtonRect(&client);
    // The cast drops less than one pixel, so the point is at the edge or just inside it. The += 2
    // further down therefore lands at least one pixel outside.
    client.mouseX = static_cast<int32_t>(b.x + b.width);  // the edge is inside
    client.mouseY = static_cast<int32_t>(b.y + b.height);
    EXPECT_EQ(miningButtonState(&client), ButtonState::Hover);
    // Pressed needs both the held press and the pointer on the button. Once the pointer moves off,
    // the state is Normal although miningDrag is still 1.
    client.miningDrag = 1;
    EXPECT_EQ(miningButtonState(&client), ButtonState::Pressed);
    client.mouseX += 2;
    EXPECT_EQ(miningButtonState(&client), ButtonState::Normal);
}

// Drawing is what lets go here: one drawMiningPanel call checks the selection, clears
// selectedAsteroid and miningPanelOpen if it fails, and queues no text in that same call.
TEST_F(MiningPanel, ASelectionThatCanNoLongerBeMinedIsLetGo) {
    struct Case {
        const char* what;
        void (*change)(GameClient&);
        bool staysOpen;
    };
    const Case cases[] = {
        {"nothing changed", [](GameClient&) {}, true},
        {"docked", [](GameClient& c) { c.docked = 1; }, false},
        {"an escort instance", [](GameClient& c) { c.escortInstance = 1; }, false},
        {"the last laser taken off", [](GameClient& c) { c.moduleSlots[0].present = 0; }, false},
        {"the asteroid mined out", [](GameClient& c) { c.obstacles.back().active = 0; }, false},
        {"the asteroid left the zone", [](GameClient& c) { c.obstacles.clear(); }, false},
        {"the own ship lost", [](GameClient& c) { c.entities[0].alive = 0; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest has already run SetUp once; running it again rebuilds the rock, the laser and the
        // open panel that the previous case may have taken away.
        SetUp();
        c.change(client);
        const std::vector<std::string> texts = drawnTexts();
        EXPECT_EQ(client.selectedAsteroid != 0, c.staysOpen);
        EXPECT_EQ(client.miningPanelOpen != 0, c.staysOpen);
        EXPECT_EQ(texts.empty(), !c.staysOpen);
        // Undone by hand, because the fixture's own SetUp lines do not reset these flags. A rock
        // left behind would share id 7 with the next one.
        client.obstacles.clear();
        client.moduleSlots = {};
        client.docked = 0;
        client.escortInstance = 0;
        client.entities[0].alive = 1;
    }
}

TEST_F(MiningPanel, ThePanelStaysInsideTheLetterboxNearItsEdges) {
    const UiRect L = letterboxRect(&client);
    // Both values are pulled back: 0.748 plus a width of 0.24 ends at 0.988, and so does 0.828
    // plus a height of 0.16, which leaves a margin of 0.012.
    client.miningPanelPosition = {0.99f, 0.97f};
    const UiRect p = miningPanelRect(&client);
    EXPECT_FLOAT_EQ(p.x, L.x + 0.748f * L.width);
    EXPECT_FLOAT_EQ(p.y, L.y + 0.828f * L.height);
    EXPECT_LE(p.x + p.width, L.x + L.width + 0.01f);
    EXPECT_LE(p.y + p.height, L.y + L.height + 0.01f);
}

// Clicks without drawing first, so a refused click keeps the selection. 1200 is past the 1125
// reach, and a laser busy on 99 must keep its 99.
TEST_F(MiningPanel, TheButtonAssignsALaserOnlyWhenTheAsteroidCanBeMined) {
    struct Case {
        const char* what;
        void (*change)(GameClient&);
        uint32_t laser0After;
    };
    const Case cases[] = {
        {"in reach", [](GameClient&) {}, kRockId},
        {"out of reach", [](GameClient& c) { c.obstacles.back().x = 1200.0f; }, 0},
        {"every laser busy", [](GameClient& c) { c.miningLasers[0].asteroidId = 99; }, 99},
        {"docked", [](GameClient& c) { c.docked = 1; }, 0},
        {"in an escort instance", [](GameClient& c) { c.escortInstance = 1; }, 0},
        {"a transfer running", [](GameClient& c) { c.zoneTransitionState = 2; }, 0},
        {"an emptied asteroid", [](GameClient& c) { c.obstacles.back().mineralsLeft = 0; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // The first case leaves laser 0 on the rock; without this reset the next click would be a
        // Stop Mining.
        client.miningLasers = {};
        c.change(client);
        clickButton();
        EXPECT_EQ(client.miningLasers[0].asteroidId, c.laser0After);
        EXPECT_EQ(client.miningDrag, 0) << "the press always ends";
        EXPECT_EQ(client.selectedAsteroid == 0, c.laser0After == kRockId)
            << "a started laser closes the panel";
        client.docked = 0;
        client.escortInstance = 0;
        client.zoneTransitionState = 0;
        client.obstacles.clear();
    }
}

// pressMiningPanel works from the point passed in, while miningButtonState reads client.mouseX and
// mouseY. The test never moves the mouse, so the button shows Normal during a held press.
TEST_F(MiningPanel, APressOnTheButtonIsTheOneItsReleaseActsOn) {
    const UiRect b = miningButtonRect(&client);
    const float x = b.x + 0.5f * b.width;
    const float y = b.y + 0.5f * b.height;
    ASSERT_TRUE(pressMiningPanel(&client, x, y));
    EXPECT_EQ(client.miningDrag, 1);
    EXPECT_EQ(miningButtonState(&client), ButtonState::Normal) << "the pointer is elsewhere";
    dropOnMiningPanel(&client, x, y);
    EXPECT_EQ(client.miningLasers[0].asteroidId, static_cast<uint32_t>(kRockId));
}

TEST_F(MiningPanel, AReleaseOffTheButtonAssignsNothing) {
    const UiRect b = miningButtonRect(&client);
    client.miningDrag = 1;
    // Two pixels above the top edge. The press ends, but the laser stays idle and the selection is
    // kept, so the button can be pressed again.
    dropOnMiningPanel(&client, b.x + 0.5f * b.width, b.y - 2.0f);
    EXPECT_EQ(client.miningLasers[0].asteroidId, 0u);
    EXPECT_EQ(client.selectedAsteroid, static_cast<uint32_t>(kRockId));
    EXPECT_EQ(client.miningDrag, 0);
}

TEST_F(MiningPanel, StopMiningReleasesTheLasersOnTheAsteroid) {
    client.miningLasers[0].asteroidId = kRockId;
    rock().x = 1800.0f;  // a laser already on it needs no reach
    clickButton();
    EXPECT_EQ(client.miningLasers[0].asteroidId, 0u);
    EXPECT_EQ(client.selectedAsteroid, 0u);
}

TEST_F(MiningPanel, OnlineTheButtonAsksTheServer) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    client.lockedTargets = {ContactRef{static_cast<uint32_t>(kRockId), 2}};
    client.sentTargetLocks = client.lockedTargets;
    clickButton();
    auto sent = link.received(MessageType::MiningAssignment, 1);
    ASSERT_EQ(sent.size(), 1u);
    // Offset 12 holds the zone instance, 16 the asteroid id and 20 the number of lasers to put on
    // it, where 0 asks for their release.
    EXPECT_EQ(u32At(sent[0], 12), kCommandZoneInstance);
    EXPECT_EQ(u32At(sent[0], 16), static_cast<uint32_t>(kRockId));
    EXPECT_EQ(sent[0][20], 1) << "one idle laser";
    EXPECT_EQ(client.miningLasers[0].asteroidId, 0u) << "the server runs the lasers";

    // The server reports the laser on it: the panel now stops mining.
    client.selectedAsteroid = kRockId;
    client.miningPanelOpen = 1;
    // The third field feeds the cycle text online, where 12.5 reads as 12; offline it is the
    // second, progress. Leaving progress at 0 shows which one was used.
    client.miningLasers[0] = MiningLaserState{static_cast<uint32_t>(kRockId), 0.0f, 12.5f};
    EXPECT_EQ(status(), "Cycle 12/20 sec") << "online the server's cycle figure";
    clickButton();
    sent = link.received(MessageType::MiningAssignment, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1][20], 0) << "released";
}

}  // namespace
}  // namespace halcyra
