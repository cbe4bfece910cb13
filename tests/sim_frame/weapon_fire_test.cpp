/*
 * Drives the ship's basic gun, the stagger of fitted guns, stasis and augment sums, weapon status
 * from the server, and the faction attack confirmation, each against a client built by the frame
 * fixture. Most tests set fields on that client or one of its ships, make one call and read the
 * same fields back, so shots, cooldowns, timers and notices are the results under test. Status
 * tests write raw bytes into the network client's image before applying it. The last test runs a
 * whole simulated frame to show which of these weapons fires for the pilot's own ship.
 */
#include "sim/combat/weapon_fire.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include "frame_fixture.h"
#include "hud/targets/contact_list.h"
#include "rules/fitting_rules.h"
#include "rules/ship_classes.h"
#include "rules/ship_performance.h"
#include "sim/combat/gun_shots.h"
#include "sim/simulation.h"
#include "station/active_ship_record.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

using testing::FrameWorld;

// A power-up counts only while its time is above zero, so the expired scatter case costs and fires
// like the plain one. One trigger pull pays once however many shots leave: scatter costs 15 / 3 =
// 5 and leaves 95 of 100, while its three shots carry 7 * 0.8 = 5.6 damage each.
TEST(FireShipWeapon, PowerUpDecidesShotsDamageCostAndCooldown) {
    struct Case {
        const char* name;
        uint32_t powerUp;
        float powerUpTime;
        float capacitor;
        size_t shots;
        float damage;
        float capacitorAfter;
        float cooldown;
        float speed;
    };
    const float third = 0.33333334f;
    // The last row holds 0.001 less than the plain cost of 8 / 3, about 2.667. It expects no shot,
    // an unchanged capacitor and no cooldown, so a refused shot must not be charged in part.
    const Case cases[] = {
        {"plain", 0, 0, 100, 1, 7.0f, 100 - 8 * third, 0.27f * 5, 376},
        {"rapid", 2, 5, 100, 1, 7.0f, 100 - 5 * third, 0.11f * 5, 416},
        {"scatter", 1, 5, 100, 3, 7.0f * 0.8f, 100 - 15 * third, 0.42f * 5, 344},
        {"expired scatter fires plainly", 1, 0, 100, 1, 7.0f, 100 - 8 * third, 0.27f * 5, 376},
        {"just short of the cost", 0, 0, 8 * third - 0.001f, 0, 0, 8 * third - 0.001f, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new world for each case keeps shots, cooldown and capacitor of one row from leaking
        // into the next.
        FrameWorld w;
        ZoneEntity& r = w.raider(2, 0, 0);
        r.powerUpKind = k.powerUp;
        r.powerUpTime = k.powerUpTime;
        r.capacitor = k.capacitor;
        fireShipWeapon(&w.client, r);
        // The count has to be asserted first, because the loop over the shots below would pass
        // without checking anything if the list were empty.
        ASSERT_EQ(w.client.shots.size(), k.shots);
        EXPECT_FLOAT_EQ(r.capacitor, k.capacitorAfter);
        EXPECT_FLOAT_EQ(r.weaponCooldown, k.cooldown);
        for (const Shot& s : w.client.shots) {
            EXPECT_FLOAT_EQ(s.damage, k.damage);
            EXPECT_EQ(s.shooter, 2);
            EXPECT_EQ(s.damageKind, 0);
            EXPECT_FLOAT_EQ(s.life, kShotLife);
            // The ship's velocity is added to a shot, so the bare muzzle speed can be read from
            // the shot only because this ship is not moving.
            EXPECT_NEAR(std::hypot(s.vx, s.vy), k.speed, 0.01f);
        }
    }
}

// The outer shots leave 0.16 radians to either side of the heading. With the ship moving at 50
// along x, they get vx = 50 + 344 * cos(0.16), about 389.6, and vy of about -54.8 and 54.8, while
// the middle one gets 394 and 0. The order in the list is part of the expectation.
TEST(FireShipWeapon, ScatterFansOutAndAddsTheShipsVelocity) {
    FrameWorld w;
    ZoneEntity& r = w.raider(2, 0, 0);
    r.powerUpKind = 1;
    r.powerUpTime = 1;
    r.vx = 50;
    fireShipWeapon(&w.client, r);
    ASSERT_EQ(w.client.shots.size(), 3u);
    const float angles[] = {-0.16f, 0.0f, 0.16f};
    for (size_t i = 0; i < 3; ++i) {
        const Shot& s = w.client.shots[i];
        EXPECT_NEAR(s.vx, 50 + 344 * std::cos(angles[i]), 0.01f);
        EXPECT_NEAR(s.vy, 344 * std::sin(angles[i]), 0.01f);
        EXPECT_NEAR(s.x, 38, 2.5f);  // the sweep stops within a step of the muzzle
    }
}

TEST(FireShipWeapon, AWallBeforeTheMuzzleReflectsTheShotAtTheLastFreePoint) {
    FrameWorld w;
    // The single solid cell reaches from x 20 to 140 and from y -60 to 60, so the usual muzzle
    // point at x 38 lies inside it while the ship at the origin stands free.
    w.client.terrainTiles.push_back(TerrainTile{20, -60, 1, 1, 120, {1}});
    ZoneEntity& r = w.raider(2, 0, 0);
    fireShipWeapon(&w.client, r);
    ASSERT_EQ(w.client.shots.size(), 1u);
    EXPECT_LT(w.client.shots[0].x, 20.0f);
    // A negative vx shows the bounce: the ship faces along positive x, so an unreflected shot
    // would have a positive one.
    EXPECT_LT(w.client.shots[0].vx, 0.0f);

    // A ship standing in rock fires nothing, though the shot is paid for.
    r.x = 80;
    r.weaponCooldown = 0;
    // The cooldown from the first shot was cleared just above, so it cannot be the reason that the
    // count stays at 1. Only the position inside the cell, at x 80, differs.
    fireShipWeapon(&w.client, r);
    EXPECT_EQ(w.client.shots.size(), 1u);
}

TEST(FireShipWeapon, FirepowerScalesDamageUpToTheCap) {
    struct Case {
        float firepower;
        float damage;
    };
    // Damage is 7 times firepower with a ceiling of 1000: firepower 2 gives 14, while 200 would
    // give 1400 and is cut to 1000.
    for (const Case& k : {Case{1.0f, 7.0f}, Case{2.0f, 14.0f}, Case{200.0f, 1000.0f}}) {
        FrameWorld w;
        ZoneEntity& r = w.raider(2, 0, 0);
        r.firepower = k.firepower;
        fireShipWeapon(&w.client, r);
        ASSERT_EQ(w.client.shots.size(), 1u);
        EXPECT_NEAR(w.client.shots[0].damage, k.damage, 1e-3f);
    }
}

TEST(FireShipWeapon, CoolingDeadOrFullListFiresNothingMore) {
    FrameWorld w;
    ZoneEntity& r = w.raider(2, 0, 0);
    // Even a hundredth of a second of cooldown blocks the gun, and the capacitor check below shows
    // that a blocked attempt is free.
    r.weaponCooldown = 0.01f;
    fireShipWeapon(&w.client, r);
    EXPECT_TRUE(w.client.shots.empty());
    EXPECT_EQ(r.capacitor, 100.0f);
    r.weaponCooldown = 0;
    r.alive = 0;
    fireShipWeapon(&w.client, r);
    EXPECT_TRUE(w.client.shots.empty());

    r.alive = 1;
    Shot filler;
    filler.life = 1;
    // appendShot returns false once the list is full, which ends this loop. The ship is alive and
    // off cooldown again by then, so only the limit can stop the next shot.
    while (appendShot(&w.client, filler)) {
    }
    EXPECT_EQ(w.client.shots.size(), kShotLimit);
    fireShipWeapon(&w.client, r);
    EXPECT_EQ(w.client.shots.size(), kShotLimit);
}

// The step between guns is the shortest interval divided by the number of guns, handed out in
// order of interval. For 1.0, 0.6 and 0.9 the step is 0.6 / 3 = 0.2, so slot 2 waits 0, slot 3
// waits 0.2 and slot 0 waits 0.4. A slot with interval 0 holds no gun and is not counted.
TEST(StaggerModuleCycleOffsets, SpreadsGunsOpeningTogetherOverTheShortestCycle) {
    struct Case {
        const char* name;
        uint8_t gunsFiring;
        std::array<float, 4> intervals;
        std::array<float, 4> cooldownsBefore;
        std::array<float, 4> cooldownsAfter;
    };
    // The spread is applied only when firing starts and every gun is ready. A gun with cooldown
    // left, or a set latch from an earlier frame, leaves all cooldowns as they were.
    const Case cases[] = {
        {"two guns", 0, {0.5f, 1.0f, 0, 0}, {0, 0, 0, 0}, {0, 0.25f, 0, 0}},
        {"sorted by interval", 0, {1.0f, 0, 0.6f, 0.9f}, {0, 0, 0, 0}, {0.4f, 0, 0, 0.2f}},
        {"equal intervals keep slot order",
         0,
         {0.3f, 0.3f, 0.3f, 0},
         {0, 0, 0, 0},
         {0, 0.1f, 0.2f, 0}},
        {"one gun is left alone", 0, {0.5f, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"a running gun stops the spread", 0, {0.5f, 1.0f, 0, 0}, {0, 0.1f, 0, 0}, {0, 0.1f, 0, 0}},
        {"already firing", 1, {0.5f, 1.0f, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        uint8_t firing = k.gunsFiring;
        uint8_t firedThisFrame = 0;
        std::array<float, 4> cooldowns = k.cooldownsBefore;
        std::array<float, 4> overshoots{0.3f, 0.3f, 0.3f, 0.3f};
        // The latches refer to the two local variables, which is how the checks below can see both
        // set to 1. That happens in each case, also where no cooldown is changed.
        staggerModuleCycleOffsets(GunLatches{firing, firedThisFrame}, cooldowns, overshoots,
                                  k.intervals);
        EXPECT_EQ(firedThisFrame, 1);
        EXPECT_EQ(firing, 1);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(cooldowns[i], k.cooldownsAfter[i]) << "slot " << i;
    }
}

// The slow fraction stops growing at 0.95, so a level of 200 slows no more than 100 does. Both
// drain values equal the level divided by 1000.
TEST(StasisFractions, FollowTheFieldLevel) {
    EXPECT_FLOAT_EQ(stasisSlowFraction(35), 0.8f);
    EXPECT_FLOAT_EQ(stasisSlowFraction(100), 0.95f);
    EXPECT_FLOAT_EQ(stasisSlowFraction(200), 0.95f);
    EXPECT_FLOAT_EQ(stasisDrainFraction(20), 0.02f);
    EXPECT_FLOAT_EQ(stasisDrainFraction(100), 0.1f);
}

// The six bytes are three pairs of effect number and strength, stored in the first six parameters.
// Kind 26 marks the module as an augment.
ModuleSlot augment(std::array<uint8_t, 6> pairs, uint8_t present = 1) {
    ModuleSlot s;
    s.kind = 26;
    s.present = present;
    for (size_t i = 0; i < 6; ++i)
        s.params[i] = pairs[i];
    return s;
}

TEST(SumAugmentBonuses, AddsEveryPresentAugmentsEffects) {
    FrameWorld w;
    GameClient& c = w.client;
    // Equal effects add up, within one augment as well as across slots. Strength does not start
    // from nothing: for effect 6, strength 1 already gives 0.1 and strength 100 gives 0.2, hence
    // 0.3 in total.
    c.moduleSlots[0] = augment({6, 1, 6, 100, 1, 100});   // recharge 0.1 + 0.2, shields 0.2
    c.moduleSlots[3] = augment({7, 0, 9, 100, 2, 1});     // warp; 9 is no effect; fire speed 0.05
    c.moduleSlots[4] = augment({1, 100, 0, 0, 0, 0}, 0);  // not present
    c.moduleSlots[5] = ModuleSlot{10, 100, 0, 1};         // not an augment
    const AugmentBonuses b = sumAugmentBonuses(&c);
    EXPECT_NEAR(b.shieldRecharge, 0.3f, 1e-6f);
    EXPECT_NEAR(b.shields, 0.2f, 1e-6f);
    EXPECT_NEAR(b.fireSpeed, 0.05f, 1e-6f);
    EXPECT_TRUE(b.emergencyWarp);
    EXPECT_EQ(b.capacitor, 0.0f);
    // A client without augments checks that the warp flag comes from the effect and is not set by
    // default.
    FrameWorld bare;
    EXPECT_FALSE(sumAugmentBonuses(&bare.client).emergencyWarp);
}

// A weapon status as the server would leave it in the network client.
struct StatusWriter {
    // Keeps a reference to the image inside the client's network state, so each write is visible
    // to applyWeaponStatus at once and the client must outlive the writer.
    explicit StatusWriter(GameClient& c)
        : image(testing::NetworkClientAccess::state(c.network).weaponSlotStatus) {}
    // The sequence number takes bytes 8 to 11 and the zone instance bytes 12 to 15. Slots written
    // earlier stay in the image, so a test can send a new sequence with old slot contents.
    void head(uint32_t sequence, uint32_t instance) {
        storeU32(8, sequence);
        storeU32(12, instance);
    }
    // Slot entries are 10 bytes each and begin at byte 16: target id, a kind byte, the revision as
    // a float, and the stop reason. Slot 2 therefore starts at 36, with its revision at 41 and its
    // reason at 45.
    void slot(size_t index, uint32_t target, uint8_t kind, float revision, uint8_t reason) {
        const size_t at = 16 + index * 10;
        storeU32(at, target);
        image[at + 4] = kind;
        uint32_t bits;
        // Copies the float's bit pattern, since a plain conversion to an integer would store 1 for
        // 1.0f instead of its encoding.
        std::memcpy(&bits, &revision, 4);
        storeU32(at + 5, bits);
        image[at + 9] = reason;
    }
    // Writes the lowest byte first whatever the host's byte order; 900 becomes 0x84, 0x03, 0, 0.
    void storeU32(size_t at, uint32_t v) {
        for (size_t i = 0; i < 4; ++i)
            image[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    WeaponSlotStatusImage& image;
};

TEST(ApplyWeaponStatus, AppliesChangedSlotsOncePerSequenceWithStopTexts) {
    FrameWorld w;
    GameClient& c = w.client;
    c.zoneInstanceId = 44;
    c.moduleSlots[2] = ModuleSlot{22, 60, 0, 1};  // a missile launcher
    c.moduleSlots[5] = ModuleSlot{16, 60, 0, 1};  // a pulse gun
    c.weaponPendingTimers[1] = 3;
    StatusWriter status(c);
    status.head(7, 44);
    status.slot(1, 900, 0, 1.0f, 0);
    status.slot(2, 0, 0, 2.0f, 9);
    // Slot 1 gets a target without a reason, which clears its pending timer. Slot 2 is stopped and
    // waits 2 seconds; the 0.1 seconds passed in do not shorten a timer that this same call sets.
    applyWeaponStatus(&c, 0.1f);
    EXPECT_EQ(c.appliedWeaponStatusSequence, 7u);
    EXPECT_EQ(c.weaponTargets[1].id, 900u);
    EXPECT_EQ(c.weaponRetryTimers[1], 0.0f);
    EXPECT_EQ(c.weaponPendingTimers[1], 0.0f);
    EXPECT_EQ(c.weaponRetryTimers[2], 2.0f);
    EXPECT_EQ(c.noticeText, "WEAPON 3 STOPPED: MISSILE AMMUNITION DEPLETED");

    // The same sequence again changes nothing; a new one with an unchanged revision neither.
    c.weaponTargets[1] = ContactRef{};
    // The target was emptied by hand, so 900 would return if the old status were applied twice.
    // Retry timers still run down without a new status: 2.0 - 0.5 = 1.5.
    applyWeaponStatus(&c, 0.5f);
    EXPECT_EQ(c.weaponTargets[1].id, 0u);
    EXPECT_FLOAT_EQ(c.weaponRetryTimers[2], 1.5f);
    // The sequence is new but slot 1 still carries revision 1.0, and a slot is applied only when
    // its own revision has changed.
    status.head(8, 44);
    applyWeaponStatus(&c, 0.0f);
    EXPECT_EQ(c.weaponTargets[1].id, 0u);

    // A gun out of ammunition is told so as a railgun; a silent reason posts nothing new.
    status.head(9, 44);
    // Reason 9 is the same one that slot 2 received above. The wording follows the module fitted
    // in the slot, here kind 16 instead of the launcher's 22.
    status.slot(5, 0, 0, 3.0f, 9);
    applyWeaponStatus(&c, 0.0f);
    EXPECT_EQ(c.noticeText, "WEAPON 6 STOPPED: RAILGUN AMMUNITION DEPLETED");
    status.head(10, 44);
    status.slot(5, 0, 0, 4.0f, 3);
    // Emptied first so that the railgun text from the step before is not mistaken for a new
    // notice.
    c.noticeText.clear();
    applyWeaponStatus(&c, 0.0f);
    EXPECT_TRUE(c.noticeText.empty());
}

// Reason 11 does more than post a text: it also clears the confirmed target, so that target no
// longer counts as confirmed.
TEST(ApplyWeaponStatus, ANewFactionAttackReasonDropsTheConfirmation) {
    FrameWorld w;
    GameClient& c = w.client;
    c.confirmedFactionTarget = ContactRef{31, 0};
    StatusWriter status(c);
    status.head(3, 0);
    status.slot(0, 0, 0, 1.0f, 11);
    applyWeaponStatus(&c, 0.0f);
    EXPECT_EQ(c.confirmedFactionTarget.id, 0u);
    EXPECT_EQ(c.noticeText, "WEAPON 1 STOPPED: CONFIRM A NEW FACTION ATTACK");
}

TEST(ApplyWeaponStatus, AnotherZonesStatusClearsEveryWeapon) {
    FrameWorld w;
    GameClient& c = w.client;
    c.zoneInstanceId = 44;
    c.weaponTargets[4] = ContactRef{12, 1};
    c.weaponSlotRevisions[4] = 5;
    c.appliedWeaponStatusSequence = 6;
    StatusWriter status(c);
    // The status names instance 45 while the client is in 44, so its slots must not be used.
    // Target, revision and applied sequence are reset, and the weapon gets the 2 second retry
    // delay.
    status.head(9, 45);
    applyWeaponStatus(&c, 0.0f);
    EXPECT_EQ(c.weaponTargets[4].id, 0u);
    EXPECT_EQ(c.weaponRetryTimers[4], 2.0f);
    EXPECT_EQ(c.weaponSlotRevisions[4], 0.0f);
    EXPECT_EQ(c.appliedWeaponStatusSequence, 0u);

    // No status at all and none applied: the weapons are left as they are.
    status.head(0, 0);
    c.weaponTargets[4] = ContactRef{12, 1};
    // Instance 0 differs from 44 here as well, but with sequence 0 and nothing applied before
    // there is nothing to undo, so the target survives.
    applyWeaponStatus(&c, 0.0f);
    EXPECT_EQ(c.weaponTargets[4].id, 12u);
}

// Each failing row breaks exactly one condition: matching zone instance, living own ship, or
// target present in the contacts. Any one of them empties the queue, sets the selection to -1 and
// closes the dialog.
TEST(UpdateFactionAttackConfirmation, HeldOrdersLiveOnlyWhileTheyCanStillBeSent) {
    struct Case {
        const char* name;
        uint32_t queueInstance;
        bool ownAlive;
        bool contactPresent;
        bool ordersKept;
    };
    const Case cases[] = {
        {"still sendable", 44, true, true, true},
        {"other zone instance", 99, true, true, false},
        {"own ship destroyed", 44, false, true, false},
        {"target gone from the contact list", 44, true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FrameWorld w;
        GameClient& c = w.client;
        c.zoneInstanceId = 44;
        c.entities[0].alive = k.ownAlive;
        if (k.contactPresent) c.localContacts.push_back(SensorContact{.id = 5, .kind = 0});
        c.pendingFactionAttacks.resize(1);
        c.pendingFactionAttacks[0][24] = 5;  // the first entry's target id
        c.factionAttackZoneInstance = k.queueInstance;
        c.factionAttackSelection = 2;
        c.factionAttackDialogOpen = 1;
        updateFactionAttackConfirmation(&c);
        EXPECT_EQ(c.pendingFactionAttacks.empty(), !k.ordersKept);
        EXPECT_EQ(c.factionAttackSelection, k.ordersKept ? 2 : -1);
        EXPECT_EQ(c.factionAttackDialogOpen, k.ordersKept ? 1 : 0);
    }
}

TEST(UpdateFactionAttackConfirmation, ConfirmationEndsDockedOrUnlocked) {
    FrameWorld w;
    GameClient& c = w.client;
    c.confirmedFactionTarget = ContactRef{31, 0};
    c.weaponTargets[0] = ContactRef{31, 0};
    // Weapon 0 still targets the confirmed contact, so docking alone must be what ends the
    // confirmation.
    c.docked = 1;
    updateFactionAttackConfirmation(&c);
    EXPECT_EQ(c.confirmedFactionTarget.id, 0u);
}

// The first slot of the class that takes the kind, -1 when none does.
int slotTaking(int hullClass, uint8_t kind, int after = -1) {
    // Starts behind the given slot, so passing the last result back in walks through all matching
    // slots; the default of -1 begins at slot 0.
    for (int slot = after + 1; slot < shipClass(hullClass).slotCount; ++slot)
        if (slotAcceptsItemKind(hullClass, slot, kind)) return slot;
    return -1;
}

// A class outside 9-19 with a gun slot and another slot for mining lasers.
int smallHullWithGunAndMiningLaser() {
    for (int c = 1; c <= kHullClassCount; ++c) {
        if (c >= 9 && c <= 19) continue;
        const int gun = slotTaking(c, kind::CadencePulseCannon);
        if (gun < 0) continue;
        // The first slot that takes a laser may be the one the gun needs, so the search goes on
        // until it finds a different one.
        for (int s = slotTaking(c, kind::MiningLasers); s >= 0;
             s = slotTaking(c, kind::MiningLasers, s))
            if (s != gun) return c;
    }
    return 0;
}

TEST(StepWeaponFire, TheFrameFiresMountsOrTheBasicGunWhereTheClientFliesTheFight) {
    enum Expect { Nothing, Basic, Mounted };
    struct Case {
        const char* name;
        int hullClass;  // 0: a small hull that also takes mining lasers
        bool gun;
        bool miningLaser;
        bool online;
        bool wreckageField;
        bool fire;
        Expect expect;
    };
    // Online outside the wreckage field, the client fires nothing itself. Elsewhere a hull of
    // class 9 to 19, a ship with mining lasers, or any armed ship in the field uses its mounts.
    // The remaining cases fall back to the basic gun.
    const Case cases[] = {
        {"offline big hull with a gun fires its mount", 9, true, false, false, false, true,
         Mounted},
        {"offline big hull without weapons fires the basic gun", 9, false, false, false, false,
         true, Basic},
        {"offline small hull keeps the basic gun despite its gun", 1, true, false, false, false,
         true, Basic},
        {"offline small hull with mining lasers fires its mount", 0, true, true, false, false, true,
         Mounted},
        {"online in the wreckage field fires the mount", 1, true, false, true, true, true, Mounted},
        {"online in the wreckage field without weapons fires the basic gun", 9, false, false, true,
         true, true, Basic},
        {"online outside the field fires nothing locally", 9, true, false, true, false, true,
         Nothing},
        {"no fire command fires nothing", 9, true, false, false, false, false, Nothing},
    };
    const int miningHull = smallHullWithGunAndMiningLaser();
    ASSERT_NE(miningHull, 0);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FrameWorld w;
        GameClient& c = w.client;
        const int hullClass = k.hullClass == 0 ? miningHull : k.hullClass;
        c.activeShipClass = static_cast<uint8_t>(hullClass);
        const int gunSlot = slotTaking(hullClass, kind::CadencePulseCannon);
        ASSERT_GE(gunSlot, 0);
        if (k.gun) {
            c.moduleSlots[static_cast<size_t>(gunSlot)] =
                ModuleSlot{kind::CadencePulseCannon, 60, 0, 1};
            c.moduleSlots[static_cast<size_t>(gunSlot)].params = {50, 50, 50, 50, 50, 50, 50, 50};
        }
        if (k.miningLaser) {
            int laser = slotTaking(hullClass, kind::MiningLasers);
            // The gun already occupies the first match in this case, so the laser moves on to the
            // next slot that takes it.
            if (laser == gunSlot) laser = slotTaking(hullClass, kind::MiningLasers, laser);
            ASSERT_GE(laser, 0);
            c.moduleSlots[static_cast<size_t>(laser)] = ModuleSlot{kind::MiningLasers, 60, 0, 1};
        }
        c.networkStarted = k.online ? 1 : 0;
        c.inAlienWreckageField = k.wreckageField ? 1 : 0;
        c.ownFireCommand = k.fire ? 1 : 0;
        c.entities[0].capacitor = 1000;
        float mountDamage = 0;
        if (k.gun) {
            ShipRecord record;
            buildActiveShipRecord(&c, record);
            // The expected damage is worked out from the same ship record and bonuses that
            // describe the fitted gun, so the test holds no balance number of its own.
            mountDamage = weaponStats(record, record.fittedSlots[static_cast<size_t>(gunSlot)],
                                      computeModuleBonuses(record))
                              .damage;
        }

        simulateFrame(&c, 1.0f / 60);

        switch (k.expect) {
            case Nothing:
                EXPECT_TRUE(c.shots.empty());
                break;
            case Basic:
                ASSERT_EQ(c.shots.size(), 1u);
                EXPECT_FLOAT_EQ(c.shots[0].damage, 7.0f);
                EXPECT_EQ(c.shots[0].shooter, 0);
                // The basic gun sets 0.27 * 5 = 1.35 seconds. The bound of 1.0 leaves room for the
                // frame of 1/60 second.
                EXPECT_GT(c.entities[0].weaponCooldown, 1.0f);
                break;
            case Mounted:
                ASSERT_EQ(c.shots.size(), 1u);
                EXPECT_FLOAT_EQ(c.shots[0].damage, mountDamage);
                // Guards the test itself: if the mount also did 7 damage, the check above could
                // not tell it from the basic gun.
                EXPECT_NE(mountDamage, 7.0f);
                EXPECT_GT(c.slotCooldowns[static_cast<size_t>(gunSlot)], 0.0f);
                // Mounts keep their cooldown per slot, so the ship's own weapon cooldown must not
                // be started by them.
                EXPECT_LE(c.entities[0].weaponCooldown, 0.0f);
                break;
        }
    }
}

}  // namespace
}  // namespace halcyra
