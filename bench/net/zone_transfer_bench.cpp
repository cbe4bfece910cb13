// Applying the zone baseline at its largest: every record validated, the lists replaced, the
// own pilot picked out and the per-entity book restarted, as on each zone entry.

#include <benchmark/benchmark.h>

#include "net/network_client.h"
#include "net/network_client_impl.h"
#include "tests/support/network_client_access.h"
#include "tests/support/transfer_payloads.h"
#include "tests/support/zone_layout_messages.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

void BM_ApplyMaximalZoneBaseline(benchmark::State& state) {
    NetworkClient client;
    auto& s = NetworkClientAccess::state(client);
    s.reserveTransferLists();
    s.zoneLayout = fixtureLayout();
    s.zoneLayoutPresent = s.layoutAcknowledged = 1;
    s.pendingInstanceId = kFixtureLayoutInstance;
    s.ownPilotId = kFixturePilotId + 50;  // one of the hundred pilots is the own pilot
    const CompletedTransfer baseline =
        completedTransfer({1, 8, kFixtureLayoutInstance, 1100, kFixtureLayoutId},
                          baselinePayload(kFixtureLayoutInstance, 1000, {100, 177, 512, 0, 0, 0}));
    for (auto _ : state) {
        s.applyStateTransfer(baseline);
        benchmark::DoNotOptimize(s.zoneShots.data());
    }
    if (s.zonePilots.size() != 99 || s.zoneShips.size() != 177 || s.zoneShots.size() != 512)
        state.SkipWithError("the baseline was not applied");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(baseline.payload.size()));
}
BENCHMARK(BM_ApplyMaximalZoneBaseline);

}  // namespace
}  // namespace halcyra
