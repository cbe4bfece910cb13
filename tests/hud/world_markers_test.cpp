// The marks the world view draws over its contacts and ships: lock brackets, the selected
// target's integrity bar, mining beams, the notices over the own ship and the shield clearance
// notice, checked by what they decide and where they put it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "client/game_client.h"
#include "hud/modules/mining_beams.h"
#include "hud/nav/flight_readouts.h"
#include "hud/shield_clearance_notice.h"
#include "hud/ship_notices.h"
#include "hud/targets/integrity_bar.h"
#include "hud/targets/lock_brackets.h"
#include "render/camera.h"
#include "render/ui/panel_rects.h"
#include "render/ui/ui_layout.h"
#include "sim/modules/mining.h"
#include "tests/sim_modules/module_fixture.h"

namespace halcyra {
namespace {

using testing::ModuleWorld;

// Compares all four channels exactly, alpha included, with no tolerance for a shade that is merely
// close.
bool sameColour(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

struct MarkerWorld : ModuleWorld {
    MarkerWorld() {
        client.clientWidth = 1280;
        client.clientHeight = 720;
    }
    // The held own-ship state: its zone instance and lock entries of (id, kind, seconds left).
    void holdLockEntries(uint32_t instance, std::vector<std::pair<ContactRef, float>> entries) {
        OwnShipStateImage& s = client.ownShipState;
        std::memcpy(&s[12], &instance, 4);
        for (size_t i = 0; i < entries.size(); ++i) {
            // Entries are packed at 9 bytes each from offset 64: id in 4, kind in 1, seconds in 4.
            // The second entry starts at 73 and its float at 78, which is not aligned, so the
            // fields are copied with memcpy.
            const size_t at = 64 + 9 * i;
            std::memcpy(&s[at], &entries[i].first.id, 4);
            s[at + 4] = entries[i].first.kind;
            std::memcpy(&s[at + 5], &entries[i].second, 4);
        }
    }
};

// Amber wins over the selection's cyan. Online it shows unless the held state is for this zone
// instance and lists the lock with no time left, so a missing entry or a state of another instance
// counts as still acquiring. Offline and in the wreckage field, the selection alone decides
// between cyan and white.
TEST(LockBrackets, AmberOnlyOnlineWhileTheServerAcquires) {
    const Color amber{1.0f, 0.72f, 0.2f, 1.0f};
    const Color cyan{0.45f, 0.94f, 1.0f, 1.0f};
    const Color white{1.0f, 1.0f, 1.0f, 0.95f};
    constexpr uint32_t kHere = 30;
    const ContactRef ship{4, kContactMachineShip};
    struct Case {
        const char* what;
        bool online;
        bool wreckageField;
        uint32_t stateInstance;
        bool listed;
        float secondsLeft;
        bool selected;
        Color colour;
    };
    const Case cases[] = {
        {"offline, selected", false, false, kHere, false, 0, true, cyan},
        {"offline, never amber", false, false, kHere, true, 2.0f, false, white},
        {"online, listed with time left", true, false, kHere, true, 1.5f, true, amber},
        {"online, listed as held, selected", true, false, kHere, true, 0.0f, true, cyan},
        {"online, listed as held", true, false, kHere, true, 0.0f, false, white},
        {"online, not listed yet", true, false, kHere, false, 0, true, amber},
        {"online, the state of another instance", true, false, kHere + 1, true, 0.0f, false, amber},
        {"online behind an unknown portal: the client's own contacts", true, true, kHere, false, 0,
         false, white},
    };
    for (const Case& c : cases) {
        MarkerWorld w;
        w.client.networkStarted = c.online;
        w.client.inAlienWreckageField = c.wreckageField;
        w.client.zoneInstanceId = kHere;
        // Pilot 9 fills the first entry in each case. A listed ship comes second, so finding it
        // needs the right step between entries, and an unlisted ship is tested against a list that
        // is not empty.
        std::vector<std::pair<ContactRef, float>> entries{{{9, kContactPilot}, 0.0f}};
        if (c.listed) entries.push_back({ship, c.secondsLeft});
        w.holdLockEntries(c.stateInstance, entries);
        // When the ship is not selected something else is, so white cannot be due to an empty
        // selection.
        w.client.selectedTarget = c.selected ? ship : ContactRef{9, kContactPilot};
        EXPECT_TRUE(sameColour(lockBracketColour(&w.client, ship), c.colour)) << c.what;
    }
}

TEST(LockBrackets, FourCornersOfTwoArmsAroundEachLockOnScreen) {
    MarkerWorld w;
    w.contact(1, kContactContainer).radius = 40;
    w.contact(2, kContactContainer).x = 90000;  // far off screen
    w.client.lockedTargets = {{1, kContactContainer}, {2, kContactContainer}};
    w.client.selectedTarget = {1, kContactContainer};
    UiRect R;
    ASSERT_TRUE(targetScreenBounds(&w.client, {1, kContactContainer}, false, R));
    drawLockBrackets(&w.client);
    const auto& shapes = w.client.textOverlay.queuedShapes();
    // Four corners with two lines each make 8; brackets around the second lock would make it 16.
    ASSERT_EQ(shapes.size(), 8u) << "only the lock on screen";
    // Each arm is 24% of the shorter side, so the two arms along one edge cover at most 48% of it
    // and cannot meet.
    const float arm = 0.24f * std::min(R.width, R.height);
    for (const ShapeItem& s : shapes) {
        ASSERT_EQ(s.points.size(), 2u);
        const float length =
            std::hypot(s.points[1].x - s.points[0].x, s.points[1].y - s.points[0].y);
        EXPECT_NEAR(length, arm, 1e-3f);
        // The line grows with the UI scale but does not get thinner than 1.25 pixels.
        EXPECT_FLOAT_EQ(s.strokeWidth, std::max(1.5f * uiScale(&w.client), 1.25f));
        EXPECT_FLOAT_EQ(s.colour.b, 1.0f);
        EXPECT_FLOAT_EQ(s.colour.r, 0.45f) << "the selected target's cyan";
        // Each arm starts on a corner of the rectangle and runs inwards along an edge.
        const bool onCorner = (s.points[0].x == R.x || s.points[0].x == R.x + R.width) &&
                              (s.points[0].y == R.y || s.points[0].y == R.y + R.height);
        EXPECT_TRUE(onCorner);
        EXPECT_GE(s.points[1].x, R.x);
        EXPECT_LE(s.points[1].x, R.x + R.width);
        EXPECT_GE(s.points[1].y, R.y);
        EXPECT_LE(s.points[1].y, R.y + R.height);
    }
}

TEST(IntegrityBar, ColoursTheHullByWhatIsLeft) {
    const Color green{0.39f, 0.66f, 0.49f, 0.92f};
    const Color amber{1.0f, 0.72f, 0.2f, 1.0f};
    const Color red{1.0f, 0.32f, 0.22f, 1.0f};
    // The values sit on both sides of each limit: 56 is the lowest green, 55 and 26 are the ends
    // of amber, and 25 is the highest red.
    const struct {
        uint8_t hull;
        Color colour;
    } cases[] = {{100, green}, {56, green}, {55, amber}, {26, amber}, {25, red}, {1, red}};
    for (const auto& c : cases) {
        // The arguments are the target's screen rectangle, the length that the sizes are fractions
        // of, the shield percentage and the hull percentage.
        const auto g = integrityBarGeometry({100, 100, 40, 40}, 720, 50, c.hull);
        ASSERT_TRUE(g);
        EXPECT_TRUE(g->fill) << int{c.hull};
        EXPECT_TRUE(sameColour(g->fillColour, c.colour)) << int{c.hull};
    }
}

TEST(IntegrityBar, TheBarAndRingFollowTheTargetWithTheirMinimumSizes) {
    constexpr float u = 720;
    // A large target: the ring reaches past its longer side, the bar is as wide as it.
    const UiRect big{100, 200, 160, 120};
    const auto g = integrityBarGeometry(big, u, 40, 100);
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->ring);
    EXPECT_FLOAT_EQ(g->centre.x, 180);
    EXPECT_FLOAT_EQ(g->centre.y, 260);
    // Half the longer side plus a margin: 160 / 2 + 7.2 = 87.2 pixels.
    EXPECT_FLOAT_EQ(g->ringRadius, 80 + 0.01f * u);
    EXPECT_FLOAT_EQ(g->ringWidth, 0.0035f * u);
    EXPECT_FLOAT_EQ(g->shieldFraction, 0.4f);
    EXPECT_FLOAT_EQ(g->bar.width, 160);
    EXPECT_FLOAT_EQ(g->bar.x, 100);
    // The bar hangs below the ring, not below the target's rectangle: 260 + 87.2 + 8.64 = 355.84.
    EXPECT_FLOAT_EQ(g->bar.y, 260 + g->ringRadius + 0.012f * u);
    EXPECT_FLOAT_EQ(g->bar.height, 0.01f * u);
    // Full hull fills 97% of the bar from 1.5% in, over the middle 56% of its height.
    EXPECT_FLOAT_EQ(g->fillRect.x, 100 + 0.015f * 160);
    // The fill starts at 102.4 and is 155.2 wide, which leaves 2.4 pixels free at both ends of the
    // bar.
    EXPECT_NEAR(g->fillRect.width, 0.97f * 160, 1e-3f);
    EXPECT_FLOAT_EQ(g->fillRect.y, g->bar.y + 0.22f * g->bar.height);
    EXPECT_FLOAT_EQ(g->fillRect.height, 0.56f * g->bar.height);

    // A far, tiny target still gets a ring of 0.027u and a bar of 0.09u.
    const auto tiny = integrityBarGeometry({300, 300, 4, 4}, u, 100, 50);
    ASSERT_TRUE(tiny);
    // By the rule for the large target the ring would be 2 + 7.2 = 9.2 pixels, so the minimum of
    // 19.44 applies. The bar's 64.8 pixels stay centred on the target at 302.
    EXPECT_FLOAT_EQ(tiny->ringRadius, 0.027f * u);
    EXPECT_FLOAT_EQ(tiny->bar.width, 0.09f * u);
    EXPECT_FLOAT_EQ(tiny->bar.x + tiny->bar.width / 2, 302);
    // A small window keeps the ring's line at 1.5 pixels.
    EXPECT_FLOAT_EQ(integrityBarGeometry({0, 0, 4, 4}, 200, 100, 50)->ringWidth, 1.5f);
}

// Percentages above 100 mean that there is no reading. Without the hull the whole result is empty,
// and without the shield only the ring is missing. A hull of 0 is a real reading, so the bar is
// there but has no fill.
TEST(IntegrityBar, MissingReadings) {
    EXPECT_FALSE(integrityBarGeometry({0, 0, 40, 40}, 720, 50, 101)) << "no hull reading: nothing";
    EXPECT_FALSE(integrityBarGeometry({0, 0, 40, 40}, 720, 255, 255));
    const auto noShield = integrityBarGeometry({0, 0, 40, 40}, 720, 101, 80);
    ASSERT_TRUE(noShield);
    EXPECT_FALSE(noShield->ring) << "no shield reading: the bar only";
    EXPECT_FALSE(integrityBarGeometry({0, 0, 40, 40}, 720, 50, 0)->fill) << "no hull left";

    // Drawn: a target without a hull reading queues nothing; with one, ring and bar.
    MarkerWorld w;
    SensorContact& c = w.contact(1, kContactContainer);
    c.radius = 30;
    c.hullPercent = 101;
    c.shieldPercent = 60;
    w.client.lockedTargets = {{1, kContactContainer}};
    w.client.selectedTarget = {1, kContactContainer};
    drawIntegrityBar(&w.client);
    EXPECT_TRUE(w.client.textOverlay.queuedShapes().empty());
    // Changed in place on the same client. The first call queued nothing, so the four shapes
    // counted below come from the second call alone.
    w.client.localContacts[0].hullPercent = 70;
    drawIntegrityBar(&w.client);
    EXPECT_EQ(w.client.textOverlay.queuedShapes().size(), 4u) << "track, arc, bar, fill";
}

// A rock 500 units ahead of the own ship with a mining laser in slot 2 cutting it.
struct BeamWorld : MarkerWorld {
    static constexpr uint32_t kRock = 31;
    BeamWorld() {
        WorldObstacle rock;
        rock.x = 500;
        rock.y = 0;
        rock.radius = 40;
        rock.active = 1;
        rock.placed = 1;
        rock.id = kRock;
        client.obstacles.push_back(rock);
        fit(2, kind::MiningLasers);
        // The index is that of the slot fitted above. The own beam needs a laser that names this
        // rock; with 0 here it is not drawn.
        client.miningLasers[2].asteroidId = kRock;
    }
};

TEST(MiningBeams, RunFromAheadOfTheShipToTheRocksRim) {
    BeamWorld w;
    // A beam holds a pilot id, the rock's id and the seconds left. Pilot 0 stands for the own ship
    // here.
    const auto s = miningBeamSegment(&w.client, MiningBeam{0, BeamWorld::kRock, 0.1f});
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->intensity, 0.5f) << "0.1 s left: half intensity";
    EXPECT_FLOAT_EQ(s->phase, 31.0f);
    // The beam starts 25 units from the ship on the line to the rock and ends on the near rim, at
    // 500 - 40 = 460.
    const Vec2 start = worldToScreen(&w.client, {25, 0});
    const Vec2 rim = worldToScreen(&w.client, {460, 0});
    EXPECT_FLOAT_EQ(s->start.x, start.x);
    EXPECT_FLOAT_EQ(s->start.y, start.y);
    EXPECT_NEAR(s->end.x, rim.x, 1e-3f);
    EXPECT_NEAR(s->end.y, rim.y, 1e-3f);
    EXPECT_FLOAT_EQ(miningBeamSegment(&w.client, MiningBeam{0, BeamWorld::kRock, 0.5f})->intensity,
                    1.0f);
}

// The range limit is measured to the rock's centre and includes 1125 itself. With the ship at the
// origin, a rock at 1126 is too far although its rim is at 1086.
TEST(MiningBeams, WhenABeamIsNotDrawn) {
    struct Case {
        const char* what;
        void (*change)(BeamWorld&);
        bool drawn;
    };
    const Case cases[] = {
        {"the own beam", [](BeamWorld&) {}, true},
        {"docked", [](BeamWorld& w) { w.client.docked = 1; }, false},
        {"the own ship lost", [](BeamWorld& w) { w.own().alive = 0; }, false},
        {"no laser cuts the rock any more",
         [](BeamWorld& w) { w.client.miningLasers[2].asteroidId = 0; }, false},
        {"the rock gone", [](BeamWorld& w) { w.client.obstacles[0].active = 0; }, false},
        {"the rock 1125 units away", [](BeamWorld& w) { w.client.obstacles[0].x = 1125; }, true},
        {"the rock farther than 1125 units", [](BeamWorld& w) { w.client.obstacles[0].x = 1126; },
         false},
    };
    for (const Case& c : cases) {
        BeamWorld w;
        c.change(w);
        EXPECT_EQ(miningBeamSegment(&w.client, MiningBeam{0, BeamWorld::kRock, 0.3f}).has_value(),
                  c.drawn)
            << c.what;
    }
}

TEST(MiningBeams, AnotherPilotsBeamLeavesItsShownShip) {
    BeamWorld w;
    w.client.networkStarted = 1;
    w.net().ownPilotId = 5;
    w.client.miningLasers[2].asteroidId = 0;  // the own lasers are idle
    // The record is a run of bytes, so each field is copied to its own offset, and the braces
    // leave the rest zero.
    ZonePilot pilot{};
    const uint32_t id = 77;
    const float x = 500, y = -300;
    std::memcpy(&pilot[kZonePilotIdOffset], &id, 4);
    std::memcpy(&pilot[kZonePilotXOffset], &x, 4);
    std::memcpy(&pilot[kZonePilotYOffset], &y, 4);
    pilot[kZonePilotFlagsOffset] = 1;
    w.net().zonePilots = {pilot};
    const auto s = miningBeamSegment(&w.client, MiningBeam{77, BeamWorld::kRock, 0.3f});
    ASSERT_TRUE(s);
    // From the ship at (500, -300) the rock at (500, 0) lies straight along y, so the beam starts
    // at -300 + 25 = -275.
    const Vec2 start = worldToScreen(&w.client, {500, -275});
    EXPECT_NEAR(s->start.x, start.x, 1e-3f);
    EXPECT_NEAR(s->start.y, start.y, 1e-3f);
    EXPECT_FALSE(miningBeamSegment(&w.client, MiningBeam{5, BeamWorld::kRock, 0.3f}))
        << "the own pilot's beam needs a laser on the rock";
    EXPECT_FALSE(miningBeamSegment(&w.client, MiningBeam{78, BeamWorld::kRock, 0.3f}))
        << "a pilot the snapshot does not list";
    // 0x11 keeps the bit 1 with which the ship was shown and adds 0x10, so the added bit alone
    // hides the ship and its beam.
    w.net().zonePilots[0][kZonePilotFlagsOffset] = 0x11;
    EXPECT_FALSE(miningBeamSegment(&w.client, MiningBeam{77, BeamWorld::kRock, 0.3f}))
        << "a ship not shown";

    // In an escort mission no beam is drawn at all.
    w.net().zonePilots[0][kZonePilotFlagsOffset] = 1;
    // The flags are back at 1 by now, as a hidden ship would leave the batch empty too. The same
    // beam is then drawn with escortMode 1 and 0, so the mode is the only difference between the
    // two results.
    w.client.miningBeams = {MiningBeam{77, BeamWorld::kRock, 0.3f}};
    w.client.escortMode = 1;
    drawPilotMarkers(&w.client);
    EXPECT_TRUE(w.client.geometryBatch.vertices.empty());
    w.client.escortMode = 0;
    drawPilotMarkers(&w.client);
    EXPECT_FALSE(w.client.geometryBatch.vertices.empty());
}

TEST(ShipNotices, StackNewestLowestAndFadeAtTheEndOfTheirLife) {
    constexpr float u = 720;
    const Vec2 ship{640, 360};
    const MiningText fresh{"A", 0.0f, 0};
    // Three posted together: 0.065u, 0.088u and 0.111u above the ship, oldest highest.
    for (size_t w = 0; w < 3; ++w) {
        // The third argument is the number of notices stacked and the fourth this one's place,
        // oldest first. Place 0 of 3 gets 0.065 + 2 x 0.023 = 0.111, which is 79.92 pixels above
        // the ship.
        const ShipNoticeLine line = shipNoticeLine(ship, u, 3, w, fresh);
        EXPECT_NEAR(line.rect.y, ship.y - (0.065f + 0.023f * static_cast<float>(2 - w)) * u, 1e-3f);
        EXPECT_FLOAT_EQ(line.rect.x, ship.x - 0.12f * u);
        EXPECT_FLOAT_EQ(line.rect.width, 0.24f * u);
        EXPECT_FLOAT_EQ(line.rect.height, 0.024f * u);
        EXPECT_FLOAT_EQ(line.colour.a, 1.0f);
    }
    // The alphas fit (1.6 - age) / 0.65, capped at 1. Fading therefore begins at age 0.95; age 1.0
    // gives 0.6 / 0.65 = 0.923 and age 1.5 gives 0.1 / 0.65 = 0.154.
    const struct {
        float age;
        float alpha;
    } fades[] = {{0.5f, 1.0f}, {0.95f, 1.0f}, {1.0f, 0.923f}, {1.5f, 0.154f}};
    for (const auto& f : fades) {
        const ShipNoticeLine line = shipNoticeLine(ship, u, 1, 0, MiningText{"A", f.age, 0});
        EXPECT_NEAR(line.colour.a, f.alpha, 0.001f) << f.age;
        // A lone notice has no stacking offset, only the climb with age: at 1.5 it stands 0.065 +
        // 0.027 = 0.092u above the ship, or 66.24 pixels.
        EXPECT_NEAR(line.rect.y, ship.y - (0.065f + 0.018f * f.age) * u, 1e-3f) << "it rises";
    }
    // The last member of the text picks the colour: 1 gives full red with 0.62 green, 0 gives the
    // one with 0.65 red.
    EXPECT_FLOAT_EQ(shipNoticeLine(ship, u, 1, 0, MiningText{"A", 0, 1}).colour.r, 1.0f);
    EXPECT_FLOAT_EQ(shipNoticeLine(ship, u, 1, 0, MiningText{"A", 0, 1}).colour.g, 0.62f);
    EXPECT_FLOAT_EQ(shipNoticeLine(ship, u, 1, 0, fresh).colour.r, 0.65f);
}

TEST(ShieldClearanceNotice, ShowsOnlyWhileArmedShieldsWaitForClearance) {
    // The last three rows each clear one of the conditions, so each of them is shown to be needed.
    const struct {
        uint8_t alive, armed, waiting;
        bool shown;
    } cases[] = {{1, 1, 1, true}, {1, 0, 1, false}, {1, 1, 0, false}, {0, 1, 1, false}};
    for (const auto& c : cases) {
        MarkerWorld w;
        w.own().alive = c.alive;
        w.client.shieldsArmed = c.armed;
        w.client.shieldsAwaitingClearance = c.waiting;
        EXPECT_EQ(isShieldClearanceNoticeShown(&w.client), c.shown);
        // The decision and the drawing are checked on the same state, so the notice's two texts
        // must be queued exactly when the predicate holds.
        drawShieldClearanceNotice(&w.client);
        EXPECT_EQ(w.client.textOverlay.queuedTexts().size(), c.shown ? 2u : 0u);
    }
}

}  // namespace
}  // namespace halcyra
