// The SHIPYARD page drawn at 1280 x 720 inside the docked hub and stacked into shipyard_page.png
// for people to look at: the Nexus's LOCAL STARTER UPLINK with the commission button live, then
// dead with an active ship in zone 6 (the Concord arrival line); then the DESIGN LIBRARY at a
// forge for each design group, once with a learned class selected and once with an unlearned one,
// prices the balance cannot meet in red. An unchanged shipyard allocates nothing once warm.
#include <gtest/gtest.h>

#include <vector>

#include "client/game_client.h"
#include "render/ui/ui_layout.h"
#include "station/hangar/docked_command_bar.h"
#include "station/hangar/hangar_screen.h"
#include "station/hangar/shipyard_layout.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/network_client_access.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class ShipyardPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        client_.docked = 1;
        client_.pilotStorageReceived = 1;
        client_.stationPage = kShipyardStationPage;
        client_.pilotStorage.hangarBays = 4;
        client_.pilotStorage.starterBlueprints = {1, 0, 0};
        learnBlueprint(11);
        learnBlueprint(16);
        learnBlueprint(5);
    }
    void learnBlueprint(int32_t hullClass) {
        const uint16_t n = client_.pilotKnowledge.count;
        client_.pilotKnowledge.entries[n] = {1, static_cast<uint32_t>(hullClass - 1), 1};
        client_.pilotKnowledge.count = static_cast<uint16_t>(n + 1);
    }
    void dockAtNexus() {
        client_.forgeDockRadius = 0.0f;
        client_.nexusDockPoint = {client_.entities[0].x, client_.entities[0].y};
    }
    void dockAtForge(int32_t zone) {
        client_.nexusDockPoint = {client_.entities[0].x + 50000.0f, client_.entities[0].y};
        client_.forgeDockPoint = {client_.entities[0].x, client_.entities[0].y};
        client_.forgeDockRadius = 400.0f;
        client_.currentZoneKind = zone;
    }
    void balance(uint64_t burst) {
        testing::NetworkClientAccess::state(client_.network).burstBalance = burst;
    }
    void drawHub() {
        drawHangarScreen(&client_);
        drawDockedCommandBar(&client_);
    }
};

TEST_F(ShipyardPage, DrawsBothFacesAndEveryGroup) {
    std::vector<uint8_t> page;
    page.reserve(8 * kFrameBytes);

    // 0: the Nexus, no active ship and free bays: the commission button live.
    dockAtNexus();
    client_.currentZoneKind = 2;
    client_.pilotStorage.activeShipId = 0;
    captureOverBackground([&] { drawHub(); }, page);

    // 1: the Nexus in zone 6 with an active ship: the button dead, the Concord arrival line.
    client_.currentZoneKind = 6;
    client_.pilotStorage.activeShipId = 9;
    captureOverBackground([&] { drawHub(); }, page);

    // 2-7: the design library; each group with a learned, then an unlearned class selected. The
    // balance meets some prices and not others, so both inks show.
    struct Face {
        int32_t zone;
        int32_t group;
        int32_t selected;
        uint64_t burst;
    };
    const Face faces[] = {
        {0, 0, 1, 3000},    // learned starter design; classes 7 and 8 too dear
        {0, 0, 8, 3000},    // unlearned rare-core class: the button dead
        {1, 1, 11, 16000},  // learned gunship; the dearest gunships red
        {1, 1, 13, 16000},  // local stock, too dear
        {2, 2, 16, 25000},  // learned mining ship
        {2, 2, 18, 25000},  // local stock, too dear
    };
    for (const Face& f : faces) {
        dockAtForge(f.zone);
        selectShipyardGroup(&client_, f.group);
        client_.shipyardClass = f.selected;
        balance(f.burst);
        captureOverBackground([&] { drawHub(); }, page);
    }

    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(savePage(SHIPYARD_PAGE, page));
}

// Once warm, an unchanged shipyard allocates nothing: the full GENERAL DESIGNS grid with the
// pointer on nothing, on the build button or on a tab, and the Nexus uplink under the pointer.
TEST_F(ShipyardPage, AnUnchangedShipyardAllocatesNothing) {
    balance(1234567);
    client_.pilotStorage.activeShipId = 0;
    const PanelLayout layout = computePanelLayout(&client_);
    const struct {
        const char* pointer;
        bool nexus;
        UiRect under;
    } cases[] = {
        {"away", false, {kWidth / 2.0f, 2.0f, 1.0f, 1.0f}},
        {"build button", false, shipyardBuildButtonRect(layout)},
        {"group tab", false, shipyardGroupTabRect(layout, 1)},
        {"commission button", true, shipyardCommissionRect(layout)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        if (c.nexus)
            dockAtNexus();
        else
            dockAtForge(0);
        selectShipyardGroup(&client_, 0);
        client_.shipyardClass = 6;
        testing::pointMouseInto(&client_, c.under);
        EXPECT_EQ(testing::allocationsOnceWarm([&] { drawOverBackground([&] { drawHub(); }); }), 0);
    }
}

}  // namespace
}  // namespace halcyra
