#pragma once
// A headless client docked at the CONCORD faction forge (zone 0) on a 1280 x 720 window with a
// class-16 mining hull of stock systems (roomy enough to carry what a refit costs), the hangar on
// its SHIP SYSTEMS page, offline until a test links it to the game server fake.

#include <cstdint>

#include "client/game_client.h"
#include "rules/item_rolls.h"
#include "sim/commands/station_commands.h"
#include "station/ship_systems/ship_systems_layout.h"
#include "station/ship_systems/ship_systems_rules.h"
#include "tests/sim_inventory/inventory_fixture.h"

namespace halcyra::testing {

inline constexpr uint8_t kDriveKind = 32;
inline constexpr uint8_t kRoomyHull = 16;

// A carried drive the item rules accept.
inline ItemRecord carriedDrive(int variant, int tier) {
    return rollShipSystemItem(kDriveKind, variant, tier, stockRollSeed(kDriveKind, variant, tier));
}

struct ShipSystemsClient : InventoryClient {
    void SetUp() override {
        InventoryClient::SetUp();
        client.activeShipClass = kRoomyHull;
        client.shipSystems = makeStockShipSystems(kRoomyHull);
        client.pilotStorageReceived = 1;
        client.pilotStorage.activeShipId = 7;
        client.currentZoneKind = 0;
        client.stationPage = 1;
        client.shipSystemsSelection = {};
        // A table's cases run on one client: nothing a case carried or fitted stays for the next.
        client.resourceAmounts = {};
        client.cargoEntries.clear();
        client.moduleSlots = {};
        dockAtForge();
    }

    // The detail view of `system`, previewing forge stock (or the carried drives).
    void browse(int32_t system, int32_t variant, int32_t tier, bool drives = false) {
        ShipSystemsSelection& s = client.shipSystemsSelection;
        s = {};
        s.system = system;
        s.variant = variant;
        s.tier = tier;
        s.browsingReplacements = 1;
        s.browsingDrives = drives ? 1 : 0;
    }

    // Exactly what fabricating `item` costs, carried as thousandths.
    void carryCostOf(const ItemRecord& item) {
        const ResourceAmounts cost = recycleYield(item);
        for (size_t i = 0; i < 4; ++i)
            client.resourceAmounts[i] = static_cast<int32_t>(cost.amounts[i]);
    }

    float midX(int32_t control) const {
        const UiRect r = shipSystemsLayoutRect(&client, control);
        return r.x + 0.5f * r.width;
    }
    float midY(int32_t control) const {
        const UiRect r = shipSystemsLayoutRect(&client, control);
        return r.y + 0.5f * r.height;
    }
};

}  // namespace halcyra::testing
