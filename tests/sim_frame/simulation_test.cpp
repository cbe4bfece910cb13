/*
 * Runs simulateFrame on a small fixture world and checks what a frame does to timers, gauges,
 * ships and lists. A frame moves the clock, stops before flight if a screen or pending request
 * holds the ship, and otherwise goes on to flight, contacts and destruction. Many expected numbers
 * are rate x dt, with drag given per 1/60 s. The client carries its state between calls, so tests
 * of cooldowns and gauges depend on the number and order of frames.
 */
#include "sim/simulation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "frame_fixture.h"
#include "tests/support/allocation_counter.h"

namespace halcyra {
namespace {

using testing::FrameWorld;

TEST(SimulateFrame, ZeroFrameChangesNoTimerAgeOrGauge) {
    FrameWorld w;
    GameClient& c = w.client;
    c.setThrottle = 1.0f;
    c.shownThrottle = 0.25f;
    c.gateCooldown = 0.5f;
    c.fittingBusyTimer = 0.3f;
    c.pulseWaves.push_back({0, 0, 1.0f});
    // The raider below sits 20 Rz from this field's centre, so a field that slowed or drained per
    // frame instead of per second would show.
    c.fieldZones.push_back({1100, 0, 200, 5, 5, 100});
    // Beyond the machine pilots' slots: their step damps even a frame of no time.
    ZoneEntity& r = w.raider(23, 1120, 0);
    r.vx = 50;
    r.capacitor = 80;
    simulateFrame(&c, 0.0f);
    EXPECT_EQ(c.shownThrottle, 0.25f);
    EXPECT_EQ(c.gateCooldown, 0.5f);
    EXPECT_EQ(c.fittingBusyTimer, 0.3f);
    EXPECT_EQ(c.clientClock, 0.0f);
    ASSERT_EQ(c.pulseWaves.size(), 1u);
    EXPECT_EQ(c.pulseWaves[0].age, 1.0f);
    ASSERT_EQ(c.fieldZones.size(), 1u);
    EXPECT_EQ(r.vx, 50.0f);
    EXPECT_EQ(r.capacitor, 80.0f);
}

TEST(SimulateFrame, ShownThrottleFollowsTheCommandedThrottleAtSixPerSecond) {
    FrameWorld w;
    GameClient& c = w.client;
    c.autopilot.mode = NavCruise;
    c.autopilot.cruiseThrottle = 1.0f;
    // The course matches the ship's present heading and zone instance, so the autopilot has no
    // turn to make and commands full cruise throttle in its first frame.
    c.autopilot.courseHeading = c.entities[0].angle;
    c.autopilot.zoneInstance = c.zoneInstanceId;
    // The gauge moves at the start of a frame toward the command of the frame before.
    simulateFrame(&c, 0.1f);
    EXPECT_FLOAT_EQ(c.setThrottle, 1.0f);
    simulateFrame(&c, 0.1f);
    // 0 + 6 x 0.1 = 0.6; one more frame would give 1.2 and stops at the command of 1.
    EXPECT_FLOAT_EQ(c.shownThrottle, 0.6f);
    simulateFrame(&c, 0.1f);
    EXPECT_FLOAT_EQ(c.shownThrottle, 1.0f);
    // ALL STOP commands 0, and the gauge falls back at the same rate.
    allStop(&c, false);
    simulateFrame(&c, 0.1f);
    EXPECT_FLOAT_EQ(c.setThrottle, 0.0f);
    simulateFrame(&c, 0.1f);
    EXPECT_FLOAT_EQ(c.shownThrottle, 0.4f);
}

TEST(SimulateFrame, PhaseCloakDrainsTheCapacitorByTicks) {
    struct Case {
        float capacitor;
        float timer;
        float capacitorAfter;
        float timerAfter;
        bool cloakOn;
    };
    const Case cases[] = {
        {50, 0.01f, 30, 2.91f, true},  // one tick re-arms the timer
        {15, 0.05f, 0, 0, false},      // the capacitor runs dry: the cloak ends
    };
    // At full level a tick costs 20 and comes every 3 s: 50 - 20 = 30 and 0.01 - 0.1 + 3 = 2.91.
    // With 15 left the cost cannot be met, so capacitor and timer go to 0.
    for (const Case& k : cases) {
        FrameWorld w;
        GameClient& c = w.client;
        c.entities[0].capacitor = k.capacitor;
        c.phaseCloakLevel = 1.0f;
        c.phaseCloakDrainTimer = k.timer;
        c.entities[0].alive = 0;  // nothing recharges a destroyed ship's capacitor
        simulateFrame(&c, 0.1f);
        EXPECT_FLOAT_EQ(c.entities[0].capacitor, k.capacitorAfter) << k.capacitor;
        EXPECT_NEAR(c.phaseCloakDrainTimer, k.timerAfter, 1e-5f);
        EXPECT_EQ(c.phaseCloakLevel > 0, k.cloakOn);
        EXPECT_EQ(c.noticeText == "PHASE CLOAK CAPACITOR DEPLETED", !k.cloakOn);
    }
}

// Each gate ends the frame before the ship flies; the table says what it leaves behind.
TEST(SimulateFrame, GatesHoldTheShipBeforeFlight) {
    enum Gate { FrontEnd, DisconnectScreen, RecordPending, Calibration, Casino, StoringShip };
    struct Case {
        Gate gate;
        bool velocityZeroed;
        bool clockAdvances;
    };
    const Case cases[] = {
        {FrontEnd, false, true},     {DisconnectScreen, false, true},
        {RecordPending, true, true}, {Calibration, true, true},
        {Casino, true, true},        {StoringShip, true, true},
    };
    for (const Case& k : cases) {
        FrameWorld w;
        GameClient& c = w.client;
        ZoneEntity& own = c.entities[0];
        // At 40 Rz/s a frame of 0.05 s would carry the ship 2 Rz, so x staying at 0 shows that
        // flight was not reached.
        own.vx = 40;
        own.thrust = 1;
        switch (k.gate) {
            case FrontEnd:
                c.outOfWorld = 1;
                break;
            case DisconnectScreen:
                c.serverDisconnectScreen = 1;
                break;
            case RecordPending:
                c.pendingShipRecordAck = 7;
                break;
            case Calibration:
                c.routeCalibration = 2;
                break;
            case Casino:
                c.inCasino = 1;
                break;
            case StoringShip:
                c.hangarStoreInFlight = 1;
                break;
        }
        simulateFrame(&c, 0.05f);
        EXPECT_EQ(own.x, 0.0f) << k.gate;  // never moved
        // The front end and the disconnect screen leave the speed as it was; the other gates zero
        // it.
        EXPECT_EQ(own.vx == 0.0f, k.velocityZeroed) << k.gate;
        EXPECT_EQ(c.clientClock > 0, k.clockAdvances) << k.gate;
        // A calibration stops the autopilot but leaves the drive flags to the next flight step.
        if (k.gate != FrontEnd && k.gate != Calibration) {
            EXPECT_EQ(own.thrust, 0) << k.gate;
        }
        if (k.gate == Calibration) {
            EXPECT_EQ(c.autopilot.mode, NavAllStop);
        }
    }
}

TEST(SimulateFrame, ShipyardRequestTimesOutWithANotice) {
    FrameWorld w;
    GameClient& c = w.client;
    // Runs out within the 0.1 s frame. Both pending fields then go back to 255, which stands for
    // no request.
    c.shipyardActionTimer = 0.05f;
    c.pendingShipyardAction = 2;
    c.pendingShipyardItemKind = 9;
    simulateFrame(&c, 0.1f);
    EXPECT_EQ(c.pendingShipyardAction, 255);
    EXPECT_EQ(c.pendingShipyardItemKind, 255);
    EXPECT_EQ(c.noticeText, "SHIPYARD RESPONSE TIMED OUT  TRY AGAIN");
}

TEST(SimulateFrame, ShortLivedListsAgeAndExpire) {
    FrameWorld w;
    GameClient& c = w.client;
    // Waves and rings age upward to a limit: 1.95 + 0.1 is past it for a wave, 0.45 + 0.1 for a
    // ring. Fields count secondsLeft down instead, and 0.05 runs out.
    c.pulseWaves = {{0, 0, 1.95f}, {0, 0, 0.5f}};
    c.empPulseRings = {{0, 0, 0.45f, 50}, {0, 0, 0.1f, 50}};
    c.fieldZones = {{0, 0, 10, 0.05f, 5, 35}, {0, 0, 10, 3, 5, 35}};
    WorldObstacle rock;
    rock.x = 900;
    rock.radius = 20;
    rock.spin = 2.0f;
    rock.active = 1;
    c.obstacles.push_back(rock);
    rock.active = 0;
    c.obstacles.push_back(rock);
    simulateFrame(&c, 0.1f);
    ASSERT_EQ(c.pulseWaves.size(), 1u);
    EXPECT_FLOAT_EQ(c.pulseWaves[0].age, 0.6f);
    ASSERT_EQ(c.empPulseRings.size(), 1u);
    ASSERT_EQ(c.fieldZones.size(), 1u);
    EXPECT_FLOAT_EQ(c.fieldZones[0].secondsLeft, 2.9f);
    EXPECT_FLOAT_EQ(c.obstacles[0].angle, 0.2f);
    EXPECT_EQ(c.obstacles[1].angle, 0.0f);
}

TEST(SimulateFrame, FieldZoneSlowsAndDrainsOtherShipsInside) {
    FrameWorld w;
    GameClient& c = w.client;
    c.fieldZones.push_back({500, 0, 100, 5, 5, 100});  // full strength: keeps 5% per second
    // Ships beyond the machine pilots' slots, which nothing but the frame steers.
    ZoneEntity& inside = w.raider(21, 550, 0);
    ZoneEntity& outside = w.raider(22, 900, 0);
    inside.vy = outside.vy = 10;
    inside.capacitor = outside.capacitor = 50;
    c.entities[0].x = -1500;
    simulateFrame(&c, 0.1f);
    // Drag of 0.996 per 1/60 s applies 6 times in 0.1 s, about 0.976. The field adds a factor of
    // 0.05 to the power 0.1, about 0.741, so 10 falls to about 7.24 inside and 9.76 outside.
    const float damping = std::pow(0.996f, 6.0f);
    EXPECT_NEAR(inside.vy, 10 * std::pow(0.05f, 0.1f) * damping, 1e-4f);
    EXPECT_NEAR(outside.vy, 10 * damping, 1e-4f);
    // 10% of 100 per second for 0.1 s, then 1.5 recharged.
    EXPECT_NEAR(inside.capacitor, 50 - 1.0f + 1.5f, 1e-4f);
    EXPECT_NEAR(outside.capacitor, 51.5f, 1e-4f);
}

TEST(SimulateFrame, RaidersBumpingEachOtherAreUnharmed) {
    FrameWorld w;
    GameClient& c = w.client;
    ZoneEntity& a = w.raider(4, 1000, 0);
    ZoneEntity& b = w.raider(5, 1010, 0);
    simulateFrame(&c, 1.0f / 60);
    EXPECT_EQ(a.hull, 100.0f);
    EXPECT_EQ(b.hull, 100.0f);
    // They start 10 Rz apart, which counts as an overlap; contact between raiders separates them
    // without touching the hulls.
    EXPECT_GT(b.x - a.x, 10.0f);  // pushed apart
}

TEST(SimulateFrame, OwnShipContactHurtsBothOncePerCooldown) {
    FrameWorld w;
    GameClient& c = w.client;
    c.entities[0].shields = 1;  // less than the 2 points the contact takes
    ZoneEntity& r = w.raider(6, 20, 0);
    simulateFrame(&c, 1.0f / 60);
    const ZoneEntity& own = c.entities[0];
    // Unlike a projectile's damage, what the single shield point cannot cover is not passed on to
    // the hull.
    EXPECT_EQ(own.hull, 100.0f);  // shields up: the hull is spared whatever the damage
    EXPECT_EQ(own.contactCooldown, 0.75f);
    EXPECT_EQ(r.contactCooldown, 0.75f);
    EXPECT_LT(r.shields, 100.0f);
    EXPECT_GE(own.hitTimer, 1.0f);
    const float shieldsAfterFirst = r.shields;
    // Pushed back together at once: no second hit until the cooldown has run out.
    r.x = own.x + 20;
    r.y = own.y;
    simulateFrame(&c, 1.0f / 60);
    // At least, not equal, because shields may have recharged during the frame.
    EXPECT_GE(r.shields, shieldsAfterFirst);
}

TEST(SimulateFrame, OnlineTheClientMovesOnlyItsOwnShipButStillDestroys) {
    FrameWorld w;
    GameClient& c = w.client;
    c.networkStarted = 1;
    ZoneEntity& mover = w.raider(7, 1500, 0);
    mover.vx = 100;
    ZoneEntity& wreck = w.raider(8, -1500, 0);
    wreck.hull = 0;
    simulateFrame(&c, 0.1f);
    EXPECT_EQ(mover.x, 1500.0f);
    EXPECT_EQ(wreck.alive, 0);
    EXPECT_EQ(wreck.hitTimer, 3.5f);
}

TEST(SimulateFrame, ShipsBounceOffRocks) {
    FrameWorld w;
    GameClient& c = w.client;
    WorldObstacle rock;
    rock.x = 1230;
    rock.y = 0;
    rock.radius = 40;
    rock.active = 1;
    rock.placed = 1;
    rock.shapeKind = 3;
    c.obstacles.push_back(rock);
    ZoneEntity& r = w.raider(9, 1150, 0);
    r.vx = 400;
    // The rock's near edge is at x = 1190, 40 Rz ahead, and 400 Rz/s covers about 6.7 Rz a frame,
    // so 30 frames are ample; the loop ends as soon as the ship is thrown back.
    for (int i = 0; i < 30 && r.vx > 0; ++i)
        simulateFrame(&c, 1.0f / 60);
    EXPECT_LT(r.vx, 0.0f);
    EXPECT_LT(r.x, 1200.0f);
}

TEST(SimulateFrame, GunLatchClearsOnlyWhenEveryFittedGunIsReady) {
    FrameWorld w;
    GameClient& c = w.client;
    c.docked = 1;
    c.moduleSlots[0].present = 1;
    c.moduleSlots[0].kind = 16;  // a pulse gun the class-1 hull takes in slot 0
    // 0.15 s outlasts the first frame, leaving 0.05 s and the latch set. The second frame passes
    // zero by 0.05 s, which goes to slotOvershoot while the cooldown stops at 0.
    c.slotCooldowns[0] = 0.15f;
    c.gunsFiring = 1;
    simulateFrame(&c, 0.1f);
    EXPECT_EQ(c.gunsFiring, 1);
    EXPECT_NEAR(c.slotCooldowns[0], 0.05f, 1e-6f);
    EXPECT_EQ(c.slotOvershoot[0], 0.0f);
    simulateFrame(&c, 0.1f);
    EXPECT_EQ(c.slotCooldowns[0], 0.0f);
    EXPECT_NEAR(c.slotOvershoot[0], 0.05f, 1e-6f);
    EXPECT_EQ(c.gunsFiring, 0);
}

TEST(SimulateFrame, DockedShipRestsAtTheNexusAndRepairs) {
    FrameWorld w;
    GameClient& c = w.client;
    c.docked = 1;
    ZoneEntity& own = c.entities[0];
    own.vx = 30;
    own.shields = 10;
    own.hull = 50;
    simulateFrame(&c, 0.1f);
    EXPECT_EQ(own.x, c.nexusDockPoint.x);
    EXPECT_EQ(own.y, c.nexusDockPoint.y + 78);
    EXPECT_EQ(own.vx, 0.0f);
    // Repair runs by time: 35 shield points and 20 hull points a second, so 3.5 and 2 in 0.1 s.
    EXPECT_FLOAT_EQ(own.shields, 13.5f);
    EXPECT_FLOAT_EQ(own.hull, 52.0f);
}

TEST(SimulateFrame, OwnShipFliesAndBrakesUnderAllStop) {
    FrameWorld w;
    GameClient& c = w.client;
    ZoneEntity& own = c.entities[0];
    own.vx = 120;
    simulateFrame(&c, 1.0f / 60);
    EXPECT_GT(own.x, 0.0f);
    EXPECT_LT(own.vx, 120.0f);
    EXPECT_FLOAT_EQ(c.clientClock, 1.0f / 60);
    // 120 Rz/s for 1/60 s is 2 Rz, so the distance counted is that of the starting speed and the
    // brake shows only in vx.
    EXPECT_NEAR(c.travelledX, 2.0, 1e-4);
}

// A busy local zone, once its lists have grown: the frame allocates nothing. The own ship rests
// at its berth so that no fight (whose first explosions grow the effect lists) starts.
TEST(SimulateFrame, SteadyFramesAllocateNothing) {
    FrameWorld w;
    GameClient& c = w.client;
    c.rng.seed(11);
    c.docked = 1;
    for (size_t slot = 1; slot <= 18; ++slot) {
        ZoneEntity& r = w.raider(slot, 300.0f * static_cast<float>(slot), 150.0f);
        r.vx = 40;
    }
    c.entities[0].vx = 80;
    // Lasts 1e6 s, so the field does not expire and change the list while frames are being
    // counted.
    c.fieldZones.push_back({600, 150, 200, 1e6f, 1e6f, 60});
    // Two seconds of warm-up let the lists reach their working size; the 120 frames after the
    // count is read must then reuse that memory.
    for (int i = 0; i < 120; ++i)
        simulateFrame(&c, 1.0f / 60);
    const int64_t before = testing::heapAllocations();
    for (int i = 0; i < 120; ++i)
        simulateFrame(&c, 1.0f / 60);
    EXPECT_EQ(testing::heapAllocations(), before);
}

}  // namespace
}  // namespace halcyra
