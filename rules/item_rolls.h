#pragma once
// Rarity, rolled ship-system items and the stock systems every new ship starts with.

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "rules/item_record.h"

namespace halcyra {

struct Rgba {
    float r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

inline constexpr std::array<uint8_t, 10> kRarityThresholds = {42, 49, 56, 63, 70,
                                                              77, 83, 89, 94, 98};
inline constexpr std::array<std::string_view, 11> kRarityNames = {
    "MEDIOCRE", "SERVICEABLE", "TUNED", "REFINED", "SUPERIOR",    "EPIC",
    "EXALTED",  "LEGENDARY",   "RELIC", "MYTHIC",  "TRANSCENDENT"};
inline constexpr std::array<Rgba, 11> kRarityColours = {{
    {0.48f, 0.5f, 0.53f, 1},
    {0.9f, 0.91f, 0.93f, 1},
    {0.78f, 0.48f, 1, 1},
    {0.47f, 0.43f, 0.94f, 1},
    {0.25f, 0.57f, 1, 1},
    {0.18f, 0.77f, 0.78f, 1},
    {0.33f, 0.87f, 0.39f, 1},
    {0.69f, 0.86f, 0.28f, 1},
    {1, 0.85f, 0.2f, 1},
    {1, 0.55f, 0.17f, 1},
    {1, 0.25f, 0.2f, 1},
}};

inline constexpr std::array<std::string_view, 8> kSystemSizeNames = {
    "MICRO", "LIGHT", "MEDIUM", "HEAVY", "INDUSTRIAL", "CAPITAL", "MASSIVE", "TITAN"};

// Rarity tier 0-10 of a quality byte: how many thresholds it reaches.
int rarityTier(int quality);
std::string_view rarityName(int quality);
Rgba rarityColour(int quality);
std::string_view systemTierName(int tier);
Rgba fitCategoryColour(int category);
// The colour of an item kind's capacity category: HULL PLATING 0, REACTOR and CAPACITOR 1,
// PROPULSION 2, SENSOR ARRAY 4, SHIELD GENERATOR 6, weapons and MINING LASERS 5, the rest 3.
Rgba kindCategoryColour(int kind);
std::string_view shipSystemRollName(int kind, int paramIndex);

// Colour of a module bar row: engaged rows pulse red at 6 rad/s, others grey at 3 rad/s.
Rgba moduleRowPulseColour(bool engaged, double clockSeconds);

// The seed that makes shop and forge stock identical on every client.
uint32_t stockRollSeed(int kind, int variant, int tier);

ItemRecord makeSystemItem(int kind, int variant, int tier, const std::array<int, 8>& values);
ItemRecord rollShipSystemItem(int kind, int variant, int tier, uint32_t seed);
ItemRecord makeStockSystemItem(int kind, int hullClass, int level);
std::array<ItemRecord, 7> makeStockShipSystems(int hullClass);

struct ResourceAmounts {
    std::array<uint32_t, 4> amounts{};  // ALLOY, IRIDIUM, PLUTONIUM, DEPLETED URANIUM
};
ResourceAmounts recycleYield(const ItemRecord& item);

// Picks a ship name index 768-12406 whose two-word name has no repeated word and at most
// 23 characters. The name builder belongs to the front end, so it is passed in.
using TwoWordNameFn = std::string (*)(uint16_t index);
uint16_t rollShipNameIndex(std::mt19937& generator, TwoWordNameFn twoWordName);

}  // namespace halcyra
