/*
 * Checks how one call of applyZoneEvents turns the messages queued by the network side into
 * changes of the client's world, texts and effects. The builders at the top write messages byte by
 * byte at fixed offsets, the tests put them into the queues of the network state, and the call
 * takes them out and applies them. The fixture must first hand over a layout and have it adopted,
 * because events are matched against the current zone and instance. The zone bounds are global and
 * are reset around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/game_client.h"
#include "net/network_client_impl.h"
#include "sim/combat/world_fields.h"
#include "sim/events/zone_events.h"
#include "sim/zones/zone_bounds.h"
#include "tests/support/message_builder.h"
#include "tests/support/network_client_access.h"
#include "tests/support/zone_layout_messages.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

constexpr uint32_t kOwnPilot = 500;
constexpr uint32_t kOtherPilot = 600;

// Takes as many bytes as the target type holds, so the builder must have been created with at
// least that size; a shorter one would be read past its end.
template <typename Image>
Image imageOf(const MessageBuilder& m) {
    Image image{};
    std::copy_n(m.bytes.begin(), image.size(), image.begin());
    return image;
}

// This is a record from the ship list and not a message: its id stands at byte 0, where messages
// keep their head and begin their own fields at byte 8. Position y, velocity and heading are
// fixed, so tests tell ships apart by id and x.
ReplicatedShip shipRecord(uint32_t id, float x, float shields = 10, uint8_t type = 255) {
    MessageBuilder m(MessageType::EntityUpdate, kReplicatedShipSize);
    m.u32(0, id).f32(4, x).f32(8, 400).f32(12, 5).f32(16, -5).f32(20, 1.5f);
    m.f32(24, shields).f32(28, 100).f32(32, 10).f32(36, 100);
    m.u8(40, 0x01 | 0x02 | 0x08);  // alive, thrusting, elite
    m.u8(41, 3);                   // variant
    // A type of 255 gives an ordinary ship, while 11 is the one announced as a raider. The values
    // 2 and 7 return as shape variant and hull class when the ship is mirrored.
    m.u8(46, type).u8(47, 2).u8(48, 0x02).u8(49, 7);
    return imageOf<ReplicatedShip>(m);
}

// The defaults describe an event of the own pilot that is accepted as it stands. A test changes
// only the fields it is about, so a refusal or an effect can be traced to them.
struct ModuleEventFields {
    uint32_t sequence = 1;
    uint32_t pilot = kOwnPilot;
    uint32_t instance = kFixtureLayoutInstance;
    uint32_t zone = kFixtureZoneId;
    float x = 100, y = -200, radius = 300, duration = 6;
    uint8_t kind = 49, slot = 4, quality = 60;
};

ZoneEventMessage moduleEvent(const ModuleEventFields& f) {
    MessageBuilder m(MessageType::ZoneEvent, sizeof(ZoneEventMessage));
    m.u32(8, f.sequence).u32(12, f.pilot).u32(16, f.instance).u32(20, 9).u32(24, f.zone);
    m.f32(28, f.x).f32(32, f.y).f32(36, f.radius).f32(40, f.duration);
    m.u8(44, f.kind).u8(45, f.slot).u8(46, f.quality);
    return imageOf<ZoneEventMessage>(m);
}

// Zone and instance come last with defaults that fit the fixture, so a test can misdirect an event
// by either one alone.
EntityEventMessage entityEvent(uint8_t kind, uint32_t id, uint32_t zone = kFixtureZoneId,
                               uint32_t instance = kFixtureLayoutInstance) {
    MessageBuilder m(MessageType::EntityEvent, sizeof(EntityEventMessage));
    m.u32(8, 3).u8(12, kind).u32(13, id).u32(17, instance).u32(21, 9).u32(25, zone);
    m.f32(29, 40).f32(33, 50);
    return imageOf<EntityEventMessage>(m);
}

// The heading 2.0 and the point (700, -800) differ from the ship's start, so a move is visible in
// each of them. The name follows the kind directly, at byte 41.
OwnShipRelocationMessage relocation(uint8_t kind, std::string_view name = "",
                                    uint32_t instance = kFixtureLayoutInstance) {
    MessageBuilder m(MessageType::OwnShipRelocation, sizeof(OwnShipRelocationMessage));
    m.u32(8, 4).u32(12, kOwnPilot).u32(16, instance).u32(20, 9).u32(24, kFixtureZoneId);
    m.f32(28, 700).f32(32, -800).f32(36, 2.0f).u8(40, kind).text(41, name);
    return imageOf<OwnShipRelocationMessage>(m);
}

// The 64-bit value fills bytes 16 to 23, which puts the amount at 24. The tests look at the amount
// alone.
BurstAwardMessage burstAward(uint32_t amount) {
    MessageBuilder m(MessageType::BurstAward, sizeof(BurstAwardMessage));
    m.u32(8, 1).u32(12, kOwnPilot).u64(16, 1000000).u32(24, amount);
    return imageOf<BurstAwardMessage>(m);
}

ResourceAwardMessage resourcePickup(uint8_t kind, uint32_t amount) {
    MessageBuilder m(MessageType::ResourceAward, sizeof(ResourceAwardMessage));
    m.u32(8, 1).u32(12, kOwnPilot).u8(25, kind).u32(26, amount);
    return imageOf<ResourceAwardMessage>(m);
}

// Only channel 4, the direct one, carries the extra number at byte 25. The two names have 20 bytes
// each, 29 to 48 and 49 to 68, and the text follows.
ChatMessageImage chatMessage(uint32_t sequence, uint32_t sender, uint8_t channel,
                             std::string_view from, std::string_view to, std::string_view text) {
    MessageBuilder m(MessageType::ChatMessage, sizeof(ChatMessageImage));
    m.u32(8, sequence).u32(12, sender).u32(16, 3).u32(20, 44000).u8(24, channel);
    if (channel == 4) m.u32(25, 909);
    m.text(29, from).text(49, to).text(69, text);
    return imageOf<ChatMessageImage>(m);
}

// Asteroid ids and cycle timers are two parallel arrays of 22 entries: 16 + 4 x 22 = 104 is where
// the timers begin and 104 + 4 x 22 = 192 where the text does. Only index 3 is filled, at bytes 28
// and 116.
ModuleStateUpdateMessage laserStates(uint32_t instance, std::string_view text) {
    MessageBuilder m(MessageType::ModuleStateUpdate, sizeof(ModuleStateUpdateMessage));
    m.u32(8, 2).u32(12, instance).u32(16 + 4 * 3, 333).f32(104 + 4 * 3, 7.5f).text(192, text);
    return imageOf<ModuleStateUpdateMessage>(m);
}

// A client settled in the fixture zone, its own ship alive at the origin.
struct ZoneEventSteps : ::testing::Test {
    GameClient client;
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);

    void SetUp() override {
        zoneBounds = kOpenZoneBounds;
        net.applyStateTransfer(completedTransfer({0, 7}, zoneLayoutMessage(fixtureLayout())));
        net.ownPilotId = kOwnPilot;
        net.pilotName = "OWNPILOT";
        client.currentZoneKind = static_cast<int32_t>(kFixtureZoneId);
        applyZoneEvents(&client);
        ASSERT_EQ(client.zoneInstanceId, kFixtureLayoutInstance);
        // Settling in the zone may leave sparks and a notice behind. The tests compare exact
        // counts and texts, so both start empty.
        client.sparks.clear();
        client.noticeText.clear();
    }
    void TearDown() override { zoneBounds = kOpenZoneBounds; }

    // Slot 0 belongs to the own ship and is never searched, which leaves 0 free to mean that no
    // slot holds the id.
    size_t slotOf(uint32_t id) const {
        for (size_t s = 1; s < kZoneEntitySlots; ++s)
            if (client.entities[s].replicatedId == id) return s;
        return 0;
    }
};

TEST_F(ZoneEventSteps, ReplicatedShipsAreMirroredIntoSlots) {
    net.zoneShips = {shipRecord(71, 100), shipRecord(72, 200)};
    applyZoneEvents(&client);
    ASSERT_EQ(slotOf(71), 1u);
    ASSERT_EQ(slotOf(72), 2u);
    // Slots are handed out in list order from 1. Ship 71 is checked in full, because its record
    // sets each of these fields to a known value.
    const ZoneEntity& e = client.entities[1];
    EXPECT_EQ(e.x, 100);
    EXPECT_EQ(e.vy, -5);
    EXPECT_EQ(e.angle, 1.5f);
    EXPECT_EQ(e.entityNumber, 1);
    EXPECT_EQ(e.alive, 1);
    EXPECT_EQ(e.thrust, 1);
    EXPECT_EQ(e.reverse, 0);
    EXPECT_EQ(e.elite, 1);
    EXPECT_EQ(e.engaged, 1);
    EXPECT_EQ(e.specialistIndex, 3);
    EXPECT_EQ(e.shapeVariant, 2);
    EXPECT_EQ(e.hullClass, 7);
    EXPECT_EQ(e.shieldFlash, 0) << "first sight is no hit";

    // Moved and hit: same slot, new place, a shield flash; the gone ship frees its slot.
    net.zoneShips = {shipRecord(72, 250, 4)};
    applyZoneEvents(&client);
    EXPECT_EQ(slotOf(72), 2u);
    EXPECT_EQ(client.entities[2].x, 250);
    // Shields fell from 10 to 4 between two records of the same ship, and that drop starts the
    // flash. It can only be seen because the ship kept its slot.
    EXPECT_FLOAT_EQ(client.entities[2].shieldFlash, 0.42f);
    EXPECT_EQ(slotOf(71), 0u);
    EXPECT_EQ(client.entities[1].alive, 0);

    // A newcomer takes the first free slot.
    net.zoneShips = {shipRecord(72, 250, 4), shipRecord(73, 0)};
    applyZoneEvents(&client);
    // Ship 73 stands second in the list but gets slot 1, which 71 gave up; 72 is not moved to
    // close the gap.
    EXPECT_EQ(slotOf(73), 1u);
    EXPECT_EQ(client.entities[0].replicatedId, 0u) << "the own ship's slot is never used";
}

TEST_F(ZoneEventSteps, MoreShipsThanSlotsFillEverySlotOnce) {
    // With ids counting up from 1, slot s must hold ship s. The ships beyond the last slot are
    // left out and must not push out those already placed.
    for (uint32_t id = 1; id <= 200; ++id)
        net.zoneShips.push_back(shipRecord(id, static_cast<float>(id)));
    applyZoneEvents(&client);
    for (size_t s = 1; s < kZoneEntitySlots; ++s) {
        EXPECT_EQ(client.entities[s].replicatedId, s);
        EXPECT_EQ(client.entities[s].alive, 1);
    }
    // In the wreckage field every slot is emptied.
    client.inAlienWreckageField = 1;
    // The list still holds all 200 ships, so it is the flag and not a missing record that empties
    // the slots.
    applyZoneEvents(&client);
    for (size_t s = 1; s < kZoneEntitySlots; ++s)
        EXPECT_EQ(client.entities[s].alive, 0);
}

TEST_F(ZoneEventSteps, ARaiderIsAnnouncedOnce) {
    net.zoneShips = {shipRecord(90, 0, 10, 11), shipRecord(91, 0)};
    applyZoneEvents(&client);
    EXPECT_EQ(client.noticeText, "FACTION RESPONSE WARP-IN DETECTED");
    EXPECT_EQ(client.explosionFlashes.size(), 2u);
    EXPECT_EQ(client.sparks.size(), 28u);
    // The second call sees the same two ships. With the notice cleared, a repeated announcement
    // would show, and so would further flashes.
    client.noticeText.clear();
    applyZoneEvents(&client);
    EXPECT_TRUE(client.noticeText.empty());
    EXPECT_EQ(client.explosionFlashes.size(), 2u);
}

TEST_F(ZoneEventSteps, InvalidModuleEventsChangeNothing) {
    struct Case {
        const char* name;
        void (*spoil)(ModuleEventFields&);
    };
    // Each row spoils one field of an event that is otherwise accepted. Several values sit just
    // outside the range: quality 34 and 101, slot 22, duration 121. The NaN row needs a check of
    // its own kind, since every ordering comparison with NaN is false.
    const Case cases[] = {
        {"unknown kind", [](ModuleEventFields& f) { f.kind = 5; }},
        {"slot out of range", [](ModuleEventFields& f) { f.slot = 22; }},
        {"quality too low", [](ModuleEventFields& f) { f.quality = 34; }},
        {"quality too high", [](ModuleEventFields& f) { f.quality = 101; }},
        {"radius beyond the kind's", [](ModuleEventFields& f) { f.radius = 401; }},
        {"negative radius", [](ModuleEventFields& f) { f.radius = -1; }},
        {"duration too long", [](ModuleEventFields& f) { f.duration = 121; }},
        {"position not a number",
         [](ModuleEventFields& f) { f.x = std::numeric_limits<float>::quiet_NaN(); }},
        {"position too far", [](ModuleEventFields& f) { f.y = 2.0e7f; }},
        {"no sequence", [](ModuleEventFields& f) { f.sequence = 0; }},
        {"no pilot", [](ModuleEventFields& f) { f.pilot = 0; }},
        {"another zone", [](ModuleEventFields& f) { f.zone = kFixtureZoneId + 1; }},
        {"zone id out of range", [](ModuleEventFields& f) { f.zone = 10000; }},
        {"another instance", [](ModuleEventFields& f) { f.instance = kFixtureLayoutInstance + 1; }},
    };
    // Overcharge suits this test because an accepted one shows in three places: its timer, the
    // cooldown of its slot and the cooldown of its kind.
    ModuleEventFields overcharge;
    overcharge.kind = 6;
    for (const Case& c : cases) {
        ModuleEventFields f = overcharge;
        c.spoil(f);
        net.zoneEvents = {moduleEvent(f)};
        applyZoneEvents(&client);
        EXPECT_EQ(client.overchargeTimer, 0) << c.name;
        EXPECT_EQ(client.slotCooldowns[4], 0) << c.name;
        EXPECT_EQ(client.kindCooldowns[6], 0) << c.name;
        EXPECT_TRUE(net.zoneEvents.empty()) << "the queue is taken whole";
    }
    // Without this accepted event the whole table would also pass if no overcharge were ever
    // applied.
    net.zoneEvents = {moduleEvent(overcharge)};
    applyZoneEvents(&client);
    EXPECT_EQ(client.overchargeTimer, 6) << "the unspoilt event applies";
    EXPECT_GT(client.slotCooldowns[4], 0);
    EXPECT_GT(client.kindCooldowns[6], 0);
}

TEST_F(ZoneEventSteps, ModuleEventsOfOtherPilotsLeaveTheOwnCooldowns) {
    ModuleEventFields emp;
    emp.pilot = kOtherPilot;
    emp.kind = 46;
    emp.radius = 550;
    ModuleEventFields stasis = emp;
    // The permitted radius depends on the kind: 900 is accepted for this one, while 401 is already
    // too much for the overcharge above.
    stasis.kind = 1;
    stasis.radius = 900;
    ModuleEventFields again = stasis;
    // The two fields are 1.5 units apart and still count as the same point, so a repeated event
    // does not stack a second field.
    again.x += 1.5f;
    net.zoneEvents = {moduleEvent(emp), moduleEvent(stasis), moduleEvent(again)};
    applyZoneEvents(&client);
    ASSERT_EQ(client.empPulseRings.size(), 1u);
    EXPECT_EQ(client.empPulseRings[0].radius, 550);
    ASSERT_EQ(client.fieldZones.size(), 1u) << "a second stasis at the same point adds none";
    EXPECT_EQ(client.fieldZones[0].radius, 900);
    EXPECT_EQ(client.fieldZones[0].secondsLeft, 6);
    // The field's level is the quality of the event and its remaining seconds are the duration.
    EXPECT_EQ(client.fieldZones[0].level, 60);
    EXPECT_EQ(client.kindCooldowns[46], 0);
    EXPECT_EQ(client.slotCooldowns[4], 0);

    // A warp of another pilot never moves the own ship.
    ModuleEventFields warp = emp;
    warp.kind = 0;
    // Radius 0 is what the own ship's warp uses as well. The pilot is then what differs between a
    // warp that moves the ship to x 100 and this one that leaves it at 0.
    warp.radius = 0;
    net.zoneEvents = {moduleEvent(warp)};
    applyZoneEvents(&client);
    EXPECT_EQ(client.entities[0].x, 0);
}

TEST_F(ZoneEventSteps, OwnModuleEventsApplyTheirEffect) {
    ZoneEntity& own = client.entities[0];
    // The start values are chosen so that each rule shows: speed for the warp to stop, a hull at
    // half its maximum, and a running overcharge longer than the one to come.
    own.vx = 40;
    own.hull = 50;
    client.shipMaxima.maxHull = 100;
    client.overchargeTimer = 9;
    ModuleEventFields warp;
    warp.kind = 0;
    warp.radius = 0;
    ModuleEventFields repair;
    repair.kind = 7;
    repair.quality = 100;
    ModuleEventFields overcharge;
    overcharge.kind = 6;
    overcharge.duration = 4;
    ModuleEventFields cloak;
    cloak.kind = 12;
    cloak.duration = 3;
    // All five events are applied in one call although they name the same slot. One repair gives
    // 50 + 80 = 130, held at 100; the overcharge of 4 seconds leaves the 9 already running, and
    // the cloak takes its duration as level.
    net.zoneEvents = {moduleEvent(warp), moduleEvent(repair), moduleEvent(repair),
                      moduleEvent(overcharge), moduleEvent(cloak)};
    applyZoneEvents(&client);
    EXPECT_EQ(own.x, 100);
    EXPECT_EQ(own.y, -200);
    EXPECT_EQ(own.vx, 0);
    EXPECT_EQ(own.hull, 100) << "30 + 0.5 x 100 twice, held at the maximum";
    EXPECT_EQ(client.overchargeTimer, 9) << "never shortened";
    EXPECT_EQ(client.phaseCloakLevel, 3);
    EXPECT_GT(client.kindCooldowns[12], 0);

    // The pulse list keeps the newest 32.
    ModuleEventFields jam;
    // Forty pulses with x from 0 to 39 arrive together. Dropping the oldest eight leaves 32, and
    // the first of them has x 8.
    for (int i = 0; i < 40; ++i) {
        jam.x = static_cast<float>(i);
        net.zoneEvents.push_back(moduleEvent(jam));
    }
    applyZoneEvents(&client);
    ASSERT_EQ(client.pulseWaves.size(), 32u);
    EXPECT_EQ(client.pulseWaves.front().x, 8);
}

TEST_F(ZoneEventSteps, RelocationsMoveTheShipAndSayWhy) {
    struct Case {
        uint8_t kind;
        const char* name;
        const char* notice;
        float heading;
        uint8_t alive;
        float transitionTimer;
    };
    // Kind 5 moves the ship without a word and is expected at heading 0 although the message
    // carries 2.0; the others take that heading. Only kind 3 leaves the ship dead. The text for
    // kind 0 goes on after these words, so just its beginning is listed.
    const Case cases[] = {
        {5, "", "", 0.0f, 1, 2.2f},
        {4, "", "REVIVED AT CONVOY CHECKPOINT  STARTER SHIP RESTORED", 2.0f, 1, 1.2f},
        {3, "", "ACTIVE SHIP LOST  PLUNDER REMAINS FOR 180 SECONDS", 2.0f, 0, 1.2f},
        {0, "", "SIGNAL ACQUIRED  ", 2.0f, 1, 2.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        ZoneEntity& own = client.entities[0];
        // The ship is reset for each case, so position and heading cannot be left from the one
        // before. The speed of 30 is there to be stopped.
        own = ZoneEntity{};
        own.vx = 30;
        client.noticeText.clear();
        net.ownShipRelocations = {relocation(c.kind, c.name)};
        applyZoneEvents(&client);
        EXPECT_EQ(own.x, 700);
        EXPECT_EQ(own.y, -800);
        EXPECT_EQ(own.vx, 0);
        EXPECT_EQ(own.angle, c.heading);
        EXPECT_EQ(own.alive, c.alive);
        EXPECT_EQ(client.noticeText.rfind(c.notice, 0), 0u) << client.noticeText;
        // The check above only asks how the text begins, and every text begins with an empty one.
        // A silent relocation therefore needs this second check.
        if (*c.notice == 0) {
            EXPECT_TRUE(client.noticeText.empty());
        }
        EXPECT_FLOAT_EQ(client.zoneTransitionEffectTimer, c.transitionTimer);
    }
    EXPECT_EQ(client.docked, 1) << "a lost ship leaves the pilot docked";
}

TEST_F(ZoneEventSteps, ABlackHolePullNamesItsOwner) {
    // A relocation that arrives in transition state 4 is taken and moves the transition on to
    // state 5, with a fresh timer. The name in the message is what brings up the banner.
    client.zoneTransitionState = 4;
    net.ownShipRelocations = {relocation(0, "VOIDMAW")};
    applyZoneEvents(&client);
    EXPECT_EQ(client.blackHoleBannerText, "YOU ARE PULLED INTO VOIDMAW'S BLACK HOLE");
    EXPECT_FLOAT_EQ(client.blackHoleBannerTimer, 2.2f);
    EXPECT_EQ(client.jumpArrivalEffect, 1);
    EXPECT_EQ(client.zoneTransitionState, 5);
    EXPECT_FLOAT_EQ(client.zoneTransitionTimer, 0.52f);
}

TEST_F(ZoneEventSteps, RelocationsOfAnotherInstanceOrWhileMovingAreDropped) {
    net.ownShipRelocations = {relocation(0, "", kFixtureLayoutInstance + 1)};
    applyZoneEvents(&client);
    EXPECT_EQ(client.entities[0].x, 0);
    // The instance is right this time, so only the transition state stands in the way. The queue
    // ends up empty: such a relocation is dropped for good and not kept until the transition is
    // over.
    client.zoneTransitionState = 1;
    net.ownShipRelocations = {relocation(0)};
    applyZoneEvents(&client);
    EXPECT_EQ(client.entities[0].x, 0);
    EXPECT_TRUE(net.ownShipRelocations.empty());
}

TEST_F(ZoneEventSteps, BurstAwardsOfAFrameAreSummed) {
    // Both awards make one notice, one popup and one burst of 18 sparks, with the sum 1200 + 300
    // written with a thousands separator.
    net.burstAwards = {burstAward(1200), burstAward(300)};
    applyZoneEvents(&client);
    EXPECT_EQ(client.noticeText, "BURST AWARD  +1,500");
    ASSERT_EQ(client.awardPopups.size(), 1u);
    EXPECT_EQ(client.awardPopups[0].text, "+1,500 BURST");
    EXPECT_EQ(client.sparks.size(), 18u);
    // One popup is there already and nine frames add one each, which makes ten. Eight are kept, so
    // the 1,500 and the +1 go and +2 comes first.
    for (uint32_t i = 1; i <= 9; ++i) {
        net.burstAwards = {burstAward(i)};
        applyZoneEvents(&client);
    }
    ASSERT_EQ(client.awardPopups.size(), 8u);
    EXPECT_EQ(client.awardPopups.front().text, "+2 BURST");
}

TEST_F(ZoneEventSteps, EntityEventsOfThisZoneShowTheirEffect) {
    net.zoneShips = {shipRecord(71, 100)};
    // The ship is mirrored in a call of its own. Its shields stay the same in the next one, so its
    // flash can only come from the event.
    applyZoneEvents(&client);
    client.entities[0].shields = 50;
    // The last two events are alike except that one names a wrong zone and the other a wrong
    // instance. Either mismatch is enough to skip an event, leaving the single ring and 24 sparks
    // of kind 2.
    net.entityEvents = {entityEvent(10, 71), entityEvent(9, kOwnPilot), entityEvent(2, 5),
                        entityEvent(15, 5, kFixtureZoneId + 1),
                        entityEvent(15, 5, kFixtureZoneId, kFixtureLayoutInstance + 1)};
    applyZoneEvents(&client);
    EXPECT_FLOAT_EQ(client.entities[1].shieldFlash, 0.42f);
    EXPECT_FLOAT_EQ(client.entities[0].shieldFlash, 0.42f);
    ASSERT_EQ(client.blastRings.size(), 1u) << "events of another zone are skipped";
    EXPECT_FLOAT_EQ(client.blastRings[0].maxLife, 0.72f);
    EXPECT_EQ(client.sparks.size(), 24u);
}

// Duel results travel among the entity events; the training grounds take theirs first.
TEST_F(ZoneEventSteps, ADuelResultAmongTheEntityEventsEndsTheRound) {
    net.entityEvents = {entityEvent(14, kOwnPilot)};
    applyZoneEvents(&client);
    // The two escaped bytes are the middle dot in UTF-8. The event names the own pilot, and the
    // text reports a defeat.
    EXPECT_EQ(client.noticeText, "SPARRING DEFEAT \xC2\xB7 YOUR REAL SHIP IS SAFE");
    EXPECT_FLOAT_EQ(client.controlLockCountdown, 2.4f);
}

TEST_F(ZoneEventSteps, TheHitSumHoldsTheShieldsBack) {
    net.valueAwardSum = 12;
    applyZoneEvents(&client);
    EXPECT_FLOAT_EQ(client.entities[0].hitTimer, 1.1f);
    EXPECT_EQ(client.sparks.size(), 9u);
    // The escort alone makes the timer longer: the sum is smaller than before, 3 instead of 12,
    // yet the timer rises from 1.1 to 3.5.
    client.escortInstance = 1;
    net.valueAwardSum = 3;
    applyZoneEvents(&client);
    EXPECT_FLOAT_EQ(client.entities[0].hitTimer, 3.5f);
}

TEST_F(ZoneEventSteps, ResourcePickupsCreditTheHoldAndSayWhat) {
    struct Case {
        uint8_t kind;
        size_t resource;
        const char* notice;
    };
    const Case cases[] = {
        {0, 0, "ALLOY +25"},     {8, 0, "MEGA ALLOY +25"},       {4, 1, "IRIDIUM +25"},
        {5, 2, "PLUTONIUM +25"}, {6, 3, "DEPLETED URANIUM +25"},
    };
    for (const Case& c : cases) {
        // Alloy and mega alloy share resource 0, so the second case starts from 25 and not from 0.
        // Comparing with the amount before keeps the cases independent.
        const int32_t before = client.resourceAmounts[c.resource];
        client.sparks.clear();
        net.resourceAwards = {resourcePickup(c.kind, 25)};
        applyZoneEvents(&client);
        EXPECT_EQ(client.resourceAmounts[c.resource], before + 25) << c.notice;
        EXPECT_EQ(client.noticeText, c.notice);
        EXPECT_EQ(client.sparks.size(), 14u);
    }
    // Another kind only sparkles; an amount that would wrap the hold stops at the top.
    client.noticeText.clear();
    net.resourceAwards = {resourcePickup(12, 25)};
    applyZoneEvents(&client);
    EXPECT_TRUE(client.noticeText.empty());
    client.resourceAmounts[1] = std::numeric_limits<int32_t>::max() - 5;
    // The amount does not fit a signed 32-bit number; cast to one it would be negative and lower
    // the hold. The sum has to be formed in a wider type and then cut off at the maximum.
    net.resourceAwards = {resourcePickup(4, 4000000000u)};
    applyZoneEvents(&client);
    EXPECT_EQ(client.resourceAmounts[1], std::numeric_limits<int32_t>::max());
}

TEST_F(ZoneEventSteps, ChatLinesAreLabelledAndKept) {
    // A direct line is labelled by who sent it: FROM and the sender, or TO and the receiver when
    // it is the own pilot's. Other channels show the sender's name alone, and the system line is
    // also raised as a notice. Both direct lines concern WREN, so one partner is listed.
    net.chatMessages = {chatMessage(1, kOtherPilot, 4, "WREN", "OWNPILOT", "hello"),
                        chatMessage(2, kOwnPilot, 4, "OWNPILOT", "WREN", "hi"),
                        chatMessage(3, kOtherPilot, 0, "WREN", "", "all"),
                        chatMessage(4, 0, 5, "SYSTEM", "", "RESTART SOON")};
    applyZoneEvents(&client);
    ASSERT_EQ(client.chatLog.size(), 4u);
    EXPECT_EQ(client.chatLog[0].label, "FROM WREN");
    EXPECT_EQ(client.chatLog[0].text, "hello");
    EXPECT_EQ(client.chatLog[0].id, 1u);
    EXPECT_EQ(client.chatLog[0].value, 44000u);
    EXPECT_EQ(client.chatLog[0].layer, 3);
    EXPECT_EQ(client.chatLog[1].label, "TO WREN");
    EXPECT_EQ(client.chatLog[2].label, "WREN");
    EXPECT_EQ(client.chatLog[3].label, "SYSTEM");
    EXPECT_NE(client.noticeText.find("RESTART SOON"), std::string::npos);
    ASSERT_EQ(client.chatDirectPartners.size(), 1u);

    // Partners move to the front and the list keeps 8; the log keeps the newest 100.
    const char* names[] = {"A1", "B2", "C3", "D4", "E5", "F6", "G7", "H8", "WREN"};
    // After H8 the list is full with H8 back to A1, and the earlier WREN has fallen off. WREN then
    // writes again and goes to the front, which pushes out A1 and leaves B2 last.
    for (uint32_t i = 0; i < 9; ++i)
        net.chatMessages.push_back(chatMessage(10 + i, kOtherPilot, 4, names[i], "OWNPILOT", "x"));
    // The log has seen 4 + 9 + 100 = 113 lines by the end. Keeping the newest 100 drops the first
    // 13, so it begins with id 100.
    for (uint32_t i = 0; i < 100; ++i)
        net.chatMessages.push_back(chatMessage(100 + i, kOtherPilot, 0, "WREN", "", "y"));
    applyZoneEvents(&client);
    ASSERT_EQ(client.chatDirectPartners.size(), 8u);
    EXPECT_EQ(client.chatDirectPartners.front(), "WREN");
    EXPECT_EQ(client.chatDirectPartners.back(), "B2");
    ASSERT_EQ(client.chatLog.size(), 100u);
    EXPECT_EQ(client.chatLog.front().id, 100u);
}

TEST_F(ZoneEventSteps, MiningLaserStatesOfThisInstanceReplaceTheLasers) {
    // Both lasers hold something that must disappear. An update replaces the whole set: index 3
    // gets a new asteroid and starts without progress, and index 5, which the message does not
    // fill, loses its asteroid. The text counts lasers from 1, so its laser 4 is index 3.
    client.miningLasers[3].progress = 0.6f;
    client.miningLasers[5].asteroidId = 9;
    net.cargoNotices = {laserStates(kFixtureLayoutInstance + 1, "OTHER"),
                        laserStates(kFixtureLayoutInstance, "LASER 4 LOCKED")};
    applyZoneEvents(&client);
    EXPECT_EQ(client.miningLasers[3].asteroidId, 333u);
    EXPECT_EQ(client.miningLasers[3].cycleTimer, 7.5f);
    EXPECT_EQ(client.miningLasers[3].progress, 0);
    EXPECT_EQ(client.miningLasers[5].asteroidId, 0u);
    EXPECT_EQ(client.noticeText, "LASER 4 LOCKED");
}

TEST_F(ZoneEventSteps, AnotherShipsMiningBeamIsOneBeamPerShip) {
    // Ship and events arrive in the same call, so the ships have to be mirrored into slots before
    // the entity events are handled; otherwise 71 would be as unknown as 999 and get no beam.
    net.zoneShips = {shipRecord(71, 100)};
    net.entityEvents = {entityEvent(6, 71), entityEvent(6, 71), entityEvent(6, 999)};
    applyZoneEvents(&client);
    ASSERT_EQ(client.beams.size(), 1u) << "restated, and no beam for an unknown ship";
    const BeamEffect& beam = client.beams[0];
    // The beam carries the ship's id as its number, which is how the second event finds the first
    // one's beam and renews it instead of adding another.
    EXPECT_EQ(beam.beamNumber, 71u);
    EXPECT_EQ(beam.style, 1);
    EXPECT_FLOAT_EQ(beam.maxLife, 0.65f);
    EXPECT_FLOAT_EQ(beam.x2, 40);
    EXPECT_FLOAT_EQ(beam.y2, 50);
    // The beam leaves the hull toward the point.
    EXPECT_LE(beam.x1, 100);
    EXPECT_LE(beam.y1, 400);
}

}  // namespace
}  // namespace halcyra
