// The stand-in's docking answers and the pilot's storage are ones the client takes: the docks of a
// session follow the tour from the NEXUS to the forge, the trading outpost and the resource depot,
// the own pilot's record passes the pilot-state checks and carries the docked flag and the balance
// where the reconciliation reads them, the storage names an active ship, a free hangar bay and the
// learned tunings, and a route calibration request is logged with its target and action.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>

#include "net/messages/own_pilot_replay.h"
#include "net/messages/pilot_messages.h"
#include "net/receive/replicated_records.h"
#include "net/receive/zone_transfers.h"
#include "rules/byte_codec.h"
#include "rules/fitting_rules.h"
#include "rules/frequency_layers.h"
#include "tests/e2e/fake_server_docking.h"
#include "tests/e2e/fake_server_snapshots.h"
#include "tests/support/message_builder.h"

namespace halcyra::testing {
namespace {

constexpr size_t kChunkHead = 52;

TEST(FakeServerDocking, TheDocksFollowTheTourFromTheNexusToTheForgeTheOutpostAndTheDepot) {
    const struct {
        uint32_t docksBefore;
        DockStation station;
        const char* name;
    } cases[] = {{0, DockStation::Nexus, "NEXUS"},
                 {1, DockStation::Forge, "CONCORD FORGE"},
                 {2, DockStation::Outpost, "TRADING OUTPOST"},
                 {3, DockStation::Depot, "RESOURCE DEPOT"},
                 {5, DockStation::Depot, "RESOURCE DEPOT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.docksBefore);
        EXPECT_EQ(stationOfDock(c.docksBefore), c.station);
        EXPECT_EQ(dockStationName(stationOfDock(c.docksBefore)), c.name);
    }
}

TEST(FakeServerDocking, TheOwnPilotsRecordDocksOrUndocksTheShipWhereTheServerHoldsIt) {
    for (const bool docked : {true, false}) {
        SCOPED_TRACE(docked ? "docked" : "undocked");
        OwnPilotPlace place{1234, -500.0f, -2000.0f, docked, 77};
        place.balance = 3350;
        const auto chunks = ownPilotUpdateChunks(90000, 4242, 9, 1300, place, sessionShip(2));
        ASSERT_EQ(chunks.size(), 1u);
        const std::vector<uint8_t>& chunk = chunks[0];
        EXPECT_EQ(chunk[50], 2) << "a pilot update transfer";
        EXPECT_EQ(loadU32At(chunk, 12), 4242u) << "its zone";
        ASSERT_EQ(chunk.size(), kChunkHead + 4 + kBaselinePilotSize);
        EXPECT_EQ(chunk[kChunkHead], 1) << "one record";
        const std::span<const uint8_t> record(chunk.data() + kChunkHead + 4, kBaselinePilotSize);
        EXPECT_TRUE(isValidPilotState(record));

        BaselinePilot held{};
        std::copy(record.begin(), record.end(), held.begin());
        const OwnPilotFields f = readOwnPilotState(held);
        EXPECT_EQ(f.flags & kOwnPilotAlive, kOwnPilotAlive);
        EXPECT_EQ((f.flags & kOwnPilotDocked) != 0, docked);
        EXPECT_EQ(f.x, -500.0f);
        EXPECT_EQ(f.y, -2000.0f);
        EXPECT_EQ(f.appliedInputSequence, 77u);
        EXPECT_EQ(loadU64<71>(std::span<const uint8_t, kBaselinePilotSize>(held)), 3350u)
            << "the balance held";
        EXPECT_EQ(f.engineState, 0) << "the client replays its inputs from the pose";
        EXPECT_EQ(loadU32At(record, 91), frequencyLayerTable[0].carrierCode);
    }
}

TEST(FakeServerDocking, TheStorageNamesTheActiveShipAndTheLearnedTunings) {
    const std::vector<uint8_t> m = pilotStorageMessage(*sessionPilotStorage(), 0, "");
    ASSERT_TRUE(isValidPilotStorageUpdate(m));
    const std::span<const uint8_t> bytes(m);
    ByteReader storage(bytes.subspan(20));
    auto read = std::make_unique<PilotStorage>();  // about 37 KiB: off the stack
    ASSERT_TRUE(readPilotStorage(storage, *read));
    EXPECT_NE(read->activeShipId, 0u) << "without one the client holds the pilot shipless";
    EXPECT_TRUE(hangarHasFreeBay(*read)) << "the forge's shipyard builds into a free bay";
    ByteReader knowledge(bytes.subspan(37614));
    ASSERT_EQ(knowledge.u16(), 2);
    for (const size_t layer : {0u, 1u}) {
        EXPECT_EQ(knowledge.u8(), 2) << "a tuning";
        EXPECT_EQ(knowledge.u32(), frequencyLayerTable[layer].carrierCode);
        EXPECT_EQ(knowledge.u8() & 1, 1) << "learned";
    }
}

TEST(FakeServerDocking, ARouteCalibrationIsLoggedWithItsTargetAndAction) {
    MessageBuilder m(MessageType::RouteCalibration, 21);
    m.u32(8, 3).u32(12, 1).u32(16, 4242).u8(20, 1);
    EXPECT_EQ(routeCalibrationLine(m.bytes), "route_calibration target=1 action=1");
    EXPECT_EQ(routeCalibrationLine(std::vector<uint8_t>(12, 0)),
              "route_calibration target=0 action=255")
        << "a short request is still logged";
}

}  // namespace
}  // namespace halcyra::testing
