// The sale and recycle confirmation closes, the frame its candidate changes, before it draws.
#include <gtest/gtest.h>

#include <cstring>

#include "station/dialogs/sale_confirmation_dialog.h"
#include "station/transactions/sale_confirmation.h"
#include "tests/sim_inventory/inventory_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

using SaleConfirmationDialog = InventoryClient;

TEST_F(SaleConfirmationDialog, AChangedCandidateClosesTheDialogWithANotice) {
    dockAtNexus();
    HangarEntry& bay = client.pilotStorage.hangar[1];
    bay.occupied = 1;
    bay.shipId = 40;
    std::strcpy(bay.name.data(), "GREY HERON");
    openSaleConfirmation(&client, true, 1);
    ASSERT_EQ(client.saleConfirmOpen, 1);
    // A control is left pressed so that the test can see the close reset it to -1.
    client.salePressed = 2;
    // The bay is emptied after the dialog opened for it. No other step runs before the draw call,
    // so the draw itself has to notice the change and close. The \xC2\xB7 in the notice is a
    // middle dot in UTF-8.
    bay.occupied = 0;
    drawSaleConfirmation(&client);
    EXPECT_EQ(client.saleConfirmOpen, 0);
    EXPECT_EQ(client.salePressed, -1);
    EXPECT_EQ(client.noticeText, "SALE CHANGED \xC2\xB7 REVIEW IT AGAIN");
}

}  // namespace
}  // namespace halcyra
