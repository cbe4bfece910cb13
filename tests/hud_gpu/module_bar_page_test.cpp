// The module bar of a fitted gunship in each of its states, drawn over the deep-space background
// at 1280 x 720 and stacked into module_bar_page.png for people to look at: everything ready with
// a weapon's tooltip; modules cooling down with their sweeps, an engaged weapon with its lock
// number and a module's tooltip; the shields arming with their tooltip; the shields off with the
// passive systems list open; and the pilot guide open for rebinding (new key caps, no tooltip).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "client/game_client.h"
#include "hud/flight_hud_controls.h"
#include "hud/modules/module_bar_drawing.h"
#include "platform/text/text_canvas.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "shell/routing/module_hotkeys.h"
#include "sim/modules/module_bar.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class ModuleBarPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        client_.outOfWorld = 0;
        client_.frontScreen = 0;
        client_.activeShipClass = 12;  // FALCHION: eleven slots
        client_.entities[0].alive = 1;
        client_.entities[0].capacitor = 100;
        // Three guns, a mining laser, five abilities and two passive systems.
        fit(0, kind::CadencePulseCannon, 92);
        fit(1, kind::CadencePulseCannon, 60);
        fit(2, 17, 75);  // VIPER MISSILE RACK
        fit(3, kind::MiningLasers, 50);
        fit(4, kind::OverchargeReactor, 80);
        fit(5, kind::WarpDrive, 45);
        fit(6, kind::PhaseCloak, 99);
        fit(7, kind::TargetingJammer, 66);
        fit(8, kind::EmpI, 40);
        fit(9, kind::ReactiveArmor, 70);
        fit(10, kind::SalvageConverter, 55);
        client_.lockedTargets = {ContactRef{31, 0}, ContactRef{32, 0}};
    }

    void fit(size_t slot, uint8_t kind, uint8_t quality) {
        ModuleSlot& s = client_.moduleSlots[slot];
        s = ModuleSlot{};
        s.kind = kind;
        s.quality = quality;
        s.present = 1;
        s.params.fill(50);
    }
    Vec2 button(int32_t code) {
        const ModuleBarLayout layout = groupModuleSlotsForBar(&client_);
        const UiRect bar = hudPanelRect(&client_, kModuleBarPanel);
        for (const ModuleButton& b : layout.buttons)
            if (b.code == code) return {bar.x + bar.width * b.x, bar.y + bar.height * b.y};
        ADD_FAILURE() << "no button " << code;
        return {};
    }
    void drawBar() {
        drawOverBackground([&] { drawModuleBar(&client_); });
    }
    // Draws one frame and appends its pixels to the page.
    void capture(std::vector<uint8_t>& page) {
        drawBar();
        appendFrame(page);
    }

    UiRect around(Vec2 c, float half) { return {c.x - half, c.y - half, 2 * half, 2 * half}; }
};

bool isAmber(const std::array<uint8_t, 4>& p) {
    return p[0] > 200 && p[1] > 120 && p[1] < 200 && p[2] < 90;
}
bool isGreen(const std::array<uint8_t, 4>& p) {
    return p[0] < 110 && p[1] > 200 && p[2] > 110 && p[2] < 190;
}
bool isRed(const std::array<uint8_t, 4>& p) {
    return p[0] > 200 && p[1] < 110 && p[2] < 90;
}
bool isBlue(const std::array<uint8_t, 4>& p) {
    return p[0] < 80 && p[1] > 140 && p[2] > 220;
}
bool isBright(const std::array<uint8_t, 4>& p) {
    return p[0] + p[1] + p[2] > 600;
}
// Text of any colour on the dark panel or the background.
bool isLit(const std::array<uint8_t, 4>& p) {
    return p[0] + p[1] + p[2] > 330;
}

TEST_F(ModuleBarPage, DrawsEveryStateOfTheBar) {
    constexpr int kFrames = 5;
    std::vector<uint8_t> page;
    page.reserve(kFrames * kFrameBytes);
    client_.clientClock = 0.4f;

    // Ready, the mouse on the first gun: its tooltip.
    testing::pointMouseAt(&client_, button(0));
    capture(page);
    ASSERT_FALSE(HasFatalFailure());

    // Cooling: the reactor, the jammer and the EMP cool down; gun 1 fires at lock 2; the mouse on
    // the reactor.
    client_.slotCooldowns[4] = 14.0f;
    client_.slotCooldowns[7] = 30.0f;
    client_.slotCooldowns[8] = 4.0f;
    client_.networkStarted = 1;
    client_.weaponTargets[1] = ContactRef{32, 0};
    client_.slotRequestState[0] = 1;
    client_.slotRequestedTarget[0] = ContactRef{31, 0};
    testing::pointMouseAt(&client_, button(4));
    capture(page);
    ASSERT_FALSE(HasFatalFailure());

    // Charging: the shields arming, the mouse on their toggle.
    client_.shieldsArmed = 1;
    client_.shieldsAwaitingClearance = 1;
    testing::pointMouseAt(&client_, button(kModuleBarShieldsToggle));
    capture(page);
    ASSERT_FALSE(HasFatalFailure());

    // Disabled: the shields off; the passive systems list open over the bar.
    client_.shieldsArmed = 0;
    client_.shieldsAwaitingClearance = 0;
    testing::pointMouseAt(&client_, button(kModuleBarPassiveSystems));
    capture(page);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(client_.moduleBarTimer, 0.0f) << "the pointer on its button keeps the list open";

    // Rebinding: the pilot guide is open, the pilot gave the guns and the cloak other keys; the
    // mouse on a gun shows no tooltip.
    client_.pilotGuideOpen = 1;
    client_.moduleBarTimer = 0.0f;
    client_.moduleHotkeys.codes[0] = '1';
    client_.moduleHotkeys.codes[1] = kHotkeyShift | '2';
    client_.moduleHotkeys.codes[17] = 'P';
    testing::pointMouseAt(&client_, button(0));
    capture(page);
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(savePage(MODULE_BAR_PAGE, page));

    const float a = hudPanelRect(&client_, kModuleBarPanel).width *
                    groupModuleSlotsForBar(&client_).buttonRadius;
    const UiRect weaponTip = moduleTooltipRect(&client_, 0);
    const UiRect moduleTip = moduleTooltipRect(&client_, 4);
    const UiRect shieldsTip = moduleTooltipRect(&client_, kModuleBarShieldsToggle);
    // Frame 0: ready modules ring green; the weapon's tooltip panel is filled and holds text.
    EXPECT_GT(countIn(page, 0, around(button(4), a), isGreen), 30u);
    EXPECT_GT(countIn(page, 0, weaponTip, isLit), 100u) << "the tooltip's texts";
    // Frame 1: the cooling reactor rings amber (its sweep); the reactor's tooltip is taller.
    EXPECT_GT(countIn(page, 1, around(button(4), a), isAmber), 30u);
    EXPECT_GT(countIn(page, 1, moduleTip, isGreen), 20u) << "its READY IN line";
    EXPECT_GT(countIn(page, 1, around(button(1), 0.5f * a), isBright), 20u) << "lock number 2";
    // Frame 2: arming shields ring amber and their tooltip is up.
    EXPECT_GT(countIn(page, 2, around(button(kModuleBarShieldsToggle), a), isAmber), 30u);
    EXPECT_GT(countIn(page, 2, shieldsTip, isBlue), 50u) << "SHIELDS ARMED · CLICK TO DISCHARGE";
    // Frame 3: shields off ring red; the list's title is amber above the bar.
    EXPECT_GT(countIn(page, 3, around(button(kModuleBarShieldsToggle), a), isRed), 30u);
    EXPECT_GT(countIn(page, 3, moduleBarRect(&client_), isAmber), 50u);
    // Frame 4: no tooltip while the pilot guide is open.
    EXPECT_LT(4 * countIn(page, 4, weaponTip, isLit), countIn(page, 0, weaponTip, isLit));
}

// Once warm, a bar that does not change allocates nothing, whatever the pointer rests on: nothing
// of the bar, a weapon (its tooltip), an ability module (its tooltip with the effect lines) or the
// PASSIVE SYSTEMS button (the list with its cards).
TEST_F(ModuleBarPage, AnUnchangedBarAllocatesNothing) {
    constexpr int32_t kAway = kNoModuleButton;
    const struct {
        const char* pointer;
        int32_t entry;
    } cases[] = {
        {"away", kAway},
        {"weapon", 0},
        {"ability module", 4},
        {"passive systems", kModuleBarPassiveSystems},
    };
    client_.slotCooldowns[4] = 14.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        client_.moduleBarTimer = 0.0f;
        testing::pointMouseAt(
            &client_, c.entry == kAway ? Vec2{kWidth / 2.0f, kHeight / 2.0f} : button(c.entry));
        for (int i = 0; i < 3; ++i)
            drawBar();
        EXPECT_EQ(client_.moduleBarTimer > 0.0f, c.entry == kModuleBarPassiveSystems);
        const int64_t before = testing::heapAllocations();
        drawBar();
        EXPECT_EQ(testing::heapAllocations() - before, 0);
    }
}

// The passive list lingers 0.32 s after the pointer left its button, and never opens on a ship
// without passive systems.
TEST_F(ModuleBarPage, ThePassiveListTimerFollowsThePointer) {
    testing::pointMouseAt(&client_, button(kModuleBarPassiveSystems));
    drawBar();
    EXPECT_FLOAT_EQ(client_.moduleBarTimer, 0.32f);
    testing::pointMouseAt(&client_, {kWidth / 2.0f, kHeight / 2.0f});
    client_.moduleBarTimer = 0.1f;
    drawBar();
    EXPECT_FLOAT_EQ(client_.moduleBarTimer, 0.1f) << "the frame step counts it down, not the bar";
    client_.moduleSlots[9].present = 0;
    client_.moduleSlots[10].present = 0;
    drawBar();
    EXPECT_FLOAT_EQ(client_.moduleBarTimer, 0.0f) << "no passive systems";
}

}  // namespace
}  // namespace halcyra
