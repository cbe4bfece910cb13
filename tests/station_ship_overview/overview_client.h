#pragma once
// The client the overview's rule tests drive: docked at a faction forge with a VIPER (three
// hardpoints, slots 3-7 its bays) as the active ship, the pointer off the window.

#include <cstdint>
#include <vector>

#include "station/ship_overview/ship_overview_panel.h"
#include "tests/sim_inventory/inventory_fixture.h"

namespace halcyra::testing {

inline constexpr uint8_t kOverviewViper = 1;

struct OverviewClient : InventoryClient {
    void SetUp() override {
        InventoryClient::SetUp();
        client.clientWidth = 1920;
        client.clientHeight = 1080;
        client.mouseX = -100;
        client.mouseY = -100;
        client.activeShipClass = kOverviewViper;
        client.pilotStorageReceived = 1;
        client.pilotStorage.activeShipId = 7;
        dockAtForge();
    }
    void fit(int slot, uint8_t itemKind) {
        ModuleSlot& s = client.moduleSlots[static_cast<size_t>(slot)];
        s.present = 1;
        s.kind = itemKind;
        s.quality = 40;
        s.size = 1;
        s.reactorLoad = 20;
        s.params.fill(50);
    }
    std::vector<int32_t> enabledIds() {
        std::vector<int32_t> ids;
        for (int32_t id = 0; id < 120; ++id)
            if (isShipOverviewControlEnabled(&client, id)) ids.push_back(id);
        return ids;
    }
};

}  // namespace halcyra::testing
