// Decode rates of the largest frequent server messages and of chunked state transfers. A list
// decoder is timed against a memcpy of the same bytes: copying each list once is the least a
// decoder must do, so "vs_memcpy" says how far validation keeps it from memory speed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string_view>

#include "net/messages/zone_messages.h"
#include "net/messages/zone_snapshot.h"
#include "net/receive/transfer_assembler.h"
#include "tests/support/transfer_chunks.h"
#include "tests/support/zone_fixtures.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// A snapshot with every list at its limit: about 108 KiB. The pilots are named `pilotName`.
MessageBuilder fullSnapshot(std::string_view pilotName) {
    const size_t p = 100, s = 177, o = 512, a = 320, c = 1024, f = 16;
    MessageBuilder m(MessageType::ZoneSnapshot,
                     28 + 174 * p + 50 * s + 47 * o + 35 * a + 41 * c + 25 * f);
    m.u32(8, 900).u32(12, kFixtureInstance);
    m.u16(16, p).u16(18, s).u16(20, o).u16(22, a).u16(24, c).u16(26, f);
    size_t at = 28;
    for (size_t i = 0; i < p; ++i, at += 174) {
        writeZonePilot(m, at);
        m.text(at + kZonePilotNameOffset, pilotName);
    }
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

// A roster of 100 pilots, all named `name`: most of its cost is the pilot-name rule.
MessageBuilder fullPilotRoster(std::string_view name) {
    const size_t n = kMaxRosterEntries;
    MessageBuilder m(MessageType::PilotRoster, 14 + kRosterEntrySize * n);
    m.u32(8, 900).u16(12, n);
    for (size_t i = 0, at = 14; i < n; ++i, at += kRosterEntrySize)
        m.u32(at, static_cast<uint32_t>(i + 1)).u32(at + 4, 5).u32(at + 9, 11840);
    for (size_t i = 0, at = 14; i < n; ++i, at += kRosterEntrySize)
        m.text(at + 13, name);
    return m;
}

MessageBuilder fullSensorContacts() {
    const size_t n = kMaxSensorContacts;
    MessageBuilder m(MessageType::SensorContacts, 18 + kSensorContactSize * n);
    m.u32(8, 900).u32(12, kFixtureInstance).u16(16, n);
    for (size_t i = 0, at = 18; i < n; ++i, at += kSensorContactSize)
        m.u32(at, static_cast<uint32_t>(i + 1))
            .f32(at + 4, 100)
            .f32(at + 8, -200)
            .u32(at + 14, 11840);
    return m;
}

// The pilot names of a benchmark: three letters for range(0) 0, the longest allowed (16) for 1.
// The pilot-name rule's cost grows with the length.
std::string_view pilotNameOf(const benchmark::State& state) {
    return state.range(0) == 0 ? "ACE" : "NIGHT-HAWK_RIDER";
}

using Clock = std::chrono::steady_clock;

// Each iteration copies the message with memcpy and then decodes it, so both run on the same
// warm caches and clock. The benchmark's own time and rate are the decoder's alone (manual
// time); "memcpy_bytes_per_second" is the copy's and "vs_memcpy" the decoder's rate as a
// fraction of it.
template <typename Decode>
void decodeAgainstMemcpy(benchmark::State& state, const MessageBuilder& m, Decode decode) {
    const std::span<const uint8_t> message = m.span();
    if (!decode(message)) {
        state.SkipWithError("fixture is not valid");
        return;
    }
    std::vector<uint8_t> copy(message.size());
    std::chrono::duration<double> copyTime{0}, decodeTime{0};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::memcpy(copy.data(), message.data(), message.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        const Clock::time_point copied = Clock::now();
        const bool ok = decode(message);
        benchmark::DoNotOptimize(ok);
        const Clock::time_point decoded = Clock::now();
        copyTime += copied - start;
        decodeTime += decoded - copied;
        state.SetIterationTime(std::chrono::duration<double>(decoded - copied).count());
    }
    const double bytes = static_cast<double>(state.iterations()) * message.size();
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    if (copyTime.count() > 0 && decodeTime.count() > 0) {
        state.counters["memcpy_bytes_per_second"] = bytes / copyTime.count();
        state.counters["vs_memcpy"] = copyTime.count() / decodeTime.count();
    }
}

void BM_DecodeFullZoneSnapshot(benchmark::State& state) {
    ZoneSnapshotContent out;
    decodeAgainstMemcpy(state, fullSnapshot(pilotNameOf(state)),
                        [&](std::span<const uint8_t> m) { return decodeZoneSnapshot(m, out); });
}
BENCHMARK(BM_DecodeFullZoneSnapshot)->Arg(0)->Arg(1)->UseManualTime();

void BM_DecodeFullPilotRoster(benchmark::State& state) {
    PilotRosterContent out;
    decodeAgainstMemcpy(state, fullPilotRoster(pilotNameOf(state)),
                        [&](std::span<const uint8_t> m) { return decodePilotRoster(m, out); });
}
BENCHMARK(BM_DecodeFullPilotRoster)->Arg(0)->Arg(1)->UseManualTime();

void BM_DecodeFullSensorContacts(benchmark::State& state) {
    SensorContactsContent out;
    decodeAgainstMemcpy(state, fullSensorContacts(),
                        [&](std::span<const uint8_t> m) { return decodeSensorContacts(m, out); });
}
BENCHMARK(BM_DecodeFullSensorContacts)->UseManualTime();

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

// One chunk, again, while `range(0)` transfers that never finish are pending: what a server that
// keeps thousands of transfers open costs the receive loop per message. It should not grow with
// the number pending.
void BM_ChunkWithTransfersPending(benchmark::State& state) {
    const uint32_t pending = static_cast<uint32_t>(state.range(0));
    const std::vector<uint8_t> payload(2048, 0x5A);
    TransferAssembler assembler;
    std::vector<uint8_t> resent;
    for (uint32_t i = 0; i < pending; ++i) {
        TransferFields t;
        t.transferId = 0x40000000u - i;  // counting down: none supersedes another
        resent = transferChunk(t, payload, 0);
        assembler.addChunk(resent);
    }
    if (assembler.transfers.size() != pending) state.SkipWithError("transfers were not held");
    for (auto _ : state)
        benchmark::DoNotOptimize(assembler.addChunk(resent));
}
BENCHMARK(BM_ChunkWithTransfersPending)->Arg(10)->Arg(1000)->Arg(30000);

}  // namespace
}  // namespace halcyra
