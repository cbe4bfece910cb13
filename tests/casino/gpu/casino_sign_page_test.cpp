// The entrance sign over the casino station in a surface zone, at three zooms (far out, middle,
// close in) and with the site far off screen. The frames are stacked into
// build/tests/casino_sign_page.png.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frontend/casino/casino_entrance_sign.h"
#include "net/messages/zone_layout.h"
#include "render/camera.h"
#include "render/world/zone_structures.h"
#include "sim/zones/zone_bounds.h"
#include "tests/casino/gpu/casino_page_fixture.h"
#include "tests/support/network_client_access.h"

namespace halcyra::testing {
namespace {

constexpr uint8_t kSurfaceZoneClass = 2;
constexpr uint8_t kCasinoSiteKind = 18;
constexpr float kSiteBelowShip = 600.0f;

class CasinoSignPage : public CasinoPageTest {
protected:
    void SetUp() override {
        CasinoPageTest::SetUp();
        if (HasFatalFailure()) return;
        // The bounds are a global that outlives the test, so the previous value is kept here for
        // TearDown to put back; without that, later tests in the same process would run with these
        // bounds.
        saved_ = zoneBounds;
        zoneBounds = ZoneBounds{100000, 100000, 1, 1};
        client_.inCasino = 0;  // in the world, outside the casino
        client_.entities[0].x = 0;
        client_.entities[0].y = 0;
    }
    void TearDown() override {
        zoneBounds = saved_;
        CasinoPageTest::TearDown();
    }
    // Replaces the whole layout, so a second call moves the casino instead of adding another. The
    // half extents match the bounds set in SetUp.
    void holdCasinoSite(float x, float y) {
        ZoneLayout layout;
        layout.zoneClass = kSurfaceZoneClass;
        layout.halfWidth = 100000;
        layout.halfHeight = 100000;
        layout.flags = 3;
        layout.sites.push_back({7, kCasinoSiteKind, 0, x, y, 600.0f});
        auto& state = NetworkClientAccess::state(client_.network);
        state.zoneLayout = layout;
        state.zoneLayoutPresent = 1;
    }
    // Solves the camera scale for the zoom: the reference height over the client height cancels
    // the window's size, so `s` is in screen pixels per world unit.
    void setPixelsPerWorldUnit(float s) {
        client_.cameraZoom = s * kReferenceViewHeight / static_cast<float>(client_.clientHeight);
    }
    // Pixels of the last frame near the board's gold inside the screen rectangle `r`.
    int goldPixels(const std::vector<uint8_t>& page, const UiRect& r) {
        // Captures append to the page, so the newest frame is its last kFrameBytes bytes.
        const size_t frame = page.size() - kFrameBytes;
        int count = 0;
        // The rectangle is clamped to the page because a sign may reach past its edges, and an
        // unclamped index would read another row or leave the frame.
        for (int y = std::max(0, static_cast<int>(r.y));
             y < std::min(kCasinoPageHeight, static_cast<int>(r.y + r.height)); ++y)
            for (int x = std::max(0, static_cast<int>(r.x));
                 x < std::min(kCasinoPageWidth, static_cast<int>(r.x + r.width)); ++x) {
                const uint8_t* p =
                    &page[frame + (static_cast<size_t>(y) * kCasinoPageWidth + x) * 4];
                // Each channel may differ by up to 23, so red passes from 201 to 247; alpha is not
                // compared.
                if (std::abs(p[0] - 224) < 24 && std::abs(p[1] - 178) < 24 &&
                    std::abs(p[2] - 99) < 24)
                    ++count;
            }
        return count;
    }
    ZoneBounds saved_;
};

TEST_F(CasinoSignPage, SignOverTheStationAtThreeZoomsAndNoneFarAway) {
    std::vector<uint8_t> page;
    holdCasinoSite(0.0f, kSiteBelowShip);
    const float zooms[] = {0.1f, 0.3f, 0.9f};
    for (float s : zooms) {
        setPixelsPerWorldUnit(s);
        ASSERT_NEAR(pixelsPerWorldUnit(&client_), s, 1e-4f);
        captureOverBackground([&] { drawCasinoSite(&client_); }, page);
        // The sign hangs from a point 850 units above the site's centre, here world y = 600 - 850
        // = -250.
        const Vec2 anchor = worldToScreen(&client_, WorldPoint{0.0f, kSiteBelowShip - 850.0f});
        const UiRect sign = casinoSignRect(anchor, s);
        // The threshold is 2% of the sign's area, so it scales with the zoom: a 200 x 100 sign
        // needs more than 400 gold pixels.
        EXPECT_GT(goldPixels(page, sign), static_cast<int>(0.02f * sign.width * sign.height))
            << "the board is drawn at zoom " << s;
    }

    // Far off screen: neither the station nor the sign.
    setPixelsPerWorldUnit(0.3f);
    // At 0.3 pixels per unit the site is 6000 pixels from the ship on each axis, well past a 1280
    // x 720 page yet inside the zone's bounds.
    holdCasinoSite(20000.0f, 20000.0f);
    captureOverBackground([&] { drawCasinoSite(&client_); }, page);
    // The whole page is searched, so the background itself must hold no pixel near this gold.
    EXPECT_EQ(goldPixels(page, {0.0f, 0.0f, kCasinoPageWidth, kCasinoPageHeight}), 0);

    EXPECT_TRUE(savePage(casinoPagePath("casino_sign_page").c_str(), page));
}

}  // namespace
}  // namespace halcyra::testing
