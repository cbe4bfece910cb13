/*
 * Plays the server for ship-system refits, power settings and fitting from the vault. A refit
 * value is decoded and tried on a copy of the ship, which replaces the real one only after the
 * last check has passed. The refit answer is then built from whatever ship resulted, so a refusal
 * sends the unchanged one. Vault fitting is a separate path: it finds a slot first and only then
 * changes ship and vault.
 */
#include "tests/e2e/fake_server_refit.h"

#include <algorithm>
#include <cstdio>

#include "rules/fitting_rules.h"
#include "rules/item_kinds.h"
#include "rules/item_rolls.h"
#include "rules/ship_classes.h"
#include "tests/e2e/fake_server_starbase.h"

namespace halcyra::testing {
namespace {

constexpr int kSystemCount = 6;
constexpr int kSensorsBay = 5;
constexpr int kHullBay = 1;
constexpr int kFirstGradeTier = 1;
constexpr int kLastGradeTier = 5;
constexpr int kLastHullClass = 21;
constexpr uint32_t kLargestPriority = 100;
constexpr uint32_t kLastPowerMode = 2;

// Bay numbers 0 to 5 are offsets from the propulsion kind, so bays and system kinds must keep the
// same order.
uint8_t systemKind(int system) {
    return static_cast<uint8_t>(kind::PropulsionSystem + system);
}

// Turns away ship systems and the kinds listed below; other valid kinds count as fittable, so a
// new kind that can't be fitted must be added to the switch.
bool isFittableModule(const ItemRecord& item) {
    if (item.present == 0 || !item.isValid(true) || isShipSystemKind(item.kind)) return false;
    switch (item.kind) {
        case kind::RetiredReinforcement:
        case kind::NaniteRepair:
        case kind::RailgunSlugs:
        case kind::BasicMissiles:
        case kind::DeadbandAccelerator:
        case kind::ShipBlueprint:
        case kind::FrequencyTuning:
            return false;
        default:
            return true;
    }
}

// The ship's whole record with the request a ship result answers; a failure leaves the client's
// ship as the server holds it and tells the pilot the action was rejected.
std::vector<uint8_t> shipResult(uint32_t sequence, uint32_t instance, uint32_t pilot,
                                const ShipRecord& ship, bool docked, bool succeeded) {
    constexpr size_t kSucceededAt = 1409;
    std::vector<uint8_t> m = wholeShipUpdateMessage(sequence, instance, pilot, ship, docked);
    // Overwrites one byte of the finished message, so kSucceededAt must follow the layout
    // wholeShipUpdateMessage writes.
    m[kSucceededAt] = succeeded ? 1 : 0;
    return m;
}

}  // namespace

// Undoes tier + 8 x variant + 40 x system: 201 gives system 5, variant 0, tier 1. Variant comes
// out as 0-4 and tier as 0-7, but system isn't limited here, so refitShipSystem checks its range.
SystemRefit decodeSystemRefit(uint32_t value) {
    return {static_cast<int>(value / 40), static_cast<int>(value % 40 / 8),
            static_cast<int>(value % 8)};
}

ItemRecord refitReplacement(const SystemRefit& refit) {
    // The seed is made from kind, variant and tier alone, so equal refits roll from the same seed.
    const uint8_t k = systemKind(refit.system);
    return rollShipSystemItem(k, refit.variant, refit.tier,
                              stockRollSeed(k, refit.variant, refit.tier));
}

SystemRefit sessionSensorsRefit(const ShipRecord& ship) {
    const int installed = ship.shipSystems[kSensorsBay].tier();
    // An installed tier of 0 becomes 1 and one of 7 becomes 5.
    return {kSensorsBay, 0, std::clamp(installed, kFirstGradeTier, kLastGradeTier)};
}

std::string_view refitShipSystem(ShipRecord& ship, const SystemRefit& refit, int forge) {
    if (ship.hullClass < 1 || ship.hullClass > kLastHullClass) return "SHIP CLASS UNAVAILABLE";
    if (refit.system < 0 || refit.system >= kSystemCount) return "NO SUCH SYSTEM BAY";
    const uint8_t k = systemKind(refit.system);
    if (!forgeStocksSystemVariant(static_cast<uint32_t>(forge), k, refit.variant))
        return "Not stocked by this faction. Bring compatible gear in Cargo.";
    const ItemRecord item = refitReplacement(refit);
    if (!item.isValid(true)) return "This size is unavailable for this base.";
    // The forge charges what recycling the new system would yield; the counters and the costs
    // are both thousandths of a unit.
    const ResourceAmounts cost = recycleYield(item);
    // Payment and swap happen on a copy, so a refusal halfway, say when the third resource falls
    // short, leaves the real ship unpaid and unchanged.
    ShipRecord changed = ship;
    for (size_t i = 0; i < changed.resources.size(); ++i) {
        if (changed.resources[i] < cost.amounts[i])
            return "Carry the fabrication resources in Cargo.";
        changed.resources[i] -= cost.amounts[i];
    }
    ItemRecord& bay = changed.shipSystems[static_cast<size_t>(refit.system)];
    if (refit.system != kHullBay && bay.present != 0) {
        // The old system is stowed before the bay is overwritten, and the limit is checked before
        // cargoCount serves as an index.
        if (changed.cargoCount >= kCargoStackLimit) return "Make room for replaced hardware.";
        changed.cargo[changed.cargoCount++] = bay;
    }
    bay = item;
    // Both checks need the finished swap: the new system counts toward the fit and the old one
    // toward the cargo.
    if (!changed.isFitValid()) return "Exceeds hull CU capacity or reactor fitting output.";
    if (changed.cargoUnitsUsed() > changed.freeCargoCapacity())
        return "Unload cargo before fitting this item.";
    ship = changed;
    return "";
}

int vaultInstallSlot(const ShipRecord& ship, const ItemRecord& item) {
    if (!isFittableModule(item) || !classCanFitKind(ship.hullClass, item.kind)) return -1;
    const int slots = std::min<int>(shipClass(ship.hullClass).slotCount, kFittedSlotCount);
    for (int slot = 0; slot < slots; ++slot) {
        if (ship.fittedSlots[static_cast<size_t>(slot)].present != 0 ||
            !slotAcceptsItemKind(ship.hullClass, slot, item.kind))
            continue;
        ShipRecord fitted = ship;
        fitted.fittedSlots[static_cast<size_t>(slot)] = item;
        // The search ends at the first empty slot that accepts the kind: if the fit fails there,
        // later slots aren't tried.
        return fitted.isFitValid() ? slot : -1;
    }
    return -1;
}

bool installFromVault(PilotStorage& storage, ShipRecord& ship, uint16_t index) {
    if (index >= storage.vaultCount || index >= kVaultStackLimit) return false;
    const int slot = vaultInstallSlot(ship, storage.vault[index]);
    if (slot < 0) return false;
    ship.fittedSlots[static_cast<size_t>(slot)] = storage.vault[index];
    // Closes the gap once the item is in the ship: with 4 entries and index 1, entries 2 and 3
    // move to 1 and 2, the last is cleared and the count becomes 3.
    std::copy(storage.vault.begin() + index + 1, storage.vault.begin() + storage.vaultCount,
              storage.vault.begin() + index);
    storage.vault[--storage.vaultCount] = ItemRecord{};
    return true;
}

ShipSystemsAnswer answerShipSystemsAction(ShipRecord& ship, uint8_t code, uint32_t value,
                                          bool docked, bool atForge, int forge, uint32_t instance,
                                          uint32_t pilot, uint32_t& shipSequence) {
    ShipSystemsAnswer answer;
    char line[200];
    switch (code) {
        case kSystemRefitAction: {
            const SystemRefit refit = decodeSystemRefit(value);
            const std::string_view refusal = docked && atForge ? refitShipSystem(ship, refit, forge)
                                                               : "REFIT REQUIRES A FACTION FORGE";
            // Read after the refit, so the line shows what is left after payment, or the unchanged
            // amounts on a refusal.
            const auto& r = ship.resources;
            std::snprintf(line, sizeof line,
                          "system_refit system=%d variant=%d tier=%d resources=%u %u %u %u",
                          refit.system, refit.variant, refit.tier, r[0], r[1], r[2], r[3]);
            answer.line = line;
            if (!refusal.empty()) answer.line.append(" refused: ").append(refusal);
            answer.replies.push_back(
                shipResult(++shipSequence, instance, pilot, ship, docked, refusal.empty()));
            return answer;
        }
        case kShieldPriorityAction:
        case kCapacitorPriorityAction: {
            // Logged as sent, so a value out of range shows; kept within the range.
            const bool shield = code == kShieldPriorityAction;
            (shield ? ship.shieldPriority : ship.capacitorPriority) =
                static_cast<uint8_t>(std::min(value, kLargestPriority));
            std::snprintf(line, sizeof line, "power_priority %s=%u",
                          shield ? "shield" : "capacitor", value);
            answer.line = line;
            return answer;
        }
        case kPowerModeAction:
            ship.powerMode = static_cast<uint8_t>(std::min(value, kLastPowerMode));
            std::snprintf(line, sizeof line, "power_mode mode=%u", value);
            answer.line = line;
            return answer;
        default:
            return answer;
    }
}

}  // namespace halcyra::testing
