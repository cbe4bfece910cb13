// The salvage container window: its rectangles and hit tests, its press and release rules, the
// names of its rows, and taking and emptying a container offline and through the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "hud/modules/container_hover_card.h"
#include "hud/modules/container_window.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "rules/ship_classes.h"
#include "sim/commands/input_panels.h"
#include "sim/station_steps/cargo_capacity.h"
#include "sim/zones/container_contents.h"
#include "sim/zones/container_requests.h"
#include "sim/zones/salvage_containers.h"
#include "tests/sim_commands/command_fixture.h"
#include "tests/support/message_builder.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// The page layout is tied together by these numbers: rows start at byte 27 and take 41 bytes each,
// so twelve rows end at 27 + 12 * 41 = 519, exactly where the text begins. A thirteenth row would
// overwrite the text.
constexpr uint32_t kBoxId = 61;
constexpr size_t kRowsAt = 27;
constexpr size_t kRowBytes = 41;

// One row of a page the server sends: a valid pickup record of `kind`.
struct PageRow {
    uint32_t id;
    uint8_t kind;
    uint32_t amount;
};

// A ContainerContents message as the server frames it.
std::vector<uint8_t> contentsMessage(uint32_t sequence, uint32_t instance, uint32_t container,
                                     uint16_t page, uint16_t total,
                                     const std::vector<PageRow>& rows, const char* text,
                                     uint8_t preview = 0) {
    // The message is 599 bytes long, which leaves 599 - 519 = 80 bytes for the text.
    MessageBuilder m(MessageType::ContainerContents, 599);
    m.u32(8, sequence).u32(12, instance).u32(16, container).u16(20, page).u16(22, total);
    m.u8(24, static_cast<uint8_t>(rows.size())).u8(25, 1).u8(26, preview);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Row 1 starts at 27 + 41 = 68, so its kind is at byte 80 and its amount at byte 96.
        const size_t at = kRowsAt + i * kRowBytes;
        m.u32(at, rows[i].id).u8(at + 12, rows[i].kind).u32(at + 28, rows[i].amount);
        m.f32(at + 32, 60.0f).f32(at + 36, 50.0f);
    }
    // The terminating zero is not copied and the length is not checked, so the text has to be
    // shorter than the 80 bytes left for it.
    std::memcpy(m.bytes.data() + 519, text, std::strlen(text));
    return m.bytes;
}

// Offline tests fill the window through openBox; online ones either write a page straight into the
// network image with serverPage or exchange real messages over a ServerLink. Both ways end in the
// same hit tests and the same frame update.
struct ContainerWindow : CommandClient {
    void SetUp() override {
        CommandClient::SetUp();
        client.clientWidth = 1280;
        client.clientHeight = 720;
        client.localZoneInstance = 5;
    }
    // A container beside the ship holding `loot`, listed as a contact, with the window open.
    void openBox(std::vector<LocalPickup> loot, float x = 200.0f) {
        // The box is itself a pickup, of kind 12. Its id is also the key under which its loot is
        // stored, and the id the window is opened with.
        LocalPickup box = lootEntry(static_cast<int32_t>(kBoxId), 12, 1);
        box.x = x;
        box.life = 600;
        box.integrity = 100;
        client.localPickups.push_back(box);
        client.containerContents[box.id] = std::move(loot);
        // The update with no time passed lists the new pickup as a contact before the window is
        // opened on it.
        updateSalvageContainers(&client, 0);
        openContainerWindow(&client, kBoxId);
    }
    // The containers are updated before the panel, so that a request waiting from a click has been
    // dealt with when the panel looks for its answer.
    void frame(float dt = 0.1f) {
        updateSalvageContainers(&client, dt);
        updateContainerPanel(&client, dt);
    }
    Vec2 centre(const UiRect& r) const { return {r.x + 0.5f * r.width, r.y + 0.5f * r.height}; }
    // A click is a press and a release at the same point, because the window acts on the release
    // and only if it falls on the part that was pressed.
    void click(const UiRect& r) {
        const Vec2 p = centre(r);
        hitTestContainerPanel(&client, p.x, p.y, false);
        hitTestContainerPanel(&client, p.x, p.y, true);
    }
    // A right-click is one call with no release: it picks the row at once and places COLLECT.
    void rightClick(const UiRect& r) {
        const Vec2 p = centre(r);
        hitTestContainerTransfer(&client, p.x, p.y);
    }
    UiRect tile(int32_t i) const { return containerPanelSubRect(&client, i); }
    UiRect part(int32_t p) const { return containerPanelRect(&client, p); }
    // The shown page as the server's image: `rows` rows of resource 5 from id `first`.
    void serverPage(uint32_t sequence, uint16_t page, uint16_t total, size_t rows,
                    uint32_t first = 1, uint8_t kind = 5) {
        std::vector<PageRow> list;
        for (size_t i = 0; i < rows; ++i)
            list.push_back({first + static_cast<uint32_t>(i), kind, 100});
        // The page carries the zone instance used by the online tests and the id of the box, so
        // the window takes it as its own contents.
        const auto m =
            contentsMessage(sequence, kCommandZoneInstance, kBoxId, page, total, list, "");
        // Writing into the image skips the connection, so the page is there at once and no request
        // is sent for it. The image must hold at least the 599 bytes of the message.
        std::memcpy(net.containerContents.data(), m.data(), m.size());
    }
    // The item is marked present for every kind, so the name depends only on the kinds, the
    // quality and the amount passed in.
    std::string rowName(uint8_t kind, uint8_t itemKind, uint8_t quality, uint32_t amount) {
        ContainerRow row;
        row.kind = kind;
        row.item.kind = itemKind;
        row.item.quality = quality;
        row.item.present = 1;
        row.amount = amount;
        std::string name;
        containerRowName(&client, &name, row);
        return name;
    }
};

TEST_F(ContainerWindow, EveryPartAndTileIsHitWhereItIsDrawn) {
    struct Size {
        int32_t width, height;
    };
    // The sizes have the ratios 16:9, 4:3 and about 21:9. The rectangles are measured against the
    // letterbox, so a layout taken from the raw client size would show up in the unusual shapes.
    for (const Size s : {Size{1280, 720}, Size{1600, 1200}, Size{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        client.clientWidth = s.width;
        client.clientHeight = s.height;
        client.containerPanelOpen = 1;
        client.containerPanelId = kBoxId;
        // The page and the pickups of the previous size are dropped, so each pass opens a fresh
        // box instead of reading old rows.
        client.localContainerContents = {};
        std::vector<LocalPickup> loot;
        // Twelve rows fill one page, so each tile on it can be hit.
        for (int32_t i = 0; i < 12; ++i)
            loot.push_back(lootEntry(300 + i, 5, 10));
        client.localPickups.clear();
        openBox(loot);
        client.containerRequestPending = 0;
        // A selected row is what makes COLLECT appear. Its position is stored as fractions of the
        // letterbox, so the same pair works at each size.
        client.containerSelectedRow = 300;
        client.collectButtonX = 0.4f;
        client.collectButtonY = 0.45f;

        const UiRect L = letterboxRect(&client);
        const UiRect W = containerWindowRect(&client);
        EXPECT_FLOAT_EQ(W.x, L.x + 0.18f * L.width);
        EXPECT_FLOAT_EQ(W.height, 0.74f * L.height);
        // The window is 0.74 of the letterbox height, so the second term comes to 0.045 * 0.74 =
        // 0.0333 of that height and the 0.04 minimum decides here.
        EXPECT_FLOAT_EQ(part(kContainerClose).width, std::max(0.04f * L.height, 0.045f * W.height));
        // Tile 5 lies one column and one row away from tile 0 in a grid four tiles wide, so each
        // offset is the grid's margin plus one step: 0.27 of the window's width and 0.402 of its
        // height.
        EXPECT_FLOAT_EQ(tile(5).x, W.x + W.width * (0.035f + 0.235f));
        EXPECT_FLOAT_EQ(tile(5).y, W.y + W.height * (0.17f + 0.232f));
        EXPECT_FLOAT_EQ(part(kContainerNextPage).x,
                        containerPagerRect(&client).x + 0.84f * containerPagerRect(&client).width);
        // COLLECT lies over the tiles and wins over them; the others are hit where drawn.
        for (int32_t p = kContainerClose; p <= kContainerTakeAll; ++p) {
            const Vec2 c = centre(part(p));
            EXPECT_EQ(containerWindowPartAt(&client, c.x, c.y), p) << p;
        }
        // With no row selected COLLECT is gone, and the tiles it covered can be hit again.
        client.containerSelectedRow = 0;
        for (int32_t i = 0; i < 12; ++i) {
            const Vec2 c = centre(tile(i));
            EXPECT_EQ(containerWindowPartAt(&client, c.x, c.y), kContainerFirstTile + i) << i;
        }
        // One unit past the right edge of tile 0 is still short of tile 1, so no part may claim
        // the point.
        const Vec2 gap{tile(0).x + tile(0).width + 1.0f, centre(tile(0)).y};
        EXPECT_EQ(containerWindowPartAt(&client, gap.x, gap.y), -1) << "between two tiles";
    }
}

TEST_F(ContainerWindow, OnlyFilledTilesOfTheShownContainerAreHit) {
    openBox({lootEntry(300, 5, 10), lootEntry(301, 4, 10)});
    client.containerRequestPending = 0;
    // Two rows fill tiles 0 and 1, so tile 2 is the first empty one.
    EXPECT_EQ(containerWindowPartAt(&client, centre(tile(1)).x, centre(tile(1)).y),
              kContainerFirstTile + 1);
    EXPECT_EQ(containerWindowPartAt(&client, centre(tile(2)).x, centre(tile(2)).y), -1)
        << "an empty tile";
    // Contents of another container (the window waits for its own): no tile, no TAKE ALL take.
    client.containerPanelId = kBoxId + 1;
    EXPECT_EQ(containerWindowPartAt(&client, centre(tile(1)).x, centre(tile(1)).y), -1);
    click(part(kContainerTakeAll));
    // The page still belongs to the box, not to the container the window now names, so TAKE ALL
    // must not start on it.
    EXPECT_EQ(client.containerTakeAll, 0);
    click(part(kContainerClose));
    EXPECT_EQ(client.containerPanelOpen, 0) << "closed while still opening";
}

TEST_F(ContainerWindow, PressesAndReleasesActOnlyOnTheSamePartAndRow) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    client.containerPanelOpen = 1;
    client.containerPanelId = kBoxId;
    struct Case {
        const char* what;
        uint16_t page, total;
        size_t rows;
        // Tiles share one number range with the parts and begin at kContainerFirstTile, which lets
        // a case name either kind of target in one field.
        int32_t press, release;  // parts, or tiles as kContainerFirstTile + i
        bool requests;
        uint16_t requestedPage;
        uint32_t requestedRow;
    };
    // A page holds twelve rows. With 13 rows page 1 exists and holds a single one; with 24 rows
    // page 1 is exactly full and is the last, since 2 * 12 is not below 24. TAKE ALL must stay the
    // final case, because the check after the loop reads the flag it leaves.
    const Case cases[] = {
        {"next page from page 0 of 13 rows", 0, 13, 12, kContainerNextPage, kContainerNextPage,
         true, 1, 0},
        {"next page from page 1 of 24 rows", 1, 24, 12, kContainerNextPage, kContainerNextPage,
         false, 0, 0},
        {"previous page from page 0", 0, 13, 12, kContainerPreviousPage, kContainerPreviousPage,
         false, 0, 0},
        {"previous page from page 1", 1, 13, 1, kContainerPreviousPage, kContainerPreviousPage,
         true, 0, 0},
        {"pressed on next, released on previous", 0, 13, 12, kContainerNextPage,
         kContainerPreviousPage, false, 0, 0},
        {"a resource tile is chosen, not taken", 0, 3, 3, kContainerFirstTile + 1,
         kContainerFirstTile + 1, false, 0, 0},
        {"TAKE ALL starts from page 0", 1, 13, 1, kContainerTakeAll, kContainerTakeAll, true, 0, 0},
    };
    // The link keeps the requests of earlier cases, so the count grows over the loop and the
    // newest request is the last in the list.
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closing drops whatever the previous case left waiting or pressed. The window is then
        // reopened by its flag alone, since openContainerWindow would send a request of its own
        // and upset the count.
        closeContainerPanel(&client);
        client.containerPanelOpen = 1;
        client.containerTakeAll = 0;
        serverPage(10, c.page, c.total, c.rows);
        // A value from kContainerFirstTile upwards is turned back into a tile number; a lower one
        // is looked up as a part.
        const Vec2 from = c.press >= kContainerFirstTile
                              ? centre(tile(c.press - kContainerFirstTile))
                              : centre(part(c.press));
        const Vec2 to = c.release >= kContainerFirstTile
                            ? centre(tile(c.release - kContainerFirstTile))
                            : centre(part(c.release));
        hitTestContainerPanel(&client, from.x, from.y, false);
        EXPECT_EQ(client.containerPressedPart, c.press);
        hitTestContainerPanel(&client, to.x, to.y, true);
        EXPECT_EQ(client.containerPressedPart, -1) << "every release clears the press";
        if (c.requests) ++sent;
        const auto requests = link.received(MessageType::ContainerRequest, sent);
        ASSERT_EQ(requests.size(), sent);
        // A click that asks for nothing must not leave the window waiting, or it would wait for an
        // answer that never comes.
        EXPECT_EQ(client.containerRequestPending != 0, c.requests);
        if (c.requests) {
            // In a request the container id is at byte 16, the row at 20 and the page at 25. Row 0
            // means that no single row is asked for.
            EXPECT_EQ(u32At(requests.back(), 16), kBoxId);
            EXPECT_EQ(u32At(requests.back(), 20), c.requestedRow);
            EXPECT_EQ(u16At(requests.back(), 25), c.requestedPage);
        }
    }
    EXPECT_EQ(client.containerTakeAll, 1) << "the last case runs TAKE ALL";
}

TEST_F(ContainerWindow, ARightClickPicksTheRowAndCollectTakesIt) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    client.containerPanelOpen = 1;
    client.containerPanelId = kBoxId;
    // The three rows have the ids 40, 41 and 42, so tile 2 stands for row 42.
    serverPage(10, 0, 3, 3, 40);

    rightClick(tile(2));
    EXPECT_EQ(client.containerSelectedRow, 42u);
    EXPECT_EQ(client.containerTakenRow, 42u) << "the picked tile is highlighted";
    const UiRect L = letterboxRect(&client);
    // The position goes through a fraction of the letterbox and back, so it is compared with a
    // small tolerance, while the width comes directly from the letterbox.
    EXPECT_NEAR(part(kContainerCollect).x, centre(tile(2)).x, 0.01f);
    EXPECT_FLOAT_EQ(part(kContainerCollect).width, 0.17f * L.width);

    // Pressing a row and releasing over another takes nothing and keeps the pick.
    hitTestContainerPanel(&client, centre(tile(0)).x, centre(tile(0)).y, false);
    // Both tiles lie away from the picked one, so a changed selection could only come from this
    // press or release.
    hitTestContainerPanel(&client, centre(tile(1)).x, centre(tile(1)).y, true);
    EXPECT_EQ(client.containerSelectedRow, 42u);
    EXPECT_TRUE(link.received(MessageType::ContainerRequest, 0).empty());

    // The row sent is the one picked by the right-click, not one found under the pointer when
    // COLLECT is clicked.
    click(part(kContainerCollect));
    const auto take = link.received(MessageType::ContainerRequest, 1);
    ASSERT_EQ(take.size(), 1u);
    EXPECT_EQ(u32At(take[0], 20), 42u);
    EXPECT_EQ(take[0][24], 1) << "a take";
    EXPECT_EQ(client.containerSelectedRow, 0u) << "COLLECT goes away";

    // While the answer is awaited a right-click picks nothing and COLLECT stays where it was.
    const float collectX = client.collectButtonX;
    rightClick(tile(0));
    EXPECT_EQ(client.containerSelectedRow, 0u);
    EXPECT_EQ(client.collectButtonX, collectX);
    click(part(kContainerClose));
    EXPECT_EQ(client.containerPanelOpen, 0) << "the close square still works";
}

TEST_F(ContainerWindow, CollectIsPutAtThePointerButKeptInsideTheLetterbox) {
    openBox({lootEntry(300, 5, 10)});
    client.containerRequestPending = 0;
    const UiRect L = letterboxRect(&client);
    // The pointer is one unit inside the bottom right corner, where COLLECT would stick out. It is
    // held at 0.82, and with its width of 0.17 its right edge is at 0.99 of the letterbox.
    hitTestContainerTransfer(&client, L.x + L.width - 1.0f, L.y + L.height - 1.0f);
    EXPECT_FLOAT_EQ(client.collectButtonX, 0.82f);
    EXPECT_FLOAT_EQ(client.collectButtonY, 0.94f);
    EXPECT_EQ(client.containerSelectedRow, 0u) << "no tile there";
    // With the window closed both hit tests report that they did not use the click.
    client.containerPanelOpen = 0;
    EXPECT_FALSE(hitTestContainerTransfer(&client, 10, 10));
    EXPECT_FALSE(hitTestContainerPanel(&client, 10, 10, false));
}

TEST_F(ContainerWindow, ABurstTileIsTakenAtOnceAndOneAtATime) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    client.containerPanelOpen = 1;
    client.containerPanelId = kBoxId;
    // Both rows are of kind 13, which is BURST, with the ids 70 and 71.
    serverPage(10, 0, 2, 2, 70, 13);
    click(tile(1));
    const auto take = link.received(MessageType::ContainerRequest, 1);
    ASSERT_EQ(take.size(), 1u);
    EXPECT_EQ(u32At(take[0], 20), 71u);
    // The id of the take is kept apart from the pending request, so the window can tell that a
    // BURST take is still open after the request itself is cleared.
    EXPECT_EQ(client.burstTakeRequestId, client.containerRequestPending);
    EXPECT_EQ(client.containerTakenRow, 71u);
    client.containerRequestPending = 0;  // answered; the BURST award not yet
    click(tile(0));
    // The count is still one: burstTakeRequestId has not been cleared, and that alone holds back
    // the second take.
    EXPECT_EQ(link.received(MessageType::ContainerRequest, 1).size(), 1u);
}

TEST_F(ContainerWindow, ATakenBurstRowReadsCollectedToWallet) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    // The online tests that run frame() list the box as a server contact; those that only click
    // leave it out.
    SensorContact box;
    box.id = kBoxId;
    box.kind = kContactContainer;
    client.serverContacts = {box};
    client.containerPanelOpen = 1;
    client.containerPanelId = kBoxId;
    serverPage(10, 0, 2, 2, 70, 13);
    click(tile(0));
    const uint32_t take = client.containerRequestPending;
    ASSERT_NE(take, 0u);
    // The answer carries the id of the take as its sequence, which is how it is matched to the
    // request. Row 70 is gone from it and row 71 remains, so the container is not empty and the
    // window stays open.
    const auto answer = contentsMessage(take, kCommandZoneInstance, kBoxId, 0, 1, {{71, 13, 900}},
                                        "Transferred to ship");
    std::memcpy(net.containerContents.data(), answer.data(), answer.size());
    frame();
    ASSERT_EQ(client.containerPanelOpen, 1);
    EXPECT_EQ(client.burstTakeRequestId, 0u) << "the BURST take is answered";
    // Only the texts of the next draw are to be searched, so anything queued before is removed.
    client.textOverlay.clear();
    drawContainerWindow(&client);
    std::vector<std::string> texts;
    for (const TextItem& t : client.textOverlay.queuedTexts())
        texts.push_back(t.text);
    // The server's text is the same for cargo and for BURST; the window shows its own wording for
    // a BURST take, so the server's must not appear.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Collected to wallet"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Transferred to ship"), texts.end());
}

TEST_F(ContainerWindow, RowsAreNamedByWhatTheyHold) {
    struct Case {
        uint8_t kind, itemKind, quality;
        uint32_t amount;
        const char* name;
    };
    // The rows cover plain resources, where the amount is grouped by thousands, and kinds with
    // nothing better to show, which fall back to RECOVERED SUPPLY. Kind 8 with an amount of 1
    // reads as 100 alloy, so its amount is not shown as it stands.
    const Case cases[] = {
        {9, 54, 50, 1, "RECOVERED SUPPLY"},     {9, 255, 50, 1, "RECOVERED SUPPLY"},
        {13, 0, 0, 1250000, "1,250,000 BURST"}, {0, 0, 0, 1500, "ALLOY x 1,500"},
        {4, 0, 0, 20, "IRIDIUM x 20"},          {5, 0, 0, 3, "PLUTONIUM x 3"},
        {6, 0, 0, 9, "DEPLETED URANIUM x 9"},   {8, 0, 0, 1, "ALLOY x 100"},
        {12, 0, 0, 1, "RECOVERED SUPPLY"},      {77, 0, 0, 1, "RECOVERED SUPPLY"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowName(c.kind, c.itemKind, c.quality, c.amount), c.name) << int(c.kind);
    // The names come from the ship class table, so a renamed class does not break the test.
    const std::string viper(shipClass(1).name);
    EXPECT_EQ(rowName(10, 0, 0, 1), viper + " BLUEPRINT");
    EXPECT_EQ(rowName(10, 200, 0, 1), viper + " BLUEPRINT") << "beyond the classes: class 1";
    EXPECT_EQ(rowName(11, 0, 0, 1), viper + " HULL CORE");
    // A blueprint counts its classes from 0, while shipClass counts from 1: 4 in the row gives
    // class 5, as 0 gave class 1 above.
    EXPECT_EQ(rowName(10, 4, 0, 1), std::string(shipClass(5).name) + " BLUEPRINT");
    // A kind without a name of its own is named by the catalogue.
    EXPECT_EQ(rowName(9, 30, 87, 1), std::string(kItemKindCatalogue[30]) + " \xC2\xB7 87 roll");
    // Only the absence of the roll is checked, so the name itself may change freely.
    EXPECT_EQ(rowName(9, 52, 87, 1).find("roll"), std::string::npos) << "knowledge has no roll";
    EXPECT_EQ(rowName(11, 14, 0, 1), std::string(shipClass(14).name) + " HULL CORE");
}

// An item row of a kind that stands in no record (a slot label or a resource name) is drawn as a
// record tile under the name its hover card line gives it, not as an item card; a real item beside
// them keeps its card.
TEST_F(ContainerWindow, ARowOfNoRealItemKindIsARecordTileNamedLikeItsHoverLine) {
    // The first label and the first resource name are included with others after them, so that
    // both ranges are tested at their start and beyond it.
    const uint8_t kinds[] = {kind::FirstSlotLabel, 60, 75, kind::FirstResourceName, 79};
    std::vector<LocalPickup> loot;
    for (size_t i = 0; i < std::size(kinds); ++i)
        loot.push_back(itemEntry(300 + static_cast<int32_t>(i), kinds[i], 50));
    // Kind 30 is a real item. If it were drawn as a record tile as well, the count below could not
    // show that the two are told apart.
    loot.push_back(itemEntry(310, 30, 60));
    openBox(std::move(loot));
    frame();
    // Five record rows and one item make six. Checking this first rules out rows that were dropped
    // before drawing.
    ASSERT_EQ(readContainerPageHead(client.localContainerContents).filledRows, 6u);
    // The pointer is moved away from the tiles, so that no hover text is added to the ones being
    // counted.
    client.mouseX = client.mouseY = 0;
    client.textOverlay.clear();
    drawContainerWindow(&client);
    const std::vector<TextItem>& texts = client.textOverlay.queuedTexts();
    // The count must match exactly: a lower one means that a row was drawn as an item card, a
    // higher one that the real item lost its card.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const TextItem& t) { return t.text == "RECOVERED SUPPLY"; }),
              static_cast<std::ptrdiff_t>(std::size(kinds)));
}

TEST_F(ContainerWindow, OfflineTakingEmptiesTheContainerOrSaysTheHoldIsFull) {
    // Tile 0 is a resource and tile 1 an item. They end up in different places: the resource in
    // resourceAmounts, the item as an entry of the hold.
    openBox({lootEntry(300, 4, 250), itemEntry(301, 30, 60)});
    frame();
    ASSERT_EQ(client.containerRequestPending, 0u);
    ASSERT_EQ(readContainerPageHead(client.localContainerContents).filledRows, 2u);

    // An unknown row (gone meanwhile) takes nothing and tells nothing.
    client.containerSelectedRow = 999;
    // No right-click placed COLLECT here, because the selected row is not on any tile, so its
    // position is set by hand to make it clickable.
    client.collectButtonX = 0.5f;
    client.collectButtonY = 0.5f;
    click(part(kContainerCollect));
    frame();
    EXPECT_EQ(client.containerContents[static_cast<int32_t>(kBoxId)].size(), 2u);
    EXPECT_TRUE(client.containerStatusText.empty());

    // A full hold refuses the item, which stays in the container.
    client.resourceAmounts[0] = static_cast<int32_t>(freeCargoCapacityNow(&client) * 1000);
    // The hold was just filled with the first resource, counted at 1000 to one unit of capacity.
    // The item on tile 1 then finds no room.
    rightClick(tile(1));
    click(part(kContainerCollect));
    frame();
    EXPECT_EQ(client.containerContents[static_cast<int32_t>(kBoxId)].size(), 2u);
    EXPECT_EQ(client.containerStatusText, "CARGO HOLD FULL");

    // With room again the hint goes, and TAKE ALL empties the container and closes the window.
    client.resourceAmounts[0] = 0;
    // The hint is tested again in each panel update, so one frame after the room returns is enough
    // to remove it, without another click.
    frame();
    EXPECT_TRUE(client.containerStatusText.empty()) << "the item would fit now";
    click(part(kContainerTakeAll));
    // TAKE ALL needs several frames to work through the rows. The limit of 20 ends the test with a
    // failure, instead of hanging, if the window never closes.
    for (int i = 0; i < 20 && client.containerPanelOpen; ++i)
        frame();
    EXPECT_EQ(client.containerPanelOpen, 0);
    // The full 250 units of kind 4 arrive in the second resource slot, and the item becomes the
    // only entry of the hold.
    EXPECT_EQ(client.resourceAmounts[1], 250);
    ASSERT_EQ(client.cargoEntries.size(), 1u);
    EXPECT_EQ(client.cargoEntries[0].kind, 30);
}

TEST_F(ContainerWindow, OnlineATakeGoesThroughTheServerAndItsAnswerIsShown) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    SensorContact box;
    box.id = kBoxId;
    box.kind = kContactContainer;
    box.x = 200.0f;
    client.serverContacts = {box};
    openContainerWindow(&client, kBoxId);
    // Opening the window sends the first request by itself; the number passed to received is the
    // total expected so far.
    auto requests = link.received(MessageType::ContainerRequest, 1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(u32At(requests[0], 20), 0u) << "the first page, nothing taken";
    const auto to = link.server.newestOpenClient();
    // The helper returns nothing, as the ASSERT macros require. A failed one leaves only this
    // helper, so the test goes on with its next line.
    const auto answer = [&](const std::vector<uint8_t>& m) {
        const uint32_t sequence = u32At(m, 8);
        ASSERT_TRUE(link.server.send(to, m));
        // The client reads its messages only when told to, so they are taken in on each try until
        // the sequence just sent appears in the contents. The frame after it lets the window act
        // on the page.
        ASSERT_TRUE(link.server.waitFor([&] {
            net.receiveMessages();
            return readContainerPageHead(client.network.containerContents()).sequence == sequence;
        }));
        frame();
    };
    answer(contentsMessage(u32At(requests[0], 8), kCommandZoneInstance, kBoxId, 0, 2,
                           {{40, 5, 300}, {41, 13, 900}}, ""));
    EXPECT_EQ(client.containerRequestPending, 0u);
    EXPECT_TRUE(containerContentsMatchWindow(&client));

    // The server refuses a take for the hold: the window says so and keeps the row.
    rightClick(tile(0));
    // The answer to this take repeats both rows unchanged, as a refusal does. The window therefore
    // learns of the refusal from the text and shows its own wording for it.
    click(part(kContainerCollect));
    requests = link.received(MessageType::ContainerRequest, 2);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(u32At(requests[1], 20), 40u);
    answer(contentsMessage(u32At(requests[1], 8), kCommandZoneInstance, kBoxId, 0, 2,
                           {{40, 5, 300}, {41, 13, 900}}, "Not enough cargo capacity"));
    EXPECT_EQ(client.containerStatusText, "NOT ENOUGH CARGO SPACE");

    // An answer about another container, or from another zone instance, changes nothing.
    const size_t held = requests.size();
    // The sequence is higher than any before and the page is empty, so only the wrong zone
    // instance can make the window ignore it. Accepted, it would close the window, as the empty
    // page at the end of the test does.
    ASSERT_TRUE(
        link.server.send(to, contentsMessage(u32At(requests[1], 8) + 5, kCommandZoneInstance + 1,
                                             kBoxId, 0, 0, {}, "")));
    net.receiveMessages();
    frame();
    EXPECT_EQ(client.containerPanelOpen, 1);

    // The BURST tile is taken at once; the emptied container closes the window.
    client.containerStatusText.clear();
    // Tile 1 is still row 41, because the refused take left both rows in place. No COLLECT is
    // needed for BURST.
    click(tile(1));
    requests = link.received(MessageType::ContainerRequest, held + 1);
    ASSERT_EQ(requests.size(), held + 1);
    EXPECT_EQ(u32At(requests.back(), 20), 41u);
    // No rows and a total of 0 mean that the container is empty, and the window closes even though
    // the text reports a success.
    answer(contentsMessage(u32At(requests.back(), 8), kCommandZoneInstance, kBoxId, 0, 0, {},
                           "Transferred to ship"));
    EXPECT_EQ(client.containerPanelOpen, 0);
}

TEST_F(ContainerWindow, TheHoverCardListsSixRowsAndCountsTheRest) {
    std::vector<LocalPickup> loot;
    // Nine rows with the amounts 10 to 18 go in. Six are listed and one line counts the other 9 -
    // 6 = 3, which makes seven lines.
    for (int32_t i = 0; i < 9; ++i)
        loot.push_back(lootEntry(300 + i, 4, 10 + i));
    openBox(loot);
    std::vector<std::string> lines;
    containerHoverLines(&client, kBoxId, &lines);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "IRIDIUM X 10") << "upper-cased as the card shows it";
    EXPECT_EQ(lines[6], "+ 3 MORE ITEMS");

    // Online: nothing until the server's preview of this container in this instance arrives.
    ServerLink link;
    // The box and its loot are still held locally, so the scanning line also shows that the local
    // contents are no longer used once online.
    ASSERT_TRUE(goOnline(link));
    // The same vector is passed again with seven lines in it. Finding one afterwards means that
    // the function replaces the list and does not add to it.
    containerHoverLines(&client, kBoxId, &lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "SCANNING CONTENTS...");
    std::vector<PageRow> rows;
    for (uint32_t i = 0; i < 9; ++i)
        rows.push_back({50 + i, 6, 5});
    // The last argument marks the message as a preview. It goes into an image of its own, apart
    // from the contents the window shows.
    auto preview = contentsMessage(3, kCommandZoneInstance + 1, kBoxId, 0, 9, rows, "", 1);
    std::memcpy(net.containerPreview.data(), preview.data(), preview.size());
    containerHoverLines(&client, kBoxId, &lines);
    EXPECT_EQ(lines[0], "SCANNING CONTENTS...") << "a preview of another instance";
    // Only the zone instance differs from the preview before, and the sequence is the same, so the
    // instance alone decides whether the rows are shown.
    preview = contentsMessage(3, kCommandZoneInstance, kBoxId, 0, 9, rows, "", 1);
    std::memcpy(net.containerPreview.data(), preview.data(), preview.size());
    containerHoverLines(&client, kBoxId, &lines);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "DEPLETED URANIUM X 5");
    EXPECT_EQ(lines[6], "+ 3 MORE ITEMS");
}

}  // namespace
}  // namespace halcyra
