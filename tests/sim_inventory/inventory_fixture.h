#pragma once
// A headless client with a hold to work on: docked at the Nexus or a faction forge, or in flight,
// offline until a test links it to the game server fake.

#include <cstdint>
#include <vector>

#include "client/game_client.h"
#include "station/inventory/inventory_list.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra::testing {

inline ItemRecord cargoItem(uint8_t kind, uint8_t size, uint8_t quality) {
    ItemRecord item;
    item.kind = kind;
    item.size = size;
    item.quality = quality;
    item.present = 1;
    return item;
}

// A module the item rules accept: a reactor load and every parameter set.
inline ItemRecord moduleItem(uint8_t kind, uint8_t size, uint8_t quality) {
    ItemRecord item = cargoItem(kind, size, quality);
    item.reactorLoad = 20;
    item.params.fill(50);
    return item;
}

inline ItemRecord ammoStack(uint8_t kind, uint16_t rounds) {
    ItemRecord item = cargoItem(kind, 1, 35);
    item.params[0] = static_cast<uint8_t>(rounds & 0xFF);
    item.params[1] = static_cast<uint8_t>(rounds >> 8);
    return item;
}

inline ItemRecord knowledgeItem(uint8_t kind, uint8_t copies, uint32_t target) {
    ItemRecord item = cargoItem(kind, 1, 0);
    item.params[0] = copies;
    item.params[1] = static_cast<uint8_t>(target);
    item.params[2] = static_cast<uint8_t>(target >> 8);
    item.params[3] = static_cast<uint8_t>(target >> 16);
    item.params[4] = static_cast<uint8_t>(target >> 24);
    return item;
}

inline InventoryEntry resourceEntry(uint32_t index, uint16_t amount) {
    InventoryEntry e;
    e.isResource = 1;
    e.index = index;
    e.amount = amount;
    e.record.size = 1;
    return e;
}

inline InventoryEntry itemEntry(uint32_t index, const ItemRecord& item) {
    InventoryEntry e;
    e.index = index;
    e.record = item;
    return e;
}

struct InventoryClient : CommandClient {
    void dockAtForge() {
        client.forgeDockPoint = {0.0f, 0.0f};
        client.forgeDockRadius = 400.0f;
        client.docked = 1;
    }
    void fly() {
        client.docked = 0;
        client.nexusDockPoint = {5000.0f, 5000.0f};
        client.forgeDockRadius = 0.0f;
    }
    std::vector<InventoryEntry> cargoRows() {
        std::vector<InventoryEntry> rows;
        listCargoRows(&client, rows);
        return rows;
    }
};

}  // namespace halcyra::testing
