// The stand-in's SHIP SYSTEMS answers: a refit at the forge replaces the bay's system with the one
// every client previews and pays for it from the hold, or changes nothing and says why; the power
// priority is kept; a vault module goes into a free slot. The session's own fixture must let the
// end-to-end play's one refit and one install go through.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "net/messages/pilot_messages.h"
#include "rules/byte_codec.h"
#include "rules/item_kinds.h"
#include "rules/item_rolls.h"
#include "tests/e2e/fake_server_docking.h"
#include "tests/e2e/fake_server_refit.h"
#include "tests/e2e/fake_server_snapshots.h"
#include "tests/e2e/fake_server_starbase.h"
#include "tests/support/message_builder.h"

namespace halcyra::testing {
namespace {

constexpr uint32_t kInstance = 4242;
constexpr uint32_t kPilot = 1234;
constexpr uint32_t kRequest = 31;
constexpr int kSensors = 5;
constexpr int kHull = 1;
constexpr int kReactor = 2;

// Packs three numbers into one: 8 tiers to a variant and 5 variants to a bay, which gives the step
// of 40. Sensors at tier 1 give 1 + 40 * 5 + 8 * 0 = 201. The variant must stay within 0 to 4 and
// the tier within 0 to 7, or two refits share a value: refitValue(0, 5, 0) and refitValue(1, 0, 0)
// are both 40.
uint32_t refitValue(int system, int variant, int tier) {
    return static_cast<uint32_t>(tier + 40 * system + 8 * variant);
}

// The ship record starts at byte 24 of the update message. A failed decode is reported but the
// ship is still returned, because a fatal ASSERT cannot be used in a function that returns a
// value.
ShipRecord shipOf(std::span<const uint8_t> m) {
    ShipRecord ship;
    EXPECT_TRUE(decodeShipRecord(m.subspan(24), ship));
    return ship;
}

TEST(FakeServerRefit, TheRefitValueNamesTheBayTheVariantAndTheTier) {
    struct Case {
        uint32_t value;
        int system, variant, tier;
    };
    // The last row is the top of bay 0: 7 + 8 * 4 = 39, one below the first value of bay 1. The
    // rows before it pack to 0, 201, 101 and 55.
    const Case cases[] = {
        {0, 0, 0, 0},
        {refitValue(5, 0, 1), 5, 0, 1},
        {refitValue(2, 2, 5), 2, 2, 5},
        {refitValue(1, 1, 7), 1, 1, 7},
        {refitValue(0, 4, 7), 0, 4, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const SystemRefit refit = decodeSystemRefit(c.value);
        EXPECT_EQ(refit.system, c.system);
        EXPECT_EQ(refit.variant, c.variant);
        EXPECT_EQ(refit.tier, c.tier);
    }
}

// The play fabricates new sensors with exactly the resources the session brings: the refit must
// pass every check, and leave the hold without resources, as the later trade at the outpost
// expects.
TEST(FakeServerRefit, TheSessionsSensorsRefitGoesThroughWithExactlyTheResourcesCarried) {
    for (const uint32_t session : {1u, 2u}) {
        SCOPED_TRACE(session);
        ShipRecord ship = sessionStarbase(session).ship;
        const SystemRefit refit = sessionSensorsRefit(ship);
        EXPECT_EQ(refit.system, kSensors);
        EXPECT_GE(refit.tier, 1);
        EXPECT_LE(refit.tier, 5);
        // Copied before the refit, which overwrites this bay; the copy is what the new cargo stack
        // is compared with.
        const ItemRecord old = ship.shipSystems[kSensors];
        const ItemRecord replacement = refitReplacement(refit);
        ASSERT_TRUE(replacement.isValid(true));
        // A refit costs what recycling the new item would yield. The session must carry exactly
        // that: less would be refused, and more would leave resources in the hold.
        EXPECT_EQ(ship.resources, recycleYield(replacement).amounts);

        EXPECT_EQ(refitShipSystem(ship, refit, kSessionForge), "");
        EXPECT_TRUE(ship.shipSystems[kSensors].sameAs(replacement));
        EXPECT_EQ(ship.resources, (std::array<uint32_t, 4>{})) << "all of it paid";
        // The session's one stack and the old sensors. Fatal, because cargo[1] below means nothing
        // with fewer than two stacks.
        ASSERT_EQ(ship.cargoCount, 2);
        EXPECT_TRUE(ship.cargo[1].sameAs(old)) << "the old sensors in a new last stack";
        EXPECT_TRUE(ship.isValid());
        EXPECT_TRUE(ship.isFitValid());
    }
}

TEST(FakeServerRefit, ARefitTheForgeCannotMakeChangesNothing) {
    struct Case {
        const char* what;
        SystemRefit refit;
        // Spoils the ship before the comparison copy is taken, so its own change is not counted as
        // one the refit made. The lambdas capture nothing, which lets them convert to a plain
        // function pointer.
        void (*prepare)(ShipRecord&);
        std::string_view refusal;
    };
    const auto none = [](ShipRecord&) {};
    // A row spoils either the request or the ship, not both, so the refusal text shows which check
    // stopped the refit.
    const Case cases[] = {
        {"a variant this forge does not stock",
         {kReactor, 1, 1},
         none,
         "Not stocked by this faction. Bring compatible gear in Cargo."},
        {"one thousandth of iridium short",
         {kSensors, 0, 1},
         [](ShipRecord& s) { s.resources[1] -= 1; },
         "Carry the fabrication resources in Cargo."},
        {"a hold of fifty stacks for the old sensors",
         {kSensors, 0, 1},
         [](ShipRecord& s) {
             // Fills the hold up to its stack limit and leaves the resources alone, so what stops
             // the refit is the lack of a stack for the old sensors and not the price.
             while (s.cargoCount < kCargoStackLimit)
                 s.cargo[s.cargoCount++] = fittedItem(kind::ShieldShunt, 40, false);
         },
         "Make room for replaced hardware."},
        {"a bay past the six", {6, 0, 1}, none, "NO SUCH SYSTEM BAY"},
        {"a hull class outside the table",
         {kSensors, 0, 1},
         [](ShipRecord& s) { s.hullClass = 22; },
         "SHIP CLASS UNAVAILABLE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShipRecord ship = sessionStarbase(2).ship;
        c.prepare(ship);
        const ShipRecord before = ship;
        EXPECT_EQ(refitShipSystem(ship, c.refit, kSessionForge), c.refusal);
        // Comparing the encoded bytes covers the whole record at once: a payment taken or a stack
        // added before the refusal would show here.
        EXPECT_EQ(encodeShipRecord(ship), encodeShipRecord(before));
    }
}

TEST(FakeServerRefit, AHullRefitDoesNotKeepTheOldPlating) {
    ShipRecord ship = sessionStarbase(2).ship;
    // Asks for the tier already fitted, so the test holds whatever hull tier the session brings.
    const SystemRefit refit{kHull, 0, ship.shipSystems[kHull].tier()};
    // The session's own resources are meant for the sensors, so the hold is given the exact price
    // of this plating instead.
    ship.resources = recycleYield(refitReplacement(refit)).amounts;
    EXPECT_EQ(refitShipSystem(ship, refit, kSessionForge), "");
    // Still the session's one stack. The sensors refit ends with two, because it puts the old item
    // into the hold.
    EXPECT_EQ(ship.cargoCount, 1);
    EXPECT_TRUE(ship.shipSystems[kHull].sameAs(refitReplacement(refit)));
}

TEST(FakeServerRefit, ThePagesZoneActionsAreLoggedAndTheRefitAnsweredWithTheWholeShip) {
    struct Case {
        const char* what;
        uint8_t code;
        uint32_t value;
        // Decides the outcome of the two refit rows: it is expected back as the success byte and
        // as whether the new sensors are in the bay.
        bool atForge;
        std::string line;
        size_t replies;
    };
    const ShipRecord session = sessionStarbase(2).ship;
    const SystemRefit sensors = sessionSensorsRefit(session);
    // With bay 5 and variant 0 this is 200 plus the tier.
    const uint32_t sensorsValue = refitValue(kSensors, 0, sensors.tier);
    const std::string sensorsLine =
        "system_refit system=5 variant=0 tier=" + std::to_string(sensors.tier) + " resources=";
    const auto& r = session.resources;
    // The refused refit logs these untouched amounts and the one that goes through logs four
    // zeros, so the line has to be written after the payment.
    const std::string held = std::to_string(r[0]) + " " + std::to_string(r[1]) + " " +
                             std::to_string(r[2]) + " " + std::to_string(r[3]);
    const Case cases[] = {
        {"the sensors refit at the forge", kSystemRefitAction, sensorsValue, true,
         sensorsLine + "0 0 0 0", 1},
        {"the refit away from a forge", kSystemRefitAction, sensorsValue, false,
         sensorsLine + held + " refused: REFIT REQUIRES A FACTION FORGE", 1},
        {"the shield target", kShieldPriorityAction, 73, true, "power_priority shield=73", 0},
        {"the capacitor target", kCapacitorPriorityAction, 0, true, "power_priority capacitor=0",
         0},
        {"a target past 100, logged as sent", kShieldPriorityAction, 150, true,
         "power_priority shield=150", 0},
        {"the REPAIR mode", kPowerModeAction, 2, true, "power_mode mode=2", 0},
        {"a dock request, not the page's", 0, 0, true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShipRecord ship = session;
        // A reply takes the next number, so the update and the caller's counter must both read 41
        // afterwards.
        uint32_t sequence = 40;
        const ShipSystemsAnswer answer = answerShipSystemsAction(
            ship, c.code, c.value, true, c.atForge, kSessionForge, kInstance, kPilot, sequence);
        EXPECT_EQ(answer.line, c.line);
        ASSERT_EQ(answer.replies.size(), c.replies);
        if (c.code == kShieldPriorityAction) {
            // The held value is capped while the log keeps what was sent: 150 is logged as 150 and
            // held as 100, and 73 is held as it is.
            EXPECT_EQ(ship.shieldPriority, std::min<uint32_t>(c.value, 100));
        }
        if (c.code == kCapacitorPriorityAction) {
            EXPECT_EQ(ship.capacitorPriority, c.value);
        }
        if (c.code == kPowerModeAction) {
            EXPECT_EQ(ship.powerMode, c.value);
        }
        // Only the two refit rows have a reply to take apart. Without this the zone actions that
        // go unanswered would read past an empty list.
        if (c.replies == 0) continue;
        const std::vector<uint8_t>& m = answer.replies[0];
        EXPECT_TRUE(isValidActiveShipUpdate(m));
        EXPECT_EQ(loadU32At(m, 8), 41u);
        EXPECT_EQ(sequence, 41u);
        EXPECT_EQ(m[1406], 1) << "the pilot stays docked";
        EXPECT_EQ(m[1408], 0) << "the whole ship, its systems and resources";
        // A refused refit is answered with the whole ship too; this byte is what tells the client
        // that it failed.
        EXPECT_EQ(m[1409], c.atForge ? 1 : 0) << "the result's success";
        EXPECT_EQ(encodeShipRecord(shipOf(m)), encodeShipRecord(ship)) << "the ship as held";
        // Compared with atForge, so it works both ways: the new sensors must be in the bay after a
        // success and must not be there after a refusal.
        EXPECT_EQ(ship.shipSystems[kSensors].sameAs(refitReplacement(sensors)), c.atForge);
    }
}

// Writes the request number at byte 8, the instance at 12, the code at 16 and the vault index at
// 17. The amount and the name stay unset, which is why the expected log lines read amount=0 and an
// empty name.
std::vector<uint8_t> installRequest(uint16_t index) {
    MessageBuilder m(MessageType::StarbaseTransaction, 53);
    m.u32(8, kRequest).u32(12, kInstance).u8(16, kInstallFromVaultCode).u16(17, index);
    // A member of a local is not moved by a plain return, so the move is spelled out to avoid
    // copying the bytes.
    return std::move(m.bytes);
}

TEST(FakeServerRefit, TheVaultsModuleGoesIntoTheFirstFreeSystemBay) {
    for (const uint32_t session : {1u, 2u}) {
        SCOPED_TRACE(session);
        Starbase starbase = sessionStarbase(session);
        ASSERT_EQ(starbase.storage->vaultCount, 1);
        // Copied because the install takes the module out of the vault, and the fitted slot is
        // compared with it at the end.
        const ItemRecord module = starbase.storage->vault[0];
        EXPECT_TRUE(module.isValid(true));
        uint32_t sequence = 40;
        const StarbaseAnswer answer =
            answerStarbaseTransaction(starbase, installRequest(0), kInstance, kPilot, sequence);
        EXPECT_EQ(answer.line, "starbase_transaction code=3 index=0 amount=0 name=");
        ASSERT_EQ(answer.replies.size(), 2u) << "the storage, then the ship";
        EXPECT_TRUE(isValidPilotStorageUpdate(answer.replies[0]));
        EXPECT_EQ(loadU32At(answer.replies[0], 8), kRequest);
        // The entry leaves the vault in the same step that fits it, so the module is never held
        // twice.
        EXPECT_EQ(starbase.storage->vaultCount, 0);

        const std::vector<uint8_t>& result = answer.replies[1];
        EXPECT_TRUE(isValidActiveShipUpdate(result));
        EXPECT_EQ(loadU32At(result, 16), kRequest)
            << "the request the storage reported, so the client posts no second notice";
        EXPECT_EQ(result[1406], 1);
        EXPECT_EQ(result[1409], 1);
        // Slots 0-2 are the VIPER's hardpoints, which take no module (the first session's slot
        // 2 is empty); 3 and 4 hold its modules.
        const ShipRecord ship = shipOf(result);
        // Slot 5 is the first free one that takes a module. Taking the lowest empty slot would be
        // wrong for session 1, where hardpoint slot 2 is empty as well.
        EXPECT_TRUE(ship.fittedSlots[5].sameAs(module));
        // Slot 2 keeps the state the session gave it: empty in session 1, filled in session 2.
        EXPECT_EQ(ship.fittedSlots[2].present, session >= 2 ? 1 : 0);
        EXPECT_TRUE(ship.isFitValid());
    }
}

TEST(FakeServerRefit, AnInstallWithoutAnEntryOrASlotIsRefused) {
    struct Case {
        const char* what;
        uint16_t index;
        void (*prepare)(Starbase&);
    };
    // The vault holds one entry, so index 0 is the last valid one and index 1 is already past it.
    const Case cases[] = {
        {"an entry past the vault", 1, [](Starbase&) {}},
        {"ammunition", 0,
         [](Starbase& s) {
             ItemRecord slugs;
             slugs.kind = kind::RailgunSlugs;
             slugs.present = 1;
             slugs.quality = 35;
             slugs.size = 1;
             // Replaces the vault's only entry and leaves the count at 1, so index 0 still names a
             // real entry and the refusal is about what kind of item it is.
             s.storage->vault[0] = slugs;
         }},
        {"every system bay taken", 0,
         [](Starbase& s) {
             // Slots 3 and 4 are filled by the session, so filling 5 to 7 leaves no bay for a
             // module.
             for (size_t slot = 5; slot < 8; ++slot)
                 s.ship.fittedSlots[slot] = fittedItem(kind::ReactiveArmor, 40, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Starbase starbase = sessionStarbase(2);
        c.prepare(starbase);
        // Taken after prepare, so the armor that fills the bays belongs to the expected state.
        const std::array before = encodeShipRecord(starbase.ship);
        uint32_t sequence = 40;
        const StarbaseAnswer answer = answerStarbaseTransaction(starbase, installRequest(c.index),
                                                                kInstance, kPilot, sequence);
        EXPECT_EQ(answer.line, "starbase_transaction code=3 index=" + std::to_string(c.index) +
                                   " amount=0 name= refused");
        // A successful install sends the ship as a second reply; a refusal leaves the ship alone
        // and sends none.
        EXPECT_EQ(answer.replies.size(), 1u) << "only the storage with the refusal";
        EXPECT_EQ(encodeShipRecord(starbase.ship), before);
        EXPECT_EQ(starbase.storage->vaultCount, 1);
    }
}

}  // namespace
}  // namespace halcyra::testing
