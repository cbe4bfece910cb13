#pragma once
// A headless client docked with a ship whose slots and hold a test fills, and the messages the
// window procedure would hand the slot chooser.
#include <cstdint>
#include <initializer_list>

#include "client/game_client.h"
#include "platform/window/window.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "sim/events/server_ship_snapshot.h"
#include "station/forge_shop/forge_shop_layout.h"
#include "station/inventory/inventory_panels_layout.h"
#include "station/slot_chooser/slot_chooser.h"
#include "station/slot_chooser/slot_chooser_input.h"
#include "station/slot_chooser/slot_chooser_layout.h"
#include "tests/rules/test_ships.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra::testing {

inline constexpr uint8_t kPulseCannon = kind::CadencePulseCannon;
inline constexpr uint8_t kSystemModule = kind::OverchargeReactor;  // takes a system bay

// A ship-system item: the stock one a class-1 hull carries in that bay.
inline ItemRecord systemItem(uint8_t k) {
    return validShip(1).shipSystems[static_cast<size_t>(k - kind::PropulsionSystem)];
}

// MINING LASERS as a starter ship carries them.
inline ItemRecord miningLasers() {
    ItemRecord item = moduleItem(kind::MiningLasers, 45, 50);
    item.params.fill(0);
    item.flags = 1;
    return item;
}

struct ChooserClient : CommandClient {
    void dockAtForge() {
        client.forgeDockPoint = {0.0f, 0.0f};
        client.forgeDockRadius = 400.0f;
        client.docked = 1;
    }
    // Docked at the Nexus on the cargo page with `ship` as the active ship.
    void dockWith(const ShipRecord& ship) {
        applyServerShipSnapshot(&client, ship, true);
        dockAtNexus();
        client.pilotStorageReceived = 1;
        client.pilotStorage.activeShipId = 9;
        client.stationPage = 2;
    }
    // A class-1 ship carrying `cargo` in its hold, in order.
    void dockCarrying(std::initializer_list<ItemRecord> cargo, int hullClass = 1) {
        ShipRecord ship = validShip(hullClass);
        for (const ItemRecord& item : cargo)
            ship.cargo[ship.cargoCount++] = item;
        dockWith(ship);
    }

    bool send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
        return handleRefitModalInput(&client, nullptr, message, wParam, lParam);
    }
    static intptr_t at(Vec2 p) {
        return platform::makePointParam(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    static Vec2 middle(const UiRect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
    bool rightPress(Vec2 p) { return send(platform::WM_RBUTTONDOWN, 0, at(p)); }
    void click(Vec2 p) {
        send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, at(p));
        send(platform::WM_LBUTTONUP, 0, at(p));
    }
    bool wheel(int delta, bool shift = false) {
        const uintptr_t w = (static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16) |
                            (shift ? platform::MK_SHIFT : 0);
        return send(platform::WM_MOUSEWHEEL, w, at({640, 360}));
    }
    Vec2 cargoCell(int32_t cell) {
        return middle(inventoryCardRect(computePanelLayout(&client), cell));
    }
    // The chooser open on cargo stack `index` (cell `cell` of the grid), as the right-click
    // over it with the item action menu up opens it.
    void openOnCargoCell(int32_t cell) {
        client.itemMenuState = 0;
        rightPress(cargoCell(cell));
        send(platform::WM_RBUTTONUP, 0, at(cargoCell(cell)));
        client.itemMenuState = -1;
    }
    uint8_t mode() const { return client.slotChooser.mode; }
};

}  // namespace halcyra::testing
