/*
 * Checks that randomFloat scales one generator output into a range, against known outputs for
 * exact values and over many draws for the bounds.
 */
#include "sim/zones/world_random.h"

#include <gtest/gtest.h>

#include "client/game_client.h"

namespace halcyra {
namespace {

// The first three outputs of std::mt19937 under its default seed 5489 are 3499211612,
// 581869302 and 3890346734.

TEST(RandomFloat, TakesTheTop24BitsOfOneOutputPerDraw) {
    GameClient client;
    client.rng.seed(5489u);
    // 3499211612 >> 8 = 13668795 and 581869302 >> 8 = 2272926: the low 8 bits are dropped.
    EXPECT_EQ(randomFloat(&client, 0.0f, 1.0f), 13668795.0f / 16777216.0f);
    // The second draw is about 0.13548 of the way up a span of 5200: -2600 + 704.48 = -1895.52.
    EXPECT_EQ(randomFloat(&client, -2600.0f, 2600.0f),
              -2600.0f + 2272926.0f / 16777216.0f * 5200.0f);
    EXPECT_EQ(client.rng(), 3890346734u);
}

TEST(RandomFloat, StaysInsideItsRange) {
    GameClient client;
    client.rng.seed(77u);
    struct Case {
        float lo, hi;
        const char* about;
    };
    for (const Case& c : {Case{0.0f, 1.0f, "unit"}, Case{-2600.0f, 2600.0f, "respawn square"},
                          Case{0.4f, 1.2f, "reaction delay"}, Case{5.0f, 5.0f, "empty range"}}) {
        for (int i = 0; i < 20000; ++i) {
            const float v = randomFloat(&client, c.lo, c.hi);
            ASSERT_GE(v, c.lo) << c.about;
            // In the empty range 5 to 5 no value can be below the upper bound, so only the lower
            // one is checked there.
            if (c.hi > c.lo) {
                ASSERT_LT(v, c.hi) << c.about;
            }
        }
    }
}

}  // namespace
}  // namespace halcyra
