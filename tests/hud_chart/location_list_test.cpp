// The location list's order, names, numbering, bookmarks and pages, and the zone predicates that
// gate the chart.
#include "hud/chart/location_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/hud_chart/chart_fixture.h"
#include "tests/support/allocation_counter.h"

namespace halcyra::testing {
namespace {

// Keeps the list's order, so one comparison checks both the names and their sequence.
std::vector<std::string> names(const std::vector<LocationEntry>& list) {
    std::vector<std::string> out;
    for (const LocationEntry& e : list)
        out.push_back(e.name);
    return out;
}

using LocationList = ChartClient;

// Of the 24 sites six have kinds that are left out, which leaves 18 entries. Kinds follow a fixed
// order of their own, not the numeric one: 20 comes first and 1 after it. Repeated names are
// numbered from 1, but a resource depot takes its number from the site id, here 31 giving 3.
TEST_F(LocationList, SitesComeByKindThenInLayoutOrderAndEqualNeighboursAreNumbered) {
    // In layout order; kinds 3, 4, 5, 16, 17 and 21 never enter the list.
    const std::pair<uint32_t, uint8_t> sites[] = {
        {10, 14}, {11, 1},  {12, 14}, {13, 3},  {14, 20}, {15, 16}, {16, 17}, {17, 12},
        {31, 8},  {19, 2},  {20, 21}, {21, 14}, {22, 4},  {23, 5},  {24, 18}, {25, 19},
        {26, 15}, {27, 13}, {28, 6},  {29, 7},  {30, 9},  {32, 10}, {33, 11}, {34, 12},
    };
    for (const auto& [id, kind] : sites)
        addSite(id, kind);
    const std::vector<LocationEntry> list = buildLocationList(&client);
    EXPECT_EQ(names(list),
              (std::vector<std::string>{
                  "RESEARCH RECOVERY SITE", "VEZE'V ORODEV", "TRAINING GROUNDS", "NEXUS",
                  "CONCORD FORGE", "TRADING OUTPOST", "MINING DEPOT 1", "MINING DEPOT 2",
                  "MINING DEPOT 3", "ASTEROID BELT 1", "ASTEROID BELT 2", "FREQUENCY RIFT ENTRANCE",
                  "FACTION BASE", "COMMS ARRAY", "RESOURCE DEPOT 3", "MINING REFINERY",
                  "LISTENING POST", "SERVICE OUTPOST"}));
    // The three depots lie apart in the layout, at ids 10, 12 and 21, and keep that order once
    // grouped.
    EXPECT_EQ(list[6].id, 10);
    EXPECT_EQ(list[7].id, 12);
    EXPECT_EQ(list[8].id, 21);

    // Replaces the whole layout, so this list is built from a single site.
    net.zoneLayout.sites = {{40, 14, 0, 5.0f, -6.0f, 1.0f}};
    const std::vector<LocationEntry> single = buildLocationList(&client);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].name, "MINING DEPOT") << "a name met once keeps no number";
    EXPECT_EQ(single[0].position.x, 5.0f);
    EXPECT_EQ(single[0].position.y, -6.0f);
}

// The same kind can carry different names. Kind 20 with id 93 is COLD STORAGE in zone 6 but
// RESEARCH RECOVERY SITE in zone 0, and kind 19 in the unlisted zone 9 falls back to CONCORD
// FORGE. For kind 2 the flags decide together with the depth: flags 2 is DESCEND at depth 2 and
// the plain entrance at depth 0.
TEST_F(LocationList, NamesFollowTheZoneTheSiteIdAndTheRiftFlags) {
    struct Case {
        int32_t zone;
        uint8_t kind;
        uint32_t id;
        uint8_t flags;
        uint8_t riftDepth;
        const char* name;
    };
    const Case cases[] = {
        {4, 7, 1, 0, 0, "RESONANCE ARRAY"},
        {4, 10, 1, 0, 0, "RESEARCH OBSERVATORY"},
        {3, 13, 1, 0, 0, "COVENANT EXCHANGE"},
        {6, 20, 93, 0, 0, "COLD STORAGE"},
        {6, 20, 95, 0, 0, "MACHINE GRAVEYARD"},
        {0, 20, 93, 0, 0, "RESEARCH RECOVERY SITE"},
        {1, 20, 1, 0, 0, "OUTER PATROL FRONT"},
        {3, 19, 1, 0, 0, "COVENANT FORGE"},
        {9, 19, 1, 0, 0, "CONCORD FORGE"},
        {0, 8, 21, 0, 0, "RESOURCE DEPOT 1"},
        {0, 8, 7, 0, 0, "RESOURCE DEPOT 7"},
        {0, 2, 1, 12, 0, "ESCORT MISSION"},
        {0, 2, 1, 5, 2, "EXIT TO SYSTEM"},
        {0, 2, 1, 1, 2, "ASCEND"},
        {0, 2, 1, 2, 2, "DESCEND"},
        {0, 2, 1, 2, 0, "FREQUENCY RIFT ENTRANCE"},
    };
    for (const Case& c : cases) {
        client.currentZoneKind = c.zone;
        // The zone class stays at the fixture's 2, so these names follow levelLow alone.
        net.zoneLayout.levelLow = c.riftDepth;
        // One site at a time, so no number is added for a repeated name.
        net.zoneLayout.sites.clear();
        addSite(c.id, c.kind, 0, 0, c.flags);
        const std::vector<LocationEntry> list = buildLocationList(&client);
        ASSERT_EQ(list.size(), 1u) << c.name;
        EXPECT_EQ(list[0].name, c.name);
        EXPECT_EQ(list[0].flags, c.flags) << c.name;
    }
}

// This entry comes from the client's own portal flag and point, not from a layout site. It is
// given kind 2, like the rift entrances.
TEST_F(LocationList, TheUnknownRiftComesLastWhereItCanBeReached) {
    addSite(1, 1);
    client.unknownPortalFlag = 1;
    client.unknownPortalPoint = {900.0f, -40.0f};
    const std::vector<LocationEntry> list = buildLocationList(&client);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].name, "UNKNOWN FREQUENCY RIFT");
    EXPECT_EQ(list[1].id, kUnknownRiftEntryId);
    EXPECT_EQ(list[1].kind, 2);
    EXPECT_EQ(list[1].position.x, 900.0f);

    client.escortInstance = 1;
    EXPECT_EQ(buildLocationList(&client).size(), 1u) << "escort instance";
    // Reset before the next condition, so that each one is shown to hide the entry by itself.
    client.escortInstance = 0;
    client.inAlienWreckageField = 1;
    EXPECT_EQ(buildLocationList(&client).size(), 1u) << "behind an unknown portal";
}

// Five records shrink to two: one belongs to zone 2, one has slot 40 and one has a coordinate that
// is not a number. The rest appear in reverse, slot 7 before slot 3, ahead of the sites.
TEST_F(LocationList, BookmarksOfThisZoneStandFirstLastRecordFirst) {
    addSite(5, 1);
    const float nan = std::nanf("");
    // The last name has 33 characters. Its final '6' lands in byte 46 of the 47-byte record, just
    // past the 32-byte name field, so it must not show up in the list.
    holdBookmarks({{3, 0, 10.0f, 20.0f, "DEPOT WEST"},
                   {9, 2, 1.0f, 1.0f, "OTHER ZONE"},
                   {40, 0, 1.0f, 1.0f, "SLOT OUT OF RANGE"},
                   {12, 0, nan, 1.0f, "NOT A NUMBER"},
                   {7, 0, -5.0f, 6.0f, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"}});
    const std::vector<LocationEntry> list = buildLocationList(&client);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, 7 - 16777216);
    EXPECT_EQ(list[0].name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345") << "cut at 32 characters";
    EXPECT_EQ(list[0].kind, 1);
    EXPECT_EQ(list[0].position.y, 6.0f);
    EXPECT_EQ(list[1].id, 3 - 16777216);
    EXPECT_EQ(list[1].name, "DEPOT WEST");
    EXPECT_EQ(list[2].name, "NEXUS");
    // As unsigned numbers bookmark ids fill the top of the range, 0xFF000000 plus the slot, which
    // keeps them apart from small site ids.
    EXPECT_GE(static_cast<uint32_t>(list[0].id), 0xFF000000u);

    // 32 bookmarks and the NEXUS make 33. The 31 zeroed records pass the filter because their zone
    // 0 is the current one.
    holdBookmarks({{3, 0, 10.0f, 20.0f, "DEPOT WEST"}}, 200);
    EXPECT_EQ(buildLocationList(&client).size(), 33u)
        << "a count beyond 32 reads 32 records (the zeroed ones are slot 0 at the origin)";

    // The NEXUS site is still in the layout and is the one entry left.
    enterRift(1);
    EXPECT_EQ(buildLocationList(&client).size(), 1u) << "no bookmarks in a rift";
    net.zoneLayout = {};
    net.zoneLayoutPresent = 0;
    EXPECT_TRUE(buildLocationList(&client).empty()) << "no layout held";
}

// Refilling reuses the vector and the strings already in it, so a list of the same shape needs no
// new memory. The site kinds cover numbered and plain names, and the long bookmark name would not
// fit a typical small-string buffer.
TEST_F(LocationList, ARefilledListAllocatesNothingOnceWarm) {
    for (const uint8_t kind : {20, 14, 14, 12, 2, 10, 11})
        addSite(static_cast<uint32_t>(net.zoneLayout.sites.size() + 1), kind);
    holdBookmarks({{3, 0, 10.0f, 20.0f, "A BOOKMARK WITH A LONG NAME"}});
    client.unknownPortalFlag = 1;
    std::vector<LocationEntry> list;
    fillLocationList(&client, list);
    // Copied before the counter is read, so the copy's own allocations do not count.
    const std::vector<LocationEntry> first = list;
    const int64_t before = heapAllocations();
    fillLocationList(&client, list);
    EXPECT_EQ(heapAllocations(), before);
    ASSERT_EQ(list.size(), first.size());
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i].name, first[i].name) << i;
    // Entry 0 is the bookmark and 1 the research site. A number appended to the text left from the
    // first fill would show here as a second suffix.
    EXPECT_EQ(list[2].name, "MINING DEPOT 1") << "numbered again, not twice";

    // Keeps only the first site, of kind 20; entries left from the longer list must not survive
    // behind the new end.
    net.zoneLayout.sites.resize(1);
    fillLocationList(&client, list);
    EXPECT_EQ(names(list),
              (std::vector<std::string>{"A BOOKMARK WITH A LONG NAME", "RESEARCH RECOVERY SITE",
                                        "UNKNOWN FREQUENCY RIFT"}))
        << "a shorter list drops the rest";
}

// The page count is the entries divided by six, rounded up and at least 1: 13 entries give 3
// pages, 12 give 2 and none gives 1. A stored page of 5 out of 3 reads as 2, and -1 reads as 0.
TEST_F(LocationList, PagesHoldSixRowsAndTheStoredPageIsClamped) {
    struct Case {
        int entries;
        int32_t stored;
        int32_t pages;
        int32_t current;
    };
    const Case cases[] = {{0, 0, 1, 0},  {6, 1, 1, 0},   {7, 1, 2, 1},
                          {13, 5, 3, 2}, {13, -1, 3, 0}, {12, 1, 2, 1}};
    for (const Case& c : cases) {
        net.zoneLayout.sites.clear();
        for (int i = 0; i < c.entries; ++i)
            addSite(static_cast<uint32_t>(i + 1), 12);
        client.zoneListPage = c.stored;
        EXPECT_EQ(zoneListPageCount(&client), c.pages) << c.entries;
        EXPECT_EQ(zoneListCurrentPage(&client), c.current) << c.entries << " " << c.stored;
    }
}

// Each row makes one change to a client in the surface system. The three answers are independent:
// a rift can be surveyed without being a surface system, local play has a map but neither of the
// others, and being docked takes away the map alone.
TEST(ZonePredicates, GateTheChartTheListAndTheBookmarks) {
    using State = NetworkClientAccess::State;
    struct Case {
        const char* name;
        std::function<void(GameClient&, State&)> change;
        bool surface, surveyable, mapAvailable;
    };
    // Slot 0 in the rebinding row is a real slot, so zero must not be read as "no prompt".
    const Case cases[] = {
        {"surface system", [](GameClient&, State&) {}, true, true, true},
        {"no layout", [](GameClient&, State& n) { n.zoneLayoutPresent = 0; }, false, false, false},
        {"layout of another instance", [](GameClient&, State& n) { n.zoneLayout.instanceId = 1; },
         false, false, false},
        {"offline", [](GameClient&, State& n) { n.connectionState = ConnectionState::NetOffline; },
         false, false, false},
        {"local play", [](GameClient& c, State&) { c.networkStarted = 0; }, false, false, true},
        {"rift of depth 1",
         [](GameClient&, State& n) { n.zoneLayout.zoneClass = 0, n.zoneLayout.levelLow = 1; },
         false, true, true},
        {"escort instance", [](GameClient& c, State&) { c.escortInstance = 1; }, false, false,
         true},
        {"behind an unknown portal", [](GameClient& c, State&) { c.inAlienWreckageField = 1; },
         false, false, true},
        {"escort zone kind", [](GameClient&, State& n) { n.zoneLayout.zoneClass = 1; }, false,
         false, true},
        {"docked", [](GameClient& c, State&) { c.docked = 1; }, true, true, false},
        {"chat line active", [](GameClient& c, State&) { c.commsInputOpen = 1; }, true, true,
         false},
        {"out of the world", [](GameClient& c, State&) { c.outOfWorld = 1; }, true, true, false},
        {"waiting for world entry", [](GameClient& c, State&) { c.frontScreen = 1; }, true, true,
         false},
        {"ship screen", [](GameClient& c, State&) { c.shipInfoOpen = 1; }, true, true, false},
        {"casino", [](GameClient& c, State&) { c.inCasino = 1; }, true, true, false},
        {"Astronav", [](GameClient& c, State&) { c.astronavOpen = 1; }, true, true, false},
        {"rebinding prompt", [](GameClient& c, State&) { c.hotkeyRebindSlot = 0; }, true, true,
         false},
        {"zone transition", [](GameClient& c, State&) { c.zoneTransitionState = 3; }, true, true,
         false},
    };
    for (const Case& c : cases) {
        // A fresh client for each row keeps one row's change from reaching the next.
        auto client = std::make_unique<GameClient>();
        enterChartSurfaceSystem(*client);
        c.change(*client, NetworkClientAccess::state(client->network));
        EXPECT_EQ(isInSurfaceSystem(client.get()), c.surface) << c.name;
        EXPECT_EQ(isSurveyableZone(client.get()), c.surveyable) << c.name;
        EXPECT_EQ(isZoneMapAvailable(client.get()), c.mapAvailable) << c.name;
    }
}

}  // namespace
}  // namespace halcyra::testing
