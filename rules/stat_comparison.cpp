/*
 * Turns a pair of values into display text and decides whether the pair deserves a row at all.
 * Both texts of a row take their precision from formatValue, so the two values and the difference
 * between them are shown with the same number of decimals. The overloads that return a string wrap
 * the ones that write into the caller's string.
 */
#include "rules/stat_comparison.h"

#include <cmath>

#include "rules/number_format.h"

namespace halcyra {

namespace {

constexpr int32_t kMostDecimals = 4;
constexpr std::string_view kArrow = " \xE2\x86\x92 ";  // " → "

// formatNumberWithUnit appended to `out`, through a buffer that keeps its capacity.
void appendNumberWithUnit(double value, std::string_view unit, int32_t decimals, std::string* out) {
    // Each thread has its own buffer, so calls from different threads cannot mix their digits.
    thread_local std::string number;
    formatNumber(value, decimals, &number);
    out->append(number);
    out->push_back(' ');
    out->append(unit);
}

}  // namespace

int32_t StatComparisonRow::formatValue() const {
    int32_t d = decimals;
    if (d >= kMostDecimals) return d;
    const double change = std::fabs(proposed - current);
    // Adds decimals while the change is less than half a unit of the last digit. A change of 0.03
    // from 0 decimals is below 0.5 and 0.05 but not below 0.005, so the result is 2.
    while (d < kMostDecimals && change < 0.5 / std::pow(10.0, d))
        ++d;
    return d;
}

std::string StatComparisonRow::formatComparison() const {
    std::string text;
    formatComparison(&text);
    return text;
}

void StatComparisonRow::formatComparison(std::string* out) const {
    const int32_t d = formatValue();
    formatNumber(current, d, out);
    out->append(kArrow);
    appendNumberWithUnit(proposed, unit, d, out);
}

std::string StatComparisonRow::changeText() const {
    std::string text;
    changeText(&text);
    return text;
}

void StatComparisonRow::changeText(std::string* out) const {
    out->assign(proposed > current ? "+" : "");
    appendNumberWithUnit(proposed - current, unit, formatValue(), out);
}

bool StatComparisonRow::isImprovement() const {
    return lowerIsBetter ? proposed < current : proposed > current;
}

void addStatComparisonRow(std::vector<StatComparisonRow>& rows, std::string label, std::string unit,
                          double current, double proposed, int32_t decimals, bool lowerIsBetter) {
    // Written as a negated test so that a NaN difference, which compares false, is dropped as
    // well.
    if (!(std::fabs(proposed - current) > kStatComparisonEpsilon)) return;
    rows.push_back({std::move(label), std::move(unit), current, proposed, decimals,
                    static_cast<uint8_t>(lowerIsBetter ? 1 : 0)});
}

}  // namespace halcyra
