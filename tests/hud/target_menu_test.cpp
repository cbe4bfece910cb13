// The target menu's rows by contact kind and page (labels, counts, which are enabled) and the
// SENSOR INSPECT card's reading: which replies it trusts and how each row reads.
#include "hud/targets/target_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>

#include "client/game_client.h"
#include "hud/modules/module_effects.h"
#include "hud/targets/contact_list.h"
#include "render/ui/panel_rects.h"
#include "rules/byte_codec.h"
#include "rules/number_format.h"
#include "station/active_ship_record.h"
#include "tests/support/contact_records.h"
#include "tests/support/message_builder.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

using testing::MessageBuilder;
using testing::NetworkClientAccess;

constexpr uint32_t kTarget = 7;
constexpr uint32_t kZoneInstance = 42;

struct TargetMenu : ::testing::Test {
    GameClient client;

    void SetUp() override {
        client.outOfWorld = 0;
        client.clientWidth = 1280;
        client.clientHeight = 720;
        client.entities[0].alive = 1;
        client.zoneInstanceId = kZoneInstance;
    }
    void addContact(uint32_t id, uint8_t kind, float x) {
        client.localContacts.push_back(testing::contactAt({id, kind}, x));
    }
    void fitMiningLaser() {
        client.moduleSlots[0].kind = kind::MiningLasers;
        client.moduleSlots[0].present = 1;
    }
    // Every item of the page shown as "LABEL+" (enabled) or "LABEL-", a range sector with its
    // second line after a "/".
    std::string rows() {
        // Both strings are reused for each item, so the result relies on targetMenuItemLabel
        // emptying second for a row of one line. Otherwise the Rz of a range sector would turn up
        // again behind EDIT or BACK.
        std::string out, label, second;
        for (int item = 0; item < targetMenuItemCount(&client); ++item) {
            targetMenuItemLabel(&client, item, &label, &second);
            if (!out.empty()) out += ' ';
            out += label;
            if (!second.empty()) out += "/" + second;
            out += targetMenuItemEnabled(&client, item) ? '+' : '-';
        }
        return out;
    }
};

// Each case puts the target on the sensors, opens the menu on it and applies its own change. The
// whole string is compared, so a missing, extra or reordered row fails as well as a wrong enabled
// state.
TEST_F(TargetMenu, MainPageRowsFollowTheContactKind) {
    struct Case {
        const char* name;
        uint8_t kind;
        float distance;
        void (*setUp)(TargetMenu&);
        const char* rows;
    };
    const auto none = [](TargetMenu&) {};
    const Case cases[] = {
        {"a machine ship", kContactMachineShip, 3000, none,
         "TARGET+ APPROACH+ FOLLOW+ ORBIT+ INSPECT+"},
        {"a locked pilot", kContactPilot, 3000,
         [](TargetMenu& t) {
             t.client.lockedTargets.push_back({kTarget, kContactPilot});
         },
         "UNTARGET+ APPROACH+ FOLLOW+ ORBIT+ INSPECT+"},
        {"an unlocked ship with the lock list full", kContactMachineShip, 3000,
         [](TargetMenu& t) {
             // Fills the list exactly to the active ship's limit, with ids from 100 on. The target
             // is not among the locks, so its row still reads TARGET, but disabled.
             for (int i = 0; i < activeShipMaxTargetLocks(&t.client); ++i) {
                 const uint32_t id = 100 + static_cast<uint32_t>(i);
                 t.addContact(id, kContactMachineShip, 50);
                 t.client.lockedTargets.push_back({id, kContactMachineShip});
             }
         },
         "TARGET- APPROACH+ FOLLOW+ ORBIT+ INSPECT+"},
        {"a container within reach", kContactContainer, 1000, none,
         "TARGET+ APPROACH+ FOLLOW+ ORBIT+ OPEN+ INSPECT+"},
        {"a container beyond 1000 Rz", kContactContainer, 1001, none,
         "TARGET+ APPROACH+ FOLLOW+ ORBIT+ OPEN- INSPECT+"},
        {"an asteroid in the zone with a mining laser", kContactAsteroid, 400,
         [](TargetMenu& t) { testing::placeMinableAsteroid(t.client, kTarget, 400); },
         "TARGET+ APPROACH+ FOLLOW+ ORBIT+ MINING+ INSPECT+"},
        {"an asteroid the zone does not hold", kContactAsteroid, 400,
         [](TargetMenu& t) { t.fitMiningLaser(); },
         "TARGET+ APPROACH+ FOLLOW+ ORBIT+ MINING- INSPECT+"},
        {"an asteroid of the zone the sensors no longer list", kContactAsteroid, 400,
         [](TargetMenu& t) {
             testing::placeMinableAsteroid(t.client, kTarget, 400);
             // Only the contacts are cleared, after the rock was placed. MINING goes off with the
             // other rows, which shows that the contact has to be listed whatever the zone holds.
             t.client.localContacts.clear();
         },
         "TARGET- APPROACH- FOLLOW- ORBIT- MINING- INSPECT-"},
        {"a contact that left the sensors", kContactMachineShip, 3000,
         [](TargetMenu& t) { t.client.localContacts.clear(); },
         "TARGET- APPROACH- FOLLOW- ORBIT- INSPECT-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.localContacts.clear();
        client.lockedTargets.clear();
        // One client serves all the cases, so what a case placed has to go. A rock left over would
        // have the same id 7 and could switch MINING on in the case where the zone must not hold
        // it.
        client.obstacles.clear();
        client.moduleSlots[0] = {};
        addContact(kTarget, c.kind, c.distance);
        client.menuTarget = {kTarget, c.kind};
        // Runs last so that a case can take away what the lines above set up, as the two that
        // clear the contacts do.
        c.setUp(*this);
        EXPECT_EQ(rows(), c.rows);
    }
}

TEST_F(TargetMenu, RangePageRowsAndTheTypedRange) {
    addContact(kTarget, kContactMachineShip, 3000);
    client.menuTarget = {kTarget, kContactMachineShip};
    client.rangeSubmenuOpen = 1;
    client.customRange = 2500;
    // Built from defaultEngagementRange instead of a fixed number, so the test holds whatever
    // range the bare client's ship has.
    const std::string weapon =
        "WEAPON/" + formatThousands(static_cast<uint64_t>(defaultEngagementRange(&client))) +
        " Rz+";
    const std::string presets = "500/Rz+ 1,000/Rz+ 2,500/Rz+ 5,000/Rz+ 10,000/Rz+ " + weapon;
    EXPECT_EQ(rows(), presets + " 2,500 Rz+ EDIT+ BACK+");
    // While editing, the row shows the typed text with a bar behind it instead of customRange,
    // which is still 2500.
    client.rangeEditing = 1;
    client.rangeEntryText = "75";
    EXPECT_EQ(rows(), presets + " 75| Rz+ EDIT+ BACK+");
    client.rangeEntryInvalid = 1;
    // An invalid entry gives way to the allowed range, joined by a UTF-8 en dash. The literal is
    // split because a hex escape takes in all the hex digits that follow it: in one piece, the
    // last escape would swallow the 20 of 20,000.
    EXPECT_EQ(rows(), presets +
                          " 100\xE2\x80\x93"
                          "20,000 Rz+ EDIT+ BACK+");
}

TEST_F(TargetMenu, WhileTheServerFliesTheShipTheMenuCannotSteer) {
    // Online, the server's navigation under way in this zone instance; the wreckage field keeps
    // the contact list the client's own.
    client.networkStarted = 1;
    client.inAlienWreckageField = 1;
    auto& image = NetworkClientAccess::state(client.network).navigationState;
    // Five bytes from offset 12: the zone instance in 12 to 15, then one byte at 16. The instance
    // is the one SetUp gave the client, so the state speaks of the zone the ship is in.
    ByteWriter out(std::span<uint8_t>(image).subspan(12, 5));
    out.u32(kZoneInstance);
    out.u8(2);
    addContact(kTarget, kContactPilot, 3000);
    client.menuTarget = {kTarget, kContactPilot};
    EXPECT_EQ(rows(), "TARGET+ APPROACH- FOLLOW- ORBIT- INSPECT+");
    client.rangeSubmenuOpen = 1;
    const std::string r = rows();
    EXPECT_EQ(r.substr(r.size() - 5), "BACK+");
    // With BACK+ at the end and a single plus in the whole string, each range row must be
    // disabled, without spelling the rows out.
    EXPECT_EQ(std::count(r.begin(), r.end(), '+'), 1) << r;
}

TEST(ValueOrUnavailable, NeedsAValidReadingThatCarriesTheBit) {
    EXPECT_EQ(valueOrUnavailable(true, 3, 2, "12 DP"), "12 DP");
    EXPECT_EQ(valueOrUnavailable(true, 1, 2, "12 DP"), "UNAVAILABLE");
    EXPECT_EQ(valueOrUnavailable(false, 7, 2, "12 DP"), "UNAVAILABLE");
}

// The held reply to an inspection; the fields a test does not name answer the menu's contact.
struct Reply {
    uint32_t sequence = 5;
    uint32_t instance = kZoneInstance;
    uint32_t target = kTarget;
    uint8_t kind = kContactPilot;
    uint8_t valid = 1;
    // 7 is 1 + 2 + 4. The cases below show that 1 alone brings hull and shields and 4 alone the
    // cruise speed, while neither brings the two weapon rows.
    uint8_t bits = 7;
};

// Adds an open inspection of a pilot. hold() writes a reply into the network client's state and
// values() reads it back through the public accessor, so parsing, the check against the request
// and the row texts are tested as one chain.
struct InspectCard : TargetMenu {
    void SetUp() override {
        // GoogleTest calls only this override, so the base setup has to be called here. Without it
        // the client would lack the zone instance that the replies name.
        TargetMenu::SetUp();
        addContact(kTarget, kContactPilot, 3000);
        client.menuTarget = {kTarget, kContactPilot};
        client.inspectOpen = 1;
        // Replies are measured against this number: 5 and the later 9 are shown, 4 is too old.
        client.inspectRequestId = 5;
    }
    void hold(const Reply& r) {
        MessageBuilder m(MessageType::SensorInspectResult, 51);
        m.u32(8, r.sequence).u32(12, r.instance).u32(16, r.target).u8(20, r.kind);
        m.u8(21, r.valid).u8(22, r.bits);
        // Values with decimals make the rounding visible: 1234.4 reads 1,234, 87.26 reads 87.3 and
        // 612.6 reads 613.
        m.f32(23, 1234.4f).f32(27, 2000).f32(31, 350).f32(35, 400);
        m.f32(39, 87.26f).f32(43, 612.6f).f32(47, 95);
        auto& held = NetworkClientAccess::state(client.network).sensorInspectResult;
        std::copy(m.bytes.begin(), m.bytes.end(), held.begin());
    }
    std::string values() {
        const SensorInspectReading r =
            readSensorInspectResult(client.network.sensorInspectResult());
        const bool valid = isInspectionCurrent(&client, r);
        std::string out, value;
        for (int row = 0; row < kInspectRowCount; ++row) {
            inspectRowValue(r, valid, row, &value);
            out += std::string(inspectRowLabel(row)) + "=" + value + ";";
        }
        return out;
    }
};

TEST_F(InspectCard, ShowsOnlyAReplyToItsOwnRequest) {
    const std::string all =
        "HULL=1,234 / 2,000 HP;SHIELDS=350 / 400 SP;EST. WEAPON DPS=87.3 DP/s;"
        "MAX CRUISE=613 Rz/s;LARGEST SHOT=95 DP;";
    const std::string none =
        "HULL=UNAVAILABLE;SHIELDS=UNAVAILABLE;EST. WEAPON DPS=UNAVAILABLE;"
        "MAX CRUISE=UNAVAILABLE;LARGEST SHOT=UNAVAILABLE;";
    struct Case {
        const char* name;
        Reply reply;
        std::string rows;
    };
    // Each reply names only the field that differs. The rest keep defaults that match the request,
    // so a lost reading can be put down to that one field.
    const Case cases[] = {
        {"the reply to the request", {}, all},
        {"a reply to a later refresh", {.sequence = 9}, all},
        {"an old reply", {.sequence = 4}, none},
        {"another contact", {.target = kTarget + 1}, none},
        {"another kind with the same id", {.kind = kContactMachineShip}, none},
        {"another zone instance", {.instance = kZoneInstance + 1}, none},
        {"a reply marked invalid", {.valid = 0}, none},
        {"hull and shields only",
         {.bits = 1},
         "HULL=1,234 / 2,000 HP;SHIELDS=350 / 400 SP;EST. WEAPON DPS=UNAVAILABLE;"
         "MAX CRUISE=UNAVAILABLE;LARGEST SHOT=UNAVAILABLE;"},
        {"the cruise speed only",
         {.bits = 4},
         "HULL=UNAVAILABLE;SHIELDS=UNAVAILABLE;EST. WEAPON DPS=UNAVAILABLE;"
         "MAX CRUISE=613 Rz/s;LARGEST SHOT=UNAVAILABLE;"},
    };
    for (const Case& c : cases) {
        hold(c.reply);
        EXPECT_EQ(values(), c.rows) << c.name;
    }
}

TEST_F(InspectCard, BeforeAnyReplyEveryRowIsUnavailable) {
    // No row label contains HP, so finding none means that the hull row has no reading.
    EXPECT_EQ(values().find("HP"), std::string::npos);
    EXPECT_NE(values().find("LARGEST SHOT=UNAVAILABLE"), std::string::npos);
}

}  // namespace
}  // namespace halcyra
