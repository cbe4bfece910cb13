// The pilot guide on each of its pages and in each state of a rebinding, drawn over the
// deep-space background at 1280 x 720 and stacked into pilot_guide_page.png for people to look at:
// FLIGHT COMMANDS with the SECOND DISPLAY toggle; MODULE BINDINGS with every ability group and a
// row under the mouse; a row waiting for its key; a refused key; a ship with only the shields,
// no toggle, a shields key of 0 and upper-case texts.
#include <gtest/gtest.h>

#include <vector>

#include "client/game_client.h"
#include "hud/modules/module_bindings.h"
#include "hud/pilot_guide.h"
#include "platform/text/text_canvas.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/ui_layout.h"
#include "shell/routing/hotkey_rebind.h"
#include "shell/routing/module_hotkeys.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

using testing::Pixel;

class PilotGuidePage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        client_.outOfWorld = 0;
        client_.activeShipClass = 19;
        defaultModuleHotkeys(&client_.moduleHotkeys);
        client_.entities[0].alive = 1;
    }

    void fit(size_t slot, uint8_t kind) {
        ModuleSlot& s = client_.moduleSlots[slot];
        s = ModuleSlot{};
        s.kind = kind;
        s.quality = 70;
        s.present = 1;
    }

    void drawFrame() {
        drawOverBackground([&] { drawPilotGuide(&client_); });
    }
    // Draws one frame and appends its pixels to the page.
    void capture(std::vector<uint8_t>& page) {
        drawFrame();
        appendFrame(page);
    }

    static bool dark(const Pixel& p) { return testing::darkerThan(250)(p); }
    static bool amber(const Pixel& p) { return p[0] > 150 && p[1] > 70 && p[1] < 190 && p[2] < 90; }
    // The fill a bindings row has under the mouse or while it waits for its key.
    static bool litFill(const Pixel& p) {
        return p[0] < 16 && p[1] > 16 && p[1] < 36 && p[2] > 28 && p[2] < 48;
    }
    static bool plainFill(const Pixel& p) { return p[0] < 6 && p[1] < 12 && p[2] < 16; }
};

TEST_F(PilotGuidePage, DrawsEachPageAndEveryRebindingState) {
    constexpr int kFrames = 5;
    std::vector<uint8_t> page;
    page.reserve(kFrames * kFrameBytes);

    // 0: FLIGHT COMMANDS, two monitors, the mouse on the MODULE BINDINGS tab.
    client_.companion.monitorCount = 2;
    promptRebindModule(&client_);
    testing::pointMouseInto(&client_, pilotGuideTabRect(&client_, kGuideBindingsTabControl));
    capture(page);
    ASSERT_FALSE(HasFatalFailure());

    // 1: MODULE BINDINGS with every ability group (the EMP group twice), the companion display
    // chosen, the mouse on row 4.
    const uint8_t kinds[] = {0, 1, 2, 3, 6, 7, 12, 27, 28, 46, 50, 49};
    for (size_t s = 0; s < std::size(kinds); ++s)
        fit(s, kinds[s]);
    fit(12, kind::CadencePulseCannon);
    client_.companion.companionWanted = 1;
    runHotkeyGuideControl(&client_, kGuideBindingsTabControl);
    ASSERT_EQ(bindableModules(&client_).count, kMaxBindableEntries);
    testing::pointMouseInto(&client_, bindingRowRect(&client_, 4));
    capture(page);
    ASSERT_FALSE(HasFatalFailure());

    // 2: PHASE CLOAK (row 7) waits for its key; the mouse is away.
    client_.mouseX = 0;
    client_.mouseY = 0;
    runHotkeyGuideControl(&client_, kGuideFirstRowControl + 7);
    ASSERT_EQ(client_.hotkeyPrompt, "PRESS A NEW KEY FOR PHASE CLOAK");
    capture(page);
    ASSERT_FALSE(HasFatalFailure());

    // 3: a plain F-key is refused and the row still waits: the widest prompt.
    rebindModuleKeyWithShift(&client_, 114, false);
    ASSERT_EQ(client_.hotkeyPrompt, "USE AN AVAILABLE LETTER OR SHIFT+F1–F10");
    capture(page);
    ASSERT_FALSE(HasFatalFailure());

    // 4: a ship with no ability modules, one monitor, no shields key, upper-case texts.
    for (ModuleSlot& s : client_.moduleSlots)
        s.present = 0;
    client_.companion.monitorCount = 1;
    client_.companion.companionWanted = 0;
    client_.moduleHotkeys.codes[22] = 0;
    client_.hotkeyRebindSlot = -1;
    client_.hotkeyPrompt.clear();
    client_.textOverlay.uppercaseLabels = true;
    capture(page);
    client_.textOverlay.uppercaseLabels = false;
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(savePage(PILOT_GUIDE_PAGE, page));

    // The sheet is light parchment in the middle of the letterbox on every frame.
    const UiRect P = pilotGuidePanelRect(&client_);
    for (int frame = 0; frame < kFrames; ++frame) {
        const auto sheet = pixelOf(page, frame, P.x + 0.5f * P.width, P.y + 0.08f * P.height);
        EXPECT_GT(sheet[0] + sheet[1] + sheet[2], 360) << frame;
    }
    // FLIGHT COMMANDS writes its actions and key caps in dark ink.
    EXPECT_GT(countIn(page, 0, flightCommandActionRect(&client_, 0), dark), 40u);
    EXPECT_GT(countIn(page, 0, flightCommandKeyCapRect(&client_, 23), dark), 20u);

    // The row under the mouse, and the row waiting for its key, are lit; the others are not.
    // Sampled left of the icon, where only the fill shows.
    auto fillBeside = [&](int frame, int32_t row) {
        const UiRect r = bindingRowRect(&client_, row);
        return pixelOf(page, frame, r.x + 0.02f * r.width, r.y + 0.5f * r.height);
    };
    // (Row rectangles of frames 1-3 were laid out for twelve entries: five rows per column,
    // the same as for one entry.)
    EXPECT_TRUE(litFill(fillBeside(1, 4)));
    EXPECT_TRUE(plainFill(fillBeside(1, 3)));
    EXPECT_TRUE(litFill(fillBeside(2, 7)));
    EXPECT_TRUE(plainFill(fillBeside(2, 4)));
    EXPECT_TRUE(litFill(fillBeside(3, 7)));
    // Names are amber on the rows.
    const UiRect row0 = bindingRowRect(&client_, 0);
    EXPECT_GT(
        countIn(page, 1,
                {row0.x + 0.2f * row0.width, row0.y, 0.6f * row0.width, 0.5f * row0.height}, amber),
        15u);
    // Rows draw only for the entries listed: frame 4 has the shields row alone.
    EXPECT_TRUE(plainFill(fillBeside(4, 0)));
    const auto noRow = fillBeside(4, 1);
    EXPECT_GT(noRow[0] + noRow[1] + noRow[2], 250);
    // The prompt line is written on every bindings frame.
    const UiRect prompt{P.x + 0.035f * P.width, P.y + 0.83f * P.height, 0.6f * P.width,
                        0.038f * P.height};
    for (int frame : {1, 2, 3, 4})
        EXPECT_GT(countIn(page, frame, prompt, dark), 40u) << frame;
    // The SECOND DISPLAY toggle shows with two monitors and is not there with one.
    const UiRect toggle = pilotGuideTabRect(&client_, kGuideSecondDisplayControl);
    const UiRect toggleMiddle{toggle.x + 0.05f * toggle.width, toggle.y + 0.1f * toggle.height,
                              0.9f * toggle.width, 0.8f * toggle.height};
    EXPECT_GT(countIn(page, 0, toggleMiddle, dark), 500u);
    EXPECT_LT(countIn(page, 4, toggleMiddle, dark), 50u);
}

// A text that would not fit its box at the UI scale is drawn smaller, never cut or run into the
// key cap under it: the longest module name, the long caption and the flight commands' actions.
TEST_F(PilotGuidePage, LongTextsShrinkToTheirBoxes) {
    fit(0, 27);  // MAGNETIC FIELD MINE DEPLOYMENT UNIT
    promptRebindModule(&client_);
    for (bool flightPage : {false, true}) {
        SCOPED_TRACE(flightPage ? "flight commands" : "module bindings");
        client_.pilotGuideFlightTab = flightPage ? 1 : 0;
        client_.textOverlay.clear();
        flushAllLayers(&client_);
        drawPilotGuide(&client_);
        size_t shrunk = 0;
        for (const TextItem& t : client_.textOverlay.queuedTexts()) {
            if (t.wrap || t.fitted) continue;
            const TextOverlay& o = client_.textOverlay;
            EXPECT_LE(o.measureTextWidth(t.text, t.style, t.scale), t.rect.width + 0.5f) << t.text;
            EXPECT_LE(o.measureWrappedHeight(t.text, 1.0e6f, t.style, t.scale),
                      t.rect.height + 0.5f)
                << t.text;
            shrunk += t.scale < uiScale(&client_);
        }
        EXPECT_GT(shrunk, 0u);
        client_.textOverlay.clear();
    }
}

TEST_F(PilotGuidePage, AClosedGuideDrawsNothing) {
    clear(0.0f, 0.0f, 0.0f);
    client_.pilotGuideOpen = 0;
    drawPilotGuide(&client_);
    flushAllLayers(&client_);
    const auto centre = pixel(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(testing::near(centre, 0, 0, 0));
}

TEST_F(PilotGuidePage, ARepeatedFrameAllocatesNothing) {
    const uint8_t kinds[] = {0, 1, 2, 3, 6, 7};
    for (size_t s = 0; s < std::size(kinds); ++s)
        fit(s, kinds[s]);
    promptRebindModule(&client_);
    runHotkeyGuideControl(&client_, kGuideBindingsTabControl);
    runHotkeyGuideControl(&client_, kGuideFirstRowControl + 2);
    testing::pointMouseInto(&client_, bindingRowRect(&client_, 4));
    drawFrame();
    drawFrame();
    const int64_t before = testing::heapAllocations();
    drawFrame();
    EXPECT_EQ(testing::heapAllocations() - before, 0);
    runHotkeyGuideControl(&client_, kGuideFlightTabControl);
    drawFrame();
    drawFrame();
    const int64_t flight = testing::heapAllocations();
    drawFrame();
    EXPECT_EQ(testing::heapAllocations() - flight, 0);
}

}  // namespace
}  // namespace halcyra
