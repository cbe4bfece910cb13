// The convoy HUD's lines and colours, the mission status as its readers see it (damaged figures
// clamped), the captions under the freighter, the route's captions and depot rules, and that
// neither drawing shows anything outside an escort instance.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "client/game_client.h"
#include "hud/escort/convoy_hud.h"
#include "hud/escort/convoy_hud_texts.h"
#include "hud/escort/escort_route_markers.h"
#include "net/messages/escort_mission_status.h"
#include "render/camera.h"
#include "sim/zones/zone_objects.h"
#include "tests/hud_escort/convoy_fixture.h"

namespace halcyra {
namespace {

// Compared for exact equality below, so the red, green and blue here must be the same float values
// the HUD uses; a shade that is merely close fails.
constexpr Color kNormal{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kAlert{1.0f, 0.72f, 0.2f, 1.0f};
constexpr Color kCalm{0.58f, 0.88f, 0.92f, 1.0f};

// Alpha takes no part in the comparison. `what` names the failing case, since the same three
// checks run for every row of a table.
void expectColour(const Color& actual, const Color& expected, std::string_view what) {
    EXPECT_EQ(actual.r, expected.r) << what;
    EXPECT_EQ(actual.g, expected.g) << what;
    EXPECT_EQ(actual.b, expected.b) << what;
}

TEST(ConvoyHudLines, TimerCountsWholeSecondsUpAndTurnsAmberBelowNinety) {
    struct Case {
        float seconds;
        std::string_view text;
        Color colour;
    };
    const Case cases[] = {
        {89.2f, "01:30", kNormal}, {88.9f, "01:29", kAlert},   {90.0f, "01:30", kNormal},
        {0.0f, "00:00", kAlert},   {780.5f, "13:01", kNormal}, {59.01f, "01:00", kAlert},
    };
    for (const Case& c : cases) {
        EscortMissionFields m;
        m.missionSeconds = c.seconds;
        const ConvoyHudLines lines = convoyHudLines(m);
        EXPECT_EQ(lines.timer.view(), c.text) << c.seconds;
        expectColour(lines.timerColour, c.colour, c.text);
    }
}

// The share is cut, not rounded, so 0.999 reads 99% and 100% is kept for a full 1.0. One lock is
// enough for the alert colour, and the wording keeps its plural at 1. 177 is the largest count the
// field reader lets through.
TEST(ConvoyHudLines, FreighterShareIsTruncatedAndLocksAreCountedInTheirColour) {
    struct Case {
        float fraction;
        uint8_t locks;
        std::string_view freighter;
        std::string_view lockLine;
        Color lockColour;
    };
    const Case cases[] = {
        {0.999f, 0, "FREIGHTER \u00b7 99%", "0 ENEMY LOCKS", kCalm},
        {1.0f, 1, "FREIGHTER \u00b7 100%", "1 ENEMY LOCKS", kAlert},
        {0.0f, 177, "FREIGHTER \u00b7 0%", "177 ENEMY LOCKS", kAlert},
    };
    for (const Case& c : cases) {
        EscortMissionFields m;
        m.fraction = c.fraction;
        m.enemyLocks = c.locks;
        const ConvoyHudLines lines = convoyHudLines(m);
        EXPECT_EQ(lines.freighter.view(), c.freighter);
        EXPECT_EQ(lines.enemyLocks.view(), c.lockLine);
        expectColour(lines.enemyLocksColour, c.lockColour, c.lockLine);
    }
}

// The image is written by byte offset in the fixture and read back here, so the first half ties
// the two layouts together: a field moved on one side alone shows up as a wrong figure.
TEST(EscortMissionFields, ReadsTheStatusAndClampsWhatNoValidStatusHolds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    testing::ConvoyStatus good;
    good.underAttack = 1;
    good.upgradeTaken = 1;
    good.enemyLocks = 7;
    EscortMissionFields m = escortMissionFields(testing::convoyStatusImage(good));
    EXPECT_EQ(m.phase, kEscortPhaseRunning);
    EXPECT_EQ(m.missionSeconds, 400.0f);
    EXPECT_EQ(m.freighterX, -9000.0f);
    EXPECT_EQ(m.freighterY, 600.0f);
    EXPECT_EQ(m.shields, 2400.0f);
    EXPECT_EQ(m.maxHull, 4000.0f);
    EXPECT_EQ(m.fraction, 0.82f);
    EXPECT_TRUE(m.underAttack);
    EXPECT_TRUE(m.upgradeTaken);
    EXPECT_EQ(m.enemyLocks, 7);

    // Each field breaks its own rule: not a number, infinite, beyond the range, above its partner
    // maximum, or a count too large. `underAttack` keeps its default of 0 and must read false
    // after the good status read true.
    testing::ConvoyStatus bad;
    bad.seconds = nan;
    bad.freighter = {inf, -1.0e9f};
    bad.shields = 5000.0f;  // above its maximum
    bad.maxShields = 3000.0f;
    bad.hull = -inf;
    bad.maxHull = 1.0e7f;
    bad.fraction = 1.5f;
    bad.enemyLocks = 255;
    m = escortMissionFields(testing::convoyStatusImage(bad));
    EXPECT_EQ(m.missionSeconds, 0.0f);
    // An infinite coordinate falls back to 0, whereas the finite but far too distant one below is
    // brought to the nearest limit, -14100.
    EXPECT_EQ(m.freighterX, 0.0f);
    EXPECT_EQ(m.freighterY, -14100.0f);
    // The shields are held to the maximum sent with them, 3000, and not just to a general ceiling.
    EXPECT_EQ(m.shields, 3000.0f);
    EXPECT_EQ(m.hull, 0.0f);
    EXPECT_EQ(m.maxHull, 10000.0f);
    EXPECT_EQ(m.fraction, 1.0f);
    EXPECT_EQ(m.enemyLocks, 177);
    EXPECT_FALSE(m.underAttack);
}

class ConvoyHud : public ::testing::Test {
protected:
    // Declared before the client so that it saves the zone bounds before SetUp replaces them, and
    // puts them back after the client is gone. Without it the escort bounds would leak into later
    // tests in the same process.
    testing::EscortZoneBounds bounds;
    GameClient client;
    void SetUp() override { testing::enterEscortFlight(client); }

    // Matches the whole text, so a search for UPGRADE does not find UPGRADED. The result points
    // into the overlay's queue: use it before anything more is drawn.
    const TextItem* findText(std::string_view text) {
        for (const TextItem& t : client.textOverlay.queuedTexts())
            if (t.text == text) return &t;
        return nullptr;
    }
    // The caption's centre line lies `drop` world units under `point` on screen.
    void expectCaptionUnder(std::string_view text, WorldPoint point, float drop) {
        const TextItem* t = findText(text);
        // A fatal assertion in a helper leaves the helper alone; the calling test carries on with
        // its next line.
        ASSERT_NE(t, nullptr) << text;
        const Vec2 at = worldToScreen(&client, point);
        EXPECT_NEAR(t->rect.x + 0.5f * t->rect.width, at.x, 0.01f) << text;
        // The drop is scaled by the current zoom, so it is a distance in the world and not in
        // pixels. Screen y grows downwards, so a negative drop means a caption above its point.
        EXPECT_NEAR(t->rect.y + 0.5f * t->rect.height, at.y + drop * pixelsPerWorldUnit(&client),
                    0.01f)
            << text;
    }
    // Texts and shapes both count, so 0 means that not even a bar or a panel background was
    // queued.
    size_t queued() {
        return client.textOverlay.queuedTexts().size() + client.textOverlay.queuedShapes().size();
    }
};

// A null status makes the HUD use the one held by the network client. The defaults give the
// figures: 400 seconds is 06:40. With no attack and the own ship alive, neither caption may
// appear.
TEST_F(ConvoyHud, PanelLinesStandInTheTopLeftPanel) {
    testing::holdConvoyStatus(client, {});
    drawConvoyHud(&client, nullptr);
    const UiRect panel = convoyHudPanelRect(&client);
    for (std::string_view text :
         {std::string_view("FREIGHTER \u00b7 82%"), std::string_view("06:40"),
          std::string_view("SHIELD  2400 / 3000"), std::string_view("HULL  3100 / 4000"),
          std::string_view("0 ENEMY LOCKS"), std::string_view("UPGRADE")}) {
        const TextItem* t = findText(text);
        ASSERT_NE(t, nullptr) << text;
        if (text == "UPGRADE") continue;  // the row stands where the escort rows place it
        EXPECT_GE(t->rect.x, panel.x) << text;
        // The small allowance on the right and bottom edges absorbs float rounding in the sum of
        // position and size.
        EXPECT_LE(t->rect.x + t->rect.width, panel.x + panel.width + 0.01f) << text;
        EXPECT_GE(t->rect.y, panel.y) << text;
        EXPECT_LE(t->rect.y + t->rect.height, panel.y + panel.height + 0.01f) << text;
    }
    EXPECT_EQ(findText(kUnderAttackCaption), nullptr);
    EXPECT_EQ(findText(kRescueCaption), nullptr);
}

TEST_F(ConvoyHud, TheUpgradeButtonSaysWhenTheUpgradeIsTaken) {
    testing::ConvoyStatus s;
    s.upgradeTaken = 1;
    testing::holdConvoyStatus(client, s);
    drawConvoyHud(&client, nullptr);
    EXPECT_NE(findText("UPGRADED"), nullptr);
    EXPECT_EQ(findText("UPGRADE"), nullptr);
}

// The two captions have separate causes: the status flag brings the attack one, the dead own ship
// the rescue one. Both are set here to show that they can stand together, 70 world units apart.
TEST_F(ConvoyHud, AttackedConvoyWithTheOwnShipLostShowsBothCaptionsUnderTheFreighter) {
    testing::ConvoyStatus s;
    s.underAttack = 1;
    testing::holdConvoyStatus(client, s);
    client.entities[0].alive = 0;
    drawConvoyHud(&client, nullptr);
    expectCaptionUnder(kUnderAttackCaption, s.freighter, 180.0f);
    expectCaptionUnder(kRescueCaption, s.freighter, 250.0f);
    EXPECT_EQ(findText(kUnderAttackCaption)->colour.g, kAlert.g);
}

// The track's position differs from the status's (-9000, 600), so a caption placed from the raw
// status would miss the expected point. The track counts once `valid` is set.
TEST_F(ConvoyHud, CaptionsFollowTheSmoothedFreighterWhileItsTrackIsValid) {
    testing::ConvoyStatus s;
    s.underAttack = 1;
    testing::holdConvoyStatus(client, s);
    client.freighterTrack = FreighterTrack{};
    client.freighterTrack.position = {-9100.0f, 640.0f};
    client.freighterTrack.heading = 0.4f;
    client.freighterTrack.valid = 1;
    drawConvoyHud(&client, nullptr);
    expectCaptionUnder(kUnderAttackCaption, {-9100.0f, 640.0f}, 180.0f);
}

// No status is held in this test, so the count of 4 can come from nowhere but the image passed in.
TEST_F(ConvoyHud, AStatusPassedInIsDrawnInsteadOfTheHeldOne) {
    testing::ConvoyStatus passed;
    passed.enemyLocks = 4;
    const EscortMissionStatusImage image = testing::convoyStatusImage(passed);
    drawConvoyHud(&client, &image);
    EXPECT_NE(findText("4 ENEMY LOCKS"), nullptr);
}

TEST_F(ConvoyHud, RouteCaptionsStandAtTheirPoints) {
    testing::holdConvoyStatus(client, {});
    client.escortDeliveryPoint = {20520.0f, 0.0f};
    client.midwayBasePoints = {{-2600.0f, 900.0f}};
    drawEscortRouteMarkers(&client);
    expectCaptionUnder(kPickupCaption, {-20250.0f, 0.0f}, 440.0f);
    // The negative drops put the delivery caption 400 units above its point and the midway one 800
    // above its base.
    expectCaptionUnder(kDeliveryCaption, {20520.0f, 0.0f}, -400.0f);
    expectCaptionUnder(kMidwayCaption, {-2600.0f, 900.0f}, -800.0f);
}

// An attack and a lost ship would call for both captions, so an empty queue shows that the drawing
// was held back, not that there was nothing to say. The part without a status has to come first,
// because the fixture has no step that takes a held status away.
TEST_F(ConvoyHud, NothingIsDrawnOutsideAnEscortInstanceOrWithoutAStatus) {
    testing::ConvoyStatus s;
    s.underAttack = 1;
    client.entities[0].alive = 0;
    drawConvoyHud(&client, nullptr);
    drawEscortRouteMarkers(&client);
    EXPECT_EQ(queued(), 0u) << "no status";

    testing::holdConvoyStatus(client, s);
    const EscortMissionStatusImage image = testing::convoyStatusImage(s);
    // Here the status is both held and passed in, so the instance flag alone has to stop the
    // drawing. The queue is counted once after all three calls, as it gathers whatever any of them
    // adds.
    client.escortInstance = 0;
    drawConvoyHud(&client, nullptr);
    drawConvoyHud(&client, &image);
    drawEscortRouteMarkers(&client);
    EXPECT_EQ(queued(), 0u) << "a status held, but no escort instance";
}

// The offsets from the pickup are (-430, -1050), (0, 1050) and (430, -1050): two structures on one
// side and one on the other.
TEST_F(ConvoyHud, DepotStructuresFlankThePickupAndTheLiveViewDrawsOnlyNearOnes) {
    const WorldPoint pickup{-20520.0f, 0.0f};
    EXPECT_EQ(depotStructurePoint(pickup, 0).x, -20950.0f);
    EXPECT_EQ(depotStructurePoint(pickup, 0).y, -1050.0f);
    EXPECT_EQ(depotStructurePoint(pickup, 1).x, -20520.0f);
    EXPECT_EQ(depotStructurePoint(pickup, 1).y, 1050.0f);
    EXPECT_EQ(depotStructurePoint(pickup, 2).x, -20090.0f);
    EXPECT_EQ(depotStructurePoint(pickup, 2).y, -1050.0f);

    struct Case {
        bool liveView;
        WorldPoint point;
        bool shown;
    };
    // In the live view a structure shows up to and including 4400 units from the view's centre:
    // -20400 is exactly 4400 away and shown, -20401 is not. Outside the live view distance does
    // not matter, as the first case at 14000 units shows. Each point is off the centre along one
    // axis, so the cases say nothing about diagonals.
    const WorldPoint centre{-16000.0f, 0.0f};
    const Case cases[] = {
        {false, {-30000.0f, 0.0f}, true},     {true, {-20400.0f, 0.0f}, true},
        {true, {-20401.0f, 0.0f}, false},     {true, {-16000.0f, 4400.0f}, true},
        {true, {-16000.0f, -4401.0f}, false},
    };
    for (const Case& c : cases) {
        client.liveViewActive = c.liveView;
        client.liveViewCentre = centre;
        EXPECT_EQ(depotStructureShown(&client, c.point), c.shown) << c.point.x << "," << c.point.y;
    }
}

// The reach is 1500 and exclusive: a rock at 1500 is left alone, one at 1499 is taken. Of two
// rocks at the same distance the earlier in the list wins, so the order of the obstacles matters.
TEST(DepotBeam, ReachesTheNearestActiveFieldAsteroidCloserThanItsReach) {
    // `active` and `placed` must both be set for a rock to be a target; the cases clear one at a
    // time, with the cleared rock well within reach.
    const auto rock = [](float x, float y, uint8_t active, uint8_t placed, int32_t id) {
        WorldObstacle o;
        o.x = x;
        o.y = y;
        o.active = active;
        o.placed = placed;
        o.id = id;
        return o;
    };
    struct Case {
        std::string_view what;
        std::vector<WorldObstacle> rocks;
        int32_t expected;  // id, 0 none
    };
    const Case cases[] = {
        {"nearest wins", {rock(900, 0, 1, 1, 1), rock(0, 400, 1, 1, 2)}, 2},
        {"first of equals", {rock(0, 600, 1, 1, 3), rock(600, 0, 1, 1, 4)}, 3},
        {"inactive skipped", {rock(0, 100, 0, 1, 5), rock(0, 700, 1, 1, 6)}, 6},
        {"not of the field", {rock(0, 100, 1, 0, 7)}, 0},
        {"exactly at the reach", {rock(1500, 0, 1, 1, 8)}, 0},
        {"just inside", {rock(1499, 0, 1, 1, 9)}, 9},
        {"none", {}, 0},
    };
    for (const Case& c : cases) {
        const WorldObstacle* found = depotBeamAsteroid(c.rocks, {0.0f, 0.0f});
        // A null result is mapped to id 0, which is why the rocks in the table are numbered from
        // 1.
        EXPECT_EQ(found != nullptr ? found->id : 0, c.expected) << c.what;
    }
}

}  // namespace
}  // namespace halcyra
