/*
 * Checks the companion display from its geometry up to its window and its chart. The layout and
 * weapon page tests need no real window: they set a client size or fit modules in a ModuleWorld
 * and compare the rectangles and lists that come back. The window tests share a fixture that
 * starts windowing on an offscreen driver and feeds the client a made-up monitor list, which a
 * test changes to imitate unplugging. Key and close messages are passed straight to the handler,
 * without an event loop. The last test swaps chart state between the two displays and back.
 */
#include "shell/companion/companion_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/window/window.h"
#include "shell/companion/companion_chart.h"
#include "shell/companion/companion_input.h"
#include "tests/sim_modules/module_fixture.h"

namespace halcyra {
namespace {

using platform::ScreenRect;

TEST(CompanionLayout, WindowSizeFromTheWorkArea) {
    // The expected window is at most 1360 x 800, cut down to the work area and centred in it. For
    // the wide monitor, x is -2560 + (2560 - 1360) / 2 = -1960 and y is (1400 - 800) / 2 = 300.
    // The small monitor is below both limits, so the window fills its work area.
    const struct {
        const char* name;
        ScreenRect work;
        ScreenRect expected;
    } cases[] = {
        {"1280x1024 with a 40-pixel taskbar", {1920, 0, 1280, 984}, {1920, 92, 1280, 800}},
        {"a wide monitor", {-2560, 0, 2560, 1400}, {-1960, 300, 1360, 800}},
        {"a small monitor", {0, 0, 1024, 700}, {0, 0, 1024, 700}},
    };
    for (const auto& c : cases) {
        const ScreenRect r = companionWindowRect(c.work);
        EXPECT_EQ(r.x, c.expected.x) << c.name;
        EXPECT_EQ(r.y, c.expected.y) << c.name;
        EXPECT_EQ(r.width, c.expected.width) << c.name;
        EXPECT_EQ(r.height, c.expected.height) << c.name;
    }
}

TEST(CompanionLayout, ViewAndPanelRectangles) {
    auto w = std::make_unique<testing::ModuleWorld>();
    GameClient& c = w->client;
    c.companion.clientWidth = 1280;
    c.companion.clientHeight = 720;
    const UiRect v = companionViewRect(&c);  // already 16:9: no margin
    EXPECT_FLOAT_EQ(v.x, 0);
    EXPECT_FLOAT_EQ(v.width, 1280);
    const UiRect live = companionLiveViewRect(&c);
    // p is the width shared by the panels and q the height of half their area: 1233.92 and 329.4
    // pixels here. The live view therefore starts near x 29.2, y 381.1, in the lower half, and is
    // about 604.6 wide.
    const float p = 0.964f * 1280;
    const float q = 0.915f * 720 / 2;
    EXPECT_NEAR(live.x, 0.018f * 1280 + 0.005f * p, 1e-3);
    EXPECT_NEAR(live.y, 0.065f * 720 + 1.015f * q, 1e-3);
    EXPECT_NEAR(live.width, 0.49f * p, 1e-3);
    const UiRect next = companionPageButtonRect(&c, true);
    const UiRect previous = companionPageButtonRect(&c, false);
    // Only the distance between the two buttons is checked, about 548 pixels, so moving both
    // together would not fail here.
    EXPECT_NEAR(next.x - previous.x, 0.935f * 0.475f * p, 1e-3);

    c.companion.clientWidth = 1280;
    c.companion.clientHeight = 1024;  // 4:3: a letterbox with the 12-pixel margin
    const UiRect tall = companionViewRect(&c);
    // The margin comes off both sides: 1280 - 2 x 12 = 1256. At 16:9 that width gives a height of
    // 706.5.
    EXPECT_FLOAT_EQ(tall.x, 12);
    EXPECT_FLOAT_EQ(tall.width, 1256);
    EXPECT_NEAR(tall.height, 1256 * 9.0f / 16.0f, 1e-3);
}

TEST(CompanionWeapons, PagesOfEight) {
    auto w = std::make_unique<testing::ModuleWorld>(19);
    GameClient& c = w->client;
    for (size_t s = 0; s < 9; ++s)
        w->fit(s + 1, kind::CadencePulseCannon);
    // The list still has nine entries with this module in slot 0, so its kind is left out. The
    // cannons sit in slots 1 to 9: eight fill the first page and slot 9 is alone on the second.
    w->fit(0, kind::EmpI);
    EXPECT_EQ(companionModuleList(&c).size(), 9u);
    EXPECT_EQ(companionModulePage(&c, 0).size(), 8u);
    EXPECT_EQ(companionModulePage(&c, 1), (std::vector<int32_t>{9}));
    EXPECT_EQ(companionModulePage(&c, 7), (std::vector<int32_t>{9}));  // clamped
    EXPECT_EQ(companionPageCount(&c), 2);

    // The next-page button on the last page wraps to the first.
    const UiRect next = companionPageButtonRect(&c, true);
    const float x = next.x + next.width / 2;
    const float y = next.y + next.height / 2;
    // Two full clicks on the same spot: the first goes from page 0 to page 1, the second wraps
    // back to 0. The page is checked after the release, since a click needs both messages.
    for (int expected : {1, 0}) {
        companionMouse(&c, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, x, y);
        companionMouse(&c, platform::WM_LBUTTONUP, 0, x, y);
        EXPECT_EQ(c.companion.weaponPage, expected);
    }
    // A release away from the pressed button does nothing.
    companionMouse(&c, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, x, y);
    companionMouse(&c, platform::WM_LBUTTONUP, 0, 1, 1);
    EXPECT_EQ(c.companion.weaponPage, 0);
    // The stray release must also forget the pressed button, or a later release over it could
    // count as a click.
    EXPECT_EQ(c.companion.pressedControl, -1);
}

// Headless windows on SDL's offscreen driver, with the monitors the test names.
class CompanionWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The driver variable has to be set before windowing starts, because SDL reads it when its
        // video part is initialised.
        std::string error;
        ASSERT_TRUE(platform::initWindowing(&error)) << error;
        world = std::make_unique<testing::ModuleWorld>();
        // The lambda captures nothing and reads the static list each time it is called, so a test
        // changes the monitors by assigning to that list.
        client().companion.monitorQuery = [](const GameClient*) { return monitors; };
        // The list is static and outlives each fixture object, so it is reset here to keep one
        // test's monitors out of the next.
        monitors = twoMonitors();
    }
    void TearDown() override {
        // The window must go before windowing is shut down, and while the client that holds it
        // still exists.
        closeCompanionWindow(&client(), false);
        platform::shutdownWindowing();
        if (!settingsDir.empty()) std::filesystem::remove_all(settingsDir);
    }
    GameClient& client() { return world->client; }
    // Each entry gives the monitor's whole area, then its work area, 40 pixels shorter. The second
    // monitor begins at x 1920, where the first ends.
    static MonitorList twoMonitors() {
        MonitorList list;
        list.monitors.push_back({{0, 0, 1920, 1080}, {0, 0, 1920, 1040}});
        list.monitors.push_back({{1920, 0, 1280, 1024}, {1920, 0, 1280, 984}});
        return list;
    }
    static MonitorList oneMonitor() {
        MonitorList list;
        list.monitors.push_back({{0, 0, 1920, 1080}, {0, 0, 1920, 1040}});
        return list;
    }
    // A settings file that cannot be opened gives an empty text, so the searches for a setting in
    // it fail the test.
    std::string settingsText() {
        std::ifstream in(client().settingsPath);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void useSettingsFile() {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Tests that skip this method leave settingsDir empty, and TearDown then removes nothing.
        settingsDir =
            std::filesystem::temp_directory_path() / ("companion_" + std::to_string(::getpid()));
        client().settingsPath = settingsDir / "settings.cfg";
    }

    static inline MonitorList monitors;
    std::unique_ptr<testing::ModuleWorld> world;
    std::filesystem::path settingsDir;
};

TEST_F(CompanionWindow, OneMonitorRefusesAtOnce) {
    monitors = oneMonitor();
    EXPECT_FALSE(openCompanionWindow(&client()));
    EXPECT_EQ(client().companion.window, nullptr);
    // The direct open above only reports failure; the toggle must also tell the pilot and leave
    // the setting off.
    toggleCompanionDisplay(&client());
    EXPECT_EQ(client().noticeText, "SECOND DISPLAY UNAVAILABLE");
    EXPECT_FALSE(client().companion.companionWanted);
}

TEST_F(CompanionWindow, OpensSizedOnTheOtherMonitor) {
    for (int32_t mainIndex : {0, 1}) {
        monitors = twoMonitors();
        // Whichever monitor holds the main window, the companion must take the other one, so both
        // choices are tried.
        monitors.mainIndex = mainIndex;
        ASSERT_TRUE(openCompanionWindow(&client()));
        CompanionDisplay& companion = client().companion;
        ASSERT_NE(companion.window, nullptr);
        EXPECT_TRUE(companion.companionWanted);
        EXPECT_TRUE(companion.resizePending);
        EXPECT_TRUE(openCompanionWindow(&client()));  // already open
        // The other monitor's work area: 1280 x 800 on the second, 1360 x 800 on the first.
        EXPECT_EQ(companion.clientWidth, mainIndex == 0 ? 1280 : 1360);
        EXPECT_EQ(companion.clientHeight, 800);
        // Opening only marks the resize as pending; this call carries it out and clears the mark.
        EXPECT_TRUE(resizeCompanionTarget(&client()));
        EXPECT_FALSE(companion.resizePending);
        // Closing with true also withdraws the wish for a companion, unlike the unplugging in the
        // next test, which keeps it.
        closeCompanionWindow(&client(), true);
        EXPECT_EQ(companion.window, nullptr);
        EXPECT_FALSE(companion.companionWanted);
    }
}

TEST_F(CompanionWindow, MonitorRecountClosesAndReopens) {
    CompanionDisplay& companion = client().companion;
    companion.companionWanted = 1;
    companion.monitorRecountPending = 1;
    runCompanionDisplayDuties(&client());
    ASSERT_NE(companion.window, nullptr);
    EXPECT_EQ(companion.monitorCount, 2);

    monitors = oneMonitor();  // unplugged
    companion.monitorRecountPending = 1;
    runCompanionDisplayDuties(&client());
    EXPECT_EQ(companion.window, nullptr);
    // The wish survives the loss of the monitor. Without it the recount after plugging in again
    // would have no reason to reopen the window.
    EXPECT_TRUE(companion.companionWanted);

    monitors = twoMonitors();  // plugged in again
    companion.monitorRecountPending = 1;
    runCompanionDisplayDuties(&client());
    EXPECT_NE(companion.window, nullptr);
}

TEST_F(CompanionWindow, AFailedOpenIsNotRetried) {
    CompanionDisplay& companion = client().companion;
    companion.companionWanted = 1;
    monitors = twoMonitors();
    // Two monitors are still counted, but a work area of zero size leaves no room for a window, so
    // the open itself fails.
    monitors.monitors[1].workArea = {1920, 0, 0, 0};  // unreadable
    companion.monitorRecountPending = 1;
    runCompanionDisplayDuties(&client());
    EXPECT_EQ(companion.window, nullptr);
    EXPECT_TRUE(companion.companionOpenFailed);
    monitors = twoMonitors();
    // The monitors are good again but no new recount is requested, so the duties must not try to
    // open the window on every run.
    runCompanionDisplayDuties(&client());
    EXPECT_EQ(companion.window, nullptr);
}

TEST_F(CompanionWindow, CloseBoxTurnsTheSettingOff) {
    // Comes before the toggle, which saves the setting at once, so that the file is written in the
    // temporary folder.
    useSettingsFile();
    toggleCompanionDisplay(&client());
    ASSERT_NE(client().companion.window, nullptr);
    EXPECT_NE(settingsText().find("companion_enabled=1"), std::string::npos);
    // The close box must do more than remove the window: the setting is cleared in memory and in
    // the file, or the companion would come back at the next start.
    handleCompanionMessage(&client(), client().companion.window, platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(client().companion.window, nullptr);
    EXPECT_FALSE(client().companion.companionWanted);
    EXPECT_NE(settingsText().find("companion_enabled=0"), std::string::npos);
}

TEST_F(CompanionWindow, KeysOfItsOwn) {
    ASSERT_TRUE(openCompanionWindow(&client()));
    GameClient& c = client();
    platform::Window* window = c.companion.window;
    handleCompanionMessage(&c, window, platform::WM_KEYDOWN, platform::VK_F11, 0);
    EXPECT_TRUE(c.companion.fullScreen);
    // F11 sent to the companion must leave the main window's own full-screen state alone.
    EXPECT_FALSE(c.mainFullscreen);
    // Escape closes the comms line first, then leaves full screen.
    c.commsInputOpen = 1;
    handleCompanionMessage(&c, window, platform::WM_KEYDOWN, platform::VK_ESCAPE, 0);
    EXPECT_FALSE(c.commsInputOpen);
    EXPECT_TRUE(c.companion.fullScreen);
    handleCompanionMessage(&c, window, platform::WM_KEYDOWN, platform::VK_ESCAPE, 0);
    EXPECT_FALSE(c.companion.fullScreen);
    // Alt+Enter toggles it too; a repeat does not.
    handleCompanionMessage(&c, window, platform::WM_SYSKEYDOWN, platform::VK_RETURN, 0);
    EXPECT_TRUE(c.companion.fullScreen);
    // A held key sends repeats; if they counted, full screen would flip back and forth until the
    // key was released.
    handleCompanionMessage(&c, window, platform::WM_SYSKEYDOWN, platform::VK_RETURN,
                           platform::KF_REPEAT);
    EXPECT_TRUE(c.companion.fullScreen);
    // Enter opens the comms line in the world, not on the out-of-world screens.
    c.outOfWorld = 1;
    handleCompanionMessage(&c, window, platform::WM_KEYDOWN, platform::VK_RETURN, 0);
    EXPECT_FALSE(c.commsInputOpen);
    c.outOfWorld = 0;
    handleCompanionMessage(&c, window, platform::WM_KEYDOWN, platform::VK_RETURN, 0);
    EXPECT_TRUE(c.commsInputOpen);
    EXPECT_TRUE(c.swallowNextChar);
}

TEST_F(CompanionWindow, UsableOnlyInTheWorld) {
    ASSERT_TRUE(openCompanionWindow(&client()));
    platform::showWindow(client().companion.window, true);
    client().outOfWorld = 0;
    EXPECT_TRUE(isCompanionWindowUsable(&client()));
    client().outOfWorld = 1;
    EXPECT_FALSE(isCompanionWindowUsable(&client()));
    // Back in the world, so that the open chart alone makes the window unusable in the last check.
    client().outOfWorld = 0;
    client().companion.chartOpen = 1;
    EXPECT_FALSE(isCompanionWindowUsable(&client()));
}

}  // namespace
}  // namespace halcyra

namespace halcyra {
namespace {

// CompanionChartSwap exchanges the two displays' chart state for as long as it lives. Code that
// works on the client's ordinary chart fields then acts on the companion's, and the end of the
// scope puts the main display's values back.
TEST(CompanionChart, EachDisplayKeepsItsOwnChartState) {
    auto w = std::make_unique<testing::ModuleWorld>();
    GameClient& c = w->client;
    c.bookmarkNameText = "MAIN";
    c.bookmarkDialogOpen = 1;
    c.bookmarkEditorSlot = 3;
    c.zoneListPage = 2;
    c.selectedBookmarkSlot = 5;  // the waypoint's bookmark: the pilot's, on both displays
    c.chartTextField.focused = 1;
    c.headingPopup.shown = 1;
    c.headingPopup.headingDegrees = 90;
    // Only the name is set on the companion's side; the other values expected inside the swap,
    // such as editor slot -1 and page 0, are its defaults.
    c.companion.chart.bookmarkNameText = "SECOND";
    {
        CompanionChartSwap swap(&c);
        EXPECT_EQ(c.bookmarkNameText, "SECOND");
        EXPECT_EQ(c.bookmarkDialogOpen, 0);
        EXPECT_EQ(c.bookmarkEditorSlot, -1);
        EXPECT_EQ(c.zoneListPage, 0);
        EXPECT_EQ(c.selectedBookmarkSlot, 5);
        EXPECT_FALSE(c.chartTextField.focused);
        EXPECT_FALSE(c.headingPopup.shown);
        c.bookmarkNameText += "X";  // typed on the companion
        c.bookmarkEditorSlot = 7;
        c.headingPopup.headingDegrees = 270;
    }
    EXPECT_EQ(c.bookmarkNameText, "MAIN");
    EXPECT_EQ(c.bookmarkDialogOpen, 1);
    EXPECT_EQ(c.bookmarkEditorSlot, 3);
    EXPECT_EQ(c.zoneListPage, 2);
    // The edits made during the swap must be kept, not dropped: slot 7 has moved to the
    // companion's chart while the main display has its 3 again.
    EXPECT_EQ(c.companion.chart.bookmarkEditorSlot, 7);
    EXPECT_TRUE(c.chartTextField.focused);
    EXPECT_EQ(c.headingPopup.headingDegrees, 90);
    EXPECT_EQ(c.companion.chart.bookmarkNameText, "SECONDX");
    EXPECT_EQ(c.companion.chart.headingPopup.headingDegrees, 270);

    // A chart command on the companion leaves the main display's chart as it was.
    c.zoneChartOpen = 1;
    companionZoneMapCommand(&c, 0, 0, 0);  // 0 would close the chart
    EXPECT_TRUE(c.zoneChartOpen);
}

}  // namespace
}  // namespace halcyra
