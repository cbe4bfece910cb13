/*
 * Checks how a change in one ship figure is shown: how many decimals it needs, the texts for the
 * transition and the difference, and whether it counts as better. A second test covers the helper
 * that appends such rows and drops changes too small to matter.
 */
#include "rules/stat_comparison.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halcyra {
namespace {

TEST(StatComparisonRow, DecimalsTextsAndImprovement) {
    struct Case {
        const char* name;
        StatComparisonRow row;
        int32_t decimals;
        const char* transition;
        const char* change;
        bool improvement;
    };
    // Decimals grow from the preferred number until the two values look different, up to four.
    // 10.2 and 10.4 both read 10 without decimals, so one is added. Equal values never differ and
    // end at four. A row set to 5 reports 5, yet its texts print four.
    const Case cases[] = {
        {"a change below the preferred precision gains a decimal",
         {"MAXIMUM HULL", "HP", 10.2, 10.4, 0, 0},
         1,
         "10.2 \xE2\x86\x92 10.4 HP",
         "+0.2 HP",
         true},
        {"the extra decimals stop at four",
         {"L", "MJ", 1.0, 1.0001, 1, 0},
         4,
         "1.0000 \xE2\x86\x92 1.0001 MJ",
         "+0.0001 MJ",
         true},
        {"a row set past three keeps its decimals",
         {"L", "s", 1.0, 2.0, 5, 0},
         5,
         "1.0000 \xE2\x86\x92 2.0000 s",
         "+1.0000 s",
         true},
        {"a visible change keeps the preferred decimals",
         {"L", "Rz", 1000, 2500, 0, 0},
         0,
         "1,000 \xE2\x86\x92 2,500 Rz",
         "+1,500 Rz",
         true},
        {"a cost that falls is an improvement",
         {"REPAIR CAPACITOR DRAW", "MJ/s", 12, 10, 0, 1},
         0,
         "12 \xE2\x86\x92 10 MJ/s",
         "-2 MJ/s",
         true},
        {"a cost that rises is not",
         {"L", "MJ/s", 10, 12, 0, 1},
         0,
         "10 \xE2\x86\x92 12 MJ/s",
         "+2 MJ/s",
         false},
        {"a figure that falls is not",
         {"L", "HP", 12, 10, 0, 0},
         0,
         "12 \xE2\x86\x92 10 HP",
         "-2 HP",
         false},
        {"an empty unit still leaves its space",
         {"L", "", 1, 2, 0, 0},
         0,
         "1 \xE2\x86\x92 2 ",
         "+1 ",
         true},
        {"equal values are never an improvement",
         {"L", "HP", 5, 5, 0, 1},
         4,
         "5.0000 \xE2\x86\x92 5.0000 HP",
         "0.0000 HP",
         false},
    };
    for (const Case& c : cases) {
        // Despite its name, formatValue returns the number of decimals, not a text.
        EXPECT_EQ(c.row.formatValue(), c.decimals) << c.name;
        EXPECT_EQ(c.row.formatComparison(), c.transition) << c.name;
        EXPECT_EQ(c.row.changeText(), c.change) << c.name;
        EXPECT_EQ(c.row.isImprovement(), c.improvement) << c.name;
    }
}

TEST(StatComparisonRow, OnlyAChangeMakesARow) {
    std::vector<StatComparisonRow> rows;
    // A difference of 0.000001 is dropped as no change, while 0.0001 below is kept, even though it
    // would not show at the requested single decimal.
    addStatComparisonRow(rows, "MAXIMUM HULL", "HP", 100, 100.000001, 1, false);
    addStatComparisonRow(rows, "SAME", "HP", 7, 7, 1, false);
    EXPECT_TRUE(rows.empty());
    addStatComparisonRow(rows, "SHIELD CAPACITY", "SP", 100, 100.0001, 1, false);
    addStatComparisonRow(rows, "REACTOR LOAD USED", "LOAD", 30, 20, 0, true);
    // Stops the test here if a row is missing, since the lines below index into the list.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].label, "SHIELD CAPACITY");
    EXPECT_EQ(rows[1].label, "REACTOR LOAD USED");
    EXPECT_EQ(rows[1].unit, "LOAD");
    EXPECT_EQ(rows[1].decimals, 0);
    EXPECT_EQ(rows[1].lowerIsBetter, 1);
}

}  // namespace
}  // namespace halcyra
