/*
 * Checks the module bar from the slots of a ship to what the pilot sees and hits: button places,
 * hotkey captions, state colours and tooltip rectangles. Each test builds a Ship, fits slots
 * through it and then passes its client to the functions under test, so the client is the only
 * state they share. An entry is a plain number: zero and up for a slot, 22 for the shields in the
 * hotkey table, with named constants for the bar's special buttons. Fitting has to come before the
 * layout is asked for, since the layout is worked out from the slots present at that moment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "client/game_client.h"
#include "hud/flight_hud_controls.h"
#include "hud/modules/module_bar_drawing.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "rules/ship_classes.h"
#include "shell/routing/module_hotkeys.h"
#include "sim/modules/module_bar.h"

namespace halcyra {
namespace {

constexpr uint8_t kPulse = kind::CadencePulseCannon;

// A living ship inside the world with a known hull and window size, the starting point for the
// tests here. The default hull 19 has 17 slots, so slot numbers from 17 up lie past its end.
struct Ship {
    GameClient client;
    explicit Ship(uint8_t hullClass = 19, int width = 1280, int height = 720) {
        client.clientWidth = width;
        client.clientHeight = height;
        client.outOfWorld = 0;
        client.activeShipClass = hullClass;
        client.entities[0].alive = 1;
    }
    // Clears the slot before filling it, so nothing from an earlier fitting remains. The slot
    // number is not checked against the hull, which lets a test put a module past the hull's last
    // slot on purpose.
    ModuleSlot& fit(size_t slot, uint8_t kind, uint8_t quality = 70) {
        ModuleSlot& s = client.moduleSlots[slot];
        s = ModuleSlot{};
        s.kind = kind;
        s.quality = quality;
        s.present = 1;
        return s;
    }
};

// Every button of the bar is hit at its centre and at its radius, by its own entry only, for
// hulls of different slot counts, window shapes and fittings; buttons never overlap.
TEST(ModuleBarLayout, EveryButtonIsHitAtItsOwnPlaceForEachHullAndWindow) {
    struct Case {
        const char* about;
        uint8_t hullClass;
        int width, height;
        std::vector<std::pair<size_t, uint8_t>> fitted;
        // Used only for the expected button radius; the layout itself is never told this number.
        size_t columns;
    } const cases[] = {
        {"a five-slot shuttle with one weapon", 20, 1280, 720, {{0, kPulse}, {1, 6}}, 6},
        {"a missile battleship fitted in all 17 slots",
         19,
         1280,
         720,
         {{0, kPulse},
          {1, kPulse},
          {2, kPulse},
          {3, kPulse},
          {4, kPulse},
          {5, 0},
          {6, 1},
          {7, 2},
          {8, 3},
          {9, 6},
          {10, 7},
          {11, 12},
          {12, 27},
          {13, 28},
          {14, 31},
          {15, 49},
          {16, kind::ReactiveArmor}},
         11},
        {"a weapon in slot 8 on a tall window", 19, 800, 1200, {{8, kPulse}, {2, 0}}, 9},
        {"a wide window", 7, 2560, 720, {{0, kind::MiningLasers}, {3, 7}}, 6},
    };
    // The radius is the smaller of two limits, as a share of the bar's width. The fixed one is
    // 0.21 * 0.19 / 0.5 = 0.0798 and the other is 0.44 / columns: 0.0733 for 6 columns, 0.0489 for
    // 9 and 0.04 for 11. The column limit therefore decides in each case of this table; the fixed
    // one would take over at 5 columns or fewer.
    for (const Case& c : cases) {
        Ship ship(c.hullClass, c.width, c.height);
        for (const auto& [slot, k] : c.fitted)
            ship.fit(slot, k);
        const ModuleBarLayout layout = groupModuleSlotsForBar(&ship.client);
        const UiRect bar = hudPanelRect(&ship.client, kModuleBarPanel);
        const float u = hudUnit(static_cast<float>(c.width), static_cast<float>(c.height));
        EXPECT_FLOAT_EQ(bar.width, 0.5f * u) << c.about;
        EXPECT_FLOAT_EQ(bar.y, static_cast<float>(c.height) - 0.208f * u) << c.about;
        EXPECT_NEAR(layout.buttonRadius,
                    std::min(0.21f * 0.19f / 0.5f, 0.44f / static_cast<float>(c.columns)), 1e-6f)
            << c.about;
        // The radius in pixels. It is a share of the bar's width in both directions, while a
        // button's centre is given as shares of width and height separately, so the two must not
        // be scaled alike.
        const float a = bar.width * layout.buttonRadius;
        for (const ModuleButton& b : layout.buttons) {
            const float cx = bar.x + bar.width * b.x, cy = bar.y + bar.height * b.y;
            EXPECT_EQ(hitTestModuleButton(&ship.client, cx, cy), b.code) << c.about;
            // Just inside the rim, so that rounding at the exact edge cannot decide the hit.
            EXPECT_EQ(hitTestModuleButton(&ship.client, cx, cy - 0.999f * a), b.code) << c.about;
            EXPECT_TRUE(rectContains(bar, cx - a, cy - a) && rectContains(bar, cx + a, cy + a))
                << c.about << ": button " << b.code << " lies inside the bar";
        }
        // Compares each button with the next one in the layout's order. Centres must be two radii
        // apart, less a thousandth of a pixel for rounding. Writing the bound as i + 1 < size
        // keeps an empty list from wrapping below zero.
        for (size_t i = 0; i + 1 < layout.buttons.size(); ++i) {
            const ModuleButton& p = layout.buttons[i];
            const ModuleButton& q = layout.buttons[i + 1];
            const float dx = bar.width * (q.x - p.x), dy = bar.height * (q.y - p.y);
            EXPECT_GE(std::sqrt(dx * dx + dy * dy), 2 * a - 1e-3f) << c.about;
        }
    }
}

TEST(HotkeyIndexForEntry, EachKindOfEntry) {
    Ship ship(19);
    ship.fit(0, kPulse);
    ship.fit(3, kind::MiningLasers);
    ship.fit(4, kind::PhaseCloak);
    ship.fit(5, kind::MissileFabricator);
    ship.fit(6, kind::ReactiveArmor);
    ship.fit(12, kPulse);
    ship.fit(18, kind::WarpDrive);  // past the hull's 17 slots
    // The index is a place in the hotkey table and not always the slot: the weapon in slot 0 and
    // the laser in slot 3 keep their slot number, but the cloak in slot 4 maps to 17. An entry
    // without a key gives -1 and an empty text, as do the weapon in slot 12, the fabricator, the
    // armour, the empty slot 1 and slot 18.
    struct Case {
        int32_t entry;
        int32_t index;
        const char* text;
    } const cases[] = {
        {22, 22, "H"}, {0, 0, "F1"}, {3, 3, "F4"}, {4, 17, "C"}, {5, -1, ""},  {6, -1, ""},
        {12, -1, ""},  {18, -1, ""}, {1, -1, ""},  {-4, -1, ""}, {-1, -1, ""}, {-2, -1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hotkeyIndexForEntry(&ship.client, c.entry), c.index) << c.entry;
        EXPECT_EQ(entryHotkeyText(&ship.client, c.entry), c.text) << c.entry;
    }
    // 17 is the cloak's index from the table above, so the binding goes there and not to slot 4. A
    // code joins the key with its modifier bits, and 0 means unbound.
    ship.client.moduleHotkeys.codes[17] = kHotkeyShift | 'K';
    EXPECT_EQ(entryHotkeyText(&ship.client, 4), "Shift+K") << "the pilot's own binding";
    ship.client.moduleHotkeys.codes[17] = 0;
    EXPECT_EQ(entryHotkeyText(&ship.client, 4), "") << "an unbound key has no cap";
}

TEST(ModuleButtonStateColour, StatesOfEachKindOfButton) {
    auto same = [](Color a, Color b) {
        return std::fabs(a.r - b.r) < 1e-5f && std::fabs(a.g - b.g) < 1e-5f &&
               std::fabs(a.b - b.b) < 1e-5f && std::fabs(a.a - b.a) < 1e-5f;
    };
    const Color green{0.3f, 1.0f, 0.62f, 1.0f}, amber{1.0f, 0.72f, 0.2f, 1.0f},
        red{1.0f, 0.32f, 0.22f, 1.0f}, blue{0.18f, 0.72f, 1.0f, 1.0f},
        muted{0.42f, 0.65f, 0.74f, 1.0f};
    // Each case changes one thing on a fresh ship with a weapon, a reactor and a mining laser in
    // slots 0 to 2. The cases with an empty setter show the defaults: shields start armed, and a
    // fitted module starts ready.
    struct Case {
        const char* about;
        void (*set)(Ship&);
        int32_t entry;
        Color expected;
    } const cases[] = {
        {"a ready module", [](Ship&) {}, 1, green},
        {"a cooling module", [](Ship& s) { s.client.slotCooldowns[1] = 4; }, 1, amber},
        {"a mining laser is a module", [](Ship&) {}, 2, green},
        {"shields armed", [](Ship&) {}, kModuleBarShieldsToggle, blue},
        {"shields arming", [](Ship& s) { s.client.shieldsAwaitingClearance = 1; },
         kModuleBarShieldsToggle, amber},
        {"shields off", [](Ship& s) { s.client.shieldsArmed = 0; }, kModuleBarShieldsToggle, red},
        {"the PASSIVE SYSTEMS button", [](Ship&) {}, kModuleBarPassiveSystems, muted},
    };
    for (const Case& c : cases) {
        Ship ship;
        ship.fit(0, kPulse);
        ship.fit(1, kind::OverchargeReactor);
        ship.fit(2, kind::MiningLasers);
        c.set(ship);
        EXPECT_TRUE(same(moduleButtonStateColour(&ship.client, c.entry), c.expected)) << c.about;
    }
}

TEST(WeaponStateColour, PulsesRedWhileEngagedAndSteelWhileIdle) {
    Ship ship;
    ship.fit(0, kPulse);
    ship.client.networkStarted = 1;  // the server runs the weapons
    ship.client.clientClock = 0.0f;  // sin 0: the pulse sits at 0.65 + 0.175
    // Brightness swings between 0.65 and 1.0 with the sine of six times the clock. At clock 0 the
    // sine is 0 and the factor is the middle, 0.825; at pi / 12 the sine is 1 and the factor
    // reaches 1.0, which is checked at the end.
    const float p = 0.825f;
    Color c = weaponStateColour(&ship.client, 0);
    EXPECT_NEAR(c.r, 0.78f * p, 1e-5f);
    EXPECT_FALSE(weaponEngagement(&ship.client, 0).engaged());

    // The pilot's request alone makes the weapon count as engaged and turns it red, while state
    // stays 0 until the server reports a target. Code that needs to know whether the weapon really
    // fires must therefore read state and not engaged().
    ship.client.slotRequestState[0] = 1;  // engaged, the server has not confirmed yet
    ship.client.slotRequestedTarget[0] = ContactRef{9, 0};
    EXPECT_EQ(weaponEngagement(&ship.client, 0).state, 0);
    EXPECT_TRUE(weaponEngagement(&ship.client, 0).engaged());
    c = weaponStateColour(&ship.client, 0);
    EXPECT_NEAR(c.r, 1.0f * p, 1e-5f);
    EXPECT_NEAR(c.g, 0.17f * p, 1e-5f);

    ship.client.weaponTargets[0] = ContactRef{9, 0};  // the server reports it firing
    EXPECT_EQ(weaponEngagement(&ship.client, 0).state, 1);
    EXPECT_EQ(weaponEngagement(&ship.client, 0).firing.id, 9u);
    ship.client.clientClock = 3.14159265f / 12;  // a quarter turn at 6 radians a second
    EXPECT_NEAR(weaponStateColour(&ship.client, 0).r, 1.0f, 1e-4f);
}

TEST(ModuleTooltipRect, AboveTheBarBySortOfEntry) {
    Ship ship;
    ship.fit(0, kPulse);
    ship.fit(1, kind::OverchargeReactor);
    // The sizes are multiples of the bar's own rectangle, so the tooltip scales with the window. A
    // weapon's box is 1.1 bar heights tall and ends 0.05 above the bar, while a module's is 2.1
    // tall.
    const UiRect b = hudPanelRect(&ship.client, kModuleBarPanel);
    const UiRect weapon = moduleTooltipRect(&ship.client, 0);
    EXPECT_FLOAT_EQ(weapon.height, 1.1f * b.height);
    EXPECT_FLOAT_EQ(weapon.y + weapon.height, b.y - 0.05f * b.height);
    EXPECT_FLOAT_EQ(weapon.width, 1.4f * b.width);
    EXPECT_FLOAT_EQ(moduleTooltipRect(&ship.client, 1).height, 2.1f * b.height);
    const UiRect shields = moduleTooltipRect(&ship.client, kModuleBarShieldsToggle);
    EXPECT_FLOAT_EQ(shields.y, b.y - 0.72f * b.height);
    EXPECT_FLOAT_EQ(shields.width, 1.3f * b.width);
    // A width of 0 is how an entry without a tooltip is reported.
    EXPECT_FLOAT_EQ(moduleTooltipRect(&ship.client, kModuleBarPassiveSystems).width, 0.0f);
    EXPECT_FLOAT_EQ(moduleTooltipRect(&ship.client, 5).width, 0.0f) << "an empty slot";
}

}  // namespace
}  // namespace halcyra
