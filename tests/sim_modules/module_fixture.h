#pragma once
// A headless client flying offline in the open wrapping zone with no rocks, every module slot
// empty, and a few helpers to fit slots, give contacts and go online.

#include <string>
#include <vector>

#include "client/game_client.h"
#include "rules/item_kinds.h"
#include "sim/zones/zone_bounds.h"
#include "tests/support/contact_records.h"
#include "tests/support/network_client_access.h"

namespace halcyra::testing {

struct ModuleWorld {
    explicit ModuleWorld(uint8_t hullClass = 19) {
        zoneBounds = kOpenZoneBounds;
        client.activeShipClass = hullClass;
        client.outOfWorld = 0;
        for (ZoneEntity& e : client.entities)
            e.alive = 0;
        ZoneEntity& own = client.entities[0];
        own.alive = 1;
        own.shields = 50;
        own.hull = 60;
        own.capacitor = 100;
        client.shipMaxima = ShipMaxima{200.0f, 200.0f, 100.0f};
    }
    ModuleSlot& fit(size_t row, uint8_t kind, uint8_t quality = 70) {
        ModuleSlot& s = client.moduleSlots[row];
        s = ModuleSlot{};
        s.kind = kind;
        s.quality = quality;
        s.present = 1;
        return s;
    }
    SensorContact& contact(uint32_t id, uint8_t kind, uint16_t distance = 100) {
        SensorContact c;
        c.id = id;
        c.kind = kind;
        c.distance = distance;
        c.x = distance;
        client.localContacts.push_back(c);
        return client.localContacts.back();
    }
    // A contact of the server's list, the one online play reads.
    void serverContact(uint32_t id, uint8_t kind, uint16_t distance = 100) {
        SensorContact c;
        c.id = id;
        c.kind = kind;
        c.distance = distance;
        c.x = distance;
        serverContacts.push_back(c);
        holdServerContacts(client, serverContacts, client.zoneInstanceId);
    }
    ZoneEntity& own() { return client.entities[0]; }
    NetworkClientAccess::State& net() { return NetworkClientAccess::state(client.network); }
    // Online mode with the given zone instance entered and its layout held.
    void goOnline(uint32_t instance) {
        client.networkStarted = 1;
        client.zoneInstanceId = instance;
        net().zoneLayout.instanceId = instance;
        net().zoneLayoutPresent = 1;
    }
    GameClient client;
    std::vector<SensorContact> serverContacts;
};

}  // namespace halcyra::testing
