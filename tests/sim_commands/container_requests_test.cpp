/*
 * Exercises opening a salvage container, paging through its rows and taking them. Offline, or
 * inside the wreckage field, the client writes the answer itself into localContainerContents;
 * online it sends a ContainerRequest and waits. Both ways leave a sequence number in
 * containerRequestPending, and online a new request is held back until that is 0 again. Tests go
 * offline by default and must call goOnline before changing network state, since it sets the zone
 * active. Picking up loose items through collectPickup is tested here as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "sim/station_steps/cargo_capacity.h"
#include "sim/zones/container_requests.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

constexpr int32_t kContainerId = 77;

struct ContainerRequests : CommandClient {
    void SetUp() override {
        CommandClient::SetUp();
        client.containerPanelId = kContainerId;
        client.localZoneInstance = 31;
    }
    // A salvage container at (x, 0) holding `loot`.
    LocalPickup& placeContainer(float x, std::vector<LocalPickup> loot) {
        LocalPickup box = lootEntry(kContainerId, 12, 1);
        box.x = x;
        client.localPickups.push_back(box);
        client.containerContents[kContainerId] = std::move(loot);
        // The stored element and not the local copy, so a test can watch its active flag change
        // when the container empties.
        return client.localPickups.back();
    }
    const ContainerContentsImage& answer() const { return client.localContainerContents; }
    // The text follows the header and twelve row slots: 27 + 12 * 41 = 519. It is read up to its
    // terminating zero.
    std::string answerText() const {
        return std::string(reinterpret_cast<const char*>(answer().data() + 519));
    }
    // An ALLOY load that leaves `room` (below 1000) thousandths free: every capacity unit but the
    // last is full, and the last lacks `room`.
    void leaveAlloyRoom(int32_t room) {
        // Capacity is in whole units and the load in thousandths. With 20 units and a room of 60
        // the load is 19 * 1000 + 940 = 19940. Capacity is read before the load is set because the
        // load uses it up, and it must be at least 1 or the amount could turn negative.
        const int64_t capacity = freeCargoCapacityNow(&client);
        ASSERT_GE(capacity, 1);
        client.resourceAmounts[0] = static_cast<int32_t>((capacity - 1) * 1000 + (1000 - room));
    }
};

// The ship is at the origin, so 1001 is just too far, while the next test reaches 999. The header
// is filled in even on failure: sequence at 8, zone instance at 12, container at 16.
TEST_F(ContainerRequests, AContainerOutOfReachAnswersWithNoRowsAndNoSuccess) {
    placeContainer(1001.0f, {lootEntry(5, 4, 300)});
    openContainer(&client, 0, 0);
    EXPECT_EQ(u32At(answer(), 8), 1u) << "sequence";
    EXPECT_EQ(u32At(answer(), 12), 31u) << "zone instance";
    EXPECT_EQ(u32At(answer(), 16), static_cast<uint32_t>(kContainerId));
    EXPECT_EQ(answer()[24], 0) << "rows";
    EXPECT_EQ(answer()[25], 0) << "success";
    EXPECT_EQ(client.containerRequestPending, 1u) << "the local answer's sequence is awaited";
}

TEST_F(ContainerRequests, APageViewListsTheLootTwelveRowsAPage) {
    std::vector<LocalPickup> loot;
    for (int32_t i = 1; i <= 14; ++i)
        loot.push_back(lootEntry(100 + i, 5, 1000 * i));
    loot.push_back(itemEntry(200, 30, 87));
    placeContainer(999.0f, loot);

    // Pages count from 0. Of the 15 rows, page 0 holds 12 and page 1 the last three, so the item,
    // added last, is the third row here. A row id of 0 means looking without taking.
    transferContainerLocally(&client, 1, 0);
    EXPECT_EQ(answer()[25], 1);
    EXPECT_EQ(u16At(answer(), 20), 1) << "page";
    EXPECT_EQ(answer()[22], 15) << "total rows";
    ASSERT_EQ(answer()[24], 3);
    const size_t third = 27 + 2 * 41;
    EXPECT_EQ(u32At(answer(), third), 200u);
    EXPECT_EQ(answer()[third + 12], 9) << "pickup kind";
    EXPECT_EQ(answer()[third + 14], 30) << "item kind";
    EXPECT_EQ(answer()[third + 15], 87) << "quality";
    EXPECT_EQ(answer()[third + 17], 0x34);
    EXPECT_EQ(answer()[third + 18], 0x12) << "reactor load";
    EXPECT_EQ(answer()[third + 26], 8) << "last parameter";
    EXPECT_EQ(answer()[third + 27], 0x40) << "item flags";
    EXPECT_EQ(answer()[third + 13], 1) << "the row's flag keeps its default";
    EXPECT_TRUE(answerText().empty());

    // The last page is 1, so 9 is brought down to it instead of giving an empty answer.
    transferContainerLocally(&client, 9, 0);
    EXPECT_EQ(answer()[20], 1) << "a page past the end shows the last one";
    EXPECT_EQ(u32At(answer(), 8), 2u) << "every answer has a new sequence";
}

TEST_F(ContainerRequests, TakingTheLastEntryEmptiesTheContainerWithABlast) {
    LocalPickup& box = placeContainer(200.0f, {lootEntry(5, 4, 300)});
    const size_t blasts = client.blastRings.size();
    transferContainerLocally(&client, 0, 5);
    EXPECT_EQ(answerText(), "Transferred to ship");
    EXPECT_EQ(answer()[24], 0);
    EXPECT_EQ(box.active, 0);
    EXPECT_EQ(client.blastRings.size(), blasts + 1);
    EXPECT_EQ(client.resourceAmounts[1], 300);
    EXPECT_EQ(client.noticeText, "COLLECTED 300 RESOURCE UNITS");
}

TEST_F(ContainerRequests, ARowThatDoesNotFitStaysInTheContainer) {
    LocalPickup& box = placeContainer(0.0f, {lootEntry(5, 0, 300), lootEntry(6, 4, 10)});
    // No thousandth is free, so the 300 of row 5 can't go in. Both rows stay and the container
    // remains active.
    leaveAlloyRoom(0);
    transferContainerLocally(&client, 0, 5);
    EXPECT_EQ(answerText(), "NOT ENOUGH CARGO SPACE");
    EXPECT_EQ(answer()[24], 2);
    EXPECT_EQ(box.active, 1);
    EXPECT_EQ(client.noticeText, "CARGO HOLD FULL");
}

// A kind 8 pickup is worth 100 ALLOY. With room for 60 it turns into an ordinary ALLOY pickup,
// kind 0, holding the other 40. The result is false because something is left to collect, even
// though the load did grow.
TEST_F(ContainerRequests, AMegaAlloyPickupTakesWhatFitsAndKeepsTheRest) {
    leaveAlloyRoom(60);
    const int32_t before = client.resourceAmounts[0];
    LocalPickup mega = lootEntry(1, 8, 1);
    EXPECT_FALSE(collectPickup(&client, mega));
    EXPECT_EQ(client.resourceAmounts[0], before + 60);
    EXPECT_EQ(mega.kind, 0);
    EXPECT_EQ(mega.amount, 40);
    EXPECT_EQ(mega.active, 1);
    EXPECT_EQ(client.noticeText, "COLLECTED 60 RESOURCE UNITS");
}

TEST_F(ContainerRequests, LargeAmountsAreCountedWithSeparators) {
    LocalPickup ore = lootEntry(1, 6, 2500);
    EXPECT_TRUE(collectPickup(&client, ore));
    EXPECT_EQ(client.resourceAmounts[3], 2500);
    EXPECT_EQ(ore.active, 0);
    EXPECT_EQ(client.noticeText, "COLLECTED 2,500 RESOURCE UNITS");
}

TEST_F(ContainerRequests, UpgradePickupsChargeTheShipOrItsGuns) {
    struct Case {
        int32_t kind;
        const char* text;
        uint32_t powerUp;
    };
    const Case cases[] = {{3, "SHIELD +45", 0}, {1, "SCATTER WEAPON", 1}, {2, "RAPID WEAPON", 2}};
    for (const Case& c : cases) {
        // Reset for each case, as the one before leaves its effects on the same ship. The shield
        // pickup's 45 is cut to the missing 10, and it also adds 12 hull, which the notice doesn't
        // mention.
        ZoneEntity& own = client.entities[0];
        own.shields = client.shipMaxima.maxShields - 10.0f;
        own.hull = 50.0f;
        own.powerUpKind = 0;
        own.powerUpTime = 0;
        const size_t sparks = client.sparks.size();
        LocalPickup p = lootEntry(1, c.kind, 1);
        EXPECT_TRUE(collectPickup(&client, p)) << c.text;
        EXPECT_EQ(p.active, 0) << c.text;
        EXPECT_EQ(client.noticeText, c.text);
        EXPECT_EQ(client.sparks.size(), sparks + 14) << c.text;
        if (c.powerUp == 0) {
            EXPECT_EQ(own.shields, client.shipMaxima.maxShields) << "capped at the maximum";
            EXPECT_EQ(own.hull, 62.0f);
        } else {
            EXPECT_EQ(own.powerUpKind, c.powerUp) << c.text;
            EXPECT_EQ(own.powerUpTime, 22.0f) << c.text;
        }
    }
}

TEST_F(ContainerRequests, AnItemGoesIntoTheCargoUnlessTheHoldIsFull) {
    LocalPickup item = itemEntry(1, 30, 87);
    ASSERT_TRUE(collectPickup(&client, item));
    ASSERT_EQ(client.cargoEntries.size(), 1u);
    EXPECT_EQ(client.cargoEntries[0].kind, 30);
    EXPECT_EQ(client.cargoEntries[0].present, 1);
    EXPECT_EQ(client.cargoEntries[0].reactorLoad, 0x1234);

    // A 51st stack is refused and the item stays where it was.
    ItemRecord filler;
    filler.kind = 30;
    // The fillers are not marked present, yet the 50 entries still fill the list.
    filler.present = 0;
    client.cargoEntries.assign(50, filler);
    LocalPickup another = itemEntry(2, 30, 50);
    EXPECT_FALSE(collectPickup(&client, another));
    EXPECT_EQ(client.cargoEntries.size(), 50u);
    EXPECT_EQ(client.noticeText, "CARGO HOLD FULL");
}

TEST_F(ContainerRequests, OnlineAPageOrARowIsAskedOfTheServer) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    openContainer(&client, 2, 0);
    ASSERT_NE(client.containerRequestPending, 0u);
    const auto sent = link.received(MessageType::ContainerRequest, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The request carries the pending number, so the answer can be matched to it. Row id at 20,
    // take flag at 24 and page at 25 tell a view from a take.
    EXPECT_EQ(u32At(sent[0], 8), client.containerRequestPending);
    EXPECT_EQ(u32At(sent[0], 12), kCommandZoneInstance);
    EXPECT_EQ(u32At(sent[0], 16), static_cast<uint32_t>(kContainerId));
    EXPECT_EQ(u32At(sent[0], 20), 0u);
    EXPECT_EQ(sent[0][24], 0) << "a page view takes nothing";
    EXPECT_EQ(u16At(sent[0], 25), 2);

    openContainer(&client, 0, 9);
    EXPECT_EQ(link.received(MessageType::ContainerRequest, 1).size(), 1u)
        << "nothing while an answer is awaited";
    // Stands in for the arrival of the answer; without it the next call would send nothing.
    client.containerRequestPending = 0;
    openContainer(&client, 0, 9);
    const auto take = link.received(MessageType::ContainerRequest, 2);
    ASSERT_EQ(take.size(), 2u);
    EXPECT_EQ(u32At(take[1], 20), 9u);
    EXPECT_EQ(take[1][24], 1) << "a row id takes it";
    EXPECT_EQ(client.containerRequestRow, 9u);
}

TEST_F(ContainerRequests, OneBurstTakeAtATime) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    // The server's contents of the shown container hold a BURST row with id 9.
    ContainerContentsImage& shown = net.containerContents;
    // The client finds out what row 9 is from the contents on show. Kind 13, at offset 12 of the
    // first row, marks it as BURST.
    putU32(shown, 16, kContainerId);
    shown[24] = 1;
    putU32(shown, 27, 9);
    shown[27 + 12] = 13;

    openContainer(&client, 0, 9);
    const uint32_t first = client.containerRequestPending;
    ASSERT_NE(first, 0u);
    EXPECT_EQ(client.burstTakeRequestId, first);
    EXPECT_EQ(client.containerTakeIsBurst, 1);

    // Clearing the pending number alone doesn't allow another BURST take, because
    // burstTakeRequestId is still set. The refused call must leave the pending number and row at
    // 0, or the panel would wait for an answer to a request that was not sent.
    client.containerRequestPending = 0;  // the answer came, the BURST award did not yet
    client.containerRequestRow = 0;
    openContainer(&client, 0, 9);
    EXPECT_EQ(client.containerRequestPending, 0u);
    EXPECT_EQ(client.containerRequestRow, 0u);
    EXPECT_EQ(link.received(MessageType::ContainerRequest, 1).size(), 1u);
}

TEST_F(ContainerRequests, AnUnsentRequestStopsTakeAllAndSaysSo) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    // The connection stays up, but without an active zone the request can't go out. Take-all is
    // switched off with it, and both texts report the failure.
    net.zoneActive = 0;
    client.containerTakeAll = 1;
    openContainer(&client, 0, 0);
    EXPECT_EQ(client.containerRequestPending, 0u);
    EXPECT_EQ(client.containerTakeAll, 0);
    EXPECT_EQ(client.containerStatusText, "CONTAINER LINK UNAVAILABLE");
    EXPECT_EQ(client.noticeText, "CONTAINER LINK UNAVAILABLE");
}

TEST_F(ContainerRequests, InsideTheWreckageFieldTheClientAnswersItself) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    // This flag outweighs the live connection. The loot has to be placed on the client, which
    // answers from its own contents and sends nothing.
    client.inAlienWreckageField = 1;
    placeContainer(0.0f, {lootEntry(5, 4, 300)});
    openContainer(&client, 0, 0);
    EXPECT_EQ(answer()[24], 1);
    EXPECT_EQ(client.containerRequestPending, u32At(answer(), 8));
    EXPECT_TRUE(link.received(MessageType::ContainerRequest, 0).empty());
}

}  // namespace
}  // namespace halcyra
