// The main window's messages on the SHIP SYSTEMS page: a press holds the control, a slider
// follows the pointer and tells the server once on the release, and a click completes only over
// the control it was pressed on, once even when it was a double click.
#include <gtest/gtest.h>

#include <vector>

#include "net/wire/zone_action_codes.h"
#include "platform/window/window.h"
#include "shell/main_loop.h"
#include "shell/window_proc.h"
#include "tests/station_ship_systems/ship_systems_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;
using namespace platform;

// The value is read as four bytes from offset 16, so it ends just where the one-byte action code
// starts at 20.
constexpr size_t kZoneActionValue = 16;
constexpr size_t kZoneActionCode = 20;
// The marker's value is checked as well as its code, so another power priority action with a
// different value cannot pass for it.
constexpr uint32_t kMarkerMode = 1;

// The window procedure is handed no client and works on activeClient, so that pointer is set once
// the client is ready and cleared before the base fixture takes the client down.
struct ShipSystemsRouting : ShipSystemsClient {
    void SetUp() override {
        ShipSystemsClient::SetUp();
        activeClient = &client;
    }
    void TearDown() override {
        activeClient = nullptr;
        ShipSystemsClient::TearDown();
    }
    // The message carries whole pixels, so the fraction of a position is cut off and the pointer
    // can land up to a pixel short of the point asked for.
    void mouseAt(uint32_t message, float x, float y) {
        mainWindowProc(nullptr, message, 0,
                       makePointParam(static_cast<int>(x), static_cast<int>(y)));
    }
    // The middle is looked up at each call, because a control's place depends on the selection at
    // that moment.
    void mouse(uint32_t message, int32_t control) {
        mouseAt(message, midX(control), midY(control));
    }
};

TEST_F(ShipSystemsRouting, AClickActsOnlyWhenReleasedOverThePressedControl) {
    struct Case {
        const char* name;
        int32_t press;
        int32_t release;
        bool focusLost;
        int32_t system;
    };
    const Case cases[] = {
        {"REACTOR pressed and released", 2, 2, false, 2},
        {"REACTOR pressed, released on SHIELDS", 2, 4, false, -1},
        {"REACTOR pressed, the focus lost before the release", 2, 2, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the overview for each case: the first one ends on the REACTOR detail, where the
        // tiles are dead and the next press would hold nothing.
        client.shipSystemsSelection = {};
        mouse(WM_LBUTTONDOWN, c.press);
        EXPECT_EQ(client.shipSystemsPressed, c.press);
        // Losing the focus drops the hold, so the release that follows over the same tile
        // completes nothing and the selection stays at -1.
        if (c.focusLost) mainWindowProc(nullptr, WM_KILLFOCUS, 0, 0);
        mouse(WM_LBUTTONUP, c.release);
        EXPECT_EQ(client.shipSystemsPressed, -1);
        EXPECT_EQ(client.shipSystemsSelection.system, c.system);
    }
}

TEST_F(ShipSystemsRouting, OffThePageNothingIsHeld) {
    // The same REACTOR point that answers on page 1 must neither be held nor select anything here.
    client.stationPage = 0;
    mouse(WM_LBUTTONDOWN, 2);
    EXPECT_EQ(client.shipSystemsPressed, -1);
    mouse(WM_LBUTTONUP, 2);
    EXPECT_EQ(client.shipSystemsSelection.system, -1);
}

// A failed connection in SetUp is fatal, so the test body is skipped instead of running offline
// and reporting messages that could not have been sent.
struct OnlineRouting : ShipSystemsRouting {
    ServerLink link;
    void SetUp() override {
        ShipSystemsRouting::SetUp();
        ASSERT_TRUE(goOnline(link));
    }
    // A message sent after the ones a test expects not to see: once it arrived, anything sent
    // before it has too.
    std::vector<std::vector<uint8_t>> zoneActionsWithMarker(size_t expected) {
        client.network.sendZoneAction(kZoneActionPowerPriority, kMarkerMode);
        auto sent = link.received(MessageType::ZoneAction, expected + 1);
        EXPECT_EQ(sent.back()[kZoneActionCode], kZoneActionPowerPriority);
        EXPECT_EQ(u32At(sent.back(), kZoneActionValue), kMarkerMode);
        // Callers get only their own actions, so a size of 1 means one action besides the marker.
        sent.pop_back();
        return sent;
    }
};

TEST_F(OnlineRouting, ADraggedSliderSendsOnceOnTheRelease) {
    client.shipSystemsSelection.system = 4;  // SHIELDS: the shield slider is live
    const UiRect r = shipSystemsLayoutRect(&client, kShipSystemsShieldSlider);
    const float y = r.y + 0.5f * r.height;
    // The press sets the value at once, before any move: 0.2 of the width gives 20, the rounding
    // to whole percent absorbing the cut pixel.
    mouseAt(WM_LBUTTONDOWN, r.x + 0.2f * r.width, y);
    EXPECT_EQ(client.shipSystemsSelection.draggedSlider, kShipSystemsShieldSlider);
    EXPECT_EQ(client.powerPriority.shieldPriority, 20);
    mouseAt(WM_MOUSEMOVE, r.x + 0.9f * r.width, y + 200.0f);  // off the slider, still dragged
    EXPECT_EQ(client.powerPriority.shieldPriority, 90);
    // A pointer 50 pixels left of the start is held at 0 and does not wrap below it.
    mouseAt(WM_MOUSEMOVE, r.x - 50.0f, y);
    EXPECT_EQ(client.powerPriority.shieldPriority, 0);
    // The release applies its own position: the last move left 0, so the 50 can only come from
    // here.
    mouseAt(WM_LBUTTONUP, r.x + 0.5f * r.width, y);
    EXPECT_EQ(client.powerPriority.shieldPriority, 50);
    EXPECT_EQ(client.shipSystemsSelection.draggedSlider, -1);
    EXPECT_EQ(client.shipSystemsPressed, -1);
    // The right end would read 100 if the slider were still held.
    mouseAt(WM_MOUSEMOVE, r.x + r.width, y);
    EXPECT_EQ(client.powerPriority.shieldPriority, 50) << "the drag has ended";

    const auto sent = zoneActionsWithMarker(1);
    ASSERT_EQ(sent.size(), 1u) << "moves send nothing; the release sends once";
    EXPECT_EQ(sent[0][kZoneActionCode], kZoneActionShieldPower);
    EXPECT_EQ(u32At(sent[0], kZoneActionValue), 50u);
}

TEST_F(OnlineRouting, ADoubleClickOnFabricateRefitsOnce) {
    browse(2, 0, 1);
    carryCostOf(refitPreviewItem(&client));
    // Guards the test itself: on a dead button no click would send anything and the count below
    // would fail for the wrong reason.
    ASSERT_TRUE(isShipSystemsControlEnabled(&client, kShipSystemsFabricate));
    mouse(WM_LBUTTONDOWN, kShipSystemsFabricate);
    mouse(WM_LBUTTONUP, kShipSystemsFabricate);
    // Windows delivers the second press of a double click as this message in place of a
    // button-down, followed by its own button-up.
    mouse(WM_LBUTTONDBLCLK, kShipSystemsFabricate);
    mouse(WM_LBUTTONUP, kShipSystemsFabricate);
    // A later click while the refit waits for the ship result.
    mouse(WM_LBUTTONDOWN, kShipSystemsFabricate);
    mouse(WM_LBUTTONUP, kShipSystemsFabricate);

    const auto sent = zoneActionsWithMarker(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][kZoneActionCode], kZoneActionSystemRefit);
    // The value packs the choice into one number: system 2 times 40 plus tier 1 gives 81, and
    // variant 0 adds nothing here.
    EXPECT_EQ(u32At(sent[0], kZoneActionValue), 1u + 40u * 2u);
    // No ship result arrives in this test, so the refit stays pending and the later click ends in
    // the notice instead of a second message.
    EXPECT_EQ(client.pendingShipyardAction, kZoneActionSystemRefit);
    EXPECT_EQ(client.noticeText, "SHIPYARD ACTION ALREADY IN PROGRESS");
}

}  // namespace
}  // namespace halcyra
