/*
 * Checks what a destroyed ship leaves behind and that a fixed seed repeats it. destroyZoneEntity
 * kills a live ship, adds explosion effects and may leave loot in localPickups; gathering then
 * moves that loot into one container pickup, whose contents sit in containerContents under the
 * container's id. Gathered entries stay in the list with active at 0, so list sizes include them.
 * The item tests call makeLootItem on its own, and the last test runs whole frames of a generated
 * zone twice and compares kills and loot.
 */
#include "sim/combat/ship_destruction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include "frame_fixture.h"
#include "rules/item_stats.h"
#include "sim/combat/loot_items.h"
#include "sim/simulation.h"
#include "sim/zones/local_zone.h"
#include "sim/zones/zone_generator.h"

namespace halcyra {
namespace {

using testing::FrameWorld;

// Kind and amount are what the gathering tests vary; active starts at 1 because inactive pickups
// are passed over.
LocalPickup loose(int32_t kind, int32_t amount) {
    LocalPickup p;
    p.kind = kind;
    p.active = 1;
    p.itemKind = 255;
    p.amount = amount;
    p.integrity = 100;
    p.life = -1;
    return p;
}

TEST(ShipDestruction, NothingHappensToTheDeadOrTheDockedOwnShip) {
    struct Case {
        const char* name;
        size_t slot;
        bool alive;
        bool docked;
    };
    const Case cases[] = {
        {"raider already dead", 1, false, false},
        {"own ship already dead", 0, false, false},
        {"own ship docked", 0, true, true},
    };
    for (const Case& c : cases) {
        FrameWorld w;
        GameClient& client = w.client;
        client.docked = c.docked ? 1 : 0;
        ZoneEntity& e = c.slot == 0 ? client.entities[0] : w.raider(c.slot, 10, 10);
        e.alive = c.alive ? 1 : 0;
        // A raider marked elite leaves alloy when killed, so an unwanted kill would show in
        // localPickups; hitTimer starts at 1.25 since a kill would set it to 3.5.
        e.elite = 1;
        e.specialistIndex = 2;
        e.hitTimer = 1.25f;
        e.thrust = 1;
        destroyZoneEntity(&client, e);
        EXPECT_EQ(e.alive, c.alive ? 1 : 0) << c.name;
        EXPECT_EQ(e.hitTimer, 1.25f) << c.name;
        EXPECT_EQ(e.thrust, 1) << c.name;
        EXPECT_TRUE(client.localPickups.empty()) << c.name;
        EXPECT_TRUE(client.explosionFlashes.empty() && client.blastRings.empty()) << c.name;
    }
}

TEST(ShipDestruction, OnlineExplodesButDropsNothing) {
    FrameWorld w;
    GameClient& client = w.client;
    client.networkStarted = 1;
    ZoneEntity& e = w.raider(17, 50, 60);
    e.elite = 1;
    e.specialistIndex = 0;
    destroyZoneEntity(&client, e);
    EXPECT_EQ(e.alive, 0);
    EXPECT_EQ(e.hitTimer, 3.5f);
    EXPECT_TRUE(client.localPickups.empty());
    EXPECT_TRUE(client.containerContents.empty());
    // Passes when at least one of the two lists has an entry; it does not ask for both.
    EXPECT_FALSE(client.explosionFlashes.empty() && client.blastRings.empty());
}

// Drop rates over many kills of the same seeded raider.
TEST(ShipDestruction, ItemDropChanceFollowsTheSpecialistIndex) {
    struct Case {
        const char* name;
        int32_t specialist;
        // Inclusive bounds around the expected count: 150 give or take 40 is about 3.3 standard
        // deviations, 6000 give or take 300 about 4.6. The seed is fixed, but a change in the
        // order of random draws can shift the count.
        int lo;
        int hi;
    };
    // 20000 kills: 150 expected at 0.75%, 6000 at 30%.
    const Case cases[] = {{"plain raider", -1, 110, 190}, {"specialist", 3, 5700, 6300}};
    for (const Case& c : cases) {
        FrameWorld w;
        GameClient& client = w.client;
        client.rng.seed(2024);
        ZoneEntity& e = w.raider(5, 0, 0);
        e.specialistIndex = c.specialist;
        int drops = 0;
        for (int i = 0; i < 20000; ++i) {
            // A dead ship is ignored by destroyZoneEntity, so it is revived before each kill.
            e.alive = 1;
            destroyZoneEntity(&client, e);
            drops += client.localPickups.size() > 1 ? 1 : 0;  // the item and its container
            // Emptied after each kill, or the next size check would still see this one's loot; the
            // effect lists would otherwise grow over 20000 explosions.
            client.localPickups.clear();
            client.containerContents.clear();
            client.sparks.clear();
            client.blastRings.clear();
            client.explosionFlashes.clear();
            client.flickerSparks.clear();
            client.debris.clear();
        }
        EXPECT_GE(drops, c.lo) << c.name;
        EXPECT_LE(drops, c.hi) << c.name;
    }
}

TEST(ShipDestruction, EliteSpecialistWreckHoldsTheAlloyAndTheItem) {
    // The first seed whose elite drops an item as well.
    for (uint32_t seed = 1; seed < 200; ++seed) {
        FrameWorld w;
        GameClient& client = w.client;
        client.rng.seed(seed);
        ZoneEntity& e = w.raider(17, 300, -200);
        e.elite = 1;
        e.specialistIndex = 4;
        destroyZoneEntity(&client, e);
        // Two entries mean the alloy and its container only; three add the item between them.
        if (client.localPickups.size() < 3) continue;
        ASSERT_EQ(client.localPickups.size(), 3u);
        EXPECT_EQ(client.localPickups[0].kind, 8);
        EXPECT_EQ(client.localPickups[1].kind, 9);
        // Gathering switches the loose originals off instead of erasing them, so the container,
        // appended last, is at index 2.
        EXPECT_EQ(client.localPickups[0].active + client.localPickups[1].active, 0);
        const LocalPickup& box = client.localPickups[2];
        EXPECT_EQ(box.kind, 12);
        EXPECT_EQ(box.active, 1);
        EXPECT_EQ(box.x, 300.0f);
        EXPECT_EQ(box.y, -200.0f);
        EXPECT_EQ(box.life, 600.0f);
        EXPECT_EQ(box.integrity, 100.0f);
        EXPECT_EQ(box.id, 3);  // after the two loot ids
        const std::vector<LocalPickup>& loot = client.containerContents.at(box.id);
        ASSERT_EQ(loot.size(), 2u);
        // The alloy pickup of kind 8 is stored as 100 units of kind 0.
        EXPECT_EQ(loot[0].kind, 0);
        EXPECT_EQ(loot[0].amount, 100);
        EXPECT_EQ(loot[0].id, 1);
        EXPECT_EQ(loot[1].kind, 9);
        EXPECT_LT(loot[1].itemKind, 32);
        EXPECT_EQ(loot[1].id, 2);
        return;
    }
    FAIL() << "no seed dropped an item";
}

TEST(ShipDestruction, WreckStacksResourcesAndSkipsContainersAndInactive) {
    FrameWorld w;
    GameClient& client = w.client;
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    client.localPickups.push_back(loose(4, 99));  // before the wreck: not gathered
    // Gathering starts at this index, so pickups already lying in the zone before the wreck are
    // left alone.
    const size_t first = client.localPickups.size();
    client.localPickups.push_back(loose(4, 30));
    client.localPickups.push_back(loose(12, 1));  // a container is never gathered
    client.localPickups.push_back(loose(9, 1));
    client.localPickups.push_back(loose(4, 12));
    LocalPickup gone = loose(5, 8);
    gone.active = 0;
    client.localPickups.push_back(gone);
    // This stack takes 5 more before it is full at the int32 maximum; the other 5 of the next 10
    // open a second stack.
    client.localPickups.push_back(loose(13, kMax - 5));
    client.localPickups.push_back(loose(13, 10));
    // Turned into 100 of kind 0, which the 7 below join to make 107.
    client.localPickups.push_back(loose(8, 1));
    client.localPickups.push_back(loose(0, 7));
    gatherWreckLoot(&client, first, {40, 50});

    const LocalPickup& box = client.localPickups.back();
    ASSERT_EQ(box.kind, 12);
    // Ids go by pickup gathered, not by stack: indices 1, 3, 4, 6, 7, 8 and 9 use up ids 1 to 7,
    // though only five stacks result.
    EXPECT_EQ(box.id, 8);  // seven loot ids first
    EXPECT_EQ(client.pickupIdCounter, 8u);
    const std::vector<LocalPickup>& loot = client.containerContents.at(box.id);
    struct Entry {
        int32_t kind;
        int32_t amount;
    };
    const Entry expected[] = {{4, 42}, {9, 1}, {13, kMax}, {13, 5}, {0, 107}};
    ASSERT_EQ(loot.size(), std::size(expected));
    for (size_t i = 0; i < loot.size(); ++i) {
        EXPECT_EQ(loot[i].kind, expected[i].kind) << i;
        EXPECT_EQ(loot[i].amount, expected[i].amount) << i;
    }
    EXPECT_EQ(client.localPickups[0].active, 1);
    EXPECT_EQ(client.localPickups[2].active, 1);
    for (size_t i : {1, 3, 4, 5, 6, 7, 8, 9})
        EXPECT_EQ(client.localPickups[i].active, 0) << i;
}

TEST(ShipDestruction, WreckIsGatheredOnlyWhileTheClientRunsTheZone) {
    struct Case {
        const char* name;
        uint8_t online;
        uint8_t wreckageField;
        bool gathers;
    };
    const Case cases[] = {{"offline", 0, 0, true},
                          {"online", 1, 0, false},
                          {"online in the wreckage field", 1, 1, true}};
    for (const Case& c : cases) {
        FrameWorld w;
        w.client.networkStarted = c.online;
        w.client.inAlienWreckageField = c.wreckageField;
        w.client.localPickups.push_back(loose(5, 3));
        gatherWreckLoot(&w.client, 0, {});
        EXPECT_EQ(w.client.localPickups.size(), c.gathers ? 2u : 1u) << c.name;
        EXPECT_EQ(w.client.containerContents.size(), c.gathers ? 1u : 0u) << c.name;
    }
}

TEST(ShipDestruction, NothingGatheredMakesNoContainer) {
    FrameWorld w;
    w.client.localPickups.push_back(loose(12, 1));
    gatherWreckLoot(&w.client, 0, {});
    EXPECT_EQ(w.client.localPickups.size(), 1u);
    EXPECT_EQ(w.client.pickupIdCounter, 0u);
}

TEST(LootItems, EveryKindIsPresentWithItsSizeQualityAndLoad) {
    GameClient client;
    client.rng.seed(11);
    for (int kind = 0; kind < 256; ++kind) {
        ItemRecord item;
        makeLootItem(&client, item, kind);
        EXPECT_EQ(item.kind, kind);
        EXPECT_EQ(item.present, 1);
        // Size cycles through 1, 2, 3 with the kind: kind 26 gives 26 % 3 + 1 = 3.
        EXPECT_EQ(item.size, kind % 3 + 1);
        EXPECT_GE(item.quality, 35) << kind;
        EXPECT_LE(item.quality, 100) << kind;
        EXPECT_EQ(item.reactorLoad, moduleReactorLoad(kind, item.quality)) << kind;
        EXPECT_EQ(item.flags, 0);
    }
}

TEST(LootItems, ParameterKindsTakeTheirQualityFromTheParameters) {
    struct Case {
        int kind;
        int params;
    };
    const Case cases[] = {{8, 2}, {13, 2}, {48, 2}, {49, 3}};
    GameClient client;
    client.rng.seed(5);
    for (const Case& c : cases) {
        for (int roll = 0; roll < 200; ++roll) {
            ItemRecord item;
            makeLootItem(&client, item, c.kind);
            float sum = 0;
            for (int i = 0; i < 8; ++i) {
                const int v = item.params[static_cast<size_t>(i)];
                if (i < c.params) {
                    EXPECT_GE(v, 1);
                    EXPECT_LE(v, 100);
                    sum += static_cast<float>(v);
                } else {
                    EXPECT_EQ(v, 0) << c.kind << " param " << i;
                }
            }
            const float mean = sum / static_cast<float>(c.params);
            // Maps a mean of 1 to 100 onto a quality of 35 to 100, rounded to nearest: a mean of
            // 50.5 gives 32.5 + 35.5 = 68.
            EXPECT_EQ(item.quality, static_cast<int>((mean - 1) * 65 / 99 + 35 + 0.5f)) << c.kind;
        }
    }
}

TEST(LootItems, StatPairKindNeverRepeatsAStatNumber) {
    GameClient client;
    client.rng.seed(99);
    std::map<int, int> firstStats;
    for (int roll = 0; roll < 500; ++roll) {
        ItemRecord item;
        makeLootItem(&client, item, 26);
        // Even positions hold three stat numbers from 1 to 7, odd ones the value that goes with
        // each.
        std::vector<int> stats{item.params[0], item.params[2], item.params[4]};
        for (int s : stats) {
            EXPECT_GE(s, 1);
            EXPECT_LE(s, 7);
        }
        std::sort(stats.begin(), stats.end());
        // Sorting puts equal numbers side by side, so finding no adjacent pair proves the three
        // differ.
        EXPECT_EQ(std::adjacent_find(stats.begin(), stats.end()), stats.end());
        for (size_t i : {1, 3, 5}) {
            EXPECT_GE(item.params[i], 1);
            EXPECT_LE(item.params[i], 100);
        }
        ++firstStats[item.params[0]];
    }
    EXPECT_EQ(firstStats.size(), 7u);  // the order is shuffled, not fixed
}

TEST(LootItems, WeighedKindQualityFollowsItsTwoParameters) {
    GameClient client;
    client.rng.seed(3);
    for (int roll = 0; roll < 300; ++roll) {
        ItemRecord item;
        makeLootItem(&client, item, 28);
        // A high first parameter and a low second one raise the quality: 80 and 21 give 20 + 60 =
        // 80. Results below 35 are lifted to 35 and fractions are cut off.
        const float worth = (101.0f - item.params[1]) * 0.25f + item.params[0] * 0.75f;
        EXPECT_EQ(item.quality, static_cast<int>(std::clamp(worth, 35.0f, 100.0f)));
    }
}

// A generated zone fought over for 300 frames, the raiders' hulls worn down by hand.
struct FightOutcome {
    int kills = 0;
    std::vector<int32_t> lootKinds;
    std::vector<int32_t> lootAmounts;
    std::vector<float> containerPositions;
    // Compares each member exactly, floats included, so even a small drift between two runs makes
    // the outcomes differ.
    bool operator==(const FightOutcome&) const = default;
};

// The order of setup matters: the generator is seeded before the zone is made, and the zone record
// has to be in the list before index 0 can be activated.
FightOutcome scriptedFight(uint32_t seed) {
    FrameWorld w;
    GameClient& client = w.client;
    client.rng.seed(seed);
    generateZone(&client, 0.3f, -1);
    ZoneRecord record;
    client.zones.push_back(resetZoneRecord(&client, record));
    EXPECT_TRUE(activateLocalZone(&client, 0));
    FightOutcome out;
    for (int frame = 0; frame < 300; ++frame) {
        for (size_t slot = 1; slot <= 18; ++slot) {
            ZoneEntity& e = client.entities[slot];
            if (!e.alive) continue;
            // Slots lose 6 to 9 hull points a frame, so deaths are spread over different frames;
            // over 300 frames that is 1800 to 2700 points.
            e.hull -= 6.0f + static_cast<float>(slot % 4);
        }
        // Taken after the manual damage and before the step, since it is the step that turns an
        // empty hull into a kill; each change from alive to dead counts once.
        bool wasAlive[19];
        for (size_t slot = 1; slot <= 18; ++slot)
            wasAlive[slot] = client.entities[slot].alive != 0;
        simulateFrame(&client, 1.0f / 60);
        for (size_t slot = 1; slot <= 18; ++slot)
            out.kills += wasAlive[slot] && !client.entities[slot].alive ? 1 : 0;
    }
    for (const LocalPickup& p : client.localPickups) {
        if (p.kind != 12) continue;
        out.containerPositions.push_back(p.x);
        out.containerPositions.push_back(p.y);
        for (const LocalPickup& loot : client.containerContents.at(p.id)) {
            out.lootKinds.push_back(loot.kind);
            out.lootAmounts.push_back(loot.amount);
        }
    }
    return out;
}

TEST(ShipDestruction, ScriptedFightGivesTheSameKillsAndLootEachRun) {
    const FightOutcome first = scriptedFight(4242);
    // Keeps the comparison below from passing on two empty outcomes.
    EXPECT_GT(first.kills, 10);
    EXPECT_FALSE(first.lootKinds.empty());  // the elite's alloy at least
    EXPECT_TRUE(first == scriptedFight(4242));
}

}  // namespace
}  // namespace halcyra
