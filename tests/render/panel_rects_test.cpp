// Panel rectangles and their hit tests at several window sizes and UI scales, the menus' item
// rules, the Astronav's dial and lattice, the bounds of locked targets and the input gates.
#include "render/ui/panel_rects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "hud/astronav/astronav_layout.h"
#include "net/messages/zone_snapshot.h"
#include "render/camera.h"
#include "render/ui/ui_layout.h"
#include "rules/byte_codec.h"
#include "rules/hull_shapes.h"
#include "sim/collision/entity_shape.h"
#include "sim/missions/training_arena.h"
#include "station/active_ship_record.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

// Tolerance in pixels. The expected rectangles are written with at most five decimals, so exact
// float comparison would fail on rounding.
constexpr float kNear = 0.01f;
// How far inside or outside an edge the probing points lie.
constexpr float kProbe = 0.02f;

// Compares each component on its own, so a failure tells a shifted rectangle from a resized one.
void expectRect(const UiRect& actual, const UiRect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kNear) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, kNear) << what << " y";
    EXPECT_NEAR(actual.width, expected.width, kNear) << what << " width";
    EXPECT_NEAR(actual.height, expected.height, kNear) << what << " height";
}

using HitTest = std::function<bool(float, float)>;

// A point just inside and one just outside the middle of each edge.
void expectEdges(const UiRect& r, const HitTest& hit, const std::string& what) {
    // Each probe leaves the middle along one axis only, so a wrong edge fails under its own name.
    // The corners are not covered, and the rectangle must be wider and higher than 2 * kProbe for
    // the inner points to lie inside.
    const float mx = r.x + r.width * 0.5f;
    const float my = r.y + r.height * 0.5f;
    struct Probe {
        const char* edge;
        float inX, inY, outX, outY;
    };
    const Probe probes[] = {
        {"left", r.x + kProbe, my, r.x - kProbe, my},
        {"right", r.x + r.width - kProbe, my, r.x + r.width + kProbe, my},
        {"top", mx, r.y + kProbe, mx, r.y - kProbe},
        {"bottom", mx, r.y + r.height - kProbe, mx, r.y + r.height + kProbe},
    };
    for (const Probe& p : probes) {
        EXPECT_TRUE(hit(p.inX, p.inY)) << what << ": just inside the " << p.edge << " edge";
        EXPECT_FALSE(hit(p.outX, p.outY)) << what << ": just outside the " << p.edge << " edge";
    }
}

// A client area in pixels with the name that failure messages print.
struct WindowSize {
    const char* name;
    int32_t width, height;
};
// 16:9 at UI scale 1 and 1.5, a 16:10 window with a margin, a wide one limited by its height,
// and a square one at UI scale 0.78125.
constexpr WindowSize kSizes[] = {
    {"1280x720", 1280, 720},   {"1920x1080", 1920, 1080}, {"1920x1200", 1920, 1200},
    {"2560x1080", 2560, 1080}, {"1000x1000", 1000, 1000},
};

// Sets up a client in the world with its own ship at the origin and leaves contacts, menu and
// window size to helpers. A contact's x with y = 0 is then its distance from the ship.
class PanelRects : public ::testing::Test {
protected:
    void SetUp() override {
        c_.outOfWorld = 0;
        size(1280, 720);
        own().x = 0;
        own().y = 0;
    }
    // Changes the client area only. Rectangles are computed from it on each call, so one fetched
    // before a resize is out of date afterwards.
    void size(int32_t w, int32_t h) {
        c_.clientWidth = w;
        c_.clientHeight = h;
    }
    ZoneEntity& own() { return c_.entities[0]; }
    // Adds to the client's own contact list without looking for an existing id, so tests that
    // reuse an id clear the list first.
    void addContact(uint32_t id, uint8_t kind, float x, float y, float radius = 30) {
        SensorContact s;
        s.id = id;
        s.kind = kind;
        s.x = x;
        s.y = y;
        s.radius = radius;
        c_.localContacts.push_back(s);
    }
    // Opens the menu by setting its target. The anchor is given in fractions, not pixels, so it
    // keeps its meaning when the window size changes.
    void openMenuOn(ContactRef ref, float ax = 0.5f, float ay = 0.5f) {
        c_.menuTarget = ref;
        c_.menuAnchor = {ax, ay};
    }
    // The point at `angle` and `radius` (fractions of the menu square) from the menu's centre.
    Vec2 menuPoint(float angle, float radius) {
        // Screen y grows downwards, so an angle of pi / 2 points down and angles increase
        // clockwise. The menu is square, which makes equal radii a true circle.
        const UiRect R = targetMenuRect(&c_);
        return {R.x + R.width * (0.5f + radius * std::cos(angle)),
                R.y + R.height * (0.5f + radius * std::sin(angle))};
    }

    GameClient c_;
};

// ---- Rectangles at several sizes ----

TEST_F(PanelRects, LetterboxedPanelsKeepTheirFractionsAtEverySize) {
    struct Case {
        WindowSize size;
        UiRect squadOpen, topLeft, topRight, dialColumn, lattice, dial, close, higher, action;
    };
    // The 1280x720 row shows the fractions: the squad dialog starts at 371.2 / 1280 = 0.29 of the
    // width and is 537.6 / 1280 = 0.42 wide. At 1920x1200 the same fractions fit a 16:9 area of
    // 1896 by 1066.5 pixels placed at (12, 66.75), since 12 + 0.29 * 1896 = 561.84.
    const Case cases[] = {
        {{"1280x720", 1280, 720},
         {371.2f, 216.0f, 537.6f, 259.2f},
         {793.6f, 25.2f, 204.8f, 43.2f},
         {1024.0f, 25.2f, 217.6f, 43.2f},
         {32.84992f, 90.85824f, 187.392f, 572.71679f},
         {230.23616f, 90.85824f, 699.5968f, 572.71679f},
         {83.59216f, 182.49293f, 85.90752f, 85.90752f},
         {1217.55776f, 24.09984f, 31.6224f, 31.6224f},
         {43.15648f, 279.85478f, 80.57856f, 29.78127f},
         {955.19334f, 610.88509f, 276.59059f, 37.79931f}},
        {{"1920x1200", 1920, 1200},
         {561.84f, 386.7f, 796.32f, 383.94f},
         {1187.52f, 104.07751f, 303.36f, 63.99f},
         {1528.8f, 104.07751f, 322.32f, 63.99f},
         {60.65894f, 201.33377f, 277.5744f, 848.33675f},
         {353.03731f, 201.33377f, 1036.27776f, 848.33675f},
         {135.82089f, 337.06765f, 127.25051f, 127.25051f},
         {1815.50743f, 102.44789f, 46.84068f, 46.84068f},
         {75.92554f, 481.2849f, 119.35699f, 44.11351f},
         {1426.88014f, 971.62354f, 409.69981f, 55.99023f}},
        {{"2560x1080", 2560, 1080},
         {885.76f, 328.8f, 788.48f, 380.16f},
         {1505.28f, 48.96f, 300.37334f, 63.36f},
         {1843.20001f, 48.96f, 319.14667f, 63.36f},
         {389.5132f, 145.25875f, 274.8416f, 839.98464f},
         {679.01303f, 145.25875f, 1026.07532f, 839.98464f},
         {463.93516f, 279.65629f, 125.9977f, 125.9977f},
         {2127.08473f, 47.34643f, 46.37952f, 46.37952f},
         {404.62949f, 422.45368f, 118.18189f, 43.6792f},
         {1742.28358f, 907.96481f, 405.66621f, 55.43899f}},
        {{"1000x1000", 1000, 1000},
         {295.04f, 390.2f, 409.92f, 197.64f},
         {617.12f, 244.715f, 156.16f, 32.94f},
         {792.8f, 244.715f, 165.92f, 32.94f},
         {37.04806f, 294.77941f, 142.8864f, 436.69655f},
         {187.55507f, 294.77941f, 533.44256f, 436.69655f},
         {75.73902f, 364.65086f, 65.50448f, 65.50448f},
         {940.38779f, 243.87613f, 24.11208f, 24.11208f},
         {44.90682f, 438.88927f, 61.44115f, 22.70822f},
         {740.33492f, 691.29988f, 210.90033f, 28.82197f}},
    };
    // The dialog must be open, because squadDialogRect returns the panel's content area while it
    // is closed.
    c_.squadDialogOpen = 1;
    for (const Case& k : cases) {
        size(k.size.width, k.size.height);
        const std::string n = k.size.name;
        expectRect(squadDialogRect(&c_), k.squadOpen, n + " squad dialog");
        expectRect(astronavBandColumnRect(&c_), k.dialColumn, n + " dial column");
        expectRect(astronavLatticeRect(&c_), k.lattice, n + " lattice");
        expectRect(astronavDialRect(&c_), k.dial, n + " dial");
        expectRect(astronavButtonRect(&c_, 0), k.close, n + " close box");
        expectRect(astronavButtonRect(&c_, 1), k.higher, n + " HIGHER +");
        // LOWER has the size and height of HIGHER and differs in its left edge alone: 0.515 of the
        // column instead of 0.055. At 1280x720 that is 0.46 * 187.392 = 86.2 pixels further right.
        UiRect lower = k.higher;
        lower.x += (0.515f - 0.055f) * k.dialColumn.width;
        expectRect(astronavButtonRect(&c_, 2), lower, n + " LOWER -");
        expectRect(astronavButtonRect(&c_, 3), k.action, n + " action button");
        // The top bar's buttons are drawn from these two rectangles; the hit test finds them.
        expectEdges(
            k.topLeft, [&](float x, float y) { return hitTopBarButton(&c_, x, y) == 0; },
            n + " OVERVIEW  HOME");
        // The two top bar buttons are told apart by the returned index, 0 for the left and 1 for
        // the right one, so a probe that landed on the other button would fail too.
        expectEdges(
            k.topRight, [&](float x, float y) { return hitTopBarButton(&c_, x, y) == 1; },
            n + " RETURN  ESC");
    }
}

TEST_F(PanelRects, SystemFeedSitsInTheTopLeftHudBoxAndMovesDownInAnEscortInstance) {
    struct Case {
        WindowSize size;
        UiRect tab, panel;
        float escortDrop;
    };
    // The tab and panel follow the UI scale alone: 12.96 * 1.5 = 19.44 for both 1920x1200 and
    // 2560x1080. The escort drop is 14 % of the letterbox height instead, 0.14 * 1066.5 = 149.31
    // against 0.14 * 1056 = 147.84, so it differs between those two windows.
    const Case cases[] = {
        {{"1280x720", 1280, 720},
         {12.96f, 39.5712f, 146.88f, 23.1552f},
         {12.96f, 77.9328f, 345.6f, 124.416f},
         100.8f},
        {{"1920x1200", 1920, 1200},
         {19.44f, 59.3568f, 220.32f, 34.7328f},
         {19.44f, 116.8992f, 518.4f, 186.624f},
         149.31f},
        {{"2560x1080", 2560, 1080},
         {19.44f, 59.3568f, 220.32f, 34.7328f},
         {19.44f, 116.8992f, 518.4f, 186.624f},
         147.84f},
        {{"1000x1000", 1000, 1000},
         {10.125f, 30.915f, 114.75f, 18.09f},
         {10.125f, 60.885f, 270.0f, 97.2f},
         76.86f},
    };
    for (const Case& k : cases) {
        size(k.size.width, k.size.height);
        const std::string n = k.size.name;
        c_.escortInstance = 0;
        expectRect(systemFeedCollapsedRect(&c_), k.tab, n + " tab");
        expectRect(systemFeedPanelRect(&c_), k.panel, n + " panel");
        // The instance flag moves both rectangles by the same drop and changes neither their x nor
        // their size.
        c_.escortInstance = 1;
        UiRect tab = k.tab, panel = k.panel;
        tab.y += k.escortDrop;
        panel.y += k.escortDrop;
        expectRect(systemFeedCollapsedRect(&c_), tab, n + " escort tab");
        expectRect(systemFeedPanelRect(&c_), panel, n + " escort panel");
    }
}

// ---- Squad number dialog ----

TEST_F(PanelRects, SquadDialogButtonsAndFieldAreFoundAtTheirEdgesAtEverySize) {
    c_.squadDialogOpen = 1;
    for (const WindowSize& s : kSizes) {
        size(s.width, s.height);
        const UiRect D = squadDialogRect(&c_);
        // Turns fractions of the dialog into pixels. The expected areas thus follow the dialog at
        // each window size, while the fractions themselves stay fixed.
        const auto part = [&D](float fx, float fy, float fw, float fh) {
            return UiRect{D.x + fx * D.width, D.y + fy * D.height, fw * D.width, fh * D.height};
        };
        const std::string n = s.name;
        // The buttons span 0.06 to 0.48 and 0.52 to 0.94 of the width, so a strip of 4 % between
        // them belongs to neither.
        expectEdges(
            part(0.06f, 0.79f, 0.42f, 0.145f),
            [&](float x, float y) { return hitSquadDialogButton(&c_, x, y) == 0; },
            n + " left button");
        expectEdges(
            part(0.52f, 0.79f, 0.42f, 0.145f),
            [&](float x, float y) { return hitSquadDialogButton(&c_, x, y) == 1; },
            n + " right button");
        expectEdges(
            part(0.06f, 0.37f, 0.38f, 0.17f),
            [&](float x, float y) { return hitSquadNumberField(&c_, x, y); }, n + " number field");
    }
}

TEST_F(PanelRects, AClosedSquadDialogAnswersNothingEvenOverThePanelContent) {
    c_.squadDialogOpen = 0;
    const PanelLayout p = computePanelLayout(&c_);
    // With the dialog closed the function still returns a rectangle, so having one does not mean
    // that the dialog is showing.
    expectRect(squadDialogRect(&c_),
               {p.contentX, p.contentTop, p.contentWidth, p.contentBottom - p.contentTop},
               "content area");
    const UiRect D = squadDialogRect(&c_);
    // These two points would lie on the left button and in the number field of an open dialog, so
    // the open flag is what makes both tests refuse them.
    EXPECT_EQ(hitSquadDialogButton(&c_, D.x + 0.2f * D.width, D.y + 0.85f * D.height), -1);
    EXPECT_FALSE(hitSquadNumberField(&c_, D.x + 0.2f * D.width, D.y + 0.45f * D.height));
}

// ---- Target context menu ----

TEST_F(PanelRects, TheMenuIsPushedInsideTheLetterboxNearItsEdges) {
    openMenuOn({7, kContactMachineShip});
    for (const WindowSize& s : kSizes) {
        size(s.width, s.height);
        const UiRect L = letterboxRect(&c_);
        const std::string n = s.name;
        // Too close to the top left corner for the menu to fit around it, so both edges come to
        // rest on the letterbox.
        c_.menuAnchor = {0.05f, 0.05f};
        UiRect R = targetMenuRect(&c_);
        EXPECT_NEAR(R.x, L.x, kNear) << n;
        EXPECT_NEAR(R.y, L.y, kNear) << n;
        EXPECT_NEAR(R.width, 0.39f * L.height, kNear) << n;
        EXPECT_NEAR(R.height, R.width, kNear) << n;
        // Near the bottom right corner the menu ends at the letterbox edge. Its side is 0.39 of
        // the letterbox height, so its top lies at 1 - 0.39 = 0.61; at 1280x720 that is 439.2 for
        // a side of 280.8 pixels.
        c_.menuAnchor = {0.99f, 0.99f};
        R = targetMenuRect(&c_);
        EXPECT_NEAR(R.x + R.width, L.x + L.width, 0.05f) << n;
        EXPECT_NEAR(R.y, L.y + 0.61f * L.height, kNear) << n;

        // The inspect card is not square: 0.34 of the letterbox width by 0.44 of its height.
        // Pushed against the right edge it starts at 1 - 0.34 = 0.66 of the width.
        c_.inspectOpen = 1;
        c_.menuAnchor = {0.99f, 0.01f};
        R = targetMenuRect(&c_);
        expectRect(R, {L.x + 0.66f * L.width, L.y, 0.34f * L.width, 0.44f * L.height},
                   n + " inspect card");
        // The next window size begins with the plain menu again, so the card must be closed here.
        c_.inspectOpen = 0;
    }
}

TEST_F(PanelRects, ButtonItemsAreHitInsideTheirRectanglesOnEveryPage) {
    // An asteroid is used because its main page has a second button, item 5; a pilot's page ends
    // at item 4.
    addContact(7, kContactAsteroid, 100, 0);
    struct Case {
        const char* page;
        uint8_t rangePage, inspect;
        std::vector<int> items;
        UiRect firstFraction;  // of the menu rectangle, for the first item listed
    };
    // The items listed are the rectangular ones. The ring sectors, items 0 to 3 on the main page
    // and 0 to 5 on the range page, are tested by angle and radius further down. On the inspect
    // card item 0 is the close button.
    const Case cases[] = {
        {"main page", 0, 0, {4, 5}, {0.335f, 0.407f, 0.33f, 0.15f}},
        {"range page", 1, 0, {6, 7, 8}, {0.335f, 0.407f, 0.33f, 0.15f}},
        {"inspect card", 0, 1, {0}, {0.72f, 0.04f, 0.23f, 0.10f}},
    };
    for (const Case& k : cases) {
        openMenuOn({7, kContactAsteroid}, 0.4f, 0.45f);
        c_.rangeSubmenuOpen = k.rangePage;
        c_.inspectOpen = k.inspect;
        for (const WindowSize& s : kSizes) {
            size(s.width, s.height);
            const UiRect R = targetMenuRect(&c_);
            // Only the first item's place is checked against fixed fractions. For the others the
            // test makes sure that the rectangle and the hit test agree with each other.
            const UiRect& f = k.firstFraction;
            expectRect(
                targetMenuItemRect(&c_, k.items.front()),
                {R.x + f.x * R.width, R.y + f.y * R.height, f.width * R.width, f.height * R.height},
                std::string(k.page) + " " + s.name);
            for (int item : k.items) {
                const UiRect r = targetMenuItemRect(&c_, item);
                const std::string n =
                    std::string(k.page) + " " + s.name + " item " + std::to_string(item);
                expectEdges(
                    r, [&](float x, float y) { return hitTargetMenuItem(&c_, item, x, y); }, n);
                // Tests the corner exactly, without kProbe, so the comparisons on the right and
                // bottom edges must include equality.
                EXPECT_TRUE(hitTargetMenuItem(&c_, item, r.x + r.width, r.y + r.height))
                    << n << ": the far corner counts as inside";
            }
        }
    }
}

TEST_F(PanelRects, TheCentreOfTheRingHitsNoSectorButTheCentreBox) {
    openMenuOn({7, kContactMachineShip});
    const UiRect R = targetMenuRect(&c_);
    const float cx = R.x + 0.5f * R.width, cy = R.y + 0.5f * R.height;
    // The centre is nearer than the ring's inner radius, so no sector may claim it whatever angle
    // is computed there.
    for (int item = 0; item < 4; ++item)
        EXPECT_FALSE(hitTargetMenuItem(&c_, item, cx, cy));
    // The centre box spans 0.335 to 0.665 across and 0.407 to 0.557 down, so it contains the point
    // (0.5, 0.5).
    EXPECT_TRUE(hitTargetMenuItem(&c_, 4, cx, cy));
    // The range page puts its number field, item 6, in the same place, and items 0 to 5 become
    // sectors.
    c_.rangeSubmenuOpen = 1;
    for (int item = 0; item < 6; ++item)
        EXPECT_FALSE(hitTargetMenuItem(&c_, item, cx, cy));
    EXPECT_TRUE(hitTargetMenuItem(&c_, 6, cx, cy));
}

TEST_F(PanelRects, EachSectorHoldsItsOwnItemOnly) {
    struct Case {
        const char* page;
        uint8_t rangePage;
        std::vector<float> angles;  // the sector centres, item by item
    };
    const float pi = 3.1415927f;
    // Main page items run down, left, right, up, which is not a walk around the ring. The range
    // presets go clockwise from the top in steps of 60 degrees. The last one, at 7 * pi / 6, lies
    // beyond pi, so the hit test must also cope with angles that wrap round.
    const Case cases[] = {
        {"main page", 0, {pi / 2, pi, 0, -pi / 2}},
        {"range page", 1, {-pi / 2, -pi / 6, pi / 6, pi / 2, 5 * pi / 6, 7 * pi / 6}},
    };
    openMenuOn({7, kContactMachineShip});
    for (const Case& k : cases) {
        c_.rangeSubmenuOpen = k.rangePage;
        const int sectors = static_cast<int>(k.angles.size());
        for (int i = 0; i < sectors; ++i) {
            // A radius of 0.36 is in the middle of the ring, so the angle alone decides which
            // sector is hit.
            const Vec2 p = menuPoint(k.angles[static_cast<size_t>(i)], 0.36f);
            // Asks every sector about the point, so overlapping sectors fail as well as missing
            // ones.
            for (int j = 0; j < sectors; ++j)
                EXPECT_EQ(hitTargetMenuItem(&c_, j, p.x, p.y), i == j)
                    << k.page << ": point of sector " << i << ", item " << j;
        }
    }
}

TEST_F(PanelRects, TheRingIsHitOnlyBetweenItsRadiiAndUpToItsSectorBorder) {
    openMenuOn({7, kContactMachineShip});
    const float down = 3.1415927f / 2;
    // Half the sweep of a main page sector. The full 1.5157964 rad is 0.055 rad less than a
    // quarter turn, so a sector reaches about 0.758 rad to either side of its centre.
    const float halfMain = 1.5157964f / 2;
    struct Case {
        const char* name;
        float angle, radius;
        bool hit;
    };
    // All points are tried against item 0, whose sector points straight down. The radius cases pin
    // the ring between 0.25 and 0.48 of the menu's size, and the border cases stay within 0.002
    // rad of the sector's ends.
    const Case cases[] = {
        {"inside the inner radius", down, 0.25f, false},
        {"just past the inner radius", down, 0.26f, true},
        {"just inside the outer radius", down, 0.47f, true},
        {"past the outer radius", down, 0.48f, false},
        {"just inside the sector border", down + halfMain - 0.002f, 0.36f, true},
        {"just past the sector border", down + halfMain + 0.002f, 0.36f, false},
        {"just inside the other border", down - halfMain + 0.002f, 0.36f, true},
    };
    for (const Case& k : cases) {
        const Vec2 p = menuPoint(k.angle, k.radius);
        EXPECT_EQ(hitTargetMenuItem(&c_, 0, p.x, p.y), k.hit) << k.name;
    }
}

TEST_F(PanelRects, ItemsBeyondThePageAreNeverHitNorEnabled) {
    addContact(7, kContactPilot, 100, 0);
    openMenuOn({7, kContactPilot});
    const UiRect R = targetMenuRect(&c_);
    const float cx = R.x + 0.5f * R.width, cy = R.y + 0.5f * R.height;
    // Valid items for a pilot are 0 to 4. Item 6 is asked for at the centre, where the range page
    // has its field, to show that the open page decides and not the position alone.
    EXPECT_EQ(targetMenuItemCount(&c_), 5);
    EXPECT_FALSE(hitTargetMenuItem(&c_, 5, cx, R.y + 0.6f * R.height));
    EXPECT_FALSE(hitTargetMenuItem(&c_, 6, cx, cy));
    EXPECT_FALSE(hitTargetMenuItem(&c_, -1, cx, cy));
    EXPECT_FALSE(targetMenuItemEnabled(&c_, 5));
    EXPECT_FALSE(targetMenuItemEnabled(&c_, -1));
}

TEST_F(PanelRects, MenuItemsAreEnabledByTheirContactsRules) {
    // The lock limit comes from the active ship. It must be positive, or the full-list cases would
    // have no lock to fill the list with and capacity - 1 would be negative.
    const int capacity = activeShipMaxTargetLocks(&c_);
    ASSERT_GT(capacity, 0);
    struct Case {
        const char* name;
        uint8_t kind;
        bool contactPresent;
        float distance;
        uint8_t rangePage, inspect;
        int locksHeld;  // other contacts already locked
        bool targetLocked;
        int item;
        bool enabled;
    };
    // The cases come in pairs around a rule. A full list refuses a new lock but still allows an
    // unlock. A container opens at 999 units and not at 1001, while inspecting it works at 5000. A
    // vanished contact refuses the lock, orbit and range field items. Mining stays off when the
    // contact is listed without its asteroid object.
    const Case cases[] = {
        {"lock a ship", kContactMachineShip, true, 500, 0, 0, 0, false, 0, true},
        {"lock with the list full", kContactMachineShip, true, 500, 0, 0, capacity, false, 0,
         false},
        {"unlock with the list full", kContactMachineShip, true, 500, 0, 0, capacity - 1, true, 0,
         true},
        {"lock a vanished contact", kContactMachineShip, false, 500, 0, 0, 0, false, 0, false},
        {"approach", kContactPilot, true, 500, 0, 0, 0, false, 1, true},
        {"orbit a vanished contact", kContactPilot, false, 500, 0, 0, 0, false, 3, false},
        {"inspect a pilot", kContactPilot, true, 5000, 0, 0, 0, false, 4, true},
        {"open a near container", kContactContainer, true, 999, 0, 0, 0, false, 4, true},
        {"open a far container", kContactContainer, true, 1001, 0, 0, 0, false, 4, false},
        {"inspect a far container", kContactContainer, true, 5000, 0, 0, 0, false, 5, true},
        {"mine without the asteroid object", kContactAsteroid, true, 300, 0, 0, 0, false, 4, false},
        {"range preset", kContactMachineShip, true, 500, 1, 0, 0, false, 2, true},
        {"range field of a vanished contact", kContactMachineShip, false, 500, 1, 0, 0, false, 6,
         false},
        {"close the inspect card", kContactPilot, true, 500, 0, 1, 0, false, 0, true},
    };
    for (const Case& k : cases) {
        // Contacts and locks are emptied for each case, since the ids 7 and 100 upwards are used
        // again.
        c_.localContacts.clear();
        c_.lockedTargets.clear();
        const ContactRef target{7, k.kind};
        // The own ship is at the origin, so x alone is the distance that the container rule
        // measures.
        if (k.contactPresent) addContact(target.id, k.kind, k.distance, 0);
        // Fills the list with other ships. Ids from 100 cannot clash with target 7, and each gets
        // a contact of its own so that it counts as a present target.
        for (int i = 0; i < k.locksHeld; ++i) {
            addContact(100 + static_cast<uint32_t>(i), kContactMachineShip, 50, 50);
            c_.lockedTargets.push_back({100 + static_cast<uint32_t>(i), kContactMachineShip});
        }
        // Together with the capacity - 1 locks added above this makes the list exactly full, with
        // the target itself in it.
        if (k.targetLocked) c_.lockedTargets.push_back(target);
        openMenuOn(target);
        c_.rangeSubmenuOpen = k.rangePage;
        c_.inspectOpen = k.inspect;
        EXPECT_EQ(targetMenuItemEnabled(&c_, k.item), k.enabled) << k.name;
    }
}

TEST_F(PanelRects, WhileTheServerFliesTheShipOnlyNonSteeringItemsStayEnabled) {
    // Online, with the server's navigation under way in this zone instance; the wreckage field
    // keeps the contact list the client's own.
    c_.networkStarted = 1;
    c_.inAlienWreckageField = 1;
    c_.zoneInstanceId = 42;
    auto& image = testing::NetworkClientAccess::state(c_.network).navigationState;
    // Writes five bytes from offset 12 of the navigation message: a 32-bit zone instance number
    // and then one state byte. The instance must equal zoneInstanceId, or the navigation would
    // belong to another instance.
    ByteWriter out(std::span<uint8_t>(image).subspan(12, 5));
    out.u32(42);
    out.u8(2);
    addContact(7, kContactMachineShip, 100, 0);
    openMenuOn({7, kContactMachineShip});
    // The lock item and the centre button stay usable because they do not steer the ship;
    // approach, orbit and the other sector would compete with the server's course.
    for (int item = 0; item < 5; ++item)
        EXPECT_EQ(targetMenuItemEnabled(&c_, item), item == 0 || item == 4) << "main item " << item;
    c_.rangeSubmenuOpen = 1;
    // On the range page the presets, the field and item 7 are all refused, and item 8 alone stays
    // enabled.
    for (int item = 0; item < 9; ++item)
        EXPECT_EQ(targetMenuItemEnabled(&c_, item), item == 8) << "range item " << item;
}

// ---- Astronav ----

TEST_F(PanelRects, TheDialPicksItsPositionByAngle) {
    c_.astronavOpen = 1;
    // Layer 2 is chosen so that the hub's answer, 102, differs from what the angle alone would
    // give to the right of the centre, 104.
    c_.astronavSelection = 2;
    const float pi = 3.1415927f;
    struct Case {
        const char* name;
        float angle;  // screen angle, y down
        int code;
    };
    // Results are 100 plus the layer. They rise clockwise from the lower left, and the part at the
    // bottom between the scale's end and its start counts as the last position, 105. The first two
    // cases straddle the start, where 0.02 rad separates 100 from 105.
    const Case cases[] = {
        {"just after the scale's start down and left", 3 * pi / 4 + 0.01f, 100},
        {"just before the scale's start: past its end", 3 * pi / 4 - 0.01f, 105},
        {"straight left", pi, 101},
        {"straight up", -pi / 2, 103},
        {"straight right", 0, 104},
        {"straight down", pi / 2, 105},
    };
    for (const WindowSize& s : kSizes) {
        size(s.width, s.height);
        const UiRect D = astronavDialRect(&c_);
        const float cx = D.x + 0.5f * D.width, cy = D.y + 0.5f * D.height;
        for (const Case& k : cases) {
            // Points on the rim, at half the dial's width, are well clear of the hub, where the
            // angle is not used.
            const float r = 0.5f * D.width;
            EXPECT_EQ(hitTestAstronav(&c_, cx + r * std::cos(k.angle), cy + r * std::sin(k.angle)),
                      k.code)
                << s.name << " " << k.name;
        }
        // One pixel to the right of the centre, so the direction is defined and would mean 104;
        // the hub has to take precedence over it.
        EXPECT_EQ(hitTestAstronav(&c_, cx + 1, cy), 102)
            << s.name << ": the hub picks the shown layer";
    }
}

TEST_F(PanelRects, TheLatticeHitsOnlyTheLayersWithinThreeRowsOfTheShownOne) {
    c_.astronavOpen = 1;
    c_.astronavSelection = 0;  // top of the lattice: layers 0, 6, 1 and 2 are within reach
    for (const WindowSize& s : kSizes) {
        size(s.width, s.height);
        const UiRect lattice = astronavLatticeRect(&c_);
        // Half the height of a row's hit box. Rows are 1 / 8.3 of the lattice apart and the box
        // fills 0.76 of that, so half is 0.38: at 1280x720, 0.38 * 572.72 / 8.3 is about 26.2
        // pixels.
        const float rowHalf = 0.38f * lattice.height / 8.3f;
        const float x = lattice.x + 0.5f * lattice.width;
        for (int layer = 0; layer < 7; ++layer) {
            const Vec2 p = astronavCarrierPoint(&c_, layer);
            // Layer 6 is within reach of layer 0 although its number is far away, so reach is
            // measured in rows of the lattice and not in layer numbers.
            const bool reachable = layer == 0 || layer == 6 || layer == 1 || layer == 2;
            const std::string n = std::string(s.name) + " layer " + std::to_string(layer);
            EXPECT_EQ(hitTestAstronav(&c_, x, p.y), reachable ? 100 + layer : -1) << n;
            // Layers 3, 4 and 5 have no hit box while layer 0 is shown, so there are no edges to
            // probe.
            if (!reachable) continue;
            EXPECT_EQ(hitTestAstronav(&c_, x, p.y - rowHalf + kProbe), 100 + layer) << n << " top";
            EXPECT_EQ(hitTestAstronav(&c_, x, p.y + rowHalf - kProbe), 100 + layer)
                << n << " bottom";
        }
        // Row 0 and row 1 lie 1/8.3 of the content apart and each is 0.76 of that high.
        const Vec2 top = astronavCarrierPoint(&c_, 0);
        EXPECT_EQ(hitTestAstronav(&c_, x, top.y - rowHalf - kProbe), -1) << s.name << " above";
        // Level with the top row but 2 % in from the lattice's left side: a row's box does not
        // span the full width.
        EXPECT_EQ(hitTestAstronav(&c_, lattice.x + 0.02f * lattice.width, top.y), -1)
            << s.name << ": left of the row box";
    }
}

TEST_F(PanelRects, DialColumnRowsCountLayerSixAsLayerZero) {
    c_.astronavOpen = 1;
    c_.astronavSelection = 6;
    const UiRect column = astronavBandColumnRect(&c_);
    // The selected layer's band sits at 0.655 of the column's height, and layer 6 shares the place
    // of layer 0. At 1280x720 this is 90.86 + 0.655 * 572.72, about y = 466.
    EXPECT_FLOAT_EQ(astronavBandRowY(&c_, 0), column.y + 0.655f * column.height)
        << "the deep layer selected puts ANCHOR's band at the selected row";
    const float x = column.x + 0.5f * column.width;
    // Layers 0-3 lie within three rows of the shown layer's dial position; 4 does not (5 lies
    // under the dial itself).
    for (int layer = 0; layer < 5; ++layer) {
        const float y = astronavBandRowY(&c_, layer);
        EXPECT_EQ(hitTestAstronav(&c_, x, y), layer <= 3 ? 100 + layer : -1) << "layer " << layer;
    }
    // Half the height of a band's hit area, about 13.2 pixels in the 1280x720 window this test
    // keeps. The probes lie just inside its upper and lower limits.
    const float h = 0.023f * column.height;
    EXPECT_EQ(hitTestAstronav(&c_, x, astronavBandRowY(&c_, 2) - h + kProbe), 102);
    EXPECT_EQ(hitTestAstronav(&c_, x, astronavBandRowY(&c_, 2) + h - kProbe), 102);
}

TEST_F(PanelRects, TheAstronavAnswersOnlyWhileOpenAndItsCloseBoxFirst) {
    const UiRect close = astronavButtonRect(&c_, 0);
    const float x = close.x + 0.5f * close.width, y = close.y + 0.5f * close.height;
    // The close box has a rectangle even while the Astronav is closed, so the hit test must check
    // the open flag itself and answer -1.
    c_.astronavOpen = 0;
    EXPECT_EQ(hitTestAstronav(&c_, x, y), -1);
    c_.astronavOpen = 1;
    for (const WindowSize& s : kSizes) {
        size(s.width, s.height);
        // The close box reports 0, below the layer codes that start at 100, and the probes outside
        // it must give some other answer.
        expectEdges(
            astronavButtonRect(&c_, 0),
            [&](float px, float py) { return hitTestAstronav(&c_, px, py) == 0; },
            std::string(s.name) + " close box");
    }
}

TEST(AstronavGate, TheAstronavOpensOnlyInASurfaceSystemOfTheCurrentInstance) {
    using State = testing::NetworkClientAccess::State;
    // Each case changes one condition of a client that may open the Astronav, so a refusal can be
    // traced to that single condition.
    struct Case {
        const char* name;
        std::function<void(GameClient&, State&)> change;
    };
    // The first case changes nothing and must stay first, because the expectation below recognises
    // the one allowed case by its position in the array.
    const Case cases[] = {
        {"in a surface system", [](GameClient&, State&) {}},
        {"offline play", [](GameClient& c, State&) { c.networkStarted = 0; }},
        {"out of the world", [](GameClient& c, State&) { c.outOfWorld = 1; }},
        {"entering the system", [](GameClient& c, State&) { c.frontScreen = 1; }},
        {"typing a chat line", [](GameClient& c, State&) { c.commsInputOpen = 1; }},
        {"docked", [](GameClient& c, State&) { c.docked = 1; }},
        {"hangar ship list", [](GameClient& c, State&) { c.hangarShipListMode = 1; }},
        {"casino", [](GameClient& c, State&) { c.inCasino = 1; }},
        {"already open", [](GameClient& c, State&) { c.astronavOpen = 1; }},
        {"escort instance", [](GameClient& c, State&) { c.escortInstance = 1; }},
        {"wreckage field", [](GameClient& c, State&) { c.inAlienWreckageField = 1; }},
        {"no layout", [](GameClient&, State& s) { s.zoneLayoutPresent = 0; }},
        {"not a surface system", [](GameClient&, State& s) { s.zoneLayout.zoneClass = 0; }},
        {"layout of another instance", [](GameClient&, State& s) { s.zoneLayout.instanceId = 8; }},
        {"own ship destroyed", [](GameClient& c, State&) { c.entities[0].alive = 0; }},
        {"zone beyond the layers", [](GameClient& c, State&) { c.currentZoneKind = 7; }},
    };
    for (const Case& k : cases) {
        // A new client for every case, so no change carries over to the next.
        GameClient c;
        State& state = testing::NetworkClientAccess::state(c.network);
        c.outOfWorld = 0;
        c.networkStarted = 1;
        // The layout's instance number, 9, has to match the client's. Zone kind 3 is within the
        // layers 0 to 6, while the last case uses 7 to go past them.
        c.zoneInstanceId = 9;
        c.currentZoneKind = 3;
        state.zoneLayout.zoneClass = 2;
        state.zoneLayout.instanceId = 9;
        state.zoneLayoutPresent = 1;
        // Applied last, since the assignments above would otherwise overwrite the change.
        k.change(c, state);
        // Compares addresses, not contents: it is true for the first array element and false for
        // the rest.
        EXPECT_EQ(canOpenAstronav(&c), &k == &cases[0]) << k.name;
    }
}

// ---- Spectator view ----

TEST_F(PanelRects, TheTrainingArenaFillsTheOverview) {
    size(1920, 1080);
    // A followed pilot and an off-centre view are set first, so that the call can be seen to
    // replace both.
    c_.spectatorFollowPilot = 12;
    c_.spectatorCentre = {5, 5};
    fitTrainingArenaView(&c_);
    const WorldPoint centre = trainingGroundsLayout(&c_).centre;
    EXPECT_FLOAT_EQ(c_.spectatorCentre.x, centre.x);
    EXPECT_FLOAT_EQ(c_.spectatorCentre.y, centre.y);
    EXPECT_EQ(c_.spectatorFollowPilot, 0u);
    // The scale is the smaller of two ratios. For 1920x1080 these are 1920 / 24600 = 0.078 and
    // 1080 / 17600 = 0.061, so the height decides. In the square window 1000 / 24600 = 0.041 is
    // the smaller, so the width does.
    EXPECT_FLOAT_EQ(c_.spectatorScale, 1080.0f / 17600.0f);  // the height limits a 16:9 window
    size(1000, 1000);
    fitTrainingArenaView(&c_);
    EXPECT_FLOAT_EQ(c_.spectatorScale, 1000.0f / 24600.0f);
}

// ---- Locked target bounds ----

class TargetBounds : public PanelRects {
protected:
    // Extends the base set-up with a fixed zoom. The window stays at 1280x720, so the own ship at
    // the origin appears at (640, 360).
    void SetUp() override {
        PanelRects::SetUp();
        c_.cameraZoom = 1.08f;  // 0.72 pixels per unit at 720 pixels high
    }
    // Writes straight to the lock list, without the menu's checks for capacity or presence.
    void lock(ContactRef ref) { c_.lockedTargets.push_back(ref); }
    float scale() { return pixelsPerWorldUnit(&c_); }
};

TEST_F(TargetBounds, AContainerIsBoxedByItsRadiusWithAMargin) {
    addContact(5, kContactContainer, 100, 50, 42);
    lock({5, kContactContainer});
    UiRect r;
    ASSERT_TRUE(targetScreenBounds(&c_, {5, kContactContainer}, false, r));
    // The box is the contact's circle in pixels plus 2 pixels on each side. At 0.72 pixels per
    // unit the left edge is 640 + 0.72 * 58 - 2 = 679.76 and the width 0.72 * 84 + 4 = 64.48.
    const float s = scale();
    expectRect(r, {640 + s * (100 - 42) - 2, 360 + s * (50 - 42) - 2, s * 84 + 4, s * 84 + 4},
               "container");
    // A small radius is raised to 12 units; the margin grows with the UI scale.
    c_.localContacts[0].radius = 5;
    size(1920, 1080);
    ASSERT_TRUE(targetScreenBounds(&c_, {5, kContactContainer}, true, r));
    // The width is twice the minimum radius, 24 units, plus two margins of 3 pixels, which is the
    // 2 pixel margin at UI scale 1.5.
    EXPECT_NEAR(r.width, pixelsPerWorldUnit(&c_) * 24 + 2 * 3.0f, kNear);
}

TEST_F(TargetBounds, NothingIsBoxedThatIsNotLockedOrNotShown) {
    addContact(5, kContactContainer, 100, 50, 42);
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"not locked", [&] { c_.lockedTargets.clear(); }},
        {"contact gone", [&] { c_.localContacts.clear(); }},
        {"docked", [&] { c_.docked = 1; }},
        {"overview camera", [&] { c_.spectatorView = 1; }},
        {"own ship destroyed", [&] { own().alive = 0; }},
    };
    for (const Case& k : cases) {
        // Undoes what the previous case changed. The contact is put back only when the list is
        // empty, so it never appears twice.
        c_.lockedTargets = {{5, kContactContainer}};
        if (c_.localContacts.empty()) addContact(5, kContactContainer, 100, 50, 42);
        c_.docked = c_.spectatorView = 0;
        own().alive = 1;
        k.change();
        UiRect r;
        EXPECT_FALSE(targetScreenBounds(&c_, {5, kContactContainer}, false, r)) << k.name;
    }
}

TEST_F(TargetBounds, ATargetPartlyOffScreenIsBoxedAndOneFullyOffIsNot) {
    const float s = scale();
    // About 888.9 units at this zoom. Contact 5 spans edge - 22 to edge + 62 and crosses the
    // border. Contact 6 starts at edge + 18, about 13 pixels outside, so its 2 pixel margin does
    // not reach the screen either.
    const float edge = 640 / s;  // units from the centre to the right edge
    addContact(5, kContactContainer, edge + 20, 0, 42);
    addContact(6, kContactContainer, edge + 60, 0, 42);
    lock({5, kContactContainer});
    lock({6, kContactContainer});
    UiRect r;
    ASSERT_TRUE(targetScreenBounds(&c_, {5, kContactContainer}, false, r));
    EXPECT_GT(r.x + r.width, 1280.0f);
    EXPECT_LT(r.x, 1280.0f);
    EXPECT_FALSE(targetScreenBounds(&c_, {6, kContactContainer}, false, r));
}

TEST_F(TargetBounds, AMachineShipIsBoxedByItsHullUnlessItIsAStructure) {
    // The contact and the ship in slot 4 are tied together by the number 77, the contact's id and
    // the ship's replicatedId; the slot number itself plays no part in the contact.
    ZoneEntity& ship = c_.entities[4];
    ship.entityNumber = 4;
    ship.replicatedId = 77;
    ship.alive = 1;
    ship.x = 80;
    ship.y = -40;
    ship.angle = 0.3f;
    ship.hullClass = 3;
    ship.shields = 0;
    addContact(77, kContactMachineShip, 80, -40, 20);
    lock({77, kContactMachineShip});
    const float s = scale();
    // The expected box is built from the same descriptor and polygon functions that supply the
    // hull, so it follows changes to the hull tables. The polygon's limits are offsets from the
    // ship's position and are added here without any further rotation.
    const HullDescriptor d = entityShapeDescriptor(ship);
    const CollisionShape hull = entityHullPolygon(d);
    UiRect r;
    ASSERT_TRUE(targetScreenBounds(&c_, {77, kContactMachineShip}, false, r));
    expectRect(r,
               {640 + s * (80 + hull.minX) - 2, 360 + s * (-40 + hull.minY) - 2,
                s * (hull.maxX - hull.minX) + 4, s * (hull.maxY - hull.minY) + 4},
               "hull outline");
    // With the flag set the box surrounds a circle of the hull's radius instead of the polygon's
    // limits.
    ASSERT_TRUE(targetScreenBounds(&c_, {77, kContactMachineShip}, true, r));
    EXPECT_NEAR(r.width, 2 * s * entityHullRadius(d) + 4, kNear) << "round outline";
    // As a structure the same ship falls back to the contact's radius of 20, giving 0.72 * 40 + 4
    // = 32.8 pixels.
    ship.shapeKind = 14;
    ASSERT_TRUE(targetScreenBounds(&c_, {77, kContactMachineShip}, true, r));
    EXPECT_NEAR(r.width, 2 * s * 20 + 4, kNear) << "a structure uses its contact radius";
}

TEST_F(TargetBounds, APilotIsBoxedOnlyWhileShownInTheCurrentZone) {
    c_.currentZoneKind = 2;
    // The pilot is a raw byte record, so each field is written at its named offset. The position
    // is two floats in a row, and the zone number 2 must equal currentZoneKind for the pilot to
    // count as present.
    ZonePilot record{};
    ByteWriter(std::span<uint8_t>(record).subspan(kZonePilotIdOffset, 12)).u32(31);
    ByteWriter at(std::span<uint8_t>(record).subspan(kZonePilotXOffset, 8));
    at.f32(-60);
    at.f32(30);
    ByteWriter(std::span<uint8_t>(record).subspan(kZonePilotZoneNumberOffset, 4)).u32(2);
    record[kZonePilotFlagsOffset] = 0x01;
    record[kZonePilotHullClassOffset] = 5;
    auto& pilots = testing::NetworkClientAccess::state(c_.network).zonePilots;
    pilots.push_back(record);
    addContact(31, kContactPilot, -60, 30, 25);
    lock({31, kContactPilot});
    UiRect r;
    ASSERT_TRUE(targetScreenBounds(&c_, {31, kContactPilot}, true, r));
    const float s = scale();
    // The size comes from the hull class in the record, not from the radius of 25 given to the
    // contact.
    const float radius = hullClassRadius(5);
    expectRect(r,
               {640 + s * (-60 - radius) - 2, 360 + s * (30 - radius) - 2, 2 * s * radius + 4,
                2 * s * radius + 4},
               "pilot");
    // This adds bit 0x10 and keeps 0x01, so the added bit alone is enough to remove the box. The
    // next lines restore it before testing the zone.
    pilots[0][kZonePilotFlagsOffset] = 0x11;  // hidden
    EXPECT_FALSE(targetScreenBounds(&c_, {31, kContactPilot}, true, r));
    pilots[0][kZonePilotFlagsOffset] = 0x01;
    c_.currentZoneKind = 3;
    EXPECT_FALSE(targetScreenBounds(&c_, {31, kContactPilot}, true, r)) << "another zone";
    // The contact and the lock are still there, so without the record they do not yield a box.
    pilots.clear();
    c_.currentZoneKind = 2;
    EXPECT_FALSE(targetScreenBounds(&c_, {31, kContactPilot}, true, r)) << "no pilot record";
}

// ---- HUD panels and world input ----

TEST_F(PanelRects, HudPanelsCoverOnlyTheRowsAndCardsInUse) {
    for (uint32_t id = 1; id <= 3; ++id)
        addContact(id, kContactMachineShip, 10.0f * id, 0);
    c_.lockedTargets = {{1, kContactMachineShip}, {2, kContactMachineShip}};
    struct Case {
        int32_t scroll;
        int rowsShown;
    };
    for (const WindowSize& s : kSizes) {
        size(s.width, s.height);
        // Scrolling by 2 through three contacts leaves one row in use, 3 - 2 = 1, and it is drawn
        // in the first position.
        for (const Case& k : {Case{0, 3}, Case{2, 1}}) {
            c_.targetListScroll = k.scroll;
            // Goes past the rows in use, because an empty row still has a rectangle but must let
            // clicks through to the world.
            for (int32_t row = 0; row < 10; ++row) {
                const UiRect r = targetListRowRect(&c_, row);
                const std::string n = std::string(s.name) + " scroll " + std::to_string(k.scroll) +
                                      " row " + std::to_string(row);
                if (row < k.rowsShown)
                    expectEdges(
                        r, [&](float x, float y) { return isOverHudPanel(&c_, x, y); }, n);
                else
                    EXPECT_FALSE(isOverHudPanel(&c_, r.x + 0.5f * r.width, r.y + 0.5f * r.height))
                        << n;
            }
        }
        // Two targets are locked, so the third card has a rectangle with nothing in it and must
        // not count as part of the panel.
        for (int32_t card = 0; card < 3; ++card) {
            const UiRect r = lockedTargetCardRect(&c_, card);
            const std::string n = std::string(s.name) + " card " + std::to_string(card);
            if (card < 2)
                expectEdges(
                    r, [&](float x, float y) { return isOverHudPanel(&c_, x, y); }, n);
            else
                EXPECT_FALSE(isOverHudPanel(&c_, r.x + 0.5f * r.width, r.y + 0.5f * r.height)) << n;
        }
    }
}

TEST_F(PanelRects, LockedCardsFollowTheEscortStripInAnEscortInstance) {
    // The locked id has no contact in this test, so the card's place and its hit test depend on
    // the lock list alone.
    c_.lockedTargets = {{1, kContactMachineShip}};
    c_.escortInstance = 1;
    const UiRect L = letterboxRect(&c_);
    const UiRect card = lockedTargetCardRect(&c_, 0);
    // In a 1280x720 window this is a card at (377.6, 12.96), 122.88 by 51.84 pixels in size.
    expectRect(card,
               {L.x + 0.295f * L.width, L.y + 0.018f * L.height, 0.192f * 0.5f * L.width,
                0.072f * L.height},
               "escort card");
    EXPECT_TRUE(isOverHudPanel(&c_, card.x + 1, card.y + 1));
}

// A named change to an otherwise usable client, shared by the two gate tests below.
struct GateCase {
    const char* name;
    std::function<void(GameClient&)> change;
};

TEST_F(PanelRects, WorldInputIsClosedByEveryModalViewAndTransfer) {
    // Each entry sets one state and leaves the others alone, so every one of them must be enough
    // to close the input. New modal views belong in this list as well as in the gate.
    const GateCase cases[] = {
        {"game menu", [](GameClient& c) { c.gameMenuFlag = 1; }},
        {"faction attack confirmation",
         [](GameClient& c) { c.pendingFactionAttacks.emplace_back(); }},
        {"layer transfer", [](GameClient& c) { c.layerTransferActive = 1; }},
        {"ammunition workshop", [](GameClient& c) { c.ammunitionWorkshopOpen = 1; }},
        {"salvage container panel", [](GameClient& c) { c.containerPanelOpen = 1; }},
        {"docked", [](GameClient& c) { c.docked = 1; }},
        {"overview camera", [](GameClient& c) { c.spectatorView = 1; }},
        {"own ship destroyed", [](GameClient& c) { c.entities[0].alive = 0; }},
        {"out of the world", [](GameClient& c) { c.outOfWorld = 1; }},
        {"entering the system", [](GameClient& c) { c.frontScreen = 1; }},
        {"hangar ship list", [](GameClient& c) { c.hangarShipListMode = 1; }},
        {"casino", [](GameClient& c) { c.inCasino = 1; }},
        {"astronav", [](GameClient& c) { c.astronavOpen = 1; }},
        {"overlay panel", [](GameClient& c) { c.overlayPanelOpen = 1; }},
        {"hotkey rebinding", [](GameClient& c) { c.pilotGuideOpen = 1; }},
        {"hotkey capture", [](GameClient& c) { c.hotkeyRebindSlot = 12; }},
        {"squad dialog", [](GameClient& c) { c.squadDialogOpen = 1; }},
        {"uplink failure", [](GameClient& c) { c.uplinkFailureScreen = 1; }},
        {"control lock countdown", [](GameClient& c) { c.controlLockCountdown = 2; }},
        {"zone transfer", [](GameClient& c) { c.zoneTransitionState = 3; }},
    };
    // Confirms that an unchanged client is allowed; without this the loop would also pass for a
    // gate that refuses everything.
    EXPECT_TRUE(worldInputAllowed(&c_));
    for (const GateCase& k : cases) {
        GameClient c;
        // Set before the change, so that the "out of the world" case can set it back to 1.
        c.outOfWorld = 0;
        k.change(c);
        EXPECT_FALSE(worldInputAllowed(&c)) << k.name;
    }
}

TEST_F(PanelRects, TheSystemFeedShowsWhenOpenedOrFreshUnlessAFullViewHidesIt) {
    EXPECT_TRUE(systemFeedAvailable(&c_));
    EXPECT_FALSE(systemFeedVisible(&c_)) << "neither opened nor fresh";
    // The timer and the opened flag are tried separately to show that either is enough by itself.
    c_.systemFeedShowTimer = 1;
    EXPECT_TRUE(systemFeedVisible(&c_));
    c_.systemFeedShowTimer = 0;
    c_.systemFeedOpened = 1;
    EXPECT_TRUE(systemFeedVisible(&c_));
    // A shorter list than for world input: these views take the place of the feed, and the
    // diagnostics view and the banner timer appear here only.
    const GateCase hiders[] = {
        {"out of the world", [](GameClient& c) { c.outOfWorld = 1; }},
        {"entering the system", [](GameClient& c) { c.frontScreen = 1; }},
        {"docked", [](GameClient& c) { c.docked = 1; }},
        {"hangar ship list", [](GameClient& c) { c.hangarShipListMode = 1; }},
        {"casino", [](GameClient& c) { c.inCasino = 1; }},
        {"astronav", [](GameClient& c) { c.astronavOpen = 1; }},
        {"hotkey rebinding", [](GameClient& c) { c.pilotGuideOpen = 1; }},
        {"diagnostics", [](GameClient& c) { c.diagnosticsOpen = 1; }},
        {"zone transfer", [](GameClient& c) { c.zoneTransitionState = 1; }},
        {"black hole banner", [](GameClient& c) { c.blackHoleBannerTimer = 0.5f; }},
    };
    for (const GateCase& k : hiders) {
        GameClient c;
        c.outOfWorld = 0;
        // Opened in every case, so the feed would be visible if the hiding state were ignored.
        // Availability is checked as well because it must fail for the same reason.
        c.systemFeedOpened = 1;
        k.change(c);
        EXPECT_FALSE(systemFeedAvailable(&c)) << k.name;
        EXPECT_FALSE(systemFeedVisible(&c)) << k.name;
    }
}

}  // namespace
}  // namespace halcyra
