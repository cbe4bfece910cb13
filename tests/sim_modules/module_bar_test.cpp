/*
 * Checks how the module bar turns fitted slots into buttons, where its passive-module list opens,
 * and which slot a hotkey reaches. The tests with a client build a ModuleWorld, fit kinds into
 * slots and read the result through the client that world owns. Button positions and radii come
 * back as fractions of the bar, so they are scaled by hudPanelRect before being compared with the
 * list or used to probe a point. The pixel numbers rest on a 1280 x 720 view.
 */
#include "sim/modules/module_bar.h"

#include <gtest/gtest.h>

#include <vector>

#include "module_fixture.h"
#include "render/ui/ui_layout.h"

namespace halcyra {
namespace {

using testing::ModuleWorld;

constexpr uint8_t kPulse = kind::CadencePulseCannon;
constexpr uint8_t kReactiveArmor = kind::ReactiveArmor;

// Keeps the order of layout.buttons: weapon slots first, then the lower row. Codes from 0 up are
// slot numbers; negative ones are buttons without a slot, such as -4 for the shields toggle.
std::vector<int32_t> codes(const ModuleBarLayout& layout) {
    std::vector<int32_t> out;
    for (const ModuleButton& b : layout.buttons)
        out.push_back(b.code);
    return out;
}

using Fitting = std::vector<std::pair<size_t, uint8_t>>;  // slot, kind

// Slots 0-8 hold nine different abilities, then the rest.
Fitting withNineAbilities(const Fitting& rest) {
    // All nine kinds have a key in the AbilityHotkeyIndex table below. `rest` has to use slots
    // from 9 on, since fitting a slot twice replaces its module.
    Fitting f{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 6}, {5, 7}, {6, 12}, {7, 27}, {8, 28}};
    f.insert(f.end(), rest.begin(), rest.end());
    return f;
}

struct FittingCase {
    const char* name;
    uint8_t hullClass;
    Fitting fitted;
    std::vector<int32_t> weaponSlots;
    std::vector<int32_t> lowerRow;
    std::vector<int32_t> passiveSlots;
    // The divisor of each button's x: at least 6, otherwise the larger of the lower row's length
    // and the highest weapon slot plus one. Weapons in 1 and 7 over a lower row of five give 8.
    size_t columns;
};

TEST(GroupModuleSlotsForBar, RowsAndColumnsOfFittings) {
    // The lower row runs abilities, fabricators, toggle (-4), passive button (-1), and the later
    // groups lose their place first. With nine abilities, one fabricator brings the row to ten and
    // shuts out the second fabricator and the toggle.
    const FittingCase cases[] = {
        {"weapons in 0 and 4 only", 19, {{0, kPulse}, {4, kPulse}}, {0, 4}, {-4}, {}, 6},
        {"an empty ship shows the shields toggle", 19, {}, {}, {-4}, {}, 6},
        {"mixed",
         19,
         {{1, kPulse},
          {7, kind::MiningLasers},
          {2, kind::WarpDrive},
          {3, kind::MissileFabricator},
          {4, kReactiveArmor},
          {0, kind::EmpI}},
         {1, 7},
         {0, 2, 3, -4, -1},
         {4},
         8},
        {"abilities before fabricators, in slot order",
         19,
         {{0, kind::SlugReplicator}, {5, kind::PhaseCloak}, {2, kind::EmpIII}},
         {},
         {2, 5, 0, -4},
         {},
         6},
        {"eleven abilities leave no room for the toggle or the passive button",
         19,
         withNineAbilities(
             {{9, 31}, {10, 46}, {11, kind::MissileFabricator}, {12, kReactiveArmor}}),
         {},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {12},
         11},
        {"nine abilities and two fabricators: one fabricator fits, no toggle",
         19,
         withNineAbilities({{9, kind::MissileFabricator}, {10, kind::SlugReplicator}}),
         {},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {},
         10},
        {"slots past the hull's slot count are not shown",
         1,
         {{2, kPulse}, {9, kPulse}},
         {2},
         {-4},
         {},
         6},
        {"a weapon in slot 9 widens the bar to 10 columns", 19, {{9, kPulse}}, {9}, {-4}, {}, 10},
    };
    for (const FittingCase& c : cases) {
        ModuleWorld w(c.hullClass);
        for (const auto& [slot, k] : c.fitted)
            w.fit(slot, k);
        const ModuleBarLayout layout = groupModuleSlotsForBar(&w.client);
        EXPECT_EQ(layout.weaponSlots, c.weaponSlots) << c.name;
        EXPECT_EQ(layout.lowerRow, c.lowerRow) << c.name;
        EXPECT_EQ(layout.passiveSlots, c.passiveSlots) << c.name;
        ASSERT_EQ(layout.buttons.size(), c.weaponSlots.size() + c.lowerRow.size()) << c.name;
        const float n = static_cast<float>(c.columns);
        // A weapon button stands in the column of its slot number, so gaps between slots stay:
        // slot 7 of 8 columns is at 7.5 / 8 = 0.9375.
        for (size_t i = 0; i < c.weaponSlots.size(); ++i)
            EXPECT_FLOAT_EQ(layout.buttons[i].x, (static_cast<float>(c.weaponSlots[i]) + 0.5f) / n)
                << c.name;
        // The lower row is packed from the left, whatever slot a button stands for: in the mixed
        // case slot 3 comes third and lands at 2.5 / 8 = 0.3125.
        for (size_t k = 0; k < c.lowerRow.size(); ++k)
            EXPECT_FLOAT_EQ(layout.buttons[c.weaponSlots.size() + k].x,
                            (static_cast<float>(k) + 0.5f) / n)
                << c.name;
    }
}

TEST(BuildModuleBarLayout, RadiusAndRowHeightsFollowTheBarShape) {
    // 1280 x 720: the bar is 360 x 136.8 at (12.96, 570.24).
    ModuleWorld w;
    const UiRect bar = hudPanelRect(&w.client, kModuleBarPanel);
    EXPECT_FLOAT_EQ(bar.x, 12.96f);
    EXPECT_FLOAT_EQ(bar.y, 720 - 136.8f - 12.96f);
    EXPECT_FLOAT_EQ(bar.width, 360);
    EXPECT_FLOAT_EQ(bar.height, 136.8f);
    const std::vector<int32_t> weapons{0};
    const std::vector<int32_t> lower{5, -4};
    const ModuleBarLayout six = buildModuleBarLayout(bar, weapons, lower, {});
    // The radius is a fraction of the bar's width. The columns allow 0.44 / 6 = 0.0733 and the
    // height 0.21 * 136.8 / 360 = 0.0798, so the smaller one is used.
    const float r = 0.44f / 6;  // narrower than the height allows
    EXPECT_FLOAT_EQ(six.buttonRadius, r);
    // The same 26.4 pixel radius as a fraction of the height, about 0.193. With the extra 0.03 the
    // rows are centred at about 0.277 and 0.723, so their buttons never touch.
    const float c = 360 * r / 136.8f;
    EXPECT_FLOAT_EQ(six.buttons[0].y, 0.5f - c - 0.03f);
    EXPECT_FLOAT_EQ(six.buttons[1].y, 0.5f + c + 0.03f);
    EXPECT_EQ(codes(six), (std::vector<int32_t>{0, 5, -4}));
    // A flat bar: the height limits the radius.
    const ModuleBarLayout flat = buildModuleBarLayout(UiRect{0, 0, 1000, 100}, weapons, lower, {});
    EXPECT_FLOAT_EQ(flat.buttonRadius, 100 * 0.21f / 1000);
    // Passive slots add their button while there is room.
    const std::vector<int32_t> passive{7};
    EXPECT_EQ(buildModuleBarLayout(bar, {}, lower, passive).lowerRow,
              (std::vector<int32_t>{5, -4, -1}));
    // A degenerate bar still gives finite positions.
    const ModuleBarLayout none = buildModuleBarLayout(UiRect{}, weapons, lower, {});
    for (const ModuleButton& b : none.buttons)
        EXPECT_TRUE(std::isfinite(b.x) && std::isfinite(b.y));
}

// 1280 x 720: the HUD unit is 720 and the bar's top lies at 720 - 136.8 - 12.96. Without fonts a
// card is only its margin of 0.032 units.
constexpr float kUnit = 720;
constexpr float kBarTop = 720 - 0.19f * kUnit - 0.018f * kUnit;
constexpr float kCardHeight = 0.032f * kUnit;
constexpr float kListChrome = 0.092f * kUnit;

// Fits `count` passive modules (reactive armour) from slot 0 on.
void fitPassives(ModuleWorld& w, int count) {
    for (int i = 0; i < count; ++i)
        w.fit(static_cast<size_t>(i), kReactiveArmor);
}

TEST(ModuleBarPassiveList, TheCardListSitsOnTheBarAndShowsAtMostThreeCards) {
    struct Case {
        const char* about;
        int passives;
        int32_t scroll;
        int cards;
    } const cases[] = {
        {"no passive module: title and footer only", 0, 0, 0},
        {"two modules, two cards", 2, 0, 2},
        {"five modules from the top", 5, 0, 3},
        {"five modules scrolled past the end show the last three", 5, 9, 3},
        {"a negative scroll shows the first three", 5, -4, 3},
    };
    for (const Case& c : cases) {
        ModuleWorld w;
        fitPassives(w, c.passives);
        w.client.moduleBarScroll = c.scroll;
        const UiRect list = moduleBarRect(&w.client);
        // Three cards give 66.24 + 3 * 23.04 = 135.36 pixels. The bottom edge stays at 557.28,
        // which is 12.96 above the bar, so the list grows upwards and this one starts at 421.92.
        const float height = kListChrome + static_cast<float>(c.cards) * kCardHeight;
        EXPECT_FLOAT_EQ(list.x, 0.018f * kUnit) << c.about;
        EXPECT_FLOAT_EQ(list.width, 0.72f * kUnit) << c.about;
        EXPECT_NEAR(list.height, height, 1e-3f) << c.about;
        EXPECT_NEAR(list.y, kBarTop - 0.018f * kUnit - height, 1e-3f) << c.about;
        EXPECT_EQ(w.client.moduleBarScroll, c.scroll) << c.about << ": the rectangle only reads";
    }
    ModuleWorld w;
    EXPECT_FLOAT_EQ(moduleBarCardHeight(&w.client, 0), kCardHeight);
    EXPECT_FLOAT_EQ(moduleBarCardHeight(&w.client, 99), kCardHeight) << "a slot past the 22";
}

TEST(ModuleBarPassiveList, ShowsOnlyInFlightWithALiveShip) {
    // Each row after the first breaks one condition of a world that is otherwise visible. The
    // setter runs after the timer is set to 0.2, so the expired-timer row can put it back to 0.
    struct Case {
        const char* about;
        void (*set)(GameClient&);
        bool expected;
    } const cases[] = {
        {"the timer runs", [](GameClient&) {}, true},
        {"the timer ran out", [](GameClient& c) { c.moduleBarTimer = 0; }, false},
        {"out of the world", [](GameClient& c) { c.outOfWorld = 1; }, false},
        {"on the front screen", [](GameClient& c) { c.frontScreen = 1; }, false},
        {"docked", [](GameClient& c) { c.docked = 1; }, false},
        {"the ship panel is open", [](GameClient& c) { c.shipInfoOpen = 1; }, false},
        {"the comms input is open", [](GameClient& c) { c.commsInputOpen = 1; }, false},
        {"the pilot guide is open", [](GameClient& c) { c.pilotGuideOpen = 1; }, false},
        {"the Astronav is open", [](GameClient& c) { c.astronavOpen = 1; }, false},
        {"in the casino", [](GameClient& c) { c.inCasino = 1; }, false},
        {"the own ship is lost", [](GameClient& c) { c.entities[0].alive = 0; }, false},
    };
    for (const Case& c : cases) {
        ModuleWorld w;
        fitPassives(w, 1);
        w.client.moduleBarTimer = 0.2f;
        c.set(w.client);
        EXPECT_EQ(isModuleBarVisible(&w.client), c.expected) << c.about;
    }
}

TEST(ModuleBarPassiveList, TheCorridorRunsFromTheListDownToTheButton) {
    ModuleWorld w;
    fitPassives(w, 1);
    const ModuleBarLayout layout = groupModuleSlotsForBar(&w.client);
    const UiRect bar = hudPanelRect(&w.client, kModuleBarPanel);
    float cx = 0, cy = 0;
    // One armour module makes the lower row {-4, -1}, so the button is in the second of six
    // columns: cx = 12.96 + 360 * 0.25 = 102.96, and cy is about 669.14.
    for (const ModuleButton& b : layout.buttons)
        if (b.code == kModuleBarPassiveSystems) {
            cx = bar.x + bar.width * b.x;
            cy = bar.y + bar.height * b.y;
        }
    ASSERT_GT(cx, 0) << "one passive module gives the bar its PASSIVE SYSTEMS button";
    // The radius is a share of the width but is used in pixels both ways: the corridor spans x
    // 76.56 to 129.36 and y 557.28 to about 695.54.
    const float e = bar.width * layout.buttonRadius;
    const UiRect list = moduleBarRect(&w.client);
    const float bottom = list.y + list.height;
    // The edges count as inside, so the outside points lie half a pixel beyond them, far more than
    // float rounding at this size.
    struct Case {
        const char* about;
        float x, y;
        bool inside;
    } const cases[] = {
        {"at the list's bottom edge", cx, bottom, true},
        {"halfway down", cx, (bottom + cy) / 2, true},
        {"at the button's bottom", cx, cy + e, true},
        {"on the corridor's left edge", cx - e, cy, true},
        {"on its right edge", cx + e, cy, true},
        {"just right of it", cx + e + 0.5f, cy, false},
        {"just above the list's bottom edge", cx, bottom - 0.5f, false},
        {"just below the button", cx, cy + e + 0.5f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hitTestModuleBar(&w.client, c.x, c.y), c.inside) << c.about;

    ModuleWorld bare;
    EXPECT_FALSE(hitTestModuleBar(&bare.client, cx, cy)) << "no button, no corridor";
}

TEST(AbilityHotkeyIndex, IndexOfEachKind) {
    // Indices 0 to 9 are the weapon slots' keys, so abilities start at 10. Kinds 46, 50 and 31
    // share key 10, which is why one press may have to choose between slots. Kinds without a key
    // give -1, as do 255 and -1.
    const struct {
        int kind;
        int32_t index;
    } cases[] = {{46, 10}, {50, 10}, {31, 10}, {28, 11}, {49, 12},  {7, 13}, {2, 14},
                 {3, 15},  {1, 16},  {12, 17}, {6, 18},  {27, 19},  {0, 20}, {16, -1},
                 {29, -1}, {13, -1}, {48, -1}, {10, -1}, {255, -1}, {-1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(abilityHotkeyIndex(c.kind), c.index) << c.kind;
}

TEST(ModuleSlotForHotkey, WeaponsTakeTheirSlotKeyAtOnce) {
    ModuleWorld w;
    w.fit(3, kPulse);
    w.fit(6, kind::MiningLasers);
    const auto& keys = w.client.moduleHotkeys.codes;
    // A weapon key's index is its slot number, and mining lasers take such a key too.
    EXPECT_EQ(moduleSlotForHotkey(&w.client, keys[3]), 3);
    EXPECT_EQ(moduleSlotForHotkey(&w.client, keys[6]), 6);
    EXPECT_EQ(moduleSlotForHotkey(&w.client, keys[4]), -1);
    EXPECT_EQ(moduleSlotHotkeyIndex(&w.client, 6), 6);
    w.fit(12, kPulse);  // a hardpoint past the ten weapon keys has none
    EXPECT_EQ(moduleSlotHotkeyIndex(&w.client, 12), -1);
    w.fit(4, kind::MissileFabricator);
    EXPECT_EQ(moduleSlotHotkeyIndex(&w.client, 4), -1);
}

TEST(ModuleSlotForHotkey, TheEmpKeyPrefersAReadyEmpIII) {
    ModuleWorld w;
    // The qualities favour EmpI, 100 against 35, so getting slot 5 shows that the kind ranks
    // before the quality.
    w.fit(2, kind::EmpI, 100);
    w.fit(5, kind::EmpIII, 35);
    const uint32_t key = w.client.moduleHotkeys.codes[10];
    EXPECT_EQ(moduleSlotForHotkey(&w.client, key), 5);
    w.client.slotCooldowns[5] = 1;
    EXPECT_EQ(moduleSlotForHotkey(&w.client, key), 2);
    w.fit(7, kind::EmpII, 35);
    EXPECT_EQ(moduleSlotForHotkey(&w.client, key), 7);
    // Nothing ready: the best of the unready ones still answers the key.
    w.own().capacitor = 0;
    // With an empty capacitor none of the three is ready, so the kind alone decides again and slot
    // 5 wins although it is also cooling down.
    EXPECT_EQ(moduleSlotForHotkey(&w.client, key), 5);
}

TEST(PressModuleHotkey, ActivatesTheChosenAbility) {
    ModuleWorld w;
    w.fit(2, kind::OverchargeReactor, 50);
    EXPECT_TRUE(pressModuleHotkey(&w.client, w.client.moduleHotkeys.codes[18]));
    EXPECT_FLOAT_EQ(w.client.overchargeTimer, 10);
    EXPECT_FALSE(pressModuleHotkey(&w.client, w.client.moduleHotkeys.codes[19]));
}

}  // namespace
}  // namespace halcyra
