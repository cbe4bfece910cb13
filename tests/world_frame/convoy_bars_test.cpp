/*
 * Checks the label text and the fill of the convoy's bars as plain calculations, without drawing
 * anything.
 */
#include "render/ui/convoy_bars.h"

#include <gtest/gtest.h>

#include <cmath>

namespace halcyra {
namespace {

// 79.2 shows as 80 and 120.9 as 120. Negative values and NaN show as 0, and a huge maximum is cut
// to 1000000000.
TEST(ConvoyStatBar, TextRoundsTheValueUpAndTheMaximumDown) {
    EXPECT_EQ(convoyStatBarText("SHIELD", 79.2f, 120.9f).view(), "SHIELD  80 / 120");
    EXPECT_EQ(convoyStatBarText("HULL", 0.0f, 0.0f).view(), "HULL  0 / 0");
    EXPECT_EQ(convoyStatBarText("HULL", -0.5f, 100.0f).view(), "HULL  0 / 100");
    EXPECT_EQ(convoyStatBarText("SHIELD", 10000.0f, 10000.0f).view(), "SHIELD  10000 / 10000");
    EXPECT_EQ(convoyStatBarText("HULL", std::nanf(""), 1.0e30f).view(), "HULL  0 / 1000000000");
}

// The first pair counts only with a maximum and a value above 0.5; otherwise the second pair is
// used, so 80 of 100 gives 0.8. Only that second pair is coloured by what is left, and exactly
// 0.25 is already critical.
TEST(EscortProgressBar, FallsBackAndColoursByWhatIsLeft) {
    struct Case {
        const char* name;
        float value, maximum, fallbackValue, fallbackMaximum;
        float fraction;
        bool secondary;
        Color colour;
    };
    const Color primary{0.12f, 0.62f, 1.0f, 1.0f};
    const Color healthy{0.25f, 1.0f, 0.35f, 1.0f};
    const Color worn{1.0f, 0.65f, 0.08f, 1.0f};
    const Color critical{1.0f, 0.12f, 0.08f, 1.0f};
    const Case cases[] = {
        {"first pair", 60, 100, 5, 10, 0.6f, false, primary},
        {"first pair over full", 150, 100, 5, 10, 1.0f, false, primary},
        {"value of 0.5 falls back", 0.5f, 100, 80, 100, 0.8f, true, healthy},
        {"no maximum falls back", 60, 0, 40, 100, 0.4f, true, worn},
        {"just above a quarter", 0, 0, 26, 100, 0.26f, true, worn},
        {"a quarter is critical", 0, 0, 25, 100, 0.25f, true, critical},
        {"no fallback maximum", 0, 0, 25, 0, 0.0f, true, critical},
    };
    for (const Case& c : cases) {
        const EscortProgressFill f =
            escortProgressFill(c.value, c.maximum, c.fallbackValue, c.fallbackMaximum);
        EXPECT_FLOAT_EQ(f.fraction, c.fraction) << c.name;
        EXPECT_EQ(f.secondary, c.secondary) << c.name;
        // Red and green are enough to tell the four colours apart.
        EXPECT_EQ(f.colour.r, c.colour.r) << c.name;
        EXPECT_EQ(f.colour.g, c.colour.g) << c.name;
    }
}

}  // namespace
}  // namespace halcyra
