// The server's zone objects, other pilots' name labels and the shaded zone region in an online
// world frame: each object at its screen point in the right form, saved as
// world_frame_online_page.png for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "client/game_client.h"
#include "hud/targets/ship_labels.h"
#include "platform/text/text_canvas.h"
#include "render/camera.h"
#include "render/frame_composer.h"
#include "render/frozen_frame.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/sensor_scope.h"
#include "render/world/world_markers.h"
#include "render/world/world_pass.h"
#include "render/world/world_scene.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/network_client_access.h"
#include "tests/support/screen_page.h"
#include "tests/world_frame/busy_world.h"

namespace halcyra {
namespace {

// Packs server records by hand into the network client's state, runs the drawing code on them and
// checks colours read back from the frame. An ObjectSpec goes through shotRecord into the
// zoneShots list, comes out through network.zoneObjects() to the draw functions, and its world
// position goes through the camera to the pixel to test. The narrow tests draw one kind of mark on
// a cleared black frame; the last two lay buildOnlineZone over the busy world and draw whole
// frames. Pixels are read only after flushAllLayers.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Written into each record and into the network state; an object whose instance differs from the
// client's must not appear.
constexpr uint32_t kInstance = 4242;
constexpr uint32_t kOwnPilot = 100;
constexpr uint32_t kOtherPilot = 555;
// A contested layer, where other pilots outside the own squad are hostile.
constexpr int32_t kContestedLayer = 2;

// The defaults give a still shot. In the tests below kind 1 is a mine and kind 2 a missile, while
// kind 0 with moving set to 1 is a launched projectile. Most specs are positional, so the order of
// the fields matters.
struct ObjectSpec {
    uint32_t id;
    uint32_t owner;
    WorldPoint at;
    Vec2 velocity;
    uint8_t kind = 0;
    uint8_t armed = 0;
    uint8_t moving = 0;
    float lockTimer = 0;
    uint32_t instance = kInstance;
};

// Fills the record byte by byte at the offsets the client reads; bytes not written here stay zero
// from the initialiser.
ZoneShot shotRecord(const ObjectSpec& o) {
    ZoneShot r{};
    // Copies exactly four bytes, so it suits only the four-byte fields.
    auto put = [&](size_t at, const void* v) { std::memcpy(&r[at], v, 4); };
    put(0, &o.id);
    put(4, &o.owner);
    put(8, &o.at.x);
    put(12, &o.at.y);
    put(16, &o.velocity.x);
    put(20, &o.velocity.y);
    const float life = 5;
    put(24, &life);
    put(28, &o.instance);
    // The one-byte fields are assigned directly, since put would also overwrite the three bytes
    // after each.
    r[32] = o.armed;
    r[34] = o.moving;
    r[39] = o.kind;
    // Offset 41 is not a multiple of four, so the float has to be copied as bytes and not stored
    // through a float pointer.
    put(41, &o.lockTimer);
    return r;
}

// Leaves the pilot's zone number at zero; buildOnlineZone stamps it on afterwards, while the label
// test hands the record straight to drawShipLabel.
ZonePilot pilotRecord(uint32_t id, WorldPoint at, std::string_view name, uint8_t flags,
                      uint16_t squad = 0) {
    ZonePilot record{};
    auto put = [&](size_t offset, const void* value) { std::memcpy(&record[offset], value, 4); };
    put(kZonePilotIdOffset, &id);
    put(kZonePilotXOffset, &at.x);
    put(kZonePilotYOffset, &at.y);
    const float heading = 0.8f;
    put(kZonePilotHeadingOffset, &heading);
    record[kZonePilotFlagsOffset] = flags;
    record[kZonePilotHullClassOffset] = 3;
    // Copies the name without a terminator and relies on the zeroed record for the bytes after it.
    // The name has to fit its field.
    std::memcpy(&record[kZonePilotNameOffset], name.data(), name.size());
    // The squad takes two bytes, so it gets its own copy instead of put.
    std::memcpy(&record[172], &squad, 2);
    return record;
}

// Starts each test online, in instance 4242 as pilot 100, with helpers that turn world positions
// into pixels of the last frame.
class ZoneObjectsPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        // A fatal failure in the base class's SetUp ends only that function, so it has to be
        // checked here before the client is used.
        if (HasFatalFailure()) return;
        client_.geometryBatch.reserve(kGeometryBatchCapacity);
        client_.networkStarted = 1;
        net_.zoneInstanceId = kInstance;
        net_.ownPilotId = kOwnPilot;
    }
    // The frozen frame is released first, while the base class still has its client and device set
    // up.
    void TearDown() override {
        releaseFrozenFrame(&client_);
        ScreenPageTest::TearDown();
    }

    // Replaces the whole list, so objects of an earlier call do not linger.
    void hold(std::initializer_list<ObjectSpec> objects) {
        net_.zoneShots.clear();
        for (const ObjectSpec& o : objects)
            net_.zoneShots.push_back(shotRecord(o));
    }
    // Uses the camera as it is now, so a point matches the picture only if the camera has not
    // changed since the drawing.
    Vec2 at(WorldPoint p) { return worldToScreen(&client_, p); }
    std::array<uint8_t, 4> pixelAt(Vec2 p) {
        return pixel(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    }
    // Sums the three colours and ignores alpha; the small allowance accepts a nearly black pixel.
    static bool black(const std::array<uint8_t, 4>& c) { return c[0] + c[1] + c[2] < 12; }

    // A reference into client_.network, so what a test writes here is what the draw functions
    // read.
    testing::NetworkClientAccess::State& net_ =
        testing::NetworkClientAccess::state(client_.network);
};

TEST_F(ZoneObjectsPage, StillShotsAndMissilesAreMarkersAtTheirScreenPoints) {
    client_.currentZoneKind = kContestedLayer;
    const ObjectSpec friendly{1, kOwnPilot, {-200, 0}, {400, 0}};
    const ObjectSpec hostile{2, kOtherPilot, {200, 0}, {0, 300}};
    const ObjectSpec missile{3, kOtherPilot, {0, 150}, {500, 0}, 2};
    const ObjectSpec mine{4, kOtherPilot, {0, -150}, {0, 0}, 1};
    const ObjectSpec projectile{5, kOwnPilot, {-200, 200}, {0, 400}, 0, 0, 1};
    ObjectSpec elsewhere{6, kOtherPilot, {200, 200}, {400, 0}};
    // The only difference that matters for this shot: it is of a drawable kind and on screen, but
    // one instance off.
    elsewhere.instance = kInstance + 1;
    hold({friendly, hostile, missile, mine, projectile, elsewhere});

    clear(0, 0, 0);
    drawStillZoneObjects(&client_, client_.network.zoneObjects());
    flushAllLayers(&client_);

    // The cores: cyan-white for the own shot, salmon for the hostile one.
    const auto own = pixelAt(at(friendly.at));
    EXPECT_TRUE(testing::near(own, 140, 230, 255, 4));
    const auto enemy = pixelAt(at(hostile.at));
    EXPECT_TRUE(testing::near(enemy, 255, 133, 122, 4));
    // The missile's grey body runs behind its nose.
    const Vec2 m = at(missile.at);
    // The velocity (500, 0) points right on the screen, so three pixels to the left of the nose
    // lies on the body.
    EXPECT_TRUE(testing::near(pixelAt({m.x - 3.0f, m.y}), 56, 69, 84, 4));
    // Mines and launched projectiles are sprites; another instance's objects are not shown.
    EXPECT_TRUE(black(pixelAt(at(mine.at))));
    EXPECT_TRUE(black(pixelAt(at(projectile.at))));
    EXPECT_TRUE(black(pixelAt(at(elsewhere.at))));
}

TEST_F(ZoneObjectsPage, MinesBlinkRedOnlyWhileArmedAndProjectilesAreSprites) {
    // Carries the same timer, 0.05, as the armed mine below, so the armed byte alone accounts for
    // the different colour.
    const ObjectSpec idle{1, kOtherPilot, {-150, 0}, {0, 0}, 1, 0, 0, 0.05f};
    // Early in the trigger run the half period is short, and this time lies in its red half.
    const ObjectSpec armed{2, kOtherPilot, {150, 0}, {0, 0}, 1, 1, 0, 0.05f};
    const ObjectSpec projectile{3, kOwnPilot, {0, 150}, {300, 0}, 0, 0, 1};
    hold({idle, armed, projectile});

    clear(0, 0, 0);
    drawWorldObjectSprites(&client_);
    drawOnlineZoneObjectSprites(&client_, client_.network.zoneObjects());
    flushAllLayers(&client_);
    const auto green = pixelAt(at(idle.at));
    EXPECT_GT(green[1], green[0] + 60);
    const auto red = pixelAt(at(armed.at));
    EXPECT_GT(red[0], red[1] + 60);
    EXPECT_FALSE(black(pixelAt(at(projectile.at))));

    // Offline the server's objects are not drawn.
    client_.networkStarted = 0;
    // The records are still held, and the clear removes the sprites already drawn, so black pixels
    // now can only come from the offline state.
    clear(0, 0, 0);
    drawWorldObjectSprites(&client_);
    drawOnlineZoneObjectSprites(&client_, client_.network.zoneObjects());
    flushAllLayers(&client_);
    EXPECT_TRUE(black(pixelAt(at(idle.at))));
    EXPECT_TRUE(black(pixelAt(at(projectile.at))));
}

// All three objects fly right at the same speed; owner and the moving byte are what tell them
// apart.
TEST_F(ZoneObjectsPage, LaunchedProjectilesTrailTheirExhaust) {
    client_.currentZoneKind = kContestedLayer;
    const ObjectSpec own{1, kOwnPilot, {-200, 0}, {300, 0}, 0, 0, 1};
    const ObjectSpec enemy{2, kOtherPilot, {200, 0}, {300, 0}, 0, 0, 1};
    const ObjectSpec shot{3, kOtherPilot, {0, 200}, {300, 0}};
    hold({own, enemy, shot});

    clear(0, 0, 0);
    drawMovingZoneObjectExhausts(&client_, client_.network.zoneObjects());
    flushAllLayers(&client_);
    // The flame starts 11.5 pixels behind the projectile's point.
    auto behind = [&](const ObjectSpec& o) {
        // Only right for objects flying to the right: 14 pixels to the left of the point is 2.5
        // pixels into a flame that starts at 11.5.
        const Vec2 p = at(o.at);
        return pixelAt({p.x - 14.0f, p.y});
    };
    const auto blue = behind(own);
    EXPECT_GT(blue[2], 200);
    EXPECT_GT(blue[2], blue[0] + 40);
    const auto red = behind(enemy);
    EXPECT_GT(red[0], 200);
    EXPECT_GT(red[0], red[2] + 60);
    // Has the enemy projectile's owner and velocity but moving at 0, so it must leave no flame.
    EXPECT_TRUE(black(behind(shot)));
}

TEST_F(ZoneObjectsPage, ShotTrailsOfTheOwnSquadStayFriendlyInAContestedLayer) {
    client_.currentZoneKind = kContestedLayer;
    net_.ownSquadNumber = 12;
    net_.objectUpdates.instanceId = kInstance;
    net_.objectUpdates.segments.clear();
    // A level line from x = -150 to 150, so the point (0, y) sampled below is its middle. Both
    // segments have the same foreign owner, which leaves the squad number to decide the colour.
    auto segment = [](float y, uint16_t squad) {
        ShotTrailSegment s;
        s.startX = -150;
        s.startY = y;
        s.endX = 150;
        s.endY = y;
        s.owner = kOtherPilot;
        s.squad = squad;
        return s;
    };
    net_.objectUpdates.segments.push_back(segment(-100, 12));
    net_.objectUpdates.segments.push_back(segment(100, 7));

    clear(0, 0, 0);
    drawObjectUpdateTrails(&client_);
    flushAllLayers(&client_);
    const auto mate = pixelAt(at({0, -100}));
    EXPECT_GT(mate[2], mate[0] + 60) << "a squad mate's trail is blue";
    const auto stranger = pixelAt(at({0, 100}));
    EXPECT_GT(stranger[0], stranger[2] + 60) << "another squad's trail is red";
}

TEST_F(ZoneObjectsPage, AShipLabelUnderlinesThePilotsName) {
    struct Case {
        const char* what;
        int32_t layer;
        uint8_t flags;
        WorldPoint at;
        bool shown;
        bool red;
    } cases[] = {
        {"a pilot in a secure layer", 0, 1, {300, -100}, true, false},
        {"a pilot in a contested layer", kContestedLayer, 1, {300, -100}, true, true},
        {"a pilot that hides its label", 0, 0x21, {300, -100}, false, false},
        {"a ship off screen", 0, 1, {30000, -100}, false, false},
    };
    for (const Case& c : cases) {
        client_.currentZoneKind = c.layer;
        const ZonePilot pilot = pilotRecord(4401, c.at, "KESTREL", c.flags);
        const UiRect label = worldLabelRect(&client_, pilot);
        clear(0, 0, 0);
        drawShipLabel(&client_, pilot);
        flushAllLayers(&client_);
        // The brightest pixel across the underline's rows, half way along it.
        std::array<uint8_t, 4> line{};
        const int y = static_cast<int>(std::lround(label.y + label.height));
        // Looks one row above and below the rounded edge, as the line may fall on a neighbouring
        // row. The search starts from zero, so the result stays black when nothing was drawn.
        for (int dy = -1; dy <= 1; ++dy) {
            const auto p = pixel(static_cast<int>(label.x + 0.5f * label.width), y + dy);
            if (p[0] + p[1] + p[2] > line[0] + line[1] + line[2]) line = p;
        }
        if (!c.shown) {
            EXPECT_TRUE(black(line)) << c.what;
            continue;
        }
        if (c.red) {
            EXPECT_GT(line[0], 200) << c.what;
            EXPECT_LT(line[2], 120) << c.what;
        } else {
            EXPECT_GT(line[1], 200) << c.what;
            EXPECT_LT(line[0], 150) << c.what;
        }
    }
}

// A busy zone as the server shows it: shots, missiles, mines and projectiles of the own pilot
// and others, two labelled pilots and a region of crowded blobs around the own ship that the
// scope shades.
void buildOnlineZone(GameClient* client) {
    // Call this after buildBusyWorld: it changes only the online state, layer and zoom, and leaves
    // the rest of that world in place.
    auto& net = testing::NetworkClientAccess::state(client->network);
    client->networkStarted = 1;
    // Close enough to tell the objects apart.
    client->cameraZoom = 0.86f;
    client->currentZoneKind = kContestedLayer;
    net.zoneInstanceId = kInstance;
    net.ownPilotId = kOwnPilot;
    net.zoneShots.clear();
    const ObjectSpec objects[] = {
        {11, kOtherPilot, {-450, -120}, {500, 80}},
        {12, kOtherPilot, {-380, -90}, {500, 80}},
        {13, kOwnPilot, {120, 320}, {-300, 260}},
        {14, kOtherPilot, {-150, -330}, {420, -120}, 2},
        {15, kOwnPilot, {380, 40}, {450, -200}, 2},
        {16, kOtherPilot, {-520, 260}, {0, 0}, 1, 1, 0, 0.05f},
        {17, kOwnPilot, {520, -320}, {0, 0}, 1, 0, 0, 2.5f},
        {18, kOwnPilot, {-40, -460}, {380, -150}, 0, 0, 1},
        {19, kOtherPilot, {460, 330}, {-350, -120}, 0, 0, 1},
    };
    for (const ObjectSpec& o : objects)
        net.zoneShots.push_back(shotRecord(o));
    // The same id goes into the pilots and the layout, so both belong to the zone the client is
    // in.
    const int32_t zone = currentZoneId(client);
    net.zonePilots = {pilotRecord(4401, {-620, -420}, "KESTREL", 1),
                      pilotRecord(4402, {640, 380}, "WARDEN VOSS", 1)};
    for (ZonePilot& pilot : net.zonePilots)
        std::memcpy(&pilot[kZonePilotZoneNumberOffset], &zone, 4);
    ZoneLayout layout;
    layout.zoneId = static_cast<uint32_t>(zone);
    layout.instanceId = kInstance;
    layout.halfWidth = 20000;
    layout.halfHeight = 20000;
    // Two fields of crowded blobs out on either side, large enough to show on the scope.
    for (int i = 0; i < 7; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Steps of 550 over seven and 500 over four give a block of 3300 by 1500 units. The
            // first field spans x 5000 to 8300 and y -7000 to -5500; the second swaps the axes and
            // spans x -8500 to -7000 and y 2500 to 5800.
            const float x = 550.0f * static_cast<float>(i), y = 500.0f * static_cast<float>(j);
            layout.obstacles.push_back({5000.0f + x, -7000.0f + y, 300});
            layout.obstacles.push_back({-8500.0f + y, 2500.0f + x, 300});
        }
    }
    net.zoneLayout = layout;
    net.zoneLayoutPresent = 1;
    net.zoneLayoutRevision = 1;
}

TEST_F(ZoneObjectsPage, DrawsAnOnlineZoneAndSavesIt) {
    ASSERT_TRUE(testing::buildBusyWorld(&client_, false)) << client_.startupError;
    buildOnlineZone(&client_);
    drawFrame(&client_, false);
    flushAllLayers(&client_);
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(readFrame(rgba));
    ASSERT_TRUE(savePage(WORLD_FRAME_ONLINE_PAGE, rgba));

    // The armed mine shows its red lamp.
    const auto mine = pixelAt(at({-520, 260}));
    EXPECT_GT(mine[0], mine[1] + 40);

    // The region was cached for this zone, and the scope shades it: where the scope is darkest
    // inside a region triangle, the same frame without the region is darker still.
    ASSERT_FALSE(client_.zoneRegionTriangles.empty());
    EXPECT_EQ(client_.zoneRegionKey.zoneId, currentZoneId(&client_));
    // A copy, because the next frame empties the client's own list and the triangles are still
    // needed to choose a pixel.
    const std::vector<ZoneRegionTriangle> region = client_.zoneRegionTriangles;
    auto& net = testing::NetworkClientAccess::state(client_.network);
    net.zoneLayout.obstacles.clear();
    // Moves on from revision 1, which marks the layout as changed so that the cached region is
    // rebuilt, now from no obstacles.
    net.zoneLayoutRevision = 2;
    drawFrame(&client_, false);
    flushAllLayers(&client_);
    ASSERT_TRUE(client_.zoneRegionTriangles.empty());
    std::vector<uint8_t> plain;
    EXPECT_TRUE(readFrame(plain));
    auto brightness = [](const std::vector<uint8_t>& frame, Vec2 p) {
        // Rows of 1280 pixels with four bytes each: the point (10, 2) starts at byte (2 * 1280 +
        // 10) * 4 = 10280.
        const size_t i = (static_cast<size_t>(std::lround(p.y)) * kWidth +
                          static_cast<size_t>(std::lround(p.x))) *
                         4;
        return frame[i] + frame[i + 1] + frame[i + 2];
    };
    const ScopeGeometry scope = scopeGeometry(&client_);
    Vec2 darkest{};
    // Above any real brightness, which is at most 3 * 255 = 765, so an unchanged value means no
    // triangle was on the scope.
    int darkestPlain = 1 << 20;
    for (const ZoneRegionTriangle& t : region) {
        // The mean of the corners lies inside the triangle, so the region covers that point.
        const WorldPoint middle{(t[0].x + t[1].x + t[2].x) / 3, (t[0].y + t[1].y + t[2].y) / 3};
        if (!insideScope(scope, middle)) continue;
        const Vec2 p = scopePoint(scope, middle);
        // Chosen in the frame without the region, where a dark pixel is least likely to carry
        // another mark that would hide the shading.
        if (brightness(plain, p) < darkestPlain) {
            darkestPlain = brightness(plain, p);
            darkest = p;
        }
    }
    ASSERT_LT(darkestPlain, 1 << 20) << "no region triangle lies on the scope";
    EXPECT_GT(brightness(rgba, darkest), darkestPlain + 8);
}

TEST_F(ZoneObjectsPage, AnOnlineFrameAllocatesNothingOnceWarm) {
    ASSERT_TRUE(testing::buildBusyWorld(&client_, false)) << client_.startupError;
    buildOnlineZone(&client_);
    // Advances the clock by a sixtieth of a second per frame, so that the frames measured are
    // successive moments and not one repeated picture.
    auto drawFrames = [&](int count) {
        for (; count > 0; --count) {
            client_.clientClock += 1.0f / 60.0f;
            drawFrame(&client_, false);
            flushAllLayers(&client_);
        }
    };
    // These frames may allocate while buffers grow to the size the zone needs; the count is taken
    // only afterwards.
    drawFrames(3);
    const int64_t before = testing::heapAllocations();
    drawFrames(3);
    EXPECT_EQ(testing::heapAllocations() - before, 0);
}

}  // namespace
}  // namespace halcyra
