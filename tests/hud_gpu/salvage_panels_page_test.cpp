// The mining panel, the salvage container card and the container window drawn at 1280 x 720 and
// saved as screenshot pages for people to look at: the panel in each of its states, cards of a
// full, a jettisoned, a scanning and an edge container, and the window full, busy and empty.
#include <gtest/gtest.h>

#include <vector>

#include "client/game_client.h"
#include "hud/modules/container_hover_card.h"
#include "hud/modules/container_window.h"
#include "hud/modules/mining_panel.h"
#include "platform/text/text_canvas.h"
#include "render/camera.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_drawing.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "sim/modules/mining.h"
#include "sim/zones/container_contents.h"
#include "sim/zones/container_requests.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

// The tests pose a salvage panel through client fields, draw it, read the frame back and save it
// as a page, then probe single pixels or count them. The mining panel and the container cards put
// all their poses into one frame side by side, with a caption at each, while the container window
// takes a fresh frame for each state. A page starts with clear(), and save() ends it by flushing
// the layers and filling pixels_, so probes belong after save(). Fields set for one pose stay set
// until the next one overwrites them.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr uint32_t kRockId = 7;
constexpr uint8_t kMiningLaser = 29;
constexpr Color kCaption{0.6f, 0.7f, 0.75f, 1.0f};

// Builds one active pickup. Rows that are a plain amount leave itemKind at 255; the lists here
// pass one for kinds 9, 10 and 11.
LocalPickup loot(int32_t id, int32_t kind, int32_t amount, uint8_t itemKind = 255,
                 uint8_t quality = 0) {
    LocalPickup p;
    p.id = id;
    p.kind = kind;
    p.amount = amount;
    p.active = 1;
    p.itemKind = itemKind;
    p.itemQuality = quality;
    p.itemSize = 1;
    p.itemParams = {40, 60, 80, 20, 50, 70, 90, 30};
    return p;
}

// Holds the last frame read in pixels_ and offers helpers to place, draw and label containers on
// it.
class SalvagePanelsPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        client_.activeShipClass = 14;
        zoneBounds = kOpenZoneBounds;
    }
    void save(const char* path) {
        // Drawing is gathered in layers, so without this flush the frame read next would lack
        // whatever is still waiting in them.
        flushAllLayers(&client_);
        // A failed ASSERT leaves save() alone; the calling test carries on with its probes.
        ASSERT_TRUE(readFrame(pixels_));
        ASSERT_TRUE(savePage(path, pixels_));
    }
    // Reads pixels_ as save() left it, not what has been drawn since.
    testing::Pixel at(float x, float y) { return pixelOf(pixels_, 0, x, y); }
    void caption(const char* text, Vec2 p) {
        drawTextInRect(&client_, text, {p.x, p.y, 300.0f, 18.0f}, {0, 0, 1, 1},
                       TextStyle::Regular12, kCaption, TextAlign::Leading, false);
    }
    // A salvage container in the zone with its loot.
    void placeContainer(int32_t id, float x, float y, std::vector<LocalPickup> contents,
                        uint32_t flags = 0, float life = 420.0f) {
        // The box goes into the list of pickups while its loot is filed under the same id in
        // containerContents; the id is the link between the two.
        LocalPickup box = loot(id, 12, 1);
        box.x = x;
        box.y = y;
        box.life = life;
        box.integrity = 100;
        box.word = flags;
        client_.localPickups.push_back(box);
        client_.containerContents[id] = std::move(contents);
    }
    // The world point shown at screen point (sx, sy).
    WorldPoint worldAt(float sx, float sy) {
        // Undoes worldToScreen from the screen place of the world's origin and one scale for both
        // axes. With the origin at (640, 360) and 0.5 pixels per unit, screen point (720, 110)
        // becomes (160, -500).
        const Vec2 origin = worldToScreen(&client_, WorldPoint{0, 0});
        const float ppu = pixelsPerWorldUnit(&client_);
        return {(sx - origin.x) / ppu, (sy - origin.y) / ppu};
    }
    void drawContainerAt(float x, float y) {
        const Vec2 p = worldToScreen(&client_, WorldPoint{x, y});
        drawIconInRect(&client_, {p.x - 14, p.y - 14, 28, 28},
                       client_.textures.slots[static_cast<size_t>(singleSlot(PicLootContainer))]);
    }
    std::vector<LocalPickup> fullLoot() {
        // Fourteen rows, two more than the twelve that the window test expects on its first page.
        return {loot(1, 13, 12500),    loot(2, 0, 1500),       loot(3, 4, 320),
                loot(4, 9, 1, 30, 87), loot(5, 10, 1, 4),      loot(6, 11, 1, 14),
                loot(7, 5, 60),        loot(8, 6, 45),         loot(9, 9, 1, 17, 64),
                loot(10, 8, 1),        loot(11, 9, 1, 60, 10), loot(12, 9, 1, 35, 99),
                loot(13, 4, 10),       loot(14, 0, 25)};
    }
    std::vector<uint8_t> pixels_;
};

TEST_F(SalvagePanelsPage, TheMiningPanelInEachStateIsSaved) {
    clear(0.02f, 0.03f, 0.06f);
    // A laser is fitted in slot 0, the one whose work the states below describe through
    // miningLasers[0].
    client_.moduleSlots[0] = ModuleSlot{};
    client_.moduleSlots[0].kind = kMiningLaser;
    client_.moduleSlots[0].present = 1;
    client_.moduleSlots[0].quality = 80;
    WorldObstacle rock;
    rock.radius = 40;
    rock.active = 1;
    rock.placed = 1;
    rock.id = static_cast<int32_t>(kRockId);
    rock.shapeKind = 0x21;
    rock.mineralsLeft = 7200;
    client_.obstacles = {rock};
    // Refers into client_.obstacles, so adding to or replacing that list while r is in use would
    // leave it dangling.
    WorldObstacle& r = client_.obstacles[0];

    struct State {
        const char* caption;
        float x, y;         // panel position, letterbox fractions
        float rockX;        // the asteroid's distance east of the ship
        // 0 is an idle laser, kRockId one at work on the shown asteroid, and 99 one that is busy
        // with some other rock.
        uint32_t laserOn;   // what laser 0 works on
        float cycle;        // its cycle seconds
        uint8_t shapeKind;  // size and ore
        int hover;          // 0 pointer away, 1 over the button, 2 pressed on it
    };
    const State states[] = {
        {"IN REACH", 0.03f, 0.08f, 640, 0, 0, 0x21, 0},
        {"IN REACH, POINTER ON THE BUTTON", 0.28f, 0.08f, 640, 0, 0, 0x21, 1},
        {"PRESSED", 0.53f, 0.08f, 640, 0, 0, 0x03, 2},
        {"BEYOND REACH: DISABLED", 0.03f, 0.42f, 1800, 0, 0, 0x10, 0},
        {"A LASER ON IT", 0.28f, 0.42f, 900, kRockId, 13.6f, 0x21, 0},
        {"EVERY LASER BUSY: DISABLED", 0.53f, 0.42f, 640, 99, 4.0f, 0x22, 0},
        {"ORE KIND 9, CLAMPED AT THE CORNER", 0.99f, 0.99f, 300, 0, 0, 0x19, 0},
    };
    const UiRect L = letterboxRect(&client_);
    for (const State& s : states) {
        // Each state moves and reshapes the one asteroid instead of adding another, so the panels
        // share an id and differ by these fields.
        r.x = s.rockX;
        r.shapeKind = s.shapeKind;
        client_.miningLasers[0] = MiningLaserState{s.laserOn, s.cycle, 0.0f};
        client_.selectedAsteroid = kRockId;
        client_.miningPanelOpen = 1;
        client_.miningPanelPosition = {s.x, s.y};
        // Asked for after the panel's position is set, because the button moves with the panel and
        // the pointer is then put on its middle.
        const UiRect b = miningButtonRect(&client_);
        client_.mouseX = s.hover ? static_cast<int32_t>(b.x + 0.5f * b.width) : -100;
        client_.mouseY = s.hover ? static_cast<int32_t>(b.y + 0.5f * b.height) : -100;
        client_.miningDrag = s.hover == 2 ? 1 : 0;
        // The rectangle as laid out, not the requested position: for the state at (0.99, 0.99) the
        // caption then follows the clamped panel.
        const UiRect p = miningPanelRect(&client_);
        caption(s.caption, {p.x, p.y - 20.0f});
        drawMiningPanel(&client_);
        // Drawing must not drop the selection, not even for an asteroid beyond reach; if it did,
        // the page would lack that panel.
        ASSERT_EQ(client_.selectedAsteroid, kRockId) << s.caption;
    }
    save(MINING_PANEL_PAGE);

    // The panel's fill is drawn over the background; its title is bright cyan.
    const float px = L.x + 0.03f * L.width + 4.0f;
    // Four pixels inside the top left corner of the first state's panel, which sits at (0.03,
    // 0.08) of the letterbox.
    const float py = L.y + 0.08f * L.height + 4.0f;
    EXPECT_LT(at(px, py)[0], 20);
    size_t cyan = 0;
    // The title's line is 0.16 * 0.14 = 0.0224 below the panel's top at 0.08, so at 0.1024 of the
    // letterbox's height.
    const float titleY = L.y + (0.08f + 0.16f * 0.14f) * L.height;
    // Samples 120 points along a single row. Letters cover part of it, so more than five bright
    // blue hits are enough.
    for (float x = px; x < px + 120; x += 1.0f)
        cyan += at(x, titleY)[2] > 150 ? 1 : 0;
    EXPECT_GT(cyan, 5u) << "the title is drawn";
}

TEST_F(SalvagePanelsPage, TheContainerCardsAreSaved) {
    clear(0.02f, 0.03f, 0.06f);
    std::vector<LocalPickup> nine;
    // Kinds 0 and 4 alternate and the amounts climb from 150 to 1350, so neighbouring rows differ.
    for (int32_t i = 0; i < 9; ++i)
        nine.push_back(loot(100 + i, i % 2 ? 4 : 0, 150 * (i + 1)));
    struct Card {
        int32_t id;
        Vec2 screen;
        std::vector<LocalPickup> contents;
        uint32_t flags;
        float life;
        bool online;
        float hovered;
        const char* caption;
    };
    // The hover time is 1 second where a card is wanted and 0.11, just under the 0.12 limit, where
    // none may appear.
    const std::vector<Card> cards = {
        {31, {120, 110}, nine, 0, 420.0f, false, 1.0f, "NINE ROWS"},
        {32,
         {720, 110},
         {loot(200, 9, 1, 30, 87), loot(201, 5, 40)},
         1,
         35.0f,
         false,
         1.0f,
         "JETTISONED"},
        {33, {1250, 700}, fullLoot(), 0, 59.0f, false, 1.0f, "AT THE CORNER"},
        {34, {120, 450}, {}, 0, 300.0f, true, 1.0f, "ONLINE, NO PREVIEW YET"},
        {35, {720, 450}, nine, 0, 300.0f, false, 0.11f, "HOVERED 0.11 S: NO CARD"},
    };
    for (const Card& c : cards) {
        // The cards are planned in screen points, while a container is placed in the world, so the
        // point is converted first.
        const WorldPoint w = worldAt(c.screen.x, c.screen.y);
        placeContainer(c.id, w.x, w.y, c.contents, c.flags, c.life);
        drawContainerAt(w.x, w.y);
        caption(c.caption, {c.screen.x - 20.0f, c.screen.y - 36.0f});
        client_.networkStarted = c.online ? 1 : 0;
        // Containers of earlier rounds remain in the zone; this id decides whose card is drawn.
        client_.hoveredContainer = static_cast<uint32_t>(c.id);
        client_.containerHoverTime = c.hovered;
        drawContainerHoverCard(&client_);
        client_.networkStarted = 0;
    }
    save(CONTAINER_CARD_PAGE);

    // Probes 60 right of and 40 below the last container, inside the area its card would cover;
    // the cleared background has a red of about 5.
    EXPECT_LT(at(720 + 60, 450 + 40)[0], 30) << "no card before 0.12 s";
    // Counts pixels with a green above 150 in a 200 x 140 area beside the first container, where
    // its card's rows lie.
    const size_t lit = countIn(pixels_, 0, {140, 120, 200, 140},
                               [](const testing::Pixel& p) { return p[1] > 150; });
    EXPECT_GT(lit, 200u) << "the nine-row card's lines are drawn";
}

TEST_F(SalvagePanelsPage, TheContainerWindowFullBusyAndEmptyIsSaved) {
    client_.entities[0].x = 0;
    placeContainer(41, 200, 0, fullLoot());
    openContainerWindow(&client_, 41);
    // Opening the window may leave a request marked as pending; clearing it shows the window at
    // rest.
    client_.containerRequestPending = 0;
    // The loot has 14 rows, so a head reporting 12 means that the first page is full.
    ASSERT_EQ(readContainerPageHead(client_.localContainerContents).filledRows, 12u);
    // The hull core is the chosen row; a right-click put COLLECT on the item tile.
    client_.containerTakenRow = 6;
    // Selects through the window's own hit test rather than by setting the row, so the selection
    // agrees with the layout; the check after it confirms row 4.
    hitTestContainerTransfer(&client_, containerPanelSubRect(&client_, 3).x + 60,
                             containerPanelSubRect(&client_, 3).y + 50);
    ASSERT_EQ(client_.containerSelectedRow, 4u);
    // Taken after containerTakenRow is set, since the button sits on that row's tile. The pointer
    // goes just inside its corner so that it is drawn hovered.
    const UiRect collect = containerPanelRect(&client_, kContainerCollect);
    client_.mouseX = static_cast<int32_t>(collect.x + 10);
    client_.mouseY = static_cast<int32_t>(collect.y + 5);
    clear(0.02f, 0.03f, 0.06f);
    drawContainerWindow(&client_);
    save(CONTAINER_WINDOW_FULL_PAGE);
    const UiRect W = containerWindowRect(&client_);
    EXPECT_LT(at(W.x + 0.5f * W.width, W.y + 0.16f * W.height)[2], 20) << "the window's fill";

    // Busy: TAKE ALL running, a hold-full message, the pointer on an item tile of the last
    // column, whose data card then shows on the left.
    client_.containerSelectedRow = 0;
    client_.containerTakeAll = 1;
    client_.containerStatusText = "CARGO HOLD FULL";
    const UiRect item = containerPanelSubRect(&client_, 3);
    client_.mouseX = static_cast<int32_t>(item.x + 20);
    client_.mouseY = static_cast<int32_t>(item.y + 20);
    clear(0.02f, 0.03f, 0.06f);
    drawContainerWindow(&client_);
    save(CONTAINER_WINDOW_BUSY_PAGE);

    // Empty: the last row taken, before the window closes.
    client_.containerTakeAll = 0;
    client_.containerStatusText.clear();
    client_.containerContents[41].clear();
    // Emptying containerContents does not change the page held in localContainerContents; this
    // call brings it up to date, as the check for zero rows confirms.
    transferContainerLocally(&client_, 0, 0);
    EXPECT_EQ(readContainerPageHead(client_.localContainerContents).totalRows, 0);
    clear(0.02f, 0.03f, 0.06f);
    drawContainerWindow(&client_);
    save(CONTAINER_WINDOW_EMPTY_PAGE);
    const UiRect takeAll = containerPanelRect(&client_, kContainerTakeAll);
    // Sampled at a fifth of the button's height, above the middle where a label's bright letters
    // could be hit.
    const auto disabled = at(takeAll.x + 0.5f * takeAll.width, takeAll.y + 0.2f * takeAll.height);
    EXPECT_LT(disabled[1], 200) << "TAKE ALL is disabled";
}

}  // namespace
}  // namespace halcyra
