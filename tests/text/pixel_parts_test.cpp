#include "render/kit/pixel_parts.h"

#include <gtest/gtest.h>

#include <vector>

namespace halcyra {
namespace {

// Every pixel of every added rectangle lies in some part, and no two parts share a pixel.
void expectCoversWithoutOverlap(const PixelParts& p, const std::vector<PixelRect>& added,
                                const char* name) {
    for (const PixelRect& r : added) {
        for (int y = r.y; y < r.y + r.height; ++y) {
            for (int x = r.x; x < r.x + r.width; ++x) {
                bool covered = false;
                for (size_t i = 0; i < p.count && !covered; ++i)
                    covered = pixelRectsOverlap(p.parts[i], {x, y, 1, 1});
                ASSERT_TRUE(covered) << name << ": pixel " << x << "," << y;
            }
        }
    }
    for (size_t i = 0; i < p.count; ++i)
        for (size_t j = i + 1; j < p.count; ++j)
            EXPECT_FALSE(pixelRectsOverlap(p.parts[i], p.parts[j])) << name;
}

TEST(PixelParts, CoverWhatWasAddedInFewPartsThatDoNotOverlap) {
    struct Case {
        const char* name;
        std::vector<PixelRect> added;
        size_t parts;
        int64_t pixels;
    };
    // A column of figures 3 pixels apart, as a list's distances.
    std::vector<PixelRect> column;
    for (int row = 0; row < 12; ++row)
        column.push_back({1200, 300 + 21 * row, 50, 18});
    const Case cases[] = {
        {"nothing", {}, 0, 0},
        {"empty rectangles", {{5, 5, 0, 10}, {5, 5, 10, -1}}, 0, 0},
        {"far apart", {{0, 0, 10, 10}, {100, 100, 10, 10}}, 2, 200},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, 1, 225},
        {"touching edges stay apart", {{0, 0, 10, 10}, {10, 0, 10, 10}}, 2, 200},
        // The third joins the first two, and what they make overlaps nothing else.
        {"a bridge", {{0, 0, 10, 10}, {30, 0, 10, 10}, {5, 2, 30, 4}}, 1, 400},
        // Twelve rows for at most sixteen parts: all kept apart.
        {"a column", column, 12, 12 * 50 * 18},
    };
    for (const Case& c : cases) {
        PixelParts p;
        for (const PixelRect& r : c.added)
            p.add(r);
        EXPECT_EQ(p.count, c.parts) << c.name;
        EXPECT_EQ(p.pixels(), c.pixels) << c.name;
        expectCoversWithoutOverlap(p, c.added, c.name);
    }
}

TEST(PixelParts, PastTheirNumberTheClosestPartsJoin) {
    // Twenty small squares in two rows far apart, each square close to the one beside it.
    std::vector<PixelRect> added;
    for (int i = 0; i < 10; ++i) {
        added.push_back({20 * i, 0, 10, 10});
        added.push_back({20 * i, 500, 10, 10});
    }
    PixelParts p;
    for (const PixelRect& r : added)
        p.add(r);
    EXPECT_EQ(p.count, PixelParts::kMostParts);
    expectCoversWithoutOverlap(p, added, "two rows");
    // Neighbours join before the rows would: no part spans both.
    for (size_t i = 0; i < p.count; ++i)
        EXPECT_LT(p.parts[i].height, 100) << i;
    EXPECT_LT(p.pixels(), 2 * 200 * 10);
}

}  // namespace
}  // namespace halcyra
