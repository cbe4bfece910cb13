/*
 * Checks target locking from the contact list to the orders a client sends. Locks are {id, kind}
 * pairs in lockedTargets, with selectedTarget and menuTarget beside them; toggling and lock-next
 * add to that state, pruning takes from it, and firing reads it before sending an order. Most
 * cases fill a fresh ModuleWorld, make a call and compare the client's fields and notice text.
 * Later tests write server state straight into byte images to check hostility, held orders on
 * faction ships and the remaining lock time.
 */
#include "sim/combat/target_locking.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "hud/faction_attack_dialog.h"
#include "hud/targets/target_locks.h"
#include "module_fixture.h"
#include "station/active_ship_record.h"

namespace halcyra {
namespace {

using testing::ModuleWorld;

// Drops the kinds but keeps the list's order, so the prune tests also see that surviving locks are
// not reordered.
std::vector<uint32_t> lockedIds(const GameClient& c) {
    std::vector<uint32_t> ids;
    for (ContactRef r : c.lockedTargets)
        ids.push_back(r.id);
    return ids;
}

// Marks the arrays absent rather than erasing them. With none present the lock capacity is 0,
// which gives a full list without a single lock.
void removeSensorArray(GameClient& c) {
    for (ItemRecord& item : c.shipSystems)
        if (item.kind == kind::SensorArray) item.present = 0;
}

TEST(ToggleTargetLock, LocksUpToTheSensorCapacity) {
    ModuleWorld w;
    const int capacity = activeShipMaxTargetLocks(&w.client);
    ASSERT_GE(capacity, 2);
    // The `<=` adds one contact more than fits: with a capacity of 3, ids 10 to 12 get locked and
    // 13 is the one refused.
    for (int i = 0; i <= capacity; ++i)
        w.contact(static_cast<uint32_t>(10 + i), kContactMachineShip);
    for (int i = 0; i < capacity; ++i) {
        toggleTargetLock(&w.client, {static_cast<uint32_t>(10 + i), kContactMachineShip});
        EXPECT_TRUE(w.client.selectedTarget ==
                    (ContactRef{static_cast<uint32_t>(10 + i), kContactMachineShip}));
    }
    toggleTargetLock(&w.client, {static_cast<uint32_t>(10 + capacity), kContactMachineShip});
    EXPECT_EQ(static_cast<int>(w.client.lockedTargets.size()), capacity);
    EXPECT_EQ(w.client.noticeText,
              "SENSOR CAPACITY " + std::to_string(capacity) + " · UNTARGET AN OBJECT FIRST");
    // Slots count from 1 in locking order, so 0 can mean not locked.
    EXPECT_EQ(targetLockSlot(&w.client, {10, kContactMachineShip}), 1);
    EXPECT_EQ(targetLockSlot(&w.client, {11, kContactMachineShip}), 2);
    EXPECT_EQ(targetLockSlot(&w.client, {11, kContactPilot}), 0);  // same id, other kind
    EXPECT_TRUE(isContactLocked(&w.client, {11, kContactMachineShip}));
    EXPECT_FALSE(isContactLocked(&w.client, {11, kContactPilot}));
    EXPECT_FALSE(isContactLocked(
        &w.client, {static_cast<uint32_t>(10 + capacity), kContactMachineShip}));  // refused
}

TEST(ToggleTargetLock, WithoutASensorArrayEveryLockIsRefused) {
    ModuleWorld w;
    removeSensorArray(w.client);
    w.contact(5, kContactPilot);
    toggleTargetLock(&w.client, {5, kContactPilot});
    EXPECT_TRUE(w.client.lockedTargets.empty());
    EXPECT_EQ(w.client.noticeText, "SENSOR CAPACITY 0 · UNTARGET AN OBJECT FIRST");
}

TEST(ToggleTargetLock, UnlockingClearsTheSelectionOnlyWhenItWasSelected) {
    ModuleWorld w;
    w.contact(1, kContactMachineShip);
    w.contact(2, kContactMachineShip);
    toggleTargetLock(&w.client, {1, kContactMachineShip});
    toggleTargetLock(&w.client, {2, kContactMachineShip});
    toggleTargetLock(&w.client, {1, kContactMachineShip});  // not the selected one
    EXPECT_EQ(lockedIds(w.client), std::vector<uint32_t>{2});
    EXPECT_EQ(w.client.selectedTarget.id, 2u);
    toggleTargetLock(&w.client, {2, kContactMachineShip});
    EXPECT_TRUE(w.client.lockedTargets.empty());
    EXPECT_EQ(w.client.selectedTarget.id, 0u);
    // An unknown contact, or one of a kind past 3, changes nothing and says nothing.
    w.contact(3, 4);
    // Cleared so that the last check sees only text from the two toggles after it. Contact 99 is
    // not in the list, while {3, 4} is, so that one is turned down for its kind alone.
    w.client.noticeText.clear();
    toggleTargetLock(&w.client, {99, kContactMachineShip});
    toggleTargetLock(&w.client, {3, 4});
    EXPECT_TRUE(w.client.lockedTargets.empty());
    EXPECT_EQ(w.client.noticeText, "");
}

struct LockNextCase {
    const char* name;
    std::function<void(ModuleWorld&)> setup;
    uint32_t expected;  // 0: nothing locked
    const char* notice;
};

// Returns its argument so that it can wrap a w.contact() call. The reference points into the
// contact vector and is good only until the next contact is added.
SensorContact& aggressive(SensorContact& c) {
    c.hostility = kHostilityAggressive;
    return c;
}

TEST(LockNextTarget, ChoosesByHostilityThenDistanceKindAndId) {
    // Together the rows give the order: aggressive contacts, then containers, then calm ships,
    // with asteroids only for a ship that has a present mining laser. The group comes before the
    // distance, so an aggressive ship at 900 beats a calm one at 50. Among aggressive contacts the
    // distance decides, then the smaller kind, then the smaller id.
    const LockNextCase cases[] = {
        {"the nearer of two aggressive contacts",
         [](ModuleWorld& w) {
             aggressive(w.contact(1, kContactMachineShip, 300));
             aggressive(w.contact(2, kContactPilot, 200));
         },
         2, ""},
        {"at equal distance the smaller kind",
         [](ModuleWorld& w) {
             aggressive(w.contact(1, kContactPilot, 200));
             aggressive(w.contact(2, kContactMachineShip, 200));
         },
         2, ""},
        {"at equal distance and kind the smaller id",
         [](ModuleWorld& w) {
             aggressive(w.contact(8, kContactPilot, 200));
             aggressive(w.contact(3, kContactPilot, 200));
         },
         3, ""},
        {"an aggressive disposition counts",
         [](ModuleWorld& w) {
             w.contact(1, kContactMachineShip, 50);
             w.contact(2, kContactMachineShip, 900).disposition = 2;
         },
         2, ""},
        {"the second hostility byte counts",
         [](ModuleWorld& w) {
             w.contact(1, kContactMachineShip, 50);
             w.contact(2, kContactMachineShip, 900).threat = 2;
         },
         2, ""},
        {"a protected contact is not aggressive",
         [](ModuleWorld& w) {
             // Hostility 1 outranks the disposition of 2, so the container at 900 is taken before
             // this pilot at 50. Both bytes are set before the next contact is added, since that
             // can move the vector's storage and leave `p` dangling.
             SensorContact& p = w.contact(1, kContactPilot, 50);
             p.hostility = 1;
             p.disposition = 2;
             w.contact(2, kContactContainer, 900);
         },
         2, ""},
        {"containers before calm ships",
         [](ModuleWorld& w) {
             w.contact(1, kContactMachineShip, 50);
             w.contact(2, kContactContainer, 900);
         },
         2, ""},
        {"no asteroid without a mining laser",
         [](ModuleWorld& w) { w.contact(1, kContactAsteroid, 50); }, 0,
         "NO NEW TARGET IN SENSOR RANGE"},
        {"an asteroid with a present mining laser",
         [](ModuleWorld& w) {
             w.contact(1, kContactAsteroid, 50);
             w.fit(0, kind::MiningLasers);
         },
         1, ""},
        {"a laser not present does not count",
         [](ModuleWorld& w) {
             w.contact(1, kContactAsteroid, 50);
             w.fit(0, kind::MiningLasers).present = 0;
         },
         0, "NO NEW TARGET IN SENSOR RANGE"},
        {"already locked contacts are skipped",
         [](ModuleWorld& w) {
             // Contact 1 would win as the only aggressive one; its lock, written straight into the
             // list, leaves contact 2.
             aggressive(w.contact(1, kContactPilot, 50));
             w.contact(2, kContactMachineShip, 500);
             w.client.lockedTargets = {{1, kContactPilot}};
         },
         2, ""},
        {"a contact kind past 3 is never locked", [](ModuleWorld& w) { w.contact(1, 4, 50); }, 0,
         "NO NEW TARGET IN SENSOR RANGE"},
        {"no contacts", [](ModuleWorld&) {}, 0, "NO NEW TARGET IN SENSOR RANGE"},
    };
    for (const LockNextCase& c : cases) {
        ModuleWorld w;
        c.setup(w);
        lockNextTarget(&w.client);
        EXPECT_EQ(w.client.noticeText, c.notice) << c.name;
        // Rows that expect no lock end here, because back() below needs a list with something in
        // it.
        if (c.expected == 0) continue;
        ASSERT_FALSE(w.client.lockedTargets.empty()) << c.name;
        EXPECT_EQ(w.client.lockedTargets.back().id, c.expected) << c.name;
        EXPECT_EQ(w.client.selectedTarget.id, c.expected) << c.name;
    }
}

TEST(LockNextTarget, FullCapacityAndClosedWorldInput) {
    ModuleWorld w;
    // A capacity of 0 counts as full even with no locks. The pilot is in the contact list, so the
    // capacity notice is expected and not the one for finding no target.
    removeSensorArray(w.client);
    w.contact(1, kContactPilot);
    lockNextTarget(&w.client);
    EXPECT_EQ(w.client.noticeText, "TARGET LOCK CAPACITY FULL");
    ModuleWorld docked;
    docked.contact(1, kContactPilot);
    docked.client.docked = 1;
    lockNextTarget(&docked.client);
    EXPECT_TRUE(docked.client.lockedTargets.empty());
    EXPECT_EQ(docked.client.noticeText, "");
}

TEST(PruneTargetLocks, DropsWhatIsGone) {
    ModuleWorld w;
    w.contact(1, kContactPilot);
    w.contact(2, kContactMachineShip);
    // The locks are written directly so that {3, kContactPilot}, which has no contact, can be
    // among them. It goes from both the lock list and the selection, while the menu target stays
    // because contact 2 is still listed.
    w.client.lockedTargets = {{1, kContactPilot}, {3, kContactPilot}, {2, kContactMachineShip}};
    w.client.selectedTarget = {3, kContactPilot};
    w.client.menuTarget = {2, kContactMachineShip};
    pruneTargetLocks(&w.client);
    EXPECT_EQ(lockedIds(w.client), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(w.client.selectedTarget.id, 0u);
    EXPECT_EQ(w.client.menuTarget.id, 2u);

    w.client.localContacts.pop_back();
    pruneTargetLocks(&w.client);
    EXPECT_EQ(lockedIds(w.client), std::vector<uint32_t>{1});
    EXPECT_EQ(w.client.menuTarget.id, 0u);
}

TEST(PruneTargetLocks, ClearsAllWhenDockedDestroyedOrOnANewContactList) {
    const std::function<void(ModuleWorld&)> cases[] = {
        [](ModuleWorld& w) { w.client.docked = 1; },
        [](ModuleWorld& w) { w.own().alive = 0; },
        [](ModuleWorld& w) {
            // The server's list takes over: ids of the client's own list mean nothing there.
            w.client.networkStarted = 1;
        },
    };
    int index = 0;
    for (const auto& change : cases) {
        ModuleWorld w;
        w.contact(1, kContactPilot);
        w.client.lockedTargets = {{1, kContactPilot}};
        // This first prune has to keep the lock; only then does the loss after change(w) come from
        // that one change.
        pruneTargetLocks(&w.client);
        ASSERT_EQ(w.client.lockedTargets.size(), 1u) << index;
        change(w);
        pruneTargetLocks(&w.client);
        EXPECT_TRUE(w.client.lockedTargets.empty()) << index;
        ++index;
    }
}

TEST(TargetLockRequest, EchoesTheLockRevisionAndPacksTheEntries) {
    ModuleWorld w;
    OwnShipStateImage& state = w.net().appliedOwnShipState;
    // Bytes 109 to 112 hold the lock revision, lowest byte first, here 0x12345678. The request
    // repeats it in bytes 16 to 19 in the same order.
    state[109] = 0x78;
    state[110] = 0x56;
    state[111] = 0x34;
    state[112] = 0x12;
    const std::vector<ContactRef> entries{{0x01020304, 1}, {7, 3}};
    const TargetLockRequestImage r = makeTargetLockRequest(&w.client, 1, 21, entries);
    EXPECT_EQ(r[6], 64);  // the message type
    EXPECT_EQ(r[16], 0x78);
    EXPECT_EQ(r[19], 0x12);
    // Byte 20 is the confirmed mark, which a new request leaves at 0 and
    // queueFactionAttackConfirmation may set. Bytes 21 and 22 carry the second and third
    // arguments: whether this is a slot order, and its slot.
    EXPECT_EQ(r[20], 0);
    EXPECT_EQ(r[21], 1);
    EXPECT_EQ(r[22], 21);
    EXPECT_EQ(targetLockRequestCount(r), 2);
    // An entry is the id, lowest byte first, and then the kind, so 0x01020304 puts 0x04 in byte
    // 24, 0x01 in byte 27 and its kind in byte 28.
    EXPECT_EQ(r[24], 0x04);
    EXPECT_EQ(r[27], 0x01);
    EXPECT_EQ(r[28], 1);
    EXPECT_TRUE(targetLockRequestEntry(r, 1) == (ContactRef{7, 3}));
    // Index 2 is past the two entries in use and 5 is past the five a request can hold; both must
    // give an empty reference.
    EXPECT_TRUE(targetLockRequestEntry(r, 2) == (ContactRef{}));
    EXPECT_TRUE(targetLockRequestEntry(r, 5) == (ContactRef{}));
    // More than five entries are cut to five.
    const std::vector<ContactRef> many(7, ContactRef{1, 0});
    EXPECT_EQ(targetLockRequestCount(makeTargetLockRequest(&w.client, 0, 0, many)), 5);
}

struct FireCase {
    const char* name;
    std::function<void(ModuleWorld&)> setup;
    const char* notice;
    float feedback;
};

// Without a connection every order that gets as far as sending fails.
TEST(FireWeaponSlot, RefusalsAndFailedSends) {
    constexpr size_t kRow = 2;
    const FireCase cases[] = {
        {"not a weapon", [](ModuleWorld& w) { w.fit(kRow, kind::MiningLasers); }, "", 0},
        {"request in flight",
         [](ModuleWorld& w) {
             w.fit(kRow, kind::CadencePulseCannon);
             w.client.slotRequestState[kRow] = 1;
         },
         "", 0},
        {"slot past the hull's slot count",
         [](ModuleWorld& w) {
             w.client.activeShipClass = 21;  // 5 slots
             w.fit(6, kind::CadencePulseCannon);
         },
         "", 0},
        {"no selected target", [](ModuleWorld& w) { w.fit(kRow, kind::CadencePulseCannon); },
         "SELECT A TOP TARGET CARD FIRST", 2},
        {"selected but not locked",
         [](ModuleWorld& w) {
             // Contact 4 is listed and selected, yet gets the same answer as no selection, because
             // firing wants the target in lockedTargets too.
             w.fit(kRow, kind::CadencePulseCannon);
             w.contact(4, kContactPilot);
             w.client.selectedTarget = {4, kContactPilot};
         },
         "SELECT A TOP TARGET CARD FIRST", 2},
        {"a container",
         [](ModuleWorld& w) {
             w.fit(kRow, kind::CadencePulseCannon);
             w.contact(4, kContactContainer);
             w.client.selectedTarget = {4, kContactContainer};
             w.client.lockedTargets = {{4, kContactContainer}};
         },
         "CONTAINER · APPROACH AND OPEN", 0},
        {"engage whose send fails",
         [](ModuleWorld& w) {
             // Meets every condition that the rows above fail, so the press gets as far as the
             // send.
             w.fit(kRow, kind::CadencePulseCannon);
             w.contact(4, kContactPilot);
             w.client.selectedTarget = {4, kContactPilot};
             w.client.lockedTargets = {{4, kContactPilot}};
         },
         "WEAPON LINK NOT READY", 2},
        {"release whose send fails",
         [](ModuleWorld& w) {
             // A press on a slot that already has a weapon target releases it. No contact, lock or
             // selection is set up here, so the link notice shows that a release is decided before
             // the selected target is looked at.
             w.fit(kRow, kind::CadencePulseCannon);
             w.client.weaponTargets[kRow] = {4, kContactPilot};
         },
         "WEAPON LINK NOT READY", 2},
    };
    for (const FireCase& c : cases) {
        ModuleWorld w;
        c.setup(w);
        // The row is picked by the case's name, so renaming that case means changing the text here
        // too. Wrapping it in std::string makes == compare characters and not pointers.
        const int32_t row = c.name == std::string("slot past the hull's slot count") ? 6 : 2;
        fireWeaponSlot(&w.client, row, false);
        EXPECT_EQ(w.client.noticeText, c.notice) << c.name;
        EXPECT_EQ(w.client.slotFeedbackTimer[static_cast<size_t>(row)], c.feedback) << c.name;
        EXPECT_TRUE(w.client.slotRequestedTarget[static_cast<size_t>(row)] == ContactRef{})
            << c.name;
    }
}

TEST(FlushQueuedTargetLockRequests, DropsOrdersOfAnotherZoneInstance) {
    ModuleWorld w;
    w.client.zoneInstanceId = 5;
    // The held order belongs to instance 4 and the client is now in 5. Flushing empties the queue
    // and closes the dialog that was asking about it; slot 0's request state stays 0 because its
    // order was dropped and not sent.
    w.client.factionAttackZoneInstance = 4;
    const ContactRef target{9, kContactMachineShip};
    w.client.pendingFactionAttacks.push_back(
        makeTargetLockRequest(&w.client, 1, 0, std::span<const ContactRef>(&target, 1)));
    w.client.factionAttackDialogOpen = 1;
    w.client.factionAttackSelection = 0;
    flushQueuedTargetLockRequests(&w.client);
    EXPECT_TRUE(w.client.pendingFactionAttacks.empty());
    EXPECT_EQ(w.client.factionAttackDialogOpen, 0);
    EXPECT_EQ(w.client.factionAttackSelection, -1);
    EXPECT_EQ(w.client.slotRequestState[0], 0);
    EXPECT_EQ(w.client.confirmedFactionTarget.id, 0u);
}

struct HostilityCase {
    const char* name;
    int32_t layer;
    uint16_t ownSquad;
    uint8_t escort;
    uint8_t arena;
    uint32_t pilot;
    bool force;
    uint16_t squad;
    bool hostile;
};

// A slot order against a faction ship waits for the pilot's answer, once per slot; an order
// against the ship the pilot already confirmed leaves at once, marked confirmed.
TEST(QueueFactionAttackConfirmation, HoldsSlotOrdersOnFactionShipsUntilConfirmed) {
    struct Case {
        const char* name;
        uint8_t slotOrder;
        uint8_t factionShip;
        bool confirmedBefore;
        bool held;
        uint8_t confirmedFlag;
    };
    const Case cases[] = {
        {"a lock list is never held", 0, 1, false, false, 0},
        {"a slot order on an ordinary ship leaves", 1, 0, false, false, 0},
        {"a slot order on a faction ship waits", 1, 1, false, true, 0},
        {"the confirmed faction ship is attacked at once", 1, 1, true, false, 1},
    };
    for (const Case& c : cases) {
        ModuleWorld w;
        w.client.zoneInstanceId = 9;
        w.contact(40, 0).factionShip = c.factionShip;
        if (c.confirmedBefore) w.client.confirmedFactionTarget = {40, 0};
        const std::vector<ContactRef> target{{40, 0}};
        TargetLockRequestImage order = makeTargetLockRequest(&w.client, c.slotOrder, 3, target);
        // Returns true when the order is kept for the dialog and false when it may leave now. The
        // order itself can be changed by the call: byte 20 becomes 1 when its target is the
        // confirmed one.
        EXPECT_EQ(queueFactionAttackConfirmation(&w.client, order), c.held) << c.name;
        EXPECT_EQ(order[20], c.confirmedFlag) << c.name;
        EXPECT_EQ(w.client.pendingFactionAttacks.size(), c.held ? 1u : 0u) << c.name;
        if (c.held) {
            EXPECT_EQ(w.client.factionAttackZoneInstance, 9u) << c.name;
            // A second press of the same slot is taken but not queued twice; another slot is.
            EXPECT_TRUE(queueFactionAttackConfirmation(&w.client, order)) << c.name;
            // The same target from slot 4 instead of 3. Duplicates are recognised by their slot,
            // so the queue grows from one order to two.
            TargetLockRequestImage other = makeTargetLockRequest(&w.client, 1, 4, target);
            EXPECT_TRUE(queueFactionAttackConfirmation(&w.client, other)) << c.name;
            EXPECT_EQ(w.client.pendingFactionAttacks.size(), 2u) << c.name;
        }
    }
    {
        // Once ship 40 is confirmed, another faction ship asks again.
        ModuleWorld w;
        w.contact(40, 0).factionShip = 1;
        w.contact(41, 0).factionShip = 1;
        w.client.confirmedFactionTarget = {40, 0};
        const std::vector<ContactRef> other{{41, 0}};
        TargetLockRequestImage order = makeTargetLockRequest(&w.client, 1, 3, other);
        w.client.thrustHeld = 1;
        EXPECT_TRUE(queueFactionAttackConfirmation(&w.client, order));
        EXPECT_EQ(order[20], 0);
        EXPECT_EQ(w.client.thrustHeld, 0) << "the dialog takes the press";
        // A faction ship the sensors no longer list is not held (the send will say so).
        const std::vector<ContactRef> gone{{42, 0}};
        TargetLockRequestImage lost = makeTargetLockRequest(&w.client, 1, 4, gone);
        EXPECT_FALSE(queueFactionAttackConfirmation(&w.client, lost));
        EXPECT_EQ(w.client.pendingFactionAttacks.size(), 1u);
    }
    // A faction that already marked the pilot hostile in this zone asks nothing.
    ModuleWorld w;
    w.client.zoneInstanceId = 5;
    w.contact(40, 0).factionShip = 1;
    JurisdictionStatusImage& s = w.net().jurisdictionStatus;
    // Byte 12 begins the record's zone instance and byte 40 is its active mark, as in the
    // IsMarkedHostileInZone test below. Both fit zone 5, so the order is not held although ship 40
    // was never confirmed.
    s[12] = 5;
    s[40] = 1;
    w.net().jurisdictionPresent = 1;
    const std::vector<ContactRef> target{{40, 0}};
    TargetLockRequestImage order = makeTargetLockRequest(&w.client, 1, 3, target);
    EXPECT_FALSE(queueFactionAttackConfirmation(&w.client, order));
    EXPECT_TRUE(w.client.pendingFactionAttacks.empty());
}

TEST(IsHostilePilot, SquadLayerArenaAndForce) {
    // The rows fix what outranks what. Being the own pilot, id 77, beats force; force beats a
    // secure layer; a shared squad beats a contested layer and the training arena; escort mode
    // beats a hostile layer. Equal squad numbers protect only when they name a squad: 0 with 0 and
    // 10000 with 10000 both stay hostile in a contested layer.
    const HostilityCase cases[] = {
        {"secure layer", 0, 0, 0, 0, 5, false, 0, false},
        {"contested layer", 2, 0, 0, 0, 5, false, 0, true},
        {"hostile layer", 5, 0, 0, 0, 5, false, 0, true},
        {"no layer", 7, 0, 0, 0, 5, false, 0, false},
        {"forced in a secure layer", 0, 0, 0, 0, 5, true, 0, true},
        {"own pilot even when forced", 2, 0, 0, 0, 77, true, 0, false},
        {"own squad", 2, 12, 0, 0, 5, false, 12, false},
        {"a squad number of 10000 or more is no squad", 2, 10000, 0, 0, 5, false, 10000, true},
        {"training arena in a secure layer", 0, 0, 0, 1, 5, false, 3, true},
        {"training arena spares the own squad", 0, 3, 0, 1, 5, false, 3, false},
        {"escort mission", 5, 0, 1, 1, 5, false, 0, false},
    };
    for (const HostilityCase& c : cases) {
        ModuleWorld w;
        w.client.currentZoneKind = c.layer;
        w.net().ownSquadNumber = c.ownSquad;
        w.net().ownPilotId = 77;
        w.client.escortMode = c.escort;
        w.client.trainingArenaActive = c.arena;
        EXPECT_EQ(isHostilePilot(&w.client, c.pilot, c.force, c.squad), c.hostile) << c.name;
    }
}

TEST(IsMarkedHostileInZone, ActiveJurisdictionOfTheCurrentInstance) {
    ModuleWorld w;
    w.client.zoneInstanceId = 0x0A0B0C0D;
    EXPECT_FALSE(isMarkedHostileInZone(&w.client));
    JurisdictionStatusImage& s = w.net().jurisdictionStatus;
    // The instance 0x0A0B0C0D, lowest byte first, in bytes 12 to 15. The answer is true only while
    // the record is present, byte 40 is set and this number equals the client's; the checks at the
    // end break byte 40 and then the instance.
    s[12] = 0x0D;
    s[13] = 0x0C;
    s[14] = 0x0B;
    s[15] = 0x0A;
    s[40] = 1;
    w.net().jurisdictionPresent = 1;
    EXPECT_TRUE(isMarkedHostileInZone(&w.client));
    s[40] = 0;
    EXPECT_FALSE(isMarkedHostileInZone(&w.client));
    s[40] = 1;
    w.client.zoneInstanceId = 1;
    EXPECT_FALSE(isMarkedHostileInZone(&w.client));
}

// The own-ship state the client holds: its zone instance and lock entries of {id, kind, seconds}.
struct HeldLock {
    uint32_t id;
    uint8_t kind;
    float seconds;
};
// Writes the instance number at byte 12 and the entries from byte 64 on, nine bytes each: id in 4,
// kind in 1, seconds in 4. A second entry thus starts at 73. The copies go through memcpy because
// fields packed this way need not be aligned.
void holdOwnShipState(GameClient& c, uint32_t instance, const std::vector<HeldLock>& locks,
                      float age) {
    OwnShipStateImage& state = c.ownShipState;
    std::memcpy(state.data() + 12, &instance, 4);
    size_t at = 64;
    for (const HeldLock& lock : locks) {
        std::memcpy(state.data() + at, &lock.id, 4);
        state[at + 4] = lock.kind;
        std::memcpy(state.data() + at + 5, &lock.seconds, 4);
        at += 9;
    }
    c.ownShipStateAge = age;
}

TEST(LockSecondsRemaining, FromTheServersLockEntriesLessTheirAge) {
    constexpr uint32_t kZone = 40;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A listed lock has its entry's seconds less the state's age left: 3.0 - 1.25 = 1.75. With 1.0
    // s and an age of 4.0 the difference is -3.0, but the answer stops at 0.1, because age alone
    // never completes a lock; the entry itself has to be 0, negative or NaN.
    struct Case {
        const char* name;
        uint8_t online, wreckageField;
        uint32_t stateInstance;
        std::vector<HeldLock> locks;
        float age;
        ContactRef ref;
        // The marker is replaced in the loop by the time read from the ship's own record, so the
        // table does not depend on the hull's numbers.
        float expected;  // -1: the ship's whole acquisition time
    } cases[] = {
        {"offline locks hold at once", 0, 0, kZone, {{5, 0, 3.0f}}, 0.0f, {5, 0}, 0.0f},
        {"the wreckage field's locks are the client's",
         1,
         1,
         kZone,
         {{5, 0, 3.0f}},
         0.0f,
         {5, 0},
         0.0f},
        {"a listed lock counts down",
         1,
         0,
         kZone,
         {{9, 1, 0.0f}, {5, 0, 3.0f}},
         1.25f,
         {5, 0},
         1.75f},
        {"never below 0.1 s before the server says so",
         1,
         0,
         kZone,
         {{5, 0, 1.0f}},
         4.0f,
         {5, 0},
         0.1f},
        {"an entry of 0 s holds", 1, 0, kZone, {{5, 0, 0.0f}}, 0.0f, {5, 0}, 0.0f},
        {"a negative entry holds", 1, 0, kZone, {{5, 0, -2.0f}}, 0.0f, {5, 0}, 0.0f},
        {"a NaN entry holds", 1, 0, kZone, {{5, 0, nan}}, 0.0f, {5, 0}, 0.0f},
        {"the same id of another kind is not listed",
         1,
         0,
         kZone,
         {{5, 0, 0.0f}},
         0.0f,
         {5, 1},
         -1.0f},
        {"a state of another zone instance lists nothing",
         1,
         0,
         kZone + 1,
         {{5, 0, 0.0f}},
         0.0f,
         {5, 0},
         -1.0f},
        {"an unlisted contact takes the whole time", 1, 0, kZone, {}, 0.0f, {5, 0}, -1.0f},
    };
    for (const Case& c : cases) {
        ModuleWorld w;
        w.client.networkStarted = c.online;
        w.client.inAlienWreckageField = c.wreckageField;
        w.client.zoneInstanceId = kZone;
        holdOwnShipState(w.client, c.stateInstance, c.locks, c.age);
        ShipRecord record;
        const float whole = buildActiveShipRecord(&w.client, record).targetAcquisitionTime();
        // If the whole time were 0, the rows marked -1 could not be told from locks that already
        // hold.
        ASSERT_GT(whole, 0.0f);
        EXPECT_FLOAT_EQ(lockSecondsRemaining(&w.client, c.ref),
                        c.expected < 0.0f ? whole : c.expected)
            << c.name;
    }
}

TEST(WeaponsAssignedTo, WeaponTargetsOrMiningLasersOnARock) {
    ModuleWorld w;
    // A rock is counted through miningLasers and other kinds through weaponTargets: lasers 2 and 9
    // give 2 for rock 7, and slots 0 and 5 give 2 for machine ship 7. Slot 21 holds the same id
    // with another kind and counts only for the pilot.
    w.client.weaponTargets[0] = {7, kContactMachineShip};
    w.client.weaponTargets[5] = {7, kContactMachineShip};
    w.client.weaponTargets[21] = {7, kContactPilot};
    w.client.weaponTargets[3] = {7, kContactAsteroid};  // weapons do not count on a rock
    w.client.miningLasers[2].asteroidId = 7;
    w.client.miningLasers[9].asteroidId = 7;
    w.client.miningLasers[10].asteroidId = 8;
    // Id 0 stands for no contact, so both rows with it expect 0 and idle slots are not counted as
    // assigned.
    const struct {
        ContactRef ref;
        int32_t count;
    } cases[] = {
        {{7, kContactMachineShip}, 2}, {{7, kContactPilot}, 1},       {{7, kContactAsteroid}, 2},
        {{8, kContactAsteroid}, 1},    {{8, kContactMachineShip}, 0}, {{7, kContactContainer}, 0},
        {{0, kContactAsteroid}, 0},    {{0, kContactMachineShip}, 0},
    };
    // The unary plus prints the kind as a number; a uint8_t would be streamed as a character.
    for (const auto& c : cases)
        EXPECT_EQ(weaponsAssignedTo(&w.client, c.ref), c.count) << c.ref.id << "/" << +c.ref.kind;
}

}  // namespace
}  // namespace halcyra
