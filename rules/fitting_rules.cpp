/*
 * Decides where items fit, what the faction forges stock, what hulls cost and what NPC shops pay.
 * The fitting checks build on each other: mount bits and hardpoint masks are compared for a class
 * in classCanFitKind, for one slot in slotAcceptsItemKind, and for both ends of a swap in
 * canSwapSlots. A forge purchase turns a stock slot into an offer, tries it on a copy of the ship
 * and writes the copy back only when the checks pass. Hull prices and build rights depend on
 * whether the blueprint is learned, and buyback prices on saleRefusal finding no objection.
 */
#include "rules/fitting_rules.h"

#include "rules/number_format.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "rules/byte_codec.h"
#include "rules/cargo_rules.h"
#include "rules/item_rolls.h"
#include "rules/ship_classes.h"
#include "rules/ship_performance.h"

namespace halcyra {

uint8_t weaponMountTypeBits(int k) {
    if (isPulseWeaponKind(k)) return 1;
    if (isRailgunKind(k)) return 2;
    if (isMissileWeaponKind(k)) return 4;
    if (k == kind::MiningLasers) return 8;
    return 0;
}

// On gunships, mining hulls and class 19 the last hardpoint accepts more than the others. A
// gunship's 11 is 1 + 2 + 8, against 3 elsewhere, so a launcher's bit 4 matches neither. With a
// single hardpoint, index 0 is the last one and gets the wider mask.
uint8_t hardpointTypeMask(int c, int index) {
    if (!isRealHullClass(c)) return 0;
    const int hardpoints = shipClassTable[c].hardpointCount;
    if (index < 0 || index >= hardpoints) return 0;
    const bool last = index == hardpoints - 1;
    if (isGunshipHullClass(c)) return last ? 11 : 3;
    if (c == 19) return last ? 12 : 4;
    if (isMiningHullClass(c)) return last ? 15 : 8;
    return 15;
}

// Asks whether some slot of the class could take the kind. Ship systems, ammunition and knowledge
// items are refused here, so they also fail slotAcceptsItemKind.
bool classCanFitKind(int c, int k) {
    if (k == kind::DeadbandAccelerator) return c == 19;
    if (!isRealHullClass(c)) return false;
    if (k < 0 || k >= kItemKindCount || isShipSystemKind(k) || isAmmoKind(k) || isKnowledgeKind(k))
        return false;
    if (!takesHardpoint(k)) return true;
    const uint8_t bits = weaponMountTypeBits(k);
    for (int h = 0; h < shipClassTable[c].hardpointCount; ++h)
        if ((hardpointTypeMask(c, h) & bits) != 0) return true;
    return false;
}

// Slot 16 of class 19 and the accelerator belong only to each other, so both directions are
// settled before the general rules. Elsewhere a hardpoint takes what its mask allows, and the
// slots after the hardpoints take only kinds that need none.
bool slotAcceptsItemKind(int c, int n, int k) {
    if (k == kind::DeadbandAccelerator) return c == 19 && n == 16;
    if (c == 19 && n == 16) return false;
    if (!classCanFitKind(c, k)) return false;
    const ShipClass& row = shipClass(c);
    if (n < 0 || n >= row.slotCount) return false;
    if (n < row.hardpointCount) return (hardpointTypeMask(c, n) & weaponMountTypeBits(k)) != 0;
    return !takesHardpoint(k);
}

// Both slots must be hardpoints and the first must hold an item. The second may be empty, which
// makes the swap a plain move. Each item is checked against the slot it would land in.
bool ShipRecord::canSwapSlots(int a, int b) const {
    const int c = clampHullClass(hullClass);
    const int hardpoints = shipClass(c).hardpointCount;
    if (a == b || a < 0 || b < 0 || a >= hardpoints || b >= hardpoints) return false;
    const ItemRecord& from = fittedSlots[static_cast<size_t>(a)];
    const ItemRecord& to = fittedSlots[static_cast<size_t>(b)];
    if (!from.present) return false;
    if (!slotAcceptsItemKind(c, b, from.kind)) return false;
    return !to.present || slotAcceptsItemKind(c, a, to.kind);
}

// Covers the class and the hardpoint slots only, so changes to cargo or system bays leave the hash
// alone. Fields are fed one by one, which keeps struct padding and byte order out of it. A result
// of 0 becomes 1, so 0 is never returned.
uint64_t ShipRecord::hardpointHash() const {
    const uint8_t hullClassByte[1] = {hullClass};
    uint64_t h = fnv1aAppend(kFnvOffsetBasis, hullClassByte);
    const int hardpoints = shipClass(hullClass).hardpointCount;
    for (int n = 0; n < hardpoints && n < kFittedSlotCount; ++n) {
        const ItemRecord& item = fittedSlots[static_cast<size_t>(n)];
        const std::array<uint8_t, 7> head = {item.present,
                                             item.kind,
                                             item.quality,
                                             item.size,
                                             static_cast<uint8_t>(item.reactorLoad),
                                             static_cast<uint8_t>(item.reactorLoad >> 8),
                                             item.flags};
        h = fnv1aAppend(h, head);
        h = fnv1aAppend(h, item.params);
    }
    return h == 0 ? 1 : h;
}

int countFittedWeapons(std::span<const ItemRecord> slots, int c) {
    const size_t limit = std::min<size_t>(slots.size(), shipClass(c).slotCount);
    int count = 0;
    for (size_t n = 0; n < limit; ++n)
        if (slots[n].present != 0 && takesHardpoint(slots[n].kind)) ++count;
    return count;
}

// Numbering runs on across both groups: with 3 hardpoints, slot 2 is HARDPOINT 3 and slot 3 is
// SYSTEM BAY 4.
std::string slotLabel(int c, int n) {
    const bool hardpoint = n < shipClass(c).hardpointCount;
    return std::string(hardpoint ? "HARDPOINT " : "SYSTEM BAY ") + std::to_string(n + 1);
}

bool forgeStocksHullClass(int32_t zone, uint32_t c) {
    if (c < 4 || c > 18) return false;
    switch (zone) {
        case 0:
            return c == 5 || c == 6;
        case 1:
            return c >= 9 && c <= 13;
        case 2:
            return c >= 14 && c <= 18;
        case 3:
            return c == 4 || c == 9 || c == 15;
        case 4:
            return c == 6 || c == 12;
        default:
            return c == 4 || c == 13;
    }
}

bool forgeStocksSystemVariant(uint32_t zone, int32_t k, int32_t variant) {
    const FactionForge& row = factionForgeTable[zone < 6 ? zone : 0];
    switch (k) {
        case kind::PropulsionSystem:
            return variant == row.propulsionVariant;
        case kind::Reactor:
            return variant == row.reactorVariant;
        case kind::Capacitor:
            return variant == row.capacitorVariant;
        case kind::ShieldGenerator:
            return variant == row.shieldVariant;
        case kind::HullPlating:
            // Plating follows the zone number itself, not the table row: a zone past the forges
            // stocks variant 0 only, where row 0 (CONCORD) would stock every variant.
            if (zone == 0) return true;
            if (zone == 1 || zone == 2) return variant == 1;
            return variant == 0;
        case kind::SensorArray:
            return true;
        default:
            return false;
    }
}

namespace {

ItemRecord ammoOffer(uint8_t ammoKind, uint16_t rounds) {
    ItemRecord item;
    item.kind = ammoKind;
    item.quality = 35;
    item.size = 1;
    item.present = 1;
    item.params[0] = static_cast<uint8_t>(rounds);
    item.params[1] = static_cast<uint8_t>(rounds >> 8);
    return item;
}

// Must agree with the plating rule in forgeStocksSystemVariant. Slots 2-9 hold variant 0 and slots
// 10-17 variant 1, so forges 1 and 2 get the upper half, forge 0 both halves and the others the
// lower half.
bool forgeStocksSlot(int slot, int forge) {
    if (slot == 0 || slot == 1) return true;
    if (slot == 18) return forge == 0;
    if (slot < 2 || slot > 17) return false;
    if (forge == 0) return true;
    if (forge == 1 || forge == 2) return slot >= 10;
    return slot <= 9;
}

int64_t stackUnits(const ShipRecord& ship) {
    int64_t units = 0;
    for (int i = 0; i < ship.cargoCount && i < kCargoStackLimit; ++i)
        units += ship.cargo[static_cast<size_t>(i)].cargoUnits();
    return cargoUnitsWithResources(units, ship.resources);
}

}  // namespace

ForgeStockOffer forgeStockItem(int slot) {
    ForgeStockOffer offer;
    if (slot == 0) {
        offer.item = ammoOffer(kind::RailgunSlugs, 1000);
        offer.price = 50;
    } else if (slot == 1) {
        offer.item = ammoOffer(kind::BasicMissiles, 200);
        offer.price = 180;
    } else if (slot >= 2 && slot <= 17) {
        // Sixteen slots cover two variants of eight tiers: slot 13 is variant 1, tier 3. The
        // roll's seed is built from kind, variant and tier alone, so nothing about the pilot goes
        // into it.
        const int variant = slot >= 10 ? 1 : 0;
        const int tier = (slot - 2) % 8;
        offer.item = rollShipSystemItem(kind::HullPlating, variant, tier,
                                        stockRollSeed(kind::HullPlating, variant, tier));
        const float f = kTierFactors[static_cast<size_t>(tier)];
        const float q = static_cast<float>(offer.item.quality);
        // Quality scales the price linearly: 25 gives a factor of about 1 and 50 about 1.3.
        // Fractions are rounded up.
        offer.price = static_cast<uint32_t>(std::ceil(f * 2500.0f * (0.012f * q + 0.7f)));
        offer.rolled = 1;
    } else if (slot == 18) {
        ItemRecord& item = offer.item;
        item.kind = kind::FrequencyTuning;
        item.quality = 35;
        item.size = 1;
        item.present = 1;
        // The first parameter is the copy count that addItemToCargoStacks merges; the code takes
        // the next four, low byte first.
        item.params[0] = 1;
        const uint32_t code = 11869;
        for (int i = 0; i < 4; ++i)
            item.params[static_cast<size_t>(1 + i)] = static_cast<uint8_t>(code >> (8 * i));
        offer.price = 1;
    }
    return offer;
}

// An empty result means the offer is now aboard; any other leaves the ship as it was. Work goes to
// a copy because the cargo helpers can stop halfway. The offer's price is not looked at here.
std::string_view ShipRecord::forgeOfferRefusal(int slot, int forge) {
    if (!forgeStocksSlot(slot, forge)) return "NOT STOCKED BY THIS FACTION FORGE";
    const ForgeStockOffer offer = forgeStockItem(slot);
    if (offer.item.present == 0 || !offer.item.isValid(true)) return "OFFER UNAVAILABLE";
    ShipRecord copy = *this;
    if (slot == 18) {
        if (!addItemToCargoStacks(copy.cargo, copy.cargoCount, offer.item))
            return "MAKE SPACE IN CURRENT SHIP CARGO";
    } else if (slot >= 2) {
        if (!isRealHullClass(copy.hullClass)) return "SHIP CLASS EXCEEDS THIS FORGE'S SERVICES";
        copy.shipSystems[1] = offer.item;
        if (!copy.isFitValid()) return "PLATING EXCEEDS SHIP FITTING CAPACITY";
        // Bays and hold share the hull's capacity, so cargo that fitted before may not fit beside
        // the new plating.
        if (stackUnits(copy) > copy.freeCargoCapacity()) return "MAKE SPACE IN CURRENT SHIP CARGO";
        advancePowerPriority(copy, 0.0f);
    } else {
        const uint32_t amount = offer.item.paramU16(0);
        // Anything short of the full amount is a refusal, and the copy with the part load is
        // dropped.
        if (addAmmoToCargo(copy, offer.item.kind, amount, copy.freeCargoCapacity()) != amount)
            return "MAKE SPACE IN CURRENT SHIP CARGO";
    }
    if (!copy.isValid()) return "SHIP FIT IS UNAVAILABLE";
    *this = copy;
    return "";
}

namespace {

// The 1 in flags makes saleRefusal turn the weapon down, so NPC shops do not buy starter issue.
ItemRecord starterWeapon(uint8_t weaponKind, uint16_t load) {
    ItemRecord item;
    item.kind = weaponKind;
    item.quality = 45;
    item.size = 1;
    item.present = 1;
    item.reactorLoad = load;
    item.params.fill(45);
    item.flags = 1;
    return item;
}

void emptyCargo(ShipRecord& ship) {
    ship.cargo.fill(ItemRecord{});
    ship.cargoCount = 0;
}

}  // namespace

// Forge 3 changes only the propulsion; 1, 2 and 4 also change a weapon slot, and 2 and 4 clear the
// cargo stacks but not the resources. Replaced systems keep their tier and are made from values of
// 50, the level saleRefusal treats as factory issue.
void applyForgeStarterFit(ShipRecord& ship, int forge) {
    if (forge < 1 || forge > 4) return;
    std::array<int, 8> fifty;
    fifty.fill(50);
    ship.shipSystems[0] = makeSystemItem(
        kind::PropulsionSystem, factionForgeTable[static_cast<size_t>(forge)].propulsionVariant,
        ship.shipSystems[0].tier(), fifty);
    if (forge == 4) {
        ship.shipSystems[3] = makeSystemItem(kind::Capacitor, 1, ship.shipSystems[3].tier(), fifty);
        ship.fittedSlots[1] = starterWeapon(kind::CadencePulseCannon, 38);
        emptyCargo(ship);
    } else if (forge == 2) {
        ship.fittedSlots[1] = ship.fittedSlots[2];
        emptyCargo(ship);
    } else if (forge == 1) {
        ship.fittedSlots[0] = starterWeapon(kind::KestrelRailgun, 54);
    }
    advancePowerPriority(ship, 0.0f);
    // Filled last, so the three pools match the maxima as they stand after the new parts and the
    // power update.
    ship.hull = ship.maxHull;
    ship.shields = ship.maxShields;
    ship.capacitor = ship.maxCapacitor;
}

// Classes 9-13 run from 10000 to 20000 in steps of 2500, and class 5 costs 450 * 5 - 600 = 1650.
// The low classes must return first, because the unsigned formula would wrap for class 1.
uint32_t shipClassBasePrice(int hullClass) {
    const uint32_t c = static_cast<uint32_t>(clampHullClass(hullClass));
    if (c <= 4) return 1200;
    if (c >= 9 && c <= 13) return 2500 * c - 12500;
    static constexpr std::array<uint32_t, 5> kMiningPrices = {12000, 16000, 22000, 30000, 42000};
    if (c >= 14 && c <= 18) return kMiningPrices[c - 14];
    return 450 * c - 600;
}

// A learned blueprint takes a quarter off from class 4 up, dropping the fraction: class 5 costs
// 1650 * 3 / 4 = 1237. Unlearned, classes 8, 20 and 21 cost 7500, 37500 and 40000.
uint32_t shipyardPrice(int hullClass, bool learned) {
    const uint32_t c = static_cast<uint32_t>(clampHullClass(hullClass));
    if (learned) {
        if (c <= 3) return 125 * c + 250;
        if (c == 7) return 5000 * 3 / 4;
        if (c == 8) return 7500 * 3 / 4;
        return shipClassBasePrice(static_cast<int>(c)) * 3 / 4;
    }
    if (c == 7) return 5000;
    if (c == 8 || c == 20 || c == 21) return 5000 + 2500 * (c - 7);
    return shipClassBasePrice(static_cast<int>(c));
}

void shipyardBuildLabel(int hullClass, bool learned, std::string* label) {
    const int c = clampHullClass(hullClass);
    // The first match decides, so a learned mining hull reads BUILD, not BUY.
    std::string_view verb = "PURCHASE";
    if (learned) {
        verb = "BUILD";
    } else if (isMiningHullClass(c)) {
        verb = "BUY";
    } else if (c <= 3) {
        verb = "BUILD";
    } else if (c == 7 || c == 8 || c == 20 || c == 21) {
        verb = "RECOVER";
    }
    thread_local std::string price;  // keeps its capacity between frames
    formatThousands(shipyardPrice(c, learned), &price);
    label->assign(verb);
    label->push_back(' ');
    label->append(shipClass(c).name);
    label->append(" \u00b7 ");
    label->append(price);
    label->append(" BURST");
}

// Classes 1-3 are looked up in the pilot's storage, the rest in the knowledge list. Both count
// from class - 1, so class 9 looks for target 8. The first matching ship entry decides, even when
// its learned bit is clear.
bool isShipBlueprintLearned(const PilotStorage& storage, std::span<const KnowledgeEntry> knowledge,
                            int c) {
    if (c < 1 || c > 18) return false;
    if (c <= 3) return storage.starterBlueprints[static_cast<size_t>(c - 1)] != 0;
    for (const KnowledgeEntry& e : knowledge)
        if (e.type == 1 && e.target == static_cast<uint32_t>(c - 1)) return (e.flags & 1) != 0;
    return false;
}

// The active ship takes up a bay as well: with 4 bays, 3 stored ships and one active, 4 < 4 fails.
bool hangarHasFreeBay(const PilotStorage& storage) {
    return occupiedHangarCount(storage) + (storage.activeShipId != 0 ? 1 : 0) < storage.hangarBays;
}

bool canBuildShipClassHere(const PilotStorage& storage, std::span<const KnowledgeEntry> knowledge,
                           int32_t zone, int c) {
    if (isShipBlueprintLearned(storage, knowledge, c)) return true;
    if (c >= 0 && forgeStocksHullClass(zone, static_cast<uint32_t>(c))) return true;
    return (c == 7 || c == 8) && storage.classUnlocks[static_cast<size_t>(c - 7)] != 0;
}

bool canCommissionLocalStarter(const PilotStorage& storage, bool dockedAtNexus) {
    return dockedAtNexus && storage.activeShipId == 0 && hangarHasFreeBay(storage);
}

// The first matching check names the reason, with validity tested before the rest. Ship systems
// count as factory issue when the parameters considered are all 50; most other equipment is judged
// by the lowest flag bit.
std::string_view saleRefusal(const ItemRecord& item) {
    constexpr std::string_view kFactory = "FACTORY OR BOUND EQUIPMENT IS NOT PURCHASED";
    if (!item.isValid(true)) return "ITEM UNAVAILABLE";
    if (isKnowledgeKind(item.kind)) return "NPC SHOPS DO NOT BUY BLUEPRINTS OR TUNINGS";
    if (isAmmoKind(item.kind)) return "AMMUNITION IS NOT PURCHASED BY NPC SHOPS";
    if (item.kind == kind::DeadbandAccelerator) return kFactory;
    if (isShipSystemKind(item.kind)) {
        const int variant = item.variant();
        for (int i = 0; i < 8; ++i) {
            if (item.kind == kind::SensorArray && !item.extendedBit() && (i == 1 || i == 2))
                continue;
            // One counted parameter other than 50 shows the system is not factory issue, though
            // plating is refused even then. Without the extended bit, sensor arrays skip
            // parameters 1 and 2, while propulsion counts parameter 2 even if it is inactive.
            const bool counted =
                isSystemParamActive(item.kind, variant, i) ||
                (item.kind == kind::PropulsionSystem && !item.extendedBit() && i == 2);
            if (!counted || item.params[static_cast<size_t>(i)] == 50) continue;
            return item.kind == kind::HullPlating ? "THIS ITEM IS NOT CARGO EQUIPMENT" : "";
        }
        return kFactory;
    }
    if ((item.flags & 1) != 0) return kFactory;
    if (item.kind == kind::EmpI && item.quality == 35 && item.size == 1 && item.reactorLoad == 8) {
        bool allZero = true;
        for (uint8_t p : item.params)
            allZero = allZero && p == 0;
        if (allZero) return kFactory;
    }
    return "";
}

// The price grows with the square root of size: size 4 and quality 50 give 2 * 25 = 50. A refused
// item gives 0.
uint32_t npcBuybackPrice(const ItemRecord& item) {
    if (!saleRefusal(item).empty()) return 0;
    const float price = std::sqrt(static_cast<float>(item.size)) *
                        (static_cast<float>(item.quality) * 0.25f + 12.5f);
    return static_cast<uint32_t>(std::round(price));
}

void initFitComparisonState(FitComparison& state) {
    state.rows.clear();
    state.blockers.clear();
    state.notes.clear();
    state.textRows.clear();
    state.headline.clear();
    state.headlinePositive = 0;
    state.current = ShipRecord{};
    state.proposed = ShipRecord{};
    state.replaced = ItemRecord{};
}

// A moved-from string has no guaranteed content, so the texts are cleared explicitly. The two rows
// must be different objects, or the row would lose its own texts.
void moveComparisonRow(StatComparisonRow& destination, StatComparisonRow& source) {
    destination = std::move(source);
    source.label.clear();
    source.unit.clear();
}

}  // namespace halcyra
