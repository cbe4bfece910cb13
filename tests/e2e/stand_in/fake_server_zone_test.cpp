// What the game server stand-in tells a pilot in its zone passes the client's own checks: the
// fitted ship it restores and the nearby contacts it lists.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <span>
#include <string>

#include "net/messages/economy_messages.h"
#include "net/messages/pilot_messages.h"
#include "net/receive/record_transfers.h"
#include "net/receive/replicated_records.h"
#include "rules/byte_codec.h"
#include "rules/item_kinds.h"
#include "tests/e2e/fake_server_snapshots.h"

namespace halcyra::testing {
namespace {

TEST(FakeServerZone, TheFittedShipIsOneTheClientTakes) {
    for (const uint32_t session : {1u, 2u}) {
        SCOPED_TRACE(session);
        const ShipRecord ship = sessionShip(session);
        EXPECT_TRUE(ship.isValid());
        EXPECT_EQ(ship.fittedSlots[0].kind, kind::CadencePulseCannon);
        // The third slot separates the sessions: empty in session 1, filled in session 2. Its kind
        // is therefore compared only where the slot is present.
        EXPECT_EQ(ship.fittedSlots[2].present, session >= 2 ? 1 : 0);
        if (session >= 2) {
            EXPECT_EQ(ship.fittedSlots[2].kind, kind::MiningLasers);
        }
        EXPECT_EQ(ship.fittedSlots[3].kind, kind::OverchargeReactor);
        const std::vector<uint8_t> m = activeShipUpdateMessage(1, 4242, 1234, ship);
        EXPECT_TRUE(isValidActiveShipUpdate(m));
        // Only the third argument differs from the accepted message, 0 in place of 1234, so a
        // refusal here cannot be blamed on the ship.
        EXPECT_FALSE(isValidActiveShipUpdate(activeShipUpdateMessage(1, 4242, 0, ship)))
            << "the message names the pilot";
    }
}

TEST(FakeServerZone, TheContactsAreTheCirclingShipsTheAsteroidAndTheContainerEachAValidEntry) {
    const ZoneMotion motion = sessionZoneMotion(4242, 9, -500.0f, -2000.0f);
    for (const bool withContainer : {false, true}) {
        SCOPED_TRACE(withContainer ? "with the container" : "without it");
        const std::vector<uint8_t> chunk =
            zoneContactsMessage(motion, 3, -1500.0f, -2000.0f, withContainer);
        // The chunk carries one target-lock entry per circling ship, one for the asteroid and
        // one for the container after its 4-byte count, at the end of the message.
        const size_t ships = motion.courses.size();
        // The order is ships, asteroid, container. With three courses the count is 4, or 5 with
        // the container, and the index i in the loop below picks the expected kind by that order.
        const size_t count = ships + 1 + (withContainer ? 1 : 0);
        // Must stop the test here: the sizes are unsigned, so on a shorter message the subtraction
        // below would wrap round to a huge offset.
        ASSERT_GE(chunk.size(), 4 + kTargetLockEntrySize * count);
        const size_t first = chunk.size() - kTargetLockEntrySize * count;
        // Compares the first of the four count bytes with the whole count, which works for a
        // little-endian count below 256.
        EXPECT_EQ(chunk[first - 4], count);
        for (size_t i = 0; i < count; ++i) {
            const std::span<const uint8_t> entry(chunk.data() + first + kTargetLockEntrySize * i,
                                                 kTargetLockEntrySize);
            EXPECT_TRUE(isValidTargetLockEntry(entry)) << i;
            if (i < ships) {
                // The id is a 32-bit field, as the ranges test loads it; comparing its first byte
                // is enough only while the ids stay below 256, like 201.
                EXPECT_EQ(entry[contact_record::kId], motion.courses[i].shipId) << i;
                EXPECT_EQ(entry[contact_record::kKind], 0) << "a machine ship";
            } else if (i == ships) {
                EXPECT_EQ(entry[contact_record::kId], 9) << "the baseline's wreck";
                EXPECT_EQ(entry[contact_record::kKind], 2) << "an asteroid";
            } else {
                EXPECT_EQ(entry[contact_record::kId], kSessionContainerId);
                EXPECT_EQ(entry[contact_record::kKind], 3) << "a salvage container";
            }
        }
    }
}

// The end-to-end play orders an approach by the ranges the log gives: they must be the ones the
// client's contact list shows, where the ships are then.
TEST(FakeServerZone, TheLoggedRangesAreTheContactListsDistances) {
    const ZoneMotion motion = sessionZoneMotion(4242, 9, -500.0f, -2000.0f);
    // rfind with position 0 can match only at the start, so this is a prefix test. The pilot
    // stands at x -1500 and the motion is centred on x -500, 1000 units east; the ship is another
    // 760 east on the same line, which gives 1760.
    EXPECT_EQ(contactRangesLine(motion, 0, -1500.0f, -2000.0f).rfind("ranges 201=1760 202=", 0), 0u)
        << "the first ship starts east of the NEXUS, 760 units out, the pilot 1000 units west";
    // The same n has to go into both the log line and the contact message, or the two would
    // describe the ships at different places.
    for (const uint32_t n : {0u, 40u, 123u, 500u}) {
        SCOPED_TRACE(n);
        const std::string line = contactRangesLine(motion, n, -1500.0f, -2000.0f);
        std::array<unsigned, 3> ids{}, ranges{};
        // Six conversions mean three complete id and range pairs. A shorter line ends the test,
        // since the arrays would otherwise be compared with their zeros left in.
        ASSERT_EQ(std::sscanf(line.c_str(), "ranges %u=%u %u=%u %u=%u", &ids[0], &ranges[0],
                              &ids[1], &ranges[1], &ids[2], &ranges[2]),
                  6)
            << line;
        const std::vector<uint8_t> chunk = zoneContactsMessage(motion, n, -1500.0f, -2000.0f);
        // The one extra entry is the asteroid. The call above leaves out the container argument,
        // and a container entry at the end would move this offset by one entry.
        const size_t first = chunk.size() - kTargetLockEntrySize * (motion.courses.size() + 1);
        for (size_t i = 0; i < motion.courses.size(); ++i) {
            const std::span<const uint8_t> entry =
                std::span(chunk).subspan(first + kTargetLockEntrySize * i, kTargetLockEntrySize);
            EXPECT_EQ(ids[i], loadU32At(entry, contact_record::kId));
            // Both sides are whole numbers reached separately, so a rounding difference of one
            // unit is allowed.
            EXPECT_NEAR(ranges[i], loadU16At(entry, contact_record::kDistance), 1.0) << ids[i];
        }
    }
}

TEST(FakeServerZone, TheContainersContentsAreAPageTheClientTakes) {
    const std::vector<uint8_t> m = containerContentsMessage(7, 4242);
    EXPECT_TRUE(isValidContainerContents(m));
    // The validator accepts the page as a whole; this fixes the number of rows it must hold.
    EXPECT_EQ(m[24], 2) << "two rows on the page";
}

}  // namespace
}  // namespace halcyra::testing
