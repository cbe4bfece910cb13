// The inventory panels' rectangles and presses: the entry grid, the filter dropdown, the actions
// panel and its popup, the item action menu rows, and the right presses that open menus.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "station/dialogs/item_action_menu.h"
#include "station/hangar/hangar_layout.h"
#include "station/inventory/inventory_actions.h"
#include "station/inventory/inventory_panels_input.h"
#include "station/inventory/inventory_panels_layout.h"
#include "tests/sim_inventory/inventory_fixture.h"

namespace halcyra::testing {
namespace {

struct WindowSize {
    int32_t width, height;
};
// The second size is exactly twice the first, so a pixel constant that isn't multiplied by the
// layout scale shows up at one of them.
constexpr WindowSize kScales[] = {{1280, 720}, {2560, 1440}};

// Drives the panel code through window size, place and page. Set those first and ask for
// rectangles afterwards, because the geometry is derived from the client's current state.
struct InventoryPanels : InventoryClient {
    void size(const WindowSize& s) {
        client.clientWidth = s.width;
        client.clientHeight = s.height;
    }
    // The ship information panel's cargo page in flight.
    void cargoInFlight() {
        fly();
        client.shipInfoOpen = 1;
        client.shipPanelPage = 2;
    }
    void vaultPage() {
        dockAtNexus();
        client.stationPage = kVaultTransferPage;
    }
    // Computed afresh on each call; a rectangle kept from before a size change no longer matches
    // the hit tests.
    PanelLayout layout() const { return computePanelLayout(&client); }
};

// A point just inside each corner is on the rectangle, one just outside is not.
template <typename Hit>
void expectEdges(const UiRect& r, Hit hit, int32_t inside, const char* what) {
    // The outside points lie a little over one pixel away, so the checks don't settle how the
    // first pixel beyond an edge is treated. They demand only a different result, not a miss,
    // because a neighbouring row or card may answer there with its own number.
    const float e = 0.01f;
    EXPECT_EQ(hit(r.x, r.y), inside) << what << " top-left";
    EXPECT_EQ(hit(r.x + r.width, r.y + r.height), inside) << what << " bottom-right (inclusive)";
    EXPECT_NE(hit(r.x - 1.0f - e, r.y + r.height / 2), inside) << what << " left of it";
    EXPECT_NE(hit(r.x + r.width / 2, r.y + r.height + 1.0f + e), inside) << what << " below it";
}

// The hit test gives 0 for the header, row number plus one for an open row and -1 for anything
// else.
TEST_F(InventoryPanels, FilterDropdownAnswersOnItsButtonAndOpenRowsAtEveryScale) {
    vaultPage();
    for (const WindowSize& s : kScales) {
        size(s);
        // Captures by reference, so later changes to the open flag and the window size take effect
        // in each call.
        auto hit = [&](float x, float y) { return hitTestCargoFilterDropdown(&client, x, y); };
        client.cargoFilterDropdownOpen = 0;
        expectEdges(inventoryFilterButtonRect(layout()), hit, 0, "header");
        const UiRect row3 = inventoryFilterRowRect(layout(), 3);
        EXPECT_EQ(hit(row3.x + 1, row3.y + 1), -1) << "a closed dropdown has no rows";
        client.cargoFilterDropdownOpen = 1;
        EXPECT_EQ(hit(inventoryFilterButtonRect(layout()).x + 1,
                      inventoryFilterButtonRect(layout()).y + 1),
                  0)
            << "the header stays first while open";
        // Seven rows: all items, then the six filter classes.
        for (int32_t row = 0; row < 7; ++row) {
            const UiRect r = inventoryFilterRowRect(layout(), row);
            expectEdges(r, hit, row + 1, "filter row");
        }
    }
    // The dropdown is still open from the loop, so the miss below comes from the unavailable
    // panel.
    client.outOfWorld = 1;
    const UiRect b = inventoryFilterButtonRect(layout());
    EXPECT_EQ(hitTestCargoFilterDropdown(&client, b.x + 1, b.y + 1), -1) << "no cargo panel";
}

// The state decides how many rows the menu has, while a row's rectangle follows from the origin
// and the scale alone. Rows beyond the count therefore still have a rectangle but must not answer.
TEST_F(InventoryPanels, ItemMenuRowsFollowTheStateAndTheUnit) {
    struct Case {
        int32_t state, rows;
    };
    for (const WindowSize& s : kScales) {
        size(s);
        const float u = layout().scale;
        for (const Case c : {Case{0, 3}, Case{2, 3}, Case{3, 2}, Case{5, 2}, Case{6, 1}}) {
            client.itemMenuState = c.state;
            client.itemMenuOriginX = 100.0f;
            client.itemMenuOriginY = 50.0f;
            for (int32_t row = 0; row < 3; ++row) {
                const UiRect r = itemActionMenuRowRect(&client, row);
                EXPECT_FLOAT_EQ(r.width, 265.0f * u);
                EXPECT_FLOAT_EQ(r.y, 50.0f + 42.0f * u * static_cast<float>(row));
                // Mouse positions are whole pixels, so the fraction is cut off; two pixels of
                // margin keep the point inside the left edge.
                client.mouseX = static_cast<int32_t>(r.x + 2);
                client.mouseY = static_cast<int32_t>(r.y + r.height / 2);
                EXPECT_EQ(itemActionMenuHitTest(&client), row < c.rows ? row : -1)
                    << "state " << c.state << " row " << row;
            }
            // The mouse is still at the height of the third row, so in the states with three rows
            // only the horizontal position can cause the miss.
            client.mouseX = static_cast<int32_t>(100.0f + 265.0f * u + 2);
            EXPECT_EQ(itemActionMenuHitTest(&client), -1) << "right of the menu";
        }
    }
    // The origin is unchanged, so this point would lie on the first row if the menu were open.
    client.itemMenuState = -1;
    client.mouseX = 101;
    client.mouseY = 51;
    EXPECT_EQ(itemActionMenuHitTest(&client), -1) << "closed";
}

// Up to three actions keep the full row pitch of 0.17 of the panel height; more actions share a
// band of 0.51, so four get 0.1275 each. The drawn button is 0.88 of its pitch, which leaves a gap
// between rows.
TEST_F(InventoryPanels, ActionRowsShareTheirBandByTheListedCount) {
    size(kScales[0]);
    vaultPage();
    client.selectedVaultEntry = 5;  // nothing there: every action takes the first row
    const UiRect none = inventoryActionButtonRect(&client, kActionMove);
    EXPECT_EQ(inventoryActionButtonRect(&client, kActionSell).y, none.y);
    const PanelLayout l = layout();
    // The actions panel takes 0.31 of 0.89 of the content height. With no entry selected the row
    // has the largest pitch, as the next check shows.
    const float panelHeight = 0.31f * 0.89f * (l.contentBottom - l.contentTop);
    EXPECT_NEAR(none.height, 0.88f * 0.17f * panelHeight, 1e-3f);

    cargoInFlight();
    client.cargoEntries = {cargoItem(16, 1, 30)};
    client.selectedCargoEntry = 0;  // no resources held: the item is the first row
    std::vector<InventoryEntry> list;
    const InventoryEntry* entry = selectedInventoryEntry(&client, list);
    ASSERT_NE(entry, nullptr);
    const std::vector<int32_t> actions = listInventoryActions(&client, *entry);
    // The list must not be empty, because its last action is read further down.
    ASSERT_FALSE(actions.empty());
    const float pitch = std::min(0.51f / static_cast<float>(actions.size()), 0.17f);
    for (size_t k = 0; k < actions.size(); ++k) {
        const UiRect r = inventoryActionButtonRect(&client, actions[k]);
        EXPECT_NEAR(r.height, 0.88f * pitch * panelHeight, 1e-3f);
        // The hit test returns the action's code, not its row number, so the result stays right
        // when the list of actions changes.
        EXPECT_EQ(inventoryActionMenuHitTest(&client, r.x + 1, r.y + 1), actions[k]);
    }
    // Compare isn't offered for this item in flight, so its rectangle falls below the listed rows
    // instead of on top of one of them.
    const UiRect absent = inventoryActionButtonRect(&client, kActionCompare);
    EXPECT_GT(absent.y, inventoryActionButtonRect(&client, actions.back()).y)
        << "a code not listed takes the row after the last";
}

TEST_F(InventoryPanels, TheActionPopupOpensAtTheCardAndStaysOnScreen) {
    size(kScales[0]);
    cargoInFlight();
    client.cargoEntries = {cargoItem(16, 1, 30)};
    // Resource rows come first; with none held the item is the first card.
    const UiRect card = inventoryCardRect(layout(), 0);
    // Just inside the right edge of the card, so that the vertical position decides between a hit
    // and a miss in the two presses below.
    const float inside = card.x + card.width - 1;
    EXPECT_FALSE(selectInventoryRow(&client, inside, card.y - 2)) << "above the grid";
    ASSERT_TRUE(selectInventoryRow(&client, inside, card.y + card.height));
    // Selecting a card opens the popup and clears the pressed action, so that a press belonging to
    // the previous selection isn't carried into the new one.
    EXPECT_EQ(client.actionPopupOpen, 1);
    EXPECT_EQ(client.pressedInventoryAction, -1);
    std::vector<InventoryEntry> list;
    const InventoryEntry* entry = selectedInventoryEntry(&client, list);
    ASSERT_NE(entry, nullptr);
    const auto n = static_cast<float>(listInventoryActions(&client, *entry).size());
    const UiRect popup = inventoryActionPopupRect(&client);
    const UiRect box = letterboxRect(&client);
    // Each action takes 0.047 of the letterbox height and 0.06 is added once: four actions make
    // 0.248.
    EXPECT_NEAR(popup.height, (n * 0.047f + 0.06f) * box.height, 1e-3f);
    EXPECT_NEAR(popup.width, 0.265f * box.width, 1e-3f);
    // While the popup is open, the hit test answers for its rows, so the same call serves both the
    // panel and the popup.
    const UiRect row0 = inventoryActionPopupRowRect(&client, 0);
    EXPECT_EQ(inventoryActionMenuHitTest(&client, row0.x + 1, row0.y + 1),
              listInventoryActions(&client, *entry)[0])
        << "while the popup shows, its rows are the actions";

    // A press far right and low is pulled back so the whole popup fits.
    ASSERT_TRUE(selectInventoryRow(&client, inside, card.y + 1));
    // Even with 21 items in the hold no card reaches the corner of the letterbox. The press just
    // before had opened the popup again, so the closed flag below is the work of this miss.
    client.cargoEntries.resize(21, cargoItem(16, 1, 30));
    client.cargoListPage = 0;
    client.actionPopupX = 0;
    EXPECT_FALSE(selectInventoryRow(&client, box.x + box.width, box.y + box.height));
    EXPECT_EQ(client.actionPopupOpen, 0) << "a miss closes the popup";
}

TEST_F(InventoryPanels, PopupPositionIsClampedIntoTheLetterbox) {
    size(kScales[0]);
    cargoInFlight();
    client.cargoEntries = {cargoItem(16, 1, 30)};
    const UiRect box = letterboxRect(&client);
    // Put the first card under the far corner by testing the clamp on a real hit there.
    const UiRect card = inventoryCardRect(layout(), 0);
    ASSERT_TRUE(selectInventoryRow(&client, card.x, card.y));
    std::vector<InventoryEntry> list;
    const auto n = static_cast<float>(
        listInventoryActions(&client, *selectedInventoryEntry(&client, list)).size());
    // The popup is 0.265 of the letterbox wide, so a left edge of at most 0.725 ends at 0.99. The
    // vertical limit is one less the popup's own height and so shrinks as actions are added.
    EXPECT_LE(client.actionPopupX, 0.725f);
    EXPECT_LE(client.actionPopupY, 1.0f - (0.047f * n + 0.06f));
    // The position is kept as a fraction of the letterbox, not in pixels. This card lies far
    // enough to the left that the clamp leaves the pressed point as it is.
    EXPECT_NEAR(client.actionPopupX, (card.x - box.x) / box.width, 1e-5f);
}

// The menu state combines two choices: 4 is added for a resource and 1 for the vault side, which
// gives 0, 1, 4 and 5.
TEST_F(InventoryPanels, RightPressesOpenTheMenuOfTheCardUnderThem) {
    struct Case {
        const char* name;
        int32_t page;
        bool resource;
        int32_t state;
    };
    size(kScales[1]);
    for (const Case c : {Case{"cargo item", 2, false, 0}, Case{"cargo resource", 2, true, 4},
                         Case{"vault item", 3, false, 1}, Case{"vault resource", 3, true, 5}}) {
        dockAtNexus();
        client.pilotStorage.activeShipId = 7;
        client.pilotStorageReceived = 1;
        client.stationPage = c.page;
        client.itemMenuState = -1;
        client.cargoEntries = {cargoItem(16, 1, 30)};
        client.resourceAmounts = {};
        client.pilotStorage.vaultCount = 1;
        client.pilotStorage.vault[0] = cargoItem(16, 1, 30);
        client.pilotStorage.vaultResources = {};
        // The hold and the vault get the same contents, so the station page alone decides which
        // side's menu opens.
        if (c.resource) {
            client.resourceAmounts[2] = 500;
            client.pilotStorage.vaultResources[2] = 500;
        }
        const UiRect card = inventoryCardRect(layout(), 0);
        EXPECT_TRUE(handleVaultScreenPress(&client, card.x + 1, card.y + 1)) << c.name;
        EXPECT_EQ(client.itemMenuState, c.state) << c.name;
        // A resource's menu carries the resource number 2 although its card is the first; an
        // item's menu carries its place in the list of items.
        EXPECT_EQ(client.itemMenuItem, c.resource ? 2 : 0) << c.name;
        const PanelLayout l = layout();
        EXPECT_GE(client.itemMenuOriginX, l.frameX) << c.name;
        // With the resource held there are two cards, otherwise one, so this is the first position
        // without a card.
        const UiRect second = inventoryCardRect(layout(), 1 + (c.resource ? 1 : 0));
        EXPECT_FALSE(handleVaultScreenPress(&client, second.x + 1, second.y + 1))
            << c.name << ": a card past the list's end";
        EXPECT_EQ(client.itemMenuState, -1) << c.name << ": the press closed the old menu";
    }
    // The client is still set up as in the last case, where this card opened a menu; the running
    // delay is the one thing that now prevents it.
    client.itemMenuDelay = 0.3f;
    const UiRect card = inventoryCardRect(layout(), 0);
    EXPECT_FALSE(handleVaultScreenPress(&client, card.x + 1, card.y + 1))
        << "ignored while a menu row's confirmation runs";
}

// A page shows eight cards, and the active ship takes the very first, so the stored entry is page
// times 8 plus position less 1. Page 1, position 1 gives 8 + 1 - 1 = 8, the ninth stored ship.
TEST_F(InventoryPanels, RightPressOnAStoredShipCardOpensItsMenu) {
    struct Case {
        const char* name;
        // The number of unlocked bays limits the cards, counted with the active ship. With 9 bays
        // the cards are 0 to 8, so the ship in entry 8, which would take card 9, can't be pressed.
        uint8_t bays;
        int32_t page, position;
        int32_t entry;  // -1: no menu
    };
    // The active ship takes card 0; stored ships in entries 0-8 take cards 1-9.
    const Case cases[] = {
        {"a stored ship's card", 12, 0, 3, 2},
        {"the active ship's card", 12, 0, 0, -1},
        {"a stored ship on the second page", 12, 1, 1, 8},
        {"a page past the last is the last", 12, 5, 1, 8},
        {"an empty bay", 12, 1, 2, -1},
        {"a locked bay draws no card, even where a stored ship would be", 9, 1, 1, -1},
    };
    size(kScales[0]);
    dockAtNexus();
    client.stationPage = kHangarStationPage;
    client.pilotStorageReceived = 1;
    client.pilotStorage.activeShipId = 7;
    for (int32_t i = 0; i < 9; ++i)
        client.pilotStorage.hangar[static_cast<size_t>(i)].occupied = 1;
    // A value that can be recognised when the menu copies the selected quantity. The stale action
    // set for each case must in turn come back as -1.
    client.selectedQuantity = 4;
    for (const Case& c : cases) {
        client.pilotStorage.hangarBays = c.bays;
        client.hangarPage = c.page;
        client.itemMenuState = kMenuCargoItem;  // an open menu the press replaces or closes
        client.itemMenuAction = 1;
        const UiRect card = hangarGridCardRect(layout(), c.position);
        const float x = card.x + card.width / 2;
        const float y = card.y + card.height / 2;
        EXPECT_EQ(handleVaultScreenPress(&client, x, y), c.entry >= 0) << c.name;
        // A press that finds no ship still closes the menu that was open, so the other menu fields
        // are of no interest.
        if (c.entry < 0) {
            EXPECT_EQ(client.itemMenuState, -1) << c.name;
            continue;
        }
        EXPECT_EQ(client.itemMenuState, kMenuStoredShip) << c.name;
        EXPECT_EQ(client.itemMenuItem, c.entry) << c.name;
        EXPECT_EQ(client.itemMenuQuantity, 4) << c.name;
        EXPECT_EQ(client.itemMenuAction, -1) << c.name;
        EXPECT_EQ(client.itemMenuDelay, 0.0f) << c.name;
        // At the cursor, moved left where the menu would leave the frame.
        const PanelLayout l = layout();
        // The menu is 265 units wide. It opens at the cursor unless that would put its right edge
        // outside the frame, in which case it moves left by just enough.
        EXPECT_FLOAT_EQ(client.itemMenuOriginX,
                        std::min(x, l.frameX + l.frameWidth - 265.0f * l.scale))
            << c.name;
        EXPECT_FLOAT_EQ(client.itemMenuOriginY, y) << c.name;
    }

    client.pilotStorage.hangarBays = 12;
    client.hangarPage = 0;
    const UiRect card = hangarGridCardRect(layout(), 1);
    client.pilotStorageReceived = 0;
    EXPECT_FALSE(handleVaultScreenPress(&client, card.x + 1, card.y + 1))
        << "no cards before the storage has arrived";
    client.pilotStorageReceived = 1;

    // Both rows of a stored ship's menu stay inside the frame from the lowest card's corner.
    const UiRect low = hangarGridCardRect(layout(), 7);
    // The bottom right corner still belongs to the card, so this is the most awkward press
    // position for keeping the menu inside the frame.
    ASSERT_TRUE(handleVaultScreenPress(&client, low.x + low.width, low.y + low.height));
    const PanelLayout l = layout();
    // A stored ship's menu has two rows of 42 units, so the origin may lie no lower than 84 units
    // above the bottom of the frame.
    EXPECT_FLOAT_EQ(client.itemMenuOriginY,
                    std::min(low.y + low.height, l.frameY + l.frameHeight - 2 * 42.0f * l.scale));
    EXPECT_LE(client.itemMenuOriginX + 265.0f * l.scale, l.frameX + l.frameWidth);

    for (const WindowSize& s : kScales) {
        size(s);
        // The state is cleared before each press so that a menu opened by the previous point can't
        // be taken for a hit. Any other result becomes -1, and a neighbouring ship gives its own
        // entry, so 0 means this card alone.
        auto hit = [&](float x, float y) {
            client.itemMenuState = -1;
            handleVaultScreenPress(&client, x, y);
            return client.itemMenuState == kMenuStoredShip ? client.itemMenuItem : -1;
        };
        expectEdges(hangarGridCardRect(layout(), 1), hit, 0, "the first stored ship's card");
    }
}

// With four actions or more the rows fill their whole band, which is the tightest case for the
// line beneath them.
TEST_F(InventoryPanels, TheStatusLineLiesUnderTheLowestActionRow) {
    dockAtForge();
    client.cargoEntries = {moduleItem(18, 2, 50)};  // install, sell, recycle and compare
    client.selectedCargoEntry = 0;
    client.stationPage = 2;
    client.pilotStorageReceived = 1;
    client.pilotStorage.activeShipId = 7;
    for (const WindowSize& s : kScales) {
        size(s);
        std::vector<InventoryEntry> list;
        const InventoryEntry* entry = selectedInventoryEntry(&client, list);
        ASSERT_NE(entry, nullptr);
        const std::vector<int32_t> actions = listInventoryActions(&client, *entry);
        ASSERT_GE(actions.size(), 4u);
        const UiRect status = inventoryActionsStatusRect(layout());
        const UiRect last = inventoryActionButtonRect(&client, actions.back());
        EXPECT_GT(status.y, last.y + last.height) << s.width;
        EXPECT_LE(status.y + status.height, layout().contentBottom) << s.width;
        // The line must also stay within the width of the buttons.
        EXPECT_GE(status.x, last.x) << s.width;
        EXPECT_LE(status.x + status.width, last.x + last.width) << s.width;
    }
}

// The lower right corner tests the limits that depend on the menu's size, here three rows for
// state 0. The window's origin then tests the left and upper limits, where the menu has to move to
// the corner of the frame.
TEST_F(InventoryPanels, TheMenuIsKeptInsideThePanelFrame) {
    for (const WindowSize& s : kScales) {
        size(s);
        const PanelLayout l = layout();
        openItemActionMenuAt(&client, 0, 3, l.frameX + l.frameWidth, l.frameY + l.frameHeight);
        EXPECT_FLOAT_EQ(client.itemMenuOriginX, l.frameX + l.frameWidth - 265.0f * l.scale);
        EXPECT_FLOAT_EQ(client.itemMenuOriginY, l.frameY + l.frameHeight - 3 * 42.0f * l.scale);
        EXPECT_EQ(client.itemMenuAction, -1);
        EXPECT_EQ(client.itemMenuQuantity, client.selectedQuantity);
        openItemActionMenuAt(&client, 6, 3, 0.0f, 0.0f);
        EXPECT_FLOAT_EQ(client.itemMenuOriginX, l.frameX);
        EXPECT_FLOAT_EQ(client.itemMenuOriginY, l.frameY);
    }
}

TEST_F(InventoryPanels, OnlyAnEmptyReservationOpensItsOneRowMenu) {
    size(kScales[0]);
    cargoInFlight();
    client.cargoEntries = {ammoStack(kind::RailgunSlugs, 0), ammoStack(kind::BasicMissiles, 40)};
    const UiRect empty = inventoryCardRect(layout(), 0);
    const UiRect loaded = inventoryCardRect(layout(), 1);
    // The stack with rounds left is refused and no menu appears; the empty one is then opened
    // through the general right-press handler, which has to reach the same menu.
    EXPECT_FALSE(openReservationMenu(&client, loaded.x + 1, loaded.y + 1));
    EXPECT_EQ(client.itemMenuState, -1);
    EXPECT_TRUE(handleInventoryRightPress(&client, empty.x + 1, empty.y + 1));
    EXPECT_EQ(client.itemMenuState, 6);
    EXPECT_EQ(client.itemMenuItem, 0);
    // The same point and the same empty stack, so the page alone is the reason for the refusal.
    client.shipPanelPage = 1;
    client.itemMenuState = -1;
    EXPECT_FALSE(openReservationMenu(&client, empty.x + 1, empty.y + 1)) << "not the cargo page";
}

// In flight the view is the cargo page of the ship information panel; docked it is the station's
// own page. Old selection and popup must go, since they may refer to a row of another list.
TEST_F(InventoryPanels, TheCargoViewOpensWhereTheHoldCanBeShownAndResetsTheSelection) {
    fly();
    client.selectedCargoEntry = 7;
    client.actionPopupOpen = 1;
    ASSERT_TRUE(openCargoView(&client));
    EXPECT_EQ(client.shipInfoOpen, 1);
    EXPECT_EQ(client.shipPanelPage, 2);
    EXPECT_EQ(client.selectedCargoEntry, 0);
    EXPECT_EQ(client.actionPopupOpen, 0);

    // Closed first, so that the check after docking shows that the docked path doesn't open the
    // panel.
    client.shipInfoOpen = 0;
    dockAtNexus();
    client.stationPage = 4;
    ASSERT_TRUE(openCargoView(&client));
    EXPECT_EQ(client.stationPage, 2) << "docked it is the station's cargo page";
    EXPECT_EQ(client.shipInfoOpen, 0);

    struct Case {
        const char* name;
        void (*set)(GameClient&);
    };
    // Each entry spoils one condition of the docked start that succeeded above, so the refusal can
    // be put down to that condition.
    const Case refusals[] = {
        {"out of the world", [](GameClient& c) { c.outOfWorld = 1; }},
        {"an item menu open", [](GameClient& c) { c.itemMenuState = 0; }},
        {"the own ship lost", [](GameClient& c) { c.entities[0].alive = 0; }},
        {"route calibration", [](GameClient& c) { c.routeCalibration = 2; }},
        {"docked in escort mode", [](GameClient& c) { c.escortMode = 1; }},
        {"docked without a ship",
         [](GameClient& c) {
             c.pilotStorageReceived = 1;
             c.pilotStorage.activeShipId = 0;
         }},
        {"a hangar store awaited", [](GameClient& c) { c.hangarStoreInFlight = 1; }},
    };
    for (const Case& c : refusals) {
        // The framework runs SetUp once for the whole test; calling it again here gives each
        // refusal a fresh client instead of one spoiled by the case before.
        SetUp();
        dockAtNexus();
        client.stationPage = 4;
        c.set(client);
        EXPECT_FALSE(openCargoView(&client)) << c.name;
        // A refusal must come before any change, so the page the pilot was on is still shown.
        EXPECT_EQ(client.stationPage, 4) << c.name;
    }
}

}  // namespace
}  // namespace halcyra::testing
