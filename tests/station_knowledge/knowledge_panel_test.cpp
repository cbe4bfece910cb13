// The PILOT KNOWLEDGE panel without drawing: the filters and the layers they list, the pages, the
// hit test per tab, when the BURST wallet jettison is enabled and what it sends, and the panel's
// keys, characters, wheel and presses as the main window procedure routes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "net/wire/zone_action_codes.h"
#include "platform/window/window.h"
#include "render/ui/ui_layout.h"
#include "rules/frequency_layers.h"
#include "shell/main_loop.h"
#include "shell/window_proc.h"
#include "sim/commands/input_panels.h"
#include "station/active_ship_record.h"
#include "station/hangar/station_tabs.h"
#include "station/knowledge/pilot_knowledge_panel.h"
#include "tests/sim_inventory/inventory_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;
using namespace platform;

// The whole notice text is compared, while the refused cases expect an empty string.
constexpr const char* kJettisonNotice = "BURST WALLET JETTISON REQUESTED";

std::vector<std::string> listedNames(const GameClient& client) {
    const KnowledgeList list = listKnowledgeEntries(&client);
    std::vector<std::string> names;
    for (int32_t i = 0; i < list.count; ++i)
        names.emplace_back(frequencyLayerTable[static_cast<size_t>(list.layers[i])].name);
    return names;
}

// Input goes through mainWindowProc as window messages, while filters, pages and the jettison are
// mostly run through runKnowledgePanelAction directly. The messages carry no client, which is why
// SetUp has to set activeClient before a test sends one.
struct Knowledge : InventoryClient {
    void SetUp() override {
        InventoryClient::SetUp();
        client.clientWidth = 1280;
        client.clientHeight = 720;
        // The pointer starts outside the 1280 x 720 area, so it rests on no control until a test
        // sends a mouse message.
        client.mouseX = -100;
        client.mouseY = -100;
        activeClient = &client;
    }
    void TearDown() override {
        // Cleared before the base teardown, so the global does not go on pointing at this
        // fixture's client.
        activeClient = nullptr;
        InventoryClient::TearDown();
    }
    // Online in flight with enough BURST for the typed amount: the jettison is enabled.
    void readyToJettison() {
        // The balance of 5000 covers the typed 100 with room to spare. A test that wants another
        // amount or balance must set it after this call, which overwrites both.
        client.networkStarted = 1;
        fly();
        net.burstBalance = 5000;
        client.knowledgeQuantityText = "100";
    }

    // The window handle is null; the message, wParam and lParam are all the procedure gets from
    // here.
    void send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
        mainWindowProc(nullptr, message, wParam, lParam);
    }
    void key(int vk) {
        send(WM_KEYDOWN, static_cast<uintptr_t>(vk), 0);
        // Windows follows the key-down of Backspace and Escape with a character message, so it is
        // sent here by hand. Their virtual key codes equal their character codes, 8 and 27, so the
        // same number serves for both. A key that acted on both messages would act twice and show
        // up in the tests.
        if (vk == VK_BACK || vk == VK_ESCAPE) send(WM_CHAR, static_cast<uintptr_t>(vk));
        send(WM_KEYUP, static_cast<uintptr_t>(vk), KF_REPEAT | KF_UP);
    }
    void type(const std::string& text) {
        // The cast to uint8_t keeps a char above 127 from being sign-extended into a huge wParam
        // where char is signed.
        for (const char c : text)
            send(WM_CHAR, static_cast<uint8_t>(c));
    }
    void press(const UiRect& r) { mouseAt(WM_LBUTTONDOWN, r); }
    void release(const UiRect& r) { mouseAt(WM_LBUTTONUP, r); }
    void click(const UiRect& r) {
        press(r);
        release(r);
    }
    // Aims at the middle of the rectangle, cut down to whole pixels. A press and a release are
    // separate messages, so a test can give them different rectangles.
    void mouseAt(uint32_t message, const UiRect& r) {
        send(message, 0,
             makePointParam(static_cast<int>(r.x + r.width / 2),
                            static_cast<int>(r.y + r.height / 2)));
    }
    // The wheel distance travels in the high word of wParam. Going through uint16_t first keeps a
    // negative distance to 16 bits: -120 becomes 0xFF88 and then 0xFF880000, with no sign bits
    // above it. The point is the middle of the window.
    void wheel(int delta) {
        send(WM_MOUSEWHEEL, static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16,
             makePointParam(640, 360));
    }
    // The rectangle follows the client's current state, overlay or docked, so ask for it after
    // that state is set and not before.
    UiRect control(int32_t id) { return knowledgePanelButtonRect(&client, id); }
};

// Each case starts one filter at a given value and runs its control once per expected step. The
// value carries over from step to step, so a row traces the whole cycle, including the way back
// from a value the cycle does not contain.
TEST_F(Knowledge, EachFilterStepsThroughItsCycleAndResetsOnlyTheFrequenciesPage) {
    struct Case {
        const char* name;
        int32_t control;
        // A pointer to member lets one table drive three different fields of the client.
        int32_t GameClient::*filter;
        int32_t start;
        std::vector<int32_t> steps;
    };
    // The last row shows how a negative start is handled: one step from -3 gives -2, which C++
    // leaves at -2 after % 5, so the expected 3 needs the remainder lifted by 5 into 0 to 4. Then
    // come 4 and 0. Faction 9 first falls back to -1, all factions, and only then goes to row 0.
    const Case cases[] = {
        {"faction: every row, then all again",
         kKnowledgeFactionFilter,
         &GameClient::knowledgeFactionFilter,
         -1,
         {0, 1, 2, 3, 4, 5, -1}},
        {"faction outside the rows starts over",
         kKnowledgeFactionFilter,
         &GameClient::knowledgeFactionFilter,
         9,
         {-1, 0}},
        {"band: 5 goes to 8, 8 back to all",
         kKnowledgeBandFilter,
         &GameClient::knowledgeBandFilter,
         0,
         {1, 2, 3, 4, 5, 8, 0}},
        {"band outside the cycle becomes 1",
         kKnowledgeBandFilter,
         &GameClient::knowledgeBandFilter,
         6,
         {1, 2}},
        {"sector class modulo five",
         kKnowledgeSectorFilter,
         &GameClient::knowledgeSectorFilter,
         0,
         {1, 2, 3, 4, 0}},
        {"sector class below range stays in range",
         kKnowledgeSectorFilter,
         &GameClient::knowledgeSectorFilter,
         -3,
         {3, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.*c.filter = c.start;
        for (int32_t expected : c.steps) {
            // Set again before every step, with the first two pages away from 0. That way both a
            // missing reset of FREQUENCIES and an unwanted reset of BLUEPRINTS would be seen.
            client.knowledgePages = {1, 2, 0};
            runKnowledgePanelAction(&client, c.control);
            EXPECT_EQ(client.*c.filter, expected);
            EXPECT_EQ(client.knowledgePages, (std::array<int32_t, 3>{0, 2, 0}));
        }
    }
}

// A filter is off at -1 for the faction and at 0 for the band and the sector class. A layer is
// listed only if it passes every filter that is on, and the shorter lists keep the order of the
// full one.
TEST_F(Knowledge, TheFiltersListTheLayersThatPassAllThree) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* name;
        int32_t faction, band, sector;
        Names listed;
        int32_t pages;
    };
    // Seven layers need two pages because a page holds six. An empty list still counts as one
    // page, so page index 0 stays valid when nothing matches.
    const Case cases[] = {
        {"all filters off: seven layers on two pages",
         -1,
         0,
         0,
         {"ANCHOR", "QIRK'S GRAVEYARD", "VIGIL", "EMBER", "DRIFT", "CHORUS", "NULL REACH"},
         2},
        {"faction 0 holds QIRK'S GRAVEYARD too", 0, 0, 0, {"ANCHOR", "QIRK'S GRAVEYARD"}, 1},
        {"band 1", -1, 1, 0, {"ANCHOR", "QIRK'S GRAVEYARD"}, 1},
        {"band 8", -1, 8, 0, {"NULL REACH"}, 1},
        {"HOSTILE", -1, 0, 4, {"NULL REACH"}, 1},
        {"FRINGE", -1, 0, 3, {"DRIFT", "CHORUS"}, 1},
        {"all three together", 2, 3, 2, {"EMBER"}, 1},
        {"UMBRAL DIRECTIVE and SECURE: none, still one page", 5, 0, 1, {}, 1},
        {"a sector class past the labels matches nothing", -1, 0, 7, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.knowledgeFactionFilter = c.faction;
        client.knowledgeBandFilter = c.band;
        client.knowledgeSectorFilter = c.sector;
        EXPECT_EQ(listedNames(client), c.listed);
        // The page count depends on the open tab, so FREQUENCIES must be selected before it is
        // asked for.
        client.knowledgeTab = kKnowledgeTabFrequencies;
        EXPECT_EQ(knowledgePageCount(&client), c.pages);
    }
}

// Stored pages count from 0: the last page is 1 on FREQUENCIES with all filters off, 2 on
// BLUEPRINTS and 0 on BURST WALLET. The pager changes the page of the open tab and leaves the
// other two alone.
TEST_F(Knowledge, PagesMoveWithinEachTabsPageCount) {
    struct Case {
        const char* name;
        int32_t tab;
        int32_t page;
        int32_t control;
        int32_t expected;
    };
    // The last row fixes the order of the arithmetic: the step comes first and the limit after it,
    // so 9 - 1 = 8 is brought down to 2. Limiting 9 to 2 before stepping back would give 1.
    const Case cases[] = {
        {"FREQUENCIES forward", 0, 0, kKnowledgeNextPage, 1},
        {"FREQUENCIES past its last page", 0, 1, kKnowledgeNextPage, 1},
        {"FREQUENCIES back", 0, 1, kKnowledgePreviousPage, 0},
        {"before the first page", 0, 0, kKnowledgePreviousPage, 0},
        {"BLUEPRINTS has three pages", 1, 1, kKnowledgeNextPage, 2},
        {"BLUEPRINTS past the third", 1, 2, kKnowledgeNextPage, 2},
        {"BURST WALLET has one", 2, 0, kKnowledgeNextPage, 0},
        {"a stored page past the end comes back in range", 1, 9, kKnowledgePreviousPage, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.knowledgeTab = c.tab;
        // All pages go back to 0 first, so the loop below can tell that a step touched no other
        // tab.
        client.knowledgePages = {};
        client.knowledgePages[static_cast<size_t>(c.tab)] = c.page;
        runKnowledgePanelAction(&client, c.control);
        EXPECT_EQ(client.knowledgePages[static_cast<size_t>(c.tab)], c.expected);
        for (int32_t other = 0; other < kKnowledgeTabCount; ++other) {
            if (other == c.tab) continue;
            EXPECT_EQ(client.knowledgePages[static_cast<size_t>(other)], 0);
        }
    }
    client.knowledgeTab = kKnowledgeTabBurstWallet;
    EXPECT_EQ(knowledgePageCount(&client), 1);
    client.knowledgeTab = kKnowledgeTabBlueprints;
    EXPECT_EQ(knowledgePageCount(&client), 3);
}

// A control is found only if it belongs to the open tab and can be used at that moment; otherwise
// the answer is -1. The pager ends follow the same rule, so on the first page the previous-page
// control is not hit.
TEST_F(Knowledge, TheHitTestFindsOnlyTheControlsOfTheTabThatAreUsable) {
    struct Case {
        const char* name;
        int32_t tab;
        int32_t page;
        bool jettisonReady;
        int32_t under;  // the control whose rectangle's middle the point is
        int32_t expected;
    };
    // The expected ids are written as plain numbers, so renumbering the constants fails here: tabs
    // 0 to 2, close 3, filters 10 to 12, pager 20 and 21, jettison 30.
    const Case cases[] = {
        {"a tab", 2, 0, false, kKnowledgeTabFrequencies, 0},
        {"another tab", 0, 0, false, kKnowledgeTabBurstWallet, 2},
        {"close", 1, 0, false, kKnowledgeClose, 3},
        {"no earlier page", 0, 0, false, kKnowledgePreviousPage, -1},
        {"a later page", 0, 0, false, kKnowledgeNextPage, 21},
        {"an earlier page", 0, 1, false, kKnowledgePreviousPage, 20},
        {"no later page", 0, 1, false, kKnowledgeNextPage, -1},
        {"the filters on FREQUENCIES", 0, 0, false, kKnowledgeFactionFilter, 10},
        {"the last filter", 0, 0, false, kKnowledgeSectorFilter, 12},
        {"no filters on BLUEPRINTS", 1, 0, false, kKnowledgeBandFilter, -1},
        {"BLUEPRINTS pages on", 1, 0, false, kKnowledgeNextPage, 21},
        {"the jettison when enabled", 2, 0, true, kKnowledgeJettison, 30},
        {"not when disabled", 2, 0, false, kKnowledgeJettison, -1},
        {"not on another tab", 0, 0, true, kKnowledgeJettison, -1},
        {"no pages on BURST WALLET", 2, 0, true, kKnowledgeNextPage, -1},
        {"no filters on BURST WALLET", 2, 0, true, kKnowledgeFactionFilter, -1},
    };
    // The whole table runs twice, since the overlay and the station page place the panel
    // differently but must answer alike.
    for (const bool overlay : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (overlay ? " (overlay)" : " (station page)"));
            client.gameMenuFlag = overlay ? 1 : 0;
            client.knowledgeTab = c.tab;
            client.knowledgePages = {};
            client.knowledgePages[static_cast<size_t>(c.tab)] = c.page;
            // An earlier row may have left the jettison ready. Going offline is enough to disable
            // it again, whatever the balance and the amount are.
            if (c.jettisonReady)
                readyToJettison();
            else
                client.networkStarted = 0;
            // Taken only now, after the overlay flag, tab and page are set, so that the point
            // matches the layout the hit test will use.
            const UiRect r = control(c.under);
            EXPECT_EQ(hitTestKnowledgePanel(&client, r.x + r.width / 2, r.y + r.height / 2),
                      c.expected);
        }
    }
    // The right and bottom edges are inclusive: x + width is still a hit and one pixel further is
    // not. Id 4 lies in the gap between close (3) and the first filter (10), and its rectangle has
    // no width.
    const UiRect close = control(kKnowledgeClose);
    EXPECT_EQ(hitTestKnowledgePanel(&client, close.x + close.width, close.y + close.height),
              kKnowledgeClose)
        << "edges belong to the control";
    EXPECT_EQ(hitTestKnowledgePanel(&client, close.x + close.width + 1, close.y), -1);
    EXPECT_EQ(knowledgePanelButtonRect(&client, 4).width, 0.0f) << "not a control";
}

// The same panel functions serve two layouts. With gameMenuFlag at 1 the panel is a fraction of
// the letterbox; with it at 0 and the pilot docked it takes the content area of the hangar layout.
TEST_F(Knowledge, ThePanelFillsTheOverlayOrTheHangarContentAndItsPagerEndsAreThePageControls) {
    client.gameMenuFlag = 1;
    const UiRect L = letterboxRect(&client);
    const UiRect P = knowledgePanelRect(&client);
    EXPECT_FLOAT_EQ(P.x, L.x + 0.06f * L.width);
    EXPECT_FLOAT_EQ(P.height, 0.82f * L.height);
    const UiRect pager = knowledgePagerRect(&client);
    // The previous-page button starts at the strip's left edge and the next-page button ends at
    // its right edge.
    EXPECT_FLOAT_EQ(control(kKnowledgePreviousPage).x, pager.x);
    EXPECT_FLOAT_EQ(control(kKnowledgeNextPage).x + control(kKnowledgeNextPage).width,
                    pager.x + pager.width);

    // The flag has to be off before docking is measured, since it selects the overlay layout.
    client.gameMenuFlag = 0;
    dockAtNexus();
    const PanelLayout layout = computePanelLayout(&client);
    const UiRect C = knowledgePanelRect(&client);
    EXPECT_FLOAT_EQ(C.x, layout.contentX);
    EXPECT_FLOAT_EQ(C.height, layout.contentBottom - layout.contentTop);
    // The close square takes the larger of two sizes. For a letterbox 720 high the first is 28.8,
    // and the second wins only once the panel is higher than 640, because 0.045 x 640 is also
    // 28.8.
    EXPECT_FLOAT_EQ(control(kKnowledgeClose).width, std::max(0.04f * L.height, 0.045f * C.height))
        << "the close square is sized by the letterbox docked too";
}

// Every row starts from a state in which the jettison is enabled and changes only what its name
// says, so a wrong result points at one condition.
TEST_F(Knowledge, TheJettisonNeedsOpenSpaceALiveShipAndTheBalanceForAValidAmount) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything; the
        // client and the network state reach them as arguments.
        void (*change)(GameClient&, NetworkClientAccess::State&);
        bool enabled;
    };
    // The balance is tested on both sides of the typed 100: 99 disables the jettison and 100
    // allows it, so the comparison includes equality.
    const Case cases[] = {
        {"online in flight with the balance", [](GameClient&, NetworkClientAccess::State&) {},
         true},
        {"offline", [](GameClient& c, NetworkClientAccess::State&) { c.networkStarted = 0; },
         false},
        {"docked", [](GameClient& c, NetworkClientAccess::State&) { c.docked = 1; }, false},
        {"in training", [](GameClient& c, NetworkClientAccess::State&) { c.trainingMode = 1; },
         false},
        {"on an escort run", [](GameClient& c, NetworkClientAccess::State&) { c.escortMode = 1; },
         false},
        {"the mission upgrade panel up",
         [](GameClient& c, NetworkClientAccess::State&) { c.missionUpgradeOpen = 1; }, false},
        {"the own ship lost",
         [](GameClient& c, NetworkClientAccess::State&) { c.entities[0].alive = 0; }, false},
        {"the balance one short",
         [](GameClient&, NetworkClientAccess::State& n) { n.burstBalance = 99; }, false},
        {"the balance exactly the amount",
         [](GameClient&, NetworkClientAccess::State& n) { n.burstBalance = 100; }, true},
        {"65535 is the largest amount",
         [](GameClient& c, NetworkClientAccess::State& n) {
             // The amount and the balance are both 65535, the largest 16-bit value, so this row
             // tests the upper limit and equality together.
             c.knowledgeQuantityText = "65535";
             n.burstBalance = 65535;
         },
         true},
        {"65536 is too large",
         [](GameClient& c, NetworkClientAccess::State& n) {
             c.knowledgeQuantityText = "65536";
             n.burstBalance = 100000;
         },
         false},
        {"70000 counts as nothing",
         [](GameClient& c, NetworkClientAccess::State& n) {
             // Cut to 16 bits, 70000 would become 4464, which the balance of 100000 covers, and
             // the jettison would be enabled. Expecting it disabled shows that a large amount is
             // refused and not wrapped.
             c.knowledgeQuantityText = "70000";
             n.burstBalance = 100000;
         },
         false},
        {"a letter",
         [](GameClient& c, NetworkClientAccess::State&) { c.knowledgeQuantityText = "1a0"; },
         false},
        {"empty",
         [](GameClient& c, NetworkClientAccess::State&) { c.knowledgeQuantityText.clear(); },
         false},
        {"zero", [](GameClient& c, NetworkClientAccess::State&) { c.knowledgeQuantityText = "0"; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameClient& g = client;
        // These flags are undone by hand because earlier rows set them. The connection, balance
        // and amount come back through readyToJettison, which has to run before the row's change
        // or it would overwrite it.
        g.docked = 0;
        g.trainingMode = 0;
        g.escortMode = 0;
        g.missionUpgradeOpen = 0;
        g.entities[0].alive = 1;
        readyToJettison();
        c.change(g, net);
        EXPECT_EQ(isKnowledgeButtonEnabled(&client, kKnowledgeJettison), c.enabled);
    }
}

// Checks the message on the wire, then what the client changes locally: a notice and its timer,
// but neither the typed amount nor the balance.
TEST_F(Knowledge, TheJettisonSendsTheAmountAndCargoHashAndNoticesOnlyWhatWasSent) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    readyToJettison();
    client.knowledgeQuantityText = "1250";
    // One cargo item makes the hash depend on real contents and not on an empty hold.
    client.cargoEntries.push_back(cargoItem(20, 1, 40));
    ShipRecord record;
    // Worked out before the action runs, from the same cargo the message has to describe.
    const uint64_t hash = buildActiveShipRecord(&client, record).cargoHash();

    runKnowledgePanelAction(&client, kKnowledgeJettison);
    const auto sent = link.received(MessageType::ZoneAction, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The fields follow one another without padding: four bytes of value at 16, the action code at
    // 20, four bytes of amount at 21 and eight bytes of cargo hash at 25.
    EXPECT_EQ(u32At(sent[0], 16), 0u) << "the value";
    EXPECT_EQ(sent[0][20], kZoneActionJettisonBurst);
    EXPECT_EQ(u32At(sent[0], 21), 1250u) << "the amount";
    uint64_t reference = 0;
    // Copied with memcpy because offset 25 is not aligned for a 64-bit read.
    std::memcpy(&reference, sent[0].data() + 25, sizeof(reference));
    EXPECT_EQ(reference, hash);
    EXPECT_EQ(client.noticeText, kJettisonNotice);
    EXPECT_FLOAT_EQ(client.noticeTimer, 3.0f);
    EXPECT_EQ(client.knowledgeQuantityText, "1250") << "the typed amount stays";
    EXPECT_EQ(net.burstBalance, 5000u) << "the server's answer changes the balance";

    struct Case {
        const char* name;
        void (*change)(GameClient&, NetworkClientAccess::State&);
    };
    const Case refused[] = {
        {"disabled: too little BURST",
         [](GameClient&, NetworkClientAccess::State& n) { n.burstBalance = 10; }},
        {"the send is refused: no active zone",
         [](GameClient&, NetworkClientAccess::State& n) { n.zoneActive = 0; }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // The notice of the jettison that went out is still there, so it is cleared to let a new
        // one show.
        client.noticeText.clear();
        c.change(client, net);
        runKnowledgePanelAction(&client, kKnowledgeJettison);
        EXPECT_EQ(client.noticeText, "");
    }
    // The count includes the message received above, so 1 means that the refused attempts added
    // none.
    EXPECT_EQ(link.received(MessageType::ZoneAction, 0).size(), 1u) << "nothing more went out";
}

// The open panel is held in a different field in each place: gameMenuFlag in flight and
// stationPage when docked. isGameMenuOpen answers for both, and either key must bring both back to
// closed.
TEST_F(Knowledge, KAndEscapeOpenAndCloseTheOverlayInFlightAndPageSevenAtTheNexus) {
    struct Case {
        const char* name;
        bool atNexus;
        int closer;
    };
    const Case cases[] = {
        {"in flight, K", false, 'K'},
        {"in flight, Escape", false, VK_ESCAPE},
        {"at the Nexus, K", true, 'K'},
        {"at the Nexus, Escape", true, VK_ESCAPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.atNexus)
            dockAtNexus();
        else
            fly();
        client.stationPage = 0;
        key('K');
        ASSERT_TRUE(isGameMenuOpen(&client));
        EXPECT_EQ(client.gameMenuFlag, c.atNexus ? 0 : 1) << "docked, the panel is a page";
        EXPECT_EQ(client.stationPage, c.atNexus ? kKnowledgeStationPage : 0);
        // Stands for a button still held when the panel closes. Closing must drop it to -1, or a
        // later release could act on it.
        client.gameMenuPressed = kKnowledgeTabBlueprints;
        key(c.closer);
        EXPECT_FALSE(isGameMenuOpen(&client));
        EXPECT_EQ(client.stationPage, 0);
        EXPECT_EQ(client.gameMenuPressed, -1);
    }
    // The close button does what K does.
    key('K');
    // The last row left the pilot docked, so this K opened the station page and not the overlay.
    ASSERT_EQ(client.stationPage, kKnowledgeStationPage);
    click(control(kKnowledgeClose));
    EXPECT_EQ(client.stationPage, 0);
    EXPECT_FALSE(isGameMenuOpen(&client));
}

TEST_F(Knowledge, OnlyTheBurstWalletTabTakesDigitsUpToFive) {
    client.gameMenuFlag = 1;
    client.knowledgeQuantityText = "100";
    client.knowledgeTab = kKnowledgeTabFrequencies;
    type("42");
    EXPECT_EQ(client.knowledgeQuantityText, "100") << "no entry on FREQUENCIES";
    client.knowledgeTab = kKnowledgeTabBurstWallet;
    // Traced from 100: the first 9 gives 1009, x is dropped and the second 9 gives 10099, which
    // fills the five places.
    type("9x9");
    EXPECT_EQ(client.knowledgeQuantityText, "10099") << "letters never, digits to five";
    type("1");
    EXPECT_EQ(client.knowledgeQuantityText, "10099") << "a sixth digit is not taken";
    // Each key call sends both a key-down and a character for Backspace. Two calls take 10099 to
    // 100, so one keystroke removes one digit and not two; the 7 then makes 1007.
    key(VK_BACK);
    key(VK_BACK);
    type("7");
    EXPECT_EQ(client.knowledgeQuantityText, "1007");
    // Six strokes on four digits, so the last two meet an empty entry.
    for (int i = 0; i < 6; ++i)
        key(VK_BACK);
    EXPECT_EQ(client.knowledgeQuantityText, "") << "Backspace on an empty entry does nothing";
}

// From page 0, three notches towards the user give 1, 2 and again 2, as the wheel stops at the
// last page like the pager. One notch away then gives 1, not a leftover of the extra notch.
TEST_F(Knowledge, TheWheelTurnsThePagesOfTheCurrentTab) {
    client.gameMenuFlag = 1;
    client.knowledgeTab = kKnowledgeTabBlueprints;
    wheel(-120);  // towards the user
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(client.knowledgePages[1], 2);
    wheel(120);  // away
    EXPECT_EQ(client.knowledgePages[1], 1);
    EXPECT_EQ(client.knowledgePages[0], 0);
}

// A press only records the control in gameMenuPressed. The action waits for the release and runs
// if the same control is under the pointer; the release clears the record to -1 either way.
TEST_F(Knowledge, PressAndReleaseActOnlyOverTheSameControl) {
    client.gameMenuFlag = 1;
    press(control(kKnowledgeTabBlueprints));
    EXPECT_EQ(client.gameMenuPressed, kKnowledgeTabBlueprints);
    release(control(kKnowledgeTabBurstWallet));
    EXPECT_EQ(client.knowledgeTab, 0) << "released over another control";
    EXPECT_EQ(client.gameMenuPressed, -1);
    click(control(kKnowledgeTabBlueprints));
    EXPECT_EQ(client.knowledgeTab, 1);
    // On BLUEPRINTS this point hits no filter, so the faction stays at -1. The same click back on
    // FREQUENCIES takes the first step, from -1 to 0.
    click(control(kKnowledgeFactionFilter));
    EXPECT_EQ(client.knowledgeFactionFilter, -1) << "no filters on BLUEPRINTS";
    click(control(kKnowledgeTabFrequencies));
    click(control(kKnowledgeFactionFilter));
    EXPECT_EQ(client.knowledgeFactionFilter, 0);
}

// The hangar's tab strip stays usable while the panel is station page 7, and its tabs share
// gameMenuPressed with the panel's own controls.
TEST_F(Knowledge, AStationTabPressedOnPageSevenOpensItsPageWhenReleasedOverIt) {
    dockAtNexus();
    client.pilotStorageReceived = 1;
    client.stationPage = kKnowledgeStationPage;
    const PanelLayout layout = computePanelLayout(&client);
    const UiRect hangarTab = availableStationTabs(&client, 4, layout);
    const UiRect vaultTab = availableStationTabs(&client, 3, layout);
    // Without a real rectangle the clicks below would land on a point that is no tab.
    ASSERT_GT(hangarTab.width, 0.0f);

    press(hangarTab);
    // The offset of 100 keeps station pages apart from the panel's control ids, which end at 30:
    // page 4 is held as 104, while a plain 4 could be taken for a panel id.
    EXPECT_EQ(client.gameMenuPressed, 104) << "a station tab is held as 100 + its page";
    release(vaultTab);
    EXPECT_EQ(client.stationPage, kKnowledgeStationPage) << "released over another tab";

    click(hangarTab);
    EXPECT_EQ(client.stationPage, 4);
    EXPECT_FALSE(isGameMenuOpen(&client));

    // Back on page 7, a press on the panel must change the panel's tab and leave the station page
    // as it is.
    client.stationPage = kKnowledgeStationPage;
    click(control(kKnowledgeTabBurstWallet));
    EXPECT_EQ(client.knowledgeTab, kKnowledgeTabBurstWallet) << "the panel takes its own presses";
    EXPECT_EQ(client.stationPage, kKnowledgeStationPage);
}

}  // namespace
}  // namespace halcyra
