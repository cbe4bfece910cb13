// Where the comms window is shown, when its log is open, its rectangles, what a point hits and
// what the left button does there.
#include "hud/comms/comms_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hud/comms/comms_channels.h"
#include "hud/comms/comms_mouse.h"
#include "hud/comms/shared_location.h"
#include "platform/window/window.h"
#include "render/ui/ui_layout.h"
#include "sim/simulation.h"
#include "tests/hud_comms/comms_fixture.h"

namespace halcyra::testing {
namespace {

using namespace platform;

// Starts with one line in the log and drives the window through its public hit test and mouse
// handler. Points are derived from the layout's own rectangles, so the tests follow the panel
// wherever it is placed.
struct CommsLayout : CommsClient {
    void SetUp() override {
        CommsClient::SetUp();
        client.chatLog.push_back(chatLine(1, kChatLocal, "WREN", "hello"));
    }
    // Turns fractions of a rectangle into a window point; the default is its centre.
    Vec2 at(const UiRect& r, float u = 0.5f, float v = 0.5f) const {
        return {r.x + u * r.width, r.y + v * r.height};
    }
    int32_t hit(Vec2 p) const { return commsWindowHitTest(&client, p.x, p.y); }
    // Aims at the centre of an element. The result may still be another code, when something lies
    // above it or the element is not shown.
    int32_t hitElement(int32_t code) const { return hit(at(commsElementRect(&client, code))); }
    // The returned bool says whether the window took the event; false passes it on to whatever
    // lies behind.
    bool press(Vec2 p) { return onCommsWindowMouse(&client, WM_LBUTTONDOWN, p.x, p.y); }
    bool release(Vec2 p) { return onCommsWindowMouse(&client, WM_LBUTTONUP, p.x, p.y); }
    void click(Vec2 p) {
        press(p);
        release(p);
    }
    void clickElement(int32_t code) { click(at(commsElementRect(&client, code))); }
};

// Each gate alone must hide the window, and a hidden window must not catch the pointer either. The
// casino chat and the companion display are then shown to lift some of these gates.
TEST_F(CommsLayout, TheWindowIsShownOnlyWhereItsRulesAllow) {
    EXPECT_TRUE(commsWindowAvailable(&client));
    const std::pair<const char*, std::function<void(GameClient&)>> gates[] = {
        {"front end", [](GameClient& c) { c.outOfWorld = 1; }},
        {"system entry", [](GameClient& c) { c.frontScreen = 1; }},
        {"uplink failure", [](GameClient& c) { c.uplinkFailureScreen = 1; }},
        {"live view pass", [](GameClient& c) { c.liveViewActive = 1; }},
        {"offline play", [](GameClient& c) { c.networkStarted = 0; }},
        {"zone chart", [](GameClient& c) { c.zoneChartOpen = 1; }},
        {"squad dialog", [](GameClient& c) { c.squadDialogOpen = 1; }},
        {"container window", [](GameClient& c) { c.containerPanelOpen = 1; }},
        {"docked", [](GameClient& c) { c.docked = 1; }},
        {"field guide", [](GameClient& c) { c.fieldGuideOpen = 1; }},
        {"pilot guide", [](GameClient& c) { c.pilotGuideOpen = 1; }},
        {"cargo panel", [](GameClient& c) { c.shipInfoOpen = 1; }},
        {"NAV unfolded", [](GameClient& c) { c.navPanelExpanded = 1; }},
        {"astronav", [](GameClient& c) { c.astronavOpen = 1; }},
        {"online pilots", [](GameClient& c) { c.activePilotsOpen = 1; }},
        {"ship build dialog", [](GameClient& c) { c.shipNameDialogOpen = 1; }},
        {"sale confirmation", [](GameClient& c) { c.saleConfirmOpen = 1; }},
        {"casino without its chat", [](GameClient& c) { c.inCasino = 1; }},
    };
    for (const auto& [what, set] : gates) {
        // A fresh client per gate, so that one flag is tested at a time and none is left over from
        // the row before.
        GameClient c;
        enterCommsFlight(c);
        set(c);
        EXPECT_FALSE(commsWindowAvailable(&c)) << what;
        EXPECT_EQ(commsWindowHitTest(&c, 1800.0f, 900.0f), kCommsNone) << what;
    }
    // The casino alone was a gate above; with its chat panel open the window is back, even with
    // the network not started.
    client.inCasino = 1;
    client.casinoCommsOpen = 1;
    client.networkStarted = 0;
    EXPECT_TRUE(commsWindowAvailable(&client)) << "the casino's chat panel";
    // The companion pass also overrides docked, which hides the window in the normal view.
    client.companionPass = 1;
    client.docked = 1;
    EXPECT_TRUE(commsWindowAvailable(&client)) << "the companion display";
    client.companion.chartOpen = 1;
    EXPECT_FALSE(commsWindowAvailable(&client)) << "under the companion's own menu";
}

// Walks through the reasons that open the log and their precedence. The companion display and a
// location popup win over a collapse by the player, and the collapse wins over typing and fresh
// lines.
TEST_F(CommsLayout, TheLogOpensForFreshLinesTypingAPopupOrTheCompanion) {
    EXPECT_TRUE(commsLogExpanded(&client)) << "a line of 0 s";
    // At 60 s the line is no longer fresh, and nothing else holds the log open yet.
    client.chatLog.back().age = 60.0f;
    EXPECT_FALSE(commsLogExpanded(&client));
    client.commsInputOpen = 1;
    EXPECT_TRUE(commsLogExpanded(&client));
    client.commsCollapsedByPlayer = 1;
    EXPECT_FALSE(commsLogExpanded(&client)) << "collapsed by the player wins over typing";
    client.chatLog.push_back(
        chatLine(2, kChatAnchorSecurity, "ANCHOR SECURITY", "beacon", sharedLocation({})));
    // The collapse flag is still set here, so it is the popup that opens the log.
    client.selectedChatLineId = 2;
    EXPECT_TRUE(commsLogExpanded(&client)) << "a location popup";
    client.selectedChatLineId = 1;
    EXPECT_FALSE(commsLogExpanded(&client)) << "a line without a location has no popup";
    // The companion pass opens the log with the collapse flag set and no popup.
    client.companionPass = 1;
    EXPECT_TRUE(commsLogExpanded(&client));
    EXPECT_TRUE(commsInputBarShown(&client));
    // Everything else that could open the log is cleared as well, so the result depends on the
    // empty log alone.
    client.chatLog.clear();
    client.companionPass = 0;
    client.commsCollapsedByPlayer = 0;
    client.commsInputOpen = 0;
    EXPECT_FALSE(commsLogExpanded(&client)) << "an empty log counts as old";
}

// Ties the age to the frame time: 59.95 s and a frame of 0.1 s give 60.05 s, just past the minute.
TEST_F(CommsLayout, LinesAgeWithTheFrameSoTheLogClosesAMinuteAfterTheNewest) {
    client.chatLog.back().age = 59.95f;
    client.outOfWorld = 1;  // the frame's always-run steps only
    simulateFrame(&client, 0.1f);
    // Set back before the log is queried, so that the age decides the answer and not the front
    // end.
    client.outOfWorld = 0;
    EXPECT_NEAR(client.chatLog.back().age, 60.05f, 1e-4f);
    EXPECT_FALSE(commsLogExpanded(&client));
}

// All parts are placed as fractions of the panel, so they scale with it. The panel itself comes
// from the HUD box, or from the letterbox while the casino chat is open.
TEST_F(CommsLayout, RectanglesAreFractionsOfTheHudBoxOrOfTheCasinoLetterbox) {
    const UiRect P = hudPanelRect(&client, 7);
    EXPECT_EQ(commsPanelRect(&client).x, P.x);
    // Converts the expected fractions into window units using P, with a tolerance of 0.01 for
    // float rounding.
    const auto expectAt = [&](const UiRect& r, float x, float y, float w, float h,
                              const char* what) {
        EXPECT_NEAR(r.x, P.x + x * P.width, 0.01f) << what;
        EXPECT_NEAR(r.y, P.y + y * P.height, 0.01f) << what;
        EXPECT_NEAR(r.width, w * P.width, 0.01f) << what;
        EXPECT_NEAR(r.height, h * P.height, 0.01f) << what;
    };
    expectAt(commsElementRect(&client, kCommsChannelButton), 0.035f, 0.13f, 0.585f, 0.095f, "0");
    expectAt(commsElementRect(&client, kCommsWaypointButton), 0.645f, 0.13f, 0.32f, 0.095f, "2");
    expectAt(commsElementRect(&client, kCommsMessageField), 0.035f, 0.84f, 0.93f, 0.13f, "1");
    expectAt(commsElementRect(&client, kCommsSharePosition), 0.3f, 0.345f, 0.665f, 0.095f, "5");
    expectAt(commsElementRect(&client, kCommsSetWaypoint), 0.1f, 0.52f, 0.8f, 0.1f, "7");
    expectAt(commsAttachmentStripRect(&client), 0.035f, 0.64f, 0.93f, 0.175f, "strip");
    expectAt(commsCollapsedStripRect(&client), 0.0f, 0.78f, 1.0f, 0.22f, "collapsed");
    expectAt(commsLocationPopupRect(&client), 0.055f, 0.265f, 0.89f, 0.38f, "popup");
    // Few entries: rows of 0.061; ten entries: 0.59 / 10.
    expectAt(commsElementRect(&client, kCommsFirstChannelRow + 1), 0.035f, 0.291f, 0.93f, 0.061f,
             "row 1 of 2");
    // LOCAL, SQUAD, BROADCAST and CASINO with six partners make ten entries.
    client.squadNumber = 3;
    client.inCasino = 1;
    client.chatDirectPartners = {"A1", "B2", "C3", "D4", "E5", "F6"};
    ASSERT_EQ(listChatChannels(&client).count, 10u);
    // Leaving the casino drops its entry and a seventh partner replaces it, so there are still ten
    // rows: three channels and seven partners.
    client.inCasino = 0;
    client.chatDirectPartners.push_back("G7");
    ASSERT_EQ(listChatChannels(&client).count, 10u);
    // The menu starts at 0.23 and ten rows share 0.59 of the height, so row 9 begins at 0.23 +
    // 0.531 = 0.761 and ends at 0.82, above the message field at 0.84.
    expectAt(commsElementRect(&client, kCommsFirstChannelRow + 9), 0.035f, 0.23f + 9 * 0.059f,
             0.93f, 0.059f, "row 9 of 10");

    // Both flags are needed: the open casino chat moves the panel out of the HUD box.
    client.inCasino = 1;
    client.casinoCommsOpen = 1;
    const UiRect L = letterboxRect(&client);
    const UiRect C = commsPanelRect(&client);
    EXPECT_NEAR(C.x, L.x + 0.59f * L.width, 0.01f);
    EXPECT_NEAR(C.y, L.y + 0.16f * L.height, 0.01f);
    EXPECT_NEAR(C.width, 0.385f * L.width, 0.01f);
    EXPECT_NEAR(C.height, 0.64f * L.height, 0.01f);
}

// Overlapping parts are checked by opening them one after another on the same client. The order
// matters, because each step closes what would cover the next one.
TEST_F(CommsLayout, TheHitTestTakesTheTopmostElementFirst) {
    const UiRect P = commsPanelRect(&client);
    EXPECT_EQ(hit(at(P, 0.5f, 0.05f)), kCommsTitleStrip);
    EXPECT_EQ(hit(at(P, 0.5f, 0.5f)), kCommsPanelBody);
    EXPECT_EQ(hit({P.x - 5.0f, P.y + 5.0f}), kCommsNone);
    EXPECT_EQ(hitElement(kCommsChannelButton), kCommsPanelBody) << "no input bar while closed";
    // The lower left corner itself still counts as a hit, so the bounds are inclusive.
    EXPECT_EQ(hit({P.x, P.y + P.height}), kCommsPanelBody) << "edges are inside";

    // The buttons and the field take hits only with the input bar shown; a moment ago the same
    // channel button gave the panel body.
    client.commsInputOpen = 1;
    for (const int32_t code : {kCommsChannelButton, kCommsWaypointButton, kCommsMessageField})
        EXPECT_EQ(hitElement(code), code);
    client.commsOutgoingAttachment = sharedLocation({});
    EXPECT_EQ(hit(at(commsStripRemoveRect(&client))), kCommsStripRemove);
    client.commsAttachmentMenuOpen = 1;
    for (const int32_t code : {kCommsShareWaypoint, kCommsSharePosition, kCommsRemoveAttachment})
        EXPECT_EQ(hitElement(code), code);
    client.commsAttachmentMenuOpen = 0;
    // A long channel menu lies over the attachment strip and wins.
    client.commsChannelMenuOpen = 1;
    // LOCAL, BROADCAST and eight partners fill ten rows, which reach from 0.23 to 0.82 of the
    // panel and so cover the strip at 0.64 to 0.815.
    client.chatDirectPartners = {"A1", "B2", "C3", "D4", "E5", "F6", "G7", "H8"};
    const Vec2 remove = at(commsStripRemoveRect(&client));
    EXPECT_GE(hit(remove), kCommsFirstChannelRow);
    EXPECT_LT(hit(remove), kCommsFirstChannelRow + 10);
    EXPECT_EQ(hitElement(kCommsFirstChannelRow + 9), kCommsFirstChannelRow + 9);
    client.commsChannelMenuOpen = 0;

    const UiRect logChip = subRect(P, 0.035f, 0.5f, 0.9f, 0.05f);
    // Chips are hit by their index in this list, while the second value is the id of their chat
    // line. The second chip is placed inside the title strip on purpose, to show which of the two
    // wins.
    client.commsLocationChips = {{logChip, 1}, {{P.x + 10, P.y + 5, 200, 20}, 2}};
    EXPECT_EQ(hit(at(logChip)), kCommsFirstChip);
    EXPECT_EQ(hit({P.x + 50, P.y + 10}), kCommsTitleStrip) << "the title strip lies above";

    // An open popup takes the whole panel.
    client.chatLog.push_back(chatLine(2, kChatLocal, "WREN", "here", sharedLocation({})));
    // The popup spans 0.265 to 0.645 of the height. Its waypoint button lies inside; the message
    // field at 0.84 does not, so a point there reports the area outside the popup. Points off the
    // panel are still no hit.
    client.selectedChatLineId = 2;
    EXPECT_EQ(hitElement(kCommsSetWaypoint), kCommsSetWaypoint);
    EXPECT_EQ(hitElement(kCommsMessageField), kCommsPopupOutside);
    EXPECT_EQ(hit({P.x - 5.0f, P.y + 5.0f}), kCommsNone);

    // Collapsed: the strip only.
    client.selectedChatLineId = 0;
    client.commsInputOpen = 0;
    // With the popup and the input closed, the collapse takes effect and only the bottom strip,
    // from 0.78 down, still answers.
    client.commsCollapsedByPlayer = 1;
    EXPECT_EQ(hit(at(commsCollapsedStripRect(&client))), kCommsPanelBody);
    EXPECT_EQ(hit(at(P, 0.5f, 0.5f)), kCommsNone);

    // No title strip in the casino or on the companion display.
    client.commsCollapsedByPlayer = 0;
    // The same spot near the top gave the title strip in flight; these two views must report
    // something else there.
    client.companionPass = 1;
    EXPECT_NE(hit(at(commsPanelRect(&client), 0.5f, 0.05f)), kCommsTitleStrip);
    client.companionPass = 0;
    client.inCasino = 1;
    client.casinoCommsOpen = 1;
    EXPECT_NE(hit(at(commsPanelRect(&client), 0.5f, 0.05f)), kCommsTitleStrip);
}

// Follows a click through the stored pressed part, then uses whole clicks to run the menus, the
// attachment and the collapse.
TEST_F(CommsLayout, AReleaseActsOnlyOnThePartItWasPressedOn) {
    client.commsInputOpen = 1;
    const Vec2 channel = at(commsElementRect(&client, kCommsChannelButton));
    const Vec2 field = at(commsElementRect(&client, kCommsMessageField));
    EXPECT_TRUE(press(channel));
    EXPECT_EQ(client.commsPressedPart, kCommsChannelButton);
    // The release is taken although it does nothing, because the press belonged to the window. It
    // also clears the pressed part, so the next release has no press to match and is passed on.
    EXPECT_TRUE(release(field));
    EXPECT_EQ(client.commsPressedPart, kCommsNone);
    EXPECT_EQ(client.commsChannelMenuOpen, 0) << "pressed on one, released on another";
    EXPECT_FALSE(release(field)) << "no press, not the window's";

    clickElement(kCommsChannelButton);
    EXPECT_EQ(client.commsChannelMenuOpen, 1);
    // Opening one menu closes the other, so they never lie over each other after a click.
    clickElement(kCommsWaypointButton);
    EXPECT_EQ(client.commsChannelMenuOpen, 0) << "the menus are exclusive";
    EXPECT_EQ(client.commsAttachmentMenuOpen, 1);
    clickElement(kCommsSharePosition);
    EXPECT_EQ(client.commsAttachmentMenuOpen, 0);
    // The shared position is a location record like any other, named PILOT POSITION, and picking
    // it closes the menu.
    EXPECT_EQ(readSharedLocation(client.commsOutgoingAttachment).name, "PILOT POSITION");
    clickElement(kCommsWaypointButton);
    clickElement(kCommsRemoveAttachment);
    EXPECT_EQ(client.commsOutgoingAttachment, SharedLocation{});
    // Attached again directly, to show that the remove button on the strip clears it just as the
    // menu entry did.
    client.commsOutgoingAttachment = sharedLocation({});
    click(at(commsStripRemoveRect(&client)));
    EXPECT_EQ(client.commsOutgoingAttachment, SharedLocation{});

    client.chatDirectPartners = {"WREN"};
    clickElement(kCommsChannelButton);
    // Row 0 is LOCAL and row 1 BROADCAST, so the first partner is row 2. Picking it sets both the
    // channel and the target.
    clickElement(kCommsFirstChannelRow + 2);
    EXPECT_EQ(client.chatChannel, kChatDirect);
    EXPECT_EQ(client.chatDirectTarget, "WREN");
    EXPECT_EQ(client.commsChannelMenuOpen, 0);

    // A press outside closes everything and is passed on.
    client.commsChannelMenuOpen = 1;
    client.chatDraft = "draft";
    const UiRect P = commsPanelRect(&client);
    EXPECT_FALSE(press({P.x - 20.0f, P.y + 20.0f}));
    EXPECT_EQ(client.commsInputOpen, 0);
    EXPECT_EQ(client.commsChannelMenuOpen, 0);
    // Closing by a press outside must not cost the pilot the typed text.
    EXPECT_EQ(client.chatDraft, "draft");

    // The title strip collapses the window; the collapsed strip opens the input again.
    clickElement(kCommsMessageField);
    click(at(P, 0.5f, 0.05f));
    EXPECT_EQ(client.commsCollapsedByPlayer, 1);
    EXPECT_EQ(client.commsInputOpen, 0);
    // One click on the strip undoes both: the collapse ends and the input opens.
    click(at(commsCollapsedStripRect(&client)));
    EXPECT_EQ(client.commsInputOpen, 1);
    EXPECT_EQ(client.commsCollapsedByPlayer, 0);
}

// Follows a shared location from its chip in the log to the popup, and from there to the two ways
// of closing it: a click outside, or setting the waypoint.
TEST_F(CommsLayout, AChipOpensItsLinesPopupAndThePopupClosesAroundIt) {
    client.chatLog.push_back(chatLine(7, kChatLocal, "WREN", "meet here", sharedLocation({})));
    client.commsInputOpen = 1;
    const UiRect P = commsPanelRect(&client);
    const UiRect logChip = subRect(P, 0.035f, 0.5f, 0.9f, 0.05f);
    // The chip list is filled by hand with the rectangle and the line's id; the click finds the
    // line through that id, 7, not through its place in the log.
    client.commsLocationChips = {{logChip, 7}};
    click(at(logChip));
    EXPECT_EQ(client.selectedChatLineId, 7u);
    // Opening the popup closes the input, as the popup takes over the whole panel.
    EXPECT_EQ(client.commsInputOpen, 0);
    clickElement(kCommsMessageField);
    EXPECT_EQ(client.selectedChatLineId, 0u) << "code 8 closes the popup";
    client.selectedChatLineId = 7;
    clickElement(kCommsSetWaypoint);
    EXPECT_EQ(client.waypointSet, 1);
    EXPECT_EQ(client.waypointName, "RENDEZVOUS");
    EXPECT_EQ(client.selectedChatLineId, 0u);
}

}  // namespace
}  // namespace halcyra::testing
