// Locations attached to chat lines: the record made from the waypoint or the own position,
// whether a received one lies in this zone instance, its label, and a click on its chip.
#include "hud/comms/shared_location.h"

#include <gtest/gtest.h>

#include "net/messages/economy_messages.h"
#include "tests/hud_comms/comms_fixture.h"

namespace halcyra::testing {
namespace {

// The helpers put the client into the state a case needs, and the tests then call the location
// functions directly, without window messages. The waypoint and zone layout feed
// makeSharedLocation, the layout also decides waypointInCurrentInstance, and the selected log line
// is what approachSharedLocation acts on.
struct SharedLocations : CommsClient {
    void setWaypoint(std::string name, uint32_t instance = kCommsZoneInstance) {
        client.waypointSet = 1;
        client.waypointZoneInstance = instance;
        client.waypointPosition = {300.0f, -120.0f};
        client.waypointName = std::move(name);
    }
    // Zone class 0 stands for an instanced zone here, and the depth is written to both level
    // bounds so that they agree.
    void enterRift(uint8_t depth) {
        net.zoneLayout.zoneClass = 0;
        net.zoneLayout.levelLow = depth;
        net.zoneLayout.levelHigh = depth;
    }
    // The line's id and the selected id must match, since the selection is held as an id and
    // looked up in the log.
    void selectLine(ChatChannel channel, const SharedLocation& at) {
        client.chatLog.push_back(chatLine(9, channel, "ANCHOR SECURITY", "beacon", at));
        client.selectedChatLineId = 9;
    }
};

TEST_F(SharedLocations, TheRecordCarriesTheZoneInstanceAndName) {
    // When there is nothing to share the result is a default record, not an error, so callers can
    // compare against SharedLocation{}.
    EXPECT_EQ(makeSharedLocation(&client, false), SharedLocation{}) << "no waypoint";
    setWaypoint("DEPOT WEST", kCommsZoneInstance + 1);
    EXPECT_EQ(makeSharedLocation(&client, false), SharedLocation{}) << "a waypoint elsewhere";
    setWaypoint("DEPOT WEST");
    SharedLocation w = makeSharedLocation(&client, false);
    EXPECT_EQ(
        w, sharedLocation({0, 0, kCommsLayer, kCommsZoneInstance, 300.0f, -120.0f, "DEPOT WEST"}))
        << "the layer's shared zone: not bound to its instance";
    EXPECT_TRUE(isValidSharedLocation(w));

    // Passing true shares the pilot's own position and ignores the waypoint, which is still set at
    // this point.
    const SharedLocation own = makeSharedLocation(&client, true);
    EXPECT_EQ(readSharedLocation(own).name, "PILOT POSITION");
    EXPECT_EQ(readSharedLocation(own).x, 40.0f);
    EXPECT_EQ(readSharedLocation(own).y, -25.0f);

    enterRift(2);
    // Kind 9 gives no current layer, so the zone comes from classB instead, where 6 is capped to
    // 5.
    client.currentZoneKind = 9;
    net.zoneLayout.classB = 6;
    // A 60-character name is cut to 47, and the shortened record must still pass validation.
    setWaypoint(std::string(60, 'N'));
    w = makeSharedLocation(&client, false);
    const SharedLocationFields f = readSharedLocation(w);
    EXPECT_EQ(f.instanceBound, 1) << "a rift is bound to its instance";
    EXPECT_EQ(f.riftDepth, 2);
    EXPECT_EQ(f.zone, 5) << "without a current layer, the layout's layer byte capped at 5";
    EXPECT_EQ(f.name, std::string(47, 'N'));
    EXPECT_TRUE(isValidSharedLocation(w));

    // Without a zone layout even the own position cannot be shared, as the record could not say
    // which zone it lies in.
    net.zoneLayoutPresent = 0;
    EXPECT_EQ(makeSharedLocation(&client, true), SharedLocation{}) << "no zone layout";
}

TEST_F(SharedLocations, ALocationIsHereWhenItsInstanceOrItsSharedZoneMatches) {
    struct Case {
        const char* what;
        LocationSpec at;
        uint8_t zoneKind;
        bool here;
    };
    // An unbound location is matched by layer, so instance 77 still counts as here in the first
    // row. A bound one needs the same instance. The last row matches both layer and instance, yet
    // fails because the client itself is in an instanced zone.
    const Case cases[] = {
        {"shared zone, other instance", {0, 0, kCommsLayer, 77}, 2, true},
        {"shared zone of another layer", {0, 0, 3, kCommsZoneInstance}, 2, false},
        {"bound, this instance", {1, 2, kCommsLayer, kCommsZoneInstance}, 0, true},
        {"bound, another instance", {1, 2, kCommsLayer, 77}, 0, false},
        {"unbound while in an instanced zone", {0, 0, kCommsLayer, kCommsZoneInstance}, 0, false},
    };
    for (const Case& c : cases) {
        net.zoneLayout.zoneClass = c.zoneKind;
        EXPECT_EQ(waypointInCurrentInstance(&client, sharedLocation(c.at)), c.here) << c.what;
    }
    // The last case left zone class 0, so the shared zone is restored. Each flag below is then set
    // alone and undone before the next, so every refusal has a single cause.
    net.zoneLayout.zoneClass = 2;
    const SharedLocation here = sharedLocation({});
    ASSERT_TRUE(waypointInCurrentInstance(&client, here));
    client.spectatorView = 1;
    EXPECT_FALSE(waypointInCurrentInstance(&client, here)) << "the fixed overview";
    client.spectatorView = 0;
    client.unknownPortalFlag = 1;
    EXPECT_FALSE(waypointInCurrentInstance(&client, here)) << "behind an unknown portal";
    client.unknownPortalFlag = 0;
    net.zoneActive = 0;
    EXPECT_FALSE(waypointInCurrentInstance(&client, here)) << "the zone not active";
}

TEST_F(SharedLocations, ChipsOfAnchorSecurityLinesApproachOrSayWhyNot) {
    // Another channel: nothing happens and the popup stays.
    selectLine(kChatLocal, sharedLocation({}));
    approachSharedLocation(&client);
    EXPECT_EQ(client.selectedChatLineId, 9u);
    EXPECT_EQ(client.waypointSet, 0);
    // Each selectLine call reuses id 9, so the old line must go or the lookup could find it first.
    client.chatLog.clear();

    // Bound to instance 77 at depth 2 on layer 2, which the notice names as EMBER. The refusal
    // also closes the popup.
    selectLine(kChatAnchorSecurity, sharedLocation({1, 2, 2, 77}));
    approachSharedLocation(&client);
    EXPECT_EQ(client.noticeText, "WAYPOINT UNAVAILABLE \u00b7 GO TO EMBER \u00b7 RIFT DEPTH 2");
    EXPECT_FLOAT_EQ(client.noticeTimer, 4.0f);
    EXPECT_EQ(client.selectedChatLineId, 0u);
    client.chatLog.clear();

    selectLine(kChatAnchorSecurity, sharedLocation({}));
    client.docked = 1;
    approachSharedLocation(&client);
    EXPECT_EQ(client.noticeText, "UNDOCK TO APPROACH THIS WAYPOINT");
    EXPECT_EQ(client.selectedChatLineId, 0u);
    client.docked = 0;
    // Each refusal resets the selection to 0, so the same logged line has to be selected again
    // before the next try.
    client.selectedChatLineId = 9;
    // Entity 0 is the own ship; with it dead there is nothing to steer, and the approach is
    // refused.
    client.entities[0].alive = 0;
    approachSharedLocation(&client);
    EXPECT_EQ(client.noticeText, "NAVIGATION CURRENTLY UNAVAILABLE");
    client.entities[0].alive = 1;
    client.selectedChatLineId = 9;
    approachSharedLocation(&client);
    EXPECT_EQ(client.waypointSet, 1);
    EXPECT_EQ(client.waypointName, "RENDEZVOUS");
    EXPECT_EQ(client.waypointPosition.x, 300.0f);
    ASSERT_GE(client.systemFeed.size(), 2u);
    // The waypoint's entry is second from the end because one more feed entry follows it.
    EXPECT_EQ(client.systemFeed[client.systemFeed.size() - 2].text,
              "WAYPOINT SET \u00b7 RENDEZVOUS");
    // rfind with position 0 returns 0 only when the notice starts with this text, so whatever
    // follows is left open.
    EXPECT_EQ(client.noticeText.rfind("COURSE SET", 0), 0u) << "and the approach starts";
    EXPECT_EQ(client.selectedChatLineId, 0u);
}

TEST_F(SharedLocations, OnlyLinesWithAnAttachmentCanBeSelected) {
    client.chatLog.push_back(chatLine(3, kChatLocal, "WREN", "no place"));
    client.selectedChatLineId = 3;
    // The id does match a line, but one without a location, and that counts as no selection.
    EXPECT_EQ(findSelectedChatLine(&client), nullptr);
    client.chatLog.push_back(chatLine(4, kChatLocal, "WREN", "here", sharedLocation({})));
    client.selectedChatLineId = 4;
    // Comparing addresses shows that the result points at the log's own entry, not at a copy.
    EXPECT_EQ(findSelectedChatLine(&client), &client.chatLog.back());
    // Id 0 means that nothing is selected.
    client.selectedChatLineId = 0;
    EXPECT_EQ(findSelectedChatLine(&client), nullptr);
}

}  // namespace
}  // namespace halcyra::testing
