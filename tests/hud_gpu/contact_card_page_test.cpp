// The contact card drawn at 1280 x 720 over the deep-space background and saved as a screenshot
// page: every kind of contact in the card form with its lock, threat and condition states, then
// the same contacts in the row form, then five lock cards and ten rows where the HUD puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "hud/targets/contact_card.h"
#include "hud/targets/contact_card_content.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/text_helpers.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kU = 720.0f;  // the HUD unit at this size
// The sizes the target list gives a lock card and a row.
constexpr float kCardWidth = 0.192f * 1.11f * kU, kCardHeight = 0.05328f * kU;
constexpr float kRowWidth = 0.95f * 0.38f * kU, kRowHeight = 0.086f * 0.34f * kU;
constexpr Color kCaption{0.6f, 0.7f, 0.75f, 1.0f};
constexpr Color kPanelFill{0.004f, 0.012f, 0.027f, 0.9f};
constexpr Color kOddRow{0.5f, 0.51f, 0.53f, 0.14f};
constexpr uint32_t kZone = 31;
constexpr uint8_t kNone = 101;         // a condition with no reading
constexpr size_t kUnlockedEntry = 19;  // its row glyph is shown under the pointer

SensorContact contact(uint32_t id, uint8_t kind, uint16_t distance, uint8_t shield, uint8_t hull,
                      uint8_t third) {
    SensorContact c;
    c.id = id;
    c.kind = kind;
    c.distance = distance;
    c.shieldPercent = shield;
    c.hullPercent = hull;
    c.thirdPercent = third;
    return c;
}

SensorContact pilot(uint32_t id, const char* name, uint8_t hullClass, uint16_t distance) {
    SensorContact c = contact(id, kContactPilot, distance, 80, 62, kNone);
    std::memcpy(c.pilotName.data(), name, std::min(std::strlen(name), kContactNameBytes));
    c.hullClass = hullClass;
    return c;
}

SensorContact machine(uint32_t id, uint8_t type, uint8_t faction, uint16_t distance,
                      uint8_t disposition = 0) {
    SensorContact c = contact(id, kContactMachineShip, distance, 45, 90, 30);
    c.npcType = type;
    c.faction = faction;
    c.disposition = disposition;
    c.specialistIndex = 8;
    return c;
}

SensorContact rock(uint32_t id, uint8_t resource, uint16_t distance) {
    SensorContact c = contact(id, kContactAsteroid, distance, kNone, kNone, kNone);
    c.resource = resource;
    return c;
}

// One contact as a card shows it, with the lock state around it.
struct Entry {
    const char* caption;
    SensorContact contact;
    int lockSlot = 0;          // its position in the lock list, 0 not locked
    bool selected = false;     // the selected target
    float lockSeconds = 0.0f;  // above 0: the server still acquires the lock
    int assigned = 0;          // module slots set on it
};

std::vector<Entry> entries() {
    SensorContact tracking = pilot(11, "", 0, 2450);
    tracking.designDigits = {1, 2, 0, 1};
    tracking.threat = 1;
    tracking.shieldPercent = kNone;
    tracking.hullPercent = kNone;
    SensorContact raider = machine(13, 1, 0, 780, 2);
    raider.threat = 2;
    SensorContact wreck = machine(15, 21, 1, 15320, 4);
    wreck.hullClass = 3;
    wreck.shieldPercent = 0;
    wreck.hullPercent = 12;
    SensorContact collector = machine(16, 22, 6, 4020, 2);
    collector.hullClass = 21;
    SensorContact specialist = machine(17, 20, 6, 9900, 2);
    specialist.specialistIndex = 3;
    specialist.threat = 1;
    SensorContact command = machine(18, 20, 6, 12000, 2);
    command.npcFlags = kNpcFlagCommandShip;
    SensorContact overseer = machine(19, 5, 4, 640, 0);
    overseer.hullClass = 8;
    overseer.npcFlags = kNpcFlagOverseer;
    overseer.hostility = kHostilityAggressive;
    SensorContact widestName = machine(37, 21, 5, 60000, 0);
    widestName.hullClass = 19;
    widestName.hostility = kHostilityAggressive;
    SensorContact widestSubtitle = machine(38, 22, 5, 48888, 0);
    widestSubtitle.hullClass = 19;
    widestSubtitle.hostility = kHostilityAggressive;
    SensorContact box = contact(20, kContactContainer, 320, kNone, 45, kNone);
    SensorContact unreadBox = contact(21, kContactContainer, 65535, kNone, kNone, kNone);
    return {
        {"PILOT · LOCKED, SELECTED, ARMED", pilot(10, "Vela Okonkwo-Reyes", 9, 1200), 1, true, 0.0f,
         2},
        {"PILOT NO NAME · CLASS 0 · TRACKING", tracking, 2},
        {"NPC SHIP · HOSTILE · WEAPONS ON YOU", raider, 3, false, 0.0f, 1},
        {"NPC SHIP · TARGETING", machine(12, 2, 3, 3100), 4, false, 1.5f},
        {"NPC SHIP · ARMED, AWAITING LOCK", machine(22, 11, 5, 5400, 1), 5, false, 0.6f, 1},
        {"STRUCTURE · CALM", machine(14, 14, 2, 18500, 1), 1},
        {"STRUCTURE · BASE CORE · SELECTED", machine(23, 19, 0, 22000, 3), 2, true},
        {"WRECK · DERELICT", wreck, 3},
        {"HOSTILE · SCRAP COLLECTOR", collector, 4},
        {"SPECIALIST · TRACKING", specialist, 5},
        {"COMMAND SHIP", command, 1},
        {"OVERSEER · AGGRESSIVE", overseer, 2, false, 0.0f, 3},
        {"CONTAINER", box, 3},
        {"CONTAINER · NO READING", unreadBox, 4, true},
        {"ASTEROID · SHEET 0 · ORE · MINED", rock(30, 5, 400), 5, false, 0.0f, 2},
        {"ASTEROID · SHEET 1 · ALLOY", rock(31, 16, 900), 1},
        {"ASTEROID · SHEET 2 · IRIDIUM", rock(32, 33, 1400), 2},
        {"ASTEROID · SHEET 3 · PLUTONIUM", rock(33, 50, 2000), 3},
        {"ASTEROID · SHEET 4 · URANIUM", rock(34, 67, 2600), 4},
        {"PILOT · NOT LOCKED", pilot(35, "Ash", 14, 99), 0},
        {"WIDEST PILOT NAME, DISTANCE", pilot(36, "WWWWWWWWWWWWWWWWWWWW", 19, 65535), 1, true},
        {"WIDEST MACHINE NAME", widestName, 2},
        {"WIDEST MACHINE SUBTITLE", widestSubtitle, 3, false, 0.0f, 22},
    };
}

class ContactCardPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        client_.geometryBatch.reserve(kGeometryBatchCapacity);
        client_.outOfWorld = 0;
        client_.entities[0].alive = 1;
        client_.activeShipClass = 9;
        client_.zoneInstanceId = kZone;
        client_.mouseX = -100;
        client_.mouseY = -100;
    }

    // The lock list, the selection, the server's lock entry and the assigned slots of one entry.
    void holdState(const Entry& e) {
        const ContactRef ref{e.contact.id, e.contact.kind};
        client_.lockedTargets.clear();
        for (int i = 1; i < e.lockSlot; ++i)
            client_.lockedTargets.push_back(ContactRef{900u + static_cast<uint32_t>(i), 0});
        if (e.lockSlot > 0) client_.lockedTargets.push_back(ref);
        client_.selectedTarget = e.selected ? ref : ContactRef{};
        // Online with the lock listed: 0 s is a held lock, more is one being acquired.
        client_.networkStarted = 1;
        OwnShipStateImage& state = client_.ownShipState;
        std::memcpy(state.data() + 12, &kZone, 4);
        std::memcpy(state.data() + 64, &ref.id, 4);
        state[68] = ref.kind;
        std::memcpy(state.data() + 69, &e.lockSeconds, 4);
        client_.ownShipStateAge = 0.0f;
        client_.weaponTargets.fill(ContactRef{});
        client_.miningLasers.fill(MiningLaserState{});
        for (int i = 0; i < e.assigned; ++i) {
            if (ref.kind == kContactAsteroid)
                client_.miningLasers[static_cast<size_t>(i)].asteroidId = ref.id;
            else
                client_.weaponTargets[static_cast<size_t>(i)] = ref;
        }
    }
    void caption(const std::string& text, const UiRect& r) {
        drawTextInRect(&client_, text, r, {0, 0, 1, 1}, TextStyle::Regular12, kCaption,
                       TextAlign::Leading, false);
    }
    // The cell of entry i on the page of cards (five columns, five rows): its caption, the card
    // at its true size under it, and below that the card 1.6 times as large, to be read.
    static UiRect cellAt(size_t i) {
        return {14.0f + 253.0f * static_cast<float>(i % 5),
                6.0f + 142.0f * static_cast<float>(i / 5), 245.0f, 16.0f};
    }
    static UiRect cardAt(size_t i) {
        const UiRect cell = cellAt(i);
        return {cell.x, cell.y + 62.0f, 1.6f * kCardWidth, 1.6f * kCardHeight};
    }
    std::vector<uint8_t> page_;
};

TEST_F(ContactCardPage, EveryKindAndStateIsSavedAndDrawnWhereThePartPutsIt) {
    const std::vector<Entry> list = entries();
    ASSERT_EQ(list.size(), 23u);

    // Page 1: the cards.
    captureOverBackground(
        [&] {
            for (size_t i = 0; i < list.size(); ++i) {
                const UiRect cell = cellAt(i);
                caption(list[i].caption, cell);
                holdState(list[i]);
                drawContactCard(&client_, list[i].contact,
                                {cell.x, cell.y + 18.0f, kCardWidth, kCardHeight},
                                kContactCardFull);
                drawContactCard(&client_, list[i].contact, cardAt(i), kContactCardFull);
            }
        },
        page_);

    // Page 2: the rows, with the row fills of the list, at their true size and twice as large.
    captureOverBackground(
        [&] {
            for (size_t i = 0; i < list.size(); ++i) {
                const float y = 12.0f + 30.5f * static_cast<float>(i);
                caption(list[i].caption, {14.0f, y + 2.0f, 290.0f, 16.0f});
                const UiRect row{300.0f, y, kRowWidth, kRowHeight};
                const UiRect wide{600.0f, y - 3.0f, 2.0f * kRowWidth, 1.3f * kRowHeight};
                for (const UiRect& r : {row, wide}) {
                    drawFilledRect(&client_, {r.x, r.y}, r.width, r.height,
                                   i % 2 ? kOddRow : kPanelFill);
                }
                holdState(list[i]);
                if (i == kUnlockedEntry) testing::pointMouseInto(&client_, row, 0.06f, 0.5f);
                drawContactCard(&client_, list[i].contact, row, kContactCardRow);
                drawContactCard(&client_, list[i].contact, wide, kContactCardRow);
                client_.mouseX = -100;
            }
        },
        page_);

    // Page 3: the HUD's own places: five lock cards along the top strip, ten rows in the list.
    captureOverBackground(
        [&] {
            const UiRect strip{kWidth - 1.11f * kU - 0.325f * kU, 0.018f * kU, 1.11f * kU,
                               0.05328f * kU};
            client_.networkStarted = 0;
            client_.lockedTargets.clear();
            for (size_t k = 0; k < 5; ++k)
                client_.lockedTargets.push_back({list[k].contact.id, list[k].contact.kind});
            client_.selectedTarget = client_.lockedTargets[1];
            client_.weaponTargets.fill(ContactRef{});
            for (size_t k = 0; k < 5; ++k)
                drawContactCard(&client_, list[k].contact,
                                {strip.x + 0.202f * static_cast<float>(k) * strip.width, strip.y,
                                 0.192f * strip.width, strip.height},
                                kContactCardFull);
            const float S = 0.34f * kU, C = 0.38f * kU;
            const UiRect panel{kWidth - C - 0.018f * kU, 0.377f * kU - 0.012f * S, C, S};
            drawFilledRect(&client_, {panel.x, panel.y}, panel.width, panel.height, kPanelFill);
            for (size_t n = 0; n < 10; ++n) {
                const UiRect row{panel.x + 0.018f * C,
                                 panel.y + (0.108f + 0.088f * static_cast<float>(n)) * S, 0.95f * C,
                                 0.086f * S};
                if (n % 2) drawFilledRect(&client_, {row.x, row.y}, row.width, row.height, kOddRow);
                drawContactCard(&client_, list[n + 5].contact, row, kContactCardRow);
            }
        },
        page_);
    ASSERT_TRUE(savePage(CONTACT_CARD_PAGE, page_));

    // The card of the raider (weapons on the pilot) is dark red, the quiet one dark blue.
    const UiRect raider = cardAt(2), quiet = cardAt(5);
    const auto inside = [](const UiRect& r, float fx, float fy) {
        return Vec2{r.x + fx * r.width, r.y + fy * r.height};
    };
    const auto at = [&](int frame, Vec2 p) { return pixelOf(page_, frame, p.x, p.y); };
    const testing::Pixel red = at(0, inside(raider, 0.6f, 0.88f));
    EXPECT_GT(red[0], red[2] + 30) << "the weapons-on-you fill";
    const testing::Pixel dark = at(0, inside(quiet, 0.6f, 0.88f));
    EXPECT_LT(dark[0], 40) << "the quiet fill";

    // The top stripe: amber while the lock is acquired (entry 3), cyan once it holds (entry 5).
    const testing::Pixel amber = at(0, inside(cardAt(3), 0.5f, 0.015f));
    EXPECT_GT(amber[0], 200);
    EXPECT_LT(amber[2], 120);
    const testing::Pixel cyan = at(0, inside(cardAt(5), 0.5f, 0.015f));
    EXPECT_LT(cyan[0], 160);
    EXPECT_GT(cyan[2], 200);

    // Gauges: the raider's hull gauge (90%) is filled near its end; a contact with no reading
    // (the tracking pilot's shield) is hatched: marks and gaps take turns along it.
    const UiRect hull{cardAt(2).x + 0.35f * cardAt(2).width,
                      cardAt(2).y + 0.915f * cardAt(2).height, 0.3f * cardAt(2).width,
                      0.05f * cardAt(2).height};
    const testing::Pixel nearEnd = at(0, {hull.x + 0.85f * hull.width, hull.y + hull.height / 2});
    const testing::Pixel pastEnd = at(0, {hull.x + 0.97f * hull.width, hull.y + hull.height / 2});
    EXPECT_GT(nearEnd[1], pastEnd[1] + 20) << "filled to 90%";
    const UiRect hatched{cardAt(1).x + 0.025f * cardAt(1).width,
                         cardAt(1).y + 0.94f * cardAt(1).height, 0.3f * cardAt(1).width, 1.0f};
    const float mark = hatched.width / 12.0f;
    int alternations = 0;
    for (int j = 0; j < 12; ++j) {
        const testing::Pixel on = at(0, {hatched.x + (j + 0.25f) * mark, hatched.y});
        const testing::Pixel off = at(0, {hatched.x + (j + 0.75f) * mark, hatched.y});
        alternations += on[0] + on[1] + on[2] > off[0] + off[1] + off[2] + 15 ? 1 : 0;
    }
    EXPECT_GE(alternations, 10) << "the hatch marks of a gauge without a reading";
    // An asteroid has no gauges: the band where they lie stays the card's fill.
    const UiRect rockCard = cardAt(15);  // the sheet-1 rock
    const testing::Pixel noGauge = at(0, inside(rockCard, 0.15f, 0.94f));
    const testing::Pixel fill = at(0, inside(rockCard, 0.15f, 0.86f));
    EXPECT_NEAR(noGauge[0] + noGauge[1] + noGauge[2], fill[0] + fill[1] + fill[2], 12);

    // The title is lit in the card's upper band, the distance below it.
    const auto lit = testing::brighterThan(300);
    for (size_t i : {0u, 7u, 12u, 16u}) {
        const UiRect c = cardAt(i);
        EXPECT_GT(
            countIn(page_, 0, {c.x + 0.18f * c.width, c.y, 0.8f * c.width, 0.24f * c.height}, lit),
            30u)
            << list[i].caption;
    }
}

// Once warm, lock cards and rows that do not change allocate nothing: the texts keep their room
// and the overlay its layouts.
TEST_F(ContactCardPage, SteadyCardsAndRowsAllocateNothing) {
    const std::vector<Entry> list = entries();
    const auto drawAll = [&] {
        drawOverBackground([&] {
            for (size_t i = 0; i < list.size(); ++i) {
                holdState(list[i]);
                drawContactCard(&client_, list[i].contact, cardAt(i), kContactCardFull);
                drawContactCard(&client_, list[i].contact,
                                {900.0f, 20.0f * static_cast<float>(i), kRowWidth, kRowHeight},
                                kContactCardRow);
            }
        });
    };
    for (int i = 0; i < 3; ++i)
        drawAll();
    const int64_t before = testing::heapAllocations();
    drawAll();
    EXPECT_EQ(testing::heapAllocations() - before, 0);
}

}  // namespace
}  // namespace halcyra
