// The SHIPYARD page's clicks: the design groups and class cards at a faction forge, the build
// button's checks in order, and the local starter at the Nexus. Only the naming dialog opens; a
// click never sends.
#include <gtest/gtest.h>

#include <string>

#include "render/ui_layout.h"
#include "rules/fitting_rules.h"
#include "station/dialogs/ship_name_dialog.h"
#include "station/hangar/hangar_actions.h"
#include "station/hangar/shipyard_layout.h"
#include "tests/sim_inventory/inventory_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

struct Shipyard : InventoryClient {
    ServerLink link;

    void SetUp() override {
        InventoryClient::SetUp();
        ASSERT_TRUE(goOnline(link));
        client.clientWidth = 1920;
        client.clientHeight = 1080;
        client.mouseX = -100;
        client.mouseY = -100;
        dockAtForge();
        client.pilotStorageReceived = 1;
        client.pilotStorage.hangarBays = 4;
        client.stationPage = kShipyardStationPage;
    }
    PanelLayout layout() { return computePanelLayout(&client); }
    void clickCentre(const UiRect& r) {
        handleHangarShipyardClick(&client, r.x + r.width / 2, r.y + r.height / 2);
    }
    // The naming dialog closed and no notice: what each case starts from.
    void settle() {
        closeShipNameDialog(&client);
        client.newShipTransactionKind = 0;
        client.newShipTransactionIndex = 0;
        client.noticeText.clear();
        client.noticeTimer = 0.0f;
    }
    void expectNothingSent() {
        EXPECT_TRUE(link.received(MessageType::StarbaseTransaction, 0).empty())
            << "only the naming dialog sends";
    }
};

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
        int64_t balanceOverPrice;
        const char* notice;  // nullptr when the dialog opens
        uint8_t code;
    };
    const Case cases[] = {
        {"a full hangar is refused before anything else", 2, 0, false, false, false, -1, kNoBay, 0},
        {"an unlearned starter design is never sold", 2, 0, true, false, false, 0, kLearn, 0},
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
    };
    for (const Case& c : cases) {
        settle();
        client.currentZoneKind = c.zone;
        client.pilotStorage.activeShipId = c.freeBay ? 0 : 7;
        client.pilotStorage.hangarBays = c.freeBay ? 4 : 1;
        client.pilotStorage.starterBlueprints = {};
        client.pilotStorage.classUnlocks = {};
        client.pilotKnowledge.count = 1;
        if (c.learned && c.hullClass <= 3)
            client.pilotStorage.starterBlueprints[static_cast<size_t>(c.hullClass - 1)] = 1;
        if (c.learned && c.hullClass > 3) {
            client.pilotKnowledge.entries[1] = {1, static_cast<uint32_t>(c.hullClass - 1), 1};
            client.pilotKnowledge.count = 2;
        }
        if (c.unlocked) client.pilotStorage.classUnlocks[static_cast<size_t>(c.hullClass - 7)] = 1;
        const uint64_t balance = static_cast<uint64_t>(
            static_cast<int64_t>(shipyardPrice(c.hullClass, c.learned)) + c.balanceOverPrice);
        net.burstBalance = balance;
        client.shipyardGroup = c.hullClass >= 14 ? 2 : c.hullClass >= 9 ? 1 : 0;
        client.shipyardClass = c.hullClass;

        clickCentre(shipyardBuildButtonRect(layout()));
        if (c.notice != nullptr) {
            EXPECT_EQ(client.noticeText, c.notice) << c.name;
            EXPECT_FLOAT_EQ(client.noticeTimer, 2.5f) << c.name;
            EXPECT_FALSE(client.shipNameDialogOpen) << c.name;
        } else {
            EXPECT_EQ(client.noticeText, "") << c.name;
            ASSERT_TRUE(client.shipNameDialogOpen) << c.name;
            EXPECT_TRUE(client.namingNewShip) << c.name;
            EXPECT_EQ(client.newShipTransactionKind, c.code) << c.name;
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
    const Case cases[] = {{1, 9, 13}, {2, 14, 18}, {0, 1, 8}};
    for (const Case& c : cases) {
        client.shipyardClass = 17;
        clickCentre(shipyardGroupTabRect(layout(), c.group));
        EXPECT_EQ(client.shipyardGroup, c.group);
        EXPECT_EQ(client.shipyardClass, c.firstClass) << "group " << c.group;
        const int32_t last = c.lastClass - c.firstClass;
        clickCentre(shipyardClassCardRect(layout(), last));
        EXPECT_EQ(client.shipyardClass, c.lastClass) << "group " << c.group << ": its last card";
        clickCentre(shipyardClassCardRect(layout(), 1));
        EXPECT_EQ(client.shipyardClass, c.firstClass + 1) << "group " << c.group;
    }
    client.shipyardGroup = 1;
    client.shipyardClass = 10;
    clickCentre(shipyardClassCardRect(layout(), 5));
    EXPECT_EQ(client.shipyardClass, 10) << "the gunships have five cards; a sixth place is empty";
    client.stationPage = 4;
    clickCentre(shipyardGroupTabRect(layout(), 2));
    EXPECT_EQ(client.shipyardGroup, 1) << "only on the shipyard page";
    expectNothingSent();
}

TEST_F(Shipyard, TheNexusCommissionsTheLocalStarterOnlyWhenAllowed) {
    fly();
    dockAtNexus();
    struct Case {
        const char* name;
        uint32_t activeShip;
        uint8_t bays;
        bool opens;
    };
    const Case cases[] = {
        {"no active ship and a free bay", 0, 1, true},
        {"the active ship must be stored first", 7, 4, false},
        {"no free bay", 0, 0, false},
    };
    for (const Case& c : cases) {
        settle();
        client.pilotStorage.activeShipId = c.activeShip;
        client.pilotStorage.hangarBays = c.bays;
        clickCentre(shipyardCommissionRect(layout()));
        EXPECT_EQ(static_cast<bool>(client.shipNameDialogOpen), c.opens) << c.name;
        EXPECT_EQ(client.noticeText, "") << c.name << ": a refusal is the disabled button";
        if (!c.opens) continue;
        EXPECT_EQ(client.newShipTransactionKind, 9) << c.name;
        EXPECT_EQ(client.newShipTransactionIndex, 0) << c.name << ": the starter's class is 0";
    }
    settle();
    client.pilotStorage.activeShipId = 0;
    client.pilotStorage.hangarBays = 1;
    clickCentre(shipyardBuildButtonRect(layout()));
    clickCentre(shipyardGroupTabRect(layout(), 1));
    EXPECT_FALSE(client.shipNameDialogOpen) << "the Nexus has no design library";
    EXPECT_EQ(client.noticeText, "");
    EXPECT_EQ(client.shipyardGroup, 0);

    fly();
    dockAtForge();
    clickCentre(shipyardCommissionRect(layout()));
    EXPECT_FALSE(client.shipNameDialogOpen) << "a forge has no local starter";
    expectNothingSent();
}

TEST_F(Shipyard, RectanglesHoldTheirEdgesAtTwoScales) {
    client.pilotStorage.hangarBays = 0;  // every build press answers with a notice
    for (int32_t width : {1280, 2560}) {
        client.clientWidth = width;
        client.clientHeight = width * 9 / 16;
        const UiRect build = shipyardBuildButtonRect(layout());
        for (Vec2 p :
             {Vec2{build.x, build.y}, Vec2{build.x + build.width, build.y + build.height}}) {
            settle();
            handleHangarShipyardClick(&client, p.x, p.y);
            EXPECT_EQ(client.noticeText, "HANGAR CAPACITY REACHED") << width << ": on the edge";
        }
        settle();
        handleHangarShipyardClick(&client, build.x + build.width + 1.0f, build.y + 1.0f);
        EXPECT_EQ(client.noticeText, "") << width << ": just right of the button";

        client.shipyardGroup = 0;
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
        handleHangarShipyardClick(&client, tab.x - 1.0f, tab.y + tab.height / 2);
        EXPECT_EQ(client.shipyardGroup, 0) << width << ": between the tabs";
    }
    const PanelLayout l = layout();
    const float H = l.contentBottom - l.contentTop;
    const UiRect second = shipyardClassCardRect(l, 4);
    EXPECT_NEAR(second.y, l.contentTop + 0.11f * H + 0.515f * 0.77f * H, 0.01f);
    EXPECT_NEAR(second.height, 0.485f * 0.77f * H, 0.01f);
    EXPECT_NEAR(shipyardGroupTabRect(l, 2).x, l.contentX + 0.36f * l.contentWidth, 0.01f);
}

}  // namespace
}  // namespace halcyra
