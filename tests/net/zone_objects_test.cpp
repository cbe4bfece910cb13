// The zone's objects as the world view reads them from the server's shot records: which bytes
// give the owner, squad, kind, moving and armed flags and the lock timer, and that positions are
// the displayed (smoothed) ones.
#include "net/messages/zone_objects.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

using testing::NetworkClientAccess;

// The inputs for one shot record, with defaults for a moving gun shot. Tests name just the fields
// they care about, in declaration order as designated initializers require.
struct ShotFields {
    uint32_t id = 5;
    uint32_t owner = 812;
    float x = 100, y = -40, vx = 300, vy = -400;
    float life = 2;
    uint32_t instance = 4242;
    uint8_t firstFlag = 0;  // byte 32
    uint8_t level = 0;      // byte 33
    uint8_t stopFlag = 0;   // byte 34
    uint32_t layer = 11840;
    uint8_t kind = 0;  // byte 39
    uint8_t variant = 0;
    float scale = 0;     // byte 41
    uint16_t value = 0;  // byte 45
};

// Packs the fields into a zeroed record at the server's offsets. Several multi-byte fields start
// at odd offsets, such as the layer at 35 and the scale at 41, so they are copied with memcpy
// rather than written through a typed pointer.
ZoneShot shotRecord(const ShotFields& f) {
    ZoneShot r{};
    auto put = [&](size_t at, const void* v, size_t n) { std::memcpy(&r[at], v, n); };
    put(0, &f.id, 4);
    put(4, &f.owner, 4);
    put(8, &f.x, 4);
    put(12, &f.y, 4);
    put(16, &f.vx, 4);
    put(20, &f.vy, 4);
    put(24, &f.life, 4);
    put(28, &f.instance, 4);
    r[32] = f.firstFlag;
    r[33] = f.level;
    r[34] = f.stopFlag;
    put(35, &f.layer, 4);
    r[39] = f.kind;
    r[40] = f.variant;
    put(41, &f.scale, 4);
    put(45, &f.value, 2);
    return r;
}

TEST(ZoneObjects, EachFieldComesFromItsShotByte) {
    struct Case {
        const char* what;
        ShotFields shot;
        uint8_t type, moving, armed;
        uint16_t squad;
        float lockTimer;
    };
    // The default velocity is 300, -400, yet the plain gun shot expects moving 0: the flag follows
    // byte 34, not the speed. Armed follows byte 32. The squad comes from the value at byte 45 for
    // shots, mines and missiles alike, and a mine's lock timer from the scale at byte 41.
    const Case cases[] = {
        {"a plain gun shot of a solo pilot", {.level = 3}, kZoneObjectShot, 0, 0, 0, 0},
        {"a launched projectile stops on terrain and moves under its own power",
         {.stopFlag = 1, .value = 27},
         kZoneObjectShot,
         1,
         0,
         27,
         0},
        {"an armed mine half way through its trigger run",
         {.firstFlag = 1, .kind = 1, .scale = 1.5f, .value = 9999},
         kZoneObjectMine,
         0,
         1,
         9999,
         1.5f},
        {"a mine still seeking", {.kind = 1, .scale = 3}, kZoneObjectMine, 0, 0, 0, 3},
        {"a missile with its trail", {.kind = 2, .value = 4}, kZoneObjectMissile, 0, 0, 4, 0},
    };
    for (const Case& c : cases) {
        const ZoneObject o = zoneObjectFromShot(shotRecord(c.shot));
        EXPECT_EQ(o.id, c.shot.id) << c.what;
        EXPECT_EQ(o.owner, c.shot.owner) << c.what;
        EXPECT_EQ(o.squad, c.squad) << c.what;
        EXPECT_EQ(o.x, c.shot.x) << c.what;
        EXPECT_EQ(o.y, c.shot.y) << c.what;
        EXPECT_EQ(o.vx, c.shot.vx) << c.what;
        EXPECT_EQ(o.vy, c.shot.vy) << c.what;
        EXPECT_EQ(o.instanceId, c.shot.instance) << c.what;
        EXPECT_EQ(o.type, c.type) << c.what;
        EXPECT_EQ(o.moving, c.moving) << c.what;
        EXPECT_EQ(o.armed, c.armed) << c.what;
        EXPECT_EQ(o.lockTimer, c.lockTimer) << c.what;
    }
}

TEST(ZoneObjects, FollowTheDisplayedShotsInOrder) {
    NetworkClient client;
    // Writes into the client's state directly, so no connection or message is needed to place
    // shots.
    auto& s = NetworkClientAccess::state(client);
    EXPECT_TRUE(client.zoneObjects().empty());

    s.zoneShots = {shotRecord({.id = 5, .x = 100}), shotRecord({.id = 6, .x = -700, .kind = 1})};
    // The first shot is still easing towards the server's position.
    s.shotTrails[5] = {-30, 12};
    const std::vector<ZoneObject>& objects = client.zoneObjects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].id, 5u);
    EXPECT_EQ(objects[0].x, 70);
    EXPECT_EQ(objects[0].y, -28);
    EXPECT_EQ(objects[1].id, 6u);
    EXPECT_EQ(objects[1].x, -700);
    EXPECT_EQ(objects[1].type, kZoneObjectMine);

    // A vanished shot leaves the list on the next call.
    s.zoneShots.pop_back();
    // Calls zoneObjects again instead of reading the earlier reference, because the list follows
    // the shots when it is asked for.
    EXPECT_EQ(client.zoneObjects().size(), 1u);
}

}  // namespace
}  // namespace halcyra
