// The zone status line's wording and colour in a layer zone of each security, a rift and an
// instance; its button state under the mouse; and its rectangle, which the flight HUD's hit test
// answers with control 29 exactly where it is drawn and only while the line is shown.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "client/game_client.h"
#include "hud/flight_hud_controls.h"
#include "hud/zone/zone_status_line.h"
#include "tests/hud_zone/zone_fixture.h"

namespace halcyra {
namespace {

// Puts one client in different zones and checks what the status line says, how its button reacts
// and where it can be clicked. The zone number, the rift depth and the held layout go in through
// placeInZone, zoneStatus condenses them, and the two text functions turn that status into words.
// The button state and the hit test are checked against the rectangle the line itself reports, so
// they follow the layout if it moves. Only one test pins the rectangle's position and size to
// numbers.
constexpr Color kGreen{0.3f, 1.0f, 0.62f, 1.0f};
constexpr Color kRed{1.0f, 0.32f, 0.22f, 1.0f};

class ZoneStatusLine : public ::testing::Test {
protected:
    GameClient client;
    // Must stay declared after client, because members are initialised in order of declaration and
    // this reference is taken from client.network.
    testing::NetworkClientAccess::State& net = testing::NetworkClientAccess::state(client.network);
    void SetUp() override { testing::enterZoneTestFlight(client); }
};

TEST_F(ZoneStatusLine, WordsAndColoursTheZoneByItsKind) {
    struct Case {
        std::string_view what;
        int32_t zone;
        uint8_t depth, maxDepth;
        std::string_view button;
        std::string_view tooltip;
        Color colour;
    };
    // A rift outranks its layer: zone 2 reads HOSTILE at depth 2 but CONTESTED at depth 0. Zones 7
    // and -1 fall outside the layers 0 to 6 on either side, and both read as an instance.
    const Case cases[] = {
        {"rift", 2, 2, 5, "HOSTILE",
         "RIFT \xC2\xB7 DEPTH 2/5 \xC2\xB7 CLICK TO OPEN MAP. HOSTILE RIFT \xC2\xB7 SQUAD "
         "PROTECTION APPLIES.",
         kRed},
        {"secure layer", 0, 0, 0, "SECURE \xE2\x80\xA2 1.1840 THz",
         "ANCHOR LAYER \xC2\xB7 CLICK TO OPEN MAP. NO PVP. FACTION NPC COMBAT IS AVAILABLE.",
         kGreen},
        {"contested layer", 2, 0, 0, "CONTESTED \xE2\x80\xA2 3.8470 THz",
         "EMBER LAYER \xC2\xB7 CLICK TO OPEN MAP. PVP AVAILABLE \xC2\xB7 SQUAD PROTECTION "
         "APPLIES.",
         kRed},
        {"fringe layer", 3, 0, 0, "FRINGE \xE2\x80\xA2 4.1135 THz",
         "DRIFT LAYER \xC2\xB7 CLICK TO OPEN MAP. PVP AVAILABLE \xC2\xB7 SQUAD PROTECTION "
         "APPLIES.",
         kRed},
        {"hostile layer", 5, 0, 0, "HOSTILE \xE2\x80\xA2 8.9065 THz",
         "NULL REACH LAYER \xC2\xB7 CLICK TO OPEN MAP. PVP AVAILABLE \xC2\xB7 SQUAD PROTECTION "
         "APPLIES.",
         kRed},
        {"last layer", 6, 0, 0, "SECURE \xE2\x80\xA2 1.1869 THz",
         "QIRK'S GRAVEYARD LAYER \xC2\xB7 CLICK TO OPEN MAP. NO PVP. FACTION NPC COMBAT IS "
         "AVAILABLE.",
         kGreen},
        {"instance", 7, 0, 0, "INSTANCE \xE2\x80\xA2 4.7220 THz",
         "INSTANCE LAYER \xC2\xB7 CLICK TO OPEN MAP. PVP AVAILABLE \xC2\xB7 SQUAD PROTECTION "
         "APPLIES.",
         kRed},
        {"negative zone", -1, 0, 0, "INSTANCE \xE2\x80\xA2 4.7220 THz",
         "INSTANCE LAYER \xC2\xB7 CLICK TO OPEN MAP. PVP AVAILABLE \xC2\xB7 SQUAD PROTECTION "
         "APPLIES.",
         kRed},
    };
    // The value counts ten-thousandths of a THz, so 47220 reads 4.7220. It appears in the two
    // instance rows, while the layer rows show frequencies of their own.
    net.currentLayerValue = 47220;
    // The same two strings are used for all cases, so the text functions must replace the old
    // contents. Appending would fail from the second row on.
    std::string button, tooltip;
    for (const Case& c : cases) {
        testing::placeInZone(client, c.zone, c.depth, c.maxDepth);
        const ZoneStatus s = zoneStatus(&client);
        zoneStatusButtonText(s, &button);
        zoneStatusTooltipText(s, &tooltip);
        EXPECT_EQ(button, c.button) << c.what;
        EXPECT_EQ(tooltip, c.tooltip) << c.what;
        // Red and green are enough to tell the two colours apart: 0.3 and 1.0 against 1.0 and
        // 0.32.
        EXPECT_EQ(s.colour.r, c.colour.r) << c.what;
        EXPECT_EQ(s.colour.g, c.colour.g) << c.what;
    }
}

// The depth alone does not make a rift. The layout must carry the id of the zone the client is in,
// or a depth left from another zone would be shown.
TEST_F(ZoneStatusLine, ARiftNeedsItsLayoutHeld) {
    testing::placeInZone(client, 2, 3, 4);
    net.zoneLayout.instanceId = testing::kChartZoneInstance + 1;  // a layout of another zone
    EXPECT_FALSE(zoneStatus(&client).rift);
    net.zoneLayout.instanceId = testing::kChartZoneInstance;
    EXPECT_TRUE(zoneStatus(&client).rift);
}

TEST_F(ZoneStatusLine, ShowsHoverAndPressOnlyUnderTheMouse) {
    const UiRect r = zoneStatusButtonRect(&client);
    // This gives x = 12.96, a width of 146.88 and a height of about 23.16 pixels.
    EXPECT_NEAR(r.x, 0.018f * 720.0f, 1e-3f);  // 1280 x 720: the HUD unit is the height
    EXPECT_NEAR(r.width, 0.204f * 720.0f, 1e-3f);
    EXPECT_NEAR(r.height, 0.03216f * 720.0f, 1e-3f);
    struct Case {
        float mx, my;
        int32_t pressed;
        ButtonState expected;
    };
    // A held button looks pressed only while the mouse is over it, and holding a different control
    // leaves it at hover.
    const Case cases[] = {
        {r.x + 5, r.y + 5, -1, ButtonState::Hover},
        {r.x + 5, r.y + 5, kHudZoneStatus, ButtonState::Pressed},
        {r.x + 5, r.y + 5, kHudFeedTab, ButtonState::Hover},
        {r.x + r.width + 2, r.y + 5, kHudZoneStatus, ButtonState::Normal},
        {r.x + 5, r.y + r.height + 2, -1, ButtonState::Normal},
    };
    for (const Case& c : cases) {
        // The cast drops the fraction, and the offsets allow for that: 2 pixels past the right
        // edge is 161.84, which becomes 161 and is still beyond 159.84.
        client.mouseX = static_cast<int32_t>(c.mx);
        client.mouseY = static_cast<int32_t>(c.my);
        client.pressedHudControl = c.pressed;
        EXPECT_EQ(zoneStatusButtonState(&client), c.expected) << c.mx << "," << c.my;
    }
}

TEST_F(ZoneStatusLine, TheHitTestAnswersForTheDrawnRectWhileTheLineIsShown) {
    const UiRect r = zoneStatusButtonRect(&client);
    // The corners are included, so the hit test must count points exactly on the edges as inside.
    const float inside[][2] = {
        {r.x, r.y}, {r.x + r.width, r.y + r.height}, {r.x + 0.5f * r.width, r.y + 0.5f * r.height}};
    for (const auto& p : inside)
        EXPECT_EQ(hitTestFlightHud(&client, p[0], p[1]), kHudZoneStatus);
    // Just outside, another control may answer, so the check excludes this one and does not ask
    // for none.
    EXPECT_NE(hitTestFlightHud(&client, r.x + r.width + 1.0f, r.y + 1.0f), kHudZoneStatus);
    EXPECT_NE(hitTestFlightHud(&client, r.x + 1.0f, r.y + r.height + 1.0f), kHudZoneStatus);
    struct Hidden {
        std::string_view what;
        // Lambdas without captures convert to this plain function pointer.
        void (*apply)(GameClient&);
    };
    const Hidden hidden[] = {
        {"zone transition", [](GameClient& c) { c.zoneTransitionState = 3; }},
        {"docked", [](GameClient& c) { c.docked = 1; }},
        {"layer map open", [](GameClient& c) { c.astronavOpen = 1; }},
    };
    for (const Hidden& h : hidden) {
        // A new client for each reason, so that one hidden state cannot mask the next. It has the
        // same client size, so the point from r still lies on the line's place.
        auto other = std::make_unique<GameClient>();
        testing::enterZoneTestFlight(*other);
        h.apply(*other);
        EXPECT_NE(hitTestFlightHud(other.get(), r.x + 5.0f, r.y + 5.0f), kHudZoneStatus) << h.what;
    }
}

}  // namespace
}  // namespace halcyra
