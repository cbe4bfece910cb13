/*
 * Builds ship-system item records from rolled or stock values, and picks the names and colours
 * that go with a quality, tier or kind. Random rolls and stock requests both end in
 * makeSystemItem, which packs kind, tier and variant into the record and then asks
 * computeItemStats for the size and reactor load it stores. Stock nanite repair is the exception
 * and is filled in directly. Arguments out of range give a default ItemRecord rather than an
 * error. Recycling yields and ship names are separate helpers, and the name picker advances the
 * caller's generator.
 */
#include "rules/item_rolls.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "rules/item_kinds.h"
#include "rules/item_stats.h"
#include "rules/ship_classes.h"

namespace halcyra {

// Quality 70 reaches 42, 49, 56, 63 and 70, so it is tier 5, EPIC. The result indexes the name and
// colour tables directly, so both must stay one entry longer than the thresholds.
int rarityTier(int quality) {
    int tier = 0;
    for (uint8_t t : kRarityThresholds) {
        if (quality >= t) ++tier;
    }
    return tier;
}

std::string_view rarityName(int quality) {
    return kRarityNames[static_cast<size_t>(rarityTier(quality))];
}

Rgba rarityColour(int quality) {
    return kRarityColours[static_cast<size_t>(rarityTier(quality))];
}

std::string_view systemTierName(int tier) {
    static constexpr std::array<std::string_view, 5> kClassNames = {
        "FRIGATE", "DESTROYER", "CRUISER", "BATTLESHIP", "DREADNOUGHT"};
    if (tier <= 0) return "MICRO";
    if (tier <= 5) return kClassNames[static_cast<size_t>(tier - 1)];
    if (tier == 6) return "MASSIVE";
    return "TITAN";
}

Rgba fitCategoryColour(int category) {
    switch (category) {
        case 0:
            return {0.25f, 0.95f, 0.46f, 1};
        case 1:
            return {1, 0.74f, 0.18f, 1};
        case 2:
            return {1, 0.52f, 0.22f, 1};
        case 3:
            return {0.73f, 0.43f, 0.96f, 1};
        case 5:
            return {0.98f, 0.32f, 0.29f, 1};
        case 6:
            return {0.18f, 0.72f, 1, 1};
        default:
            return {0.62f, 0.72f, 0.77f, 1};
    }
}

Rgba kindCategoryColour(int k) {
    switch (k) {
        case kind::HullPlating:
            return fitCategoryColour(0);
        case kind::Reactor:
        case kind::Capacitor:
            return fitCategoryColour(1);
        case kind::PropulsionSystem:
            return fitCategoryColour(2);
        case kind::SensorArray:
            // Category 4 has no case in fitCategoryColour, so sensor arrays get its grey default.
            return fitCategoryColour(4);
        case kind::ShieldGenerator:
            return fitCategoryColour(6);
        default:
            return fitCategoryColour(takesHardpoint(k) ? 5 : 3);
    }
}

std::string_view shipSystemRollName(int k, int i) {
    static constexpr std::array<std::array<std::string_view, 4>, 6> kNames = {{
        {"Cruise", "Thrust", "Turn rate", "Torque"},
        {"Durability", "Repair", "Repair efficiency", ""},
        {"Reactor output", "Structural efficiency", "", ""},
        {"Capacity", "Recharge efficiency", "", ""},
        {"Capacity", "Recharge", "Recharge efficiency", ""},
        {"Detection range", "Acquisition", "Target locks", ""},
    }};
    // Parameters 4 to 6 mean the same for each system kind and are answered before the kind is
    // checked. Index 7 and other unnamed indices give an empty view.
    if (i == 4) return "Fitting efficiency";
    if (i == 5) return "Compactness";
    if (i == 6) return "Weight efficiency";
    if (i < 0 || i > 3 || !isShipSystemKind(k)) return {};
    return kNames[static_cast<size_t>(k - 32)][static_cast<size_t>(i)];
}

Rgba moduleRowPulseColour(bool engaged, double clockSeconds) {
    Rgba c = engaged ? Rgba{1, 0.17f, 0.12f, 1} : Rgba{0.78f, 0.8f, 0.82f, 1};
    const double rate = engaged ? 6.0 : 3.0;
    // Maps the sine from -1..1 to a brightness of 0.65..1, so the row dims but never goes dark.
    // Alpha is left alone.
    const float k =
        (static_cast<float>(std::sin(rate * clockSeconds)) * 0.5f + 0.5f) * 0.35f + 0.65f;
    c.r *= k;
    c.g *= k;
    c.b *= k;
    return c;
}

// Unsigned arithmetic lets large inputs wrap instead of overflowing. Kind 32, variant 0, tier 1
// gives 31904 + 0 + 104729 + 2708617649 = 2708754282.
uint32_t stockRollSeed(int k, int variant, int tier) {
    return 997u * static_cast<uint32_t>(k) + 7919u * static_cast<uint32_t>(variant) +
           104729u * static_cast<uint32_t>(tier) + 2708617649u;
}

ItemRecord makeSystemItem(int k, int variant, int tier, const std::array<int, 8>& values) {
    ItemRecord item;
    if (!isShipSystemKind(k) || variant < 0 || variant >= systemVariantCount(k) || tier < 0 ||
        tier >= 8)
        return item;
    item.kind = static_cast<uint8_t>(k);
    item.present = 1;
    const int e = k == kind::HullPlating ? 0 : 1;
    // Bit 7 marks a system item, and computeItemStats returns zeros without it. Tier takes bits
    // 2-4, the variant's low bit goes to bit 1 and its higher bits start at bit 5; bit 0 is clear
    // only for hull plating. Tier 3, variant 2 of another kind packs to 0xAD.
    item.flags =
        static_cast<uint8_t>(0x80 | tier << 2 | (variant & 1) << 1 | (variant >> 1) << 5 | e);
    // Active parameters are held to 1..100, which leaves 0 to mark an inactive one.
    for (int i = 0; i < 8; ++i) {
        item.params[static_cast<size_t>(i)] =
            isSystemParamActive(k, variant, i)
                ? static_cast<uint8_t>(std::clamp(values[static_cast<size_t>(i)], 1, 100))
                : 0;
    }
    // Must follow the present, flags and params writes, because the stats are computed from them.
    // Hull class 0 keeps the plating size tied to the tier, not to a hull.
    const ItemStats stats = computeItemStats(item, 0);
    item.size = static_cast<uint8_t>(std::clamp(stats.capacityUnits, 1.0f, 255.0f));
    item.reactorLoad = static_cast<uint16_t>(std::ceil(stats.reactorLoad));
    item.quality = item.averageQuality();
    return item;
}

ItemRecord rollShipSystemItem(int k, int variant, int tier, uint32_t seed) {
    // A xorshift state of 0 would stay 0 for good, so seed 0 is replaced and rolls the same item
    // as seed 1.
    uint32_t x = seed == 0 ? 1u : seed;
    std::array<int, 8> values{};
    // Eight values are drawn even if some parameters are inactive, so a parameter's draw does not
    // depend on the variant. Seed 1 first yields 270369, which is 70 for propulsion (range 1..100)
    // and 68 for other kinds (range 35..100).
    for (int& value : values) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        value = k == kind::PropulsionSystem ? static_cast<int>(x % 100u) + 1
                                            : static_cast<int>(x % 66u) + 35;
    }
    return makeSystemItem(k, variant, tier, values);
}

ItemRecord makeStockSystemItem(int k, int hullClass, int level) {
    if (!isRealHullClass(hullClass)) return {};
    if (k == kind::NaniteRepair) {
        // Levels 1, 2 and 3 give quality 35, 65 and 95. Size and reactor load repeat the formulas
        // of naniteRepairStats, which reads the level back from params[1], so change both
        // together.
        const int l = std::clamp(level, 1, 3);
        ItemRecord item;
        item.kind = kind::NaniteRepair;
        item.present = 1;
        item.params[0] = static_cast<uint8_t>(hullClass);
        item.params[1] = static_cast<uint8_t>(l);
        item.quality = static_cast<uint8_t>((l - 1) * 30 + 35);
        item.size = static_cast<uint8_t>(l + 3);
        item.reactorLoad = static_cast<uint16_t>(10 * l + 25);
        return item;
    }
    // Has to come before the switch and the variant choice so that the retired kind gets plating's
    // tier and variant.
    if (k == kind::RetiredReinforcement) k = kind::HullPlating;
    // Level 1 gives 50 for each parameter; level 5 would give 110 and is held at 100.
    const int value = std::clamp(15 * level + 35, 1, 100);
    std::array<int, 8> values;
    values.fill(value);
    const ShipClass& row = shipClass(hullClass);
    // The tier comes from the hull's base figure divided by a reference figure for that kind.
    // Kinds without such a figure use tier 1, and a kind that is no ship system is turned away by
    // makeSystemItem.
    int tier = 0;
    switch (k) {
        case kind::PropulsionSystem:
            tier = nearestScaleStep(shipClassDriveBase(hullClass) / 537.0f);
            break;
        case kind::HullPlating:
            tier = nearestScaleStep(row.platingBase / 78.0f);
            break;
        case kind::Reactor:
            tier = nearestScaleStep(static_cast<float>(row.reactorBase) / 660.0f);
            break;
        case kind::Capacitor:
            tier = nearestScaleStep(row.capacitorBase / 110.0f);
            break;
        case kind::ShieldGenerator:
            tier = nearestScaleStep(row.shieldBase / 72.0f);
            break;
        default:
            tier = 1;
            break;
    }
    int variant = 0;
    if (k == kind::HullPlating) variant = 1;
    if (k == kind::PropulsionSystem && isGunshipHullClass(hullClass)) variant = 1;
    return makeSystemItem(k, variant, tier, values);
}

// Fills bays 0 to 5 with kinds 32 to 37 at level 1 and leaves bay 6 as a default record.
std::array<ItemRecord, 7> makeStockShipSystems(int hullClass) {
    std::array<ItemRecord, 7> bays{};
    for (int i = 0; i < 6; ++i)
        bays[static_cast<size_t>(i)] = makeStockSystemItem(32 + i, hullClass, 1);
    return bays;
}

ResourceAmounts recycleYield(const ItemRecord& item) {
    const float x = (static_cast<float>(item.averageQuality()) * 0.012f + 0.7f) *
                    kTierFactors[static_cast<size_t>(item.tier())];
    ResourceAmounts out;
    // Amounts are rounded up, so small factors still pay out. Average quality 40 with a tier
    // factor of 1 gives x = 1.18 and yields 71, 10, 3 and 4.
    const float factors[4] = {60, 8, 2, 3};
    for (size_t i = 0; i < 4; ++i)
        out.amounts[i] = static_cast<uint32_t>(static_cast<int32_t>(std::ceil(factors[i] * x)));
    return out;
}

uint16_t rollShipNameIndex(std::mt19937& generator, TwoWordNameFn twoWordName) {
    constexpr uint64_t kNames = 11639;       // 103 x 113 names
    constexpr uint32_t kRejectBelow = 1711;  // 2^32 mod 11639
    for (;;) {
        uint64_t product = 0;
        // The high word of the product is the pick, 0 to 11638. Redrawing when the low word is
        // under 1711 leaves each pick exactly 369015 of the 2^32 generator values, so none is
        // favoured.
        do {
            product = static_cast<uint64_t>(generator()) * kNames;
        } while (static_cast<uint32_t>(product) < kRejectBelow);
        const uint16_t index = static_cast<uint16_t>((product >> 32) + 768);
        const std::string name = twoWordName(index);
        // A rejected name starts over with a fresh draw, so the number of generator steps used
        // varies, and the loop ends only once the builder returns an acceptable name.
        if (name.size() > 23) continue;
        std::vector<std::string_view> tokens;
        std::string_view rest = name;
        while (!rest.empty()) {
            const size_t cut = rest.find_first_of(" -");
            const std::string_view token = rest.substr(0, cut);
            // Empty pieces between adjacent separators are dropped; two of them would otherwise
            // count as a repeated word.
            if (!token.empty()) tokens.push_back(token);
            // Needed to end the loop: npos + 1 wraps to 0, and removing nothing would repeat the
            // last token forever.
            if (cut == std::string_view::npos) break;
            rest.remove_prefix(cut + 1);
        }
        bool repeated = false;
        for (size_t a = 0; a < tokens.size() && !repeated; ++a)
            for (size_t b = a + 1; b < tokens.size(); ++b)
                if (tokens[a] == tokens[b]) repeated = true;
        if (!repeated) return index;
    }
}

}  // namespace halcyra
