/*
 * Drives module activation through a small simulated client and checks what it leaves behind: the
 * notice text, capacitor, cooldowns, spawned objects and mining assignments. Most tests are
 * tables: each row builds a fresh ModuleWorld, a setup callback bends one or two conditions,
 * activateModuleSlot or canActivateModuleSlot runs, and the resulting state is compared. Setup
 * runs before the call because activation reads its inputs straight from the client. Offline,
 * effects land on the client at once; with networkStarted set they do not, except in the wreckage
 * field. The last tests cover two helpers that readiness relates to, the level-based capacitor
 * need and the harmonic field lookup.
 */
#include "sim/modules/module_activation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "module_fixture.h"
#include "rules/item_stats.h"

namespace halcyra {
namespace {

using testing::ModuleWorld;

// Zero-based row used by the table tests. Notices count from one, so a refusal on this row speaks
// of slot 4.
constexpr size_t kRow = 3;

// Appends an obstacle directly to the client's list, so it must run before the activation whose
// destination or drop point it is meant to block.
void addRock(GameClient& c, float x, float y, float radius) {
    WorldObstacle o;
    o.x = x;
    o.y = y;
    o.radius = radius;
    o.active = 1;
    o.placed = 1;
    o.shapeKind = 3;
    c.obstacles.push_back(o);
}

// One refused activation and the exact notice it must post. The row is part of the case because
// some refusals depend on the index itself, such as 22 or -1, and those need no fitted module.
struct RefusalCase {
    const char* name;
    int32_t row;
    std::function<void(ModuleWorld&)> setup;
    const char* notice;
};

// Every refusal is one notice and leaves capacitor, shields, hull, cooldowns and lists alone.
TEST(ActivateModuleSlot, RefusalsPostTheirNoticeAndChangeNothing) {
    // The expected strings pin formatting as well as choice of notice. Slot numbers are row plus
    // one, even for rows out of range: 22 gives 23 and -1 gives 0.
    const RefusalCase cases[] = {
        {"row past the slots", 22, [](ModuleWorld&) {}, "NO COMPONENT INSTALLED IN SLOT 23"},
        {"negative row", -1, [](ModuleWorld&) {}, "NO COMPONENT INSTALLED IN SLOT 0"},
        {"empty slot", 3, [](ModuleWorld&) {}, "NO COMPONENT INSTALLED IN SLOT 4"},
        {"slot with a stale kind but not present", 3,
         [](ModuleWorld& w) { w.fit(kRow, kind::OverchargeReactor).present = 0; },
         "NO COMPONENT INSTALLED IN SLOT 4"},
        {"orientation comes before the empty slot", -1,
         [](ModuleWorld& w) {
             // Row -1 would by itself yield the empty-slot notice. Getting the orientation text
             // instead proves that the arena check runs before the row is examined.
             w.client.trainingArenaActive = 1;
             w.client.arenaOrientationSeconds = 3;
         },
         "ORIENTATION · COMBAT ABILITIES OFFLINE"},
        {"warp in an escort mission", 3,
         [](ModuleWorld& w) {
             w.fit(kRow, kind::WarpDrive);
             w.client.escortMode = 1;
         },
         "WARP DRIVE DISABLED IN ESCORT MISSIONS"},
        {"passive system", 3, [](ModuleWorld& w) { w.fit(kRow, kind::ReactiveArmor); },
         "REACTIVE ARMOR IS A PASSIVE SYSTEM"},
        {"cooldown with one decimal", 3,
         [](ModuleWorld& w) {
             w.fit(kRow, kind::WarpDrive);
             // 12.46 must print as 12.5, so the remaining time is rounded to one decimal rather
             // than cut to 12.4.
             w.client.slotCooldowns[kRow] = 12.46f;
         },
         "WARP DRIVE  12.5 SEC COOLDOWN"},
        {"cooldown with a thousands separator", 3,
         [](ModuleWorld& w) {
             w.fit(kRow, 1);
             w.client.slotCooldowns[kRow] = 1234.5f;
         },
         "STASIS GENERATOR  1,234.5 SEC COOLDOWN"},
        {"warp below 20 capacitor", 3,
         [](ModuleWorld& w) {
             w.fit(kRow, kind::WarpDrive);
             w.own().capacitor = 19.9f;
         },
         "WARP NEEDS AT LEAST 20 CAPACITOR"},
        {"stasis with one alloy", 3,
         [](ModuleWorld& w) {
             w.fit(kRow, 1);
             w.client.resourceAmounts[0] = 1;
         },
         "STASIS FIELD NEEDS 2 ALLOY"},
        {"shield shunt at 1 capacitor", 3,
         [](ModuleWorld& w) {
             w.fit(kRow, 2);
             // Exactly 1 is still refused, so the shunt needs more than 1 capacitor, not merely a
             // nonzero amount.
             w.own().capacitor = 1;
         },
         "SHIELD SHUNT NEEDS CAPACITOR"},
        {"blink just below its need at level 35", 3,
         [](ModuleWorld& w) {
             w.fit(kRow, 3, 35);
             // At level 35 the need is 70 minus 17, which is 53. The value 52.9 would display as
             // 53 when rounded, yet must still be refused, so the comparison uses the unrounded
             // capacitor.
             w.own().capacitor = 52.9f;
         },
         "BLINK NEEDS 53 CAPACITOR"},
        {"mines below 30 percent of the maximum", 3,
         [](ModuleWorld& w) {
             w.fit(kRow, 27);
             // The fixture's maximum capacitor works out at 200, so 30 percent is 60 and 59.9
             // falls just short. The threshold follows the maximum, not the current charge.
             w.own().capacitor = 59.9f;
         },
         "MINE DEPLOYER NEEDS 30 PCT MAX CAPACITOR"},
        {"EMP I below its cost", 3,
         [](ModuleWorld& w) {
             w.fit(kRow, kind::EmpI);
             w.own().capacitor = 24.9f;
         },
         "INSUFFICIENT CAPACITOR FOR EMP"},
        {"EMP III below its cost", 3,
         [](ModuleWorld& w) {
             w.fit(kRow, kind::EmpIII);
             w.own().capacitor = 34.9f;
         },
         "INSUFFICIENT CAPACITOR FOR EMP"},
        {"mining laser without a selected asteroid", 3,
         [](ModuleWorld& w) { w.fit(kRow, kind::MiningLasers); },
         "SELECT AN ASTEROID TARGET FIRST"},
        {"mining laser on an unlocked asteroid", 3,
         [](ModuleWorld& w) {
             w.fit(kRow, kind::MiningLasers);
             w.contact(9, 2);
             // Selecting the asteroid is not enough: lockedTargets stays empty here, and the laser
             // needs the same contact both selected and locked.
             w.client.selectedTarget = {9, 2};
         },
         "SELECT AN ASTEROID TARGET FIRST"},
        {"mining laser on a locked pilot", 3,
         [](ModuleWorld& w) {
             w.fit(kRow, kind::MiningLasers);
             w.contact(9, 1);
             w.client.selectedTarget = {9, 1};
             // The contact is selected and locked, so its kind is the remaining reason to refuse:
             // 1 is a pilot here, while the asteroid cases use 2.
             w.client.lockedTargets = {{9, 1}};
         },
         "SELECT AN ASTEROID TARGET FIRST"},
        {"online request whose send fails", 3,
         [](ModuleWorld& w) {
             w.fit(kRow, kind::OverchargeReactor);
             // Online mode is switched on without calling goOnline, and the request is expected to
             // fail to send. The overcharge timer must then stay at zero, so a failed send does
             // not fall back to applying the effect locally.
             w.client.networkStarted = 1;
         },
         "COMPONENT LINK FAILED"},
    };
    for (const RefusalCase& c : cases) {
        ModuleWorld w;
        c.setup(w);
        // The baseline is taken after setup, since many cases lower the capacitor or start a
        // cooldown themselves. Reading it earlier would report the setup's own changes as damage
        // done by the refusal.
        const float capacitor = w.own().capacitor;
        const std::array<float, kModuleSlotCount> slotCooldowns = w.client.slotCooldowns;
        activateModuleSlot(&w.client, c.row);
        EXPECT_EQ(w.client.noticeText, c.notice) << c.name;
        EXPECT_EQ(w.own().capacitor, capacitor) << c.name;
        // No setup in this table touches shields or position, so these compare against the
        // fixture's starting values of 50 and 0 directly.
        EXPECT_EQ(w.own().shields, 50) << c.name;
        EXPECT_EQ(w.own().x, 0) << c.name;
        EXPECT_EQ(w.client.slotCooldowns, slotCooldowns) << c.name;
        // The braces value-initialise the same container type, giving zeros throughout. No case
        // sets a per-kind cooldown, so a refusal must leave the whole array at zero.
        EXPECT_EQ(w.client.kindCooldowns, decltype(w.client.kindCooldowns){}) << c.name;
        EXPECT_EQ(w.client.overchargeTimer, 0) << c.name;
        EXPECT_TRUE(w.client.empPulseRings.empty()) << c.name;
        EXPECT_TRUE(w.client.fieldZones.empty()) << c.name;
        EXPECT_EQ(w.client.miningLasers[kRow].asteroidId, 0u) << c.name;
    }
}

// A refusal that must post nothing. There is no row field because the loop activates row 9 in each
// case.
struct SilentCase {
    const char* name;
    std::function<void(ModuleWorld&)> setup;
};

TEST(ActivateModuleSlot, SilentRefusalsLeaveNoNotice) {
    const SilentCase cases[] = {
        {"fabricator beyond the hull's slot count",
         [](ModuleWorld& w) {
             // Row 9 lies beyond the 8 slots of this class. Although a module is fitted there, the
             // workshop must stay closed, so the hull's slot count limits the row as well as the
             // slot array does.
             w.client.activeShipClass = 1;  // 8 slots
             w.fit(9, kind::MissileFabricator);
         }},
        {"overdrive below 25 capacitor",
         [](ModuleWorld& w) {
             w.fit(9, kind::EmergencyOverdrive);
             w.own().capacitor = 24.9f;
         }},
        {"overdrive while another overdrive cools down",
         [](ModuleWorld& w) {
             w.fit(9, kind::EmergencyOverdrive);
             w.fit(5, kind::EmergencyOverdrive);
             // The cooldown sits on slot 5 while slot 9, the one activated, has none. A refusal
             // therefore has to come from scanning the other slots for the same kind.
             w.client.slotCooldowns[5] = 3;
         }},
        {"overdrive while docked",
         [](ModuleWorld& w) {
             w.fit(9, kind::EmergencyOverdrive);
             w.client.docked = 1;
         }},
        {"EMP of a destroyed ship",
         [](ModuleWorld& w) {
             w.fit(9, kind::EmpII);
             w.own().alive = 0;
         }},
    };
    for (const SilentCase& c : cases) {
        ModuleWorld w;
        c.setup(w);
        activateModuleSlot(&w.client, 9);
        EXPECT_EQ(w.client.noticeText, "") << c.name;
        // Zero here also shows that a refused overdrive does not start its own cooldown, even when
        // a sibling's cooldown caused the refusal.
        EXPECT_EQ(w.client.slotCooldowns[9], 0) << c.name;
        EXPECT_EQ(w.client.ammunitionWorkshopOpen, 0) << c.name;
        EXPECT_TRUE(w.client.empPulseRings.empty()) << c.name;
    }
}

// One successful offline activation. The check callback covers what is particular to the kind,
// while the loop verifies the cooldown and the notice, which the kinds in this table share.
struct EffectCase {
    const char* name;
    uint8_t kind;
    uint8_t level;
    std::function<void(ModuleWorld&)> setup;
    std::function<void(const ModuleWorld&)> check;
    float cooldown;
};

TEST(ActivateModuleSlot, OfflineAbilitiesApplyTheirEffectAndCooldown) {
    // Levels are chosen so the results can be worked by hand. The repair bay at level 35 lifts
    // hull from 20 to 67.5, a gain of 47.5; at level 100 a full hull stays at its maximum of 100
    // and the cooldown still starts. The shunt at level 100 turns 100 capacitor into 125 shields,
    // so 50 becomes 175, while 150 would reach 275 and is held at 200.
    const EffectCase cases[] = {
        {"warp with exactly 20 capacitor", kind::WarpDrive, 100,
         [](ModuleWorld& w) {
             // Exactly 20 passes, making the lower bound inclusive. The initial speed of 30 lets
             // the check see that a warp also stops the ship.
             w.own().capacitor = 20;
             w.own().vx = 30;
         },
         [](const ModuleWorld& w) {
             EXPECT_EQ(w.client.entities[0].capacitor, 0);
             EXPECT_EQ(w.client.entities[0].vx, 0);
             const float x = w.client.entities[0].x;
             const float y = w.client.entities[0].y;
             // The destination is generated, so the test bounds its distance from the origin
             // instead of naming a point. Comparing squares avoids a square root: at least 500
             // units away means a squared distance of at least 250000.
             EXPECT_GE(x * x + y * y, 500.0f * 500.0f);
         },
         52.0f},
        {"stasis field behind the ship", 1, 80,
         [](ModuleWorld& w) {
             w.client.resourceAmounts[0] = 5;
             w.own().x = 100;
         },
         [](const ModuleWorld& w) {
             EXPECT_EQ(w.client.resourceAmounts[0], 3);
             // The fatal assertion guards the index on the next statement. It returns from this
             // callback alone, so the loop still checks the cooldown and notice afterwards.
             ASSERT_EQ(w.client.fieldZones.size(), 1u);
             const FieldZone& f = w.client.fieldZones[0];
             // The ship starts at x = 100 and the field centre lies 1096 behind it, at -996. With
             // a radius of 1000 the ship ends up 96 units outside the edge of its own field.
             EXPECT_FLOAT_EQ(f.x, 100 - 1096);
             EXPECT_FLOAT_EQ(f.y, 0);
             EXPECT_EQ(f.radius, 1000);
             EXPECT_EQ(f.secondsLeft, 120);
             EXPECT_EQ(f.totalSeconds, 120);
             EXPECT_EQ(f.level, 80);
         },
         120.0f},
        {"shield shunt at level 100 adds 125 from 100 capacitor", 2, 100, [](ModuleWorld&) {},
         [](const ModuleWorld& w) {
             EXPECT_EQ(w.client.entities[0].capacitor, 0);
             EXPECT_FLOAT_EQ(w.client.entities[0].shields, 175);
         },
         33.0f},
        {"shield shunt stops at the maximum", 2, 100, [](ModuleWorld& w) { w.own().shields = 150; },
         [](const ModuleWorld& w) { EXPECT_EQ(w.client.entities[0].shields, 200); }, 33.0f},
        {"blink at level 35 spends 53", 3, 35, [](ModuleWorld& w) { w.own().capacitor = 53; },
         [](const ModuleWorld& w) {
             EXPECT_EQ(w.client.entities[0].capacitor, 0);
             // The jump is 500 along positive x, the direction the fixture's ship faces. The level
             // changes the price, not the distance: level 100 lands on the same point for 20
             // capacitor.
             EXPECT_FLOAT_EQ(w.client.entities[0].x, 500);
         },
         0.0f},
        {"blink at level 100 spends 20", 3, 100, [](ModuleWorld& w) { w.own().capacitor = 20; },
         [](const ModuleWorld& w) {
             EXPECT_EQ(w.client.entities[0].capacitor, 0);
             EXPECT_FLOAT_EQ(w.client.entities[0].x, 500);
         },
         0.0f},
        {"blocked blink spends but stays", 3, 100,
         [](ModuleWorld& w) { addRock(w.client, 500, 0, 50); },
         [](const ModuleWorld& w) {
             EXPECT_EQ(w.client.entities[0].capacitor, 80);
             EXPECT_EQ(w.client.entities[0].x, 0);
         },
         0.0f},
        {"phase cloak", kind::PhaseCloak, 50, [](ModuleWorld&) {},
         [](const ModuleWorld& w) {
             EXPECT_EQ(w.client.phaseCloakLevel, 1.0f);
             EXPECT_EQ(w.client.phaseCloakDrainTimer, 3.0f);
         },
         49.0f},
        {"overcharge", kind::OverchargeReactor, 50, [](ModuleWorld&) {},
         [](const ModuleWorld& w) { EXPECT_FLOAT_EQ(w.client.overchargeTimer, 10); }, 57.5f},
        {"repair drone bay", 7, 35, [](ModuleWorld& w) { w.own().hull = 20; },
         [](const ModuleWorld& w) { EXPECT_FLOAT_EQ(w.client.entities[0].hull, 67.5f); }, 45.8f},
        {"repair drone bay stops at the maximum", 7, 100, [](ModuleWorld&) {},
         [](const ModuleWorld& w) { EXPECT_EQ(w.client.entities[0].hull, 100); }, 38.0f},
        {"EMP III ring", kind::EmpIII, 100, [](ModuleWorld& w) { w.own().x = 40; },
         [](const ModuleWorld& w) {
             EXPECT_EQ(w.client.entities[0].capacitor, 65);
             ASSERT_EQ(w.client.empPulseRings.size(), 1u);
             // The ship was moved to x = 40 first, which tells a ring centred on the ship from one
             // left at the origin.
             EXPECT_EQ(w.client.empPulseRings[0].x, 40);
             EXPECT_EQ(w.client.empPulseRings[0].age, 0);
             EXPECT_EQ(w.client.empPulseRings[0].radius, 1000);
         },
         0.5f},
        {"EMP I ring", kind::EmpI, 35, [](ModuleWorld&) {},
         [](const ModuleWorld& w) {
             EXPECT_EQ(w.client.entities[0].capacitor, 75);
             ASSERT_EQ(w.client.empPulseRings.size(), 1u);
             EXPECT_EQ(w.client.empPulseRings[0].radius, 600);
         },
         8.0f},
        {"five mines for 30 percent of the maximum", 27, 100, [](ModuleWorld&) {},
         [](const ModuleWorld& w) {
             // The price is 30 percent of the maximum of 200, which is 60, so 100 drops to 40.
             // Five mines share that single charge.
             EXPECT_FLOAT_EQ(w.client.entities[0].capacitor, 40);
             ASSERT_EQ(w.client.homingMissiles.size(), 5u);
             for (const HomingMissile& m : w.client.homingMissiles) {
                 EXPECT_EQ(m.life, 45);
                 EXPECT_EQ(m.hitPoints, 20);
                 EXPECT_EQ(m.damage, 125);
                 EXPECT_EQ(m.target, -1);
                 EXPECT_EQ(m.level, 100);
                 EXPECT_LT(m.x, 0);  // laid behind the ship
             }
         },
         45.0f},
    };
    for (const EffectCase& c : cases) {
        ModuleWorld w;
        // The module is fitted before setup runs, so a callback may still adjust the slot or the
        // ship without being overwritten.
        w.fit(kRow, c.kind, c.level);
        c.setup(w);
        activateModuleSlot(&w.client, kRow);
        // Attaches the case name to failures raised inside the callback, whose own assertions
        // carry no message.
        SCOPED_TRACE(c.name);
        c.check(w);
        EXPECT_NEAR(w.client.slotCooldowns[kRow], c.cooldown, 1e-4f);
        // Activation records the cooldown twice, by slot and by kind, and the two must agree. The
        // tolerance absorbs float rounding in values such as 45.8.
        EXPECT_NEAR(w.client.kindCooldowns[c.kind], c.cooldown, 1e-4f);
        EXPECT_EQ(w.client.noticeText, std::string(itemKindName(c.kind)) + " ACTIVATED");
    }
}

// The jammer's cooldown comes from its first rolled parameter, not from its kind.
TEST(ActivateModuleSlot, JammerCooldownFollowsItsFirstParameter) {
    const struct {
        uint8_t param;
        float cooldown;
    } cases[] = {{100, 60}, {1, 120}, {50, 90.30303f}};
    // The cooldown runs linearly from 120 at parameter 1 down to 60 at parameter 100. For 50 that
    // is 120 - 60 * 49 / 99, about 90.303.
    for (const auto& c : cases) {
        ModuleWorld w;
        w.fit(kRow, kind::TargetingJammer).params[0] = c.param;
        activateModuleSlot(&w.client, kRow);
        // The braces widen the byte to int, as a uint8_t would otherwise be printed as a character
        // in the failure message.
        EXPECT_NEAR(w.client.slotCooldowns[kRow], c.cooldown, 1e-3f) << int{c.param};
        // Nothing is charged at the moment of activation, even though readiness demands 15 percent
        // of the maximum capacitor.
        EXPECT_EQ(w.own().capacitor, 100) << int{c.param};
        EXPECT_EQ(w.client.noticeText, "TARGETING JAMMER ACTIVATED");
    }
}

TEST(ActivateModuleSlot, MinesLaidAgainstAWallStartAtTheShip) {
    ModuleWorld w;
    w.fit(kRow, 27, 35);
    // The rock reaches from -460 to 340 along x, so it covers the ship as well as the ground
    // behind it. The mines must then fall back to the ship's own position rather than be dropped
    // or placed inside the rock farther back.
    addRock(w.client, -60, 0, 400);  // everything behind the ship is rock
    activateModuleSlot(&w.client, kRow);
    ASSERT_EQ(w.client.homingMissiles.size(), 5u);
    for (const HomingMissile& m : w.client.homingMissiles) {
        EXPECT_EQ(m.x, 0);
        EXPECT_EQ(m.y, 0);
        // Damage follows the level: 75 at level 35 against 125 at level 100.
        EXPECT_EQ(m.damage, 75);
    }
}

TEST(ActivateModuleSlot, OverdriveCoolsItsSiblingsFor52AndItselfFor60) {
    ModuleWorld w;
    w.fit(2, kind::EmergencyOverdrive);
    w.fit(6, kind::EmergencyOverdrive);
    activateModuleSlot(&w.client, 2);
    EXPECT_EQ(w.own().capacitor, 75);
    EXPECT_EQ(w.client.slotCooldowns[2], 60);
    // The sibling gets 52 seconds although it was not used, while the activated slot keeps its
    // longer 60. The spread must therefore not overwrite the slot that was fired.
    EXPECT_EQ(w.client.slotCooldowns[6], 52);
    w.client.noticeText.clear();
    // Clearing the slot's own cooldown leaves slot 6 as the sole reason to refuse. The notice was
    // emptied too, so the final check sees just what the second call posts.
    w.client.slotCooldowns[2] = 0;
    activateModuleSlot(&w.client, 2);  // slot 6 still cools down: silently refused
    EXPECT_EQ(w.own().capacitor, 75);
    EXPECT_EQ(w.client.noticeText, "");
}

// The generator finds no open point: the ship stays, nothing is charged, the pilot is told.
TEST(ActivateModuleSlot, WarpWithNoOpenPointKeepsTheShipAndCharges) {
    ModuleWorld w;
    w.fit(kRow, kind::WarpDrive);
    // A radius of a million, centred on the origin, is meant to cover every candidate the
    // generator can try.
    addRock(w.client, 0, 0, 1.0e6f);
    // A start away from the origin makes a failed warp that resets the position to zero visible.
    w.own().x = 12;
    activateModuleSlot(&w.client, kRow);
    EXPECT_EQ(w.own().x, 12);
    EXPECT_EQ(w.own().capacitor, 100);
    EXPECT_EQ(w.client.slotCooldowns[kRow], 0);
    EXPECT_EQ(w.client.noticeText, "WARP DRIVE FOUND NO SAFE POINT");
}

TEST(ActivateModuleSlot, OnlineActivationChangesNothingLocally) {
    ModuleWorld w;
    w.fit(kRow, kind::EmpI);
    w.client.networkStarted = 1;
    activateModuleSlot(&w.client, kRow);
    // The request goes out, but the cost, cooldown and ring are left alone, so the client does not
    // predict the outcome.
    EXPECT_EQ(w.own().capacitor, 100);
    EXPECT_EQ(w.client.slotCooldowns[kRow], 0);
    EXPECT_TRUE(w.client.empPulseRings.empty());
    // In the wreckage field the client applies it itself.
    w.client.inAlienWreckageField = 1;
    // networkStarted is still 1, so the wreckage flag alone changes the path. The call is accepted
    // because the first one left no local cooldown behind.
    activateModuleSlot(&w.client, kRow);
    EXPECT_EQ(w.client.empPulseRings.size(), 1u);
}

TEST(ActivateModuleSlot, FabricatorOpensTheWorkshopWithItsStockTarget) {
    ModuleWorld w;
    w.fit(4, kind::SlugReplicator);
    w.client.ammunitionStockSelection = 3;
    activateModuleSlot(&w.client, 4);
    EXPECT_EQ(w.client.ammunitionWorkshopOpen, 1);
    EXPECT_EQ(w.client.ammunitionWorkshopRow, 4);
    EXPECT_EQ(w.client.ammunitionStockTarget, 1000);
    // Opening the workshop discards the earlier selection of 3; -1 stands for no selection.
    EXPECT_EQ(w.client.ammunitionStockSelection, -1);
    w.fit(5, kind::MissileFabricator);
    // The workshop is still open from the first call. Activating another fabricator must replace
    // the target of 1000 with the new kind's 600 instead of being ignored.
    activateModuleSlot(&w.client, 5);
    EXPECT_EQ(w.client.ammunitionStockTarget, 600);
    EXPECT_EQ(w.client.noticeText, "");
}

TEST(ActivateModuleSlot, OfflineMiningLaserAssignsAndReleases) {
    ModuleWorld w;
    w.fit(kRow, kind::MiningLasers);
    w.contact(9, 2);
    w.client.lockedTargets = {{9, 2}};
    w.client.selectedTarget = {9, 2};
    // Leftover progress from earlier work must not carry over to a newly assigned asteroid, hence
    // the nonzero start.
    w.client.miningLasers[kRow].progress = 0.5f;
    activateModuleSlot(&w.client, kRow);
    EXPECT_EQ(w.client.miningLasers[kRow].asteroidId, 9u);
    EXPECT_EQ(w.client.miningLasers[kRow].progress, 0);
    w.client.selectedTarget = {};
    w.client.miningLasers[kRow].progress = 0.7f;
    // Activation toggles: a row that already holds an asteroid releases it, and this happens
    // before the target requirements are applied. Progress is reset on release as well.
    activateModuleSlot(&w.client, kRow);  // releasing needs no target
    EXPECT_EQ(w.client.miningLasers[kRow].asteroidId, 0u);
    EXPECT_EQ(w.client.miningLasers[kRow].progress, 0);
}

TEST(ActivateModuleSlot, OnlineMiningLaserWhoseOrderFailsChangesNothing) {
    ModuleWorld w;
    w.fit(kRow, kind::MiningLasers);
    w.client.networkStarted = 1;
    w.serverContact(9, 2);
    w.client.lockedTargets = {{9, 2}};
    w.client.selectedTarget = {9, 2};
    // A nonzero focus shows whether the failed order disturbs the autopilot. The focus and the
    // pending target may change only once the order has been sent, otherwise the client would wait
    // for a reply to an order that never left.
    w.client.autopilot.miningFocus = 4;
    activateModuleSlot(&w.client, kRow);
    EXPECT_EQ(w.client.pendingMiningTarget, 0u);
    EXPECT_EQ(w.client.autopilot.miningFocus, 4u);
    EXPECT_EQ(w.client.miningLasers[kRow].asteroidId, 0u);
    EXPECT_EQ(w.client.noticeText, "");
}

// One readiness query and its expected answer. It asks whether a slot could be activated now,
// without performing the activation or expecting a notice.
struct ReadinessCase {
    const char* name;
    uint8_t kind;
    uint8_t level;
    std::function<void(ModuleWorld&)> setup;
    bool ready;
};

TEST(CanActivateModuleSlot, NeedsOfEachKind) {
    // Readiness and activation differ on purpose for passive kinds: the query answers true, while
    // activating one is refused with the passive-system notice.
    const ReadinessCase cases[] = {
        {"passive kinds count as ready", kind::ReactiveArmor, 70, [](ModuleWorld&) {}, true},
        {"cooling down", kind::OverchargeReactor, 70,
         [](ModuleWorld& w) { w.client.slotCooldowns[kRow] = 0.1f; }, false},
        {"destroyed", kind::OverchargeReactor, 70, [](ModuleWorld& w) { w.own().alive = 0; },
         false},
        {"docked", kind::OverchargeReactor, 70, [](ModuleWorld& w) { w.client.docked = 1; }, false},
        {"warp at 20", kind::WarpDrive, 70, [](ModuleWorld& w) { w.own().capacitor = 20; }, true},
        {"warp at 19.9", kind::WarpDrive, 70, [](ModuleWorld& w) { w.own().capacitor = 19.9f; },
         false},
        {"warp in an escort", kind::WarpDrive, 70, [](ModuleWorld& w) { w.client.escortMode = 1; },
         false},
        {"stasis at 2 alloy", 1, 70, [](ModuleWorld& w) { w.client.resourceAmounts[0] = 2; }, true},
        {"stasis at 1 alloy", 1, 70, [](ModuleWorld& w) { w.client.resourceAmounts[0] = 1; },
         false},
        {"shunt with shields armed", 2, 70, [](ModuleWorld&) {}, true},
        {"shunt at 1 capacitor", 2, 70, [](ModuleWorld& w) { w.own().capacitor = 1; }, false},
        {"shunt with shields disarmed", 2, 70, [](ModuleWorld& w) { w.client.shieldsArmed = 0; },
         false},
        {"shunt awaiting clearance", 2, 70,
         [](ModuleWorld& w) { w.client.shieldsAwaitingClearance = 1; }, false},
        {"blink at level 35 with 53", 3, 35, [](ModuleWorld& w) { w.own().capacitor = 53; }, true},
        {"blink at level 35 with 52", 3, 35, [](ModuleWorld& w) { w.own().capacitor = 52; }, false},
        {"cloak engaged without capacitor", kind::PhaseCloak, 70,
         [](ModuleWorld& w) {
             // Zero capacitor would fail the need of an idle cloak, yet an engaged one stays ready
             // at any positive cloak level, here 0.5. Dropping that exception would make a running
             // cloak look unavailable once the capacitor is empty.
             w.own().capacitor = 0;
             w.client.phaseCloakLevel = 0.5f;
         },
         true},
        {"cloak at 19", kind::PhaseCloak, 70, [](ModuleWorld& w) { w.own().capacitor = 19; },
         false},
        {"mines just above 30 percent", 27, 70, [](ModuleWorld& w) { w.own().capacitor = 60.01f; },
         true},
        {"mines just below 30 percent", 27, 70, [](ModuleWorld& w) { w.own().capacitor = 59.99f; },
         false},
        {"overdrive at 25", kind::EmergencyOverdrive, 70,
         [](ModuleWorld& w) { w.own().capacitor = 25; }, true},
        {"overdrive while a sibling cools", kind::EmergencyOverdrive, 70,
         [](ModuleWorld& w) {
             w.fit(8, kind::EmergencyOverdrive);
             // The cooling slot is 8, not the queried one, so the query has to apply the same
             // sibling rule that activation does.
             w.client.slotCooldowns[8] = 1;
         },
         false},
        {"EMP II at 30", kind::EmpII, 70, [](ModuleWorld& w) { w.own().capacitor = 30; }, true},
        {"EMP II at 29", kind::EmpII, 70, [](ModuleWorld& w) { w.own().capacitor = 29; }, false},
        {"jammer just above 15 percent", kind::TargetingJammer, 70,
         [](ModuleWorld& w) { w.own().capacitor = 30.01f; }, true},
        {"jammer just below 15 percent", kind::TargetingJammer, 70,
         [](ModuleWorld& w) { w.own().capacitor = 29.99f; }, false},
    };
    // Percentage cases sit slightly above and below the limit, 60 for mines and 30 for the jammer,
    // because a product such as 0.3 times 200 is not exact in floating point. Flat costs such as
    // 20, 25 and 30 are tested right on the limit.
    for (const ReadinessCase& c : cases) {
        ModuleWorld w;
        w.fit(kRow, c.kind, c.level);
        c.setup(w);
        EXPECT_EQ(canActivateModuleSlot(&w.client, kRow), c.ready) << c.name;
    }
    ModuleWorld w;
    // Rows outside the slot array must answer false without reading a slot.
    EXPECT_FALSE(canActivateModuleSlot(&w.client, 22));
    EXPECT_FALSE(canActivateModuleSlot(&w.client, -1));
}

TEST(ModuleCapacitorRequirement, SeventyLessHalfTheLevelWithinTwentyAndFiftyFive) {
    // Half the level is taken as a whole number, so 36 and 37 both subtract 18 and need 52. Level
    // 0 would need 70 and is capped at 55; level 255 would give -57 and is raised to 20.
    const struct {
        int level;
        float need;
    } cases[] = {{0, 55}, {30, 55}, {35, 53}, {36, 52}, {37, 52}, {99, 21}, {100, 20}, {255, 20}};
    ModuleWorld w;
    for (const auto& c : cases)
        EXPECT_EQ(moduleCapacitorRequirement(&w.client, c.level), c.need) << c.level;
}

TEST(IsInHarmonicField, OnlyInTheHeldLayoutOfTheCurrentInstance) {
    ModuleWorld w;
    // The layout belongs to instance 7. The lookup honours it only while the client is in that
    // same instance.
    w.goOnline(7);
    ZoneLayout& layout = w.net().zoneLayout;
    layout.halfWidth = 1000;
    layout.halfHeight = 1000;
    // With these flags set the zone wraps. From -990 to 950 is 1940 directly, but the period is
    // 2000, so the distance across the seam is 60, inside the radius of 80.
    layout.flags = 3;
    layout.areas.push_back(ZoneArea{1, 0, 0, 950, 0, 100, 80, 0});    // harmonic, r = 80
    layout.areas.push_back(ZoneArea{2, 1, 0, -500, 0, 300, 300, 0});  // another kind
    EXPECT_TRUE(isInHarmonicField(&w.client, {950, 0}));
    EXPECT_TRUE(isInHarmonicField(&w.client, {-990, 0}));   // across the wrapping seam
    EXPECT_FALSE(isInHarmonicField(&w.client, {950, 85}));  // the smaller radius counts
    EXPECT_FALSE(isInHarmonicField(&w.client, {-500, 0}));
    // An infinite coordinate must produce a plain false, since wrapping or subtracting it could
    // otherwise yield a NaN.
    EXPECT_FALSE(isInHarmonicField(&w.client, {std::numeric_limits<float>::infinity(), 0}));
    // Without wrapping, -990 is 1940 away and falls outside, while the centre itself still
    // matches.
    layout.flags = 0;
    EXPECT_FALSE(isInHarmonicField(&w.client, {-990, 0}));
    EXPECT_TRUE(isInHarmonicField(&w.client, {950, 0}));
    // From here one condition is broken at a time and restored before the next, so each false has
    // a single cause: a different instance, the wreckage field, then no network.
    w.client.zoneInstanceId = 8;
    EXPECT_FALSE(isInHarmonicField(&w.client, {950, 0}));
    w.client.zoneInstanceId = 7;
    w.client.inAlienWreckageField = 1;
    EXPECT_FALSE(isInHarmonicField(&w.client, {950, 0}));
    w.client.inAlienWreckageField = 0;
    w.client.networkStarted = 0;
    EXPECT_FALSE(isInHarmonicField(&w.client, {950, 0}));
}

TEST(ActivateModuleSlot, EmpInsideAHarmonicFieldIsSilentlyRefused) {
    ModuleWorld w;
    w.goOnline(7);
    w.client.inAlienWreckageField = 0;
    w.net().zoneLayout.areas.push_back(ZoneArea{1, 0, 0, 0, 0, 100, 100, 0});
    w.fit(kRow, kind::EmpI);
    EXPECT_FALSE(canActivateModuleSlot(&w.client, kRow));
}

}  // namespace
}  // namespace halcyra
