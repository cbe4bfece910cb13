// The AMMUNITION WORKSHOP panel: its controls where they are drawn, the stock target they edit,
// the order they send, and the release of an empty reservation stack.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/ui/ui_layout.h"
#include "station/workshop/ammo_workshop.h"
#include "tests/rules/test_ships.h"
#include "tests/station_workshop/workshop_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// In the cases below kind 41 is the slug stack and kind 47 the missile stack. A stack with 0
// rounds is a reservation, holding a place in the hold for rounds still to come.
ItemRecord ammo(uint8_t kind, uint16_t rounds) {
    return ammoStack(kind, rounds);
}

// A cargo item that is not ammunition. It fills the hold without leaving an ammunition stack among
// the entries, and it stands between stacks as the one a release must refuse.
ItemRecord module() {
    return moduleItem(kind::ShieldShunt);
}

// The expected figures are rounded decimals while the layout is worked out in floats, so each
// field may differ by up to a thousandth of a pixel. A NaN in either rectangle fails, because its
// comparison is false.
bool sameRect(const UiRect& a, const UiRect& b) {
    constexpr float kTolerance = 0.001f;
    return std::fabs(a.x - b.x) < kTolerance && std::fabs(a.y - b.y) < kTolerance &&
           std::fabs(a.width - b.width) < kTolerance && std::fabs(a.height - b.height) < kTolerance;
}

// At 1280 x 720 the panel is (320, 172.8, 640, 374.4) and the close square's side 0.04 x 720.
TEST_F(AmmoWorkshop, ControlsLieWhereTheTablePutsThem) {
    // Indexed by control code: 0 close, 1 minus, 2 plus, 3 to 5 the presets, 6 production. The
    // figures are fractions of the panel: minus starts at 320 + 0.4 x 640 = 576 and 172.8 + 0.49 x
    // 374.4 = 356.256. The close square keeps the same gap of 0.022 x 374.4 = 8.2368 from the
    // panel's top and right edges.
    const UiRect expected[kAmmoWorkshopControlCount] = {
        {922.9632f, 181.0368f, 28.8f, 28.8f}, {576.0f, 356.256f, 57.6f, 31.824f},
        {870.4f, 356.256f, 57.6f, 31.824f},   {576.0f, 399.312f, 108.8f, 29.952f},
        {697.6f, 399.312f, 108.8f, 29.952f},  {819.2f, 399.312f, 108.8f, 29.952f},
        {576.0f, 476.064f, 352.0f, 41.184f},
    };
    for (int32_t code = 0; code < kAmmoWorkshopControlCount; ++code) {
        // Set again for each code, because the second half of the pass leaves the window at 1920 x
        // 1080.
        client.clientWidth = 1280;
        client.clientHeight = 720;
        const UiRect& e = expected[code];
        EXPECT_TRUE(sameRect(ammoWorkshopRect(&client, code), e)) << code;
        // The layout follows the UI scale: a 1920 x 1080 window draws it half as large again.
        client.clientWidth = 1920;
        client.clientHeight = 1080;
        // Both windows have the same shape, so positions grow by 1080 / 720 = 1.5 just as sizes
        // do; the close square's side goes from 28.8 to 43.2.
        const UiRect big{e.x * 1.5f, e.y * 1.5f, e.width * 1.5f, e.height * 1.5f};
        EXPECT_TRUE(sameRect(ammoWorkshopRect(&client, code), big)) << code;
    }
    // Codes on either side of 0 to 6 give the all-zero rectangle, 7 being the first past the end.
    for (const int32_t code : {-1, 7, 100})
        EXPECT_TRUE(sameRect(ammoWorkshopRect(&client, code), UiRect{})) << code;
}

// A click on any edge or corner of a control hits it; a quarter pixel outside does not, at
// window shapes that letterbox both ways.
TEST_F(AmmoWorkshop, HitTestIncludesEveryEdgeAtEveryWindowSize) {
    const int32_t sizes[][2] = {{1280, 720}, {1920, 1080}, {2560, 1080}, {1000, 1000}, {640, 360}};
    // Small against the gaps between controls, so a point just outside one cannot land on its
    // neighbour. The presets lie 12.8 pixels apart at 1280 x 720 and still 6.4 at 640 x 360.
    constexpr float kOutside = 0.25f;
    for (const auto& size : sizes) {
        client.clientWidth = size[0];
        client.clientHeight = size[1];
        for (int32_t code = 0; code < kAmmoWorkshopControlCount; ++code) {
            const UiRect r = ammoWorkshopRect(&client, code);
            // The far edges count as inside. A hit test that left them out would answer -1 for
            // three of the five points below.
            const float right = r.x + r.width;
            const float bottom = r.y + r.height;
            const float midX = r.x + r.width * 0.5f;
            const float midY = r.y + r.height * 0.5f;
            const float inside[][2] = {
                {r.x, r.y}, {right, r.y}, {r.x, bottom}, {right, bottom}, {midX, midY}};
            for (const auto& p : inside)
                EXPECT_EQ(ammoWorkshopHitTest(&client, p[0], p[1]), code)
                    << size[0] << "x" << size[1] << " code " << code << " at " << p[0] << ","
                    << p[1];
            // Each point leaves the control across one edge and stays at the middle of the other
            // axis, so a failure names the edge that is wrong.
            const float outside[][2] = {{r.x - kOutside, midY},
                                        {right + kOutside, midY},
                                        {midX, r.y - kOutside},
                                        {midX, bottom + kOutside}};
            for (const auto& p : outside)
                EXPECT_EQ(ammoWorkshopHitTest(&client, p[0], p[1]), -1)
                    << size[0] << "x" << size[1] << " code " << code << " at " << p[0] << ","
                    << p[1];
        }
    }
}

TEST_F(AmmoWorkshop, StepsAndPresetsStayWithinTheAmmunitionsRange) {
    struct Case {
        const char* name;
        uint8_t moduleKind;
        uint16_t from;
        int32_t control;
        uint16_t to;
    };
    constexpr uint8_t kSlugs = kind::SlugReplicator;
    constexpr uint8_t kMissiles = kind::MissileFabricator;
    // A slug step is 1000 rounds, so 1001 goes down to 1, while 500 stops at 0. The target is a
    // uint16_t, and 500 - 1000 stored in it unchecked would wrap to 65036. Plus from 49500 stops
    // at 50000 instead of reaching 50500.
    const Case cases[] = {
        {"slugs: minus from below a step", kSlugs, 500, 1, 0},
        {"slugs: minus from one step", kSlugs, 1000, 1, 0},
        {"slugs: minus from just above a step", kSlugs, 1001, 1, 1},
        {"slugs: plus to the maximum", kSlugs, 49500, 2, 50000},
        {"slugs: plus at the maximum", kSlugs, 50000, 2, 50000},
        {"slugs: first preset", kSlugs, 7, 3, 1000},
        {"slugs: second preset", kSlugs, 7, 4, 3000},
        {"slugs: third preset", kSlugs, 7, 5, 6000},
        {"missiles: minus from below a step", kMissiles, 50, 1, 0},
        {"missiles: plus to the maximum", kMissiles, 4950, 2, 5000},
        {"missiles: plus at the maximum", kMissiles, 5000, 2, 5000},
        {"missiles: first preset", kMissiles, 7, 3, 100},
        {"missiles: second preset", kMissiles, 7, 4, 600},
        {"missiles: third preset", kMissiles, 7, 5, 1200},
        {"a code past the controls", kSlugs, 700, 7, 700},
    };
    for (const Case& c : cases) {
        // Steps, limits and presets follow the module in the slot the panel is open on, so
        // refitting that slot is enough to change ammunition.
        fitProductionModule(c.moduleKind);
        client.ammunitionStockTarget = c.from;
        orderAmmunitionStock(&client, c.control);
        EXPECT_EQ(client.ammunitionStockTarget, c.to) << c.name;
        EXPECT_EQ(client.ammunitionWorkshopOpen, 1) << c.name;
    }
}

TEST_F(AmmoWorkshop, WithoutItsModuleOnlyCloseActs) {
    struct Case {
        const char* name;
        int32_t row;
        uint8_t present;
    };
    // The first two rows index no module slot; the third is a good row whose module is gone.
    const Case cases[] = {
        {"no slot", -1, 1},
        {"slot past the module slots", 22, 1},
        {"module removed", kProductionSlot, 0},
    };
    for (const Case& c : cases) {
        // Each case ends by closing the panel, so the next has to open it again.
        client.ammunitionWorkshopOpen = 1;
        client.ammunitionWorkshopRow = c.row;
        // Written to the production slot and not to the case's row: in the first two cases a good
        // module is still fitted, and the row alone must stop the order.
        client.moduleSlots[kProductionSlot].present = c.present;
        client.ammunitionStockTarget = 3000;
        // The presets come after the steps on purpose. Minus and plus would cancel out at 3000,
        // but a preset that got through would show, the last one leaving 6000.
        for (int32_t control = 1; control < kAmmoWorkshopControlCount; ++control)
            orderAmmunitionStock(&client, control);
        EXPECT_EQ(client.ammunitionStockTarget, 3000) << c.name;
        EXPECT_EQ(client.noticeText, "") << c.name;
        orderAmmunitionStock(&client, 0);
        EXPECT_EQ(client.ammunitionWorkshopOpen, 0) << c.name;
    }
}

// The class-1 hold takes 50 stacks; a full one leaves no room for the reservation stacks an
// enable needs, which a switch-off does not ask for.
TEST_F(AmmoWorkshop, SendingSwitchesOffOrOrdersWhatTheHoldTakes) {
    struct Case {
        const char* name;
        uint8_t moduleKind;
        uint8_t productionBits;
        uint16_t held;
        bool holdFull;
        int enable;  // -1 nothing sent
        const char* notice;
        float noticeSeconds;
    };
    // An order switches production off when the module's own bit is set and the held target equals
    // the new one; otherwise it asks to enable, and only then does room in the hold matter. Bit 1
    // stands for missiles and bit 2 for slugs.
    const Case cases[] = {
        {"same target while producing", kind::SlugReplicator, 2, 3000, true, 0,
         "AMMUNITION PRODUCTION DISABLED", 2.0f},
        {"new target while producing", kind::SlugReplicator, 2, 1000, false, 1,
         "AMMUNITION STOCK ORDER SENT", 2.0f},
        {"same target, production off", kind::SlugReplicator, 0, 3000, false, 1,
         "AMMUNITION STOCK ORDER SENT", 2.0f},
        {"new target, no room", kind::SlugReplicator, 2, 1000, true, -1,
         "INSUFFICIENT CARGO SPACE FOR STOCK TARGET", 4.0f},
        {"the slugs' bit does not switch missiles off", kind::MissileFabricator, 2, 3000, true, -1,
         "INSUFFICIENT CARGO SPACE FOR STOCK TARGET", 4.0f},
        {"missiles producing", kind::MissileFabricator, 1, 3000, true, 0,
         "AMMUNITION PRODUCTION DISABLED", 2.0f},
    };
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    // Counts the orders over the whole table, since the link is shared by the cases and its list
    // of orders keeps growing.
    size_t sent = 0;
    for (const Case& c : cases) {
        fitProductionModule(c.moduleKind);
        client.ammunitionFlags = c.productionBits;
        // Both kinds hold the same target, so in the case with the slugs' bit and a missile module
        // only the bit can tell the two apart.
        client.slugReserve = c.held;
        client.missileReserve = c.held;
        client.ammunitionStockTarget = 3000;
        // Fifty modules fill the hold to its last place; a single one leaves 49 free.
        client.cargoEntries.assign(c.holdFull ? 50 : 1, module());
        client.noticeText.clear();
        orderAmmunitionStock(&client, 6);
        EXPECT_EQ(client.noticeText, c.notice) << c.name;
        EXPECT_FLOAT_EQ(client.noticeTimer, c.noticeSeconds) << c.name;
        if (c.enable >= 0) ++sent;
        // A refused order must leave the count where it was: three orders have gone out by the
        // third case, and there are still three after the fourth and fifth.
        const auto orders = link.received(MessageType::ModuleCommand, sent);
        ASSERT_EQ(orders.size(), sent) << c.name;
        // Must come before the last order is read, which would otherwise be one sent by an earlier
        // case.
        if (c.enable < 0) continue;
        const std::vector<uint8_t>& m = orders.back();
        EXPECT_EQ(m[16], kProductionSlot) << c.name;
        EXPECT_EQ(m[17], 1) << c.name;
        EXPECT_EQ(m[18], c.enable) << c.name;
        // The target travels with a switch-off too, as 16 bits from byte 19, after the slot at 16
        // and the enable byte at 18.
        EXPECT_EQ(u16At(m, 19), 3000) << c.name;
    }
    EXPECT_EQ(client.slugReserve, 3000) << "the held targets change only with the server's word";
}

TEST_F(AmmoWorkshop, AnOrderThatCannotBeSentIsSilent) {
    client.ammunitionStockTarget = 3000;
    // No server link is set up here, so the order cannot leave. The notice that it was sent
    // depends on the sending and not on the press of the button.
    orderAmmunitionStock(&client, 6);
    EXPECT_EQ(client.noticeText, "");
}

// By index: 0 and 2 are empty slug stacks, 1 is a module, 3 an empty missile stack, 4 slugs with
// rounds in it. Each call builds a new list, so a test can compare its cargo with an untouched
// one.
std::vector<ItemRecord> reservations() {
    return {ammo(41, 0), module(), ammo(41, 0), ammo(47, 0), ammo(41, 500)};
}

TEST_F(AmmoWorkshop, OfflineAnEmptyStackIsReleasedAndTheTargetFollows) {
    struct Case {
        const char* name;
        std::vector<ItemRecord> cargo;
        int32_t index;
        std::vector<ItemRecord> after;  // empty: nothing changes
        uint16_t slugTarget;
        uint16_t missileTarget;
    };
    // The released kind's target becomes what its remaining stacks can hold, at 1000 slugs a stack
    // whether filled or not. Releasing index 0 of the mixed cargo leaves two slug stacks, hence
    // 2000; releasing the only missile stack leaves 0. The other kind keeps its target, even with
    // no stack aboard.
    const Case cases[] = {
        {"two empty slug stacks", {ammo(41, 0), ammo(41, 0)}, 1, {ammo(41, 0)}, 1000, 600},
        {"later stacks move down",
         reservations(),
         0,
         {module(), ammo(41, 0), ammo(47, 0), ammo(41, 500)},
         2000,
         600},
        {"the last missile stack",
         reservations(),
         3,
         {ammo(41, 0), module(), ammo(41, 0), ammo(41, 500)},
         6000,
         0},
        {"rounds still in it", reservations(), 4, {}, 6000, 600},
        {"not ammunition", reservations(), 1, {}, 6000, 600},
        {"past the cargo", reservations(), 5, {}, 6000, 600},
        {"before the cargo", reservations(), -1, {}, 6000, 600},
    };
    for (const Case& c : cases) {
        client.cargoEntries = c.cargo;
        // Well above what the stacks can hold, which tells a target counted afresh from one
        // lowered by a stack: the first case expects 1000, not 5000.
        client.slugReserve = 6000;
        client.missileReserve = 600;
        client.noticeText.clear();
        releaseAmmoReservation(&client, c.index);
        // An empty list can stand for no change because each case that releases a stack leaves at
        // least one other item.
        const bool released = !c.after.empty();
        EXPECT_EQ(client.cargoEntries, released ? c.after : c.cargo) << c.name;
        EXPECT_EQ(client.slugReserve, c.slugTarget) << c.name;
        EXPECT_EQ(client.missileReserve, c.missileTarget) << c.name;
        EXPECT_EQ(client.noticeText, released ? "AMMO RESERVATION RELEASED" : "") << c.name;
    }
}

TEST_F(AmmoWorkshop, OnlineTheReleaseIsAskedForAndNothingChangesHere) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    client.cargoEntries = reservations();
    client.slugReserve = 6000;
    releaseAmmoReservation(&client, 4);  // rounds in it: not asked for
    releaseAmmoReservation(&client, 2);
    EXPECT_EQ(client.noticeText, "RELEASING AMMO RESERVATION");
    EXPECT_FLOAT_EQ(client.noticeTimer, 2.0f);
    // A single message, carrying index 2, shows that the earlier call for index 4 was stopped
    // before it reached the link.
    const auto sent = link.received(MessageType::ZoneAction, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(u32At(sent[0], 16), 2u) << "the cargo index";
    EXPECT_EQ(sent[0][20], 15) << "the action code";
    EXPECT_EQ(client.cargoEntries, reservations());
    EXPECT_EQ(client.slugReserve, 6000);

    net.zoneActive = 0;  // the request cannot go out
    client.noticeText.clear();
    // Index 0 is an empty stack that could be released, so the silence comes from the failed
    // request. The client must not fall back on removing the stack itself, as it does offline.
    releaseAmmoReservation(&client, 0);
    EXPECT_EQ(client.noticeText, "");
    EXPECT_EQ(client.cargoEntries, reservations());
}

}  // namespace
}  // namespace halcyra
