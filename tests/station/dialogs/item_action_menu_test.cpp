// The item action menu: its rows per kind of entry, choosing a row, and the request each action
// sends (or the confirmation it opens instead).
#include <gtest/gtest.h>

#include <cstring>

#include "net/requests/station_requests.h"
#include "render/ui/ui_layout.h"
#include "station/dialogs/item_action_menu.h"
#include "station/inventory/inventory_panels_layout.h"
#include "station/inventory/item_menu_actions.h"
#include "tests/sim_inventory/inventory_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

TEST(ItemActionMenu, EachKindOfEntryListsItsActions) {
    // last is the label at index count - 1, and the label one past it must be empty. For the
    // unknown states -1 and 7 the count is 0, so the label is asked for at index -1 and has to
    // come back empty as well.
    struct Case {
        int32_t state;
        int32_t count;
        const char* last;
    };
    const Case cases[] = {
        {kMenuCargoItem, 3, "RECYCLE COMPONENT"},
        {kMenuVaultItem, 3, "RECYCLE COMPONENT"},
        {kMenuInstalledItem, 3, "RECYCLE INSTALLED ITEM"},
        {kMenuStoredShip, 2, "RECYCLE SHIP"},
        {kMenuCargoResource, 2, "MOVE ALL OF THIS RESOURCE"},
        {kMenuVaultResource, 2, "LOAD ALL THAT WILL FIT"},
        {kMenuAmmoReservation, 1, "RELEASE RESERVATION"},
        {-1, 0, ""},
        {7, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(itemActionCount(c.state), c.count) << c.state;
        EXPECT_EQ(itemActionLabel(c.state, c.count - 1), c.last) << c.state;
        EXPECT_TRUE(itemActionLabel(c.state, c.count).empty()) << c.state;
    }
    EXPECT_EQ(itemActionLabel(kMenuVaultItem, 1), "MOVE TO SHIP CARGO");
}

struct Menu : InventoryClient {
    void pointAt(float x, float y) {
        // The mouse position is in whole pixels, so the cast drops any fraction. Tests that need a
        // certain row therefore aim well inside it instead of at its edge.
        client.mouseX = static_cast<int32_t>(x);
        client.mouseY = static_cast<int32_t>(y);
    }
    void pointAtRow(int32_t row) {
        const UiRect r = itemActionMenuRowRect(&client, row);
        // Two pixels in from the left and half way down stays inside the row even after the
        // fraction is dropped.
        pointAt(r.x + 2.0f, r.y + r.height / 2);
    }
};

TEST_F(Menu, RowsMeetAtTheirEdgesAtEveryScale) {
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{2560, 1440}}) {
        client.clientWidth = width;
        client.clientHeight = height;
        openItemActionMenu(&client, kMenuStoredShip, 1, 0, 300.0f, 200.0f);
        const float u = computePanelLayout(&client).scale;
        const UiRect first = itemActionMenuRowRect(&client, 0);
        EXPECT_FLOAT_EQ(first.width, 265.0f * u) << width;
        EXPECT_FLOAT_EQ(first.height, 42.0f * u) << width;
        pointAt(300.0f, 200.0f);
        EXPECT_EQ(itemActionMenuHitTest(&client), 0) << "the corner is on the first row";
        pointAt(299.0f, 200.0f);
        EXPECT_EQ(itemActionMenuHitTest(&client), -1);
        // One and a half row heights down is the middle of row 1. With a scale of 1 that is 200 +
        // 63 = 263, in a row from 242 to 284. Two and a half heights give 305, below the last row.
        pointAt(300.0f, std::ceil(200.0f + 42.0f * u * 1.5f));
        EXPECT_EQ(itemActionMenuHitTest(&client), 1);
        pointAt(300.0f, std::ceil(200.0f + 42.0f * u * 2.5f));
        EXPECT_EQ(itemActionMenuHitTest(&client), -1) << "a stored ship has no third row";
    }
}

TEST_F(Menu, AChosenRowBlinksAndASecondChoiceDuringTheBlinkIsIgnored) {
    dockAtNexus();
    openItemActionMenu(&client, kMenuCargoItem, 4, 0, 300.0f, 200.0f);
    pointAtRow(1);
    // Choosing only stores the row and starts the delay; the action itself is run by
    // runItemMenuAction. While the delay lasts, another click also returns true but leaves the
    // stored row at 1.
    EXPECT_TRUE(chooseItemMenuAction(&client));
    EXPECT_EQ(client.itemMenuAction, 1);
    EXPECT_FLOAT_EQ(client.itemMenuDelay, kMenuFlashSeconds);
    pointAtRow(2);
    EXPECT_TRUE(chooseItemMenuAction(&client));
    EXPECT_EQ(client.itemMenuAction, 1) << "the first choice runs";

    // Ends the blink by hand, so that the next click counts as a new one and not as a second
    // choice during the blink.
    client.itemMenuDelay = 0.0f;
    pointAt(10.0f, 10.0f);
    EXPECT_TRUE(chooseItemMenuAction(&client));
    EXPECT_EQ(client.itemMenuState, -1) << "a click outside every row closes the menu";

    openItemActionMenu(&client, kMenuCargoItem, 4, 0, 300.0f, 200.0f);
    client.docked = 0;
    pointAtRow(0);
    EXPECT_FALSE(chooseItemMenuAction(&client)) << "only while docked";
    client.docked = 1;
    openItemActionMenu(&client, kMenuAmmoReservation, 4, 0, 300.0f, 200.0f);
    EXPECT_FALSE(chooseItemMenuAction(&client)) << "the routing takes the reservation's menu";
}

TEST_F(Menu, EachActionSendsItsStarbaseTransaction) {
    struct Case {
        const char* name;
        int32_t state;
        int32_t action;
        int32_t quantity;
        uint8_t code;
        // The second 16-bit number of the message. It carries the quantity when one stack is moved
        // and 0 for the actions that move everything, even though the entry had 120.
        uint16_t second;
    };
    // The quantity travels in 16 bits, so 70000 is limited to 65535. A plain cast would wrap it to
    // 4464 and move far less than was asked for.
    const Case cases[] = {
        {"cargo item to the vault", kMenuCargoItem, 1, 0, 1, 0},
        {"vault item installed", kMenuVaultItem, 0, 0, 3, 0},
        {"vault item to cargo", kMenuVaultItem, 1, 0, 2, 0},
        {"vault item recycled", kMenuVaultItem, 2, 0, 4, 0},
        {"uninstall to cargo", kMenuInstalledItem, 0, 0, 14, 0},
        {"uninstall to the vault", kMenuInstalledItem, 1, 0, 15, 0},
        {"stored ship made current", kMenuStoredShip, 0, 0, 7, 0},
        {"a cargo resource stack", kMenuCargoResource, 0, 120, 5, 120},
        {"all of a cargo resource", kMenuCargoResource, 1, 120, 5, 0},
        {"a vault resource stack, clamped", kMenuVaultResource, 0, 70000, 6, 65535},
        {"all that will fit", kMenuVaultResource, 1, 120, 6, 0},
    };
    for (const Case& c : cases) {
        // Each row gets its own link, so the single message counted below belongs to this row.
        ServerLink link;
        ASSERT_TRUE(goOnline(link));
        dockAtNexus();
        openItemActionMenu(&client, c.state, 3, c.quantity, 300.0f, 200.0f);
        // Setting the action directly skips the click and the blink, so only the request is tested
        // here. The entry index 3 passed above is expected at byte 17 in every row.
        client.itemMenuAction = c.action;
        runItemMenuAction(&client);
        EXPECT_EQ(client.itemMenuState, -1) << c.name;
        EXPECT_EQ(client.itemMenuQuantity, 0) << c.name;
        const auto sent = link.received(MessageType::StarbaseTransaction, 1);
        // This has to be an ASSERT, because the lines below read sent[0], which does not exist if
        // nothing arrived.
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0][16], c.code) << c.name;
        EXPECT_EQ(u16At(sent[0], 17), 3) << c.name;
        EXPECT_EQ(u16At(sent[0], 19), c.second) << c.name;
    }
}

TEST_F(Menu, RecyclingAShipOrAnInstalledItemOnlyOpensTheConfirmation) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    dockAtNexus();
    HangarEntry& bay = client.pilotStorage.hangar[2];
    bay.occupied = 1;
    bay.shipId = 40;
    std::strcpy(bay.name.data(), "GREY HERON");
    openItemActionMenu(&client, kMenuStoredShip, 2, 0, 300.0f, 200.0f);
    client.itemMenuAction = 1;
    runItemMenuAction(&client);
    EXPECT_EQ(client.saleConfirmOpen, 1);
    EXPECT_EQ(client.saleIsShip, 1);
    EXPECT_EQ(client.saleIndex, 2);
    EXPECT_EQ(client.itemMenuState, -1);

    // Closed by hand, or the flag left over from the ship would satisfy the check on the installed
    // item. saleIsShip is still 1 here and has to change to 0.
    client.saleConfirmOpen = 0;
    client.moduleSlots[0] = {18, 45, 2, 1};
    openItemActionMenu(&client, kMenuInstalledItem, 0, 0, 300.0f, 200.0f);
    client.itemMenuAction = 2;
    runItemMenuAction(&client);
    EXPECT_EQ(client.saleConfirmOpen, 1);
    EXPECT_EQ(client.saleIsShip, 0);
    EXPECT_TRUE(link.received(MessageType::StarbaseTransaction, 0).empty())
        << "the confirmation sends, not the menu";
}

TEST_F(Menu, NoActionRunsWithoutAChoiceOrAnEntry) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    dockAtNexus();
    openItemActionMenu(&client, kMenuVaultItem, 3, 0, 300.0f, 200.0f);
    // Opening the menu chooses no row, so running it now must do nothing. The other two attempts
    // each fail for another reason: an action past the end of the list, and then a valid action on
    // entry -1.
    runItemMenuAction(&client);
    openItemActionMenu(&client, kMenuStoredShip, 3, 0, 300.0f, 200.0f);
    client.itemMenuAction = 2;  // a stored ship has two actions
    runItemMenuAction(&client);
    openItemActionMenu(&client, kMenuVaultItem, -1, 0, 300.0f, 200.0f);
    client.itemMenuAction = 0;
    runItemMenuAction(&client);
    EXPECT_EQ(client.itemMenuState, -1);
    // The three attempts share one link, so this one check covers them all.
    EXPECT_TRUE(link.received(MessageType::StarbaseTransaction, 0).empty());
}

}  // namespace
}  // namespace halcyra
