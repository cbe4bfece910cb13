/*
 * Gathers the active ship's state, spread over the client, into one `ShipRecord` and answers
 * questions about that ship. The builder overwrites a record the caller owns; the loadout hash and
 * the target lock count each build one of their own and read from it. The smaller questions, such
 * as module level, bay item and detection range, read the client directly. A record is a snapshot:
 * later changes to the live ship do not reach it.
 */
#include "station/active_ship_record.h"

#include <algorithm>
#include <span>

#include "client/game_client.h"
#include "rules/byte_codec.h"
#include "rules/cargo_rules.h"
#include "rules/ship_performance.h"
#include "station/inventory/cargo_panel.h"

namespace halcyra {

namespace {

// A timed weapon upgrade never lasts longer than this many seconds.
constexpr float kWeaponUpgradeSecondsLimit = 60.0f;
// Also keeps the count within the record's 16 bits: 70000 cast without the clamp would become
// 4464.
constexpr int32_t kSeekerShotLimit = 1000;

// One FNV-1a step, taken over a whole value instead of a byte. The multiply after the xor makes
// the order of the folds count.
uint64_t fold(uint64_t h, uint64_t value) {
    return (h ^ value) * kFnvPrime;
}

uint64_t foldItem(uint64_t h, const ItemRecord& item) {
    h = fold(h, item.present);
    h = fold(h, item.kind);
    h = fold(h, item.quality);
    h = fold(h, item.size);
    h = fold(h, item.reactorLoad);
    h = fold(h, item.flags);
    for (uint8_t p : item.params)
        h = fold(h, p);
    return h;
}

}  // namespace

ShipRecord& buildActiveShipRecord(const GameClient* client, ShipRecord& record) {
    // The defaults roll the stock systems; a copy of them is far cheaper than a fresh record.
    static const ShipRecord kDefaultRecord;
    // This must come first: it wipes whatever an earlier call left in the caller's record, so the
    // slots and cargo cells not written below hold defaults.
    record = kDefaultRecord;
    const ZoneEntity& own = client->entities[0];

    record.locationIndex = static_cast<uint32_t>(client->currentZoneKind);
    record.designDigits = client->designDigits;
    record.hullClass = client->activeShipClass;
    record.shields = own.shields;
    record.hull = own.hull;
    record.capacitor = own.capacitor;
    record.weaponMode = static_cast<uint8_t>(own.powerUpKind);
    record.weaponModeTime = std::clamp(own.powerUpTime, 0.0f, kWeaponUpgradeSecondsLimit);
    record.kills = std::max(client->killCount, 0);
    // The cap depends on the hull, so `hullClass` has to be set before this.
    record.resources = cappedResourceAmounts(std::span<const int32_t, 4>(client->resourceAmounts),
                                             record.hullClass);
    // The ten level bytes stay 0: the client's level values are its own.
    record.seekerShotCount =
        static_cast<uint16_t>(std::clamp(client->seekerShotCounter, 0, kSeekerShotLimit));
    record.maxShields = client->shipMaxima.maxShields;
    record.maxCapacitor = client->shipMaxima.maxCapacitor;
    record.maxHull = client->shipMaxima.maxHull;
    record.speedFactor = client->speedFactor;
    record.speedBonus = client->speedBonus;

    for (size_t i = 0; i < kModuleSlotCount; ++i) {
        const ModuleSlot& slot = client->moduleSlots[i];
        // An empty slot is passed over without closing the gap, so the item of slot i stays at
        // index i.
        if (slot.present == 0) continue;
        record.fittedSlots[i] = moduleSlotItem(slot);
        record.fittedSlots[i].present = 1;  // a record's present byte is 0 or 1
    }

    // Capped before use, because the count bounds the writes into `record.cargo` and is stored in
    // one byte.
    const size_t count =
        std::min(client->cargoEntries.size(), static_cast<size_t>(kCargoStackLimit));
    record.cargoCount = static_cast<uint8_t>(count);
    for (size_t i = 0; i < count; ++i) {
        record.cargo[i] = client->cargoEntries[i];
        record.cargo[i].present = 1;
    }

    record.slotCooldowns = client->slotCooldowns;
    record.overchargeTime = client->overchargeTimer;
    record.phaseCloakTime = client->phaseCloakLevel;
    record.shipSystems = client->shipSystems;
    const PowerPrioritySettings& power = client->powerPriority;
    record.shieldPriority = power.shieldPriority;
    record.capacitorPriority = power.capacitorPriority;
    record.powerMode = power.mode;
    record.shieldSplit = power.shieldSplit;
    record.capacitorSplit = power.capacitorSplit;
    record.missileStockTarget = client->missileReserve;
    record.slugStockTarget = client->slugReserve;
    record.ammoProduction = client->ammunitionFlags;
    return record;
}

ItemRecord& clientShipSystemItem(const GameClient* client, ItemRecord& out, int32_t index) {
    // The seventh bay (NANITE REPAIR) is no ship system of the screens that ask.
    out = index >= 0 && index <= kSensorArrayBay ? client->shipSystems[static_cast<size_t>(index)]
                                                 : ItemRecord{};
    return out;
}

// Hashes the record rather than the live slots because the builder sets the present byte of a
// filled slot to 1. Two different non-zero live values therefore do not look like a change of
// loadout.
uint64_t activeShipLoadoutHash(const GameClient* client) {
    ShipRecord record;
    buildActiveShipRecord(client, record);
    uint64_t h = kFnvOffsetBasis;
    h = fold(h, record.hullClass);
    // The id goes in as one value, not byte by byte: the chooser only compares its own hashes.
    h = fold(h, client->pilotStorage.activeShipId);
    for (const ItemRecord& item : record.shipSystems)
        h = foldItem(h, item);
    for (const ItemRecord& item : record.fittedSlots)
        h = foldItem(h, item);
    return h;
}

// An `itemMenuState` of 0 already counts as an open menu; only negative values mean closed.
bool isCargoPanelIdle(const GameClient* client) {
    return isCargoPanelAvailable(client) && client->cargoFilterDropdownOpen == 0 &&
           client->itemMenuState < 0;
}

// A fitted module of quality 0 and no module at all both answer 0.
int fittedModuleLevel(const GameClient* client, uint8_t kind) {
    for (const ModuleSlot& slot : client->moduleSlots)
        if (slot.present != 0 && slot.kind == kind) return slot.quality;
    return 0;
}

int activeShipMaxTargetLocks(const GameClient* client) {
    ShipRecord record;
    return buildActiveShipRecord(client, record).maxTargetLocks();
}

// Needs only the sensor bay, so no record is built. Either flag alone switches the rule.
float activeShipDetectionRange(const GameClient* client) {
    return shipDetectionRange(client->shipSystems[kSensorArrayBay],
                              client->escortMode || client->inAlienWreckageField);
}

}  // namespace halcyra
