// The companion window drawn beside a main window of 1280 x 720 and saved as
// companion_window_page.png: at 1280 x 800 and at its smallest, 960 x 540, with the live view of
// a locked target, the NAV SYSTEM panel, a strip of nine modules, the zone chart and the comms log;
// then the same window with no target, and out of the world. The pass leaves the main window's
// state, its picture and the world random sequence as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "hud/companion/companion_window.h"
#include "platform/gpu/gpu_device.h"
#include "platform/text/text_canvas.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "shell/companion/companion_display.h"
#include "tests/hud_comms/comms_fixture.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

using testing::chatLine;

constexpr int kMainWidth = 1280;
constexpr int kMainHeight = 720;
constexpr uint32_t kTargetId = 41;

struct CompanionSize {
    const char* name;
    int32_t width, height;
};
constexpr CompanionSize kLarge{"1280x800", 1280, 800};
constexpr CompanionSize kSmall{"960x540", 960, 540};

// The monitor the companion opens on decides its size: its work area, at most 1360 x 800.
CompanionSize openedSize{kLarge};
MonitorList twoMonitors(const GameClient*) {
    MonitorList list;
    list.monitors.push_back({{0, 0, 1920, 1080}, {0, 0, 1920, 1040}});
    const platform::ScreenRect work{1920, 0, openedSize.width, openedSize.height};
    list.monitors.push_back({work, work});
    return list;
}

using Frame = std::vector<uint8_t>;

class CompanionWindowPage : public testing::ScreenPageTest<kMainWidth, kMainHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        testing::enterCommsFlight(client_);
        client_.clientWidth = kMainWidth;
        client_.clientHeight = kMainHeight;
        client_.clientClock = 12.5f;
        client_.companion.monitorQuery = twoMonitors;
        fitModules();
        addTarget();
        fillLog();
    }
    void TearDown() override {
        closeCompanionWindow(&client_, false);
        ScreenPageTest::TearDown();
    }

    void fitModules() {
        client_.activeShipClass = 19;
        const int kinds[] = {
            kind::CadencePulseCannon, 17, 22, 23, 24, 25, kind::CadencePulseCannon, 17,
            kind::CadencePulseCannon};
        for (size_t i = 0; i < std::size(kinds); ++i) {
            client_.moduleSlots[i].kind = static_cast<uint8_t>(kinds[i]);
            client_.moduleSlots[i].present = 1;
        }
    }
    // A machine ship 300 Rz from the own ship, locked, selected, and on the sensors.
    void addTarget() {
        const ZoneEntity& own = client_.entities[0];
        ZoneEntity& ship = client_.entities[1];
        ship = ZoneEntity{};
        ship.x = own.x + 300.0f;
        ship.y = own.y - 120.0f;
        ship.angle = 2.2f;
        ship.entityNumber = 1;
        ship.alive = 1;
        SensorContact contact;
        contact.id = kTargetId;
        contact.kind = kContactMachineShip;
        contact.x = ship.x;
        contact.y = ship.y;
        contact.distance = 323;
        client_.localContacts = {contact};
        client_.serverContacts = {contact};
        client_.lockedTargets = {ContactRef{kTargetId, kContactMachineShip}};
        client_.selectedTarget = ContactRef{kTargetId, kContactMachineShip};
        client_.weaponTargets[2] = client_.selectedTarget;  // one module already on it
    }
    void fillLog() {
        for (uint32_t i = 1; i <= 30; ++i)
            client_.chatLog.push_back(chatLine(i, kChatBroadcast, "ORIN VALE",
                                               "a line on the companion " + std::to_string(i)));
        client_.chatLog.push_back(chatLine(31, kChatSquad, "KESTREL-7", "target locked"));
    }

    void open(const CompanionSize& size) {
        closeCompanionWindow(&client_, false);
        openedSize = size;
        ASSERT_TRUE(openCompanionWindow(&client_));
        ASSERT_TRUE(resizeCompanionTarget(&client_));
        ASSERT_EQ(client_.companion.clientWidth, size.width);
        ASSERT_EQ(client_.companion.clientHeight, size.height);
    }
    // Draws the companion window without presenting it and reads its back buffer.
    void draw(Frame& frame) {
        drawCompanionWindow(&client_, true);
        const CompanionDisplay& companion = client_.companion;
        ASSERT_TRUE(platform::bindWindowTarget(client_.device, companion.window, nullptr, nullptr));
        ASSERT_TRUE(testing::readTargetFrame(client_.device, companion.clientWidth,
                                             companion.clientHeight, frame));
        platform::bindWindowTarget(client_.device, client_.hwnd, nullptr, nullptr);
    }
    testing::Pixel at(const Frame& frame, float x, float y) const {
        const size_t i =
            (static_cast<size_t>(y) * client_.companion.clientWidth + static_cast<size_t>(x)) * 4;
        return {frame[i], frame[i + 1], frame[i + 2], frame[i + 3]};
    }
    // How many distinct colours a rectangle of the frame holds, sampled on a grid.
    size_t colourCount(const Frame& frame, const UiRect& r) const {
        std::vector<uint32_t> seen;
        for (int j = 1; j < 24; ++j)
            for (int i = 1; i < 24; ++i) {
                const testing::Pixel p =
                    at(frame, r.x + r.width * i / 24.0f, r.y + r.height * j / 24.0f);
                seen.push_back(p[0] << 16 | p[1] << 8 | p[2]);
            }
        std::sort(seen.begin(), seen.end());
        return static_cast<size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
    }
    // Appends a frame to the page, which is as wide as the widest window.
    static void appendToPage(std::vector<uint8_t>& page, const Frame& frame, int width) {
        const size_t pageRow = static_cast<size_t>(kLarge.width) * 4;
        for (size_t row = 0; row < frame.size() / (static_cast<size_t>(width) * 4); ++row) {
            const size_t at = page.size();
            page.resize(at + pageRow, 40);
            std::memcpy(page.data() + at, frame.data() + row * width * 4,
                        static_cast<size_t>(width) * 4);
        }
        page.resize(page.size() + pageRow * 8, 90);  // a grey rule between frames
    }
};

TEST_F(CompanionWindowPage, DrawsEveryCellAtTwoSizesAndSavesThePage) {
    std::vector<uint8_t> page;
    for (const CompanionSize& size : {kLarge, kSmall}) {
        open(size);
        if (HasFatalFailure()) return;
        // The pointer on the first module button shows its hint.
        const UiRect button = companionWeaponButtonRect(&client_, 0);
        client_.companion.mouseX = static_cast<int32_t>(button.x + button.width / 2);
        client_.companion.mouseY = static_cast<int32_t>(button.y + button.height / 2);
        client_.tracePasses = 1;
        client_.passTrace.clear();
        Frame frame;
        draw(frame);
        if (HasFatalFailure()) return;
        client_.tracePasses = 0;
        EXPECT_NE(std::find(client_.passTrace.begin(), client_.passTrace.end(),
                            std::string_view("liveViewRing")),
                  client_.passTrace.end())
            << size.name << ": the live view is drawn";

        client_.companionPass = 1;
        client_.clientWidth = size.width;
        client_.clientHeight = size.height;
        const CompanionCells cells = companionCells(&client_);
        const UiRect live = companionLiveViewRect(&client_);
        client_.companionPass = 0;
        client_.clientWidth = kMainWidth;
        client_.clientHeight = kMainHeight;
        // Each cell shows more than its fill: chart, NAV dial, the target's picture, the log.
        const UiRect liveUpper{live.x, live.y + 0.15f * live.height, live.width,
                               0.6f * live.height};
        for (const auto& [name, rect] :
             {std::pair{"chart", cells.chart}, std::pair{"nav", cells.nav},
              std::pair{"live view", liveUpper}, std::pair{"comms", cells.comms}})
            EXPECT_GT(colourCount(frame, rect), 6u) << size.name << ": " << name;
        // The title bar's colour at its left end, under no text.
        const UiRect title = subRect(cells.liveView, 0.012f, 0.02f, 0.015f, 0.09f);
        const testing::Pixel t = at(frame, title.x + title.width / 2, title.y + title.height / 2);
        EXPECT_LT(t[0], 30) << size.name;
        EXPECT_LT(t[2], 60) << size.name;
        appendToPage(page, frame, size.width);
    }

    // No target: the bottom-left cell says so and no live view is drawn.
    client_.selectedTarget = {};
    client_.tracePasses = 1;
    client_.passTrace.clear();
    Frame frame;
    draw(frame);
    EXPECT_EQ(std::find(client_.passTrace.begin(), client_.passTrace.end(),
                        std::string_view("liveViewRing")),
              client_.passTrace.end());
    appendToPage(page, frame, kSmall.width);

    // Out of the world: the placeholders only.
    client_.outOfWorld = 1;
    client_.frontScreen = 1;
    draw(frame);
    appendToPage(page, frame, kSmall.width);
    const int rows = static_cast<int>(page.size() / (static_cast<size_t>(kLarge.width) * 4));
    ASSERT_TRUE(platform::savePixelsPng(COMPANION_WINDOW_PAGE, page.data(), kLarge.width, rows));
}

TEST_F(CompanionWindowPage, LiveViewOnlyForALockedTargetInRangeOutsideMapMode) {
    open(kSmall);
    if (HasFatalFailure()) return;
    const struct {
        const char* name;
        bool locked;
        float distance;
        uint8_t mapMode;
        bool liveView;
    } cases[] = {
        {"locked and near", true, 300.0f, 0, true},
        {"not locked", false, 300.0f, 0, false},
        {"beyond the detection range", true, 1.0e6f, 0, false},
        {"map mode", true, 300.0f, 1, false},
    };
    for (const auto& c : cases) {
        client_.lockedTargets.clear();
        if (c.locked) client_.lockedTargets.push_back(client_.selectedTarget);
        for (auto* list : {&client_.localContacts, &client_.serverContacts})
            (*list)[0].x = client_.entities[0].x + c.distance;
        client_.companion.chartOpen = c.mapMode;
        client_.tracePasses = 1;
        client_.passTrace.clear();
        drawCompanionWindow(&client_, true);
        client_.tracePasses = 0;
        const bool drawn = std::find(client_.passTrace.begin(), client_.passTrace.end(),
                                     std::string_view("liveViewRing")) != client_.passTrace.end();
        EXPECT_EQ(drawn, c.liveView) << c.name;
    }
}

TEST_F(CompanionWindowPage, LeavesTheMainWindowAndTheRandomSequenceAsTheyWere) {
    open(kLarge);
    if (HasFatalFailure()) return;
    client_.mouseX = 321;
    client_.mouseY = 123;
    client_.companion.mouseX = 900;
    client_.companion.mouseY = 700;
    // A main frame on the back buffer, and the sequence somewhere along.
    drawOverBackground([] {});
    std::vector<uint8_t> before;
    ASSERT_TRUE(testing::readTargetFrame(client_.device, kMainWidth, kMainHeight, before));
    client_.rng.discard(17);
    const std::mt19937 rngBefore = client_.rng;

    drawCompanionWindow(&client_, true);

    EXPECT_TRUE(client_.rng == rngBefore);
    EXPECT_EQ(client_.clientWidth, kMainWidth);
    EXPECT_EQ(client_.clientHeight, kMainHeight);
    EXPECT_EQ(client_.mouseX, 321);
    EXPECT_EQ(client_.mouseY, 123);
    EXPECT_EQ(client_.companionPass, 0);
    EXPECT_EQ(client_.liveViewActive, 0);
    EXPECT_EQ(client_.drawTarget.window, nullptr);
    EXPECT_EQ(client_.drawTarget.texture, nullptr);
    std::vector<uint8_t> after;
    ASSERT_TRUE(testing::readTargetFrame(client_.device, kMainWidth, kMainHeight, after));
    EXPECT_TRUE(before == after) << "the main window's picture is untouched";
    // The main overlay is the main window's again: it still fits the main window.
    EXPECT_TRUE(client_.textOverlay.initialised());
}

TEST_F(CompanionWindowPage, AHiddenWindowIsNotDrawn) {
    open(kSmall);
    if (HasFatalFailure()) return;
    platform::showWindow(client_.companion.window, false);
    client_.tracePasses = 1;
    client_.passTrace.clear();
    const std::mt19937 rngBefore = client_.rng;
    drawCompanionWindow(&client_, false);
    EXPECT_TRUE(client_.passTrace.empty());
    EXPECT_TRUE(client_.rng == rngBefore);
    EXPECT_NE(client_.companion.window, nullptr);
}

}  // namespace
}  // namespace halcyra
