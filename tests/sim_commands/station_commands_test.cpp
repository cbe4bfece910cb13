/*
 * Drives the player's station requests through a client fixture and checks both ends: the fields
 * the client changes at once and the bytes that reach a ServerLink. A test goes online if it needs
 * a link, sets the dock or board state, issues the request and reads the message back at fixed
 * offsets. For stores, bookmarks and depot requests the id at byte 8 has to match the one the
 * client keeps. Without a link, bookmark and depot calls leave that id at 0 and set a status text,
 * while mining lasers are then run by the client itself.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "rules/item_kinds.h"
#include "sim/commands/player_requests.h"
#include "tests/sim_commands/command_fixture.h"
#include "tests/station_depot/depot_board_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

constexpr uint8_t kResourceDepotSite = 8;

using StationCommands = CommandClient;

TEST_F(StationCommands, TheHangarIsOnlyReachedOnlineAtABerth) {
    struct Case {
        const char* name;
        uint8_t escort;
        uint8_t docked;
        uint8_t silent;
        const char* notice;
    };
    // The link is up in these rows, so the ship's state causes the refusal. The silent row has the
    // same state as the in-flight one and differs just in its argument, which suppresses the berth
    // notice.
    const Case cases[] = {
        {"escort", 1, 1, 0, "ESCORT LOADOUTS ARE MISSION ONLY"},
        {"in flight", 0, 0, 0, "ONLINE HANGAR BERTH REQUIRED"},
        {"silent", 0, 0, 1, ""},
    };
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    for (const Case& c : cases) {
        client.nexusDockPoint = {0.0f, 0.0f};
        client.escortMode = c.escort;
        client.docked = c.docked;
        client.noticeText.clear();
        // The three flags are, in order, exit after the store, silent, and sign out after the
        // store. Exit is asked for here to show that a refused store leaves no exit behind.
        storeShipInHangar(&client, true, c.silent, false);
        EXPECT_EQ(client.noticeText, c.notice) << c.name;
        EXPECT_EQ(client.hangarStoreInFlight, 0) << c.name;
        EXPECT_EQ(client.exitAfterHangarStore, 0) << c.name;
    }
    client.escortMode = 0;
    client.networkStarted = 0;
    dockAtNexus();
    storeShipInHangar(&client, false, false, false);
    EXPECT_EQ(client.noticeText, "ONLINE HANGAR BERTH REQUIRED") << "offline";
    // One look covers the loop and the offline call, because received returns the messages of a
    // type gathered so far, not just new ones.
    EXPECT_TRUE(link.received(MessageType::HangarStoreShip, 0).empty());
}

TEST_F(StationCommands, AStoreWaitsForTheRestoredShipToBeConfirmed) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    dockAtNexus();
    // A nonzero value means a restored ship record still awaits the server. The store is held
    // back, but the retry flag and the wish to sign out are both kept.
    client.pendingShipRecordAck = 0x55;
    storeShipInHangar(&client, false, false, true);
    EXPECT_EQ(client.hangarStoreRetry, 1);
    EXPECT_EQ(client.signOutAfterHangarStore, 1);
    EXPECT_EQ(client.hangarStoreInFlight, 0);
    EXPECT_TRUE(link.received(MessageType::HangarStoreShip, 0).empty());
}

TEST_F(StationCommands, AStoreSendsTheActiveShipAndWaitsForTheAnswer) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    dockAtNexus();
    // Set beforehand so that the check below shows a successful send clearing an earlier retry.
    client.hangarStoreRetry = 1;
    storeShipInHangar(&client, true, false, false);
    ASSERT_NE(client.hangarStoreRequestId, 0u);
    EXPECT_EQ(client.hangarStoreInFlight, 1);
    EXPECT_EQ(client.hangarStoreRetry, 0);
    EXPECT_FLOAT_EQ(client.hangarStoreTimer, 8.0f);
    EXPECT_EQ(client.exitAfterHangarStore, 1);
    EXPECT_EQ(client.noticeText, "SECURING SHIP IN HANGAR");
    const auto sent = link.received(MessageType::HangarStoreShip, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(u32At(sent[0], 8), client.hangarStoreRequestId);
    EXPECT_EQ(sent[0].size(), 1390u);

    client.noticeText.clear();
    // The first store is still in flight, as no answer has been given, so this call returns
    // without sending or announcing anything.
    storeShipInHangar(&client, false, false, false);
    EXPECT_TRUE(client.noticeText.empty()) << "one store at a time";
}

TEST_F(StationCommands, AStoreThatCannotBeSentIsRetriedOnlyWhenSilent) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    dockAtNexus();
    net.connection = transport::kInvalidConnection;  // online, but the link has gone
    // Silent does not hide this notice, unlike the berth one; it decides whether the client tries
    // again. The loud pass must leave the retry flag at 0 before the silent pass sets it to 1.
    for (const bool silent : {false, true}) {
        client.noticeText.clear();
        storeShipInHangar(&client, true, silent, false);
        EXPECT_EQ(client.hangarStoreRequestId, 0u);
        EXPECT_EQ(client.hangarStoreFailed, 1);
        EXPECT_EQ(client.hangarStoreRetry, silent ? 1 : 0);
        EXPECT_EQ(client.hangarStoreInFlight, 0);
        EXPECT_EQ(client.exitAfterHangarStore, 0) << "nothing follows a store never sent";
        EXPECT_EQ(client.noticeText, "UNABLE TO CONTACT HANGAR");
    }
}

TEST_F(StationCommands, BookmarksSyncWithADeadline) {
    auto request = defaultMessageImage<MessageType::BookmarkRequest>();
    client.clientClock = 10.0f;
    syncBookmarks(&client, request);
    EXPECT_EQ(client.bookmarkSaveStatus.requestId, 0u);
    // The deadline is the client clock plus 8, so 10 gives 18. It is set even though nothing could
    // be sent.
    EXPECT_FLOAT_EQ(client.bookmarkSaveStatus.deadline, 18.0f);
    EXPECT_EQ(client.bookmarkSaveStatus.text, "Waypoint link unavailable");

    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    syncBookmarks(&client, request);
    ASSERT_NE(client.bookmarkSaveStatus.requestId, 0u);
    EXPECT_EQ(client.bookmarkSaveStatus.text, "Synchronizing pilot bookmarks...");
    // The id goes into a copy, so the same image can be passed again, as this test does with its
    // second sync.
    EXPECT_EQ(u32At(request, 8), 0u) << "the caller's image is left as it was";
    const auto sent = link.received(MessageType::BookmarkRequest, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(u32At(sent[0], 8), client.bookmarkSaveStatus.requestId);
    EXPECT_EQ(sent[0][12], 0) << "fetch all";
}

struct DepotCommands : CommandClient {
    void SetUp() override {
        CommandClient::SetUp();
        placeSite(61, kResourceDepotSite, 100.0f, 0.0f, 400.0f);
        // Requests 1000-1002 with 10, 20 and 30 delivered; the claim 1003 with 40.
        board = depotBoard(61, 0, 5000, kCommandZoneInstance);
        for (size_t i = 0; i < 3; ++i)
            putBoardRequest(board, i,
                            {1000 + i, 500, 100, static_cast<uint32_t>(10 * (i + 1)), 0, 0, 0}, 61);
        putBoardClaim(board, {1003, 500, 9000, 61, 100, 40, 0, 0});
    }
    // Built by SetUp but not yet given to the client. Tests that need the depot list pass it on
    // through holdBoard.
    ForgeJobStatusMessage board{};
};

TEST_F(DepotCommands, ClaimsWaitForTheDepotList) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    // Index 0 would name a valid request on the board, so the missing list is what stops the
    // claim.
    requestDepotTransfer(&client, 1, 0);
    EXPECT_EQ(client.depotRequestPending, 0u);
    EXPECT_TRUE(link.received(MessageType::DepotRequest, 0).empty());
}

TEST_F(DepotCommands, EachModeSendsItsEntry) {
    struct Case {
        const char* name;
        uint8_t mode;
        int32_t index;
        uint64_t request;
        uint32_t amount;
    };
    // For a claim the index picks the board row: index 1 gives request 1001 and its 20 delivered.
    // Deliver and abandon take id 1003 and amount 40 from the active claim, so their index is -1.
    // A refresh names no entry and sends zeros.
    const Case cases[] = {
        {"refresh", 0, -1, 0, 0},
        {"claim the second", 1, 1, 1001, 20},
        {"deliver to the claim", 2, -1, 1003, 40},
        {"abandon the claim", 3, -1, 1003, 40},
    };
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    holdBoard(client, board);
    size_t count = 0;
    for (const Case& c : cases) {
        // No answer arrives to clear the pending id, and a request made while it is set is
        // dropped, so it is cleared by hand between rows.
        client.depotRequestPending = 0;
        requestDepotTransfer(&client, c.mode, c.index);
        ASSERT_NE(client.depotRequestPending, 0u) << c.name;
        EXPECT_FLOAT_EQ(client.depotRequestTimer, 15.0f);
        const auto sent = link.received(MessageType::DepotRequest, ++count);
        ASSERT_EQ(sent.size(), count) << c.name;
        const auto& m = sent.back();
        EXPECT_EQ(u32At(m, 8), client.depotRequestPending) << c.name;
        EXPECT_EQ(u32At(m, 16), 61u) << c.name;
        EXPECT_EQ(m[20], c.mode) << c.name;
        // The id follows the one-byte mode at 20, so it fills bytes 21 to 28, just before the
        // amount at 29. memcpy reads it without needing alignment.
        uint64_t request = 0;
        std::memcpy(&request, m.data() + 21, 8);
        EXPECT_EQ(request, c.request) << c.name;
        EXPECT_EQ(u32At(m, 29), c.amount) << c.name;
    }
    requestDepotTransfer(&client, 0, -1);
    EXPECT_EQ(link.received(MessageType::DepotRequest, count).size(), count)
        << "nothing while a request is pending";
}

TEST_F(DepotCommands, AnUnsentRequestSaysTheLinkIsNotReady) {
    holdBoard(client, board);
    // The board has rows 0 to 2, so index 3 is turned away before the link is looked at; otherwise
    // the link text would already appear here.
    requestDepotTransfer(&client, 1, 3);
    EXPECT_TRUE(client.depotStatusText.empty()) << "no fourth request: nothing is asked";
    requestDepotTransfer(&client, 0, -1);
    EXPECT_EQ(client.depotRequestPending, 0u);
    EXPECT_EQ(client.depotStatusText, "DEPOT LINK NOT READY");
}

TEST_F(StationCommands, SquadNumbersAreFourDigitsChangedAtTheNexus) {
    struct Case {
        const char* name;
        const char* digits;
        uint8_t atNexus;
        const char* editText;
        uint8_t invalid;
    };
    // The client is offline throughout, yet the link text appears just in the last row: the digits
    // are judged first, then the berth, then the link.
    const Case cases[] = {
        {"three digits", "123", 1, "ENTER FOUR DIGITS · 0000 = SOLO", 1},
        {"a letter", "12A4", 1, "ENTER FOUR DIGITS · 0000 = SOLO", 1},
        {"five digits", "12345", 1, "ENTER FOUR DIGITS · 0000 = SOLO", 1},
        {"in flight", "1234", 0, "FULL NEXUS DOCKING REQUIRED", 1},
        {"link down", "1234", 1, "SQUAD LINK FAILED", 1},
    };
    for (const Case& c : cases) {
        client.squadNumberText = c.digits;
        client.squadNumberField.invalid = 0;
        client.squadEditText.clear();
        client.docked = c.atNexus;
        client.nexusDockPoint = c.atNexus ? WorldPoint{0, 0} : WorldPoint{5000, 5000};
        requestSquadChange(&client);
        EXPECT_EQ(client.squadEditText, c.editText) << c.name;
        EXPECT_EQ(client.squadNumberField.invalid, c.invalid) << c.name;
    }
}

TEST_F(StationCommands, FourZerosLeaveTheSquad) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    dockAtNexus();
    client.squadDialogOpen = 1;
    client.squadNumberText = "0000";
    requestSquadChange(&client);
    EXPECT_EQ(client.squadDialogOpen, 0);
    EXPECT_EQ(client.noticeText, "SQUAD CHANGE REQUESTED");
    const auto sent = link.received(MessageType::SquadChange, 1);
    ASSERT_EQ(sent.size(), 1u);
    // Four zeros travel as the number 0 in two bytes at 12, which puts the zone instance at 14.
    EXPECT_EQ(u16At(sent[0], 12), 0);
    EXPECT_EQ(u32At(sent[0], 14), kCommandZoneInstance);
}

struct MiningCommands : CommandClient {
    void SetUp() override {
        CommandClient::SetUp();
        // miningLasers shares its index with moduleSlots. The gap between 1 and 3 shows that the
        // slot number counts, not the position among the lasers.
        for (size_t slot : {size_t{1}, size_t{3}}) {
            client.moduleSlots[slot].kind = kind::MiningLasers;
            client.moduleSlots[slot].present = 1;
        }
    }
};

TEST_F(MiningCommands, OfflineLasersAreAssignedAndReleasedHere) {
    // The first flag chooses assign or release, the second one laser or all idle ones. With the
    // second false, the lowest idle slot, 1, is taken and 3 is left alone.
    assignMiningLasers(&client, 40, true, false);
    EXPECT_EQ(client.miningLasers[1].asteroidId, 40u) << "the first idle laser";
    EXPECT_EQ(client.miningLasers[3].asteroidId, 0u);
    EXPECT_EQ(client.pendingMiningTarget, 40u);

    // A reset of the laser would lose this 7, so its survival through the next two calls shows
    // that slot 1 was not started again.
    client.miningLasers[1].progress = 7.0f;
    assignMiningLasers(&client, 40, true, false);
    EXPECT_EQ(client.miningLasers[1].progress, 7.0f) << "already mined: nothing more";
    EXPECT_EQ(client.miningLasers[3].asteroidId, 0u);

    assignMiningLasers(&client, 40, true, true);
    EXPECT_EQ(client.miningLasers[1].progress, 7.0f) << "the same target keeps its work";
    EXPECT_EQ(client.miningLasers[3].asteroidId, 40u);

    // The release stops both lasers on 40 even though the flag for all is false.
    assignMiningLasers(&client, 40, false, false);
    EXPECT_EQ(client.miningLasers[1].asteroidId, 0u);
    EXPECT_EQ(client.miningLasers[1].progress, 0.0f);
    EXPECT_EQ(client.miningLasers[3].asteroidId, 0u);
    EXPECT_EQ(client.pendingMiningTarget, 0u);
}

TEST_F(MiningCommands, NoIdleLaserIsReported) {
    // Both lasers work on other asteroids, so neither is idle and neither counts as already mining
    // 40.
    client.miningLasers[1].asteroidId = 8;
    client.miningLasers[3].asteroidId = 9;
    assignMiningLasers(&client, 40, true, false);
    EXPECT_EQ(client.noticeText, "MINING LINK OR LASER NOT READY");
    EXPECT_EQ(client.pendingMiningTarget, 0u);
}

TEST_F(MiningCommands, NothingWhileMiningIsUnavailable) {
    // Idle lasers are present, so being docked is what stops the assignment, and it does so
    // without a notice.
    client.docked = 1;
    assignMiningLasers(&client, 40, true, true);
    EXPECT_EQ(client.miningLasers[1].asteroidId, 0u);
    EXPECT_TRUE(client.noticeText.empty());
}

TEST_F(MiningCommands, OnlineTheAssignmentGoesToTheServer) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    client.lockedTargets = {ContactRef{40, 2}};
    client.sentTargetLocks = client.lockedTargets;
    assignMiningLasers(&client, 40, true, true);
    EXPECT_EQ(client.miningLasers[1].asteroidId, 0u) << "the server runs the lasers";
    EXPECT_EQ(client.pendingMiningTarget, 40u);
    const auto sent = link.received(MessageType::MiningAssignment, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(u32At(sent[0], 16), 40u);
    EXPECT_EQ(sent[0][20], 2) << "all lasers";

    client.lockedTargets.clear();
    client.noticeText.clear();
    assignMiningLasers(&client, 41, true, false);
    // The one message found is the earlier one for asteroid 40.
    EXPECT_EQ(link.received(MessageType::MiningAssignment, 1).size(), 1u)
        << "an asteroid that cannot be locked is not mined";
}

}  // namespace
}  // namespace halcyra
