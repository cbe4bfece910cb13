// The nearby-target list's contents and layout: which contacts it lists under which filter, the
// header's text, the filter menu's hit codes, the scroll range and the thumb.
#include "hud/targets/target_list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "target_list_fixture.h"

namespace halcyra {
namespace {

using testing::TargetListWorld;

// Gives the ids in the order listed, which makes a case's expected result a plain list of numbers.
std::vector<uint32_t> listedIds(const GameClient& c) {
    std::vector<SensorContact> rows(32);
    const size_t n = listFilteredContacts(&c, 0, rows);
    std::vector<uint32_t> ids;
    // The returned count covers all matching contacts and may exceed the buffer, so the loop stops
    // at whichever is smaller.
    for (size_t i = 0; i < n && i < rows.size(); ++i)
        ids.push_back(rows[i].id);
    return ids;
}

TEST(TargetListFilter, EachContactFallsInOneCategory) {
    struct Case {
        const char* what;
        uint8_t kind;
        uint8_t npcType;
        uint8_t category;
    };
    // The kind decides first, and npcType matters only for what is left: a pilot of type 6 stays a
    // pilot, though a machine of type 6 is a structure. Types 5 and 6, 12 and 13, and 20 and 21
    // each stand on either side of a change between ship and structure.
    const Case cases[] = {
        {"a pilot", kContactPilot, 6, kFilterPilots},
        {"an asteroid", kContactAsteroid, 0, kFilterAsteroids},
        {"a salvage container", kContactContainer, 13, kFilterContainers},
        {"an interceptor", kContactMachineShip, 0, kFilterNpcShips},
        {"an overseer", kContactMachineShip, 5, kFilterNpcShips},
        {"a turret is a structure", kContactMachineShip, 6, kFilterStructures},
        {"a heavy responder", kContactMachineShip, 12, kFilterNpcShips},
        {"a comms array", kContactMachineShip, 13, kFilterStructures},
        {"a base core", kContactMachineShip, 20, kFilterStructures},
        {"a wreck", kContactMachineShip, 21, kFilterNpcShips},
        {"a scrap collector", kContactMachineShip, 22, kFilterNpcShips},
        {"an unknown kind counts with the machines", 7, 14, kFilterStructures},
    };
    for (const Case& c : cases) {
        SensorContact s;
        s.kind = c.kind;
        s.npcType = c.npcType;
        EXPECT_EQ(contactCategory(s), c.category) << c.what;
    }
}

TEST(TargetListFilter, ListsInListOrderWhatTheMaskShowsAndRocksOnlyWithAMiningLaser) {
    struct Case {
        const char* what;
        uint8_t mask;
        bool miningLaser;
        std::vector<uint32_t> ids;
    };
    // An asteroid has to pass two tests, its bit in the mask and a fitted mining laser. That is
    // why the full mask gives six entries without the laser and eight with it.
    const Case cases[] = {
        {"everything but the rocks", kFilterAllContacts, false, {9, 1, 3, 4, 5, 3}},
        {"everything", kFilterAllContacts, true, {9, 1, 2, 3, 4, 5, 6, 3}},
        {"asteroids without a laser", kFilterAsteroids, false, {}},
        {"asteroids with a laser", kFilterAsteroids, true, {2, 6}},
        {"pilots and structures", kFilterPilots | kFilterStructures, false, {1, 5}},
        {"nothing", 0, true, {}},
    };
    for (const Case& c : cases) {
        TargetListWorld w;
        w.add(9, kContactMachineShip);  // first in the list though the farthest
        // A large distance on the first contact would move it to the end if the list were sorted
        // by range.
        w.client.localContacts.back().distance = 9000;
        w.add(1, kContactPilot);
        w.add(2, kContactAsteroid);
        w.add(3, kContactMachineShip);
        w.add(4, kContactContainer);
        // Type 16 makes this machine a structure, so it answers to a different bit than contacts 3
        // and 9.
        w.add(5, kContactMachineShip, 16);
        w.add(6, kContactAsteroid);
        w.add(3, kContactMachineShip);  // a second record of the same contact is listed too
        if (c.miningLaser) w.fitMiningLaser();
        w.client.contactFilterMask = c.mask;
        EXPECT_EQ(listedIds(w.client), c.ids) << c.what;
        // An empty buffer is allowed: nothing is copied and the count still comes back.
        EXPECT_EQ(listFilteredContacts(&w.client, 0, {}), c.ids.size()) << c.what;
    }
}

TEST(TargetListFilter, CopiesTheRowsFromTheFirstAskedFor) {
    TargetListWorld w;
    w.addShips(5);
    std::vector<SensorContact> rows(2);
    // The result is the number of matching contacts, 5, and not the 2 that were copied. Starting
    // at index 3 skips ids 1 to 3.
    EXPECT_EQ(listFilteredContacts(&w.client, 3, rows), 5u);
    EXPECT_EQ(rows[0].id, 4u);
    EXPECT_EQ(rows[1].id, 5u);
    // Clears both rows, so that an entry the next call does not write can be recognised by its id
    // of 0.
    rows.assign(2, SensorContact{});
    EXPECT_EQ(listFilteredContacts(&w.client, 4, rows), 5u);
    EXPECT_EQ(rows[0].id, 5u);
    EXPECT_EQ(rows[1].id, 0u) << "past the end nothing is written";
}

TEST(TargetListHeader, CountsTheListedContactsAndMarksAFilter) {
    struct Case {
        uint8_t mask;
        bool miningLaser;
        const char* label;
    };
    // The count leaves out asteroids when no laser is fitted, but FILTERED depends on the mask
    // alone. So the first case shows 2 of 3 contacts without being marked.
    const Case cases[] = {
        {kFilterAllContacts, false, "TARGETS · 2  ▾"},
        {kFilterAllContacts, true, "TARGETS · 3  ▾"},
        {kFilterPilots, true, "TARGETS · 1 · FILTERED  ▾"},
        {kFilterAsteroids, false, "TARGETS · 0 · FILTERED  ▾"},
        {0, true, "TARGETS · 0 · FILTERED  ▾"},
    };
    for (const Case& c : cases) {
        TargetListWorld w;
        w.add(1, kContactPilot);
        w.add(2, kContactAsteroid);
        w.add(3, kContactContainer);
        if (c.miningLaser) w.fitMiningLaser();
        w.client.contactFilterMask = c.mask;
        std::string label;
        targetHeaderLabel(&w.client, &label);
        EXPECT_EQ(label, c.label);
    }
}

TEST(TargetListFilter, OptionCountsFollowTheirOwnMaskNotTheListsFilter) {
    TargetListWorld w;
    w.add(1, kContactPilot);
    w.add(2, kContactPilot);
    w.add(3, kContactAsteroid);
    w.add(4, kContactMachineShip, 6);
    // None of the contacts is a container, so the list itself is empty. The counts below must
    // still come out, since they go by the mask passed in.
    w.client.contactFilterMask = kFilterContainers;
    // Two pilots and one structure; the asteroid is left out until a laser is fitted.
    EXPECT_EQ(countContactsInCategories(&w.client, kFilterAllContacts), 3u);
    EXPECT_EQ(countContactsInCategories(&w.client, kFilterPilots), 2u);
    EXPECT_EQ(countContactsInCategories(&w.client, kFilterAsteroids), 0u) << "no mining laser";
    w.fitMiningLaser();
    EXPECT_EQ(countContactsInCategories(&w.client, kFilterAsteroids), 1u);
    EXPECT_EQ(countContactsInCategories(&w.client, kFilterStructures), 1u);
}

TEST(TargetListLayout, TheMenuLiesLeftOfThePanelAndTheHeaderAboveTheRows) {
    const std::pair<int32_t, int32_t> sizes[] = {{1280, 720}, {1920, 1200}, {2560, 1080}};
    for (const auto& [width, height] : sizes) {
        TargetListWorld w;
        w.client.clientWidth = width;
        w.client.clientHeight = height;
        const std::string n = std::to_string(width) + "x" + std::to_string(height);
        const UiRect P = targetListPanelRect(&w.client);
        const UiRect M = targetFilterMenuRect(&w.client);
        const UiRect head = targetListHeaderRect(&w.client);
        // The gap between menu and panel is 0.04 of the panel's width, so it scales along with the
        // panel.
        EXPECT_NEAR(M.x + M.width + 0.04f * P.width, P.x, 0.01f) << n;
        EXPECT_EQ(M.y, P.y) << n;
        EXPECT_EQ(M.height, P.height) << n;
        EXPECT_LT(head.y + head.height, targetListRowRect(&w.client, 0).y) << n;
        EXPECT_GT(head.y, P.y) << n;
        // Rows count from 0, which makes this the tenth and last visible one.
        const UiRect last = targetListRowRect(&w.client, kTargetListRows - 1);
        EXPECT_LT(last.y + last.height, P.y + P.height) << n << " ten rows fit the panel";
        // Options count from 1, unlike the rows, so the option count is itself the number of the
        // last option.
        const UiRect sixth = targetFilterOptionRect(&w.client, kFilterOptionCount);
        EXPECT_LE(sixth.y + sixth.height, M.y + M.height) << n;
    }
}

TEST(TargetListFilter, HitCodesOfTheHeaderAndTheOpenMenu) {
    TargetListWorld w;
    const UiRect head = targetListHeaderRect(&w.client);
    const UiRect first = targetFilterOptionRect(&w.client, 1);
    const UiRect second = targetFilterOptionRect(&w.client, 2);
    struct Case {
        const char* where;
        Vec2 p;
        int32_t closed, open;
    };
    // The header gives 0 whether the menu is open or closed. The options give their own number, 1
    // to 6, only while it is open, and everything else gives -1, including the gaps and the title
    // inside the menu.
    const Case cases[] = {
        {"the header", w.header(), 0, 0},
        {"the header's bottom right corner", {head.x + head.width, head.y + head.height}, 0, 0},
        {"option 1", w.option(1), -1, 1},
        {"option 4", w.option(4), -1, 4},
        {"option 6", w.option(6), -1, 6},
        {"option 2's top edge", {second.x + 1, second.y}, -1, 2},
        {"between options 1 and 2",
         {first.x + 5, 0.5f * (first.y + first.height + second.y)},
         -1,
         -1},
        {"the menu's title",
         TargetListWorld::centre(subRect(targetFilterMenuRect(&w.client), 0, 0, 1, 0.1f)), -1, -1},
        {"a row of the list", w.body(2), -1, -1},
    };
    for (const Case& c : cases) {
        // Both states are set by hand at each point, so no case depends on the one before.
        w.client.filterMenuOpen = 0;
        EXPECT_EQ(hitTestTargetFilter(&w.client, c.p.x, c.p.y), c.closed) << c.where;
        w.client.filterMenuOpen = 1;
        EXPECT_EQ(hitTestTargetFilter(&w.client, c.p.x, c.p.y), c.open) << c.where;
    }
}

TEST(TargetListScroll, TenContactsHaveNoThumbAndElevenScrollOneRow) {
    struct Case {
        int contacts;
        int32_t asked;
        int32_t kept;
        bool thumb;
    };
    // The largest scroll is the number of contacts less ten, and never below 0: 11 contacts allow
    // 1, so 2 comes back to 1 and -1 goes up to 0, while 10 or none allow only 0.
    const Case cases[] = {
        {10, 1, 0, false}, {10, -3, 0, false}, {11, 1, 1, true},
        {11, 2, 1, true},  {11, -1, 0, true},  {0, 4, 0, false},
    };
    for (const Case& c : cases) {
        TargetListWorld w;
        w.addShips(c.contacts);
        w.client.targetListScroll = c.asked;
        clampTargetListScroll(&w.client);
        EXPECT_EQ(w.client.targetListScroll, c.kept) << c.contacts << " contacts, " << c.asked;
        const VisibleTargetRows rows = visibleTargetRows(&w.client);
        EXPECT_EQ(rows.shown, std::min(c.contacts, kTargetListRows)) << c.contacts;
        // The ships carry ids 1 to n in list order, so the top visible row has the id scroll + 1.
        // With no contacts the entry keeps its id of 0.
        EXPECT_EQ(rows.contacts[0].id, c.contacts ? static_cast<uint32_t>(c.kept + 1) : 0u);
        const UiRect thumb = targetListThumbRect(&w.client, rows.total);
        // A height of 0 is how the layout says that there is no thumb.
        EXPECT_EQ(thumb.height > 0, c.thumb) << c.contacts;
    }
}

TEST(TargetListScroll, TheThumbShowsTenRowsShareOfTheRowsSpan) {
    TargetListWorld w;
    w.addShips(11);
    const UiRect P = targetListPanelRect(&w.client);
    const float S = P.height;
    const UiRect top = targetListThumbRect(&w.client, 11);
    // Ten of eleven contacts are visible, so the thumb takes 10/11 of the 0.79 span, about 0.718
    // of the panel's height.
    EXPECT_NEAR(top.height, 0.79f * S * 10.0f / 11.0f, 0.01f);
    EXPECT_NEAR(top.y, P.y + 0.108f * S, 0.01f);
    EXPECT_NEAR(top.x, P.x + 0.978f * P.width, 0.01f);
    // One row is the whole scroll range here. It moves the thumb by the remaining 0.79 / 11, about
    // 0.072, and 0.108 + 0.072 + 0.718 = 0.898 is the end of the span.
    w.client.targetListScroll = 1;
    const UiRect end = targetListThumbRect(&w.client, 11);
    EXPECT_NEAR(end.y + end.height, P.y + (0.108f + 0.79f) * S, 0.01f) << "ends with the rows";
}

}  // namespace
}  // namespace halcyra
