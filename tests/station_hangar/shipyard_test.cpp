// The SHIPYARD page's clicks: the design groups and class cards at a faction forge, the build
// button's checks in order, and the local starter at the Nexus. Only the naming dialog opens; a
// click never sends.
#include <gtest/gtest.h>

#include <string>

#include "render/ui/ui_layout.h"
#include "rules/fitting_rules.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"
#include "shell/routing/hud_control_actions.h"
#include "station/dialogs/ship_name_dialog.h"
#include "station/hangar/hangar_actions.h"
#include "station/hangar/shipyard_layout.h"
#include "station/hangar/shipyard_screen.h"
#include "tests/sim_inventory/inventory_fixture.h"
#include "tests/support/queued_texts.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Drives the shipyard page through its click handler, its draw call and its rule functions, with a
// client docked at a forge, or at the Nexus where a test flies there. A typical test writes the
// zone, hangar, designs and balance straight into the client, clicks the middle of a rectangle
// taken from the same layout code the page uses, then reads back the notice, the dialog fields or
// the selection. Drawing tests read the texts queued on the overlay instead. The client is shared
// by all rows of a test's table, so a row has to reset whatever an earlier row could have left
// behind. The two tests without the fixture's clicks check labels and wording directly.
struct Shipyard : InventoryClient {
    ServerLink link;

    void SetUp() override {
        InventoryClient::SetUp();
        ASSERT_TRUE(goOnline(link));
        client.clientWidth = 1920;
        client.clientHeight = 1080;
        // The pointer is parked outside the window so that no rectangle lies under it while a page
        // is drawn or clicked.
        client.mouseX = -100;
        client.mouseY = -100;
        dockAtForge();
        client.pilotStorageReceived = 1;
        client.pilotStorage.hangarBays = 4;
        client.stationPage = kShipyardStationPage;
    }
    // Computed afresh on each call, so a test that changes the window size gets rectangles for the
    // new size without further setup.
    PanelLayout layout() { return computePanelLayout(&client); }
    // Uses the middle of the rectangle, so these clicks do not depend on how edges are treated;
    // RectanglesHoldTheirEdgesAtTwoScales covers the edges.
    void clickCentre(const UiRect& r) {
        handleHangarShipyardClick(&client, r.x + r.width / 2, r.y + r.height / 2);
    }
    // The naming dialog closed and no notice: what each case starts from.
    void settle() {
        // The dialog is closed first, then the kind, index and notice are blanked, so a value seen
        // after the next click must come from that click. Zone, designs, hangar and balance are
        // left alone and remain the caller's job.
        closeShipNameDialog(&client);
        client.newShipTransactionKind = 0;
        client.newShipTransactionIndex = 0;
        client.noticeText.clear();
        client.noticeTimer = 0.0f;
    }
    // The pilot's designs: a starter design flag (1-3), a learned blueprint (4-18), a rare core
    // (7, 8).
    void learn(int32_t hullClass) {
        // Classes 1-3 are flags at hullClass - 1, so class 2 sets starterBlueprints[1]. Everything
        // above goes to the knowledge list, classes 7 and 8 included; classUnlocks is not touched
        // here, and tests that want a rare core set it themselves.
        if (hullClass <= 3) {
            client.pilotStorage.starterBlueprints[static_cast<size_t>(hullClass - 1)] = 1;
            return;
        }
        const uint16_t n = client.pilotKnowledge.count;
        // Appends after the entries in use and stores the class less one: after forgetDesigns(),
        // learn(10) writes {1, 9, 1} at index 1 and the count becomes 2. Calling it twice for one
        // class adds a second entry.
        client.pilotKnowledge.entries[n] = {1, static_cast<uint32_t>(hullClass - 1), 1};
        client.pilotKnowledge.count = static_cast<uint16_t>(n + 1);
    }
    void forgetDesigns() {
        client.pilotStorage.starterBlueprints = {};
        client.pilotStorage.classUnlocks = {};
        // The count goes back to 1, not 0, so the list's first entry stays. Entries beyond it keep
        // their old contents and are dropped only by the count.
        client.pilotKnowledge.count = 1;
    }
    // Draws the page with nothing else queued; a headless overlay keeps every text it was given.
    void drawPage() {
        // Without the clear, texts from an earlier draw would still be queued, which would spoil
        // the price line counts and the checks that a text is absent.
        client.textOverlay.clear();
        drawShipyardScreen(&client, layout());
    }
    ::testing::AssertionResult queues(std::string_view text, const Color* colour = nullptr) {
        return queuesText(client.textOverlay, text, colour);
    }
    // Matches on the start of a text only, so cards with different prices are counted alike.
    // Counting "PRICE  " gives the number of cards drawn, as each card carries one price line.
    int32_t queuedStartingWith(std::string_view start) {
        int32_t n = 0;
        for (const TextItem& t : client.textOverlay.queuedTexts())
            n += std::string_view(t.text).starts_with(start) ? 1 : 0;
        return n;
    }
    void expectNothingSent() {
        EXPECT_TRUE(link.received(MessageType::StarbaseTransaction, 0).empty())
            << "only the naming dialog sends";
    }
};

// Each row sets up one state, presses the build button and expects either a notice with the dialog
// closed, or the dialog open with a transaction code. In the table code 18 goes with a purchase
// from the forge's own stock, 10 with building a learned design and 19 with recovering by rare
// core.
TEST_F(Shipyard, TheBuildButtonRefusesInOrderThenOpensTheDialogWithItsCode) {
    constexpr const char* kNoBay = "HANGAR CAPACITY REACHED";
    constexpr const char* kRareCore = "MATCHING RARE CORE OR LEARNED BLUEPRINT REQUIRED";
    constexpr const char* kLearn = "LEARN THIS BLUEPRINT OR VISIT ITS FACTION FORGE";
    constexpr const char* kBroke = "INSUFFICIENT BURST BALANCE";
    struct Case {
        const char* name;
        int32_t hullClass;
        int32_t zone;
        bool freeBay;
        bool learned;   // the starter design flag (1-3) or the blueprint entry (4-18)
        bool unlocked;  // the rare core of class 7 or 8
        // Relative to the price for the row's learned state, so 0 means exactly enough and -1
        // means one short, and a price change needs no edit here.
        int64_t balanceOverPrice;
        const char* notice;  // nullptr when the dialog opens
        // Read only when the dialog is expected to open; the refused rows carry 0 as a filler.
        uint8_t code;
    };
    // The first row fails on the bay, the design and the balance at once, and expects the bay
    // notice, which pins that check as the first. Class 7 appears three ways: refused with neither
    // core nor design, code 19 with the core, code 10 when learned.
    const Case cases[] = {
        {"a full hangar is refused before anything else", 2, 0, false, false, false, -1, kNoBay, 0},
        {"an unlearned starter design is never sold", 2, 0, true, false, false, 0, kLearn, 0},
        {"nor the first starter, for code 18 starts at class 4", 1, 0, true, false, false, 0,
         kLearn, 0},
        {"nor the third starter", 3, 0, true, false, false, 0, kLearn, 0},
        {"the battleship is stocked by no forge", 19, 0, true, false, false, 0, kLearn, 0},
        {"a civilian hull has no rare core to match", 20, 0, true, false, false, 0, kLearn, 0},
        {"a class another forge stocks", 9, 0, true, false, false, 0, kLearn, 0},
        {"class 7 without its rare core", 7, 0, true, false, false, 0, kRareCore, 0},
        {"class 8 without its rare core", 8, 0, true, false, false, 0, kRareCore, 0},
        {"the forge's own class, one BURST short", 5, 0, true, false, false, -1, kBroke, 0},
        {"a learned blueprint, one BURST short of its price", 10, 0, true, true, false, -1, kBroke,
         0},
        {"the forge's own class is purchased", 5, 0, true, false, false, 0, nullptr, 18},
        {"gunships at the gunship forge", 13, 1, true, false, false, 0, nullptr, 18},
        {"mining ships at the mining forge", 14, 2, true, false, false, 0, nullptr, 18},
        {"a zone past the forges reads the first forge", 6, 6, true, false, false, 0, nullptr, 18},
        {"a learned starter design is built", 2, 0, true, true, false, 0, nullptr, 10},
        {"a learned blueprint is built anywhere", 10, 0, true, true, false, 0, nullptr, 10},
        {"class 7 with its core is recovered", 7, 0, true, false, true, 0, nullptr, 19},
        {"class 8 with its core is recovered", 8, 0, true, false, true, 0, nullptr, 19},
        {"a learned class 7 is built, not recovered", 7, 0, true, true, false, 0, nullptr, 10},
    };
    for (const Case& c : cases) {
        settle();
        client.currentZoneKind = c.zone;
        // The refused case is one bay with an active ship; the free case is four bays and no
        // active ship.
        client.pilotStorage.activeShipId = c.freeBay ? 0 : 7;
        client.pilotStorage.hangarBays = c.freeBay ? 4 : 1;
        // Designs and cores are wiped for every row, otherwise the class 2 design learned by one
        // row would let a later row through.
        client.pilotStorage.starterBlueprints = {};
        client.pilotStorage.classUnlocks = {};
        client.pilotKnowledge.count = 1;
        if (c.learned && c.hullClass <= 3)
            client.pilotStorage.starterBlueprints[static_cast<size_t>(c.hullClass - 1)] = 1;
        if (c.learned && c.hullClass > 3) {
            // Index 1 follows the one entry that is kept, and the stored number is the class less
            // one: class 10 becomes {1, 9, 1}.
            client.pilotKnowledge.entries[1] = {1, static_cast<uint32_t>(c.hullClass - 1), 1};
            client.pilotKnowledge.count = 2;
        }
        // Index 0 is class 7 and index 1 is class 8, so a row may set unlocked only for those two
        // classes.
        if (c.unlocked) client.pilotStorage.classUnlocks[static_cast<size_t>(c.hullClass - 7)] = 1;
        // The sum is done in signed 64-bit so that -1 can be added. Class 5 unlearned costs 1,650,
        // giving a balance of 1,649; class 10 learned costs 9,375, giving 9,374.
        const uint64_t balance = static_cast<uint64_t>(
            static_cast<int64_t>(shipyardPrice(c.hullClass, c.learned)) + c.balanceOverPrice);
        net.burstBalance = balance;
        // Written directly rather than by clicking a tab, because a tab also moves the selection
        // to its first class. Classes 19 and 20 are put in group 2 although its cards end at 18,
        // so they can be selected only this way.
        client.shipyardGroup = c.hullClass >= 14 ? 2 : c.hullClass >= 9 ? 1 : 0;
        client.shipyardClass = c.hullClass;

        clickCentre(shipyardBuildButtonRect(layout()));
        if (c.notice != nullptr) {
            EXPECT_EQ(client.noticeText, c.notice) << c.name;
            EXPECT_FLOAT_EQ(client.noticeTimer, 2.5f) << c.name;
            EXPECT_FALSE(client.shipNameDialogOpen) << c.name;
        } else {
            EXPECT_EQ(client.noticeText, "") << c.name;
            // Asserted, not expected: with the dialog closed the checks below would only repeat
            // the same failure.
            ASSERT_TRUE(client.shipNameDialogOpen) << c.name;
            EXPECT_TRUE(client.namingNewShip) << c.name;
            EXPECT_EQ(client.newShipTransactionKind, c.code) << c.name;
            // The index is the class number itself, unlike the learned entries, which hold the
            // class less one.
            EXPECT_EQ(client.newShipTransactionIndex, c.hullClass) << c.name;
        }
        EXPECT_EQ(net.burstBalance, balance) << c.name << ": the server owns the balance";
        EXPECT_EQ(client.shipyardClass, c.hullClass) << c.name;
    }
    expectNothingSent();
}

TEST_F(Shipyard, AGroupTabShowsItsClassesAndSelectsTheFirst) {
    struct Case {
        int32_t group;
        int32_t firstClass;
        int32_t lastClass;
    };
    // Group 0 comes last, so every tab click in the loop has to change the group and cannot pass
    // on the value already there.
    const Case cases[] = {{1, 9, 13}, {2, 14, 18}, {0, 1, 8}};
    for (const Case& c : cases) {
        // Class 17 is the first class of no group, so a tab that changes the group but forgets the
        // selection is caught.
        client.shipyardClass = 17;
        clickCentre(shipyardGroupTabRect(layout(), c.group));
        EXPECT_EQ(client.shipyardGroup, c.group);
        EXPECT_EQ(client.shipyardClass, c.firstClass) << "group " << c.group;
        // Card places count from 0 within the group: the last gunship is 13 - 9 = place 4, and the
        // last class of group 0 is 8 - 1 = place 7.
        const int32_t last = c.lastClass - c.firstClass;
        clickCentre(shipyardClassCardRect(layout(), last));
        EXPECT_EQ(client.shipyardClass, c.lastClass) << "group " << c.group << ": its last card";
        clickCentre(shipyardClassCardRect(layout(), 1));
        EXPECT_EQ(client.shipyardClass, c.firstClass + 1) << "group " << c.group;
    }
    client.shipyardGroup = 1;
    client.shipyardClass = 10;
    // Place 5 has a rectangle but no card here. Adding it to the first class without a bound would
    // select 9 + 5 = 14, a mining ship, so the selection must stay at 10.
    clickCentre(shipyardClassCardRect(layout(), 5));
    EXPECT_EQ(client.shipyardClass, 10) << "the gunships have five cards; a sixth place is empty";
    // The tab's rectangle is still computed, so only the handler's own page check can keep the
    // group at 1.
    client.stationPage = 4;
    clickCentre(shipyardGroupTabRect(layout(), 2));
    EXPECT_EQ(client.shipyardGroup, 1) << "only on the shipyard page";
    expectNothingSent();
}

TEST_F(Shipyard, TheNexusCommissionsTheLocalStarterOnlyWhenAllowed) {
    // SetUp leaves the client docked at a forge, so it undocks before docking at the Nexus.
    fly();
    dockAtNexus();
    struct Case {
        const char* name;
        uint32_t activeShip;
        uint8_t bays;
        int32_t stored;
        bool opens;
    };
    // The commission needs no active ship and fewer stored ships than bays: 2 stored with 3 bays
    // opens the dialog, 2 with 2 does not. The third row has four bays and nothing stored, so the
    // active ship alone blocks it.
    const Case cases[] = {
        {"no active ship and a free bay", 0, 1, 0, true},
        {"spare ships may stay beside a free bay", 0, 3, 2, true},
        {"the active ship must be stored first", 7, 4, 0, false},
        {"no free bay", 0, 0, 0, false},
        {"every unlocked bay holds a stored ship", 0, 2, 2, false},
    };
    for (const Case& c : cases) {
        settle();
        client.pilotStorage.activeShipId = c.activeShip;
        client.pilotStorage.hangarBays = c.bays;
        // Writes all sixteen places, not just the first ones, so ships stored by an earlier row
        // are cleared.
        for (int32_t i = 0; i < 16; ++i)
            client.pilotStorage.hangar[static_cast<size_t>(i)].occupied = i < c.stored ? 1 : 0;
        clickCentre(shipyardCommissionRect(layout()));
        EXPECT_EQ(static_cast<bool>(client.shipNameDialogOpen), c.opens) << c.name;
        EXPECT_EQ(client.noticeText, "") << c.name << ": a refusal is the disabled button";
        // A refused row has no transaction to look at, because the dialog never opened.
        if (!c.opens) continue;
        EXPECT_EQ(client.newShipTransactionKind, 9) << c.name;
        EXPECT_EQ(client.newShipTransactionIndex, 0) << c.name << ": the starter's class is 0";
    }
    // One free bay and no active ship would allow a commission, so the build button and group tab
    // do nothing here because of the Nexus, not the hangar.
    settle();
    client.pilotStorage.activeShipId = 0;
    client.pilotStorage.hangarBays = 1;
    for (HangarEntry& e : client.pilotStorage.hangar)
        e.occupied = 0;
    clickCentre(shipyardBuildButtonRect(layout()));
    clickCentre(shipyardGroupTabRect(layout(), 1));
    EXPECT_FALSE(client.shipNameDialogOpen) << "the Nexus has no design library";
    EXPECT_EQ(client.noticeText, "");
    EXPECT_EQ(client.shipyardGroup, 0);

    // The hangar still allows a commission, so moving to a forge is the only change that can make
    // the same click do nothing.
    fly();
    dockAtForge();
    clickCentre(shipyardCommissionRect(layout()));
    EXPECT_FALSE(client.shipNameDialogOpen) << "a forge has no local starter";
    expectNothingSent();
}

TEST_F(Shipyard, RectanglesHoldTheirEdgesAtTwoScales) {
    // The capacity check comes first, so with no bays its notice shows whether a point counted as
    // inside the button, whatever class or balance is set.
    client.pilotStorage.hangarBays = 0;  // every build press answers with a notice
    // Both sizes are 16:9, 1280 x 720 and 2560 x 1440, one below and one above the fixture's 1920
    // x 1080.
    for (int32_t width : {1280, 2560}) {
        client.clientWidth = width;
        client.clientHeight = width * 9 / 16;
        const UiRect build = shipyardBuildButtonRect(layout());
        // The top left and bottom right corners both count as hits, so the bounds are inclusive on
        // all four sides.
        for (Vec2 p :
             {Vec2{build.x, build.y}, Vec2{build.x + build.width, build.y + build.height}}) {
            settle();
            handleHangarShipyardClick(&client, p.x, p.y);
            EXPECT_EQ(client.noticeText, "HANGAR CAPACITY REACHED") << width << ": on the edge";
        }
        settle();
        // One pixel past the right edge, but inside the button's height, so only the horizontal
        // bound can reject it.
        handleHangarShipyardClick(&client, build.x + build.width + 1.0f, build.y + 1.0f);
        EXPECT_EQ(client.noticeText, "") << width << ": just right of the button";

        client.shipyardGroup = 0;
        // Place 5 in group 0 is class 1 + 5 = 6. The selection is put back to 1 before each click
        // so that a hit and a miss look different.
        const UiRect card = shipyardClassCardRect(layout(), 5);
        client.shipyardClass = 1;
        handleHangarShipyardClick(&client, card.x + card.width, card.y + card.height);
        EXPECT_EQ(client.shipyardClass, 6) << width << ": the card's far corner";
        client.shipyardClass = 1;
        handleHangarShipyardClick(&client, card.x + card.width / 2, card.y - 1.0f);
        EXPECT_EQ(client.shipyardClass, 1) << width << ": just above the card";

        const UiRect tab = shipyardGroupTabRect(layout(), 2);
        handleHangarShipyardClick(&client, tab.x, tab.y + tab.height);
        EXPECT_EQ(client.shipyardGroup, 2) << width << ": the tab's corner";
        client.shipyardGroup = 0;
        // One pixel left of the last tab must hit neither it nor its neighbour, which shows there
        // is a gap between the tabs.
        handleHangarShipyardClick(&client, tab.x - 1.0f, tab.y + tab.height / 2);
        EXPECT_EQ(client.shipyardGroup, 0) << width << ": between the tabs";
    }
    // The loop leaves the window at 2560 wide, so the proportions below are checked at that size.
    const PanelLayout l = layout();
    const float H = l.contentBottom - l.contentTop;
    // Place 4 lies in the second row. The card area starts 0.11 of the content height down and
    // takes 0.77 of it; a card is 0.485 of that area and the second row starts at 0.515, leaving a
    // gap of 0.03 and ending exactly at the area's bottom.
    const UiRect second = shipyardClassCardRect(l, 4);
    EXPECT_NEAR(second.y, l.contentTop + 0.11f * H + 0.515f * 0.77f * H, 0.01f);
    EXPECT_NEAR(second.height, 0.485f * 0.77f * H, 0.01f);
    EXPECT_NEAR(shipyardGroupTabRect(l, 2).x, l.contentX + 0.36f * l.contentWidth, 0.01f);
}

// Every class's button label, verb and price, with its blueprint unlearned and learned.
TEST(ShipyardOffer, EveryClassHasItsVerbAndPrice) {
    struct Case {
        int32_t hullClass;
        const char* unlearned;
        const char* learned;
    };
    // For classes 4-19 the learned price is three quarters of the unlearned one with the fraction
    // dropped: 1,650 gives 1,237.5, shown as 1,237. Classes 1-3, 20 and 21 do not follow that
    // ratio. The verb depends on the class only while it is unlearned; once learned it is BUILD
    // throughout.
    const Case cases[] = {
        {1, "BUILD VIPER · 1,200 BURST", "BUILD VIPER · 375 BURST"},
        {2, "BUILD BASTION · 1,200 BURST", "BUILD BASTION · 500 BURST"},
        {3, "BUILD ROOK · 1,200 BURST", "BUILD ROOK · 625 BURST"},
        {4, "PURCHASE SHADE · 1,200 BURST", "BUILD SHADE · 900 BURST"},
        {5, "PURCHASE JAVELIN · 1,650 BURST", "BUILD JAVELIN · 1,237 BURST"},
        {6, "PURCHASE AEGIS · 2,100 BURST", "BUILD AEGIS · 1,575 BURST"},
        {7, "RECOVER MORDANT · 5,000 BURST", "BUILD MORDANT · 3,750 BURST"},
        {8, "RECOVER ARBITER · 7,500 BURST", "BUILD ARBITER · 5,625 BURST"},
        {9, "PURCHASE KESTREL · 10,000 BURST", "BUILD KESTREL · 7,500 BURST"},
        {10, "PURCHASE HARROW · 12,500 BURST", "BUILD HARROW · 9,375 BURST"},
        {11, "PURCHASE LONGBOW · 15,000 BURST", "BUILD LONGBOW · 11,250 BURST"},
        {12, "PURCHASE FALCHION · 17,500 BURST", "BUILD FALCHION · 13,125 BURST"},
        {13, "PURCHASE DREADLANCE · 20,000 BURST", "BUILD DREADLANCE · 15,000 BURST"},
        {14, "BUY GRIT · 12,000 BURST", "BUILD GRIT · 9,000 BURST"},
        {15, "BUY HOPPER · 16,000 BURST", "BUILD HOPPER · 12,000 BURST"},
        {16, "BUY DERRICK · 22,000 BURST", "BUILD DERRICK · 16,500 BURST"},
        {17, "BUY CRUCIBLE · 30,000 BURST", "BUILD CRUCIBLE · 22,500 BURST"},
        {18, "BUY MOTHERLODE · 42,000 BURST", "BUILD MOTHERLODE · 31,500 BURST"},
        {19, "PURCHASE DEADBAND SALVO · 7,950 BURST", "BUILD DEADBAND SALVO · 5,962 BURST"},
        {20, "RECOVER WAYFARER · 37,500 BURST", "BUILD WAYFARER · 6,300 BURST"},
        {21, "RECOVER SCRAP RAIDER · 40,000 BURST", "BUILD SCRAP RAIDER · 6,637 BURST"},
    };
    // One string serves every call and starts with text in it, so a function that appended would
    // fail on the first row.
    std::string label = "a kept label is replaced, not appended to";
    for (const Case& c : cases) {
        shipyardBuildLabel(c.hullClass, false, &label);
        EXPECT_EQ(label, c.unlearned);
        shipyardBuildLabel(c.hullClass, true, &label);
        EXPECT_EQ(label, c.learned);
    }
}

TEST_F(Shipyard, EachCardSaysWhereItsClassCanBeBuilt) {
    constexpr const char* kLearned = "LEARNED · BUILD AT ANY FORGE";
    constexpr const char* kStock = "LOCAL FACTION STOCK";
    constexpr const char* kRare = "RARE CORE OR LEARNED DESIGN";
    constexpr const char* kLearn = "LEARN BLUEPRINT TO BUILD HERE";
    struct Case {
        const char* name;
        int32_t zone;
        int32_t hullClass;
        bool learned;
        bool rareCore;
        const char* text;
    };
    // A learned design wins over local stock, as class 10 in zone 1 shows. Zone 6 reads the first
    // forge's stock, so class 6 is local there while class 13, stocked in zone 5, is not. Holding
    // a rare core does not change the text.
    const Case cases[] = {
        {"a learned starter design", 0, 2, true, false, kLearned},
        {"an unlearned starter design is stocked nowhere", 0, 2, false, false, kLearn},
        {"the first forge's own class", 0, 5, false, false, kStock},
        {"a gunship away from the gunship forge", 0, 9, false, false, kLearn},
        {"a gunship at the gunship forge", 1, 9, false, false, kStock},
        {"the same gunship at the forge that also stocks it", 3, 9, false, false, kStock},
        {"a mining ship at the mining forge", 2, 14, false, false, kStock},
        {"the last forge's class", 5, 13, false, false, kStock},
        {"past the forges the first forge's stock is read", 6, 6, false, false, kStock},
        {"and not the last forge's", 6, 13, false, false, kLearn},
        {"a learned blueprint outranks the stock", 1, 10, true, false, kLearned},
        {"class 7 wants its rare core or its design", 0, 7, false, false, kRare},
        {"a rare core held still reads as the rule", 0, 8, false, true, kRare},
        {"a learned class 8", 4, 8, true, false, kLearned},
        {"the battleship is never local stock", 0, 19, false, false, kLearn},
    };
    for (const Case& c : cases) {
        // Clears the rare cores as well as the designs, so it must come before both the learn()
        // call and the unlock below.
        forgetDesigns();
        client.currentZoneKind = c.zone;
        if (c.learned) learn(c.hullClass);
        if (c.rareCore) client.pilotStorage.classUnlocks[static_cast<size_t>(c.hullClass - 7)] = 1;
        EXPECT_EQ(shipyardAvailabilityText(&client, c.hullClass), c.text) << c.name;
    }
}

// The button follows the same checks as the click: a price equal to the balance is gold and
// live, one BURST more is red and dead; a full hangar, a class this forge cannot build or a class
// outside 1-21 keep it dead.
TEST_F(Shipyard, TheBuildButtonIsLiveOnlyWhenEveryCheckPasses) {
    const Color gold{1.0f, 0.74f, 0.18f, 1.0f};
    const Color red{1.0f, 0.32f, 0.22f, 1.0f};
    struct Case {
        const char* name;
        int32_t hullClass;
        int64_t balanceOverPrice;
        bool freeBay;
        bool enabled;
    };
    // The rows that should fail on something other than money get 100,000 over the price, so the
    // balance cannot be what keeps the button dead.
    const Case cases[] = {
        {"the balance equals the price", 5, 0, true, true},
        {"one BURST short", 5, -1, true, false},
        {"well over the price", 6, 100000, true, true},
        {"no free bay", 5, 100000, false, false},
        {"another forge's class", 9, 100000, true, false},
        {"no class", 0, 100000, true, false},
        {"past the last class", 22, 100000, true, false},
    };
    client.currentZoneKind = 0;
    forgetDesigns();
    for (const Case& c : cases) {
        client.shipyardGroup = 0;
        client.shipyardClass = c.hullClass;
        client.pilotStorage.activeShipId = 7;
        // With a ship active, two bays leave one free and one bay leaves none.
        client.pilotStorage.hangarBays = c.freeBay ? 2 : 1;
        const uint32_t price = shipyardPrice(c.hullClass, false);
        net.burstBalance = static_cast<uint64_t>(static_cast<int64_t>(price) + c.balanceOverPrice);
        EXPECT_EQ(isShipyardBuildEnabled(&client), c.enabled) << c.name;
        // Group 0 has cards for classes 1-8 only, so class 9 and the numbers outside the range
        // have no price line to look for.
        if (c.hullClass < 1 || c.hullClass > 8) continue;
        drawPage();
        std::string line = "PRICE  " + formatThousands(price) + " BURST";
        // The colour follows the balance alone: the row with no free bay has a dead button but
        // still a gold price. For class 5, a balance of 1,650 is gold and 1,649 is red.
        EXPECT_TRUE(queues(line, c.balanceOverPrice >= 0 ? &gold : &red)) << c.name;
    }
    // Class 5, ample balance and a free bay satisfy the other checks, so the location is what
    // makes the button dead.
    client.shipyardClass = 5;
    net.burstBalance = 100000;
    client.pilotStorage.hangarBays = 2;
    fly();
    dockAtNexus();
    EXPECT_FALSE(isShipyardBuildEnabled(&client)) << "the Nexus builds nothing";
}

TEST_F(Shipyard, TheDesignLibraryDrawsEveryCardOfTheShownGroup) {
    const Color cyan{0.35f, 1.0f, 1.0f, 1.0f};
    const Color pale{0.85f, 1.0f, 1.0f, 1.0f};
    forgetDesigns();
    learn(2);
    client.currentZoneKind = 0;
    net.burstBalance = 1000;
    selectShipyardGroup(&client, 0);
    // Set after the group is chosen, since choosing a group moves the selection to its first
    // class. Class 2 is also the learned one, so a single card shows the selected colour, the
    // learned text and the learned price of 500.
    client.shipyardClass = 2;
    drawPage();
    EXPECT_TRUE(queues("SHIPYARD · DESIGN LIBRARY"));
    EXPECT_TRUE(queues("BALANCED ENGINEERING · ALL SHIP CLASSES"));
    EXPECT_EQ(queuedStartingWith("PRICE  "), 8);
    EXPECT_TRUE(queues("BASTION", &cyan)) << "the selected card";
    EXPECT_TRUE(queues("VIPER", &pale));
    EXPECT_TRUE(queues("FRIGATE · BULWARK"));
    EXPECT_TRUE(queues("BAYS 10 · HARDPOINTS 3"));
    // Built from the same rule functions and number format the game uses, so a change to the
    // hull's mass or capacity does not break this check.
    std::string frame = "FRAME " + formatNumber(shipClassFrameMass(2), 0) + " t · " +
                        formatNumber(hullCapacity(2), 0) + " CU";
    EXPECT_TRUE(queues(frame));
    EXPECT_TRUE(queues("LEARNED · BUILD AT ANY FORGE"));
    EXPECT_TRUE(queues("PRICE  500 BURST"));
    EXPECT_TRUE(queues("RARE CORE OR LEARNED DESIGN"));
    EXPECT_TRUE(queues("PRICE  5,000 BURST")) << "class 7 unlearned";
    EXPECT_TRUE(queues("PRICE  7,500 BURST")) << "class 8 unlearned";
    // This text must stay off the forge's page, where the design library is shown instead.
    EXPECT_FALSE(queues("LOCAL STARTER UPLINK"));

    struct Case {
        int32_t group;
        int32_t cards;
        const char* sizeAndRole;
    };
    const Case cases[] = {
        {1, 5, "FRIGATE · ASSAULT GUNSHIP"},
        {1, 5, "DESTROYER · LANCE GUNSHIP"},
        {2, 5, "FRIGATE · MINING TUG"},
        {2, 5, "DESTROYER · ORE CARRIER"},
    };
    for (const Case& c : cases) {
        selectShipyardGroup(&client, c.group);
        drawPage();
        EXPECT_EQ(queuedStartingWith("PRICE  "), c.cards) << "group " << c.group;
        EXPECT_TRUE(queues(c.sizeAndRole)) << "group " << c.group;
    }
    // Only the zone changes, with group 2 still shown, so the new heading must come from the zone.
    client.currentZoneKind = 4;
    drawPage();
    EXPECT_TRUE(queues("ENERGY ENGINEERING · ALL SHIP CLASSES"));
}

TEST_F(Shipyard, TheNexusFaceNamesTheLocalForgeAndWhereTheShipArrives) {
    fly();
    dockAtNexus();
    constexpr const char* kBlurbEnd =
        ". Machines routinely commission these hulls for AI pilots; your uplink takes over one as "
        "it leaves production.";
    struct Case {
        int32_t zone;
        const char* forge;
        const char* starter;
        const char* arrival;
    };
    // Zones 6 and 9 both name the first forge, as zone 0 does, but of these rows only zone 6 names
    // a place of arrival; zone 9 falls back to the local wording.
    const Case cases[] = {
        {6, "CONCORD FORGE", "CONCORD VIPER", "ARRIVE AT CONCORD FORGE IN ANCHOR · 1.1840 THz"},
        {0, "CONCORD FORGE", "CONCORD VIPER", "YOU WILL ARRIVE UNDOCKED AT THE LOCAL FORGE"},
        {2, "COMBINE FORGE", "COMBINE VIPER", "YOU WILL ARRIVE UNDOCKED AT THE LOCAL FORGE"},
        {9, "CONCORD FORGE", "CONCORD VIPER", "YOU WILL ARRIVE UNDOCKED AT THE LOCAL FORGE"},
    };
    for (const Case& c : cases) {
        // The zone is written directly while the client stays docked at the Nexus, so the same
        // face is drawn for every row.
        client.currentZoneKind = c.zone;
        drawPage();
        EXPECT_TRUE(queues(c.starter)) << c.zone;
        EXPECT_TRUE(queues(std::string("A free basic ship from ") + c.forge + kBlurbEnd)) << c.zone;
        EXPECT_TRUE(queues(c.arrival)) << c.zone;
        EXPECT_FALSE(queues("SHIPYARD · DESIGN LIBRARY")) << c.zone;
    }
}

// The module bar's docked buttons 410-412 show a group as its tab does.
TEST_F(Shipyard, TheModuleBarGroupButtonsChangeTheGroupAsItsTabsDo) {
    struct Case {
        int32_t code;
        int32_t group;
        int32_t firstClass;
    };
    // The group is the code less 410. As with the tabs, 410 comes last so that each press has a
    // change to make.
    const Case cases[] = {{412, 2, 14}, {411, 1, 9}, {410, 0, 1}};
    for (const Case& c : cases) {
        client.shipyardClass = 17;
        runFlightHudControl(&client, c.code, 0.0f, 0.0f);
        EXPECT_EQ(client.shipyardGroup, c.group) << c.code;
        EXPECT_EQ(client.shipyardClass, c.firstClass) << c.code;
    }
    // The loop ended on group 0, so this press has to switch the group again before the page can
    // show a mining ship.
    runFlightHudControl(&client, 412, 0.0f, 0.0f);
    drawPage();
    EXPECT_TRUE(queues("FRIGATE · MINING TUG")) << "the page draws the group the button chose";
}

}  // namespace
}  // namespace halcyra
