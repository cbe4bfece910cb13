// The NAV SYSTEM panel and the ship status dial drawn at 1280 x 720 over the deep-space
// background. nav_panel_page.png shows the panel's corner of every frame, two to a row: folded;
// unfolded at ALL STOP; cruising with the header strip hovered; ALL STOP hovered and pressed;
// approaching a waypoint with the longest name a shared location carries; orbiting a pilot with
// the longest name; a phase jump; a frequency rift (ESCAPE RIFT hovered, CANCEL ESCAPE pressed);
// a surface system (ASTRONAV); and the companion display's panel. ship_status_dial_page.png shows
// the dial full, empty, with no maxima and with the shields off.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "client/game_client.h"
#include "hud/nav/flight_readouts.h"
#include "hud/nav/nav_panel.h"
#include "hud/nav/nav_panel_drawing.h"
#include "hud/nav/ship_status_dial.h"
#include "platform/text/text_canvas.h"
#include "rules/ship_performance.h"
#include "sim/flight/flight_controls.h"
#include "sim/zones/zone_bounds.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/network_client_access.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

// The tests pose the client's fields by hand, draw a frame over the background and append its
// pixels to one growing buffer, in which frames are found again by their index. Client state
// carries over from one capture to the next, so each pose changes what differs and undoes what
// must not leak into later frames. Afterwards the frames are cut to a crop and saved as a page,
// and pixels of a given colour are counted in rectangles taken from the panel's layout. The order
// of the captures therefore has to match the indexes the checks use.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr uint32_t kZoneInstance = 42;
// Both offsets count bytes into client_.ownShipState. 127 is no multiple of four, so the float
// there has to be copied bytewise and not written through a float pointer.
constexpr size_t kEscapeTimeOffset = 127;  // of the held own-ship state
constexpr size_t kStateZoneOffset = 12;

// The part of a frame a page shows, in whole pixels.
struct Crop {
    // A crop has to lie wholly inside the kWidth x kHeight frame, as saveCrops copies its rows
    // without clipping. kPanelCorner ends at 690 + 590 = 1280, exactly the right edge.
    int x, y, width, height;
};
// The panel's corner: the main display's panel and header strip and the companion's panel.
constexpr Crop kPanelCorner{690, 0, 590, 380};
// The status dial at the bottom centre.
constexpr Crop kDialCorner{kWidth / 2 - 240, kHeight - 200, 480, 200};

// The sum ignores alpha and hue. One channel at its full 255 stays below 330, so a pure red, green
// or blue pixel does not count as lit.
bool isLit(const testing::Pixel& p) {
    return p[0] + p[1] + p[2] > 330;
}
// The stop accent (1, 0.52, 0.12).
bool isOrange(const testing::Pixel& p) {
    // The accent comes to about (255, 133, 31) in bytes. The limits leave room for blending at the
    // edges, and the cap of 170 on green keeps the cruise marker's 184 out.
    return p[0] > 200 && p[1] > 90 && p[1] < 170 && p[2] < 80;
}
// The jump band (1, 0.18, 0.16).
bool isRed(const testing::Pixel& p) {
    // About (255, 46, 41) in bytes; the cap on green is what separates it from the orange accent.
    return p[0] > 180 && p[1] < 90 && p[2] < 90;
}
// The cruise marker (1, 0.72, 0.2).
bool isAmber(const testing::Pixel& p) {
    // About (255, 184, 51) in bytes. Green has to exceed 150, which the stop accent's 133 does
    // not, so ALL STOP's colour is not taken for the marker.
    return p[0] > 200 && p[1] > 150 && p[1] < 215 && p[2] < 110;
}
// The status line's label colour (0.58, 0.88, 0.92).
bool isLabel(const testing::Pixel& p) {
    // About (148, 224, 235) in bytes. Green has to lead red by more than 30, here 224 against 178,
    // which rules out white and grey text.
    return p[1] > 120 && p[2] > 120 && p[0] + 30 < p[1];
}

// Turns fractions of P into pixels: x and w scale with its width, y and h with its height, so the
// checks follow the panel wherever it was drawn.
UiRect at(const UiRect& P, float x, float y, float w, float h) {
    return {P.x + x * P.width, P.y + y * P.height, w * P.width, h * P.height};
}

// Puts a ship in flight with the panel unfolded and offers one helper for each kind of pose. The
// helpers write client fields directly and step no simulation, so whatever a pose leaves alone
// keeps its value from the pose before.
class NavPanelPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        // A fatal failure in the base class's SetUp returns from that function alone, so it has to
        // be asked for here before the client is used.
        if (HasFatalFailure()) return;
        enterFlight();
        zoneBounds = kOpenZoneBounds;
        client_.zoneInstanceId = kZoneInstance;
        client_.activeShipClass = 3;
        client_.navPanelExpanded = 1;
        client_.entities[0].angle = compassDegreesToRadians(62.0f);
        // Computed after the ship class is set, because the performance is worked out from the
        // client. The poses express their speeds as shares of this value.
        topSpeed_ = computeShipTopSpeed(ownShipPerformance(&client_), false);
    }
    void TearDown() override {
        // zoneBounds is not part of the fixture, so a value left in it would outlast this test.
        zoneBounds = kOpenZoneBounds;
        ScreenPageTest::TearDown();
    }

    // Also lets go of a pressed part. point() moves the pointer alone, so a pose that follows a
    // press needs this call first.
    void away() {
        client_.mouseX = -100;
        client_.mouseY = -100;
        client_.navDragPart = kNavNoElement;
    }
    // The rectangle is asked for at the time of the call, so a client field that moves the layout
    // has to be set before it.
    void point(int32_t element) {
        testing::pointMouseInto(&client_, navPanelElementRect(&client_, element));
    }
    // Sets the velocity alone; the ship's own angle and the shown throttle stay as they were.
    void fly(float speed, float compass) {
        const float a = compassDegreesToRadians(compass);
        client_.entities[0].vx = speed * std::cos(a);
        client_.entities[0].vy = speed * std::sin(a);
    }
    void standStill() {
        client_.autopilot = AutopilotState{};
        client_.shownThrottle = 0.0f;
        fly(0.0f, 0.0f);
    }
    // Starts from a fresh AutopilotState so that no target or range of an earlier pose remains.
    // Throttle and velocity agree: 0.4 flies at 40 percent of topSpeed_.
    void cruise(float throttle, float compass) {
        client_.autopilot = AutopilotState{};
        client_.autopilot.mode = NavCruise;
        client_.autopilot.cruiseThrottle = throttle;
        client_.autopilot.courseHeading = compassDegreesToRadians(compass);
        client_.shownThrottle = throttle;
        fly(throttle * topSpeed_, compass);
    }
    // Online in the zone instance, in a frequency rift or a surface system.
    void goOnline(bool rift) {
        // The layout is given the client's own zone instance, so the two agree on where the ship
        // is. No helper goes offline again: later frames of the same test stay online, and a
        // second call just switches the kind of zone.
        auto& net = testing::NetworkClientAccess::state(client_.network);
        client_.networkStarted = 1;
        net.connectionState = ConnectionState::NetOnline;
        net.zoneActive = 1;
        net.zoneLayoutPresent = 1;
        net.zoneLayout.instanceId = client_.zoneInstanceId;
        net.zoneLayout.zoneClass = rift ? 1 : 2;
        net.zoneLayout.levelLow = rift ? 3 : 0;
    }
    void setEscapeSeconds(float seconds) {
        // The zone id is written along with the time so that the held state names the same
        // instance as client_.zoneInstanceId.
        std::memcpy(&client_.ownShipState[kStateZoneOffset], &kZoneInstance, sizeof kZoneInstance);
        std::memcpy(&client_.ownShipState[kEscapeTimeOffset], &seconds, sizeof seconds);
    }

    void drawPanel() {
        drawOverBackground([&] { drawNavPanel(&client_); });
    }
    void capture(std::vector<uint8_t>& page) {
        drawPanel();
        appendFrame(page);
    }
    UiRect panel() const { return navPanelRect(&client_); }
    UiRect element(int32_t e) const { return navPanelElementRect(&client_, e); }

    // Every frame of `frames` cut to `crop`, laid out `columns` to a row with a gap between.
    static ::testing::AssertionResult saveCrops(const char* path,
                                                const std::vector<uint8_t>& frames,
                                                const Crop& crop, int columns) {
        constexpr int kGap = 6;
        const int count = static_cast<int>(frames.size() / kFrameBytes);
        // Rounds up so that a part-filled last row gets its space: 12 frames in 2 columns give (12
        // + 1) / 2 = 6 rows, and 3 frames would give 2.
        const int rows = (count + columns - 1) / columns;
        const int width = columns * crop.width + (columns - 1) * kGap;
        const int height = rows * crop.height + (rows - 1) * kGap;
        // The zero fill leaves the gaps, and a cell without a frame, black with zero alpha. The
        // cast comes first so that the whole product is computed as size_t.
        std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4, 0);
        for (int f = 0; f < count; ++f) {
            // Frame 3 of a two-column page goes to column 1, row 1; with the panel's crop that is
            // pixel (596, 386).
            const int ox = (f % columns) * (crop.width + kGap);
            const int oy = (f / columns) * (crop.height + kGap);
            for (int y = 0; y < crop.height; ++y) {
                // The frames lie one below the other in the buffer, so frame f begins at row f *
                // kHeight. Frame 1 of the panel's crop starts at pixel 720 * 1280 + 690 = 922290,
                // four bytes each.
                const size_t from =
                    ((static_cast<size_t>(f) * kHeight + crop.y + y) * kWidth + crop.x) * 4;
                const size_t to = (static_cast<size_t>(oy + y) * width + ox) * 4;
                std::memcpy(&out[to], &frames[from], static_cast<size_t>(crop.width) * 4);
            }
        }
        if (platform::savePixelsPng(path, out.data(), width, height))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << path << " could not be saved";
    }

    float topSpeed_ = 0.0f;
};

// The frames of the panel page, in order.
enum PanelFrame {
    // Each enumerator is both the frame's index in the page and the index of its rectangle in
    // `panels`. A new frame needs its enumerator at the place where it is captured; kPanelFrames
    // stays last, as it is the count.
    Folded,
    AtAllStop,
    Cruising,
    AllStopHovered,
    AllStopPressed,
    ToAWaypoint,
    Orbiting,
    PhaseJump,
    InARift,
    EscapingTheRift,
    InASurfaceSystem,
    OnTheCompanion,
    kPanelFrames
};

// Each capture is followed by storing the panel's rectangle while the pose still holds, since
// folding and the companion pass can change it. The checks then measure every frame against the
// rectangle it was drawn with.
TEST_F(NavPanelPage, DrawsThePanelInEveryMode) {
    std::vector<uint8_t> page;
    page.reserve(kPanelFrames * kFrameBytes);
    std::vector<UiRect> panels;

    client_.navPanelExpanded = 0;
    cruise(0.4f, 120.0f);
    away();
    capture(page);
    panels.push_back(panel());
    client_.navPanelExpanded = 1;

    standStill();
    capture(page);
    panels.push_back(panel());

    cruise(0.4f, 120.0f);
    point(kNavHeaderStrip);
    capture(page);
    panels.push_back(panel());

    away();
    point(kNavAllStopButton);
    capture(page);
    panels.push_back(panel());
    // The pointer still rests on the button, so this frame differs from the hovered one by the
    // press alone.
    client_.navDragPart = kNavAllStopButton;
    capture(page);
    panels.push_back(panel());
    away();

    client_.autopilot = AutopilotState{};
    client_.autopilot.mode = NavWaypoint;
    client_.autopilot.targetPoint = {-24999.6f, -13999.7f};
    client_.waypointSet = 1;
    // The waypoint lies exactly at the autopilot's target, which ties its name to the place the
    // ship is heading for.
    client_.waypointPosition = client_.autopilot.targetPoint;
    client_.waypointName = "Derelict relay beyond the third iridium belt edge";  // 48 bytes
    client_.shownThrottle = 1.0f;
    fly(topSpeed_, 250.0f);
    capture(page);
    panels.push_back(panel());

    SensorContact pilot;
    pilot.id = 77;
    pilot.kind = kContactPilot;
    // A wide letter throughout tries the text's width as well as its length.
    std::memcpy(pilot.pilotName.data(), "WWWWWWWWWWWWWWWWWWWW", kContactNameBytes);
    client_.localContacts = {pilot};
    client_.autopilot = AutopilotState{};
    client_.autopilot.mode = NavOrbit;
    // Id and kind match the contact placed above, which is where the pilot's name comes from.
    client_.autopilot.target = {77, kContactPilot};
    client_.autopilot.range = 20000.0f;
    client_.autopilot.orbitDirection = -1;
    client_.shownThrottle = 0.7f;
    fly(0.7f * topSpeed_, 300.0f);
    capture(page);
    panels.push_back(panel());

    goOnline(false);
    client_.serverNavigationActive = 1;
    client_.autopilot = AutopilotState{};
    client_.autopilot.mode = NavWaypoint;
    client_.autopilot.targetPoint = {8000.0f, -2000.0f};
    client_.waypointSet = 0;
    client_.shownThrottle = 0.5f;
    // The check below expects the band half full at this speed, so it takes topSpeed_ + 12000 as
    // the full scale. With a top speed of 400, say, the ship flies at 6200.
    fly(0.5f * (topSpeed_ + 12000.0f), 90.0f);
    capture(page);
    panels.push_back(panel());
    // Switched off at once, or the rift frames that follow would still be posed as a server-driven
    // jump.
    client_.serverNavigationActive = 0;

    goOnline(true);
    cruise(0.25f, 300.0f);
    point(kNavRiftButton);
    capture(page);
    panels.push_back(panel());
    // Time left on the escape is what sets this frame apart from the one before, together with the
    // press; both are taken back after the capture.
    setEscapeSeconds(11.0f);
    client_.navDragPart = kNavRiftButton;
    capture(page);
    panels.push_back(panel());
    setEscapeSeconds(0.0f);
    away();

    goOnline(false);
    standStill();
    point(kNavRiftButton);
    capture(page);
    panels.push_back(panel());
    away();

    client_.companionPass = 1;
    cruise(0.6f, 200.0f);
    capture(page);
    panels.push_back(panel());
    // Cleared before the checks, which ask the same client for the main display's strip, buttons
    // and dial.
    client_.companionPass = 0;

    // The checks index `panels` by enumerator, so a missing or extra capture has to stop the test
    // here.
    ASSERT_EQ(panels.size(), static_cast<size_t>(kPanelFrames));
    ASSERT_TRUE(saveCrops(NAV_PANEL_PAGE, page, kPanelCorner, 2));

    const UiRect strip = element(kNavHeaderStrip);
    EXPECT_GT(countIn(page, Folded, strip, isLit), 60u) << "the strip's heading and speed";
    // Looks where the dial would be if the panel were unfolded; the few pixels allowed are for
    // stray bright spots.
    EXPECT_LT(countIn(page, Folded, at(panels[Folded], 0.05f, 0.3f, 0.5f, 0.4f), isLit), 20u)
        << "folded, the dial is not drawn";
    EXPECT_GT(
        countIn(page, AtAllStop, at(panels[AtAllStop], 0.065f, 0.113f, 0.87f, 0.106f), isOrange),
        150u)
        << "the big ALL STOP";
    // The rectangle comes from the cruising frame and is applied to the standing one too, so both
    // counts cover the same pixels.
    const UiRect statusLine = at(panels[Cruising], 0.075f, 0.177f, 0.85f, 0.055f);
    EXPECT_LT(countIn(page, AtAllStop, statusLine, isLabel), 10u) << "no status line standing";
    EXPECT_GT(countIn(page, Cruising, statusLine, isLabel), 60u) << "the status line cruising";
    const UiRect allStop = element(kNavAllStopButton);
    EXPECT_GT(countIn(page, Cruising, allStop, isOrange), 60u) << "the ALL STOP button";
    EXPECT_GT(countIn(page, AllStopHovered, allStop, isLit),
              countIn(page, Cruising, allStop, isLit))
        << "hovering lights the button";
    const UiRect dial = element(kNavHeadingDial);
    EXPECT_GT(countIn(page, Cruising, dial, isAmber), 10u) << "the cruise marker";
    EXPECT_LT(countIn(page, AtAllStop, dial, isAmber), 3u) << "no cruise marker standing";

    const UiRect P = panels[PhaseJump];
    // The band's bottom edge is at 0.43 of the panel's height and it is 0.22 * 0.254 = 0.056 high,
    // so its top is near 0.374.
    const UiRect band = at(P, 0.675f, 0.43f - 0.22f * 0.254f, 0.15f, 0.22f * 0.254f);
    const UiRect lowerHalf{band.x, band.y + 0.5f * band.height, band.width, 0.5f * band.height};
    // Drawn in by 2 pixels on each side so that the band's outline and the edge of the fill at
    // half height are not counted.
    const UiRect upperHalf{band.x + 2.0f, band.y + 2.0f, band.width - 4.0f,
                           0.5f * band.height - 4.0f};
    EXPECT_GT(countIn(page, PhaseJump, lowerHalf, isRed), 0.8f * lowerHalf.width * lowerHalf.height)
        << "the jump band half full";
    EXPECT_LT(countIn(page, PhaseJump, upperHalf, isRed), 10u) << "and empty above";
    EXPECT_LT(countIn(page, Cruising, band, isRed), 5u) << "no jump band cruising";
    EXPECT_LT(countIn(page, PhaseJump, allStop, isOrange), 10u)
        << "no ALL STOP button during a phase jump";
    const UiRect rift = element(kNavRiftButton);
    // The cruising frame has no rift button, so its count in the same rectangle serves as the
    // base; 40 more lit pixels have to come from the button.
    EXPECT_GT(countIn(page, InARift, rift, isLit), countIn(page, Cruising, rift, isLit) + 40)
        << "ESCAPE RIFT";
    EXPECT_GT(countIn(page, InASurfaceSystem, rift, isLit),
              countIn(page, Cruising, rift, isLit) + 40)
        << "ASTRONAV";

    // Nothing of the panel spills out of it: a band along its left edge and a band between its
    // right edge and the header strip stay dark, whatever text it holds.
    for (int frame = AtAllStop; frame < OnTheCompanion; ++frame) {
        const UiRect p = panels[static_cast<size_t>(frame)];
        const UiRect left{p.x - 40.0f, p.y, 38.0f, p.height};
        // Stays 2 pixels clear of both neighbours. A panel ending at 1000 with the strip at 1050
        // gives a band from 1002 to 1048.
        const UiRect right{p.x + p.width + 2.0f, p.y, strip.x - p.x - p.width - 4.0f, p.height};
        EXPECT_LT(countIn(page, frame, left, isLit), 10u) << "frame " << frame;
        EXPECT_LT(countIn(page, frame, right, isLit), 10u) << "frame " << frame;
    }
}

// Once warm, a panel and a status dial that do not change allocate nothing, in each of the modes
// that draw their own texts.
TEST_F(NavPanelPage, AnUnchangedPanelAllocatesNothing) {
    // The rift comes last because goOnline is not undone; a case placed after it would run online.
    enum class Mode { Standing, Cruising, Orbiting, ToAWaypoint, InARift };
    const struct {
        const char* name;
        Mode mode;
    } cases[] = {{"standing still", Mode::Standing},
                 {"cruising", Mode::Cruising},
                 {"orbiting a named pilot", Mode::Orbiting},
                 {"to a waypoint with a long name", Mode::ToAWaypoint},
                 {"in a rift", Mode::InARift}};
    SensorContact pilot;
    pilot.id = 77;
    pilot.kind = kContactPilot;
    std::memcpy(pilot.pilotName.data(), "ORRIN VALE", 10);
    client_.localContacts = {pilot};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        switch (c.mode) {
            case Mode::Standing:
                standStill();
                break;
            case Mode::Cruising:
                cruise(0.4f, 120.0f);
                break;
            case Mode::Orbiting:
                client_.autopilot = AutopilotState{};
                client_.autopilot.mode = NavOrbit;
                client_.autopilot.target = {77, kContactPilot};
                client_.autopilot.range = 1500.0f;
                fly(310.0f, 10.0f);
                break;
            case Mode::ToAWaypoint:
                client_.autopilot = AutopilotState{};
                client_.autopilot.mode = NavWaypoint;
                client_.autopilot.targetPoint = {-24999.6f, -13999.7f};
                client_.waypointSet = 1;
                client_.waypointPosition = client_.autopilot.targetPoint;
                client_.waypointName = "Derelict relay beyond the third iridium belt edge";
                break;
            case Mode::InARift:
                goOnline(true);
                cruise(0.3f, 40.0f);
                break;
        }
        point(kNavHeadingDial);
        // Draws the panel and the status dial in one frame, so the count below covers both, and
        // the background drawing with them.
        const auto drawHelm = [&] {
            drawOverBackground([&] {
                drawNavPanel(&client_);
                drawSpeedReadout(&client_);
            });
        };
        // These frames let texts and buffers that are kept between frames reach their final size
        // before counting starts.
        for (int i = 0; i < 3; ++i)
            drawHelm();
        const int64_t before = testing::heapAllocations();
        drawHelm();
        EXPECT_EQ(testing::heapAllocations(), before);
    }
}

TEST_F(NavPanelPage, DrawsTheStatusDialFullEmptyAndOff) {
    std::vector<uint8_t> page;
    ZoneEntity& own = client_.entities[0];
    const ShipMaxima maxima{1200.0f, 800.0f, 950.0f};
    // The frames are addressed by number below: 0 full, 1 empty, 2 without maxima, 3 with the
    // shields off.
    const auto draw = [&] {
        drawOverBackground([&] { drawSpeedReadout(&client_); });
        appendFrame(page);
    };
    client_.shipMaxima = maxima;
    own.shields = maxima.maxShields;
    own.hull = maxima.maxHull;
    own.capacitor = maxima.maxCapacitor;
    fly(topSpeed_, 30.0f);
    draw();
    own.shields = own.hull = own.capacitor = 0.0f;
    fly(0.0f, 0.0f);
    draw();
    // The current values stay above zero here, so a share computed as 50 / 0 would not be finite;
    // the rings are expected to look empty.
    client_.shipMaxima = ShipMaxima{0.0f, 0.0f, 0.0f};
    own.shields = own.hull = own.capacitor = 50.0f;
    fly(12345.4f, 0.0f);
    draw();
    client_.shipMaxima = maxima;
    own.shields = 0.6f * maxima.maxShields;
    own.hull = 0.8f * maxima.maxHull;
    own.capacitor = 0.3f * maxima.maxCapacitor;
    client_.shieldsArmed = 0;
    fly(42.0f, 0.0f);
    draw();
    ASSERT_TRUE(saveCrops(SHIP_STATUS_DIAL_PAGE, page, kDialCorner, 2));

    // The rings' band across the dial's top: a full shield ring is brighter there than an empty
    // one, and no maximum draws what an empty ring draws.
    const float u = static_cast<float>(kHeight);
    // At a height of 720 this strip is 16 pixels wide around the centre, starts at 720 - 99.36 -
    // 72 = 548.64 and is 8.64 high.
    const UiRect shieldTop{kWidth / 2.0f - 8.0f, kHeight - 0.138f * u - 0.1f * u, 16.0f,
                           0.012f * u};
    const size_t full = countIn(page, 0, shieldTop, testing::brighterThan(200));
    const size_t empty = countIn(page, 1, shieldTop, testing::brighterThan(200));
    EXPECT_GT(full, empty + 20) << "the full shield ring";
    // An exact match works because both frames have the same background here, and the differing
    // speed text lies outside the strip.
    EXPECT_EQ(countIn(page, 2, shieldTop, testing::brighterThan(200)), empty)
        << "no maximum: empty rings";
}

}  // namespace
}  // namespace halcyra
