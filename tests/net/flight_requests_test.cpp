// The flight and fight requests as the game server fake receives them over loopback: module
// commands, weapon fire, mining assignments, the lock list with slot orders, and server-side
// navigation. Each case gives the state and the arguments, and expects the exact bytes or a
// refusal, and how far the kind's counter moved.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/request_link.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Checks five kinds of flight request, mostly from tables whose rows hold the connection or zone
// values, the arguments and the expected outcome. A loop applies a row, works out the next
// sequence from the current counter, and passes expectRequest the sending call, whether it should
// go out, how far the counter should move and the expected message. Counters differ by kind:
// module, mining and navigation requests count only when sent, while weapon fire counts every
// attempt. Lock requests count refusals too, except when the zone is inactive. Counters run on
// from row to row, so the expected sequence has to be worked out anew each time.
constexpr uint32_t kInstance = RequestLinkTest::kInstance;

using Bytes = std::vector<uint8_t>;

struct FlightRequests : RequestLinkTest {
    // The flag and the instance are set separately, so a test can pair an active zone with
    // instance 0, or an inactive one with a valid instance, and see which of them a request
    // depends on.
    void setZone(bool active, uint32_t instance) {
        s.zoneActive = active ? 1 : 0;
        s.zoneInstanceId = instance;
    }
};

// Only the login and the slot decide here. Instance 0 is no obstacle and is written into the
// message as it is; slot 21 is the highest accepted.
TEST_F(FlightRequests, ModuleCommandNeedsNoZone) {
    struct Case {
        const char* what;
        bool online;
        bool zoneActive;
        uint32_t instance;
        uint8_t slot;
        bool sent;
    } cases[] = {
        {"in the zone", true, true, kInstance, 4, true},
        {"zone not active", true, false, kInstance, 21, true},
        {"no zone: instance 0", true, false, 0, 0, true},
        {"slot 22", true, true, kInstance, 22, false},
        {"not logged in", false, true, kInstance, 4, false},
    };
    for (const Case& c : cases) {
        // Connection and zone are set again for each row, so no row inherits the values of the one
        // before.
        s.connectionState = c.online ? ConnectionState::NetOnline : ConnectionState::Authenticating;
        setZone(c.zoneActive, c.instance);
        // Taken before sending. A refused command leaves the counter alone, so the next row would
        // expect the same number again.
        const uint32_t next = s.moduleCommandCounter + 1;
        r.expectRequest(
            c.what, MessageType::ModuleCommand, s.moduleCommandCounter,
            [&] { return client.sendModuleCommand(c.slot, 1, 0xAB, 0xBEEF); }, c.sent, c.sent,
            requestMessage(MessageType::ModuleCommand)
                .u32(8, next)
                .u32(12, c.instance)
                .u8(16, c.slot)
                .u8(17, 1)
                .u8(18, 0xAB)
                .u16(19, 0xBEEF)
                .bytes);
    }
}

// An inactive zone does not stop a shot, but a zero instance does. The float nearest to pi is
// about 3.14159274, slightly above pi itself, and has to pass in both signs, while 3.1416 is
// already too far.
TEST_F(FlightRequests, WeaponFireCountsEveryAttempt) {
    // Every ordered comparison with NaN is false, so a range check that only looks for angles
    // outside the limits would let it through. The row for it guards against that.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        bool online;
        bool zoneActive;
        uint32_t instance;
        uint8_t kind;
        float angle;
        bool sent;
    } cases[] = {
        {"kind 0 along +x", true, true, kInstance, 0, 0.0f, true},
        {"kind 2 at pi", true, true, kInstance, 2, 3.14159265f, true},
        {"at minus pi", true, true, kInstance, 1, -3.14159265f, true},
        {"zone not active", true, false, kInstance, 1, 1.0f, true},
        {"angle 3.1416", true, true, kInstance, 0, 3.1416f, false},
        {"angle -3.1416", true, true, kInstance, 0, -3.1416f, false},
        {"NaN angle", true, true, kInstance, 0, nan, false},
        {"infinite angle", true, true, kInstance, 0, inf, false},
        {"kind 3", true, true, kInstance, 3, 0.0f, false},
        {"no instance", true, true, 0, 0, 0.0f, false},
        {"not logged in", false, true, kInstance, 0, 0.0f, false},
    };
    for (const Case& c : cases) {
        s.connectionState = c.online ? ConnectionState::NetOnline : ConnectionState::LoginRequired;
        setZone(c.zoneActive, c.instance);
        const uint32_t next = s.weaponFireCounter + 1;
        r.expectRequest(
            c.what, MessageType::WeaponFire, s.weaponFireCounter,
            [&] { return client.sendWeaponFire(c.kind, c.angle); }, c.sent, 1,
            requestMessage(MessageType::WeaponFire)
                .u32(8, next)
                .u32(12, c.instance)
                .f32(16, c.angle)
                .u8(20, c.kind)
                .bytes);
    }
}

// Two flags become one byte: no assignment gives 0 even when the all flag is set, assigning one
// laser gives 1, and assigning all gives 2.
TEST_F(FlightRequests, MiningAssignment) {
    struct Case {
        const char* what;
        bool zoneActive;
        uint32_t target;
        bool assign;
        bool all;
        uint8_t assignment;
        bool sent;
    } cases[] = {
        {"release", true, 0x77, false, true, 0, true},
        {"one laser", true, 0x77, true, false, 1, true},
        {"all lasers", true, 0x77, true, true, 2, true},
        {"no asteroid", true, 0, true, false, 0, false},
        {"zone not active", false, 0x77, true, false, 0, false},
    };
    for (const Case& c : cases) {
        // The instance stays valid in every row, so the inactive row is refused for the zone flag
        // alone.
        setZone(c.zoneActive, kInstance);
        const uint32_t next = s.miningAssignmentCounter + 1;
        r.expectRequest(
            c.what, MessageType::MiningAssignment, s.miningAssignmentCounter,
            [&] { return client.sendMiningAssignment(c.target, c.assign, c.all); }, c.sent, c.sent,
            requestMessage(MessageType::MiningAssignment)
                .u32(8, next)
                .u32(12, kInstance)
                .u32(16, c.target)
                .u8(20, c.assignment)
                .bytes);
    }
}

// One lock entry, which takes five bytes in the message: the 32-bit id followed by the kind.
struct LockEntry {
    uint32_t id;
    uint8_t kind;
};

// The count is passed separately from the entries, so a case can claim fewer or more entries than
// it writes. The sequence and instance are left for the client to fill in.
TargetLockRequestImage lockRequest(uint8_t confirmed, uint8_t slotOrder, uint8_t slot,
                                   uint8_t count, std::initializer_list<LockEntry> entries) {
    MessageBuilder b = requestMessage(MessageType::TargetLockRequest);
    b.u32(16, 0x0BADF00D).u8(20, confirmed).u8(21, slotOrder).u8(22, slot).u8(23, count);
    size_t at = 24;
    for (const LockEntry& e : entries) {
        b.u32(at, e.id).u8(at + 4, e.kind);
        // Entries are packed without padding, so they start at 24, 29, 34 and so on; a fifth one
        // ends just before 49.
        at += 5;
    }
    TargetLockRequestImage image{};
    // The length comes from the image, so the builder must hold at least that many bytes.
    std::memcpy(image.data(), b.bytes.data(), image.size());
    return image;
}

TEST_F(FlightRequests, TargetLockFieldRules) {
    // A duplicate means the same id together with the same kind: id 9 with kinds 0 and 2 passes.
    // The refused pair has another entry between its halves, so comparing neighbours would not be
    // enough. A slot order takes at most one entry. With count 1, the second entry {0, 9} is
    // ignored although its id and kind are both invalid.
    struct Case {
        const char* what;
        TargetLockRequestImage request;
        bool sent;
    } cases[] = {
        {"lock list of three", lockRequest(0, 0, 0, 3, {{5, 0}, {6, 1}, {7, 3}}), true},
        {"empty list", lockRequest(0, 0, 0, 0, {}), true},
        {"five entries", lockRequest(0, 0, 0, 5, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}), true},
        {"same id, other kinds", lockRequest(0, 0, 0, 2, {{9, 0}, {9, 2}}), true},
        {"confirmed slot order", lockRequest(1, 1, 21, 1, {{9, 1}}), true},
        {"slot release", lockRequest(0, 1, 3, 0, {}), true},
        {"entries past the count go unread", lockRequest(0, 0, 0, 1, {{9, 1}, {0, 9}}), true},
        {"slot order with two", lockRequest(0, 1, 3, 2, {{9, 1}, {10, 1}}), false},
        {"same id and kind twice", lockRequest(0, 0, 0, 3, {{9, 1}, {4, 0}, {9, 1}}), false},
        {"id 0", lockRequest(0, 0, 0, 1, {{0, 1}}), false},
        {"kind 4", lockRequest(0, 0, 0, 1, {{9, 4}}), false},
        {"count 6", lockRequest(0, 0, 0, 6, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}), false},
        {"confirmed 2", lockRequest(2, 0, 0, 0, {}), false},
        {"slot-order flag 2", lockRequest(0, 2, 0, 0, {}), false},
        {"slot 22", lockRequest(0, 1, 22, 0, {}), false},
    };
    // The rows are not const, because sending writes into the request.
    for (Case& c : cases) {
        const uint32_t next = s.targetLockRequestCounter + 1;
        // Has to be built before the send, while the request is still as the row made it. The
        // sequence and instance go on top of the copied image.
        const Bytes expected = requestMessage(MessageType::TargetLockRequest)
                                   .raw(0, c.request)
                                   .u32(8, next)
                                   .u32(12, kInstance)
                                   .bytes;
        // Every checked request takes its sequence, refused or not.
        r.expectRequest(
            c.what, MessageType::TargetLockRequest, s.targetLockRequestCounter,
            [&] { return client.sendTargetLocks(c.request); }, c.sent, 1, expected);
        // For a sent request the caller's own image must also end up complete, equal to the
        // message that was received.
        if (c.sent) {
            EXPECT_EQ(Bytes(c.request.begin(), c.request.end()), expected) << c.what;
        }
    }
}

// The counter steps show the order of the checks: an inactive zone is refused before a number is
// taken, a zero instance or a wrong head only afterwards.
TEST_F(FlightRequests, TargetLocksNeedTheZone) {
    TargetLockRequestImage request = lockRequest(0, 0, 0, 1, {{9, 1}});
    setZone(false, kInstance);
    r.expectRequest("zone not active", MessageType::TargetLockRequest, s.targetLockRequestCounter,
                    [&] { return client.sendTargetLocks(request); }, false, 0, {});
    setZone(true, 0);
    r.expectRequest("no instance", MessageType::TargetLockRequest, s.targetLockRequestCounter,
                    [&] { return client.sendTargetLocks(request); }, false, 1, {});
    // Makes the zone valid again, so that the altered head is the only reason left to refuse.
    setZone(true, kInstance);
    TargetLockRequestImage wrongHead = request;
    wrongHead[4] = 138;  // another protocol version
    r.expectRequest("another version's head", MessageType::TargetLockRequest,
                    s.targetLockRequestCounter, [&] { return client.sendTargetLocks(wrongHead); },
                    false, 1, {});
}

// Both an active zone and a nonzero instance are needed, and neither refusal uses up a number. A
// cancel passes with target 0 and both floats 0, so those zeros alone are no reason to refuse.
TEST_F(FlightRequests, NavigationCommand) {
    struct Case {
        const char* what;
        bool zoneActive;
        uint32_t instance;
        uint32_t target;
        uint8_t command;
        uint8_t option;
        float a;
        float b;
        bool sent;
    } cases[] = {
        {"cancel", true, kInstance, 0, 1, 0, 0.0f, 0.0f, true},
        {"phase jump to a point", true, kInstance, 0, 0, 1, -1250.5f, 98000.25f, true},
        {"approach a target", true, kInstance, 0xF00D, 3, 2, 40.0f, 0.0f, true},
        {"zone not active", false, kInstance, 0, 1, 0, 0.0f, 0.0f, false},
        {"no instance", true, 0, 0, 1, 0, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        // The connection is left as the fixture set it; only the zone values vary between rows.
        setZone(c.zoneActive, c.instance);
        const uint32_t next = s.navigationCommandCounter + 1;
        r.expectRequest(
            c.what, MessageType::NavigationCommand, s.navigationCommandCounter,
            [&] { return client.sendNavigationCommand(c.target, c.command, c.option, c.a, c.b); },
            c.sent, c.sent,
            requestMessage(MessageType::NavigationCommand)
                .u32(8, next)
                .u32(12, c.instance)
                .u32(16, c.target)
                .u8(20, c.command)
                .u8(21, c.option)
                .f32(22, c.a)
                .f32(26, c.b)
                .bytes);
    }
}

}  // namespace
}  // namespace halcyra
