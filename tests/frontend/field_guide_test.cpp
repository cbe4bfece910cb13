// The PILOT FIELD GUIDE: where its buttons are, what a completed click on each does, what the
// opening refuses, and how the pilot flags close it.
#include "frontend/field_guide.h"

#include <gtest/gtest.h>

#include <string>

#include "client/game_client.h"
#include "frontend/field_guide_pages.h"
#include "net/login/sealed_login.h"
#include "render/ui/ui_layout.h"
#include "sim/commands/input_panels.h"
#include "sim/zones/world_hazards.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra {
namespace {

// Checks the guide by calling its functions on a client and reading back that client's fields. The
// fixture puts the client in the world in a 1600 x 900 window, opens the guide and zeroes the
// opening timer, because the hit test returns -1 while that timer runs. It then clears the pilot
// flags and their dirty mark, which opening sets, so a test sees just the changes its own clicks
// make. Tests aim through the layout's own rectangles and send a press, then a release. Those that
// need the pilot flags record go online through a ServerLink, set pilotFlagsPresent and call
// syncPilotFlags, which also runs down the timer.
struct FieldGuide : testing::CommandClient {
    void SetUp() override {
        CommandClient::SetUp();
        client.clientWidth = 1600;
        client.clientHeight = 900;
        client.outOfWorld = 0;
        client.frontScreen = 0;
        // This has to follow the two lines that clear outOfWorld and frontScreen: with either of
        // them set the opening is refused.
        openFieldGuide(&client);
        client.fieldGuideOpenTimer = 0.0f;
        client.pilotFlagSync.flags = {};
        client.pilotFlagSync.dirty = 0;
    }

    Vec2 centreOf(int32_t button) const {
        const UiRect r = fieldGuideButtonRect(&client, button);
        return {r.x + 0.5f * r.width, r.y + 0.5f * r.height};
    }

    // Both points are worked out before the press, so nothing the press changes can move the
    // release. Different ids give an abandoned click, where the mouse goes down on one button and
    // up on another.
    void click(int32_t pressOn, int32_t releaseOn) {
        const Vec2 p = centreOf(pressOn);
        const Vec2 r = centreOf(releaseOn);
        pressFieldGuideButton(&client, p.x, p.y);
        releaseFieldGuideButton(&client, r.x, r.y);
    }
};

TEST_F(FieldGuide, HitTestFindsEachButtonOnItsEdgesAndNothingElsewhere) {
    for (int32_t button = 0; button < kFieldGuideButtonCount; ++button) {
        const UiRect r = fieldGuideButtonRect(&client, button);
        const Vec2 c = centreOf(button);
        EXPECT_EQ(hitTestPilotGuide(&client, c.x, c.y), button);
        EXPECT_EQ(hitTestPilotGuide(&client, r.x, r.y), button) << "top-left edge " << button;
        // The far corner belongs to the button too, so a rectangle includes all its edges. Two
        // buttons that touched at such a corner would fail here for one of them.
        EXPECT_EQ(hitTestPilotGuide(&client, r.x + r.width, r.y + r.height), button)
            << "bottom-right edge " << button;
    }
    // Topic 0 at (0.135, 0.29) of the 1600 x 900 letterbox; the close box at (0.836, 0.156).
    EXPECT_EQ(hitTestPilotGuide(&client, 0.135f * 1600 + 1, 0.29f * 900 + 1), 0);
    // The window is exactly 16:9, so fractions multiply straight into pixels. The box's corner is
    // at (1337.6, 140.4) and this point at (1356.8, 160.2), about 20 pixels inside it each way.
    EXPECT_EQ(hitTestPilotGuide(&client, 0.848f * 1600, 0.178f * 900), kFieldGuideClose);
    EXPECT_EQ(hitTestPilotGuide(&client, 800.0f, 60.0f), -1);
    // Topic 0 begins at x = 216 and y = 261. The point (215, 270) is level with it and misses by
    // one pixel on the left.
    EXPECT_EQ(hitTestPilotGuide(&client, 0.135f * 1600 - 1, 0.3f * 900), -1);
}

TEST_F(FieldGuide, ClicksDuringTheOpeningAnimationHitNothing) {
    // Opening again restarts the timer that the fixture had set to zero.
    openFieldGuide(&client);
    ASSERT_FLOAT_EQ(client.fieldGuideOpenTimer, kFieldGuideOpeningSeconds);
    const Vec2 c = centreOf(kFieldGuideClose);
    EXPECT_EQ(hitTestPilotGuide(&client, c.x, c.y), -1);
    pressFieldGuideButton(&client, c.x, c.y);
    releaseFieldGuideButton(&client, c.x, c.y);
    EXPECT_EQ(client.fieldGuideOpen, 1);
    // The frame's timers unroll it; then the same click closes it.
    testing::ServerLink link;
    ASSERT_TRUE(goOnline(link));
    // Without the record syncPilotFlags would close the guide itself, and the last check would
    // pass without the click having done anything.
    net.pilotFlagsPresent = 1;
    // One step of 0.2 s leaves the timer running and the second ends it, so this test holds for an
    // opening longer than 0.2 s and no longer than 0.4 s. A different duration needs different
    // steps.
    syncPilotFlags(&client, 0.2f);
    EXPECT_EQ(hitTestPilotGuide(&client, c.x, c.y), -1);
    syncPilotFlags(&client, 0.2f);
    EXPECT_EQ(client.fieldGuideOpenTimer, 0.0f) << "the timer never goes below zero";
    pressFieldGuideButton(&client, c.x, c.y);
    releaseFieldGuideButton(&client, c.x, c.y);
    EXPECT_EQ(client.fieldGuideOpen, 0);
}

TEST_F(FieldGuide, CompletedClicksActOnTheButtonPressed) {
    struct Case {
        const char* name;
        int32_t press, release;
        uint8_t open;
        int32_t topic;
        std::array<uint8_t, 5> flags;
        uint8_t dirty;
        uint8_t returnToGuide;
    };
    // Flags 0 and 1 belong to the first two topics, 2 to the remaining topics together, 3 to the
    // controls and 4 to the automatic guide. The close box sets flag 0 as well, which keeps the
    // guide from opening by itself later. In these rows dirty is 1 just where a flag changed.
    const Case cases[] = {
        {"first topic", 0, 0, 1, 0, {1, 0, 0, 0, 0}, 1, 0},
        {"second topic", 1, 1, 1, 1, {0, 1, 0, 0, 0}, 1, 0},
        {"topics 2-7 share a flag", 5, 5, 1, 5, {0, 0, 1, 0, 0}, 1, 0},
        {"released on another topic", 4, 5, 1, 0, {0, 0, 0, 0, 0}, 0, 0},
        {"released on the close box", 3, kFieldGuideClose, 1, 0, {0, 0, 0, 0, 0}, 0, 0},
        {"close", kFieldGuideClose, kFieldGuideClose, 0, 0, {1, 0, 0, 0, 0}, 1, 0},
        {"automatic guide on",
         kFieldGuideAutomatic,
         kFieldGuideAutomatic,
         1,
         0,
         {0, 0, 0, 0, 1},
         1,
         0},
        {"controls", kFieldGuideControls, kFieldGuideControls, 0, 0, {0, 0, 0, 1, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        // The field is set directly because openFieldGuide would set flag 0, mark the flags dirty
        // and restart the timer, spoiling the expected values.
        client.fieldGuideOpen = 1;
        client.fieldGuidePage = 0;
        client.returnToFieldGuide = 0;
        client.pilotFlagSync.flags = {};
        client.pilotFlagSync.dirty = 0;
        click(c.press, c.release);
        EXPECT_EQ(client.fieldGuideOpen, c.open) << c.name;
        EXPECT_EQ(client.fieldGuidePage, c.topic) << c.name;
        EXPECT_EQ(client.pilotFlagSync.flags, c.flags) << c.name;
        EXPECT_EQ(client.pilotFlagSync.dirty, c.dirty) << c.name;
        EXPECT_EQ(client.returnToFieldGuide, c.returnToGuide) << c.name;
        EXPECT_EQ(client.guidePressed, -1) << c.name << ": every release clears the press";
    }
}

// A topic laid out in three pages: its pager turns them, each way up to the end, and a new topic
// starts on its first page. The pager is not there for a topic of one page.
TEST_F(FieldGuide, ThePagerOfALongTopicTurnsItsPages) {
    EXPECT_EQ(hitTestPilotGuide(&client, centreOf(kFieldGuidePageNext).x,
                                centreOf(kFieldGuidePageNext).y),
              -1)
        << "one page: no pager";
    // The three pages are entered by hand instead of being laid out from the text. The selected
    // topic and the topic the pages belong to are set to the same number, so that the count
    // applies to what is shown.
    client.fieldGuidePage = 6;
    client.fieldGuideTextPages.topic = 6;
    client.fieldGuideTextPages.count = 3;
    for (int32_t button : {kFieldGuidePageBack, kFieldGuidePageNext}) {
        const Vec2 c = centreOf(button);
        EXPECT_EQ(hitTestPilotGuide(&client, c.x, c.y), button);
    }
    // Nothing comes before page 0, so the back button is disabled even with the mouse on it,
    // though the hit test above still finds it.
    EXPECT_EQ(fieldGuideButtonState(&client, kFieldGuidePageBack, true), ButtonState::Disabled);
    // The rows run in order and each starts from the page the last one left: 0 stays 0 at the
    // front, goes to 1, stays 1 when the release is on the other button, goes to 2, stays 2 as the
    // last of three, then returns to 1.
    const struct {
        int32_t press, release, shown;
    } clicks[] = {
        {kFieldGuidePageBack, kFieldGuidePageBack, 0},
        {kFieldGuidePageNext, kFieldGuidePageNext, 1},
        {kFieldGuidePageNext, kFieldGuidePageBack, 1},
        {kFieldGuidePageNext, kFieldGuidePageNext, 2},
        {kFieldGuidePageNext, kFieldGuidePageNext, 2},
        {kFieldGuidePageBack, kFieldGuidePageBack, 1},
    };
    for (const auto& c : clicks) {
        click(c.press, c.release);
        EXPECT_EQ(client.fieldGuideTextPages.shown, c.shown) << c.press << " " << c.release;
        EXPECT_EQ(client.fieldGuideOpen, 1);
    }
    // Page 1 is showing and page 2 follows, so the next button is usable again.
    EXPECT_EQ(fieldGuideButtonState(&client, kFieldGuidePageNext, false), ButtonState::Normal);
    // Topic 6 is already selected, so this also shows that choosing the current topic again goes
    // back from page 1 to page 0.
    click(6, 6);
    EXPECT_EQ(client.fieldGuideTextPages.shown, 0) << "choosing a topic starts on its first page";
    EXPECT_EQ(client.fieldGuidePage, 6);
}

TEST_F(FieldGuide, TheAutomaticGuideSwitchFlipsBothWays) {
    // Starting from 1 covers switching off; the table of completed clicks only goes from 0 to 1.
    client.pilotFlagSync.flags[kAutomaticGuideFlag] = 1;
    click(kFieldGuideAutomatic, kFieldGuideAutomatic);
    EXPECT_EQ(client.pilotFlagSync.flags[kAutomaticGuideFlag], 0);
    click(kFieldGuideAutomatic, kFieldGuideAutomatic);
    EXPECT_EQ(client.pilotFlagSync.flags[kAutomaticGuideFlag], 1);
}

TEST_F(FieldGuide, AnUndiscoveredServiceIsDrawnDisabledAndItsClickDoesNothing) {
    client.fieldGuidePage = 1;  // MINE & SELL, offline: no location is known
    EXPECT_EQ(fieldGuideActionLabel(&client), "EXPLORE TO DISCOVER THIS SERVICE");
    EXPECT_EQ(fieldGuideButtonState(&client, kFieldGuideAction, true), ButtonState::Disabled);
    EXPECT_EQ(fieldGuideButtonState(&client, kFieldGuideAction, false), ButtonState::Disabled);
    const Vec2 c = centreOf(kFieldGuideAction);
    // The hit test does not look at the disabled state, so the press is recorded as usual and it
    // is the completed click that has no effect.
    pressFieldGuideButton(&client, c.x, c.y);
    EXPECT_EQ(client.guidePressed, kFieldGuideAction) << "the disabled button is still found";
    releaseFieldGuideButton(&client, c.x, c.y);
    EXPECT_EQ(client.fieldGuideOpen, 1);
    EXPECT_EQ(client.fieldGuidePage, 1);
    EXPECT_EQ(client.noticeText, "");
}

TEST_F(FieldGuide, TheMapTopicsCloseTheGuideForTheSystemMap) {
    for (int32_t topic : {0, 3}) {
        client.fieldGuideOpen = 1;
        client.fieldGuidePage = topic;
        // A message left by topic 0 would otherwise satisfy the check for topic 3.
        client.noticeText.clear();
        EXPECT_EQ(fieldGuideActionLabel(&client), "OPEN SYSTEM MAP");
        click(kFieldGuideAction, kFieldGuideAction);
        EXPECT_EQ(client.fieldGuideOpen, 0) << topic;
        EXPECT_EQ(client.pilotFlagSync.flags[0], 1) << topic;
        // Offline there is no zone to chart: the map says so instead of opening.
        EXPECT_EQ(client.noticeText, "ZONE MAP NOT AVAILABLE") << topic;
    }
}

TEST_F(FieldGuide, ButtonStatesFollowTheMouseThePressAndTheTopic) {
    // Topic 2 is selected and button 4 is held down. Pressed wins over hover on button 4, hover
    // still shows on button 5 during that press, and the selected topic is highlighted without the
    // mouse.
    client.fieldGuidePage = 2;
    client.guidePressed = 4;
    EXPECT_EQ(fieldGuideButtonState(&client, 4, true), ButtonState::Pressed);
    EXPECT_EQ(fieldGuideButtonState(&client, 5, true), ButtonState::Hover);
    EXPECT_EQ(fieldGuideButtonState(&client, 2, false), ButtonState::Highlighted);
    EXPECT_EQ(fieldGuideButtonState(&client, 3, false), ButtonState::Normal);
}

TEST_F(FieldGuide, OpeningIsRefusedOutsideTheWorld) {
    struct Case {
        const char* name;
        void (*set)(GameClient&);
        uint8_t opens;
    };
    // The last two control lock rows differ only in the uplink screen: a countdown of 2 seconds
    // refuses the opening, but not while that screen is up.
    const Case cases[] = {
        {"in the world", [](GameClient&) {}, 1},
        {"out of the world", [](GameClient& c) { c.outOfWorld = 1; }, 0},
        {"on the login screen", [](GameClient& c) { c.frontScreen = 1; }, 0},
        {"during the control lock", [](GameClient& c) { c.controlLockCountdown = 2.0f; }, 0},
        {"control lock behind the uplink screen",
         [](GameClient& c) {
             c.controlLockCountdown = 2.0f;
             c.uplinkFailureScreen = 1;
         },
         1},
        {"during a zone transition", [](GameClient& c) { c.zoneTransitionState = 3; }, 0},
    };
    for (const Case& c : cases) {
        // A fresh client is used because the fixture's guide is already open, which would hide a
        // refusal.
        GameClient g;
        g.outOfWorld = 0;
        // Page 5 and the open panels are there to be changed: a successful opening must go back to
        // topic 0 and close them, while a refused one must leave the zone chart open.
        g.fieldGuidePage = 5;
        g.zoneChartOpen = 1;
        g.astronavOpen = 1;
        g.pilotGuideOpen = 1;
        g.commsInputOpen = 1;
        c.set(g);
        openFieldGuide(&g);
        EXPECT_EQ(g.fieldGuideOpen, c.opens) << c.name;
        EXPECT_EQ(g.zoneChartOpen, c.opens ? 0 : 1) << c.name;
        if (!c.opens) continue;
        EXPECT_EQ(g.fieldGuidePage, 0) << c.name;
        EXPECT_FLOAT_EQ(g.fieldGuideOpenTimer, kFieldGuideOpeningSeconds) << c.name;
        EXPECT_EQ(g.guidePressed, -1) << c.name;
        EXPECT_EQ(g.pilotFlagSync.flags[0], 1) << c.name;
        EXPECT_EQ(g.pilotFlagSync.dirty, 1) << c.name;
        EXPECT_EQ(g.astronavOpen | g.pilotGuideOpen | g.commsInputOpen, 0) << c.name;
    }
}

TEST_F(FieldGuide, WithoutThePilotFlagsRecordTheGuideCloses) {
    client.fieldGuideOpen = 1;
    syncPilotFlags(&client, 0.016f);
    EXPECT_EQ(client.fieldGuideOpen, 0);

    // With the record held the guide stays; the selected topic survives a close.
    testing::ServerLink link;
    ASSERT_TRUE(goOnline(link));
    net.pilotFlagsPresent = 1;
    client.fieldGuidePage = 6;
    client.fieldGuideOpen = 1;
    syncPilotFlags(&client, 0.016f);
    EXPECT_EQ(client.fieldGuideOpen, 1);
    EXPECT_EQ(client.fieldGuidePage, 6);
}

TEST_F(FieldGuide, OpensByItselfOncePerSyncForANewPilotDockedAtHome) {
    struct Case {
        const char* name;
        std::array<uint8_t, 5> serverFlags;
        void (*set)(GameClient&);
        uint8_t opens;
    };
    // Only the first row meets all the conditions, and each later row breaks exactly one, so a
    // failure names the condition that is not being checked.
    const Case cases[] = {
        {"a new pilot", {0, 0, 0, 0, 1}, [](GameClient&) {}, 1},
        {"the first topic seen", {1, 0, 0, 0, 1}, [](GameClient&) {}, 0},
        {"the automatic guide off", {0, 0, 0, 0, 0}, [](GameClient&) {}, 0},
        {"in flight", {0, 0, 0, 0, 1}, [](GameClient& c) { c.docked = 0; }, 0},
        {"astronav open", {0, 0, 0, 0, 1}, [](GameClient& c) { c.astronavOpen = 1; }, 0},
        {"the pilot guide open", {0, 0, 0, 0, 1}, [](GameClient& c) { c.pilotGuideOpen = 1; }, 0},
        {"the uplink screen up",
         {0, 0, 0, 0, 1},
         [](GameClient& c) { c.uplinkFailureScreen = 1; },
         0},
    };
    for (const Case& c : cases) {
        GameClient& g = client;
        // The same client serves every row, so whatever an earlier row opened has to be put back
        // before the next one.
        g.fieldGuideOpen = 0;
        g.astronavOpen = 0;
        g.pilotGuideOpen = 0;
        g.uplinkFailureScreen = 0;
        // A new sync state lets the automatic opening happen again; it is spent after one use.
        g.pilotFlagSync = PilotFlagSync{};
        testing::ServerLink link;
        ASSERT_TRUE(goOnline(link));
        dockAtNexus();
        net.pilotFlagsPresent = 1;
        for (size_t i = 0; i < c.serverFlags.size(); ++i)
            net.pilotFlagsState[kPilotFlagsStateFlagsOffset + i] = c.serverFlags[i];
        // The row's change comes after docking, or dockAtNexus would undo the row that puts the
        // pilot in flight.
        c.set(g);
        syncPilotFlags(&g, 0.016f);
        EXPECT_EQ(g.fieldGuideOpen, c.opens) << c.name;
        if (!c.opens) continue;
        closeFieldGuide(&g);
        // Flag 0 is set by now and would keep the guide shut on its own. Clearing it leaves the
        // once per sync rule as the thing being tested.
        g.pilotFlagSync.flags[0] = 0;
        syncPilotFlags(&g, 0.016f);
        EXPECT_EQ(g.fieldGuideOpen, 0) << c.name << ": only once per sync";
    }
}

TEST(FieldGuideTopics, EveryTopicHasTextInParagraphs) {
    for (const FieldGuideTopic& topic : kFieldGuideTopics) {
        EXPECT_FALSE(topic.label.empty());
        EXPECT_FALSE(topic.subtitle.empty());
        EXPECT_NE(topic.text.find("\n\n"), std::string_view::npos) << topic.label;
    }
    // The count starts at 1 because four breaks separate five paragraphs. Each search resumes two
    // characters on, past the break just found, or it would find the same one forever.
    size_t paragraphs = 1;
    for (size_t at = kFieldGuideTopics[6].text.find("\n\n"); at != std::string_view::npos;
         at = kFieldGuideTopics[6].text.find("\n\n", at + 2))
        ++paragraphs;
    EXPECT_EQ(paragraphs, 5u);
}

}  // namespace
}  // namespace halcyra
