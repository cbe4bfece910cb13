/*
 * Pins the exact text that the number formatters produce, and the capitals given to captions that
 * hold units. Most checks compare a result with a literal, so a change in rounding, grouping or
 * padding fails here. Two tests walk tables of input and expected text; the integer formatters are
 * checked call by call, mostly at the edges of their ranges.
 */
#include "rules/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace halcyra {
namespace {

TEST(NumberFormat, FormatNumberGroupsDigitsAndClampsDecimals) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Decimals are held to 0 through 4: asking for 9 gives four places, and -3 gives none, so 12.7
    // becomes 13. Rounding comes before grouping, as 999.96 at one place gains a fourth digit and
    // with it a separator. Infinities of either sign and NaN all give the same dash.
    const Case cases[] = {
        {1234567.891, 2, "1,234,567.89"},
        {-1234.0, 0, "-1,234"},
        {-123.0, 0, "-123"},  // no separator after the sign
        {999.96, 1, "1,000.0"},
        {0.5, 9, "0.5000"},
        {12.7, -3, "13"},
        {100.0, 0, "100"},
        {-100000.0, 0, "-100,000"},
        {std::numeric_limits<double>::infinity(), 2, "\xE2\x80\x94"},
        {-std::numeric_limits<double>::infinity(), 2, "\xE2\x80\x94"},
        {std::nan(""), 2, "\xE2\x80\x94"},
    };
    // The row's inputs are streamed because every row fails on the same line.
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
    EXPECT_EQ(formatFixed(1.2f, 3), "1.200");
    EXPECT_EQ(formatNumberWithUnit(1250.5, "Rz", 1), "1,250.5 Rz");
    // Values past 10^90 are cut at 95 characters instead of overflowing the buffer.
    EXPECT_EQ(formatNumber(1e200, 0).size(), 95u + 95u / 3u);
}

TEST(NumberFormat, IntegerTexts) {
    EXPECT_EQ(formatThousands(0), "0");
    EXPECT_EQ(formatThousands(999), "999");
    EXPECT_EQ(formatThousands(1000), "1,000");
    EXPECT_EQ(formatThousands(1234567), "1,234,567");
    EXPECT_EQ(formatThousands(UINT64_MAX), "18,446,744,073,709,551,615");
    EXPECT_EQ(formatSignedThousands(-123), "-123");
    EXPECT_EQ(formatSignedThousands(-123456), "-123,456");
    EXPECT_EQ(formatSignedThousands(-100000), "-100,000");
    // The magnitude 2,147,483,648 does not fit in int32_t, so negating the value in 32 bits would
    // overflow.
    EXPECT_EQ(formatSignedThousands(INT32_MIN), "-2,147,483,648");
    EXPECT_EQ(formatFourDigits(0), "0000");
    EXPECT_EQ(formatFourDigits(42), "0042");
    // Four digits is a minimum width: longer values are not cut.
    EXPECT_EQ(formatFourDigits(12345), "12345");
    EXPECT_EQ(formatFourDigits(65535), "65535");
    EXPECT_EQ(formatTenThousandths(0), "0.0000");
    EXPECT_EQ(formatTenThousandths(5), "0.0005");
    EXPECT_EQ(formatTenThousandths(11840), "1.1840");
    EXPECT_EQ(formatTenThousandths(89065), "8.9065");
    EXPECT_EQ(formatFixed(salvageAlloyMultiplier(20), 3), "1.200");
    EXPECT_EQ(salvageAlloyMultiplier(0), 1.0f);
}

TEST(NumberFormat, CapitalsLeaveUnitWordsAlone) {
    // A unit is kept only as a whole word in its place: the t of "3 t" stays, while "5 tons" and a
    // lone "s" are raised.
    const std::pair<const char*, const char*> cases[] = {
        {"12 kt\xC2\xB7Rz/s\xC2\xB2", "12 kt\xC2\xB7Rz/s\xC2\xB2"},
        {"speed 40 Rz/s", "SPEED 40 Rz/s"},
        {"3 t", "3 t"},
        {"last stand", "LAST STAND"},
        {"5 tons", "5 TONS"},
        {"capacitor MJ/s", "CAPACITOR MJ/s"},
        {"s", "S"},
        {"rads", "RADS"},
        {"\xC2\xB0/s", "\xC2\xB0/s"},
        {"carrier 1.1840 THz", "CARRIER 1.1840 THz"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9T\xC3\xA9"},  // bytes of other characters never change
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(uppercaseKeepingUnits(in), out) << in;
}

}  // namespace
}  // namespace halcyra
