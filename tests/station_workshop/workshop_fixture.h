#pragma once
// A headless client in flight with a production module fitted in slot 2 of its class-1 hull and
// the AMMUNITION WORKSHOP open on it.
#include <cstdint>

#include "client/game_client.h"
#include "rules/item_kinds.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra::testing {

inline constexpr int32_t kProductionSlot = 2;

struct AmmoWorkshop : CommandClient {
    void SetUp() override {
        CommandClient::SetUp();
        fitProductionModule(kind::SlugReplicator);
        client.ammunitionWorkshopOpen = 1;
        client.ammunitionWorkshopRow = kProductionSlot;
    }
    void fitProductionModule(uint8_t moduleKind) {
        ModuleSlot& slot = client.moduleSlots[kProductionSlot];
        slot.kind = moduleKind;
        slot.quality = 60;
        slot.size = 1;
        slot.present = 1;
        slot.reactorLoad = 30;
    }
};

}  // namespace halcyra::testing
