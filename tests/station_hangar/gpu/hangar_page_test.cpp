// The docked hangar hub drawn at 1280 x 720 and stacked into hangar_page.png for people to look
// at: the HANGAR page with a free bay and an affordable unlock, the full sixteen bays (no unlock
// left) with the longest names, nine bays with too little BURST on the second page; the ship
// information overlay's chrome; every hull portrait; the forge's tab strip while the account is
// still synchronising; and the SHIP REQUIRED placeholder. A hangar that does not change allocates
// nothing once warm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "client/game_client.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/text_helpers.h"
#include "station/hangar/docked_command_bar.h"
#include "station/hangar/hangar_layout.h"
#include "station/hangar/hangar_screen.h"
#include "station/hangar/hull_portrait.h"
#include "station/hangar/page_chrome.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/network_client_access.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class HangarPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        client_.nexusDockPoint = {client_.entities[0].x, client_.entities[0].y};
        client_.docked = 1;
        client_.pilotStorageReceived = 1;
        client_.activeShipClass = 4;
        client_.pilotStorage.activeShipId = 9;
        name(client_.pilotStorage.activeShipName, "VESPER LANTERN");
    }
    static void name(std::array<char, kShipNameBytes>& field, const char* text) {
        field.fill('\0');
        std::memcpy(field.data(), text, std::min(std::strlen(text), field.size()));
    }
    void store(int entry, uint8_t hullClass, const char* text) {
        HangarEntry& e = client_.pilotStorage.hangar[static_cast<size_t>(entry)];
        e.occupied = 1;
        e.shipId = static_cast<uint32_t>(100 + entry);
        e.ship.hullClass = hullClass;
        name(e.name, text);
    }
    testing::NetworkClientAccess::State& net() {
        return testing::NetworkClientAccess::state(client_.network);
    }
    void captureScreen(std::vector<uint8_t>& page) {
        captureOverBackground(
            [&] {
                drawHangarScreen(&client_);
                drawDockedCommandBar(&client_);
            },
            page);
    }
};

TEST_F(HangarPage, DrawsTheHangarChromePortraitsAndTabs) {
    std::vector<uint8_t> page;
    page.reserve(7 * kFrameBytes);
    client_.stationPage = kHangarStationPage;

    // 0: five bays, the active ship, three stored ships and a free bay; the unlock affordable.
    client_.pilotStorage.hangarBays = 5;
    store(1, 2, "IRON WAKE");
    store(3, 9, "SABLE HARROW");
    store(7, 15, "QUIET FURNACE");
    client_.selectedHangarEntry = 3;
    net().burstBalance = 1234567;
    captureScreen(page);

    // 1: sixteen bays, all full, the longest names; nothing left to unlock.
    client_.pilotStorage.hangarBays = 16;
    for (int i = 0; i < 15; ++i)
        store(i, static_cast<uint8_t>(1 + i % 21), "WWWWWWWWWWWW WWWWWWWWWWW");
    captureScreen(page);

    // 2: nine bays on the second page, too little BURST for the tenth.
    client_.pilotStorage.hangarBays = 9;
    client_.hangarPage = 1;
    net().burstBalance = 12;
    captureScreen(page);

    // 3: the ship information overlay's chrome with a long title.
    name(client_.pilotStorage.activeShipName, "WWWWWWWWWWWW WWWWWWWWWWW");
    captureOverBackground([&] { drawPageChrome(&client_); }, page);

    // 4: every hull portrait, classes 0-22, with the collision ring.
    captureOverBackground(
        [&] {
            ShipRecord ship;
            for (int c = 0; c <= 22; ++c) {
                ship.hullClass = static_cast<uint8_t>(c);
                ship.designDigits = {static_cast<uint8_t>(c % 3), 1, 2, 0};
                const UiRect r{20.0f + 210.0f * static_cast<float>(c % 6),
                               20.0f + 170.0f * static_cast<float>(c / 6), 200.0f, 160.0f};
                drawRectOutline2D(&client_, r, {0.2f, 0.4f, 0.5f, 1.0f}, 1.0f);
                drawHullPortrait(&client_, ship, r, true);
            }
        },
        page);

    // 5: docked at a forge on the FORGE SHOP page while the account is synchronising.
    client_.nexusDockPoint = {client_.entities[0].x + 5000.0f, client_.entities[0].y};
    client_.forgeDockPoint = {client_.entities[0].x, client_.entities[0].y};
    client_.forgeDockRadius = 400.0f;
    client_.stationPage = 6;
    client_.pilotStorageReceived = 0;
    captureScreen(page);
    {
        // The forge's name is longer than a short ship name: the chip moves on to stay beside it.
        name(client_.pilotStorage.activeShipName, "ORB");
        const PanelLayout l = computePanelLayout(&client_);
        const UiRect F{l.frameX, l.frameY, l.frameWidth, l.frameHeight};
        const float titleEnd = F.x + 0.027f * F.width +
                               client_.textOverlay.measureTextWidth(
                                   "CONCORD FORGE", TextStyle::Semibold14, uiScale(&client_));
        EXPECT_GE(pilotStatusChipRect(&client_, F).x, titleEnd);
        name(client_.pilotStorage.activeShipName, "VESPER LANTERN");
    }

    // 6: at the Nexus without an active ship: SHIP REQUIRED on the CURRENT SHIP page.
    client_.forgeDockRadius = 0.0f;
    client_.nexusDockPoint = {client_.entities[0].x, client_.entities[0].y};
    client_.pilotStorageReceived = 1;
    client_.pilotStorage.activeShipId = 0;
    client_.stationPage = 0;
    captureScreen(page);

    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(savePage(HANGAR_PAGE, page));
}

// Once warm, an unchanged hangar allocates nothing, whatever the pointer rests on: nothing, a
// card's rename button, the unlock button (a page with a bay left to unlock) or the pager.
TEST_F(HangarPage, AnUnchangedHangarAllocatesNothing) {
    client_.stationPage = kHangarStationPage;
    net().burstBalance = 1234567;
    for (int i = 0; i < 15; ++i)
        store(i, static_cast<uint8_t>(1 + i % 21), "WWWWWWWWWWWW WWWWWWWWWWW");
    const PanelLayout layout = computePanelLayout(&client_);
    const struct {
        const char* pointer;
        int32_t bays;
        UiRect under;
    } cases[] = {
        {"away", 16, {kWidth / 2.0f, 2.0f, 1.0f, 1.0f}},
        {"rename button", 16, hangarCardRect(&client_, 2)},
        {"unlock button", 12, hangarUnlockRect(layout)},
        {"pager", 16, hangarPagerRect(&client_, layout)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        client_.pilotStorage.hangarBays = static_cast<uint8_t>(c.bays);
        testing::pointMouseInto(&client_, c.under);
        EXPECT_EQ(testing::allocationsOnceWarm([&] {
                      drawOverBackground([&] {
                          drawHangarScreen(&client_);
                          drawDockedCommandBar(&client_);
                      });
                  }),
                  0);
    }
}

}  // namespace
}  // namespace halcyra
