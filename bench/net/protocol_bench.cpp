// Decode rates of the largest frequent server message and of chunked state transfers.

#include <benchmark/benchmark.h>

#include "net/transfer_assembler.h"
#include "net/zone_snapshot.h"
#include "tests/support/transfer_chunks.h"
#include "tests/support/zone_fixtures.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// A snapshot with every list at its limit: about 108 KiB.
MessageBuilder fullSnapshot() {
    const size_t p = 100, s = 177, o = 512, a = 320, c = 1024, f = 16;
    MessageBuilder m(MessageType::ZoneSnapshot,
                     28 + 174 * p + 50 * s + 47 * o + 35 * a + 41 * c + 25 * f);
    m.u32(8, 900).u32(12, kFixtureInstance);
    m.u16(16, p).u16(18, s).u16(20, o).u16(22, a).u16(24, c).u16(26, f);
    size_t at = 28;
    for (size_t i = 0; i < p; ++i, at += 174)
        writeZonePilot(m, at);
    for (size_t i = 0; i < s; ++i, at += 50)
        writeReplicatedShip(m, at, static_cast<uint32_t>(i + 1));
    for (size_t i = 0; i < o; ++i, at += 47)
        writeZoneShot(m, at);
    for (size_t i = 0; i < a; ++i, at += 35)
        writeZoneWreck(m, at);
    for (size_t i = 0; i < c; ++i, at += 41)
        writeZonePickup(m, at);
    for (size_t i = 0; i < f; ++i, at += 25)
        writeEffectField(m, at);
    return m;
}

void BM_DecodeFullZoneSnapshot(benchmark::State& state) {
    const MessageBuilder m = fullSnapshot();
    ZoneSnapshotContent out;
    if (!decodeZoneSnapshot(m.span(), out)) state.SkipWithError("fixture is not valid");
    for (auto _ : state) {
        const bool ok = decodeZoneSnapshot(m.span(), out);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * m.bytes.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_DecodeFullZoneSnapshot);

// A transfer of `range(0)` bytes, every chunk through the assembler, in order.
void BM_AssembleTransfer(benchmark::State& state) {
    const size_t total = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> payload(total);
    for (size_t i = 0; i < total; ++i)
        payload[i] = static_cast<uint8_t>(i * 7);
    const std::vector<std::vector<uint8_t>> chunks = transferChunks({}, payload);
    TransferAssembler assembler;
    for (auto _ : state) {
        std::optional<CompletedTransfer> done;
        for (const auto& chunk : chunks)
            done = assembler.addChunk(chunk);
        if (!done) state.SkipWithError("transfer did not complete");
        benchmark::DoNotOptimize(done);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
}
BENCHMARK(BM_AssembleTransfer)->Arg(64 << 10)->Arg(4 << 20);

}  // namespace
}  // namespace halcyra
