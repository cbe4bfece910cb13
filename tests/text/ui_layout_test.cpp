/*
 * Checks the layout functions against rectangles worked out by hand from window sizes. A
 * GameClient, or the LayoutInputs taken from one, supplies the size and mode flags, and the tests
 * compare the resulting pixel rectangles with fractions of the window, dialog or panel. Nothing is
 * drawn, so a test only has to set its inputs before the call that reads them. The expected
 * numbers repeat the proportions of the layout, so changing a proportion there means changing it
 * here too.
 */
#include "render/ui/ui_layout.h"

#include <gtest/gtest.h>

#include "client/game_client.h"

namespace halcyra {
namespace {

// The name goes into each message because a failure is reported at these shared lines, not at the
// caller's.
void expectRect(const UiRect& r, float x, float y, float w, float h, const char* name) {
    EXPECT_NEAR(r.x, x, 0.01f) << name;
    EXPECT_NEAR(r.y, y, 0.01f) << name;
    EXPECT_NEAR(r.width, w, 0.01f) << name;
    EXPECT_NEAR(r.height, h, 0.01f) << name;
}

TEST(UiLayout, LetterboxAndScaleForSeveralWindows) {
    struct Case {
        const char* name;
        int width, height;
        UiRect letterbox;
        float scale;
    };
    // The box keeps 16:9 and is centred. 1920x1200 leaves 12 pixels at each side: 1920 - 24 =
    // 1896, 1896 * 9 / 16 = 1066.5, and (1200 - 1066.5) / 2 = 66.75. Its scale is the smaller of
    // 1920 / 1280 and 1200 / 720, so 1.5. The 0x0 window must still give a box and a scale above
    // zero.
    const Case cases[] = {
        {"1280x720", 1280, 720, {0, 0, 1280, 720}, 1.0f},
        {"1366x768 counts as 16:9", 1366, 768, {0.3333f, 0, 1365.333f, 768}, 768.0f / 720.0f},
        {"1920x1200", 1920, 1200, {12, 66.75f, 1896, 1066.5f}, 1.5f},
        {"2560x1080", 2560, 1080, {341.333f, 12, 1877.333f, 1056}, 1.5f},
        {"1000x1000", 1000, 1000, {12, 225.5f, 976, 549}, 0.78125f},
        {"minimised", 0, 0, {-0.5f, -0.28125f, 1, 0.5625f}, 1.0f / 720.0f},
    };
    GameClient client;
    for (const Case& c : cases) {
        client.clientWidth = c.width;
        client.clientHeight = c.height;
        const UiRect& l = c.letterbox;
        expectRect(letterboxRect(&client), l.x, l.y, l.width, l.height, c.name);
        EXPECT_NEAR(uiScale(&client), c.scale, 1e-5f) << c.name;
    }
}

TEST(UiLayout, PanelLayoutOfA720pWindow) {
    GameClient client;
    client.clientWidth = 1280;
    client.clientHeight = 720;
    const PanelLayout p = computePanelLayout(&client);
    // The edge is 0.005 of the width, 0.005 * 1280 = 6.4, and is taken off both sides: 1280 - 12.8
    // = 1267.2.
    EXPECT_NEAR(p.frameX, 6.4f, 1e-3f);
    EXPECT_NEAR(p.frameY, 6.4f, 1e-3f);
    EXPECT_NEAR(p.frameWidth, 1267.2f, 1e-3f);
    EXPECT_NEAR(p.frameHeight, 707.2f, 1e-3f);
    // 707.2 / 900 gives this scale.
    EXPECT_NEAR(p.scale, 0.785778f, 1e-5f);
    EXPECT_NEAR(p.contentX, 23.687f, 1e-3f);
    EXPECT_NEAR(p.contentWidth, 1232.626f, 1e-3f);
    EXPECT_NEAR(p.sideX, 917.341f, 1e-3f);
    EXPECT_NEAR(p.sideWidth, 338.972f, 1e-3f);
    // 6.4 + 0.15 * 707.2 = 112.48; the list mode tested at the end uses 0.125 in place of 0.15.
    EXPECT_NEAR(p.contentTop, 112.48f, 1e-3f);
    EXPECT_NEAR(p.contentBottom, 664.882f, 1e-3f);
    EXPECT_NEAR(p.titleY, 50.246f, 1e-3f);
    EXPECT_NEAR(p.rowHeight, 24.045f, 1e-3f);
    // The edge never drops below 6.4 pixels; a larger window scales it.
    client.clientWidth = 640;
    client.clientHeight = 360;
    EXPECT_NEAR(computePanelLayout(&client).frameX, 6.4f, 1e-3f);
    client.clientWidth = 1920;
    client.clientHeight = 1080;
    EXPECT_NEAR(computePanelLayout(&client).frameX, 9.6f, 1e-3f);
    // The mode is set on the inputs, not on the client, and so goes through the overload that
    // takes LayoutInputs.
    LayoutInputs in = layoutInputs(&client);
    in.hangarShipListMode = true;
    const PanelLayout list = computePanelLayout(in);
    EXPECT_NEAR(list.contentTop, list.frameY + 0.125f * list.frameHeight, 1e-3f);
}

TEST(UiLayout, HudBoxesFollowTheWindowCorners) {
    LayoutInputs in;
    in.clientWidth = 2560;
    in.clientHeight = 1080;
    const HudLayout hud = makeHudLayout(in);
    // In this wide window the unit is the height, so the boxes do not stretch with the 2560 pixels
    // of width.
    EXPECT_FLOAT_EQ(hud.unit, 1080.0f);
    // Box 3 sits at the bottom left corner, box 4 centred on the whole width.
    expectRect(hud.boxRect(3), 0.018f * 1080, 1080 - 0.19f * 1080 - 0.018f * 1080, 540,
               0.19f * 1080, "box 3");
    const UiRect b4 = hud.boxRect(4);
    EXPECT_NEAR(b4.x + b4.width * 0.5f, 1280.0f, 0.01f);
    // The right-hand column: box 10 at 0.37292 u, box 9 under it, box 12 under box 5.
    const float u = 1080.0f;
    EXPECT_NEAR(hudPanelRect(in, 10).y, 0.37292f * u, 0.01f);
    const UiRect b10 = hudPanelRect(in, 10);
    // Box 9 is inset by 2.5% of box 10 at each side, which leaves the 0.95 of its width.
    expectRect(hudPanelRect(in, 9), b10.x + 0.025f * b10.width, b10.y + b10.height + 0.01f * u,
               0.95f * b10.width, 0.032f * u, "box 9");
    const UiRect b12 = hudPanelRect(in, 12);
    EXPECT_NEAR(b12.y, 0.325f * u, 0.01f);
    EXPECT_NEAR(b12.width, 0.95f * 0.38f * u, 0.01f);
    const UiRect b5 = hudPanelRect(in, 5);
    EXPECT_NEAR(b5.x + b5.width * 0.5f, b12.x + b12.width * 0.5f, 0.01f);
    // The companion window's comms cell.
    in.companionPass = true;
    in.companionViewRect = {0, 0, 1000, 1000};
    // The cell is 482 by 457.5, placed after one column and one row of that size. An inset of 2.5%
    // gives 12.05 and 11.4375 and leaves 0.95 of each side.
    expectRect(hudPanelRect(in, 7), 18 + 482 + 12.05f, 65 + 457.5f + 11.4375f, 457.9f, 434.625f,
               "companion comms");
    EXPECT_TRUE(hud.flightHudVisible);
    in.docked = true;
    EXPECT_FALSE(makeHudLayout(in).flightHudVisible);
}

TEST(UiLayout, DialogsAndButtons) {
    GameClient client;
    client.clientWidth = 1280;
    client.clientHeight = 720;
    // Sale confirmation: dialog {332.8, 194.4, 614.4, 331.2}.
    expectRect(confirmDialogRect(&client, 1), 332.8f + 30.72f, 194.4f + 264.96f, 245.76f, 39.744f,
               "left button");
    expectRect(confirmDialogRect(&client, 2), 332.8f + 337.92f, 194.4f + 264.96f, 245.76f, 39.744f,
               "right button");
    // The larger term wins: 28.8 against about 14.9.
    const float s = std::max(0.04f * 720, 0.045f * 331.2f);
    expectRect(confirmDialogRect(&client, 0), 332.8f + 614.4f - 0.022f * 331.2f - s,
               194.4f + 0.022f * 331.2f, s, s, "close box");
    expectRect(cancelActivityButtonRect(&client), 384 + 0.78f * 512, 75.6f + 0.075f * 118.8f,
               0.18f * 512, 0.255f * 118.8f, "cancel");
    expectRect(panelCornerButtonRect({0, 0, 1000, 500}), 1000 * (0.985f - 0.19f), 6, 190, 27.5f,
               "corner");
    // On a narrow panel 0.19 of the width would be 19 pixels, so the button takes 0.6 of it
    // instead; its right edge stays at 0.985.
    expectRect(panelCornerButtonRect({0, 0, 100, 500}), 100 * (0.985f - 0.6f), 6, 60, 27.5f,
               "narrow corner");
    // A pointer on the right or bottom edge is inside.
    EXPECT_TRUE(rectContains({10, 10, 20, 20}, 30, 30));
    EXPECT_FALSE(rectContains({10, 10, 20, 20}, 30.01f, 30));
    UiRect copy;
    EXPECT_EQ(&copyRect(copy, {1, 2, 3, 4}), &copy);
    EXPECT_EQ(copy.width, 3.0f);
    const UiRect card1 = lockedTargetCardRect(&client, 1);
    const UiRect strip = makeHudLayout(&client).boxRect(1);
    EXPECT_NEAR(card1.x, strip.x + 0.202f * strip.width, 0.01f);
}

}  // namespace
}  // namespace halcyra
