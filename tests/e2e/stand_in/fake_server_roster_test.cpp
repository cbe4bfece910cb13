// The stand-in's roster is a pilot name list the client takes whole: every record passes the
// client's checks, the session's own pilot comes first under its name, and the others are in
// the places the overlay tells apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>

#include "net/messages/active_pilots.h"
#include "net/receive/record_transfers.h"
#include "rules/byte_codec.h"
#include "tests/e2e/fake_server_roster.h"

namespace halcyra::testing {
namespace {

constexpr size_t kChunkHead = 52;

TEST(FakeServerRoster, ListsTheOwnPilotFirstAndOthersInEveryKindOfPlace) {
    const auto chunks = pilotRosterChunks(50, 1200, 9, 1234, "E2E PILOT");
    ASSERT_EQ(chunks.size(), 1u);
    const std::vector<uint8_t>& chunk = chunks[0];
    EXPECT_EQ(chunk[50], 8) << "a pilot name list";
    EXPECT_EQ(loadU32At(chunk, 12), kPilotNameListScope);
    const size_t count = 1 + kRosterOtherPilots;
    ASSERT_EQ(chunk.size(), kChunkHead + 4 + kPilotNameRecordSize * count);
    EXPECT_EQ(chunk[kChunkHead], count);

    std::set<uint8_t> modes;
    std::set<uint32_t> ids;
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const std::span<const uint8_t> bytes(
            chunk.data() + kChunkHead + 4 + kPilotNameRecordSize * i, kPilotNameRecordSize);
        EXPECT_TRUE(isValidPilotNameRecord(bytes));
        PilotNameRecord record{};
        std::copy(bytes.begin(), bytes.end(), record.begin());
        const ActivePilotEntry entry = activePilotEntry(record);
        EXPECT_FALSE(entry.name.empty());
        modes.insert(entry.mode);
        ids.insert(entry.pilotId);
        if (i == 0) {
            EXPECT_EQ(entry.pilotId, 1234u);
            EXPECT_EQ(entry.name, "E2E PILOT");
            EXPECT_EQ(entry.mode, kPilotInSpaceCrawl);
        }
    }
    EXPECT_EQ(ids.size(), count) << "one record a pilot";
    EXPECT_EQ(modes,
              (std::set<uint8_t>{kPilotInModeSelect, kPilotInSpaceCrawl, kPilotInEscortInstance}));
}

}  // namespace
}  // namespace halcyra::testing
