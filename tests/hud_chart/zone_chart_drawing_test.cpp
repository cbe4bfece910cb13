// The chart's marker vocabulary, its survey line, the sensor ring's clipping to the map and its
// copies across a wrapping zone's seams, and the placing of its map captions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/chart/location_list.h"
#include "hud/chart/zone_chart.h"
#include "hud/chart/zone_chart_drawing.h"
#include "hud/chart/zone_chart_labels.h"
#include "rules/item_kinds.h"
#include "rules/item_rolls.h"
#include "station/active_ship_record.h"
#include "tests/hud_chart/chart_fixture.h"

namespace halcyra {
namespace {

using ZoneChartMarkers = testing::ChartClient;

TEST_F(ZoneChartMarkers, ShapeAndColourFollowKindFlagsAndTheNexus) {
    const Color gold{0.89f, 0.73f, 0.43f, 1.0f};
    const Color accent{0.3f, 0.71f, 0.87f, 1.0f};
    const Color riftRed{0.94f, 0.39f, 0.35f, 1.0f};
    const Color terrain{0.4f, 0.57f, 0.63f, 0.8f};
    const Color nexus{0.65f, 0.62f, 1.0f, 1.0f};
    struct Case {
        int32_t id;
        uint8_t kind, flags;
        float x;
        int32_t shape;
        Color colour;
    };
    const Case cases[] = {
        {5, 1, 0, 0, 5, nexus},         // the NEXUS at the origin
        {5, 1, 0, 1, 0, gold},          // a NEXUS kind elsewhere
        {-16777216, 1, 0, 0, 0, gold},  // a bookmark at the origin
        {6, 12, 0, 0, 3, terrain},     {7, 2, 0, 0, 2, riftRed}, {7, 2, 1, 0, 2, accent},  // ascend
        {7, 2, 4, 0, 2, accent},                                                           // exit
        {8, 15, 0, 0, 1, gold},  // the training grounds: a gold square
        {9, 6, 8, 0, 1, gold},   // an escort mission site
        {10, 6, 0, 0, 1, accent},      {11, 19, 0, 0, 0, gold},
    };
    for (const Case& c : cases) {
        LocationEntry e;
        e.id = c.id;
        e.kind = c.kind;
        e.flags = c.flags;
        e.position = {c.x, 0};
        EXPECT_EQ(chartMarkerShape(&client, e), c.shape) << int(c.kind) << " " << c.id;
        const Color got = chartMarkerColour(&client, e);
        EXPECT_EQ(got.r, c.colour.r) << int(c.kind) << " " << int(c.flags);
        EXPECT_EQ(got.b, c.colour.b) << int(c.kind) << " " << int(c.flags);
    }
    net.zoneLayout.zoneClass = 0;
    LocationEntry origin;
    origin.id = 5;
    origin.kind = 1;
    EXPECT_FALSE(isZoneCentreMarker(&client, origin)) << "only a surface system has a NEXUS";
}

// Drawn headless, the chart leaves what it queued in the overlay's queues.
using ZoneChartQueue = testing::ChartClient;

TEST_F(ZoneChartQueue, SurveyLineKeepsFourDecimalsUntilEveryCellIsCharted) {
    struct Case {
        bool charted;
        int uncharted;  // cells of the wrapping mask left uncharted
        const char* ending;
    };
    const Case cases[] = {
        {true, 1, " \xC2\xB7 99.9997% \xC2\xB7 1 CELLS LEFT"},
        {true, 0, " \xC2\xB7 100% \xC2\xB7 0 CELLS LEFT"},
        {true, 3165, " \xC2\xB7 99.0000% \xC2\xB7 3,165 CELLS LEFT"},
        {false, 1, nullptr},
    };
    for (const Case& c : cases) {
        net.zoneLayout.flags = c.charted ? (kLayoutCharted | kLayoutWrapX | kLayoutWrapY) : 0;
        testing::chartMaskAllBut(net.zoneChartMask, false, {});
        for (int i = 0; i < c.uncharted; ++i) {
            const uint32_t bit = static_cast<uint32_t>(i) * 97;
            net.zoneChartMask.words[bit / 64] &= ~(uint64_t{1} << (bit % 64));
            --net.zoneChartMask.chartedCount;
        }
        client.textOverlay.clear();
        client.zoneChartOpen = 1;
        drawZoneNavChart(&client);
        std::string survey;
        for (const TextItem& t : client.textOverlay.queuedTexts())
            if (t.text.find("CELLS LEFT") != std::string::npos) survey = t.text;
        if (c.ending == nullptr) {
            EXPECT_EQ(survey, "") << "a zone without a survey has no survey line";
            continue;
        }
        const std::string ending = c.ending;
        ASSERT_GE(survey.size(), ending.size()) << c.uncharted;
        EXPECT_EQ(survey.substr(survey.size() - ending.size()), ending) << c.uncharted;
    }
}

TEST_F(ZoneChartQueue, SensorRingContinuesAcrossTheSeamsOfAWrappingZone) {
    client.shipSystems[kSensorArrayBay] = makeStockSystemItem(kind::SensorArray, 1, 1);
    const float range = activeShipDetectionRange(&client);
    ASSERT_GT(range, 0.0f);
    // A zone three ranges across each way, the ship just inside its east edge: its ring reaches
    // over the seam.
    net.zoneLayout.halfWidth = net.zoneLayout.halfHeight = 3.0f * range;
    client.entities[0].x = net.zoneLayout.halfWidth - 0.25f * range;
    client.entities[0].y = 0.0f;
    const ChartMapRect m = zoneChartMapRect(&client);
    const float westEdge = m.x + 0.25f * m.w;
    struct Case {
        uint8_t flags;
        bool westCopy;
    };
    for (const Case c : {Case{0, false}, Case{kLayoutWrapX, true}, Case{kLayoutWrapY, false}}) {
        net.zoneLayout.flags = c.flags;
        client.textOverlay.clear();
        client.zoneChartOpen = 1;
        drawZoneNavChart(&client);
        int ring = 0, west = 0;
        for (const ShapeItem& s : client.textOverlay.queuedShapes()) {
            if (s.points.size() != 2 || s.colour.b != 1.0f || s.colour.a != 0.85f) continue;
            ++ring;
            for (const ShapePoint& p : s.points) {
                EXPECT_TRUE(chartMapContains(m, p.x, p.y)) << "a chord outside the map";
                if (p.x < westEdge) ++west;
            }
        }
        EXPECT_GT(ring, 0) << int(c.flags);
        EXPECT_EQ(west > 0, c.westCopy) << int(c.flags);
    }
}

TEST(ChartSegmentClip, KeepsThePartInsideTheMap) {
    ChartMapRect m;
    m.x = 100;
    m.y = 50;
    m.w = 200;
    m.h = 100;
    struct Case {
        Vec2 a, b;
        bool kept;
        Vec2 ka, kb;
    };
    const Case cases[] = {
        {{150, 80}, {200, 120}, true, {150, 80}, {200, 120}},    // inside
        {{50, 100}, {350, 100}, true, {100, 100}, {300, 100}},   // across both edges
        {{50, 20}, {90, 40}, false, {}, {}},                     // outside
        {{100, 40}, {100, 160}, true, {100, 50}, {100, 150}},    // vertical on the edge
        {{99, 40}, {99, 160}, false, {}, {}},                    // vertical beside it
        {{250, 150}, {350, 150}, true, {250, 150}, {300, 150}},  // along the bottom edge
    };
    for (const Case& c : cases) {
        Vec2 a = c.a, b = c.b;
        ASSERT_EQ(clipChartSegment(m, a, b), c.kept) << c.a.x << "," << c.a.y;
        if (!c.kept) continue;
        EXPECT_NEAR(a.x, c.ka.x, 1e-3f);
        EXPECT_NEAR(a.y, c.ka.y, 1e-3f);
        EXPECT_NEAR(b.x, c.kb.x, 1e-3f);
        EXPECT_NEAR(b.y, c.kb.y, 1e-3f);
    }
}

TEST(ChartLabelPlacement, MovesAwayFromPlacedCaptionsAndStaysInTheMap) {
    ChartMapRect m;
    m.x = 0;
    m.y = 0;
    m.w = 400;
    m.h = 400;
    const UiRect noShip{-50, -50, 1, 1};
    const float w = 60, h = 20, g = 10;
    // Free: below the marker.
    UiRect r = placeChartLabel(m, {200, 200}, w, h, g, {}, {}, noShip);
    EXPECT_FLOAT_EQ(r.x, 170);
    EXPECT_FLOAT_EQ(r.y, 210);
    // Below taken: above it.
    std::vector<UiRect> placed{r};
    r = placeChartLabel(m, {200, 200}, w, h, g, placed, {}, noShip);
    EXPECT_FLOAT_EQ(r.y, 170);
    // Both taken: further below.
    placed.push_back(r);
    r = placeChartLabel(m, {200, 200}, w, h, g, placed, {}, noShip);
    EXPECT_FLOAT_EQ(r.y, 240);
    // A caption that only touches one placed does not count as overlapping it.
    r = placeChartLabel(m, {200, 200}, w, h, g, std::vector<UiRect>{{170, 230, 60, 20}}, {},
                        noShip);
    EXPECT_FLOAT_EQ(r.y, 210);
    // Everywhere taken: the lowest score, the first on a tie.
    const std::vector<UiRect> wall{{0, 0, 400, 400}};
    r = placeChartLabel(m, {200, 200}, w, h, g, wall, {}, noShip);
    EXPECT_FLOAT_EQ(r.y, 210);
    // A marker square beneath makes the caption go above.
    const std::vector<Vec2> markers{{200, 220}};
    r = placeChartLabel(m, {200, 200}, w, h, g, {}, markers, noShip);
    EXPECT_FLOAT_EQ(r.y, 170);
    // Pushed into the map at the bottom-right corner.
    r = placeChartLabel(m, {395, 395}, w, h, g, {}, {}, noShip);
    EXPECT_FLOAT_EQ(r.x, 340);
    EXPECT_FLOAT_EQ(r.y, 380);
}

}  // namespace
}  // namespace halcyra
