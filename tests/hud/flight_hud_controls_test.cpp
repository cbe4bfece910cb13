/*
 * Checks which flight HUD control answers at a point on the client area and what pressing and
 * releasing it does. Flight sets up an offline client with three modules; most tests take their
 * points from the layout functions themselves, so they test order and conditions more than fixed
 * pixels. hitTestFlightHud turns a point into a control code, the press stores that code in the
 * client, and the release acts only if its own point gives the same code. The guide's row
 * geometry, the search for a fitted module and the dock button's place near the surface casino are
 * covered as well.
 */
#include "hud/flight_hud_controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "client/game_client.h"
#include "hud/pilot_guide.h"
#include "render/camera.h"
#include "render/ui/panel_rects.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "shell/routing/hud_control_actions.h"
#include "sim/commands/world_input.h"
#include "sim/modules/module_bar.h"
#include "sim/travel/dock_buttons.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

constexpr uint8_t kPulse = kind::CadencePulseCannon;
constexpr uint8_t kReactiveArmor = kind::ReactiveArmor;

// A pilot flying offline at 1280 x 720 near the NEXUS, with a pulse cannon in slot 0, an
// OVERCHARGE REACTOR in slot 1 and a passive module in slot 2.
struct Flight {
    GameClient client;

    explicit Flight(int width = 1280, int height = 720) {
        client.clientWidth = width;
        client.clientHeight = height;
        client.outOfWorld = 0;
        client.frontScreen = 0;
        client.activeShipClass = 19;
        // Clears every entity first, so that entity 0, the pilot's own ship, is the only one
        // alive.
        for (ZoneEntity& e : client.entities)
            e.alive = 0;
        client.entities[0].alive = 1;
        client.entities[0].capacitor = 100;
        client.shipMaxima = ShipMaxima{200.0f, 200.0f, 100.0f};
        fit(0, kPulse);
        fit(1, kind::OverchargeReactor);
        fit(2, kReactiveArmor);
    }
    void fit(size_t slot, uint8_t kind) {
        ModuleSlot& s = client.moduleSlots[slot];
        // Resets the slot, so nothing of a module fitted earlier remains in the fields not set
        // below.
        s = ModuleSlot{};
        s.kind = kind;
        s.quality = 70;
        s.present = 1;
    }
    // The centre of the bar button of an entry.
    Vec2 button(int32_t code) const {
        // The layout gives button centres as fractions of the bar panel, so 0.5 is the panel's
        // middle at any window size.
        const ModuleBarLayout layout = groupModuleSlotsForBar(&client);
        const UiRect bar = hudPanelRect(&client, kModuleBarPanel);
        for (const ModuleButton& b : layout.buttons)
            if (b.code == code) return {bar.x + bar.width * b.x, bar.y + bar.height * b.y};
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and the test goes on with the point (0, 0).
        ADD_FAILURE() << "no button " << code;
        return {};
    }
    // The radius is a fraction of the panel's width, not its height.
    float buttonRadius() const {
        return hudPanelRect(&client, kModuleBarPanel).width *
               groupModuleSlotsForBar(&client).buttonRadius;
    }
    // Moves the NEXUS so that the dock button beside it is centred on a client point (the
    // camera is zoomed in far enough for the station to stay within docking range).
    void dockButtonAt(Vec2 p) {
        // Set before the conversions below, which have to use the final scale.
        client.cameraZoom = 12.0f;
        const ZoneEntity& own = client.entities[0];
        const float u = hudUnit(static_cast<float>(client.clientWidth),
                                static_cast<float>(client.clientHeight));
        // Only the height is used from this rectangle, so it does not matter that the station has
        // not been moved yet.
        const UiRect r = dockButtonRect(&client);
        const Vec2 ownOnScreen = worldToScreen(&client, WorldPoint{own.x, own.y});
        const float s = pixelsPerWorldUnit(&client);
        // Works back from the wanted button centre: the button's top edge lies 0.164 HUD units
        // below the station, so the station is that distance plus half the button's height above
        // p.
        const Vec2 site{p.x, p.y - 0.164f * u - r.height / 2};
        // Turns the offset from the own ship from pixels into world units. At 2 pixels per unit, a
        // site 100 pixels to the right lies 50 units away.
        client.nexusDockPoint =
            WorldPoint{own.x + (site.x - ownOnScreen.x) / s, own.y + (site.y - ownOnScreen.y) / s};
        // A failed assertion here leaves only this function; the calling test carries on with its
        // own checks.
        ASSERT_TRUE(dockButtonAvailable(&client));
        ASSERT_TRUE(rectContains(dockButtonRect(&client), p.x, p.y));
    }
    // Writes the online state straight into the client, so no server or connection is involved.
    void goOnline() {
        client.networkStarted = 1;
        testing::NetworkClientAccess::State& net =
            testing::NetworkClientAccess::state(client.network);
        net.connectionState = ConnectionState::NetOnline;
        net.zoneActive = 1;
    }
    int32_t at(Vec2 p) const { return hitTestFlightHud(&client, p.x, p.y); }
};

float unitOf(const GameClient& c) {
    return hudUnit(static_cast<float>(c.clientWidth), static_cast<float>(c.clientHeight));
}

Vec2 centreOf(const UiRect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Where two controls overlap, the one the HUD tests first answers: the dock button is moved
// over each of the others in turn.
TEST(HitTestFlightHud, OverlappingControlsAnswerInTheirOrder) {
    // point is a plain function pointer, so the lambdas cannot capture anything and get all they
    // need from the Flight passed in.
    struct Case {
        const char* about;
        bool online;
        Vec2 (*point)(const Flight&);
        int32_t expected;
    } const cases[] = {
        {"the online pilots part of the presence line wins over the dock button", true,
         [](const Flight& f) {
             const UiRect n = makeHudLayout(&f.client).boxRect(4);
             return Vec2{n.x + 0.75f * n.width, n.y + 0.84f * n.height};
         },
         kHudOnlinePilots},
        {"the comms input strip wins over the dock button", true,
         [](const Flight& f) {
             return centreOf(subRect(hudPanelRect(&f.client, 7), 0, 0.78f, 1, 0.22f));
         },
         kHudCommsInput},
        {"the open passive list wins over the dock button", false,
         [](const Flight& f) { return centreOf(moduleBarRect(&f.client)); }, kHudPassiveSystems},
        {"the zone status line wins over the dock button", false,
         [](const Flight& f) {
             const float u = unitOf(f.client);
             return Vec2{0.05f * u, 0.03f * u};
         },
         kHudZoneStatus},
        {"the feed tab wins over the dock button", false,
         [](const Flight& f) { return centreOf(systemFeedCollapsedRect(&f.client)); }, kHudFeedTab},
        {"the dock button wins over a module button", false,
         [](const Flight& f) { return f.button(kModuleBarShieldsToggle); }, kHudDockButton},
    };
    for (const Case& c : cases) {
        Flight f;
        if (c.online) f.goOnline();
        f.client.moduleBarTimer = 0.3f;  // the passive list is open
        // Computed after the online state and the passive list are set, since the controls' places
        // may depend on both. The dock button is then brought to the point, so every row has two
        // controls competing there.
        const Vec2 p = c.point(f);
        f.dockButtonAt(p);
        EXPECT_EQ(f.at(p), c.expected) << c.about;
    }
}

TEST(HitTestFlightHud, ModuleBarButtonsAnswerByEntry) {
    Flight f;
    // A button answers within a circle of this radius: 0.999 of it to the side still hits, half a
    // pixel beyond it does not.
    const float a = f.buttonRadius();
    const Vec2 weapon = f.button(0);
    const Vec2 shields = f.button(kModuleBarShieldsToggle);
    const Vec2 passive = f.button(kModuleBarPassiveSystems);
    // A module's control code is kHudFirstModuleButton plus its slot, so slot 1 gives the base
    // plus 1. The shields toggle and the passive button have codes of their own.
    struct Case {
        const char* about;
        Vec2 point;
        int32_t expected;
    } const cases[] = {
        {"the weapon in slot 0", weapon, kHudFirstModuleButton},
        {"the ability in slot 1", f.button(1), kHudFirstModuleButton + 1},
        {"the shields toggle", shields, kHudShieldsToggle},
        {"the PASSIVE SYSTEMS button", passive, kHudPassiveSystems},
        {"on a button's rim", {weapon.x + 0.999f * a, weapon.y}, kHudFirstModuleButton},
        {"just outside it", {weapon.x + a + 0.5f, weapon.y}, kHudNoControl},
        {"on the bar between the rows", {weapon.x, (weapon.y + shields.y) / 2}, kHudNoControl},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.at(c.point), c.expected) << c.about;
    // The bar's own hit test must agree with the HUD's at the same point, though it reports a miss
    // with a different constant.
    EXPECT_EQ(hitTestModuleButton(&f.client, weapon.x + a + 0.5f, weapon.y), kNoModuleButton);
}

TEST(HitTestFlightHud, GatesOfTheFlightHud) {
    // Each row is probed at a weapon button and at the zone status line. The lost ship is the only
    // row where the two differ, which shows that the bar has a condition the rest of the HUD does
    // not share.
    struct Case {
        const char* about;
        void (*set)(Flight&);
        int32_t onWeapon;
        int32_t onZoneStatus;
    } const cases[] = {
        {"in flight", [](Flight&) {}, kHudFirstModuleButton, kHudZoneStatus},
        {"a lost ship keeps the feed but not the bar",
         [](Flight& f) { f.client.entities[0].alive = 0; }, kHudNoControl, kHudZoneStatus},
        {"out of the world", [](Flight& f) { f.client.outOfWorld = 1; }, kHudNoControl,
         kHudNoControl},
        {"while the system is entered", [](Flight& f) { f.client.frontScreen = 1; }, kHudNoControl,
         kHudNoControl},
        {"docked", [](Flight& f) { f.client.docked = 1; }, kHudNoControl, kHudNoControl},
        {"with the cargo panel open", [](Flight& f) { f.client.shipInfoOpen = 1; }, kHudNoControl,
         kHudNoControl},
        {"in the casino", [](Flight& f) { f.client.inCasino = 1; }, kHudNoControl, kHudNoControl},
        {"with the Astronav open", [](Flight& f) { f.client.astronavOpen = 1; }, kHudNoControl,
         kHudNoControl},
        {"with the pilot guide open, even where it does not cover",
         [](Flight& f) { f.client.pilotGuideOpen = 1; }, kHudNoControl, kHudNoControl},
    };
    for (const Case& c : cases) {
        Flight f;
        // Taken before the row's state is applied, because the button is looked up in the layout
        // of a ship in normal flight.
        const Vec2 weapon = f.button(0);
        c.set(f);
        const float u = unitOf(f.client);
        EXPECT_EQ(f.at(weapon), c.onWeapon) << c.about;
        EXPECT_EQ(f.at({0.05f * u, 0.03f * u}), c.onZoneStatus) << c.about;
    }
}

TEST(HitTestFlightHud, PilotGuideControls) {
    Flight f;
    f.client.pilotGuideOpen = 1;
    f.client.pilotGuideFlightTab = 1;
    // All points are taken once, while some of these controls do not answer yet. The same points
    // are tried again after each change of state, so a different answer comes from the state and
    // not from a moved point.
    const Vec2 secondDisplay = centreOf(pilotGuideTabRect(&f.client, kGuideSecondDisplayControl));
    const Vec2 reset = centreOf(resetDefaultsRect(&f.client));
    const Vec2 row0 = centreOf(bindingRowRect(&f.client, 0));
    const Vec2 row1 = centreOf(bindingRowRect(&f.client, 1));
    EXPECT_EQ(f.at(centreOf(pilotGuideTabRect(&f.client, kGuideFlightTabControl))),
              kGuideFlightTabControl);
    EXPECT_EQ(f.at(centreOf(pilotGuideTabRect(&f.client, kGuideBindingsTabControl))),
              kGuideBindingsTabControl);
    EXPECT_EQ(f.at(centreOf(pilotGuideCloseRect(&f.client))), kGuideCloseControl);
    EXPECT_EQ(f.at(secondDisplay), kHudNoControl) << "one monitor, no companion display";
    EXPECT_EQ(f.at(reset), kHudNoControl) << "RESET DEFAULTS is on the bindings page";
    EXPECT_EQ(f.at(row0), kHudNoControl);

    f.client.companion.monitorCount = 2;
    EXPECT_EQ(f.at(secondDisplay), kGuideSecondDisplayControl);
    // Leaves the flight tab for the bindings page, the only one on which RESET DEFAULTS and the
    // rows answer.
    f.client.pilotGuideFlightTab = 0;
    EXPECT_EQ(f.at(reset), kGuideResetControl);
    // The shields entry and the reactor's group: two rows.
    EXPECT_EQ(f.at(row0), kGuideFirstRowControl);
    // The pulse cannon and the passive armour get no row, which is why three fitted modules plus
    // the shields make only two.
    EXPECT_EQ(f.at(row1), kGuideFirstRowControl + 1);
    EXPECT_EQ(f.at(centreOf(bindingRowRect(&f.client, 2))), kHudNoControl) << "no third entry";
}

TEST(BindingRowRect, FiveRowsOfThreeColumns) {
    Flight f;
    const UiRect p = pilotGuidePanelRect(&f.client);
    const UiRect l = letterboxRect(&f.client);
    EXPECT_FLOAT_EQ(p.x, l.x + 0.115f * l.width);
    EXPECT_FLOAT_EQ(p.height, 0.71f * l.height);
    // Entries run across the three columns before going down: 4 is 1 * 3 + 1. One line is 0.58 / 5
    // = 0.116 of the panel's height, of which 0.013 is the gap, leaving a row of 0.103.
    const UiRect r4 = bindingRowRect(&f.client, 4);  // column 1, line 1
    EXPECT_FLOAT_EQ(r4.x, p.x + p.width * (0.035f + 0.313f));
    EXPECT_FLOAT_EQ(r4.y, p.y + p.height * (0.24f + 0.58f / 5));
    EXPECT_FLOAT_EQ(r4.height, p.height * (0.58f / 5 - 0.013f));
    const UiRect close = pilotGuideCloseRect(&f.client);
    // The panel is 0.71 of the letterbox height, so the second term comes to about 0.032 of that
    // height and the first, 0.04, decides here.
    EXPECT_FLOAT_EQ(close.width, std::max(0.04f * l.height, 0.045f * p.height));
    // The margin to the panel's right edge is measured in panel heights, not widths.
    EXPECT_FLOAT_EQ(close.x + close.width, p.x + p.width - 0.022f * p.height);
}

TEST(HitTestFlightHud, ShipyardCategoriesOnlyOnTheDockedShipyardPage) {
    Flight f;
    f.client.docked = 1;
    f.client.stationPage = 5;
    const PanelLayout p = computePanelLayout(&f.client);
    const float content = p.contentBottom - p.contentTop;
    const float y = p.contentTop + 0.073f * content;
    for (int32_t i = 0; i < 3; ++i) {
        // The category centres start at 0.085 of the content width and are 0.18 apart, so the
        // third lies at 0.445.
        const float x = p.contentX + (0.18f * static_cast<float>(i) + 0.085f) * p.contentWidth;
        EXPECT_EQ(f.at({x, y}), kHudFirstShipyardCategory + i) << i;
    }
    const float first = p.contentX + 0.085f * p.contentWidth;
    f.client.itemMenuState = 0;
    EXPECT_EQ(f.at({first, y}), kHudNoControl) << "an open item menu";
    // Closes the item menu again, -1 meaning none is open, so that the next check can fail only
    // because of the page.
    f.client.itemMenuState = -1;
    f.client.stationPage = 4;
    EXPECT_EQ(f.at({first, y}), kHudNoControl) << "another station page";
}

// The press records the control; the release acts only on the same one.
TEST(ReleaseFlightHudControl, ActsOnlyWhenReleasedOnThePressedControl) {
    Flight f;
    const Vec2 shields = f.button(kModuleBarShieldsToggle);
    const Vec2 weapon = f.button(0);
    // The toggle is judged by this value changing, so the test needs the shields armed at the
    // start.
    ASSERT_EQ(f.client.shieldsArmed, 1);

    ASSERT_TRUE(pressFlightHudControl(&f.client, shields.x, shields.y));
    EXPECT_EQ(f.client.pressedHudControl, kHudShieldsToggle);
    // The release lands on a different, valid control. Neither of the two may act, and the
    // recorded press is cleared all the same, so it cannot pair with a later release.
    releaseFlightHudControl(&f.client, weapon.x, weapon.y);
    EXPECT_EQ(f.client.pressedHudControl, -1);
    EXPECT_EQ(f.client.shieldsArmed, 1) << "released elsewhere";

    ASSERT_TRUE(pressFlightHudControl(&f.client, shields.x, shields.y));
    releaseFlightHudControl(&f.client, shields.x, shields.y);
    EXPECT_EQ(f.client.shieldsArmed, 0) << "the shields toggle discharged them";

    // The reactor's button triggers it.
    const Vec2 reactor = f.button(1);
    ASSERT_TRUE(pressFlightHudControl(&f.client, reactor.x, reactor.y));
    releaseFlightHudControl(&f.client, reactor.x, reactor.y);
    EXPECT_GT(f.client.overchargeTimer, 0.0f);
}

TEST(FindFittedModule, FirstPresentSlotOfTheKind) {
    Flight f;
    EXPECT_EQ(findFittedModule(&f.client, kind::OverchargeReactor), &f.client.moduleSlots[1]);
    // A second reactor in a higher slot must not change the answer, because the search goes by
    // slot order.
    f.fit(5, kind::OverchargeReactor);
    EXPECT_EQ(findFittedModule(&f.client, kind::OverchargeReactor), &f.client.moduleSlots[1]);
    // The slot keeps its kind but no longer counts, so the search moves on to slot 5. A kind that
    // is fitted nowhere gives null.
    f.client.moduleSlots[1].present = 0;
    EXPECT_EQ(findFittedModule(&f.client, kind::OverchargeReactor), &f.client.moduleSlots[5]);
    EXPECT_EQ(findFittedModule(&f.client, kind::PhaseCloak), nullptr);
}

}  // namespace
}  // namespace halcyra

namespace halcyra {
namespace {

// Near the surface casino the dock button stands under the casino's own site, not under the
// chamber's casino point (another station, wherever it was last set).
TEST(DockButton, StandsUnderTheSurfaceCasinoSite) {
    Flight f;
    f.goOnline();
    testing::NetworkClientAccess::State& net =
        testing::NetworkClientAccess::state(f.client.network);
    net.zoneLayoutPresent = 1;
    net.zoneLayout.zoneClass = 2;
    net.zoneLayout.halfWidth = 5000.0f;
    net.zoneLayout.halfHeight = 5000.0f;
    ZoneSite casino;
    casino.kind = 18;
    // The ship is 120 units from the site's centre and so well inside its radius of 250, which
    // makes the dock button available.
    casino.x = f.client.entities[0].x + 120.0f;
    casino.y = f.client.entities[0].y;
    casino.radius = 250.0f;
    net.zoneLayout.sites.push_back(casino);
    // Both other dock points are put far from the ship, so a button found near it can only come
    // from the casino site in the zone layout.
    f.client.casinoPoint = WorldPoint{-40000.0f, 40000.0f};
    f.client.nexusDockPoint = WorldPoint{40000.0f, 40000.0f};
    ASSERT_TRUE(dockButtonAvailable(&f.client));
    const UiRect r = dockButtonRect(&f.client);
    const Vec2 site = worldToScreen(&f.client, WorldPoint{casino.x, casino.y});
    EXPECT_NEAR(r.x + r.width / 2, site.x, 1.0f);
    // Screen y grows downwards, so a larger y means that the button's top edge is below the site.
    EXPECT_GT(r.y, site.y);
}

}  // namespace
}  // namespace halcyra
