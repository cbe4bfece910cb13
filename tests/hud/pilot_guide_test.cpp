/*
 * Checks the pilot guide from the outside: where its controls answer, how its two pages are laid
 * out, and how a module's key is chosen, saved, given up or reset. The tests start from a
 * GuideWorld with the guide already open and ask the layout functions for rectangles, then
 * hit-test points of them or click them through the flight HUD's press and release. Results are
 * read back from the client: the page shown, the entry waiting for a key, the prompt and the
 * hotkey codes. Binding rows and the reset button answer only on the bindings page, so tests that
 * use them switch to it first. Tests that save keys point settingsPath at a temporary folder
 * beforehand and delete it at the end.
 */
#include "hud/pilot_guide.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "client/text_field_edit.h"
#include "hud/flight_hud_controls.h"
#include "hud/modules/module_bindings.h"
#include "platform/window/window.h"
#include "render/ui/ui_layout.h"
#include "shell/routing/hotkey_rebind.h"
#include "shell/routing/hud_control_actions.h"
#include "shell/routing/module_hotkeys.h"
#include "sim/commands/input_panels.h"
#include "sim/commands/world_input.h"
#include "tests/sim_modules/module_fixture.h"

namespace halcyra {
namespace {

using testing::ModuleWorld;

constexpr uint8_t kRepairDroneBay = 7;

// Fitted: a cannon in slot 0, a phase cloak in slot 2, the repair drone bay in slot 5; the guide
// open on a window of the given size.
struct GuideWorld : ModuleWorld {
    GuideWorld(int32_t width, int32_t height) {
        client.clientWidth = width;
        client.clientHeight = height;
        fit(0, kind::CadencePulseCannon);
        fit(2, kind::PhaseCloak);
        fit(5, kRepairDroneBay);
        defaultModuleHotkeys(&client.moduleHotkeys);
        // Opens the guide on FLIGHT COMMANDS with no row chosen, so a test that clicks binding
        // rows has to change the page first.
        promptRebindModule(&client);
    }
    // A press and a release at the same point, as the mouse routing of the open guide gives them.
    void click(float x, float y) {
        // The press only records the control under the pointer. The release acts if it lands on
        // that same control, so one point for both completes the click.
        pressFlightHudControl(&client, x, y);
        releaseFlightHudControl(&client, x, y);
    }
    // Aims at the centre, which keeps the tests independent of the window's size.
    void click(const UiRect& r) { click(r.x + 0.5f * r.width, r.y + 0.5f * r.height); }
};

struct Size {
    int32_t width, height;
};
// Two 16:9 windows, one 4:3, and one taller than it is wide, so that neither side of the window is
// always the shorter one.
constexpr Size kSizes[] = {{1280, 720}, {1920, 1080}, {1024, 768}, {800, 1000}};

// Each control answers at its centre and on both corners of its rectangle.
void expectAnswersOver(const GameClient* c, const UiRect& r, int32_t code, const char* what) {
    EXPECT_EQ(pilotGuideControlAt(c, r.x + 0.5f * r.width, r.y + 0.5f * r.height), code) << what;
    EXPECT_EQ(pilotGuideControlAt(c, r.x, r.y), code) << what << " top left";
    // The far corner belongs to the control too. A half-open test, with x < r.x + r.width, would
    // fail here.
    EXPECT_EQ(pilotGuideControlAt(c, r.x + r.width, r.y + r.height), code)
        << what << " bottom right";
    // The hit test the window procedure uses gives the same code.
    EXPECT_EQ(hitTestFlightHud(c, r.x + 0.5f * r.width, r.y + 0.5f * r.height), code) << what;
}

TEST(PilotGuideControls, EachControlAnswersOverItsRectangle) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
        auto w = std::make_unique<GuideWorld>(size.width, size.height);
        GameClient& c = w->client;
        // With one monitor and no earlier choice the second display toggle is hidden and would
        // answer -1.
        c.companion.monitorCount = 2;
        // The reset button and the rows answer only on the bindings page.
        c.pilotGuideFlightTab = 0;
        expectAnswersOver(&c, pilotGuideTabRect(&c, kGuideFlightTabControl), kGuideFlightTabControl,
                          "flight tab");
        expectAnswersOver(&c, pilotGuideTabRect(&c, kGuideBindingsTabControl),
                          kGuideBindingsTabControl, "bindings tab");
        expectAnswersOver(&c, pilotGuideTabRect(&c, kGuideSecondDisplayControl),
                          kGuideSecondDisplayControl, "second display");
        expectAnswersOver(&c, pilotGuideCloseRect(&c), kGuideCloseControl, "close");
        expectAnswersOver(&c, resetDefaultsRect(&c), kGuideResetControl, "reset");
        // Three entries are bindable here: the shields, the cloak and the drone bay. The cannon in
        // slot 0 gets no row.
        for (int32_t i = 0; i < 3; ++i)
            expectAnswersOver(&c, bindingRowRect(&c, i), kGuideFirstRowControl + i, "row");

        // Beside the controls, and where a fourth row would be, nothing answers.
        const UiRect P = pilotGuidePanelRect(&c);
        // The layout returns a rectangle for a row that has no entry, so the hit test itself must
        // stop at the number of entries.
        const UiRect fourth = bindingRowRect(&c, 3);
        EXPECT_EQ(pilotGuideControlAt(&c, fourth.x + 1, fourth.y + 1), -1);
        EXPECT_EQ(pilotGuideControlAt(&c, P.x + 0.5f * P.width, P.y + 0.05f * P.height), -1);
        const UiRect close = pilotGuideCloseRect(&c);
        EXPECT_EQ(pilotGuideControlAt(&c, close.x - 1, close.y + 1), -1);
        EXPECT_EQ(pilotGuideControlAt(&c, close.x + close.width + 1, close.y + 1), -1);

        // The close button is a square in the panel's top right corner.
        EXPECT_FLOAT_EQ(close.width, close.height);
        EXPECT_GE(close.x, P.x + 0.5f * P.width);
        EXPECT_LE(close.x + close.width, P.x + P.width);
        EXPECT_GE(close.y, P.y);
    }
}

TEST(PilotGuideControls, RowsAndResetAnswerOnlyOnTheBindingsPage) {
    auto w = std::make_unique<GuideWorld>(1280, 720);
    GameClient& c = w->client;
    ASSERT_TRUE(c.pilotGuideFlightTab);
    // The rectangles are the same kind of answer on either page; it is the hit test that looks at
    // which page is shown.
    for (const UiRect& r : {resetDefaultsRect(&c), bindingRowRect(&c, 0), bindingRowRect(&c, 2)})
        EXPECT_EQ(pilotGuideControlAt(&c, r.x + 0.5f * r.width, r.y + 0.5f * r.height), -1);
    // Clicking RESET DEFAULTS's place on FLIGHT COMMANDS keeps a chosen key.
    c.moduleHotkeys.codes[17] = 'P';
    w->click(resetDefaultsRect(&c));
    EXPECT_EQ(c.moduleHotkeys.codes[17], uint32_t{'P'});
    // A reset leaves DEFAULT HOTKEYS RESTORED as the prompt, so an empty one shows that none ran.
    EXPECT_TRUE(c.hotkeyPrompt.empty());
}

TEST(PilotGuideControls, SecondDisplayToggleNeedsTwoMonitorsOrTheChoice) {
    const struct {
        const char* what;
        int32_t monitors;
        uint8_t wanted;
        bool shown;
    } cases[] = {
        {"one monitor, not chosen", 1, 0, false},
        {"two monitors", 2, 0, true},
        {"one monitor, chosen", 1, 1, true},
    };
    for (const auto& k : cases) {
        auto w = std::make_unique<GuideWorld>(1280, 720);
        GameClient& c = w->client;
        c.companion.monitorCount = k.monitors;
        c.companion.companionWanted = k.wanted;
        EXPECT_EQ(isSecondDisplayToggleShown(&c), k.shown) << k.what;
        // The rectangle can be asked for while the toggle is hidden, which lets the hidden case
        // probe the very place it would take.
        const UiRect r = pilotGuideTabRect(&c, kGuideSecondDisplayControl);
        EXPECT_EQ(pilotGuideControlAt(&c, r.x + 0.5f * r.width, r.y + 0.5f * r.height),
                  k.shown ? kGuideSecondDisplayControl : -1)
            << k.what;
    }
}

TEST(PilotGuideLayout, TwelveRowsFitFourLinesAboveThePrompt) {
    auto w = std::make_unique<GuideWorld>(1280, 720);
    GameClient& c = w->client;
    // Eleven modules go into slots 0 to 10, replacing the three that GuideWorld fitted. With the
    // shields entry they make twelve rows.
    const uint8_t kinds[] = {0, 1, 2, 3, 6, 7, 12, 27, 28, 46, 49};
    for (size_t s = 0; s < std::size(kinds); ++s)
        w->fit(s, kinds[s]);
    ASSERT_EQ(bindableModules(&c).count, kMaxBindableEntries);
    const UiRect P = pilotGuidePanelRect(&c);
    const float promptTop = P.y + 0.83f * P.height;
    for (int32_t i = 0; i < static_cast<int32_t>(kMaxBindableEntries); ++i) {
        const UiRect r = bindingRowRect(&c, i);
        EXPECT_LE(r.y + r.height, promptTop) << i;
        EXPECT_LE(r.x + r.width, P.x + P.width) << i;
        for (int32_t j = 0; j < i; ++j) {
            const UiRect o = bindingRowRect(&c, j);
            // Strictly greater on purpose: hit rectangles include their edges, so two rows that
            // merely touch would both claim the shared edge.
            const bool apart = r.x > o.x + o.width || o.x > r.x + r.width || r.y > o.y + o.height ||
                               o.y > r.y + r.height;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }
    // Five rows per column at least: the fourth line starts at 0.24 + 3 x 0.58 / 5 of the panel.
    EXPECT_NEAR(bindingRowRect(&c, 9).y, P.y + P.height * (0.24f + 3 * 0.116f), 0.01f);
}

TEST(PilotGuideLayout, KeyCapsGrowWithTheKeyAndStayInTheColumn) {
    auto w = std::make_unique<GuideWorld>(1280, 720);
    const GameClient& c = w->client;
    const UiRect P = pilotGuidePanelRect(&c);
    // The expected widths follow 0.025 + 0.011 for each byte of the key's text: 1 byte gives
    // 0.036, 8 bytes give 0.113 and 18 bytes give 0.223. Bytes count, not characters, so the six
    // characters of the F-key range are charged as eight.
    const struct {
        size_t row;
        float width;  // of the panel's width
    } cases[] = {
        {0, 0.223f},  // "DOUBLE-CLICK SPACE", 18 bytes
        {6, 0.036f},  // "D"
        {8, 0.113f},  // "F1–F10": the en dash takes three bytes
    };
    for (const auto& k : cases)
        EXPECT_NEAR(flightCommandKeyCapRect(&c, k.row).width / P.width, k.width, 1e-4f) << k.row;
    for (size_t row = 0; row < kFlightCommandCount; ++row) {
        const UiRect action = flightCommandActionRect(&c, row);
        const UiRect cap = flightCommandKeyCapRect(&c, row);
        // The columns start 0.48 of the panel's width apart, so a cap held to 0.44 stays narrower
        // than that step.
        EXPECT_LE(cap.width, 0.44f * P.width + 0.01f);
        EXPECT_FLOAT_EQ(cap.y, action.y + action.height);
        EXPECT_LE(cap.y + cap.height, P.y + 0.9f * P.height) << row;  // above the note
    }
    // Row 12 opens the second column.
    EXPECT_NEAR(flightCommandActionRect(&c, 12).x - flightCommandActionRect(&c, 0).x,
                0.48f * P.width, 0.01f);
    // Rows run down a column before the next one begins, so row 12 is level with row 0.
    EXPECT_EQ(flightCommandActionRect(&c, 12).y, flightCommandActionRect(&c, 0).y);
}

TEST(PilotGuideRebinding, SelectPressSaveAndEscape) {
    auto w = std::make_unique<GuideWorld>(1280, 720);
    GameClient& c = w->client;
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pilot_guide_" + std::to_string(::getpid()));
    // Has to be set before a key is chosen, because the choice is written to this path at once.
    // The test does not create the folder; saving must.
    c.settingsPath = dir / "settings.cfg";

    w->click(pilotGuideTabRect(&c, kGuideBindingsTabControl));
    ASSERT_FALSE(c.pilotGuideFlightTab);
    // The shields entry, 22, comes first and the slots follow in rising order. This order is what
    // ties row 1 to slot 2 below.
    ASSERT_EQ(listBindableModules(&c), (std::vector<int32_t>{22, 2, 5}));

    w->click(bindingRowRect(&c, 1));
    EXPECT_EQ(c.hotkeyRebindSlot, 2);
    EXPECT_EQ(c.hotkeyPrompt, "PRESS A NEW KEY FOR PHASE CLOAK");

    rebindModuleKeyWithShift(&c, 'P', false);
    // The entry chosen was slot 2, yet the key is stored at index 17: the key table is not indexed
    // by slot.
    EXPECT_EQ(c.moduleHotkeys.codes[17], uint32_t{'P'});
    EXPECT_EQ(c.hotkeyPrompt, "PHASE CLOAK ASSIGNED TO P");
    EXPECT_EQ(c.hotkeyRebindSlot, -1);
    std::ifstream saved(c.settingsPath);
    std::stringstream text;
    text << saved.rdbuf();
    // Searches for the setting as a part of the text, so other settings may stand in the same
    // file.
    EXPECT_NE(text.str().find("module_hotkeys=" + formatModuleHotkeys(c.moduleHotkeys)),
              std::string::npos);

    // The shields row waits for its key until Escape gives it up; the key stays as it was.
    w->click(bindingRowRect(&c, 0));
    EXPECT_EQ(c.hotkeyRebindSlot, kShieldsBindingEntry);
    EXPECT_EQ(c.hotkeyPrompt, "PRESS A NEW KEY FOR SHIELDS");
    rebindModuleKeyWithShift(&c, platform::VK_ESCAPE, false);
    EXPECT_EQ(c.hotkeyRebindSlot, -1);
    EXPECT_EQ(c.moduleHotkeys.codes[22], uint32_t{'H'});
    // Escape with an entry waiting gives up only that entry. With no row chosen it closes the
    // guide, as the next test shows.
    EXPECT_TRUE(c.pilotGuideOpen);
    std::filesystem::remove_all(dir);
}

TEST(PilotGuideRebinding, OpeningAndClosingStopAHeldThrust) {
    auto w = std::make_unique<GuideWorld>(1280, 720);
    GameClient& c = w->client;
    // GuideWorld starts with the guide open, so this comes first to let the loop begin with an
    // opening.
    cancelHotkeyRebind(&c);
    // The order matters: the second pass closes the guide that the first pass opened.
    for (bool open : {true, false}) {
        // The held flag in the client and the thrust of the ship itself are separate values, and
        // both must drop. They are set again in each pass because the first one clears them.
        c.thrustHeld = 1;
        w->own().thrust = 1;
        if (open)
            promptRebindModule(&c);
        else
            rebindModuleKeyWithShift(&c, platform::VK_ESCAPE, false);
        EXPECT_EQ(c.pilotGuideOpen, open ? 1 : 0);
        EXPECT_EQ(c.thrustHeld, 0) << open;
        EXPECT_EQ(w->own().thrust, 0) << open;
    }
}

TEST(PilotGuideRebinding, TabsResetAndClose) {
    auto w = std::make_unique<GuideWorld>(1920, 1080);
    GameClient& c = w->client;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("pilot_guide_reset_" + std::to_string(::getpid()));
    c.settingsPath = dir / "settings.cfg";
    w->click(pilotGuideTabRect(&c, kGuideBindingsTabControl));
    w->click(bindingRowRect(&c, 2));
    ASSERT_EQ(c.hotkeyRebindSlot, 5);

    // Switching to FLIGHT COMMANDS drops the selection.
    w->click(pilotGuideTabRect(&c, kGuideFlightTabControl));
    EXPECT_TRUE(c.pilotGuideFlightTab);
    EXPECT_EQ(c.hotkeyRebindSlot, -1);
    EXPECT_TRUE(c.hotkeyPrompt.empty());

    // A press on one row and a release on another does nothing.
    w->click(pilotGuideTabRect(&c, kGuideBindingsTabControl));
    const UiRect a = bindingRowRect(&c, 1);
    const UiRect b = bindingRowRect(&c, 2);
    pressFlightHudControl(&c, a.x + 2, a.y + 2);
    releaseFlightHudControl(&c, b.x + 2, b.y + 2);
    EXPECT_EQ(c.hotkeyRebindSlot, -1);
    // A release that misses still forgets the press, so a later release cannot complete it.
    EXPECT_EQ(c.pressedHudControl, -1);

    // Any key other than the default R will do here; without the change a reset could not be told
    // from no reset.
    c.moduleHotkeys.codes[13] = 'J';
    w->click(resetDefaultsRect(&c));
    EXPECT_EQ(c.moduleHotkeys.codes[13], uint32_t{'R'});
    EXPECT_EQ(c.hotkeyPrompt, "DEFAULT HOTKEYS RESTORED");
    // No key was assigned earlier in this test, so the file has to come from the reset.
    EXPECT_TRUE(std::filesystem::exists(c.settingsPath));

    w->click(pilotGuideCloseRect(&c));
    EXPECT_FALSE(c.pilotGuideOpen);
    // Closing also clears the message that the reset left behind.
    EXPECT_TRUE(c.hotkeyPrompt.empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace halcyra
