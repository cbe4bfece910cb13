// The pure rules of ship and structure drawing: picture sizing, the easing of transfers, the
// flames' extent, the ring-out bolt, sprite quads and culling, pilot labels.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "client/game_client.h"
#include "render/camera.h"
#include "render/pictures/texture_catalog.h"
#include "render/world/ship_drawing.h"
#include "render/world/world_pass.h"
#include "render/world/world_scene.h"
#include "render/world/zone_structures.h"
#include "rules/byte_codec.h"
#include "rules/ship_classes.h"

namespace halcyra {
namespace {

constexpr float kPi = 3.1415927f;

// A catalogue slot that only serves as an identity; the client must not release it.
platform::GpuTexture* fakeTexture(int n) {
    // Each n from 0 to 7 gives a distinct address that is not null. The code under test may
    // compare these pointers but must never read through them, since no texture lies behind them.
    static char storage[8];
    return reinterpret_cast<platform::GpuTexture*>(&storage[n]);
}

// Sets up a client whose scale is 0.86 pixels per world unit (zoom 0.86 at height 1080), with the
// own ship at the origin. At that scale the authored sprite factor is 1, so sizes can be checked
// as written. The zone wraps at 20000 units either side, and the global bounds are restored
// afterwards.
class SceneClient : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = zoneBounds;
        zoneBounds = ZoneBounds{20000, 20000, 1, 1};
        client_.clientWidth = 1000;
        client_.clientHeight = 1080;
        client_.cameraZoom = 0.86f;  // one pixel per authored unit times 0.86
        client_.entities[0].x = 0;
        client_.entities[0].y = 0;
    }
    void TearDown() override {
        // Has to happen here, before client_ is destroyed, or the catalogue would try to release
        // the fake pointers.
        client_.textures.slots.fill(nullptr);
        zoneBounds = saved_;
    }

    // Half extents of a quad from its device-coordinate corners 0 (top-left) and 2.
    std::pair<float, float> halfExtentsPixels(const WorldSpriteQuad& q) {
        const float w = static_cast<float>(client_.clientWidth);
        const float h = static_cast<float>(client_.clientHeight);
        const SpriteVertex& a = q.vertices[0];
        const SpriteVertex& b = q.vertices[1];
        const SpriteVertex& c = q.vertices[2];
        // Converts to pixels before taking the length, because a device unit is 500 pixels across
        // but 540 down. Measuring along the edges 0 to 1 and 1 to 2 keeps the result right for a
        // rotated quad. An edge of 0.224 across is 0.224 * 500 = 112 pixels, so the half extent is
        // 56.
        const float width = std::hypot((b.x - a.x) * w / 2, (b.y - a.y) * h / 2) / 2;
        const float height = std::hypot((c.x - b.x) * w / 2, (c.y - b.y) * h / 2) / 2;
        return {width, height};
    }

    GameClient client_;
    ZoneBounds saved_;
};

// Three groups: numbers outside the class range give a neutral 1, some classes divide the hull
// scale by drawSize / 0.86, and the others use the hull scale as it is.
TEST(ShipSpriteScale, FrigatesAndCiviliansAreSizedByTheirSizeValueOthersByTheirOutline) {
    for (int c : {0, 22, -3}) {
        EXPECT_EQ(shipSpriteScale(c).x, 1.0f) << c;
        EXPECT_EQ(shipSpriteScale(c).y, 1.0f) << c;
    }
    for (int c : {1, 3, 8, 20, 21}) {
        const SpriteScale q = hullSpriteScale(c);
        // Dividing by this size cancels it again when a caller multiplies by it, which leaves
        // exactly the hull scale.
        const float d = shipClass(c).drawSize / 0.86f;
        EXPECT_FLOAT_EQ(shipSpriteScale(c).x, q.x / d) << c;
        EXPECT_FLOAT_EQ(shipSpriteScale(c).y, q.y / d) << c;
    }
    for (int c : {9, 14, 19}) {
        EXPECT_FLOAT_EQ(shipSpriteScale(c).x, hullSpriteScale(c).x) << c;
        EXPECT_FLOAT_EQ(shipSpriteScale(c).y, hullSpriteScale(c).y) << c;
    }
}

// State 1 falls from 1 to 0 over 0.78 seconds and state 6 rises from 0 to 1 over the same time;
// half way, at 0.39, the value is 0.5. Elapsed times outside that span are clamped, so 5 seconds
// gives 0 and -1 gives 1 in state 1. States 2 and 5 stay at 1 whatever the time, and states 0, 3
// and 7 at 0.
TEST(EaseTransition, ArrivalFallsLeavingRisesAndTheHeldStatesAreFixed) {
    struct Case {
        int state;
        float elapsed;
        float expected;
    };
    const Case cases[] = {{1, 0.0f, 1.0f}, {1, 0.78f, 0.0f}, {1, 5.0f, 0.0f}, {6, 0.39f, 0.5f},
                          {6, 0.0f, 0.0f}, {6, 0.78f, 1.0f}, {2, 0.3f, 1.0f}, {5, 9.0f, 1.0f},
                          {3, 0.2f, 0.0f}, {0, 0.0f, 0.0f},  {7, 0.5f, 0.0f}, {1, -1.0f, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(easeTransition(c.state, c.elapsed), c.expected, 1e-6f)
            << "state " << c.state << " elapsed " << c.elapsed;
}

TEST_F(SceneClient, TransferChargeRisesOverTheLastFiveSecondsOfARouteCalibration) {
    struct Case {
        int32_t destination;
        float left;
        float expected;
    };
    // The charge is (5 - left) / 5, held to 0..1: 2.5 seconds left gives 0.5, and 6 gives 0.
    // Destination -1 means that none is chosen and gives 0 at any time, whereas 0 is a real
    // destination and charges.
    const Case cases[] = {{-1, 1.0f, 0.0f}, {2, 6.0f, 0.0f}, {2, 5.0f, 0.0f},
                          {2, 2.5f, 0.5f},  {2, 0.0f, 1.0f}, {0, -1.0f, 1.0f}};
    for (const Case& c : cases) {
        client_.routeCalibration = c.destination;
        client_.calibrationCountdown = c.left;
        EXPECT_NEAR(transferChargeLevel(&client_), c.expected, 1e-6f) << c.left;
    }
}

// The timer counts down from 0.78, so elapsed is 0.78 - timer in states 1 and 6.
TEST_F(SceneClient, ZoneTransferElapsedCountsUpFromTheStageLength) {
    client_.zoneTransitionState = 1;
    client_.zoneTransitionTimer = 0.78f;
    EXPECT_NEAR(zoneTransferElapsed(&client_), 0.0f, 1e-6f);
    client_.zoneTransitionTimer = 0.0f;
    EXPECT_NEAR(zoneTransferElapsed(&client_), 0.78f, 1e-6f);
    client_.zoneTransitionState = 6;
    client_.zoneTransitionTimer = 0.39f;
    EXPECT_NEAR(zoneTransferElapsed(&client_), 0.39f, 1e-6f);
    // The timer still holds 0.39 here, so the 0 has to come from the state and not from the
    // subtraction.
    client_.zoneTransitionState = 0;
    EXPECT_EQ(zoneTransferElapsed(&client_), 0.0f);
}

// The flame's tip lies `length` behind the rear (or ahead of the front when reversing).
float flameTip(const EngineFlameShape& s) {
    // Each flame takes six points, an outer triangle followed by an inner one. Point 2 is
    // therefore the first flame's outer tip, point 3 starts its inner triangle, and point 8 is the
    // second flame's outer tip.
    return s.points[2].x;
}

// The first two flags are forward and reverse thrust and the third is boost; the hull's front
// points along +x. The flame starts at size / 0.86 from the centre, and its length is base *
// wobble * size factor, with base 62 under boost and 32 otherwise. For size 150 the factor is 2,
// so boost gives 62 * 0.8 * 2 = 99.2 and plain thrust 51.2.
TEST(EngineFlames, LengthFollowsBoostAndSizeAndReverseFlipsTheSide) {
    const float size = 150.0f;
    const float clock = 0.0f, phase = 0.0f;  // sin(0) = 0: the wobble factor is 0.8
    const EngineFlameShape none =
        engineFlameShape(clock, 0, size, false, false, true, phase, nullptr);
    // Boost is on in this call, yet without forward or reverse thrust there is no flame.
    EXPECT_EQ(none.triangles, 0);
    const float half = size / 0.86f;
    const EngineFlameShape boost =
        engineFlameShape(clock, 0, size, true, false, true, phase, nullptr);
    EXPECT_NEAR(flameTip(boost), -half - 62.0f * 0.8f * 2.0f, 1e-3f);
    const EngineFlameShape plain =
        engineFlameShape(clock, 0, size, true, false, false, phase, nullptr);
    EXPECT_NEAR(flameTip(plain), -half - 32.0f * 0.8f * 2.0f, 1e-3f);
    // Small ships keep 0.8 of the length factor.
    const EngineFlameShape small =
        engineFlameShape(clock, 0, 30.0f, true, false, false, phase, nullptr);
    EXPECT_NEAR(flameTip(small), -30.0f / 0.86f - 32.0f * 0.8f * 0.8f, 1e-3f);
    const EngineFlameShape back =
        engineFlameShape(clock, 0, size, false, true, false, phase, nullptr);
    EXPECT_NEAR(flameTip(back), half + 32.0f * 0.8f * 2.0f, 1e-3f);
    // Two flames at -0.2 and +0.2 of the hull height, half width max(0.065 size, 4).
    EXPECT_NEAR(plain.points[2].y, -0.4f * half, 1e-3f);
    // The hull height is 2 * half, so 0.2 of it is 0.4 * half, about 69.8 for size 150. The half
    // width is 0.065 * 150 = 9.75, above the minimum of 4.
    EXPECT_NEAR(plain.points[8].y, 0.4f * half, 1e-3f);
    EXPECT_NEAR(plain.points[0].y - plain.points[2].y, 0.065f * size, 1e-3f);
}

TEST(EngineFlames, AClassHullPlacesTheFlamesAtItsOutlinesRear) {
    const SpriteScale q = hullSpriteScale(3);
    // The outline is taken unrotated and scaled like the sprite, so its minX is the rear of the
    // hull and its maxX the front.
    const CollisionShape outline = transformHullShape(hullShape(3), 0.0f, q.x, q.y);
    const EngineFlameShape s = engineFlameShape(0.0f, 3, 56.0f, true, false, false, 0.0f, nullptr);
    EXPECT_NEAR(s.points[3].x, outline.minX, 1e-4f);  // the inner flame's base
    CollisionShape polygon;
    polygon.minX = -10;
    polygon.maxX = 30;
    polygon.minY = -5;
    polygon.maxY = 5;
    // An outline passed in replaces that of the class. In reverse the base sits at maxX, 30. The
    // height is 10, so the first flame is centred at -0.2 * 10 = -2; 0.065 * 56 = 3.64 is raised
    // to the minimum half width of 4, and the inner triangle takes 0.45 of that: -2 + 1.8 = -0.2.
    const EngineFlameShape p = engineFlameShape(0.0f, 3, 56.0f, false, true, false, 0.0f, &polygon);
    EXPECT_NEAR(p.points[3].x, 30.0f, 1e-4f);
    EXPECT_NEAR(p.points[3].y, -2.0f + 0.45f * 4.0f, 1e-4f);
}

// The head covers the whole way in 0.22 seconds, so at age 0.1 it is about 454.5 of 1000 units
// along.
TEST(RingOutBolt, HeadTravelsToTheTargetInAFifthOfASecond) {
    RingOutStrike strike;
    strike.markerX = 0;
    strike.markerY = 0;
    strike.targetX = 1000;
    strike.targetY = 0;
    strike.age = 0.1f;
    RingOutBolt bolt = ringOutBolt(strike);
    EXPECT_NEAR(bolt.head.x, 1000.0f * 0.1f / 0.22f, 1e-2f);
    EXPECT_NEAR(bolt.head.x - bolt.tail.x, 95.0f, 1e-3f);  // the tail is at most 95 long
    // Solved for the flash, this expects 0.375 at age 0.1.
    EXPECT_NEAR(30.0f + 40.0f * bolt.flash, 45.0f, 1e-3f);
    // The head has gone only about 45.5 units, less than the tail's 95, so the tail stays at the
    // marker and does not reach back behind it.
    strike.age = 0.01f;
    bolt = ringOutBolt(strike);
    EXPECT_NEAR(bolt.head.x - bolt.tail.x, 1000.0f * 0.01f / 0.22f, 1e-3f);
    // Past the 0.22 seconds of travel the flash must be exactly 0, not negative.
    strike.age = 0.3f;
    EXPECT_EQ(ringOutBolt(strike).flash, 0.0f);
}

TEST_F(SceneClient, AClassPictureIsSizedByItsClassAndScalesWithTheZoom) {
    // worldSpriteQuad gets no class number. It recognises the class by finding the texture in that
    // class's slot, so the slot has to hold the same pointer that is passed in below.
    client_.textures.slots[static_cast<size_t>(shipClassSlot(3))] = fakeTexture(0);
    client_.cameraZoom = 0.86f;
    client_.clientHeight = 1080;  // s = 0.86, k = 1
    const SpriteScale f = shipSpriteScale(3);
    auto [w, h] = halfExtentsPixels(
        worldSpriteQuad(&client_, {0, 0}, 56, 56, 0, fakeTexture(0), 1, {0, 0}, kWhiteTint));
    EXPECT_NEAR(w, 56.0f * f.x, 1e-2f);
    EXPECT_NEAR(h, 56.0f * f.y, 1e-2f);
    client_.cameraZoom = 1.72f;
    // Zoom 1.72 at height 1080 gives 1.72 / 0.86 = 2. The caller applies this factor to the half
    // sizes; worldSpriteQuad adds only the class scale.
    const float k = authoredSpriteScale(&client_);
    EXPECT_NEAR(k, 2.0f, 1e-5f);
    auto [w2, h2] = halfExtentsPixels(worldSpriteQuad(&client_, {0, 0}, 56 * k, 56 * k, 0,
                                                      fakeTexture(0), 1, {0, 0}, kWhiteTint));
    EXPECT_NEAR(w2, 2 * w, 1e-2f);
    EXPECT_NEAR(h2, 2 * h, 1e-2f);
}

// Three pictures get different treatment, told apart by their slot: class 19 is turned, narrowed
// and made to glow, the nexus carries the client clock in its vertices, and the starbase gets
// neither. A nexusClock of -1 marks a vertex that is not the nexus, because 0 is a valid clock
// value.
TEST_F(SceneClient, TheSpecialHullLiesAcrossItsFrameAndPulsesWhileTheNexusCarriesTheClock) {
    client_.textures.slots[static_cast<size_t>(shipClassSlot(19))] = fakeTexture(1);
    client_.textures.slots[static_cast<size_t>(singleSlot(PicNexus))] = fakeTexture(2);
    client_.textures.slots[static_cast<size_t>(singleSlot(PicStarbase))] = fakeTexture(3);
    client_.clientClock = 1.8f;  // half of the 3.6 s pulse: the glow peaks
    const WorldSpriteQuad special =
        worldSpriteQuad(&client_, {0, 0}, 100, 100, 0, fakeTexture(1), 1, {0, 0}, kWhiteTint);
    EXPECT_NEAR(special.vertices[0].glow, 1.2f, 1e-5f);
    EXPECT_EQ(special.vertices[0].nexusClock, -1.0f);
    // A quarter turn: the top-left corner's x offset comes from the (narrowed) width along y.
    const SpriteScale f = shipSpriteScale(19);
    auto [w, h] = halfExtentsPixels(special);
    // The narrowing factor 0.5883792 is the special ship's aspect and applies to the width only,
    // before the quarter turn.
    EXPECT_NEAR(w, 100.0f * f.x * 0.5883792f, 0.05f);
    EXPECT_NEAR(h, 100.0f * f.y, 0.05f);
    const float dx = (special.vertices[1].x - special.vertices[0].x) * client_.clientWidth / 2;
    EXPECT_NEAR(dx, 0.0f, 0.05f);  // the quad's top edge now runs down the screen
    // At clock 0 the pulse is at its low point: the glow is 0.1, not 0, against 1.2 at the peak.
    client_.clientClock = 0.0f;
    EXPECT_NEAR(worldSpriteQuad(&client_, {0, 0}, 1, 1, 0, fakeTexture(1), 1, {0, 0}, kWhiteTint)
                    .vertices[0]
                    .glow,
                0.1f, 1e-5f);
    client_.clientClock = 3.25f;
    EXPECT_EQ(worldSpriteQuad(&client_, {0, 0}, 1, 1, 0, fakeTexture(2), 1, {0, 0}, kWhiteTint)
                  .vertices[3]
                  .nexusClock,
              3.25f);
    const WorldSpriteQuad plain =
        worldSpriteQuad(&client_, {0, 0}, 1, 1, 0, fakeTexture(3), 0.5f, {0, 0}, {1, 0, 0});
    EXPECT_EQ(plain.vertices[0].nexusClock, -1.0f);
    EXPECT_EQ(plain.vertices[0].glow, 0.0f);
    EXPECT_EQ(plain.vertices[0].opacity, 0.5f);
    EXPECT_EQ(plain.vertices[0].g, 0.0f);
    (void)kPi;
}

TEST_F(SceneClient, CullingUsesTheDrawnExtentFromTheProjectedCentre) {
    const float s = pixelsPerWorldUnit(&client_);
    const WorldPoint h = worldCullHalfExtents(&client_);
    EXPECT_NEAR(h.x, 500.0f / s + 112.0f, 1e-3f);
    EXPECT_NEAR(h.y, 540.0f / s + 112.0f, 1e-3f);
    // Just beyond the margin: only a picture that reaches that far is drawn.
    const WorldPoint beyond{h.x + 50.0f, 0.0f};
    EXPECT_FALSE(worldObjectVisible(&client_, beyond, 40.0f));
    EXPECT_TRUE(worldObjectVisible(&client_, beyond, 60.0f));
    // Across the wrapping seam the near copy counts.
    client_.entities[0].x = 19990.0f;
    EXPECT_TRUE(worldObjectVisible(&client_, {-19990.0f, 0.0f}, 0.0f));
}

// Writes the lowest byte first, whatever the byte order of the machine, to match the layout of the
// record.
void putU32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(v >> (8 * i));
}

ZonePilot pilotRecord(uint32_t id, std::string_view name, float x, float y, uint8_t hullClass) {
    // Starts with all bytes zero. That ends any name shorter than 20 bytes, while one of exactly
    // 20 fills the field and leaves no terminator.
    ZonePilot p{};
    putU32(p.data() + kZonePilotIdOffset, id);
    // Floats are stored as their raw 32 bits, x at byte 14 and y at 18, with the hull class at
    // byte 51. These offsets must stay in step with the code that reads the record.
    putU32(p.data() + 14, std::bit_cast<uint32_t>(x));
    putU32(p.data() + 18, std::bit_cast<uint32_t>(y));
    p[51] = hullClass;
    std::memcpy(p.data() + kZonePilotNameOffset, name.data(), std::min<size_t>(name.size(), 20));
    return p;
}

// A name is shown only if it is not empty, ends within its 20 bytes and passes the character
// check. Otherwise the pilot's number stands in. The longest name that can show thus has 19
// characters.
TEST(PilotDisplayName, AValidNameShowsElseTheNumber) {
    struct Case {
        std::string_view name;
        std::string expected;
    };
    const Case cases[] = {
        {"VEGA", "VEGA"},
        {"", "PILOT 40312"},
        {"ABCDEFGHIJKLMNOPQRST", "PILOT 40312"},  // no terminator within 20 bytes
        {"bad name!", "PILOT 40312"},
    };
    // Shared by all cases, so the function must replace the old text and not append to it.
    std::string out;
    for (const Case& c : cases) {
        pilotDisplayName(pilotRecord(40312, c.name, 0, 0, 1), &out);
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST_F(SceneClient, ALabelNearTheRightEdgeMovesLeftAndNearTheTopIsClamped) {
    client_.clientWidth = 1280;
    client_.clientHeight = 720;
    const float u = 720.0f;
    const float s = pixelsPerWorldUnit(&client_);
    // The distance from ship to label is the ship's drawn half size in pixels plus a gap of 0.035
    // of the window height, 25.2 pixels here.
    const float d = s * shipClass(1).drawSize / 0.86f + 0.035f * u;
    // In the middle: to the right of the ship and above it.
    UiRect r = worldLabelRect(&client_, pilotRecord(7, "VEGA", 0, 0, 1));
    EXPECT_NEAR(r.x, 640.0f + d, 1e-3f);
    EXPECT_NEAR(r.y, 360.0f - d - 0.032f * u, 1e-3f);
    EXPECT_NEAR(r.height, 0.032f * u, 1e-4f);
    EXPECT_GE(r.width, 0.1f * u);
    // Near the right edge: to the left of the ship.
    const float nearRight = (1270.0f - 640.0f) / s;
    r = worldLabelRect(&client_, pilotRecord(7, "VEGA", nearRight, 0, 1));
    EXPECT_NEAR(r.x + r.width, 1270.0f - d, 1e-2f);
    // Near the top: held 0.012 u below the top.
    r = worldLabelRect(&client_, pilotRecord(7, "VEGA", 0, -350.0f / s, 1));
    // The ship is at pixel 360 - 350 = 10, so the usual place above it would be off the screen.
    // The label stops at 0.012 * 720 = 8.64.
    EXPECT_NEAR(r.y, 0.012f * u, 1e-3f);
}

TEST_F(SceneClient, CoreSystemsShowTheirVariantsIconAndUnknownVariantsNone) {
    client_.textures.slots[static_cast<size_t>(coreVariantSlot(33, 1))] = fakeTexture(4);
    client_.textures.slots[static_cast<size_t>(itemIconSlot(5))] = fakeTexture(5);
    ItemRecord item;
    item.kind = 33;
    // The variant is spread over separate bits of the flags: 0x02 gives 1 and 0x60 gives 6, which
    // no single shift and mask would yield.
    item.flags = 0x02;  // variant 1
    EXPECT_EQ(itemIconTexture(&client_, item), fakeTexture(4));
    item.flags = 0x60;  // variant 6
    // Kind 33 has only two variants, so 6 matches none. The answer is null, with no fallback to
    // another variant's icon.
    EXPECT_EQ(itemIconTexture(&client_, item), nullptr);
    item.kind = 5;
    // The flags still hold 0x60 here, but for a kind that is not a core system they play no part
    // in the choice.
    EXPECT_EQ(itemIconTexture(&client_, item), fakeTexture(5));
    item.kind = 60;
    EXPECT_EQ(itemIconTexture(&client_, item), nullptr);
}

}  // namespace
}  // namespace halcyra
