#pragma once
// A screen's screenshot page: a client with a real GL device, its text overlay on the window and
// the texture catalogue loaded from the assets folder, which draws frames and stacks their pixels
// into one tall picture for people to look at. The test program defines HALCYRA_ASSETS_DIR.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/game_client.h"
#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "tests/support/overlay_page.h"

#ifndef HALCYRA_ASSETS_DIR
#error "a screenshot page test defines HALCYRA_ASSETS_DIR"
#endif

namespace halcyra::testing {

// Puts the mouse on a point, or at fractions of a rectangle's width and height inside it (its
// middle unless told).
inline void pointMouseAt(GameClient* client, Vec2 p) {
    client->mouseX = static_cast<int32_t>(p.x);
    client->mouseY = static_cast<int32_t>(p.y);
}
inline void pointMouseInto(GameClient* client, const UiRect& r, float u = 0.5f, float v = 0.5f) {
    pointMouseAt(client, {r.x + u * r.width, r.y + v * r.height});
}

template <int Width, int Height>
class ScreenPageTest : public OverlayClientTest<Width, Height> {
protected:
    using Base = OverlayClientTest<Width, Height>;

    void SetUp() override {
        Base::SetUp();
        if (::testing::Test::HasFatalFailure()) return;
        GameClient& c = this->client_;
        ASSERT_TRUE(loadTextureCatalog(&c, HALCYRA_ASSETS_DIR)) << c.startupError;
    }

    // In flight: out of the front end, the own ship alive, the pointer off the window and the
    // geometry batch at its full size, as the HUD's screens are drawn.
    void enterFlight() {
        GameClient& c = this->client_;
        c.geometryBatch.reserve(kGeometryBatchCapacity);
        c.outOfWorld = 0;
        c.frontScreen = 0;
        c.entities[0].alive = 1;
        c.mouseX = -100;
        c.mouseY = -100;
    }

    // Draws one frame as a screen over the deep-space background draws it.
    template <typename Draw>
    void drawOverBackground(Draw draw) {
        this->clear(0.0f, 0.0f, 0.0f);
        drawBackground(&this->client_);
        flushAllLayers(&this->client_);
        draw();
        flushAllLayers(&this->client_);
    }
    // The same, and appends the frame's pixels to the page.
    template <typename Draw>
    void captureOverBackground(Draw draw, std::vector<uint8_t>& page) {
        drawOverBackground(draw);
        this->appendFrame(page);
    }
};

}  // namespace halcyra::testing
