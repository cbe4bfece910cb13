#pragma once
// Where an item may be fitted, what the faction forges stock and build, what hulls cost
// at the shipyard, and what NPC shops pay. The client-state wrappers of these rules pass
// in the values they read from the client.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/item_record.h"
#include "rules/ship_record.h"
#include "rules/stat_comparison.h"

namespace halcyra {

// Mount type bits: 1 pulse, 2 railgun, 4 missile launcher, 8 MINING LASERS.
uint8_t weaponMountTypeBits(int kind);
// Accepted mount bits of hardpoint `index` of a class; 0 past the hardpoints.
uint8_t hardpointTypeMask(int hullClass, int index);
bool classCanFitKind(int hullClass, int kind);
bool slotAcceptsItemKind(int hullClass, int slot, int kind);
// Present weapons and MINING LASERS among the slots below the class's slot count, system
// bays included; callers compare the count with the hardpoint count.
int countFittedWeapons(std::span<const ItemRecord> slots, int hullClass);
// "HARDPOINT n" or "SYSTEM BAY n" for slot n - 1 of a class.
std::string slotLabel(int hullClass, int slot);

// The six faction forges, in zone order.
// The shipyard names each forge's engineering specialty and the basic ship it issues as a free
// local starter.
struct FactionForge {
    std::string_view name;
    std::string_view specialty;
    std::string_view starterShipName;
    uint8_t propulsionVariant;
    uint8_t reactorVariant;
    uint8_t capacitorVariant;
    uint8_t shieldVariant;
};
inline constexpr std::array<FactionForge, 6> factionForgeTable = {{
    {"CONCORD FORGE", "BALANCED ENGINEERING", "CONCORD VIPER", 0, 0, 0, 0},
    {"SYNOD FORGE", "GUNSHIP ENGINEERING", "SYNOD VIPER", 3, 1, 0, 1},
    {"COMBINE FORGE", "MINING ENGINEERING", "COMBINE VIPER", 2, 0, 1, 0},
    {"COVENANT FORGE", "PROPULSION ENGINEERING", "COVENANT VIPER", 1, 0, 0, 0},
    {"RESONANT FORGE", "ENERGY ENGINEERING", "RESONANT VIPER", 4, 1, 1, 1},
    {"DIRECTIVE FORGE", "ASSAULT ENGINEERING", "DIRECTIVE VIPER", 4, 1, 1, 1},
}};

bool forgeStocksHullClass(int32_t zoneNumber, uint32_t hullClass);
bool forgeStocksSystemVariant(uint32_t zoneNumber, int32_t kind, int32_t variant);

struct ForgeStockOffer {
    ItemRecord item;
    uint32_t price = 0;
    uint8_t rolled = 0;  // 1 for the rolled hull platings
};
inline constexpr int kForgeStockSlots = 19;
ForgeStockOffer forgeStockItem(int stockSlot);

// Adapts a forge's local starter ship to the forge's stock; forges other than 1-4 leave it.
void applyForgeStarterFit(ShipRecord& ship, int forgeIndex);

uint32_t shipClassBasePrice(int hullClass);
uint32_t shipyardPrice(int hullClass, bool blueprintLearned);
// The shipyard's build button: verb, class name, " · ", price and " BURST", written into a kept
// string so the page builds it every frame without allocating.
void shipyardBuildLabel(int hullClass, bool blueprintLearned, std::string* label);

// One entry of the pilot's knowledge list.
struct KnowledgeEntry {
    uint8_t type = 0;  // 1 ship blueprint
    uint32_t target = 0;
    uint8_t flags = 0;
};
bool isShipBlueprintLearned(const PilotStorage& storage, std::span<const KnowledgeEntry> knowledge,
                            int hullClass);
bool hangarHasFreeBay(const PilotStorage& storage);
bool canBuildShipClassHere(const PilotStorage& storage, std::span<const KnowledgeEntry> knowledge,
                           int32_t zoneNumber, int hullClass);
bool canCommissionLocalStarter(const PilotStorage& storage, bool dockedAtNexus);

// The reason an NPC shop refuses an item, empty when it buys it.
std::string_view saleRefusal(const ItemRecord& item);
uint32_t npcBuybackPrice(const ItemRecord& item);

// Where a fit candidate comes from.
inline constexpr int32_t kFitFromCargo = 0;
inline constexpr int32_t kFitFromVault = 1;
inline constexpr int32_t kFitFromForgeStock = 2;
inline constexpr int32_t kFitFromCarriedResources = 3;  // fabricated by the faction forge
inline constexpr int32_t kFitFromPurchase = 4;          // bought into cargo first

// The item a fit comparison considers, as the compare popup picked it from the screen.
struct FitCandidate {
    ItemRecord item;
    int32_t source = kFitFromCargo;
    int32_t sourceIndex = 0;       // the cargo stack, vault entry or offer
    int32_t destinationSlot = -1;  // the fitted slot; ship systems go to their own bay
    // The popup's own: the hovered entry (x, y, width, height in pixels), the card's title
    // ("INSUFFICIENT BURST TO PURCHASE") and whether the candidate is one.
    std::array<float, 4> anchor{};
    std::string pendingText;
    uint8_t valid = 0;
};

// The preview of fitting one candidate into the active ship. Blockers are shown as
// "CANNOT FIT · " + text; notes as plain lines; text rows (label, before, after) are the
// popup's own item lines.
struct FitComparison {
    std::vector<StatComparisonRow> rows;
    std::vector<std::string> blockers;
    std::vector<std::string> notes;
    std::vector<std::array<std::string, 3>> textRows;
    std::string headline;
    uint8_t headlinePositive = 0;  // the headline reports a gain
    ShipRecord current;
    ShipRecord proposed;
    ItemRecord replaced;  // what sat in the destination; empty when nothing did
};
// Empty lists and headline, both records at their defaults. The lists keep their capacity: the
// comparison is rebuilt every frame it is shown.
void initFitComparisonState(FitComparison& state);
// Rows are moved, never copied; the source's texts are left empty.
void moveComparisonRow(StatComparisonRow& destination, StatComparisonRow& source);

}  // namespace halcyra
