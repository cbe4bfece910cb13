/*
 * Rebuilds the live own ship from a whole ship record. The world reset runs first and the record's
 * values, slots and cargo are written over its result, so none of those copies may move ahead of
 * the reset. Position, velocity, screen and cooldowns do not come from the record: they are set
 * aside before the reset and put back after the copies, in full or in part depending on whether
 * the ship arrives docked.
 */
#include "sim/events/server_ship_snapshot.h"

#include <algorithm>

#include "client/game_client.h"
#include "shell/routing/hotkey_rebind.h"
#include "sim/flight/own_ship_reconciliation.h"
#include "sim/zones/world_hazards.h"

namespace halcyra {

namespace {

// What the reset of the world tuning would lose and a restated ship must not.
struct KeptPlace {
    float x = 0, y = 0, vx = 0, vy = 0;
    int32_t screenTab = 0;
    int32_t stationPage = 0;
    float dockCooldown = 0;
    float travelRequestCooldown = 0;
    float transitCooldown = 0;
    float gateCooldown = 0;
};

// The initializer is positional, so its order must match the members of KeptPlace: a member added
// there needs its value at the same place here. Entity 0 is the own ship.
KeptPlace keepPlace(const GameClient* client) {
    const ZoneEntity& own = client->entities[0];
    return {own.x,
            own.y,
            own.vx,
            own.vy,
            client->screenTab,
            client->stationPage,
            client->dockCooldown,
            client->travelRequestCooldown,
            client->transitCooldown,
            client->gateCooldown};
}

// The ship comes out alive whatever hull the record carries, and its weapon, hit and contact
// timers start at zero instead of running on from the ship it replaces.
void copyShipValues(GameClient* client, const ShipRecord& ship) {
    ZoneEntity& own = client->entities[0];
    client->currentZoneKind = static_cast<int32_t>(ship.locationIndex);
    client->designDigits = ship.designDigits;
    client->activeShipClass = ship.hullClass;
    own.shields = ship.shields;
    own.hull = ship.hull;
    own.capacitor = ship.capacitor;
    own.powerUpKind = ship.weaponMode;
    own.powerUpTime = ship.weaponModeTime;
    client->killCount = ship.kills;
    // Without the limit, a claim of 3,000,000,000 would turn negative in the signed cast; with it
    // the amount becomes 2,147,483,647.
    for (size_t i = 0; i < ship.resources.size(); ++i)
        // The hold never reaches 2^31 thousandths; a record that claims more is held at the top.
        client->resourceAmounts[i] = static_cast<int32_t>(
            std::min<uint32_t>(ship.resources[i], static_cast<uint32_t>(INT32_MAX)));
    // The record's array sets the bound, so shipKindValues needs at least as many entries.
    for (size_t i = 0; i < ship.reserved.size(); ++i)
        client->shipKindValues[i] = ship.reserved[i];
    client->seekerShotCounter = ship.seekerShotCount;
    client->shipMaxima.maxShields = ship.maxShields;
    client->shipMaxima.maxCapacitor = ship.maxCapacitor;
    client->shipMaxima.maxHull = ship.maxHull;
    client->speedFactor = 1.0f;
    client->speedBonus = 0.0f;
    own.alive = 1;
    own.weaponCooldown = 0;
    own.hitTimer = 0;
    own.contactCooldown = 0;

    client->shipSystems = ship.shipSystems;
    PowerPrioritySettings& power = client->powerPriority;
    power.shieldPriority = ship.shieldPriority;
    power.capacitorPriority = ship.capacitorPriority;
    power.mode = ship.powerMode;
    power.shieldSplit = ship.shieldSplit;
    power.capacitorSplit = ship.capacitorSplit;
    client->missileReserve = ship.missileStockTarget;
    client->slugReserve = ship.slugStockTarget;
    client->ammunitionFlags = ship.ammoProduction;
}

void copySlotsAndCargo(GameClient* client, const ShipRecord& ship) {
    // Emptied here as well as by the world reset: a slot the record leaves empty must not keep
    // the module the ship had before.
    client->moduleSlots.fill(ModuleSlot{});
    // Slot numbers are preserved, gaps included: fitted slot i lands in module slot i. The
    // cooldowns copied below are matched to the modules by that same index.
    for (size_t i = 0; i < kModuleSlotCount; ++i)
        if (ship.fittedSlots[i].present != 0)
            client->moduleSlots[i] = slotFromItem(ship.fittedSlots[i]);
    migrateLegacyHotkeys(client);

    replaceCargoFromRecord(client, ship);

    client->slotCooldowns = ship.slotCooldowns;
    client->slotOvershoot.fill(0.0f);
    // The record stores cooldowns per slot only, so those per item kind are derived: each kind
    // takes the longest cooldown among its slots. Two slots of one kind with 2 and 5 seconds left
    // give that kind 5.
    client->kindCooldowns.fill(0.0f);
    for (size_t i = 0; i < kModuleSlotCount; ++i) {
        const ModuleSlot& slot = client->moduleSlots[i];
        // The kind indexes kindCooldowns, so a value outside the table has to be skipped before
        // the lookup.
        if (slot.present == 0 || slot.kind >= kItemKindCount) continue;
        float& last = client->kindCooldowns[slot.kind];
        last = std::max(last, client->slotCooldowns[i]);
    }
    client->overchargeTimer = ship.overchargeTime;
    client->phaseCloakLevel = ship.phaseCloakTime;
}

}  // namespace

void replaceCargoFromRecord(GameClient* client, const ShipRecord& ship) {
    client->cargoEntries.clear();
    // A count above the stack limit is cut to it, which also bounds the reads from the record's
    // cargo.
    const size_t count = std::min<size_t>(ship.cargoCount, kCargoStackLimit);
    for (size_t i = 0; i < count; ++i) {
        client->cargoEntries.push_back(ship.cargo[i]);
        client->cargoEntries.back().present = 1;
    }
}

// Calling this with arriveDocked false restates the ship in flight or at a station without a
// visible jump; with true, only the position survives from before.
void applyServerShipSnapshot(GameClient* client, const ShipRecord& ship, bool arriveDocked) {
    // Has to come before the reset, which would otherwise overwrite the values being saved.
    const KeptPlace kept = keepPlace(client);
    clearCorrectionOffset(client);
    resetWorldTuning(client, arriveDocked);
    client->inAlienWreckageField = 0;
    client->zoneTransitionTarget = -1;

    copyShipValues(client, ship);
    copySlotsAndCargo(client, ship);

    ZoneEntity& own = client->entities[0];
    own.x = kept.x;
    own.y = kept.y;
    // The early return leaves the screen tab, station page and the four kept cooldowns as the
    // reset set them.
    if (arriveDocked) {
        client->docked = 1;
        client->uplinkArrival = 1;
        own.vx = 0;
        own.vy = 0;
        return;
    }
    own.vx = kept.vx;
    own.vy = kept.vy;
    client->screenTab = kept.screenTab;
    client->stationPage = kept.stationPage;
    client->dockCooldown = kept.dockCooldown;
    client->travelRequestCooldown = kept.travelRequestCooldown;
    client->transitCooldown = kept.transitCooldown;
    client->gateCooldown = kept.gateCooldown;
    // The item menu pointed into the hold as it was.
    client->itemMenuItem = -1;
    client->actionPopupOpen = 0;
}

}  // namespace halcyra
