// The nearest uncharted cell in both mask forms: across the wrap seam, at the cut last row, on a
// tie, and when nothing is left to chart.
#include "hud/chart/chart_survey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "net/messages/zone_layout.h"
#include "tests/hud_chart/chart_fixture.h"

namespace halcyra::testing {
namespace {

// The centre line of row 211 of the wrapping mask lies at y = 211 x 256 + 128 - 54000.
constexpr float kRow211 = 144.0f;

TEST(NearestUnchartedCell, FindsTheNearestCellInEachForm) {
    struct Case {
        const char* name;
        bool bounded;
        std::initializer_list<std::pair<uint32_t, uint32_t>> clear;
        WorldPoint from;
        std::optional<WorldPoint> found;
    };
    const Case cases[] = {
        // Cell 0 is 178 Rz away across the seam; cell 748 is 334 Rz away on this side.
        {"across the wrap seam",
         false,
         {{748, 211}, {0, 211}},
         {95950.0f, kRow211},
         WorldPoint{-95872.0f, kRow211}},
        // Cell 0 would be 178 Rz away across a seam; the bounded mask has none.
        {"the bounded mask does not wrap",
         true,
         {{374, 105}, {0, 105}},
         {47950.0f, 8.0f},
         WorldPoint{47872.0f, 8.0f}},
        // The bounded mask's last row is cut at the world's edge: 210 x 256 to 54000.
        {"the cut last row", true, {{0, 210}}, {0.0f, 0.0f}, WorldPoint{-47872.0f, 26880.0f}},
        // Cells 1 and 3 of row 0 are as far from the centre of cell 2; row order keeps cell 1.
        {"a tie keeps the earlier cell",
         true,
         {{3, 0}, {1, 0}},
         {-47360.0f, -26872.0f},
         WorldPoint{-47616.0f, -26872.0f}},
        {"everything charted", false, {}, {0.0f, 0.0f}, std::nullopt},
        {"a point that is not a number", false, {{5, 5}}, {std::nanf(""), 0.0f}, std::nullopt},
    };
    for (const Case& c : cases) {
        ZoneChartMask mask;
        chartMaskAllBut(mask, c.bounded, c.clear);
        const std::optional<WorldPoint> got = nearestUnchartedCell(mask, c.from);
        ASSERT_EQ(got.has_value(), c.found.has_value()) << c.name;
        if (!got) continue;
        EXPECT_FLOAT_EQ(got->x, c.found->x) << c.name;
        EXPECT_FLOAT_EQ(got->y, c.found->y) << c.name;
    }
}

TEST(NearestUnchartedCell, AnEmptyMaskIsAllUncharted) {
    const ZoneChartMask empty;
    EXPECT_EQ(chartMaskCellTotal(empty), 316500u);
    const std::optional<WorldPoint> got = nearestUnchartedCell(empty, {300.0f, -300.0f});
    ASSERT_TRUE(got.has_value());
    EXPECT_FLOAT_EQ(got->x, 384.0f);
    EXPECT_FLOAT_EQ(got->y, -368.0f);
    ZoneChartMask bounded;
    bounded.small = 1;
    EXPECT_EQ(chartMaskCellTotal(bounded), 79125u);
}

}  // namespace
}  // namespace halcyra::testing
