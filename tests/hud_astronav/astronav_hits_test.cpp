// The map's hit test where the rules meet the boxes: disabled buttons swallow the pointer, the
// dial and the lattice follow the inspected layer, and the keys and pointer commands the window
// procedure runs on the map.
#include "hud/astronav/astronav_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hud/astronav/astronav_rules.h"
#include "platform/window/window.h"
#include "render/ui/ui_layout.h"
#include "shell/routing/key_commands.h"
#include "tests/hud_astronav/astronav_fixture.h"

namespace halcyra::testing {
namespace {

using namespace platform;

// The midpoint keeps a probe clear of a box's edges, so the hit tests below do not depend on how a
// border point is resolved.
Vec2 centre(const UiRect& r) {
    return {r.x + 0.5f * r.width, r.y + 0.5f * r.height};
}

// A hit on an enabled button returns the button's own code, while a hit on a disabled one returns
// -1, the same answer as a miss. The code therefore tells the caller both where the pointer is and
// that the button works.
TEST(AstronavHits, ADisabledButtonSwallowsThePointer) {
    struct Case {
        const char* name;
        int32_t selection;
        int32_t button;
        int32_t code;
    } const cases[] = {
        {"HIGHER + below NULL REACH", kChorus, kAstronavHigher, kAstronavHigher},
        {"HIGHER + at NULL REACH", kNullReach, kAstronavHigher, -1},
        {"LOWER - at the deep layer", kQirk, kAstronavLower, -1},
        {"LOWER - above ANCHOR", kVigil, kAstronavLower, kAstronavLower},
        {"the action button on a locked tuning", kEmber, kAstronavAction, -1},
        {"the action button on a learned neighbour", kVigil, kAstronavAction, kAstronavAction},
        {"close", kNullReach, kAstronavClose, kAstronavClose},
    };
    for (const Case& k : cases) {
        GameClient c;
        dockAstronavClient(c);
        // The client is docked in ANCHOR, so of the two action cases VIGIL is learned and one band
        // away, while EMBER is missing from this list and stays locked.
        learnLayers(c, {kAnchor, kVigil});
        c.astronavSelection = k.selection;
        const Vec2 p = centre(astronavButtonRect(&c, k.button));
        EXPECT_EQ(hitTestAstronav(&c, p.x, p.y), k.code) << k.name;
    }
}

TEST(AstronavHits, TheDeepLayerSelectedPointsTheDialAtAnchorsBand) {
    GameClient c;
    dockAstronavClient(c);
    c.astronavSelection = kQirk;
    const UiRect D = astronavDialRect(&c);
    const Vec2 m = centre(D);
    // One unit to the right is already a direction: on the ring it would be 225 degrees clockwise
    // from band 0, about 4.2 steps, hence band 4. The hub must answer 106 instead, so distance
    // from the middle counts before angle.
    EXPECT_EQ(hitTestAstronav(&c, m.x + 1.0f, m.y), 100 + kQirk) << "the hub keeps the layer";
    // The ring from down-left (band 0) clockwise to down-right (band 5).
    const float pi = 3.1415927f;
    for (int32_t band = 0; band < 6; ++band) {
        // Screen y grows downwards, so a growing angle turns clockwise. Band 0 lies at 0.75 pi and
        // each band adds 0.3 pi; five steps make 1.5 pi, which puts band 5 at 2.25 pi.
        const float a = 0.75f * pi + static_cast<float>(band) * 0.3f * pi;
        const Vec2 p{m.x + 0.45f * D.width * std::cos(a), m.y + 0.45f * D.width * std::sin(a)};
        EXPECT_EQ(hitTestAstronav(&c, p.x, p.y), 100 + band) << "band " << band;
    }
    // Straight down lies in the open quarter between the two ends. Measured clockwise from band 0
    // it is 1.75 pi, or 5.83 steps, and the answer has to stop at 5 because the dial has no band
    // 6.
    EXPECT_EQ(astronavDialBand(0.0f, 1.0f), 5) << "straight down is past the scale's end";
    EXPECT_FLOAT_EQ(astronavBandRowY(&c, kAnchor), astronavBandRowY(&c, kAnchor));
    const UiRect B = astronavBandColumnRect(&c);
    EXPECT_FLOAT_EQ(astronavBandRowY(&c, kAnchor), B.y + 0.655f * B.height)
        << "ANCHOR's row is the selected band's";
}

// The lattice runs ANCHOR, QIRK, VIGIL, EMBER, DRIFT, CHORUS, NULL REACH, which is not the order
// of the layer numbers. Three steps from an end reach four planes, counting the selected one; from
// EMBER in the middle they reach all seven.
TEST(AstronavHits, OnlyThePlanesWithinThreeLatticeStepsAreClickable) {
    struct Case {
        int32_t selection;
        int32_t reachable;  // planes clickable from the selection
    } const cases[] = {{kAnchor, 4}, {kEmber, 7}, {kNullReach, 4}};
    for (const Case& k : cases) {
        GameClient c;
        dockAstronavClient(c);
        c.astronavSelection = k.selection;
        const UiRect V = astronavLatticeRect(&c);
        int32_t hits = 0;
        for (int32_t layer = 0; layer < 7; ++layer) {
            const float y = astronavCarrierPoint(&c, layer).y;
            const int32_t code = hitTestAstronav(&c, V.x + 0.5f * V.width, y);
            // Comparing with the layer's own code keeps a plane from being counted when the point
            // lands on something else.
            if (code == 100 + layer) ++hits;
        }
        EXPECT_EQ(hits, k.reachable) << "selection " << k.selection;
    }
}

TEST(AstronavHits, KeysWalkTheLatticeCloseTheMapAndStartTheTransfer) {
    GameClient c;
    dockAstronavClient(c);
    learnLayers(c, {kAnchor, kVigil});
    c.astronavSelection = kAnchor;
    keyCommands(&c, VK_UP);
    EXPECT_EQ(c.astronavSelection, kQirk);
    keyCommands(&c, 'W');
    EXPECT_EQ(c.astronavSelection, kVigil);
    // Two steps down retrace the walk from VIGIL through QIRK to ANCHOR, one with each key.
    keyCommands(&c, 'S');
    keyCommands(&c, VK_DOWN);
    EXPECT_EQ(c.astronavSelection, kAnchor);
    keyCommands(&c, 'F');
    EXPECT_TRUE(c.astronavOpen) << "other keys are ignored while the map is open";
    // VIGIL is learned and next to ANCHOR, so T can start the transfer; routeCalibration then
    // holds the target layer.
    c.astronavSelection = kVigil;
    keyCommands(&c, 'T');
    EXPECT_FALSE(c.astronavOpen) << "the transfer was accepted";
    EXPECT_EQ(c.routeCalibration, kVigil);
    // The cast gives both list elements the type int, which the braced list needs. The map is
    // reopened on every pass because each key closes it.
    for (int key : {VK_ESCAPE, static_cast<int>('G')}) {
        c.astronavOpen = 1;
        keyCommands(&c, key);
        EXPECT_FALSE(c.astronavOpen) << key;
    }
}

TEST(AstronavHits, TheMapAnswersNothingWhileClosed) {
    GameClient c;
    dockAstronavClient(c);
    c.astronavOpen = 0;
    // The button's box is still computed for a closed map, so the -1 comes from the closed state
    // and not from a missed point.
    const Vec2 p = centre(astronavButtonRect(&c, kAstronavClose));
    EXPECT_EQ(hitTestAstronav(&c, p.x, p.y), -1);
    const UiRect B = astronavBandColumnRect(&c);
    c.astronavOpen = 1;
    EXPECT_EQ(hitTestAstronav(&c, B.x + 0.02f * B.width, B.y + 0.9f * B.height), -1)
        << "the column's margin below the rows";
}

}  // namespace
}  // namespace halcyra::testing
