/*
 * Turns an item record into the names and figures the screens display. The work is mainly a choice
 * by kind, because one parameter byte can be a count for one kind and a quality for another.
 * Ship-system lines take their numbers from computeItemStats, whose fields also change meaning
 * with the kind, and pass them through formatNumber for rounding and commas. Nothing is kept
 * between calls, so a text always follows the record as it is passed in.
 */
#include "rules/item_texts.h"

#include <algorithm>
#include <cmath>

#include "rules/frequency_layers.h"
#include "rules/item_rolls.h"
#include "rules/item_stats.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"

namespace halcyra {

namespace {

constexpr std::string_view kTimes = "\xC3\x97";   // multiplication sign
constexpr std::string_view kMiddot = "\xC2\xB7";  // middle dot

// The highest hull class a blueprint can name: targets count from class 1.
constexpr uint32_t kLastBlueprintTarget = 17;

// A variant the kind does not have reads as its first one.
int shownVariant(const ItemRecord& item) {
    // Only the upper end is tested: variant 4 of a kind with three variants gives 0. The name
    // lookups then get an index the kind has.
    const int v = item.variant();
    return v < systemVariantCount(item.kind) ? v : 0;
}

std::string withUnit(double value, int decimals, std::string_view unit) {
    std::string text = formatNumber(value, decimals);
    text.append(unit);
    return text;
}

}  // namespace

std::string knowledgeItemName(const ItemRecord& item) {
    // For a blueprint the target is the hull class less one: target 0 is class 1, VIPER, and
    // target 17 is class 18, MOTHERLODE. Anything above 17 gets the bare text instead of the name
    // of a later class.
    const uint32_t target = item.knowledgeTarget();
    if (item.kind == kind::ShipBlueprint) {
        if (target > kLastBlueprintTarget) return "SHIP BLUEPRINT";
        std::string name(shipClass(static_cast<int>(target) + 1).name);
        name += " BLUEPRINT";
        return name;
    }
    // A tuning is matched by the layer's carrier code, not by its place in the table, and a code
    // found in no row falls through to the bare text.
    for (const FrequencyLayer& layer : frequencyLayerTable) {
        if (layer.carrierCode == target) {
            std::string name(layer.name);
            name += " FREQUENCY TUNING";
            return name;
        }
    }
    return "FREQUENCY TUNING";
}

std::string itemDisplayName(const ItemRecord& item) {
    const int k = item.kind;
    if (isKnowledgeKind(k)) {
        std::string name = knowledgeItemName(item);
        name += ' ';
        name += kTimes;
        name += formatNumber(item.params[0], 0);
        return name;
    }
    if (isShipSystemKind(k)) return std::string(shipSystemVariantName(k, shownVariant(item)));
    if (k == kind::BasicMissiles || k == kind::RailgunSlugs) {
        std::string name = k == kind::BasicMissiles ? "Basic missiles " : "Basic railgun slugs ";
        name += kTimes;
        // The ammunition count is written without grouping, so 1200 would read 1200 here and not
        // 1,200.
        name += std::to_string(item.ammoCount());
        return name;
    }
    if (k == kind::TargetingOracle) {
        // The cast truncates, which cuts the quality into thirds: 0.33 gives tier 0, 0.34 gives 1
        // and 0.67 gives 2. A full 1.0 gives 3, which also reads as COMMAND ORACLE.
        const int tier = static_cast<int>(3.0f * item.paramQuality(0));
        return tier <= 0 ? "TRACKING ORACLE" : tier == 1 ? "MULTITRACK ORACLE" : "COMMAND ORACLE";
    }
    return std::string(itemKindName(k));
}

std::string_view systemSizeText(const ItemRecord& item) {
    const int tier = item.tier();
    if (item.usesExtendedStats()) return systemTierName(tier);
    // The tier indexes the table directly, so it must lie within the size names.
    return kSystemSizeNames[static_cast<size_t>(tier)];
}

std::string systemBayLabel(const ItemRecord& item) {
    if (item.present == 0 || item.kind == kind::Empty) return "Not fitted";
    // Nanite repair is tested ahead of the system check, so it cannot end up labelled as a retired
    // system.
    if (item.kind == kind::NaniteRepair) return "Nanite Repair";
    if (!isShipSystemKind(item.kind)) return "Retired system";
    std::string label(shipSystemVariantName(item.kind, shownVariant(item)));
    label += ' ';
    label += kMiddot;
    label += ' ';
    label += systemSizeText(item);
    return label;
}

std::vector<StatLine> buildShipSystemStatLines(const ItemRecord& item) {
    std::vector<StatLine> lines;
    if (!isShipSystemKind(item.kind) && item.kind != kind::NaniteRepair) return lines;
    const ItemStats s = computeItemStats(item, 0);
    auto add = [&lines](std::string_view label, double value, int decimals, std::string_view unit) {
        lines.push_back({std::string(label), withUnit(value, decimals, unit)});
    };
    switch (item.kind) {
        case kind::PropulsionSystem:
            add("Cruise speed", s.main, 1, " Rz/s");
            // The stat is divided by 1000 to suit the kilo unit: 45600 shows as 45.6.
            add("Thrust", s.rate / 1000.0f, 1, " kt\xC2\xB7Rz/s\xC2\xB2");
            add("Torque", s.torque / 1000000.0f, 2, " Mt\xC2\xB7Rz\xC2\xB2/s\xC2\xB2");
            break;
        case kind::HullPlating:
            add("Plating durability", s.main, 1, " HP");
            add("Nanite repair", s.rate, 1, " HP/s");
            // Draw is energy per point restored, so it is multiplied by points per second: 0.5 MJ
            // at 12 HP/s shows 6.0 MJ/s.
            add("Capacitor draw", s.drawPerPoint * s.rate, 1, " MJ/s");
            break;
        case kind::Reactor:
            add("Reactor capacity", s.main, 0, " LOAD");
            break;
        case kind::Capacitor:
            add("Capacitor capacity", s.main, 1, " MJ");
            add("Capacitor recharge rate", s.rate, 1, " MJ/s");
            // The floor of 1 keeps a load of zero from dividing by zero; the line then shows the
            // recharge rate itself.
            add("Recharge efficiency", s.rate / std::max(s.reactorLoad, 1.0f), 2, " MJ/s PER LOAD");
            break;
        case kind::ShieldGenerator:
            add("Shield capacity", s.main, 1, " SP");
            add("Recharge", s.rate, 1, " SP/s");
            add("Capacitor draw", s.drawPerPoint * s.rate, 1, " MJ/s");
            break;
        case kind::SensorArray:
            add("Sensor radius", s.main, 0, " Rz");
            add("Sensor diameter", 2.0f * s.main, 0, " Rz");
            add("Target capacity", s.locks, 0, " TARGETS");
            // For a sensor array the rate field holds a time in seconds, so a lower figure is
            // better.
            add("Target acquisition", s.rate, 2, " s");
            break;
        default:  // NANITE REPAIR
            // Here the repair rate sits in main, while hull plating keeps it in rate; the draw
            // below is multiplied by main for the same reason.
            add("Nanite repair", s.main, 1, " HP/s");
            add("Capacitor draw", s.drawPerPoint * s.main, 1, " MJ/s");
            break;
    }
    return lines;
}

float itemCooldownSeconds(const ItemRecord& item) {
    // A better jammer waits less: quality 0 gives 120 seconds, 0.5 gives 90 and 1 gives 60.
    if (item.kind == kind::TargetingJammer) return 120.0f - item.paramQuality(0) * 60.0f;
    return kindCooldownSeconds(item.kind, item.quality);
}

std::string formatValuePair(double a, double b) {
    std::string text;
    formatValuePair(a, b, &text);
    return text;
}

void formatValuePair(double a, double b, std::string* out) {
    // This call replaces whatever the string held, so it has to come before the appends: 12500 and
    // 20000 give "12,500 / 20,000".
    formatNumber(a, 0, out);
    // A number of up to 15 characters fits the string's own buffer: no allocation.
    std::string second;
    formatNumber(b, 0, &second);
    out->append(" / ");
    out->append(second);
}

std::string formatPercentAt(const uint8_t& p, float low, float high) {
    const float q = unitParamQuality(p);
    // Interpolates first and rounds to a whole percent last: low 0.1, high 0.4 and quality 0.5
    // give 25 PCT. A low above high works too and makes the figure fall as quality rises.
    std::string text = std::to_string(std::lroundf((low + (high - low) * q) * 100.0f));
    text += " PCT";
    return text;
}

void removeTargetLockEntries(std::vector<StatLine>& lines) {
    std::erase_if(lines, [](const StatLine& line) { return line.label == "Target locks"; });
}

}  // namespace halcyra
