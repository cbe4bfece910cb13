// The casino builds its control list and hit-tests it on every frame and every mouse move: with
// a table held and every page's texts in place, neither allocates once warm.

#include <gtest/gtest.h>

#include "client/game_client.h"
#include "frontend/casino/casino_controls.h"
#include "tests/casino/casino_fixture.h"
#include "tests/support/allocation_counter.h"

namespace halcyra::testing {
namespace {

TEST(CasinoControlsIdle, ListsAndHitTestsAllocateNothing) {
    GameClient client;
    client.clientWidth = 1280;
    client.clientHeight = 720;
    client.inCasino = 1;
    client.casinoCommsOpen = 1;
    client.kenoPickMenuOpen = 1;
    client.raiseAmountEditing = 1;
    client.raiseAmountText = "4294967295";
    CasinoTableBuilder table;
    table.bank(123456789).u8(932, 3).u8(929, 2).u8(933, 1).u64(54 + 3 * 83 + 20, 5000);
    table.u64(897, 1234567).u64(913, 99999999);
    ASSERT_TRUE(holdCasinoTable(client, table));
    for (CasinoTab tab : {CasinoTab::Lobby, CasinoTab::Holdem, CasinoTab::Keno, CasinoTab::Roulette,
                          CasinoTab::Derby}) {
        client.casinoTab = tab;
        CasinoControlList list;
        int32_t found = 0;
        const int64_t allocations = allocationsOnceWarm([&] {
            buildCasinoControls(&client, list, nullptr);
            for (float y = 0.0f; y < 720.0f; y += 37.0f)
                for (float x = 0.0f; x < 1280.0f; x += 41.0f)
                    found += casinoControlAt(&client, x, y) >= 0 ? 1 : 0;
        });
        EXPECT_EQ(allocations, 0) << static_cast<int>(tab);
        EXPECT_GT(list.count, 2u);
        EXPECT_GT(found, 0);
    }
}

}  // namespace
}  // namespace halcyra::testing
