// The zone requests as the game server fake receives them over loopback: the portal and its
// return, gate transit, recovery, route calibration, the harmonic field stop, the zone actions
// with each code's rule, containers and object interactions. Each case gives the state and the
// arguments, and expects the exact bytes or a refusal, and how far the kind's counter moved.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "net/requests/flight_input_history.h"
#include "tests/support/request_link.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Expected messages carry this instance at offset 12 or 16 depending on the type, so a sender that
// wrote another instance or chose the wrong offset fails the byte comparison.
constexpr uint32_t kInstance = RequestLinkTest::kInstance;

using Bytes = std::vector<uint8_t>;

// Where a case leaves the client before the call.
enum class Link : uint8_t {
    InZone,          // online, zone active with kInstance
    NoZone,          // online, no zone at all
    ZoneInactive,    // online, the instance held but the zone not active
    ZoneNoInstance,  // online, zone flagged active without an instance
    LoginRequired,   // connected, not logged in
};

// Starts from online with no zone and then adds only what the link state calls for, so no zone
// flag or instance lingers from the previous table row. It touches the connection state and the
// zone's flag and instance, and leaves the counters running; that is why each case reads its
// counter just before the send.
void place(RequestLink& r, Link link) {
    r.s.connectionState = ConnectionState::NetOnline;
    r.s.zoneActive = 0;
    r.s.zoneInstanceId = 0;
    switch (link) {
        case Link::InZone:
            // Entry goes through the link helper, whereas the partial states below set single
            // fields, because a zone flag without an instance, or the reverse, is not an entry.
            r.enterZone(kInstance);
            break;
        case Link::NoZone:
            break;
        case Link::ZoneInactive:
            r.s.zoneInstanceId = kInstance;
            break;
        case Link::ZoneNoInstance:
            r.s.zoneActive = 1;
            break;
        case Link::LoginRequired:
            // The zone is entered in full first and the connection state is overwritten
            // afterwards, so a refusal in this state can only come from the missing login, not
            // from a missing zone.
            r.enterZone(kInstance);
            r.s.connectionState = ConnectionState::LoginRequired;
            break;
    }
}

// The listed senders are closures over this fixture, so the vector must not outlive the test that
// asks for it.
struct ZoneRequests : RequestLinkTest {
    // Every zone-bound sender with arguments it would send in the active zone.
    std::vector<std::pair<const char*, std::function<bool()>>> zoneBoundSenders() {
        // Senders that answer with an id are turned into a yes or no by comparing with 0, the id
        // that stands for a refusal. The zone action uses code 7 because code 6, the portal
        // return, follows a different rule once a portal request is out.
        return {
            {"portal", [this] { return client.sendPortalRequest(); }},
            {"transit", [this] { return client.sendTransitRequest(5) != 0; }},
            {"harmonic field stop", [this] { return client.sendHarmonicFieldStop(); }},
            {"zone action 7", [this] { return client.sendZoneAction(7, 1); }},
            {"mining", [this] { return client.sendMiningAssignment(3, true, false); }},
            {"navigation", [this] { return client.sendNavigationCommand(0, 1, 0, 0, 0); }},
            {"object", [this] { return client.sendObjectInteraction(3, 0) != 0; }},
            {"locks",
             [this] {
                 // The image is a named local because the sender is handed an object to work on,
                 // starting from the default image of its own type.
                 auto locks = defaultMessageImage<MessageType::TargetLockRequest>();
                 return client.sendTargetLocks(locks);
             }},
            {"container",
             [this] {
                 // A container request whose head names another type is refused, so the image
                 // starts as the default of its own type. The sender also writes into the image it
                 // is given.
                 auto request = defaultMessageImage<MessageType::ContainerRequest>();
                 return client.sendContainerRequest(request) != 0;
             }},
        };
    }
};

// The senders without arguments in every link state: the zone-bound ones go out only in the
// active zone, the recovery whenever the pilot is online.
TEST_F(ZoneRequests, PlainRequestsByLinkState) {
    using State = NetworkClientAccess::State;
    // One row holds what differs between the three requests, so the same loop can test them all.
    // The counter is a pointer to member, which lets a row name its counter without holding the
    // state object.
    struct Sender {
        const char* what;
        MessageType type;
        uint32_t State::*counter;
        std::function<bool()> send;
        bool zoneBound;  // needs the active zone (and carries its instance when it has room)
    } senders[] = {
        {"portal", MessageType::PortalRequest, &State::portalRequestCounter,
         [&] { return client.sendPortalRequest(); }, true},
        {"harmonic field stop", MessageType::HarmonicFieldStop, &State::harmonicFieldStopCounter,
         [&] { return client.sendHarmonicFieldStop(); }, true},
        {"recovery", MessageType::RecoverPilotRequest, &State::recoverPilotRequestCounter,
         [&] { return client.sendRecoverPilot(); }, false},
    };
    const std::pair<const char*, Link> links[] = {
        {"in the zone", Link::InZone},           {"no zone", Link::NoZone},
        {"zone not active", Link::ZoneInactive}, {"no instance", Link::ZoneNoInstance},
        {"not logged in", Link::LoginRequired},
    };
    for (const Sender& sender : senders) {
        for (const auto& [where, link] : links) {
            place(r, link);
            // Zone-bound senders succeed in one of the five link states. Recovery succeeds in
            // four, for example with no zone at all, and fails only when login is required.
            const bool sent =
                link == Link::InZone || (!sender.zoneBound && link != Link::LoginRequired);
            // This is a reference to the live counter, so its value changes with the send. The
            // expected message must therefore be built before the call.
            const uint32_t& counter = s.*sender.counter;
            MessageBuilder expected = requestMessage(sender.type).u32(8, counter + 1);
            // The instance is added only when the message is longer than 12 bytes, since a shorter
            // type ends before that field and a write at 12 would fall outside it.
            if (sender.zoneBound && expected.bytes.size() > 12) expected.u32(12, kInstance);
            // The second `sent` is the counter step: true becomes 1 and false becomes 0, so a
            // refused request of these kinds must leave its counter where it was.
            r.expectRequest(std::string(sender.what) + ", " + where, sender.type, counter,
                            sender.send, sent, sent, expected.bytes);
        }
    }
}

// Gives each container an entry and each flag or timer a non-zero value before the send, because a
// field that was empty from the start would pass the later checks without being cleared.
TEST_F(ZoneRequests, SentPortalRequestLeavesTheZoneLocally) {
    s.zonePilots.resize(2);
    s.receivedPilots.resize(2);
    s.zoneShips.resize(3);
    s.receivedShips.resize(3);
    s.zoneShots.resize(4);
    s.shotTrails[7] = {};
    s.pilotNameRecords.resize(1);
    s.zoneAsteroids.resize(5);
    s.zonePickups.resize(1);
    s.zoneEffectFields.resize(1);
    s.sensorContacts.resize(2);
    s.objectUpdates.segments.resize(3);
    s.objectUpdates.trackedShots.resize(2);
    s.objectUpdates.instanceId = kInstance;
    s.sentFlightInputs.resize(4);
    // From here the marks cover the pilot's own input and resync bookkeeping, which also belongs
    // to the zone being left and must not carry over into the next one.
    s.ownPilotStatePending = 1;
    s.flightInputTimer = 0.02f;
    s.resyncSequence = 9;
    s.historyTruncated = s.resyncPending = s.inputSentSinceRecord = 1;
    s.status.inputSyncStalled = 1;
    // This sequence survives the reset: the input history is emptied but its base moves to 77, so
    // numbering continues after the last acknowledged input and does not restart at 0.
    s.acknowledgedInputSequence = 77;
    appendInputToHistory(s.inputHistory, 0.1, 3, 0.5f);
    s.zoneLayoutPresent = 1;

    // An assertion rather than an expectation, because the checks below mean nothing if the
    // request did not go out.
    ASSERT_TRUE(client.sendPortalRequest());

    EXPECT_FALSE(client.isZoneActive());
    EXPECT_EQ(s.portalTransferPending, 1);
    EXPECT_TRUE(s.zonePilots.empty() && s.receivedPilots.empty());
    EXPECT_TRUE(s.zoneShips.empty() && s.receivedShips.empty());
    EXPECT_TRUE(s.zoneShots.empty() && s.shotTrails.empty());
    EXPECT_TRUE(s.pilotNameRecords.empty() && s.sensorContacts.empty());
    EXPECT_TRUE(s.zoneAsteroids.empty() && s.zonePickups.empty() && s.zoneEffectFields.empty());
    EXPECT_TRUE(s.objectUpdates.segments.empty() && s.objectUpdates.trackedShots.empty());
    EXPECT_EQ(s.objectUpdates.instanceId, 0u);
    EXPECT_TRUE(s.sentFlightInputs.empty());
    EXPECT_EQ(s.ownPilotStatePending, 0);
    EXPECT_EQ(s.flightInputTimer, 0.0f);
    EXPECT_EQ(s.resyncSequence, 0u);
    // The three flags were set to 1, so the sum is 0 only when each one has been cleared; one
    // forgotten flag would give 1.
    EXPECT_EQ(s.historyTruncated + s.resyncPending + s.inputSentSinceRecord, 0);
    EXPECT_EQ(s.status.inputSyncStalled, 0);
    EXPECT_EQ(s.inputHistory.baseSequence, 77u);
    EXPECT_TRUE(s.inputHistory.runs.empty());
    // The zone itself is still known until the portal return has gone out.
    EXPECT_EQ(client.zoneInstanceId(), kInstance);
    EXPECT_EQ(s.zoneLayoutPresent, 1);
}

// Follows the two steps of leaving. The portal request makes the zone inactive but keeps its
// instance and marks a transfer as pending; zone action 6 is then the single request let through,
// and sending it drops the rest of the zone state.
TEST_F(ZoneRequests, AfterThePortalOnlyThePortalReturnGoesOut) {
    ASSERT_TRUE(client.sendPortalRequest());
    // The list includes the portal request itself, so a second one during a pending transfer is
    // refused as well.
    for (const auto& [what, send] : zoneBoundSenders())
        EXPECT_FALSE(send()) << what;

    // These marks are written after the portal request, so the checks further down measure what
    // the return clears and not what the portal had already cleared.
    s.zoneLayoutPresent = s.layoutAcknowledged = s.baselineApplied = s.baselineAcknowledged = 1;
    s.pendingInstanceId = 4;
    s.zoneFeaturePresent = 1;
    s.lockedTargets.entries.resize(1);
    // Writes one byte into each of the three images; the checks below want the default image back
    // in full, not merely an absent flag.
    s.navigationState[12] = 1;
    s.latestOwnShipState[20] = 1;
    s.containerContents[20] = 1;
    s.zoneLayoutBytes = 500;
    s.zoneLayoutHash = 99;
    s.lastSnapshotSequence = s.lastShipUpdateTick = 40;
    s.snapshotAge = s.shipStateAge = 1.5f;
    s.entitySequences.floorTicks.fill(3);

    // The sequence has to be computed before the call moves the counter. The expected message
    // still carries kInstance, so the sender must write the instance into the message before it
    // forgets the zone.
    const uint32_t next = s.zoneActionCounter + 1;
    r.expectRequest(
        "portal return", MessageType::ZoneAction, s.zoneActionCounter,
        [&] { return client.sendZoneAction(6, 0); }, true, 1,
        requestMessage(MessageType::ZoneAction).u32(8, next).u32(12, kInstance).u8(20, 6).bytes);
    EXPECT_EQ(client.lastZoneActionId(), next);

    // The zone left is forgotten: the client waits for the next zone's entry.
    EXPECT_EQ(s.portalTransferPending, 0);
    EXPECT_EQ(client.zoneInstanceId(), 0u);
    EXPECT_EQ(s.pendingInstanceId, 0u);
    EXPECT_EQ(client.zoneLayout(), nullptr);
    EXPECT_EQ(s.layoutAcknowledged + s.baselineApplied + s.baselineAcknowledged, 0);
    EXPECT_EQ(client.zoneFeature(), nullptr);
    EXPECT_TRUE(client.lockedTargets().entries.empty());
    EXPECT_EQ(client.navigationState(), defaultMessageImage<MessageType::NavigationState>());
    EXPECT_EQ(client.latestOwnShipState(), defaultMessageImage<MessageType::OwnShipState>());
    EXPECT_EQ(client.containerContents(), defaultMessageImage<MessageType::ContainerContents>());
    EXPECT_EQ(s.zoneLayoutBytes, 0u);
    EXPECT_EQ(s.zoneLayoutHash, 0u);
    EXPECT_EQ(client.lastSnapshotSequence(), 0u);
    EXPECT_EQ(s.lastShipUpdateTick, 0u);
    EXPECT_EQ(s.snapshotAge + s.shipStateAge, 0.0f);
    EXPECT_EQ(s.entitySequences.floorTicks[0], 0u);

    // With the transfer flag and the instance both gone, a repeated return has nothing to refer
    // to. Without this rule, a second call would send a message for instance 0.
    EXPECT_FALSE(client.sendZoneAction(6, 0)) << "the zone left is gone";
}

// The inactive state with a held instance looks like the moment after a portal request except that
// no transfer is pending. The pending flag alone must therefore decide whether code 6 may go out
// of an inactive zone.
TEST_F(ZoneRequests, PortalReturnOutsideAPortalTransferNeedsTheActiveZone) {
    place(r, Link::ZoneInactive);
    const uint32_t counter = s.zoneActionCounter;
    EXPECT_FALSE(client.sendZoneAction(6, 0));
    EXPECT_EQ(s.zoneActionCounter, counter);
    place(r, Link::InZone);
    EXPECT_TRUE(client.sendZoneAction(6, 0)) << "in the zone it is an ordinary action";
    EXPECT_TRUE(client.isZoneActive()) << "and forgets nothing";
}

// A transit request needs an active zone with an instance and a non-zero site. Refusals here leave
// the counter alone, so the next row expects the same sequence again.
TEST_F(ZoneRequests, TransitRequest) {
    struct Case {
        const char* what;
        Link link;
        // The accepted site has four different bytes, so a wrong byte order or a shifted field
        // shows up in the comparison.
        uint32_t site;
        bool sent;
    } cases[] = {
        {"gate in the zone", Link::InZone, 0x11223344, true},
        {"site 0", Link::InZone, 0, false},
        {"zone not active", Link::ZoneInactive, 5, false},
        {"no instance", Link::ZoneNoInstance, 5, false},
        {"not logged in", Link::LoginRequired, 5, false},
    };
    for (const Case& c : cases) {
        place(r, c.link);
        const uint32_t next = s.transitRequestCounter + 1;
        // The closure stores the returned id and passes it on as the yes or no, so 0 reads as a
        // refusal and the exact id can be checked afterwards.
        uint32_t id = 0;
        r.expectRequest(
            c.what, MessageType::TransitRequest, s.transitRequestCounter,
            [&] { return id = client.sendTransitRequest(c.site); }, c.sent, c.sent,
            requestMessage(MessageType::TransitRequest)
                .u32(8, next)
                .u32(12, c.site)
                .u32(16, kInstance)
                .bytes);
        EXPECT_EQ(id, c.sent ? next : 0u) << c.what;
    }
}

// Calibration needs an instance but not an active zone. The sequence is taken after the login
// check and before the others: of the seven rows only the one without login leaves the counter, so
// it moves by 6 in all.
TEST_F(ZoneRequests, RouteCalibration) {
    struct Case {
        const char* what;
        Link link;
        // For a start the target is judged as a signed number, so 0x80000000 is negative and
        // refused. A cancel skips that test and sends even 0xFFFFFFFF unchanged.
        uint32_t target;
        uint8_t action;
        bool sent;
        // Kept apart from `sent` because a refused calibration can still use up a sequence, as
        // with action 2, which sends nothing and moves the counter by 1.
        uint32_t counterDelta;
    } cases[] = {
        {"start toward layer 3", Link::InZone, 3, 0, true, 1},
        {"zone not active", Link::ZoneInactive, 3, 0, true, 1},
        {"cancel ignores the target", Link::InZone, 0xFFFFFFFF, 1, true, 1},
        {"start toward a negative target", Link::InZone, 0x80000000, 0, false, 1},
        {"action 2", Link::InZone, 3, 2, false, 1},
        {"no instance", Link::ZoneNoInstance, 3, 0, false, 1},
        {"not logged in", Link::LoginRequired, 3, 0, false, 0},
    };
    for (const Case& c : cases) {
        place(r, c.link);
        const uint32_t next = s.routeCalibrationCounter + 1;
        r.expectRequest(
            c.what, MessageType::RouteCalibration, s.routeCalibrationCounter,
            [&] { return client.sendRouteCalibration(c.target, c.action); }, c.sent, c.counterDelta,
            requestMessage(MessageType::RouteCalibration)
                .u32(8, next)
                .u32(12, c.target)
                .u32(16, kInstance)
                .u8(20, c.action)
                .bytes);
    }
}

TEST_F(ZoneRequests, CalibrationStartForgetsTheAppliedStateEvenWhenRefused) {
    const auto fresh = defaultMessageImage<MessageType::OwnShipState>();
    auto marked = fresh;
    marked[131] = 2;  // the previous calibration completed
    // Without a login neither call can send, which shows that the applied state is dropped before
    // that check. The cancel must run first, since the start wipes the mark it is tested against.
    place(r, Link::LoginRequired);
    s.appliedOwnShipState = marked;
    EXPECT_FALSE(client.sendRouteCalibration(1, 1));
    EXPECT_EQ(client.appliedOwnShipState(), marked) << "a cancel keeps it";
    EXPECT_FALSE(client.sendRouteCalibration(1, 0));
    EXPECT_EQ(client.appliedOwnShipState(), fresh);
}

// Runs in the active zone throughout, so each refusal comes from the code's own rule on value,
// amount and reference.
TEST_F(ZoneRequests, ZoneActionCodeRules) {
    struct Case {
        const char* what;
        uint8_t code;
        // Its meaning depends on the code. A refit packs system * 40 + variant * 8 + tier, so 81
        // is system 2, variant 0, tier 1, and 56 is system 1, variant 2. A hardpoint swap keeps
        // the source in the low byte and the destination in the next, so 9 + 10 * 256 moves 9 to
        // 10 and is refused, as 9 is the highest index.
        uint32_t value;
        // An item jettison takes 1 to 65535, while a swap or a learn must leave it at 0. Recycling
        // passes whatever is given, as the row with 7 and 8 shows.
        uint32_t amount;
        // Carries the item's fingerprint for the codes that name one; an item jettison or a swap
        // with 0 here is refused.
        uint64_t reference;
        bool sent;
    } cases[] = {
        {"dock", 0, 0, 0, 0, true},
        {"dock with a value", 0, 1, 0, 0, false},
        {"undock", 1, 0, 0, 0, true},
        {"code 2", 2, 0, 0, 0, false},
        {"code 2 with arguments", 2, 1, 1, 1, false},
        {"install cargo 49", 3, 49, 0, 0, true},
        {"install cargo 50", 3, 50, 0, 0, false},
        {"recycle cargo 0, other arguments as given", 4, 0, 7, 8, true},
        {"code 5", 5, 0, 0, 0, false},
        {"shields armed", 7, 1, 0, 0, true},
        {"shields 2", 7, 2, 0, 0, false},
        {"free for all", 8, 0, 0, 0, true},
        {"spar with a value", 9, 1, 0, 0, false},
        {"stop spectating", 10, 0, 0, 0, true},
        {"spectate 2", 10, 2, 0, 0, false},
        {"refit system 1 variant 0 tier 0", 11, 40, 0, 0, true},
        {"refit system 1 variant 2", 11, 56, 0, 0, false},
        {"refit system 2 tier 0", 11, 80, 0, 0, false},
        {"refit system 2 tier 1", 11, 81, 0, 0, true},
        {"refit system 2 tier 6", 11, 86, 0, 0, false},
        {"refit system 0 variant 4 tier 7", 11, 39, 0, 0, true},
        {"refit system 5 variant 2 tier 5", 11, 5 * 40 + 2 * 8 + 5, 0, 0, true},
        {"refit system 5 variant 3", 11, 5 * 40 + 3 * 8 + 5, 0, 0, false},
        {"refit past system 5", 11, 240, 0, 0, false},
        {"priority 100", 12, 100, 0, 0, true},
        {"priority 101", 12, 101, 0, 0, false},
        {"second priority 101", 13, 101, 0, 0, false},
        {"service option 2", 14, 2, 0, 0, true},
        {"service option 3", 14, 3, 0, 0, false},
        {"release ammunition 49", 15, 49, 0, 0, true},
        {"release ammunition 50", 15, 50, 0, 0, false},
        {"cancel the countdown", 16, 1, 0, 0, true},
        {"countdown 2", 16, 2, 0, 0, false},
        {"jettison item", 17, 3, 65535, 0x1122334455667788ull, true},
        {"jettison item amount 0", 17, 3, 0, 1, false},
        {"jettison item amount 65536", 17, 3, 65536, 1, false},
        {"jettison item without fingerprint", 17, 3, 1, 0, false},
        {"jettison resource 3", 18, 3, 1, 1, true},
        {"jettison resource 4", 18, 4, 1, 1, false},
        {"swap hardpoints 9 and 9", 19, 9 + 9 * 256, 0, 1, true},
        {"swap hardpoint 9 to 10", 19, 9 + 10 * 256, 0, 1, false},
        {"swap from hardpoint 10", 19, 10, 0, 1, false},
        {"swap with an amount", 19, 1 + 2 * 256, 1, 1, false},
        {"swap without fingerprint", 19, 1 + 2 * 256, 0, 0, false},
        {"learn cargo 49", 20, 49, 0, 5, true},
        {"learn with an amount", 20, 49, 1, 5, false},
        {"jettison BURST", 21, 0, 1, 5, true},
        {"jettison BURST with a value", 21, 1, 1, 5, false},
        {"code 22", 22, 0, 0, 0, false},
        {"code 255", 255, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const uint32_t next = s.zoneActionCounter + 1;
        // A refused code still takes its sequence: the counter moves either way.
        r.expectRequest(
            c.what, MessageType::ZoneAction, s.zoneActionCounter,
            [&] { return client.sendZoneAction(c.code, c.value, c.amount, c.reference); }, c.sent,
            1,
            requestMessage(MessageType::ZoneAction)
                .u32(8, next)
                .u32(12, kInstance)
                .u32(16, c.value)
                .u8(20, c.code)
                .u32(21, c.amount)
                .u64(25, c.reference)
                .bytes);
        if (c.sent) {
            EXPECT_EQ(client.lastZoneActionId(), next) << c.what;
        }
    }
}

// Contrasts with the code rules: a wrong link state is found before a sequence is taken, so the
// counter stays. Code 1 with value 0 passes in the active zone, which leaves the link as the only
// reason to refuse.
TEST_F(ZoneRequests, ZoneActionPreconditionsLeaveTheCounter) {
    for (Link link :
         {Link::ZoneInactive, Link::ZoneNoInstance, Link::LoginRequired, Link::NoZone}) {
        place(r, link);
        r.expectRequest("link " + std::to_string(static_cast<int>(link)), MessageType::ZoneAction,
                        s.zoneActionCounter, [&] { return client.sendZoneAction(1, 0); }, false, 0,
                        {});
    }
}

TEST_F(ZoneRequests, ContainerRequestFillsThePreparedImage) {
    // The caller fills the fields from offset 16 on. The sequence at 8 and the instance at 12 are
    // left for the sender, and the expected message lays them over these same bytes.
    auto request = requestMessage(MessageType::ContainerRequest)
                       .u32(16, 0x51525354)
                       .u32(20, 9)
                       .u8(24, 1)
                       .u16(25, 2)
                       .bytes;
    ContainerRequestImage image{};
    std::memcpy(image.data(), request.data(), image.size());
    const uint32_t next = s.containerRequestCounter + 1;
    uint32_t id = 0;
    r.expectRequest(
        "take row 9", MessageType::ContainerRequest, s.containerRequestCounter,
        [&] { return id = client.sendContainerRequest(image); }, true, 1,
        MessageBuilder(MessageType::ContainerRequest, image.size())
            .raw(0, request)
            .u32(8, next)
            .u32(12, kInstance)
            .bytes);
    EXPECT_EQ(id, next);
    EXPECT_EQ(Bytes(image.begin(), image.end()), r.sent(MessageType::ContainerRequest).back())
        << "the caller's image carries what went out";

    // Copied from the image that just went out, with only the type at offset 6 changed, and tried
    // while the zone is still active. The head is then the only possible reason for the refusal,
    // and the counter must not move.
    ContainerRequestImage wrongHead = image;
    wrongHead[6] = static_cast<uint8_t>(MessageType::TargetLockRequest);
    r.expectRequest("another type's head", MessageType::ContainerRequest, s.containerRequestCounter,
                    [&] { return client.sendContainerRequest(wrongHead); }, false, 0, {});
    place(r, Link::ZoneInactive);
    r.expectRequest("zone not active", MessageType::ContainerRequest, s.containerRequestCounter,
                    [&] { return client.sendContainerRequest(image); }, false, 0, {});
}

// Unlike a transit request, an interaction moves its counter in all seven rows, even without a
// login, yet a refusal still returns 0. Callers therefore see gaps in the ids that go out.
TEST_F(ZoneRequests, ObjectInteractionTakesItsSequenceFirst) {
    struct Case {
        const char* what;
        Link link;
        uint32_t object;
        uint8_t action;
        bool sent;
    } cases[] = {
        {"inspect a pilot", Link::InZone, 0xCAFE, 1, true},
        {"action 3", Link::InZone, 0xCAFE, 3, true},
        {"action 4", Link::InZone, 0xCAFE, 4, false},
        {"object 0", Link::InZone, 0, 1, false},
        {"zone not active", Link::ZoneInactive, 0xCAFE, 1, false},
        {"no instance", Link::ZoneNoInstance, 0xCAFE, 1, false},
        {"not logged in", Link::LoginRequired, 0xCAFE, 1, false},
    };
    for (const Case& c : cases) {
        place(r, c.link);
        const uint32_t next = s.objectInteractionCounter + 1;
        uint32_t id = 0;
        r.expectRequest(
            c.what, MessageType::ObjectInteraction, s.objectInteractionCounter,
            [&] { return id = client.sendObjectInteraction(c.object, c.action); }, c.sent, 1,
            requestMessage(MessageType::ObjectInteraction)
                .u32(8, next)
                .u32(12, kInstance)
                .u32(16, c.object)
                .u8(20, c.action)
                .bytes);
        EXPECT_EQ(id, c.sent ? next : 0u) << c.what;
    }
}

// A request the transport refuses was not sent, whatever the sender answers with; the portal
// request then leaves the zone as it was.
TEST_F(ZoneRequests, TransportRefusalIsNotSent) {
    // One pilot is enough to show later that the failed portal request did not clear the zone's
    // lists.
    s.zonePilots.resize(1);
    r.breakConnection();
    auto senders = zoneBoundSenders();
    // Adds senders missing from the zone-bound list, so the rule is checked for recovery,
    // calibration, module and weapon requests too.
    senders.insert(senders.end(),
                   {
                       {"recovery", [&] { return client.sendRecoverPilot(); }},
                       {"calibration", [&] { return client.sendRouteCalibration(1, 0); }},
                       {"module", [&] { return client.sendModuleCommand(0, 0, 0, 0); }},
                       {"weapon", [&] { return client.sendWeaponFire(0, 0.5f); }},
                   });
    for (const auto& [what, send] : senders)
        EXPECT_FALSE(send()) << what;
    // The portal request ran first in the list. Had it left the zone in spite of the failed send,
    // the client would sit in a transfer the server never heard of.
    EXPECT_TRUE(client.isZoneActive());
    EXPECT_EQ(s.portalTransferPending, 0);
    EXPECT_EQ(client.zonePilots().size(), 1u);
    r.restore();
    EXPECT_TRUE(r.sent(MessageType::PortalRequest).empty());
}

// The counter passes over 0 when it wraps, so the request that wraps it still goes out and its
// id never reads as "nothing sent".
TEST_F(ZoneRequests, WrappedCounterSkipsZero) {
    // Adding 1 to 0xFFFFFFFF gives 0, which callers read as a refusal, so the next sequence must
    // be 1.
    s.transitRequestCounter = 0xFFFFFFFF;
    EXPECT_EQ(client.sendTransitRequest(8), 1u);
    s.zoneActionCounter = 0xFFFFFFFF;
    EXPECT_TRUE(client.sendZoneAction(1, 0));
    EXPECT_EQ(client.lastZoneActionId(), 1u);
    // Offset 8 holds the low byte of the sequence, so the message itself carries 1 and not just
    // the id returned to the caller.
    EXPECT_EQ(r.sent(MessageType::ZoneAction).back()[8], 1);
}

}  // namespace
}  // namespace halcyra
