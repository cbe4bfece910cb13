/*
 * Drives updateMining in fixed steps and checks its effect on the capacitor, the hold, the
 * asteroid, the beams and the texts. Offline an assigned laser draws energy and gathers progress,
 * and at 20 seconds a batch moves from the asteroid to the hold; a laser that cannot work loses
 * its assignment. Online the same call leaves lasers and hold alone. Separate tests pin the
 * asteroid tables, the panel's queries, and destroyObstacle, whose drops stay loose online and go
 * into a container offline.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/ui/ui_layout.h"
#include "rules/ship_classes.h"
#include "sim/modules/mining.h"
#include "sim/station_steps/cargo_capacity.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

constexpr int32_t kRockId = 7;
constexpr uint8_t kMiningLaser = 29;

// A laser of quality 100 sits in slot 0, which yields 50 a batch. It has no asteroid yet: a test
// places a rock and writes miningLasers itself, without going through the panel.
struct Mining : CommandClient {
    void SetUp() override {
        CommandClient::SetUp();
        ASSERT_GE(shipClass(client.activeShipClass).slotCount, 2);
        fitLaser(0, 100);
    }
    void fitLaser(size_t slot, uint8_t quality) {
        ModuleSlot& s = client.moduleSlots[slot];
        s.kind = kMiningLaser;
        s.quality = quality;
        s.present = 1;
    }
    WorldObstacle& placeRock(float x, uint8_t shapeKind, uint32_t minerals) {
        WorldObstacle o;
        o.x = x;
        o.radius = 40;
        o.active = 1;
        o.placed = 1;
        o.id = kRockId;
        o.shapeKind = shapeKind;
        o.mineralsLeft = minerals;
        o.hitPoints = asteroidHitPoints(shapeKind);
        client.obstacles.push_back(o);
        return client.obstacles.back();
    }
    void run(float seconds, float dt = 0.25f) {
        // Subtracting 1e-4 keeps rounding in t from adding a step: 19.75 seconds at 0.25 are 79
        // updates, and the next 0.25 is the 80th.
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            updateMining(&client, dt);
    }
    bool noticeSaid(const std::string& text) const {
        for (const SystemFeedEntry& e : client.systemFeed)
            if (e.text == text) return true;
        return false;
    }
};

TEST(AsteroidTables, HitPointsAndMineralsFollowSizeAndResource) {
    struct Case {
        uint8_t shapeKind;
        float hitPoints;
        uint32_t minerals;
    };
    // The high four bits give the size class, worth 750 hit points each: 0x33 is 10000 + 3 * 750 =
    // 12250. Minerals are divided by resource and the remainder is dropped, so 2000 / 3 gives 666.
    const Case cases[] = {
        {0x00, 10000, 2000},  // size 0 alloy
        {0x01, 10000, 1000},  // size 0 iridium: 2000 div 2
        {0x02, 10000, 500},   // size 0 plutonium: 2000 div 4
        {0x03, 10000, 666},   // size 0 uranium: 2000 div 3
        {0x12, 10750, 1000},  {0x33, 12250, 4666},
        {0x40, 13000, 20000}, {0x0C, 10000, 0},  // bits 2-3 set: nothing to mine
        {0x50, 13000, 0},  // 80 and above: no minerals, tables clamped to the last size class
        {0xF3, 13000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shapeKind));
        EXPECT_EQ(asteroidHitPoints(c.shapeKind), c.hitPoints);
        EXPECT_EQ(asteroidMinerals(c.shapeKind), c.minerals);
    }
}

TEST(AsteroidTables, YieldGrowsWithLaserQualityBetween35And100) {
    // 68 is 33 of the 65 steps from 35 to 100, so a straight line gives 10 + 40 * 33 / 65 = 30.3,
    // kept as 30. Below 35 and above 100 the end values hold.
    const std::pair<uint8_t, int32_t> cases[] = {{0, 10}, {35, 10}, {68, 30}, {100, 50}, {255, 50}};
    for (const auto& [quality, yield] : cases)
        EXPECT_EQ(miningYield(quality), yield) << static_cast<int>(quality);
}

TEST_F(Mining, ABatchTakesTwentySecondsOfLaserTimeAndTwoCapacitorASecond) {
    placeRock(300, 0x01, 1000);
    client.miningLasers[0].asteroidId = kRockId;
    // 79 steps reach 19.75 seconds and pay nothing, since ore comes only in whole batches. The
    // 80th ends the batch: 50 from 1000 leaves 950, and 20 seconds at 2 a second take 40 of the
    // 100 capacitor.
    run(19.75f);
    EXPECT_EQ(client.resourceAmounts[1], 0);
    run(0.25f);
    EXPECT_EQ(client.resourceAmounts[1], 50);
    EXPECT_EQ(client.obstacles[0].mineralsLeft, 950u);
    EXPECT_NEAR(client.entities[0].capacitor, 60.0f, 0.01f);
    EXPECT_TRUE(noticeSaid("MINED 50 MINERALS"));
    ASSERT_EQ(client.miningTexts.size(), 1u);
    EXPECT_EQ(client.miningTexts[0].text, "Iridium +50");
    EXPECT_EQ(client.miningLasers[0].asteroidId, static_cast<uint32_t>(kRockId));
    EXPECT_EQ(client.miningLasers[0].progress, 0.0f);
    EXPECT_FALSE(client.miningBeams.empty());
}

TEST_F(Mining, TwoLasersOnOneAsteroidEachDrawAndRunTheirOwnCycle) {
    fitLaser(1, 35);
    placeRock(300, 0x00, 2000);
    client.miningLasers[0].asteroidId = kRockId;
    client.miningLasers[1].asteroidId = kRockId;
    // With ten seconds already behind it, laser 1 pays its 10 after ten more, while laser 0 is
    // halfway. Ten seconds later laser 0 adds 50, which makes 60.
    client.miningLasers[1].progress = 10;
    run(1.0f);
    EXPECT_NEAR(client.entities[0].capacitor, 96.0f, 0.01f);
    run(9.0f);
    EXPECT_EQ(client.resourceAmounts[0], 10) << "the second laser finished first, at quality 35";
    run(10.0f);
    EXPECT_EQ(client.resourceAmounts[0], 60);
}

TEST_F(Mining, ALaserThatCannotWorkLosesItsAssignment) {
    struct Case {
        const char* name;
        float rockX;
        float capacitor;
        uint8_t docked;
        float cloak;
    };
    // Each case breaks one condition. 1200 is past the 1125 reach, and 0.1 capacitor is less than
    // the 0.2 that a 0.1 second step costs at 2 a second.
    const Case cases[] = {
        {"out of range", 1200, 100, 0, 0},
        {"capacitor dry", 300, 0.1f, 0, 0},
        {"docked", 300, 100, 1, 0},
        {"cloaked", 300, 100, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.obstacles.clear();
        placeRock(c.rockX, 0x00, 2000);
        client.entities[0].capacitor = c.capacitor;
        client.docked = c.docked;
        client.phaseCloakLevel = c.cloak;
        client.miningLasers[0] = MiningLaserState{kRockId, 5, 0};
        updateMining(&client, 0.1f);
        EXPECT_EQ(client.miningLasers[0].asteroidId, 0u);
        EXPECT_EQ(client.resourceAmounts[0], 0);
    }
}

TEST_F(Mining, AFullHoldStopsTheLaser) {
    placeRock(300, 0x00, 2000);
    client.resourceAmounts[0] = static_cast<int32_t>(resourceHoldLimit(client.activeShipClass));
    // 19.9 + 0.25 passes 20, so this one step completes a batch. The hold has no room, and the
    // asteroid keeps all 2000: nothing is taken from it that cannot be stored.
    client.miningLasers[0] = MiningLaserState{kRockId, 19.9f, 1};
    updateMining(&client, 0.25f);
    EXPECT_EQ(client.miningLasers[0].asteroidId, 0u);
    EXPECT_TRUE(noticeSaid("MINING STOPPED: CARGO FULL"));
    EXPECT_EQ(client.obstacles[0].mineralsLeft, 2000u);
}

TEST_F(Mining, AnEmptiedAsteroidRegrowsAfter900Seconds) {
    // 30 is less than the batch of 50, so the last batch pays only what is left. That empties the
    // asteroid, which turns inactive and frees the laser.
    placeRock(300, 0x01, 30);
    client.miningLasers[0] = MiningLaserState{kRockId, 19.9f, 1};
    updateMining(&client, 0.25f);
    EXPECT_EQ(client.resourceAmounts[1], 30);
    EXPECT_EQ(client.obstacles[0].active, 0);
    EXPECT_EQ(client.miningLasers[0].asteroidId, 0u);
    run(899.0f, 1.0f);
    EXPECT_EQ(client.obstacles[0].active, 0);
    run(1.0f, 1.0f);
    EXPECT_EQ(client.obstacles[0].active, 1);
    // Regrowth refills from the tables for kind 0x01, which give 1000 minerals and 10000 hit
    // points, not from the 30 it was placed with.
    EXPECT_EQ(client.obstacles[0].mineralsLeft, 1000u);
    EXPECT_EQ(client.obstacles[0].hitPoints, 10000.0f);
}

TEST_F(Mining, OnlineTheServerRunsTheLasers) {
    placeRock(300, 0x00, 2000);
    client.networkStarted = 1;
    client.miningLasers[0] = MiningLaserState{kRockId, 19.9f, 1};
    updateMining(&client, 0.25f);
    EXPECT_EQ(client.resourceAmounts[0], 0);
    EXPECT_EQ(client.miningLasers[0].asteroidId, static_cast<uint32_t>(kRockId));
    // One fitted laser at work costs 2 a second. Offline updateMining takes that energy itself, so
    // the rate must read 0 there or the same cost would be reported twice.
    EXPECT_EQ(miningLaserDrainRate(&client), 2.0f);
    client.phaseCloakLevel = 1;
    EXPECT_EQ(miningLaserDrainRate(&client), 0.0f);
    client.phaseCloakLevel = 0;
    client.networkStarted = 0;
    EXPECT_EQ(miningLaserDrainRate(&client), 0.0f) << "offline the mining step takes the energy";
}

TEST_F(Mining, ThePendingTargetBecomesTheFocusOnceALaserCarriesIt) {
    client.pendingMiningTarget = kRockId;
    updateMining(&client, 0.1f);
    EXPECT_EQ(client.pendingMiningTarget, static_cast<uint32_t>(kRockId));
    // The test places no rock, so offline this laser could not work and would lose its assignment.
    // Online the step keeps it, and the pending target moves to miningFocus and is cleared.
    client.miningLasers[3].asteroidId = kRockId;
    client.networkStarted = 1;
    updateMining(&client, 0.1f);
    EXPECT_EQ(client.autopilot.miningFocus, static_cast<uint32_t>(kRockId));
    EXPECT_EQ(client.pendingMiningTarget, 0u);
}

TEST_F(Mining, UnavailableMiningClearsThePanelSelection) {
    client.selectedAsteroid = kRockId;
    client.miningPanelOpen = 1;
    updateMining(&client, 0.1f);
    // The selection survives although the test places no such asteroid: updateMining looks at
    // whether mining is available at all, while drawing the panel checks the asteroid.
    EXPECT_EQ(client.selectedAsteroid, static_cast<uint32_t>(kRockId));
    client.gameMenuFlag = 1;
    EXPECT_FALSE(isMiningAvailable(&client));
    updateMining(&client, 0.1f);
    EXPECT_EQ(client.selectedAsteroid, 0u);
    EXPECT_EQ(client.miningPanelOpen, 0);
}

TEST_F(Mining, TheSelectedAsteroidCanBeMinedInReachWithAnIdleLaser) {
    placeRock(1100, 0x00, 2000);
    client.selectedAsteroid = kRockId;
    EXPECT_TRUE(canMineSelectedAsteroid(&client));
    // 1130 is just past the 1125 reach. A laser already on the rock lifts the reach rule, but an
    // inactive asteroid is refused even then.
    client.obstacles[0].x = 1130;
    EXPECT_FALSE(canMineSelectedAsteroid(&client));
    client.miningLasers[0].asteroidId = kRockId;
    EXPECT_TRUE(canMineSelectedAsteroid(&client)) << "a laser already works on it";
    client.obstacles[0].active = 0;
    EXPECT_FALSE(canMineSelectedAsteroid(&client));
}

TEST_F(Mining, TheMiningPanelStaysOnScreen) {
    const UiRect layout = letterboxRect(&client);
    // Out of range on both axes: 2.0 is cut to 0.748 and -1.0 raised to 0.012. 0.748 + 0.24 leaves
    // the same 0.012 at the right.
    client.miningPanelPosition = {2.0f, -1.0f};
    const UiRect r = miningPanelRect(&client);
    EXPECT_NEAR(r.x, layout.x + 0.748f * layout.width, 1e-3f);
    EXPECT_NEAR(r.y, layout.y + 0.012f * layout.height, 1e-3f);
    EXPECT_NEAR(r.width, 0.24f * layout.width, 1e-3f);
    EXPECT_NEAR(r.height, 0.16f * layout.height, 1e-3f);
}

TEST_F(Mining, MinedResourcesFitOnlyWithinTheHold) {
    // Only answers whether the amount would fit; despite the name nothing is added. Index 4 and an
    // amount of 0 are refused. One free cargo unit takes 1000 of a resource, so capacity * 1000
    // fits and one more does not.
    EXPECT_FALSE(addMinedResource(&client, 4, 10));
    EXPECT_FALSE(addMinedResource(&client, 0, 0));
    EXPECT_TRUE(addMinedResource(&client, 2, 10));
    const int64_t capacity = freeCargoCapacityNow(&client);
    EXPECT_TRUE(addMinedResource(&client, 0, capacity * 1000));
    EXPECT_FALSE(addMinedResource(&client, 0, capacity * 1000 + 1));
    EXPECT_EQ(client.resourceAmounts[0], 0) << "the test changes nothing";
}

TEST_F(Mining, TheNinthMiningTextPushesOutTheOldest) {
    addMiningText(&client, 9, 5);
    addMiningText(&client, 0, 0);
    EXPECT_TRUE(client.miningTexts.empty()) << "only resources, and never nothing";
    // Nine texts go into a list of eight: +1 is dropped and +2 becomes the oldest.
    for (int i = 1; i <= 9; ++i)
        addMiningText(&client, 6, i);
    ASSERT_EQ(client.miningTexts.size(), 8u);
    EXPECT_EQ(client.miningTexts.front().text, "Depleted Uranium +2");
    EXPECT_EQ(client.miningTexts.back().text, "Depleted Uranium +9");
    updateMining(&client, 1.6f);
    EXPECT_TRUE(client.miningTexts.empty());
}

TEST_F(Mining, ABeamIsRefreshedRatherThanDoubled) {
    placeRock(300, 0x00, 2000);
    // The rock's centre is at 300 with radius 40, so the first two points hit it and share one
    // beam for laser 0. Laser 9 gets its own, and (400, 0) is 100 from the centre and adds none.
    addMiningBeam(&client, 0, WorldPoint{310, 0});
    addMiningBeam(&client, 0, WorldPoint{300, 20});
    addMiningBeam(&client, 9, WorldPoint{300, 0});
    addMiningBeam(&client, 0, WorldPoint{400, 0});  // nothing there
    ASSERT_EQ(client.miningBeams.size(), 2u);
    updateMining(&client, 0.5f);
    EXPECT_EQ(client.miningBeams.size(), 2u);
    updateMining(&client, 0.1f);
    EXPECT_TRUE(client.miningBeams.empty());
}

struct DestroyedObstacles : Mining {
    // The drops a destroyed obstacle leaves: offline they are gathered into one container.
    const std::vector<LocalPickup>& destroyAndGather(WorldObstacle o) {
        // Works only offline, where the drops end in a container, a pickup of kind 12. The first
        // active one is returned, so a caller that repeats this must clear localPickups before
        // each call.
        client.obstacles.push_back(o);
        destroyObstacle(&client, client.obstacles.back());
        EXPECT_EQ(client.obstacles.back().active, 0);
        EXPECT_FALSE(client.blastRings.empty());
        for (const LocalPickup& p : client.localPickups)
            if (p.active && p.kind == 12) return client.containerContents[p.id];
        static const std::vector<LocalPickup> none;
        ADD_FAILURE() << "no container";
        return none;
    }
};

TEST_F(DestroyedObstacles, AnAsteroidDropsItsResource) {
    struct Case {
        uint8_t shapeKind;
        int32_t kind;
        int32_t amount;
    };
    // Resources 1, 2 and 3 become pickup kinds 4, 5 and 6, while alloy stays 0. 0x0C has nothing
    // to mine, yet it still leaves one drop, with amount 0.
    const Case cases[] = {{0x20, 0, 6}, {0x21, 4, 2}, {0x32, 5, 2}, {0x43, 6, 3}, {0x0C, 0, 0}};
    client.networkStarted = 1;  // the drop stays loose where it fell
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shapeKind));
        client.localPickups.clear();
        client.systemFeed.clear();
        WorldObstacle rock;
        rock.x = 50;
        // placed separates an asteroid from wreckage: the wreck tests leave it unset, and
        // variantFlag then marks the alien kind.
        rock.placed = 1;
        rock.active = 1;
        rock.shapeKind = c.shapeKind;
        client.obstacles.push_back(rock);
        destroyObstacle(&client, client.obstacles.back());
        ASSERT_EQ(client.localPickups.size(), 1u);
        const LocalPickup& drop = client.localPickups[0];
        EXPECT_EQ(drop.kind, c.kind);
        EXPECT_EQ(drop.amount, c.amount);
        EXPECT_EQ(drop.x, 50.0f);
        EXPECT_EQ(drop.itemKind, 255);
        EXPECT_EQ(drop.integrity, 100.0f);
        EXPECT_EQ(drop.life, -1.0f);
        EXPECT_TRUE(noticeSaid("ASTEROID MINED"));
    }
}

TEST_F(DestroyedObstacles, OfflineTheDropsAreGatheredIntoAContainer) {
    WorldObstacle rock;
    rock.placed = 1;
    rock.active = 1;
    rock.shapeKind = 0x21;
    const std::vector<LocalPickup>& loot = destroyAndGather(rock);
    ASSERT_EQ(loot.size(), 1u);
    EXPECT_EQ(loot[0].kind, 4);
    EXPECT_EQ(loot[0].amount, 2);
}

TEST_F(DestroyedObstacles, AlienWreckageDropsOneToThreeRareResources) {
    WorldObstacle wreck;
    wreck.variantFlag = 1;
    wreck.active = 1;
    const std::vector<LocalPickup>& loot = destroyAndGather(wreck);
    size_t total = 0;
    for (const LocalPickup& p : loot) {
        EXPECT_GE(p.kind, 4);
        EXPECT_LE(p.kind, 6);
        total += static_cast<size_t>(p.amount);
    }
    EXPECT_GE(total, 1u);
    EXPECT_LE(total, 3u);
    EXPECT_TRUE(noticeSaid("ALIEN WRECKAGE MINED"));
}

TEST_F(DestroyedObstacles, WreckageDropsAlloyAndMayRevealThePortal) {
    client.rng.seed(20261218);  // the same wrecks every run
    int portals = 0;
    // Stops at the first portal. At one in fifty, 1000 wrecks without any have a chance of
    // 0.98^1000, about 1.7e-9. The wreck's x is i, so the portal point can be traced to the wreck
    // that revealed it.
    for (int i = 0; i < 1000 && portals == 0; ++i) {
        client.localPickups.clear();
        client.systemFeed.clear();
        WorldObstacle wreck;
        wreck.x = static_cast<float>(i);
        wreck.active = 1;
        const std::vector<LocalPickup>& loot = destroyAndGather(wreck);
        ASSERT_FALSE(loot.empty());
        EXPECT_EQ(loot[0].kind, 0);
        if (client.unknownPortalFlag) {
            ++portals;
            EXPECT_EQ(client.unknownPortalPoint.x, static_cast<float>(i));
            EXPECT_TRUE(noticeSaid("UNKNOWN PORTAL DISCOVERED"));
        } else {
            EXPECT_TRUE(noticeSaid("WRECKAGE MINED"));
        }
    }
    EXPECT_EQ(portals, 1) << "one in fifty wrecks reveals the portal";
}

}  // namespace
}  // namespace halcyra
