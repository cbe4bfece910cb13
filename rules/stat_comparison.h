#pragma once
// One ship figure before and after a fitting change, as the comparison cards show it: when a
// row exists at all, how many decimals it needs so that its change does not round away, and
// its two texts.

#include <cstdint>
#include <string>
#include <vector>

namespace halcyra {

struct StatComparisonRow {
    std::string label;  // "MAXIMUM HULL"
    std::string unit;   // "HP", "HP/s"; may be empty
    double current = 0;
    double proposed = 0;
    int32_t decimals = 0;
    uint8_t lowerIsBetter = 0;  // costs and draws: a decrease is the improvement

    // The decimals the texts use: the row's own, raised (up to 4) until the change shows.
    int32_t formatValue() const;
    // "10.2 → 10.4 HP"
    std::string formatComparison() const;
    // "+0.2 HP"; a decrease carries the number's own minus sign.
    std::string changeText() const;
    // The same two texts into strings that keep their capacity (a card drawn every frame).
    void formatComparison(std::string* out) const;
    void changeText(std::string* out) const;
    bool isImprovement() const;
};

// Differences at or below this are no change (float noise of the stat formulas).
inline constexpr double kStatComparisonEpsilon = 1e-5;

// Appends a row only when the value changes; otherwise nothing is kept.
void addStatComparisonRow(std::vector<StatComparisonRow>& rows, std::string label, std::string unit,
                          double current, double proposed, int32_t decimals, bool lowerIsBetter);

}  // namespace halcyra
