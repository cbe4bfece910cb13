// The docked hangar hub: its bay grid and cards, the station tabs, the clicks on the HANGAR page,
// the command bar's controls and the hull portrait's fit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "render/pictures/texture_catalog.h"
#include "render/ui/ui_layout.h"
#include "rules/hull_shapes.h"
#include "sim/travel/dock_buttons.h"
#include "station/hangar/hangar_actions.h"
#include "station/hangar/hangar_layout.h"
#include "station/hangar/hull_portrait.h"
#include "station/hangar/page_chrome.h"
#include "station/hangar/station_tabs.h"
#include "tests/sim_inventory/inventory_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Puts a pilot docked at the Nexus on a 1920 x 1080 client, then checks the hub's rules through
// the functions that lay it out and handle its clicks. Nothing here draws: a test sets client
// state, asks a layout function for a rectangle, clicks a point in it and reads back the page,
// selection or menu state that changed. Card numbers, hangar entries and ship ids are three
// separate numberings, and the tests keep them different on purpose. Only the unlock test goes
// online, because its result is a message to the server and not a change in the client.
struct Hangar : InventoryClient {
    void SetUp() override {
        InventoryClient::SetUp();
        client.clientWidth = 1920;
        client.clientHeight = 1080;
        // A pointer outside the window rests on no control, so a test starts with nothing under
        // it.
        client.mouseX = -100;
        client.mouseY = -100;
        dockAtNexus();
        client.pilotStorageReceived = 1;
    }
    // The entry is the index in the hangar array; the card it appears on depends on the occupied
    // entries before it and on the active ship. The copy is bounded by the field's full size, so a
    // shorter name is padded with zeros and one that fills the field ends without a NUL.
    void storeShip(int entry, uint32_t id, const char* name) {
        HangarEntry& e = client.pilotStorage.hangar[static_cast<size_t>(entry)];
        e.occupied = 1;
        e.shipId = id;
        std::strncpy(e.name.data(), name, e.name.size());
    }
    void clickCentre(const UiRect& r) {
        handleHangarShipyardClick(&client, r.x + r.width / 2, r.y + r.height / 2);
    }
    // Computed anew at each call, so a rectangle taken after a change of window size or page fits
    // the new state. A stored copy would keep the old positions.
    PanelLayout layout() { return computePanelLayout(&client); }
};

// With an active ship, card n shows the stored ship number n, and without one it shows number n +
// 1. Entries 2 and 9 are occupied, so card 2 beside an active ship is entry 9, while with
// activeShipId 0 entry 9 moves up to card 1.
TEST_F(Hangar, CardsShowTheActiveShipFirstThenStoredShipsInEntryOrder) {
    struct Case {
        const char* name;
        uint32_t activeShip;
        int32_t card;
        int32_t entry;
    };
    storeShip(2, 31, "ALPHA");
    storeShip(9, 32, "BRAVO");
    const Case cases[] = {
        {"the active ship takes card 0", 7, 0, kActiveShipEntry},
        {"the first stored ship follows it", 7, 1, 2},
        {"gaps in the entries leave no empty card", 7, 2, 9},
        {"past the ships, an empty bay", 7, 3, -1},
        {"without an active ship card 0 is the first stored ship", 0, 0, 2},
        {"and card 1 the next", 0, 1, 9},
        {"a negative card is empty", 0, -1, -1},
    };
    for (const Case& c : cases) {
        client.pilotStorage.activeShipId = c.activeShip;
        EXPECT_EQ(hangarEntryForCard(&client, c.card), c.entry) << c.name;
    }
}

TEST_F(Hangar, PagesHoldEightBaysAndThePageIsClamped) {
    struct Case {
        uint8_t bays;
        int32_t asked;
        int32_t pages;
        int32_t shown;
    };
    // The page count is the bays divided by eight, rounded up, and kept between 1 and 2: 9 bays
    // give 2 pages, 0 bays still give 1, and 200 bays stop at 2. Pages count from 0, so asking for
    // page 5 of 2 shows page 1 and asking for -3 shows page 0.
    const Case cases[] = {{1, 0, 1, 0},   {8, 1, 1, 0}, {9, 1, 2, 1},  {16, 5, 2, 1},
                          {16, -3, 2, 0}, {0, 0, 1, 0}, {200, 9, 2, 1}};
    for (const Case& c : cases) {
        client.pilotStorage.hangarBays = c.bays;
        client.hangarPage = c.asked;
        EXPECT_EQ(hangarPageCount(client.pilotStorage), c.pages) << int(c.bays) << " bays";
        EXPECT_EQ(clampedHangarPage(&client), c.shown) << int(c.bays) << " bays";
    }
}

TEST_F(Hangar, TheUnlockButtonAsksTheNextBaysPriceAndSendsOnlyWhenAffordable) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    dockAtNexus();
    client.stationPage = kHangarStationPage;
    struct Case {
        const char* name;
        uint8_t bays;
        uint64_t balance;
        bool sends;
    };
    const Case cases[] = {
        {"one bay, the second costs 100", 1, 100, true},
        {"fifteen bays, the sixteenth costs 50000", 15, 50000, true},
        {"one BURST short", 15, 49999, false},
        {"sixteen bays: nothing more to unlock", 16, 1000000, false},
    };
    // Counts messages over the whole test, since the link returns earlier ones too: the second
    // sending case expects two messages and checks the last.
    size_t sent = 0;
    for (const Case& c : cases) {
        client.pilotStorage.hangarBays = c.bays;
        net.burstBalance = c.balance;
        clickCentre(hangarUnlockRect(layout()));
        if (c.sends) {
            const auto messages = link.received(MessageType::StarbaseTransaction, ++sent);
            ASSERT_EQ(messages.size(), sent) << c.name;
            // Byte 16 carries 20, and the 16-bit value at 17 is the number of the bay asked for,
            // not the number owned: with 15 bays it is 16.
            EXPECT_EQ(messages.back()[16], 20) << c.name;
            EXPECT_EQ(u16At(messages.back(), 17), c.bays + 1) << c.name;
            EXPECT_EQ(u16At(messages.back(), 19), 0) << c.name;
        }
        EXPECT_EQ(client.pilotStorage.hangarBays, c.bays) << c.name << ": the server owns it";
    }
    // The two refused cases come after the two that send, so a message from either would raise
    // this count above 2.
    EXPECT_EQ(link.received(MessageType::StarbaseTransaction, sent).size(), sent);
    // The price table is indexed by the bays already owned: index 15 is the price of the sixteenth
    // bay.
    EXPECT_EQ(kHangarBayPrices[15], 50000u);
}

TEST_F(Hangar, ThePagerStepsWithinThePagesAndACardSelectsItsStoredShip) {
    client.stationPage = kHangarStationPage;
    client.pilotStorage.hangarBays = 9;
    client.pilotStorage.activeShipId = 5;
    storeShip(4, 40, "CHARLIE");
    // Nine bays make two pages, so each arrow has one step to take and one limit to respect. The
    // clicks fall exactly on the pager's left and right ends, which belong to the arrows.
    const UiRect pager = hangarPagerRect(&client, layout());
    const float y = pager.y + pager.height / 2;
    handleHangarShipyardClick(&client, pager.x, y);
    EXPECT_EQ(client.hangarPage, 0) << "not below the first page";
    handleHangarShipyardClick(&client, pager.x + pager.width, y);
    EXPECT_EQ(client.hangarPage, 1);
    handleHangarShipyardClick(&client, pager.x + pager.width, y);
    EXPECT_EQ(client.hangarPage, 1) << "not past the last page";
    handleHangarShipyardClick(&client, pager.x + pager.width * 0.5f, y);
    EXPECT_EQ(client.hangarPage, 1) << "the page text between the arrows does nothing";

    // On the first page the grid's places are cards 0 to 7: the active ship, then CHARLIE from
    // entry 4, then empty bays. The two clicks that must select nothing come first, while the
    // selection is still -1; after CHARLIE's click that value would no longer show that they were
    // ignored.
    client.hangarPage = 0;
    clickCentre(hangarGridCardRect(layout(), 0));
    EXPECT_EQ(client.selectedHangarEntry, -1) << "the active ship's card is never selected";
    clickCentre(hangarGridCardRect(layout(), 2));
    EXPECT_EQ(client.selectedHangarEntry, -1) << "an empty bay";
    clickCentre(hangarGridCardRect(layout(), 1));
    EXPECT_EQ(client.selectedHangarEntry, 4);
}

TEST_F(Hangar, RectanglesHoldTheirEdgesAtTwoScales) {
    client.stationPage = kHangarStationPage;
    client.pilotStorage.hangarBays = 2;
    storeShip(6, 60, "DELTA");
    for (int32_t width : {1280, 2560}) {
        client.clientWidth = width;
        client.clientHeight = width * 9 / 16;
        const UiRect card = hangarGridCardRect(layout(), 0);
        // Two opposite corners are clicked, so all four edges must count as inside. The selection
        // is cleared before each click, or a hit on the first corner would hide a miss on the
        // second.
        for (Vec2 p : {Vec2{card.x, card.y}, Vec2{card.x + card.width, card.y + card.height}}) {
            client.selectedHangarEntry = -1;
            handleHangarShipyardClick(&client, p.x, p.y);
            EXPECT_EQ(client.selectedHangarEntry, 6) << width << ": on the card's edge";
        }
        client.selectedHangarEntry = -1;
        handleHangarShipyardClick(&client, card.x - 1.0f, card.y + card.height / 2);
        EXPECT_EQ(client.selectedHangarEntry, -1) << width << ": just left of the card";
        // This rectangle is the rename button within the card, not the card itself; it starts 4.5%
        // of the width and 57% of the height in from the card's corner.
        const UiRect rename = hangarCardRect(&client, 0);
        EXPECT_NEAR(rename.x, card.x + 0.045f * card.width, 0.01f);
        EXPECT_NEAR(rename.y, card.y + 0.57f * card.height, 0.01f);
    }
}

TEST_F(Hangar, TabsFollowTheStationAndOpenTheirPage) {
    struct Case {
        const char* name;
        bool nexus;
        int32_t page;
        bool shown;
        std::string_view label;
    };
    const Case cases[] = {
        {"astronav at the Nexus", true, 8, true, "ASTRONAV"},
        {"vault at the Nexus", true, 3, true, "PILOT VAULT"},
        {"no forge shop at the Nexus", true, 6, false, "FORGE SHOP"},
        {"the shipyard is the local starter", true, 5, true, "LOCAL STARTER"},
        {"forge shop at a forge", false, 6, true, "FORGE SHOP"},
        {"no hangar at a forge", false, 4, false, "HANGAR"},
        {"shipyard at a forge", false, 5, true, "SHIPYARD"},
        {"ship systems have no tab", true, 1, false, ""},
        {"nor the cargo", false, 2, false, ""},
    };
    for (const Case& c : cases) {
        if (c.nexus) {
            fly();
            dockAtNexus();
        } else {
            fly();
            dockAtForge();
        }
        // A page without a tab at this station gets a rectangle of zero width. Its label is still
        // checked, because the label depends on the page and station and not on whether the tab is
        // shown: page 4 reads HANGAR even at a forge.
        const UiRect r = availableStationTabs(&client, c.page, layout());
        EXPECT_EQ(r.width > 0, c.shown) << c.name;
        EXPECT_EQ(stationTabLabel(c.page, c.nexus), c.label) << c.name;
        if (!c.shown) continue;
        // Page 0 is none of the pages in the table, so the click itself must bring the expected
        // page.
        client.stationPage = 0;
        clickCentre(r);
        // The astronav tab opens the map and leaves stationPage as it was, so there is no new page
        // to compare.
        if (c.page != kAstronavStationPage) {
            EXPECT_EQ(client.stationPage, c.page) << c.name;
        }
    }
    fly();
    dockAtForge();
    const PanelLayout l = layout();
    EXPECT_NEAR(availableStationTabs(&client, 0, l).width, l.contentWidth / 3, 0.01f)
        << "three tabs at a forge, a third each";
}

TEST_F(Hangar, OpeningAPageClosesTheMenuAndTheSquadDialog) {
    // All three start in their open state, so the values read afterwards can only come from
    // opening the page.
    client.itemMenuState = 3;
    client.squadDialogOpen = 1;
    client.gameMenuFlag = 1;
    openStationTab(&client, 7);
    EXPECT_EQ(client.stationPage, 7);
    EXPECT_EQ(client.itemMenuState, -1);
    EXPECT_EQ(client.squadDialogOpen, 0);
    EXPECT_EQ(client.gameMenuFlag, 0);
    openStationTab(&client, kAstronavStationPage);
    EXPECT_EQ(client.stationPage, 7) << "the map opens over the page";
}

TEST_F(Hangar, AClickOnTheItemMenuStartsTheBlinkOrClosesIt) {
    client.stationPage = kHangarStationPage;
    client.itemMenuState = 3;
    // Both clicks hit the same point outside the menu, and only itemMenuDelay differs: while it is
    // above zero the click is ignored, and at zero it closes the menu, which sets the state to -1.
    client.itemMenuDelay = 0.2f;
    handleHangarShipyardClick(&client, 5.0f, 5.0f);
    EXPECT_EQ(client.itemMenuState, 3) << "outside the menu during the blink it stays open";
    client.itemMenuDelay = 0.0f;
    handleHangarShipyardClick(&client, 5.0f, 5.0f);
    EXPECT_EQ(client.itemMenuState, -1) << "outside the menu it closes";
}

TEST_F(Hangar, TheCommandBarOffersWhatTheStationAllows) {
    struct Case {
        const char* name;
        bool nexus;
        int32_t control;
        bool shown;
    };
    const Case cases[] = {
        {"undock at a forge", false, 0, true},        {"log out at a forge", false, 1, true},
        {"no squad at a forge", false, 3, false},     {"squad at the Nexus", true, 3, true},
        {"close button at the Nexus", true, 2, true},
    };
    for (const Case& c : cases) {
        fly();
        if (c.nexus)
            dockAtNexus();
        else
            dockAtForge();
        EXPECT_EQ(dockCommandBarControlShown(&client, c.control), c.shown) << c.name;
        // The rectangle is asked for even when the control is hidden. The hit test must then
        // answer -1 at that very place, so a hidden button cannot be pressed.
        const UiRect r = dockCommandBarRect(&client, c.control);
        EXPECT_EQ(dockCommandBarButtonAt(&client, r.x + 1, r.y + 1), c.shown ? c.control : -1)
            << c.name;
    }
    fly();
    dockAtNexus();
    client.pilotStorage.activeShipId = 0;
    EXPECT_FALSE(dockCommandBarButtonEnabled(&client, 0)) << "no undock without a ship";
    EXPECT_FALSE(dockCommandBarButtonEnabled(&client, 3));
    EXPECT_TRUE(dockCommandBarButtonEnabled(&client, 1)) << "log out stays";
    client.hangarShipListMode = 1;
    EXPECT_FALSE(dockCommandBarShown(&client)) << "hidden with the compact panel";
}

TEST_F(Hangar, TheStatusChipStopsAtHalfTheFrame) {
    client.pilotStorage.activeShipId = 1;
    // Fills the name to its last byte with a wide letter, which pushes the chip as far right as a
    // name can and leaves no NUL to stop at. Code reading the name must stop at the field's size.
    std::memset(client.pilotStorage.activeShipName.data(), 'W',
                client.pilotStorage.activeShipName.size());
    const PanelLayout l = layout();
    const UiRect F{l.frameX, l.frameY, l.frameWidth, l.frameHeight};
    const UiRect chip = pilotStatusChipRect(&client, F);
    EXPECT_LE(chip.x, F.x + 0.5f * F.width + 0.01f);
    EXPECT_EQ(shipPageTitle(&client).size(), client.pilotStorage.activeShipName.size())
        << "a full name field has no NUL and is read to its width";
    client.pilotStorage.activeShipName.fill('\0');
    client.activeShipClass = 0;
    EXPECT_EQ(shipPageTitle(&client), "VIPER") << "empty name: the hull class, class 1 outside";
}

TEST_F(Hangar, TheTitleRowNamesTheStationOnTheStationPages) {
    // The status chip starts after this title (the forge's name is measured in the hangar page).
    client.pilotStorage.activeShipId = 1;
    // Copies five letters without a NUL, so the title reads VIPER only if the rest of the field is
    // zero.
    std::memcpy(client.pilotStorage.activeShipName.data(), "VIPER", 5);
    fly();
    dockAtForge();
    client.stationPage = 0;
    EXPECT_EQ(hangarTitleText(&client), "VIPER");
    client.stationPage = 6;
    EXPECT_EQ(hangarTitleText(&client), "CONCORD FORGE");
    fly();
    dockAtNexus();
    EXPECT_EQ(hangarTitleText(&client), "NEXUS");
}

TEST_F(Hangar, PortraitsFitTheirRectangleAndPickTheirPicture) {
    // Twice as wide as it is high, so the two limits differ: 0.47 of each side gives 141 across
    // and 70.5 down. A plan that mixed up the axes would break the smaller one.
    const UiRect R{100.0f, 100.0f, 300.0f, 150.0f};
    ShipRecord ship;
    struct Case {
        const char* name;
        uint8_t hullClass;
        std::array<uint8_t, 4> design;
        int slot;
        float angle;
    };
    // A class without a picture of its own builds its slot from the four design digits, each
    // capped at 2 and then raised by one: {1, 0, 2, 1} becomes 2, 1, 3, 2 and {7, 9, 2, 5} becomes
    // 3, 3, 3, 3.
    const Case cases[] = {
        {"class picture", 3, {0, 0, 0, 0}, shipClassSlot(3), 0.0f},
        {"class 19 turns a quarter", 19, {0, 0, 0, 0}, shipClassSlot(19), 1.570796f},
        {"class 0 reads its design digits", 0, {1, 0, 2, 1}, modularShipSlot(2, 1, 3, 2), 0.0f},
        {"digits above 2 read as 2", 30, {7, 9, 2, 5}, modularShipSlot(3, 3, 3, 3), 0.0f},
    };
    for (const Case& c : cases) {
        ship.hullClass = c.hullClass;
        ship.designDigits = c.design;
        for (bool ring : {false, true}) {
            const HullPortraitPlan p = hullPortraitPlan(ship, R, ring);
            EXPECT_EQ(p.textureSlot, c.slot) << c.name;
            EXPECT_FLOAT_EQ(p.angle, c.angle) << c.name;
            const bool turned = c.angle != 0.0f;
            // The half sizes are measured along the picture's own axes, before it is turned. After
            // a quarter turn its height lies across the rectangle, so the two swap before they are
            // held against the limits.
            const float horizontal = turned ? p.halfHeight : p.halfWidth;
            const float vertical = turned ? p.halfWidth : p.halfHeight;
            EXPECT_LE(horizontal, 0.47f * R.width + 0.01f) << c.name;
            EXPECT_LE(vertical, 0.47f * R.height + 0.01f) << c.name;
            // The ring is a circle, so the rectangle's shorter side, here its height, limits it.
            // Without a ring the radius must be zero.
            EXPECT_LE(p.ringRadius, 0.47f * R.height + 0.01f) << c.name;
            EXPECT_EQ(p.ringRadius > 0.0f, ring) << c.name;
        }
    }
}

}  // namespace
}  // namespace halcyra
