// The TRAINING GROUNDS panel's buttons: when they can be used, how they look under the mouse, and
// that a click lands on the service whose button is drawn under it.
#include <gtest/gtest.h>

#include "hud/training/training_grounds_panel.h"
#include "render/ui/ui_layout.h"
#include "sim/station_steps/station_services.h"
#include "tests/hud_training/training_fixture.h"

namespace halcyra {
namespace {

using testing::TrainingClient;

// Checks the three service buttons of the training grounds panel, numbered 7 to 9, without drawing
// anything. The tests dock the client, place the mouse from the same rectangles the panel uses,
// and compare the state reported for a button with the service a click would choose. Mouse
// position and pressed service live on the client and carry over from one check to the next, so
// they have to be put back before a state without the mouse is read. Mouse positions are cut to
// whole pixels, as the client stores them as integers.
void pointAt(GameClient& client, float x, float y) {
    client.mouseX = static_cast<int32_t>(x);
    client.mouseY = static_cast<int32_t>(y);
}
void pointInto(GameClient& client, const UiRect& r) {
    pointAt(client, r.x + r.width / 2, r.y + r.height / 2);
}

// Each row after the first breaks a single condition, so each one is shown to disable all three
// buttons by itself.
TEST_F(TrainingClient, TheGroundsButtonsAreDisabledUnlessTheServicesCanBeUsed) {
    struct Case {
        const char* name;
        bool docked;
        bool structureInRange;
        uint32_t depotRequest;
        uint8_t shipStoreInFlight;
        uint8_t shipStoreConfirmed;
        ButtonState state;  // with the mouse away
    };
    const Case cases[] = {
        {"docked at the grounds", true, true, 0, 0, 0, ButtonState::Normal},
        {"not docked", false, true, 0, 0, 0, ButtonState::Disabled},
        {"no structure in range", true, false, 0, 0, 0, ButtonState::Disabled},
        {"a depot request awaits its answer", true, true, 7, 0, 0, ButtonState::Disabled},
        {"the ship is being stored", true, true, 0, 1, 0, ButtonState::Disabled},
        {"the ship store awaits its transfer", true, true, 0, 0, 1, ButtonState::Disabled},
    };
    for (const Case& c : cases) {
        // Docked afresh before the case's own changes are laid on top.
        dockAtGrounds();
        client.docked = c.docked;
        // Moves the ship 1000 units off the grounds while it still counts as docked, which
        // separates the range test from the docked flag.
        if (!c.structureInRange) client.entities[0].x += 1000.0f;
        client.depotRequestPending = c.depotRequest;
        client.hangarStoreInFlight = c.shipStoreInFlight;
        client.hangarStoreConfirmed = c.shipStoreConfirmed;
        for (int service = 7; service <= 9; ++service) {
            EXPECT_EQ(trainingGroundsButtonState(&client, service), c.state)
                << c.name << " service " << service;
            // A disabled button stays disabled under the mouse and pressed.
            pointInto(client, stationServiceRect(&client, service));
            client.depotPressedService = service;
            if (c.state == ButtonState::Disabled) {
                EXPECT_EQ(trainingGroundsButtonState(&client, service), ButtonState::Disabled)
                    << c.name << " service " << service;
            }
            // The press and the mouse are taken back because the next service is first read with
            // neither on it.
            client.depotPressedService = -1;
            pointAt(client, -100.0f, -100.0f);
        }
    }
}

// A press shows only on the service that was pressed: with 7 pressed and the mouse on 8, button 8
// is merely hovered, and moving the mouse to 7 shows 7 as pressed.
TEST_F(TrainingClient, AnEnabledButtonUnderTheMouseShowsHoveredOrPressed) {
    dockAtGrounds();
    pointInto(client, stationServiceRect(&client, 8));
    EXPECT_EQ(trainingGroundsButtonState(&client, 8), ButtonState::Hover);
    EXPECT_EQ(trainingGroundsButtonState(&client, 7), ButtonState::Normal);
    client.depotPressedService = 8;
    EXPECT_EQ(trainingGroundsButtonState(&client, 8), ButtonState::Pressed);
    client.depotPressedService = 7;
    EXPECT_EQ(trainingGroundsButtonState(&client, 8), ButtonState::Hover)
        << "another service was pressed";
    pointInto(client, stationServiceRect(&client, 7));
    EXPECT_EQ(trainingGroundsButtonState(&client, 7), ButtonState::Pressed);
}

// Wherever the mouse lights a button up, a click there is that button's service, and just
// outside it neither happens; at two window shapes, as the letterbox moves the buttons.
TEST_F(TrainingClient, AClickHitsTheButtonDrawnUnderIt) {
    struct Size {
        int32_t width, height;
    };
    // The first size is 16:9, the second is narrower for its height and the third wider, so the
    // letterbox leaves its margins in different places.
    for (const Size size : {Size{1280, 720}, Size{1000, 900}, Size{1920, 800}}) {
        client.clientWidth = size.width;
        client.clientHeight = size.height;
        dockAtGrounds();
        for (int service = 7; service <= 9; ++service) {
            const UiRect r = stationServiceRect(&client, service);
            // One pixel inside the edges leaves room for the cut to whole pixels: with an edge at
            // 100.6 the point 101.6 becomes 101, which is still inside.
            const float inX[] = {r.x + 1.0f, r.x + r.width / 2, r.x + r.width - 1.0f};
            const float inY[] = {r.y + 1.0f, r.y + r.height - 1.0f};
            for (float x : inX) {
                for (float y : inY) {
                    pointAt(client, x, y);
                    // The click gets the stored whole-pixel position, so it is judged at exactly
                    // the point the hover state was read from.
                    const float mx = static_cast<float>(client.mouseX);
                    const float my = static_cast<float>(client.mouseY);
                    EXPECT_EQ(trainingGroundsButtonState(&client, service), ButtonState::Hover)
                        << size.width << "x" << size.height << " service " << service;
                    EXPECT_EQ(handleStationServicesClick(&client, mx, my), service)
                        << size.width << "x" << size.height << " service " << service;
                }
            }
            // Three pixels to the left is outside even after the cut, and there the click must
            // report -1, meaning no service.
            pointAt(client, r.x - 3.0f, r.y + r.height / 2);
            EXPECT_EQ(trainingGroundsButtonState(&client, service), ButtonState::Normal);
            EXPECT_EQ(handleStationServicesClick(&client, r.x - 3.0f, r.y + r.height / 2), -1);
        }
    }
}

}  // namespace
}  // namespace halcyra
