/*
 * Clips a triangle with a value at each corner against the level 1.12 and checks the filled pieces
 * and the outline. One test counts the pieces by how many corners reach the level; the other
 * checks where the crossings fall and that a second call adds to the same lists.
 */
#include "sim/collision/density_contour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halcyra {
namespace {

constexpr std::array<WorldPoint, 3> kCorners = {{{0, 0}, {10, 0}, {0, 10}}};

struct ContourCase {
    std::string name;
    std::array<float, 3> values;
    size_t triangles;
    size_t segments;
};

TEST(ClipTriangleAtLevel, PiecesByHowManyCornersLieAtOrAboveTheLevel) {
    const std::vector<ContourCase> cases = {
        {"all three above: the whole triangle, no outline", {2, 3, 1.5f}, 1, 0},
        {"all three exactly at the level count as inside", {1.12f, 1.12f, 1.12f}, 1, 0},
        {"none above: nothing", {0, 1, 1.11f}, 0, 0},
        {"one above: a small triangle and one outline segment", {2, 0, 0}, 1, 1},
        {"two above: a quadrilateral as two triangles and one segment", {2, 2, 0}, 2, 1},
    };
    for (const ContourCase& c : cases) {
        std::vector<ContourTriangle> filled;
        std::vector<ContourSegment> outline;
        clipTriangleAtLevel(filled, outline, kCorners, c.values);
        EXPECT_EQ(filled.size(), c.triangles) << c.name;
        EXPECT_EQ(outline.size(), c.segments) << c.name;
    }
}

TEST(ClipTriangleAtLevel, CrossingsLieWhereTheLevelIsReachedAlongEachEdge) {
    std::vector<ContourTriangle> filled;
    std::vector<ContourSegment> outline;
    // Corner 0 at 2, the others at 0: the level 1.12 lies 0.44 of the way out from corner 0.
    clipTriangleAtLevel(filled, outline, kCorners, {2, 0, 0});
    ASSERT_EQ(filled.size(), 1u);
    ASSERT_EQ(outline.size(), 1u);
    // The corner that is kept comes first, then the crossings on the edges to corners 1 and 2;
    // their fraction is (2 - 1.12) / 2 = 0.44.
    EXPECT_EQ(filled[0].a.x, 0);
    EXPECT_EQ(filled[0].a.y, 0);
    EXPECT_NEAR(filled[0].b.x, 4.4f, 1e-5f);
    EXPECT_NEAR(filled[0].b.y, 0, 1e-5f);
    EXPECT_NEAR(filled[0].c.x, 0, 1e-5f);
    EXPECT_NEAR(filled[0].c.y, 4.4f, 1e-5f);
    EXPECT_NEAR(outline[0].a.x, 4.4f, 1e-5f);
    EXPECT_NEAR(outline[0].b.y, 4.4f, 1e-5f);
    // The lists are appended to, never cleared.
    clipTriangleAtLevel(filled, outline, kCorners, {2, 2, 2});
    EXPECT_EQ(filled.size(), 2u);
    // The second triangle is uncut, so its b is corner 1 itself at x 10, not a crossing.
    EXPECT_EQ(filled[1].b.x, 10);
}

}  // namespace
}  // namespace halcyra
