/*
 * Checks what becomes of loot in space: loose pickups turn into containers, containers are listed
 * as contacts by distance, the panel empties them into the hold, and a hover card tracks the one
 * under the pointer. A container is a pickup of kind 12 whose id is the key into
 * containerContents. updateSalvageContainers keeps the pickups, their contents and the contact
 * list, so the frame helper runs it before the panel and hover steps. The last tests cover
 * engageSelectedTarget, which acts by the kind of the selected contact.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/camera.h"
#include "rules/ship_classes.h"
#include "sim/modules/mining.h"
#include "sim/station_steps/cargo_capacity.h"
#include "sim/zones/container_requests.h"
#include "sim/zones/salvage_containers.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

constexpr uint32_t kBoxId = 501;

LocalPickup loosePickup(float x, int32_t kind, int32_t amount) {
    LocalPickup p;
    p.x = x;
    p.kind = kind;
    p.amount = amount;
    p.active = 1;
    p.integrity = 100;
    p.life = -1;
    return p;
}

struct Salvage : CommandClient {
    bool noticeSaid(const std::string& text) const {
        for (const SystemFeedEntry& e : client.systemFeed)
            if (e.text == text) return true;
        return false;
    }
    // A container at (x, 0) holding `loot`, listed as a contact, with its panel open.
    void openBoxAt(float x, std::vector<LocalPickup> loot) {
        LocalPickup box = loosePickup(x, 12, 1);
        box.id = static_cast<int32_t>(kBoxId);
        box.life = 600;
        client.localPickups.push_back(box);
        client.containerContents[box.id] = std::move(loot);
        client.containerPanelId = kBoxId;
        client.containerPanelOpen = 1;
        // A step of 0 seconds lists the box as a contact without using up any of its 600.
        updateSalvageContainers(&client, 0);
    }
    void frame(float dt = 0.1f) {
        updateSalvageContainers(&client, dt);
        updateContainerPanel(&client, dt);
        updateContainerHover(&client, dt);
    }
    // A server answer for the open container.
    void serverAnswer(uint32_t sequence, uint8_t ok, uint8_t rows, const char* text,
                      uint32_t firstRowId = 0) {
        ContainerContentsImage& c = net.containerContents;
        c = defaultMessageImage<MessageType::ContainerContents>();
        putU32(c, 8, sequence);
        putU32(c, 16, kBoxId);
        c[23] = 0;
        c[22] = rows;
        c[24] = rows;
        c[25] = ok;
        for (uint8_t r = 0; r < rows; ++r) {
            putU32(c, 27 + r * 41, firstRowId + r);
            c[27 + r * 41 + 12] = 9;
            c[27 + r * 41 + 14] = 30;
        }
        std::memcpy(c.data() + 519, text, std::strlen(text));
    }
};

ItemRecord knowledge(uint8_t copies) {
    ItemRecord item;
    item.kind = 52;
    item.quality = 35;
    item.size = 1;
    item.present = 1;
    // The first value is the number of copies and the second the target the knowledge is for; only
    // equal targets share a stack.
    item.params = {copies, 5, 0, 0, 0, 0, 0, 0};
    return item;
}

TEST_F(Salvage, PickedUpKnowledgeFillsItsStackThenOpensANewOne) {
    client.cargoEntries.push_back(knowledge(90));
    // 90 + 30 is 20 over the stack limit of 100, so the first stack is filled and the rest opens a
    // second.
    ASSERT_TRUE(pickUpItemIntoCargo(&client, knowledge(30)));
    ASSERT_EQ(client.cargoEntries.size(), 2u);
    EXPECT_EQ(client.cargoEntries[0].params[0], 100);
    EXPECT_EQ(client.cargoEntries[1].params[0], 20);

    ItemRecord other = knowledge(1);
    other.params[1] = 6;  // another target stacks apart
    // Fills the hold to 50 entries. Entry 1 still has room for 80 copies, but for target 5, so the
    // copy for target 6 needs an entry of its own and is refused.
    client.cargoEntries.resize(50, knowledge(100));
    EXPECT_FALSE(pickUpItemIntoCargo(&client, other));
    EXPECT_TRUE(noticeSaid("CARGO HOLD FULL"));
    EXPECT_EQ(client.cargoEntries.size(), 50u);
}

TEST_F(Salvage, ALoosePickupBecomesAContainerThatLasts600Seconds) {
    client.localPickups.push_back(loosePickup(100, 4, 300));
    // Zero seconds are enough for the conversion and leave the full 600, so after 599 the
    // container is still active and one more second ends it.
    frame(0);
    const LocalPickup& box = client.localPickups[0];
    EXPECT_EQ(box.kind, 12);
    EXPECT_EQ(box.id, 2) << "the loot inside took the first id";
    ASSERT_EQ(client.containerContents[box.id].size(), 1u);
    EXPECT_EQ(client.containerContents[box.id][0].id, 1);
    EXPECT_EQ(client.containerContents[box.id][0].amount, 300);
    ASSERT_EQ(client.localContacts.size(), 1u);
    EXPECT_EQ(client.localContacts[0].kind, kContactContainer);
    EXPECT_EQ(client.localContacts[0].radius, 42.0f);
    EXPECT_EQ(client.localContacts[0].distance, 100);
    EXPECT_EQ(client.localContactInstance, 1u);
    frame(599.0f);
    EXPECT_EQ(client.localPickups[0].active, 1);
    frame(1.0f);
    EXPECT_EQ(client.localPickups[0].active, 0);
    EXPECT_EQ(client.containerContents.count(2), 0u) << "its loot goes with it";
    EXPECT_TRUE(client.localContacts.empty());
}

TEST_F(Salvage, ContainersAreListedOutTo7111Rz) {
    zoneBounds = kCaveZoneBounds;  // wide enough not to wrap
    // The far pickups go in before the near one, so the expected order comes only from sorting.
    // 7112 is one past the limit and is not listed; -50 counts as a distance of 50.
    client.localPickups.push_back(loosePickup(7112, 0, 5));
    client.localPickups.push_back(loosePickup(7111, 0, 5));
    client.localPickups.push_back(loosePickup(-50, 0, 5));
    frame(0);
    ASSERT_EQ(client.localContacts.size(), 2u);
    EXPECT_EQ(client.localContacts[0].distance, 50) << "nearest first";
    EXPECT_EQ(client.localContacts[1].distance, 7111);
}

TEST_F(Salvage, OnlineTheServerKeepsTheContainers) {
    client.networkStarted = 1;
    client.localPickups.push_back(loosePickup(100, 4, 300));
    updateSalvageContainers(&client, 1);
    EXPECT_EQ(client.localPickups[0].kind, 4);
    // The same pickup that was left loose is now gathered while still online, so the field flag
    // outranks networkStarted.
    client.inAlienWreckageField = 1;
    updateSalvageContainers(&client, 1);
    EXPECT_EQ(client.localPickups[0].kind, 12) << "the wreckage field is the client's";
}

TEST_F(Salvage, ThePanelClosesWhenTheShipCannotReachTheContainer) {
    struct Case {
        const char* name;
        float shipX;
        uint8_t alive;
        uint8_t docked;
        bool closed;
    };
    // The limit of 1000 is inclusive: at 1000 the panel stays, at 1001 it closes. Death and
    // docking close it even at distance 0.
    const Case cases[] = {
        {"in reach", 0, 1, 0, false},
        {"1000 Rz away", -1000, 1, 0, false},
        {"beyond 1000 Rz", -1001, 1, 0, true},
        {"dead", 0, 0, 0, true},
        {"docked", 0, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.localPickups.clear();
        openBoxAt(0, {loosePickup(0, 4, 300)});
        // Gives the status line something to lose: closing the panel must clear it as well, and
        // staying open must keep it.
        client.containerStatusText = "x";
        client.entities[0].x = c.shipX;
        client.entities[0].alive = c.alive;
        client.docked = c.docked;
        updateContainerPanel(&client, 0.1f);
        EXPECT_EQ(client.containerPanelOpen == 0, c.closed);
        EXPECT_EQ(client.containerStatusText.empty(), c.closed);
    }
}

TEST_F(Salvage, TakeAllEmptiesTheContainerAndClosesThePanel) {
    std::vector<LocalPickup> loot;
    for (int32_t i = 1; i <= 14; ++i) {
        LocalPickup p = loosePickup(0, 0, 10);
        p.id = 100 + i;
        loot.push_back(p);
    }
    openBoxAt(0, loot);
    openContainer(&client, 0, 0);
    client.containerTakeAll = 1;
    // The limit turns a stalled collection into a failed test rather than an endless loop. 60
    // frames of 0.1 are 6 seconds, below the 8 after which a missing answer is reported.
    for (int i = 0; i < 60 && client.containerPanelOpen; ++i)
        frame();
    EXPECT_EQ(client.containerPanelOpen, 0);
    EXPECT_EQ(client.resourceAmounts[0], 140) << "both pages were taken";
    EXPECT_EQ(client.localPickups[0].active, 0);
}

TEST_F(Salvage, ARefusedTakeShowsTheHoldFullHintUntilThereIsRoom) {
    const int64_t capacity = freeCargoCapacityNow(&client);
    ItemRecord filler;
    filler.kind = 30;
    filler.present = 1;
    // One entry uses one unit of capacity, so this many fillers leave no room. The capacity has to
    // be read before they go in.
    client.cargoEntries.assign(static_cast<size_t>(capacity), filler);
    LocalPickup item = loosePickup(0, 9, 1);
    item.id = 9;
    item.itemKind = 30;
    openBoxAt(0, {item});
    // The last argument is the id of the row to take, here the one item in the box.
    openContainer(&client, 0, 9);
    updateContainerPanel(&client, 0.1f);
    EXPECT_EQ(client.containerStatusText, "CARGO HOLD FULL");
    EXPECT_EQ(client.containerHoldFullUnits, capacity);
    EXPECT_EQ(client.containerRefusedRowHeld, 1);
    // Removing one entry changes the hold from the state remembered at the refusal, which ends the
    // hint and sets the marker back to -1.
    client.cargoEntries.pop_back();
    updateContainerPanel(&client, 0.1f);
    EXPECT_TRUE(client.containerStatusText.empty());
    EXPECT_EQ(client.containerHoldFullUnits, -1);
}

TEST_F(Salvage, AnUnansweredRequestIsReportedAfterEightSeconds) {
    openBoxAt(0, {loosePickup(0, 4, 300)});
    client.containerRequestPending = 999;  // an answer that never comes
    client.containerTakeAll = 1;
    // 80 steps of 0.1 are eight seconds, and the request still waits. The 81st gives it up, which
    // also stops take-all but leaves the panel open.
    for (int i = 0; i < 80; ++i)
        updateContainerPanel(&client, 0.1f);
    EXPECT_EQ(client.containerRequestPending, 999u);
    updateContainerPanel(&client, 0.1f);
    EXPECT_EQ(client.containerRequestPending, 0u);
    EXPECT_EQ(client.containerTakeAll, 0);
    EXPECT_EQ(client.containerStatusText, "COLLECTION RESPONSE DELAYED");
    EXPECT_EQ(client.containerPanelOpen, 1);
}

TEST_F(Salvage, TheHoverCardFollowsTheContainerUnderThePointer) {
    openBoxAt(300, {loosePickup(0, 4, 300)});
    client.containerPanelOpen = 0;
    const Vec2 at = worldToScreen(&client, WorldPoint{300, 0});
    client.mouseX = static_cast<int32_t>(at.x);
    client.mouseY = static_cast<int32_t>(at.y);
    // The first update only notes the container and starts its time at 0; the time grows from the
    // second on. Once the pointer is elsewhere, hoveredContainer goes back to 0.
    updateContainerHover(&client, 0.1f);
    EXPECT_EQ(client.hoveredContainer, kBoxId);
    EXPECT_EQ(client.containerHoverTime, 0.0f);
    updateContainerHover(&client, 0.1f);
    EXPECT_NEAR(client.containerHoverTime, 0.1f, 1e-6f);
    EXPECT_EQ(client.containerHoverRequestTimer, 0.0f) << "offline nothing is asked";
    client.mouseX += 2000;
    updateContainerHover(&client, 0.1f);
    EXPECT_EQ(client.hoveredContainer, 0u);
}

TEST_F(Salvage, OfflineHoverNeverAsksTheServer) {
    openBoxAt(0, {loosePickup(0, 4, 300)});
    client.containerPanelOpen = 0;
    updateContainerHover(&client, 0.1f);
    EXPECT_EQ(client.containerHoverRequestTimer, 0.0f);
}

struct Engage : Salvage {
    void SetUp() override {
        Salvage::SetUp();
        ModuleSlot& laser = client.moduleSlots[0];
        laser.kind = 29;
        laser.present = 1;
    }
    // Fills the contact list, the locks and the selection together, since a selection without its
    // lock is ignored, as the blocked-input test shows.
    void select(uint32_t id, uint8_t kind) {
        SensorContact c;
        c.id = id;
        c.kind = kind;
        client.localContacts.push_back(c);
        client.lockedTargets.push_back(ContactRef{id, kind});
        client.selectedTarget = ContactRef{id, kind};
    }
};

TEST_F(Engage, TheCommandActsByTheKindOfTheSelectedTarget) {
    select(kBoxId, kContactContainer);
    engageSelectedTarget(&client, true);
    EXPECT_TRUE(noticeSaid("CONTAINER · APPROACH AND OPEN"));

    // The container's lock stays in lockedTargets; the new selection decides what the command acts
    // on.
    client.localContacts.clear();
    select(44, kContactAsteroid);
    engageSelectedTarget(&client, true);
    // The laser is assigned at once, though the test places no rock for id 44. The pending target
    // is set too, and a later updateMining can move it to miningFocus.
    EXPECT_EQ(client.miningLasers[0].asteroidId, 44u);
    EXPECT_EQ(client.pendingMiningTarget, 44u);

    engageSelectedTarget(&client, false);
    EXPECT_EQ(client.pendingMiningTarget, 0u);
    EXPECT_EQ(client.autopilot.miningFocus, 0u);
}

TEST_F(Engage, NothingHappensWithoutALockOrWhileWorldInputIsBlocked) {
    select(44, kContactAsteroid);
    client.lockedTargets.clear();
    engageSelectedTarget(&client, true);
    EXPECT_EQ(client.miningLasers[0].asteroidId, 0u);
    // With the lock back, the menu flag is the one thing left to stop the command.
    client.lockedTargets.push_back(ContactRef{44, kContactAsteroid});
    client.gameMenuFlag = 1;
    engageSelectedTarget(&client, true);
    EXPECT_EQ(client.miningLasers[0].asteroidId, 0u);
}

TEST_F(Engage, ReleaseStandsDownEveryWeaponAndLaserOnline) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    // Slot 0 has a mining laser from the fixture, slot 1 now a gun. Release sets the gun's request
    // state to -1 and leaves the laser's at 0, though two lock requests go out.
    ModuleSlot& gun = client.moduleSlots[1];
    gun.kind = 17;
    gun.present = 1;
    client.pendingMiningTarget = 44;
    engageSelectedTarget(&client, false);
    EXPECT_EQ(link.received(MessageType::TargetLockRequest, 2).size(), 2u);
    EXPECT_EQ(client.slotRequestState[1], -1);
    EXPECT_EQ(client.slotRequestState[0], 0) << "a mining laser is not marked";
    EXPECT_EQ(client.pendingMiningTarget, 0u);
}

}  // namespace
}  // namespace halcyra
