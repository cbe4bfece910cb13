#pragma once
// A flying client at 1280 x 720 whose own contact list the nearby-target list reads, and the
// points of the list a pointer lands on.

#include <cstdint>

#include "client/game_client.h"
#include "hud/targets/contact_list.h"
#include "hud/targets/target_list.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"

namespace halcyra::testing {

struct TargetListWorld {
    GameClient client;

    TargetListWorld() {
        client.outOfWorld = 0;
        client.clientWidth = 1280;
        client.clientHeight = 720;
    }
    SensorContact& add(uint32_t id, uint8_t kind, uint8_t npcType = 0) {
        SensorContact c;
        c.id = id;
        c.kind = kind;
        c.npcType = npcType;
        c.x = 10.0f * static_cast<float>(id);
        client.localContacts.push_back(c);
        return client.localContacts.back();
    }
    // Contacts 1..n, machine ships all.
    void addShips(int n) {
        for (int i = 1; i <= n; ++i)
            add(static_cast<uint32_t>(i), kContactMachineShip);
    }
    void fitMiningLaser() {
        ModuleSlot& slot = client.moduleSlots[3];
        slot.kind = kind::MiningLasers;
        slot.present = 1;
    }
    static Vec2 centre(const UiRect& r) { return {r.x + 0.5f * r.width, r.y + 0.5f * r.height}; }
    // A row's lock strip and its body right of it.
    Vec2 strip(int32_t row) const {
        return centre(targetRowLockStripRect(targetListRowRect(&client, row)));
    }
    Vec2 body(int32_t row) const { return centre(targetListRowRect(&client, row)); }
    Vec2 card(int32_t k) const { return centre(lockedTargetCardRect(&client, k)); }
    Vec2 header() const { return centre(targetListHeaderRect(&client)); }
    Vec2 option(int32_t n) const { return centre(targetFilterOptionRect(&client, n)); }
};

}  // namespace halcyra::testing
