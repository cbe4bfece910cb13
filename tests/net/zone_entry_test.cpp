/*
 * Walks a client through entry into a zone and checks which inputs each stage accepts: layout
 * transfer, layout acknowledgement, baseline transfer, then grant. The fixture hands built
 * transfers and grants straight to the client's inner state, while a server fake at the other end
 * of the link collects the acknowledgements. Tests can therefore compare state fields with what
 * was really sent. The order of the calls is the subject here: a step taken too early is refused,
 * and the pending entry stays open for a valid one. Further tests cover restarted transfers,
 * replaced layouts and deltas against a held revision.
 */
#include "net/messages/zone_entry.h"

#include <gtest/gtest.h>

#include "net/messages/chart_mask.h"
#include "net/network_client_impl.h"
#include "net/wire/wire_fields.h"
#include "tests/support/server_link.h"
#include "tests/support/transfer_chunks.h"
#include "tests/support/transfer_payloads.h"
#include "tests/support/zone_layout_messages.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// The mismatch cases add 1 to these two ids to name another pilot or another instance.
constexpr uint32_t kOwnPilot = 99;
constexpr uint32_t kInstance = kFixtureLayoutInstance;

struct SentAck {
    uint32_t transferId = 0, scope = 0, layoutId = 0;
    uint64_t hash = 0;
    uint8_t kind = 0, status = 0;
};

// Skips the first 8 bytes of the message, then reads 22 bytes: three 32-bit ids, the 64-bit hash
// and two single bytes. The reader moves on with each call, so the statements must keep the order
// of the fields on the wire.
SentAck readAck(std::span<const uint8_t> m) {
    ByteReader in(m.subspan(8));
    SentAck a;
    a.transferId = in.u32();
    a.scope = in.u32();
    a.layoutId = in.u32();
    a.hash = readU64(in);
    a.kind = in.u8();
    a.status = in.u8();
    return a;
}

// A headless client connected to the server fake, with its own pilot logged in.
struct ZoneEntry : ::testing::Test {
    NetworkClient client;
    // Refers into client, so it has to be declared after it: members are initialised in
    // declaration order.
    NetworkClientAccess::State& s = NetworkClientAccess::state(client);
    ServerLink link;

    void SetUp() override {
        std::string error;
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a client
        // without a link.
        ASSERT_TRUE(link.attach(client, &error)) << error;
        s.ownPilotId = kOwnPilot;
    }

    // Builds a finished transfer of kind 0. Scope and layout id come from the layout itself, so
    // the header agrees with the message whichever layout a test passes.
    CompletedTransfer layoutTransfer(uint32_t transferId, uint8_t flags = 0,
                                     const ZoneLayout& layout = fixtureLayout()) {
        return completedTransfer({0, transferId, layout.instanceId, 1000, layout.layoutId, flags},
                                 zoneLayoutMessage(layout));
    }
    // The instance argument reaches just the payload; the header's scope stays kInstance. Another
    // value thus gives a baseline whose contents disagree with its header.
    CompletedTransfer baselineTransfer(uint32_t transferId, uint32_t instance = kInstance) {
        return completedTransfer({1, transferId, kInstance, 1100, kFixtureLayoutId},
                                 baselinePayload(instance, 1100));
    }
    // The defaults match the fixture layout. Tick 1200 is later than the baseline's 1100, so a
    // test can tell which of the two set the newest tick.
    void grant(uint32_t pilot = kOwnPilot, uint32_t instance = kInstance,
               uint32_t layoutId = kFixtureLayoutId) {
        s.receiveZoneEntryGranted(zoneEntryGranted(pilot, instance, 1200, layoutId));
    }
    // Returns the acknowledgements in the order the link lists them. The count is a minimum, so
    // tests that need an exact number check the size as well.
    std::vector<SentAck> acks(size_t atLeast) {
        std::vector<SentAck> out;
        for (const auto& m : link.received(MessageType::TransferAck, atLeast))
            out.push_back(readAck(m));
        return out;
    }
};

TEST_F(ZoneEntry, FourStepsInOrder) {
    const CompletedTransfer layout = layoutTransfer(7);
    s.applyStateTransfer(layout);
    ASSERT_NE(client.zoneLayout(), nullptr);
    // The layout opens the entry by setting the pending instance; the grant below ends it by
    // setting this back to 0.
    EXPECT_EQ(s.pendingInstanceId, kInstance);
    EXPECT_FALSE(client.isZoneActive());

    ASSERT_TRUE(client.acknowledgeZoneLayout(kInstance, kFixtureLayoutId));
    EXPECT_EQ(s.layoutAcknowledged, 1);
    EXPECT_FALSE(client.acknowledgeZoneLayout(kInstance, kFixtureLayoutId)) << "sent only once";

    s.applyStateTransfer(baselineTransfer(8));
    EXPECT_EQ(s.baselineApplied, 1);
    // The baseline is acknowledged while it is being applied, with no call from the test, unlike
    // the layout, which waits for acknowledgeZoneLayout.
    EXPECT_EQ(s.baselineAcknowledged, 1);
    EXPECT_EQ(client.zoneShips().size(), 1u);

    grant();
    EXPECT_TRUE(client.isZoneActive());
    EXPECT_EQ(client.zoneInstanceId(), kInstance);
    EXPECT_EQ(s.pendingInstanceId, 0u);
    EXPECT_EQ(s.newestServerTick, 1200u);

    const auto sent = acks(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].kind, 0);
    EXPECT_EQ(sent[0].status, 0);
    EXPECT_EQ(sent[0].transferId, 7u);
    EXPECT_EQ(sent[0].scope, kInstance);
    EXPECT_EQ(sent[0].layoutId, kFixtureLayoutId);
    // The acknowledgement repeats the hash from the transfer's header, which ties it to the exact
    // layout bytes and not just to the ids.
    EXPECT_EQ(sent[0].hash, layout.head.hash);
    EXPECT_EQ(sent[1].kind, 1);
    EXPECT_EQ(sent[1].status, 0);
    EXPECT_EQ(sent[1].transferId, 8u);
}

// Tries a grant at both early points: before the layout is acknowledged, and after that but before
// the baseline. Neither may clear the pending instance, or the last grant would have nothing to
// complete.
TEST_F(ZoneEntry, GrantBeforeTheBaselineAcknowledgementIsDropped) {
    s.applyStateTransfer(layoutTransfer(7));
    grant();
    EXPECT_FALSE(client.isZoneActive());
    ASSERT_TRUE(client.acknowledgeZoneLayout(kInstance, kFixtureLayoutId));
    grant();
    EXPECT_FALSE(client.isZoneActive());
    EXPECT_EQ(s.pendingInstanceId, kInstance);
    s.applyStateTransfer(baselineTransfer(8));
    grant();
    EXPECT_TRUE(client.isZoneActive());
}

TEST_F(ZoneEntry, BaselineBeforeTheLayoutAcknowledgementIsRefusedUnanswered) {
    s.applyStateTransfer(layoutTransfer(7));
    s.applyStateTransfer(baselineTransfer(8));
    EXPECT_EQ(s.baselineApplied, 0);
    EXPECT_TRUE(client.zoneShips().empty());
    ASSERT_TRUE(client.acknowledgeZoneLayout(kInstance, kFixtureLayoutId));
    // A new id, 9, tells this baseline apart from the refused one, 8.
    s.applyStateTransfer(baselineTransfer(9));
    EXPECT_EQ(s.baselineApplied, 1);
    // The acknowledgements go out in order on the reliable channel: the early baseline had none.
    const auto sent = acks(2);
    ASSERT_EQ(sent.size(), 2u);
    // Had transfer 8 been answered, that answer would have gone out before the layout's, and the
    // first kind here would be 1.
    EXPECT_EQ(sent[0].kind, 0);
    EXPECT_EQ(sent[1].kind, 1);
    EXPECT_EQ(sent[1].transferId, 9u);
}

// All steps before the grant are done first, so the one altered detail in each case is the sole
// reason for refusal. The cases share one client, and the matching grant at the end shows that
// none of them disturbed the entry.
TEST_F(ZoneEntry, GrantsThatDoNotMatchAreDropped) {
    s.applyStateTransfer(layoutTransfer(7));
    ASSERT_TRUE(client.acknowledgeZoneLayout(kInstance, kFixtureLayoutId));
    s.applyStateTransfer(baselineTransfer(8));
    struct Case {
        const char* what;
        std::vector<uint8_t> message;
    };
    const Case cases[] = {
        {"another pilot", zoneEntryGranted(kOwnPilot + 1, kInstance, 1200, kFixtureLayoutId)},
        {"another instance", zoneEntryGranted(kOwnPilot, kInstance + 1, 1200, kFixtureLayoutId)},
        {"another layout", zoneEntryGranted(kOwnPilot, kInstance, 1200, kFixtureLayoutId + 1)},
        {"tick 0", zoneEntryGranted(kOwnPilot, kInstance, 0, kFixtureLayoutId)},
        {"one byte short",
         [] {
             auto m = zoneEntryGranted(kOwnPilot, kInstance, 1200, kFixtureLayoutId);
             m.pop_back();
             return m;
         }()},
    };
    for (const Case& c : cases) {
        s.receiveZoneEntryGranted(c.message);
        EXPECT_FALSE(client.isZoneActive()) << c.what;
    }
    grant();
    EXPECT_TRUE(client.isZoneActive());
}

TEST_F(ZoneEntry, ARestartingLayoutTransferSupersedesTheEntry) {
    s.applyStateTransfer(layoutTransfer(7));
    ASSERT_TRUE(client.acknowledgeZoneLayout(kInstance, kFixtureLayoutId));
    s.applyStateTransfer(baselineTransfer(8));
    grant();
    ASSERT_TRUE(client.isZoneActive());

    // The same layout again without the restart flag only replaces the layout.
    ZoneLayout revised = fixtureLayout();
    revised.obstacles[0].radius = 60;
    s.applyStateTransfer(layoutTransfer(9, 0, revised));
    EXPECT_TRUE(client.isZoneActive());
    EXPECT_EQ(client.zoneLayout()->obstacles[0].radius, 60);
    // The layout came from transfer 9, yet the held id stays 7. The next step depends on this: it
    // sends id 7 with the restart flag and must count as the held transfer.
    EXPECT_EQ(s.layoutTransferId, 7u);

    // With the flag and the held transfer id it still only replaces it.
    s.applyStateTransfer(layoutTransfer(7, kLayoutRestartFlag));
    EXPECT_TRUE(client.isZoneActive());

    // With the flag and a new id the entry starts again, lists and all.
    s.applyStateTransfer(layoutTransfer(10, kLayoutRestartFlag));
    EXPECT_FALSE(client.isZoneActive());
    EXPECT_EQ(s.layoutAcknowledged, 0);
    EXPECT_EQ(s.baselineAcknowledged, 0);
    EXPECT_EQ(s.pendingInstanceId, kInstance);
    EXPECT_EQ(s.layoutTransferId, 10u);
    EXPECT_TRUE(client.zoneShips().empty());
    ASSERT_TRUE(client.acknowledgeZoneLayout(kInstance, kFixtureLayoutId));
    // Three acknowledgements are due by now: layout 7, baseline 8 and layout 10.
    EXPECT_EQ(acks(3).back().transferId, 10u);
}

TEST_F(ZoneEntry, ANewLayoutDropsTheOlderLayoutTransferStillAssembling) {
    // 3000 bytes do not fit in one chunk, so adding chunk 0 returns no finished transfer and
    // leaves one assembling.
    const std::vector<uint8_t> big(3000, 7);
    TransferFields older;
    older.kind = 0;
    older.transferId = 5;
    older.scope = kInstance;
    older.layoutId = kFixtureLayoutId;
    ASSERT_FALSE(s.transfers.addChunk(transferChunk(older, big, 0)).has_value());
    ASSERT_EQ(s.transfers.transfers.size(), 1u);
    s.applyStateTransfer(layoutTransfer(6));
    EXPECT_TRUE(s.transfers.transfers.empty());
    // The byte count must fall together with the list, or it would go on counting data that is no
    // longer held.
    EXPECT_EQ(s.transfers.transferBytesHeld, 0u);
}

TEST_F(ZoneEntry, ALayoutMessageIsAcknowledgedWithTheHeldTransferId) {
    // Only a layout from a transfer carries a transfer id to acknowledge.
    ZoneLayout first = fixtureLayout();
    first.instanceId = kInstance + 2;
    s.receiveZoneLayoutUpdate(zoneLayoutMessage(first));
    ASSERT_NE(client.zoneLayout(), nullptr);
    // Instance and layout id both match here; the refusal comes from there being no transfer id
    // yet.
    EXPECT_FALSE(client.acknowledgeZoneLayout(kInstance + 2, kFixtureLayoutId));

    s.applyStateTransfer(layoutTransfer(7));
    ZoneLayout next = fixtureLayout();
    next.instanceId = kInstance + 1;
    const auto message = zoneLayoutMessage(next);
    s.receiveZoneLayoutUpdate(message);
    EXPECT_EQ(s.pendingInstanceId, kInstance + 1);
    EXPECT_EQ(s.zoneLayoutHash, transferHash(message));
    ASSERT_TRUE(client.acknowledgeZoneLayout(kInstance + 1, kFixtureLayoutId));
    const SentAck ack = acks(1).back();
    // The acknowledgement mixes two sources: id 7 from the earlier transfer, but scope and hash
    // from the message that replaced its layout.
    EXPECT_EQ(ack.transferId, 7u);
    EXPECT_EQ(ack.scope, kInstance + 1);
    EXPECT_EQ(ack.hash, transferHash(message));
}

TEST_F(ZoneEntry, AcknowledgementNeedsTheOnlineStateAndThePendingIds) {
    s.applyStateTransfer(layoutTransfer(7));
    EXPECT_FALSE(client.acknowledgeZoneLayout(kInstance + 1, kFixtureLayoutId));
    EXPECT_FALSE(client.acknowledgeZoneLayout(kInstance, kFixtureLayoutId + 1));
    s.connectionState = ConnectionState::Authenticating;
    EXPECT_FALSE(client.acknowledgeZoneLayout(kInstance, kFixtureLayoutId));
    // Refused attempts must not use up the single acknowledgement, so the call after the state
    // returns to NetOnline still succeeds.
    EXPECT_EQ(s.layoutAcknowledged, 0);
    s.connectionState = ConnectionState::NetOnline;
    EXPECT_TRUE(client.acknowledgeZoneLayout(kInstance, kFixtureLayoutId));
}

TEST_F(ZoneEntry, LayoutDeltaReplacesTheLayoutAndChartMask) {
    ZoneLayout charted = fixtureLayout();
    charted.flags = kLayoutCharted;
    charted.halfWidth = 48000;
    charted.halfHeight = 27000;
    s.applyStateTransfer(layoutTransfer(7, 0, charted));
    charted.obstacles[0].radius = 75;
    const auto message = zoneLayoutMessage(charted);
    // The image is a four-byte length, lowest byte first, then the layout message, then the chart
    // mask. Just the lowest length byte is filled in, so this form holds for messages of up to 255
    // bytes.
    std::vector<uint8_t> image = {static_cast<uint8_t>(message.size()), 0, 0, 0};
    image.insert(image.end(), message.begin(), message.end());
    const uint8_t allCharted[] = {'Z', 'V', 'C', '1', 3, 0, 1, 0, 0};
    image.insert(image.end(), std::begin(allCharted), std::end(allCharted));

    // The second value is the transfer id, which becomes the layout revision once the delta is
    // applied: 20 here.
    TransferOf delta{11, 20, kInstance, 1300, kFixtureLayoutId};
    s.applyStateTransfer(completedTransfer(delta, literalRunPayload(image, image)));
    EXPECT_EQ(client.zoneLayoutRevision(), 20u);
    EXPECT_EQ(client.zoneLayout()->obstacles[0].radius, 75);
    EXPECT_EQ(client.zoneChartMask().chartedCount, 79125u);
    EXPECT_EQ(s.zoneLayoutImage, image);

    // A delta against a revision the client does not hold is answered with status 1.
    delta.transferId = 21;
    // The last argument names revision 19 as the base while the client holds 20, so the delta is
    // refused and the revision stays.
    s.applyStateTransfer(completedTransfer(delta, literalRunPayload(image, image, 19)));
    EXPECT_EQ(client.zoneLayoutRevision(), 20u);
    const SentAck ack = acks(1).back();
    EXPECT_EQ(ack.kind, 11);
    EXPECT_EQ(ack.status, 1);
    EXPECT_EQ(ack.transferId, 21u);

    // An older revision is ignored.
    delta.transferId = 19;
    charted.obstacles[0].radius = 80;
    s.applyStateTransfer(completedTransfer(delta, literalRunPayload(image, image)));
    EXPECT_EQ(client.zoneLayoutRevision(), 20u);
}

}  // namespace
}  // namespace halcyra
