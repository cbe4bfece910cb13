// The arena's edge, the sensor scope's pilots inside and outside it during a match, and the
// spectator's shade beyond it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "hud/training/arena_watch.h"
#include "hud/training/training_displays.h"
#include "net/messages/zone_messages.h"
#include "render/camera.h"
#include "render/ui/sensor_scope.h"
#include "tests/hud_training/training_fixture.h"

namespace halcyra {
namespace {

using testing::TrainingClient;

// Tests the arena's rectangle, 12000 units to each side of its centre and 8000 up and down, in the
// three places that depend on it. The edge test is called directly with a margin; the sensor scope
// is drawn with hand-built contacts and its pilot dots are read back from the queued shapes; the
// spectator's shade is measured as the rectangles it returns. Nothing reaches a graphics device:
// the results are read as data.
TEST(TrainingArenaEdge, ThePointsAtTheShrunkenEdgeAreOutside) {
    // Away from the origin, so that a test which forgot to measure from the centre would give
    // wrong answers.
    const WorldPoint c{100.0f, -50.0f};
    struct Case {
        const char* name;
        float dx, dy, margin;
        bool inside;
    };
    // The margin is taken off the half size and the comparison is strict: with 500 the limit is
    // 12000 - 500 = 11500, so 11500 is outside and 11499 inside. A margin of -200 moves the limit
    // to 12200, which lets 12100 in.
    const Case cases[] = {
        {"the centre", 0.0f, 0.0f, 500.0f, true},
        {"exactly 12000 - margin to the right", 11500.0f, 0.0f, 500.0f, false},
        {"exactly 12000 - margin to the left", -11500.0f, 0.0f, 500.0f, false},
        {"just short of it", 11499.0f, 0.0f, 500.0f, true},
        {"exactly 8000 - margin down", 0.0f, 7500.0f, 500.0f, false},
        {"exactly 8000 - margin up", 0.0f, -7500.0f, 500.0f, false},
        {"just short of it vertically", 0.0f, 7499.0f, 500.0f, true},
        {"on the arena's own edge", 12000.0f, 0.0f, 0.0f, false},
        {"inside the corner", 11999.0f, 7999.0f, 0.0f, true},
        {"a negative margin widens it", 12100.0f, 0.0f, -200.0f, true},
    };
    for (const Case& k : cases)
        EXPECT_EQ(isInsideTrainingArena(c, c.x + k.dx, c.y + k.dy, k.margin), k.inside) << k.name;
}

// Own ship just inside the arena's right edge, on a SECURE layer, online.
struct ScopeAtTheEdge : TrainingClient {
    static constexpr uint16_t kOwnSquad = 12;
    static constexpr uint32_t kOwnPilot = 5;

    void SetUp() override {
        TrainingClient::SetUp();
        const WorldPoint c = arenaCentre();
        // 200 units short of the right edge, so that contacts on both sides of it are near the
        // ship.
        client.entities[0].x = c.x + 11800.0f;
        client.entities[0].y = c.y;
        client.networkStarted = 1;
        client.currentZoneKind = 0;  // ANCHOR, SECURE
        net.ownSquadNumber = kOwnSquad;
        net.ownPilotId = kOwnPilot;
    }
    // Writes the contact as the raw bytes the scope reads: id at 0, position at 4 and 8, kind at
    // 12, flags at 13 and squad at 18. The rest stays zero. These offsets must change together
    // with the entry's layout. The distance is measured from the arena's centre, not from the
    // ship.
    void addPilot(uint32_t id, float dx, uint16_t squad, uint8_t flags = 1) {
        SensorContactEntry e{};
        const float x = arenaCentre().x + dx, y = arenaCentre().y;
        std::memcpy(&e[0], &id, 4);
        std::memcpy(&e[4], &x, 4);
        std::memcpy(&e[8], &y, 4);
        e[12] = 0;  // a pilot
        e[13] = flags;
        std::memcpy(&e[18], &squad, 2);
        net.sensorContacts.push_back(e);
    }
    // The colours of the pilots' filled inner dots, by their order on the scope from left to right.
    std::vector<Color> pilotDots() {
        // Emptied before the draw so that only this scope's shapes are read, and again afterwards
        // so that nothing is left for the next call.
        client.textOverlay.clear();
        drawSensorScope(&client);
        std::vector<std::pair<float, Color>> dots;
        for (const ShapeItem& s : client.textOverlay.queuedShapes()) {
            // Picks out the inner dots by shape alone: a filled circle with a radius of exactly
            // 2.2. If the scope draws its dots in another size, this number has to follow.
            if (s.command == 0 && s.points.empty() && s.radius == 2.2f && s.strokeWidth <= 0.0f)
                dots.push_back({s.x, s.colour});
        }
        client.textOverlay.clear();
        // Sorting by screen position makes the result independent of the order in which the scope
        // queued the dots.
        std::sort(dots.begin(), dots.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Color> colours;
        for (const auto& d : dots)
            colours.push_back(d.second);
        return colours;
    }
};

bool isRed(const Color& c) {
    return c.r == 1.0f && c.g == 0.18f;
}

// Of the five contacts three give dots, from left to right 21, 22 and 23. In a match only 21 turns
// red: 22 is inside but in the own squad, and 23 at 12300 is beyond the edge at 12000. Outside a
// match none is red.
TEST_F(ScopeAtTheEdge, InAMatchPilotsInsideTheArenaAreHostileEvenOnASecureLayer) {
    addPilot(21, 11500.0f, 0);          // inside, no squad
    addPilot(22, 11600.0f, kOwnSquad);  // inside, the own squad
    addPilot(23, 12300.0f, 0);          // outside the arena
    addPilot(kOwnPilot, 11800.0f, 0);   // the own pilot is not drawn
    addPilot(24, 11700.0f, 0, 0);       // not present
    struct Case {
        const char* name;
        uint8_t inMatch;
        std::array<bool, 3> red;
    };
    const Case cases[] = {
        {"in a match", 1, {true, false, false}},
        {"not in a match", 0, {false, false, false}},
    };
    for (const Case& c : cases) {
        client.trainingArenaActive = c.inMatch;
        const std::vector<Color> dots = pilotDots();
        // Stops the test on a wrong count, since the loop below indexes three dots.
        ASSERT_EQ(dots.size(), 3u) << c.name;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(isRed(dots[i]), c.red[i]) << c.name << " pilot " << i;
    }
}

struct SpectatorShade : TrainingClient {
    void SetUp() override {
        TrainingClient::SetUp();
        client.spectatorView = 1;
        client.spectatorCentre = arenaCentre();
    }
    // Adds up the strips in square pixels. Overlapping strips would be counted twice and push the
    // sum above the expected area.
    float shadedArea() {
        float area = 0.0f;
        for (const UiRect& r : spectatorShadeStrips(&client)) {
            // Checked strip by strip, because a strip with both sides negative would still add a
            // positive area and go unnoticed in the sum.
            EXPECT_GE(r.width, 0.0f);
            EXPECT_GE(r.height, 0.0f);
            area += r.width * r.height;
        }
        return area;
    }
};

TEST_F(SpectatorShade, ShadesOnlyWhatLiesBeyondTheArena) {
    const float whole = 1280.0f * 720.0f;
    struct Case {
        const char* name;
        float scale;
        WorldPoint offset;  // of the camera from the arena's centre
        float shaded;       // fraction of the client area; below 0: the area around the arena
    };
    // At 0.2 the arena measures 4800 by 3200 pixels and hides every strip. At 0.09 with the camera
    // 60000 units to the right, the nearest edge is 48000 units or 4320 pixels away, so all is
    // shaded. At 0.03 the arena takes 720 by 480 pixels, which leaves 921600 - 345600 = 576000
    // shaded.
    const Case cases[] = {
        {"the arena fills the view", 0.2f, {0.0f, 0.0f}, 0.0f},
        {"the camera far beyond the arena", 0.09f, {60000.0f, 0.0f}, 1.0f},
        {"the camera far above it", 0.09f, {0.0f, -60000.0f}, 1.0f},
        {"the whole arena on screen", 0.03f, {0.0f, 0.0f}, -1.0f},
    };
    for (const Case& c : cases) {
        client.spectatorScale = c.scale;
        client.spectatorCentre = {arenaCentre().x + c.offset.x, arenaCentre().y + c.offset.y};
        const float expected = c.shaded >= 0.0f
                                   ? c.shaded * whole
                                   : whole - (24000.0f * c.scale) * (16000.0f * c.scale);
        EXPECT_NEAR(shadedArea(), expected, 4.0f) << c.name;
    }
    // With the whole arena on screen no strip reaches over it.
    client.spectatorScale = 0.03f;
    client.spectatorCentre = arenaCentre();
    const Vec2 a = worldToScreen(&client, {arenaCentre().x - 12000.0f, arenaCentre().y - 8000.0f});
    const Vec2 b = worldToScreen(&client, {arenaCentre().x + 12000.0f, arenaCentre().y + 8000.0f});
    for (const UiRect& r : spectatorShadeStrips(&client)) {
        // A strip is clear of the arena if it lies wholly to its left, right, top or bottom.
        // Touching the edge is allowed, with a hundredth of a pixel for rounding.
        const bool apart = r.x + r.width <= a.x + 0.01f || r.x >= b.x - 0.01f ||
                           r.y + r.height <= a.y + 0.01f || r.y >= b.y - 0.01f;
        EXPECT_TRUE(apart) << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
}

}  // namespace
}  // namespace halcyra
