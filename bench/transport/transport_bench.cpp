// Round trips and reliable throughput on loopback: the encrypted transport beside plain ENet.
// Plain ENet runs in two shapes. "enet" services both hosts on the benchmark thread, with no
// thread hand-offs at all; "enet_same_shape" runs ENet in the transport's thread structure (a
// service thread per host, the caller servicing the host it polls), so that ratio is the price of
// the security layer and the transport's own work. The goals are stated on the same-shape ratio;
// the single-thread one is kept beside it, unchanged, as the whole price including the threads.
// The "Beside" benchmarks run all of them in turn inside one iteration, so a busy machine slows
// them alike: their counters are the figures to compare.
#include <benchmark/benchmark.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/transport/baseline/context_switches.h"
#include "platform/transport/baseline/raw_enet_pair.h"
#include "platform/transport/baseline/threaded_enet_pair.h"
#include "platform/transport/openssl_chacha.h"
#include "platform/transport/transport.h"

namespace halcyra::transport {
namespace {

void ignoreStatus(const ConnectionStatusChange&, void*) {}

// A connected client and server in two transport instances.
struct Pair {
    Sockets* server = nullptr;
    Sockets* client = nullptr;
    ConnectionHandle clientConnection = kInvalidConnection;
    ConnectionHandle serverConnection = kInvalidConnection;
    Message batch[16];

    static void onServerStatus(const ConnectionStatusChange& change, void* user) {
        auto* pair = static_cast<Pair*>(user);
        if (change.state == ConnectionState::Connected) pair->serverConnection = change.connection;
    }

    bool open() {
        server = init(nullptr);
        client = init(nullptr);
        KeyPair key;
        if (server == nullptr || client == nullptr || !generateKeyPair(&key)) return false;
        ListenOptions listen;
        listen.onStatusChanged = onServerStatus;
        listen.user = this;
        listen.serverKey = key;
        ListenSocketHandle socket = createListenSocket(server, ipv4Address(0x7F000001, 0), listen);
        ConnectOptions connect;
        connect.onStatusChanged = ignoreStatus;
        connect.serverPublicKey = key.publicKey;
        clientConnection = connectByIPAddress(
            client, ipv4Address(0x7F000001, listenSocketPort(server, socket)), connect);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        RealTimeStatus status;
        while (std::chrono::steady_clock::now() < giveUp) {
            runCallbacks(server);
            runCallbacks(client);
            getConnectionRealTimeStatus(client, clientConnection, &status);
            if (serverConnection != kInvalidConnection &&
                status.state == ConnectionState::Connected) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    ~Pair() {
        kill(client);
        kill(server);
    }

    // Spins until `count` messages arrived on the connection.
    bool await(Sockets* sockets, ConnectionHandle connection, int count) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int got = 0;
        while (got < count) {
            got += receiveMessagesOnConnection(sockets, connection, batch, 16);
            if (std::chrono::steady_clock::now() > giveUp) return false;
        }
        return true;
    }
};

// Client sends, server echoes; true once the echo is back.
bool transportRoundTrip(Pair* pair, const std::vector<uint8_t>& payload, bool reliable) {
    const int flags = reliable ? kSendReliable : kSendNoNagle | kSendNoDelay;
    sendMessageToConnection(pair->client, pair->clientConnection, payload.data(),
                            static_cast<uint32_t>(payload.size()), flags, nullptr);
    if (!pair->await(pair->server, pair->serverConnection, 1)) return false;
    sendMessageToConnection(pair->server, pair->serverConnection, pair->batch[0].data.data(),
                            static_cast<uint32_t>(pair->batch[0].data.size()), flags, nullptr);
    return pair->await(pair->client, pair->clientConnection, 1);
}

void transportRoundTrip(benchmark::State& state, bool reliable) {
    Pair pair;
    if (!pair.open()) {
        state.SkipWithError("no loopback connection");
        return;
    }
    std::vector<uint8_t> payload(static_cast<size_t>(state.range(0)), 0x5A);
    for (auto _ : state) {
        if (!transportRoundTrip(&pair, payload, reliable)) {
            state.SkipWithError("echo lost");
            return;
        }
    }
}

void BM_TransportRoundTripUnreliable(benchmark::State& state) {
    transportRoundTrip(state, false);
}
void BM_TransportRoundTripReliable(benchmark::State& state) {
    transportRoundTrip(state, true);
}

void rawRoundTripBench(benchmark::State& state, bool reliable) {
    baseline::RawEnetPair* pair = baseline::openRawEnetPair();
    if (pair == nullptr) {
        state.SkipWithError("no loopback connection");
        return;
    }
    for (auto _ : state) {
        if (!baseline::rawRoundTrip(pair, static_cast<size_t>(state.range(0)), reliable)) {
            state.SkipWithError("echo lost");
            break;
        }
    }
    baseline::closeRawEnetPair(pair);
}

void BM_RawEnetRoundTripUnreliable(benchmark::State& state) {
    rawRoundTripBench(state, false);
}
void BM_RawEnetRoundTripReliable(benchmark::State& state) {
    rawRoundTripBench(state, true);
}

constexpr int kStreamMessages = 64;

// Client sends kStreamMessages reliable messages; true once the server has them all.
bool transportStream(Pair* pair, const std::vector<uint8_t>& payload) {
    for (int i = 0; i < kStreamMessages; ++i) {
        sendMessageToConnection(pair->client, pair->clientConnection, payload.data(),
                                static_cast<uint32_t>(payload.size()), kSendReliable, nullptr);
    }
    return pair->await(pair->server, pair->serverConnection, kStreamMessages);
}

void BM_TransportReliableStream(benchmark::State& state) {
    Pair pair;
    if (!pair.open()) {
        state.SkipWithError("no loopback connection");
        return;
    }
    std::vector<uint8_t> payload(static_cast<size_t>(state.range(0)), 0x5A);
    for (auto _ : state) {
        if (!transportStream(&pair, payload)) {
            state.SkipWithError("stream stalled");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kStreamMessages * state.range(0));
}

void BM_RawEnetReliableStream(benchmark::State& state) {
    baseline::RawEnetPair* pair = baseline::openRawEnetPair();
    if (pair == nullptr) {
        state.SkipWithError("no loopback connection");
        return;
    }
    for (auto _ : state) {
        if (!baseline::rawStream(pair, static_cast<size_t>(state.range(0)), kStreamMessages)) {
            state.SkipWithError("stream stalled");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kStreamMessages * state.range(0));
    baseline::closeRawEnetPair(pair);
}

// Time and context switches of one call, added to the totals.
struct Tally {
    double seconds = 0.0;
    uint64_t switches = 0;

    template <typename Run>
    bool add(Run run) {
        const uint64_t switchesBefore = baseline::processContextSwitches();
        const auto start = std::chrono::steady_clock::now();
        const bool ok = run();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        switches += baseline::processContextSwitches() - switchesBefore;
        return ok;
    }
};

// Runs the steps of one iteration, rotating which goes first. The index of the step that failed,
// or -1.
template <typename... Steps>
int runInTurn(int64_t iteration, std::array<Tally*, sizeof...(Steps)> tallies, Steps... steps) {
    std::array<std::function<bool()>, sizeof...(Steps)> runs = {steps...};
    const size_t count = runs.size();
    for (size_t i = 0; i < count; ++i) {
        const size_t which = (static_cast<size_t>(iteration) + i) % count;
        if (!tallies[which]->add(runs[which])) return static_cast<int>(which);
    }
    return -1;
}

// Which of the three ways failed, in the order ThreeWays runs them.
constexpr const char* kStalledStream[] = {"stream stalled: plain ENet",
                                          "stream stalled: plain ENet, same shape",
                                          "stream stalled: transport"};
constexpr const char* kLostEcho[] = {"echo lost: plain ENet", "echo lost: plain ENet, same shape",
                                     "echo lost: transport"};

// Plain ENet in both shapes and the transport, connected and ready.
struct ThreeWays {
    Pair pair;
    baseline::RawEnetPair* raw = nullptr;
    baseline::ThreadedEnetPair* threaded = nullptr;

    bool open() {
        raw = baseline::openRawEnetPair();
        threaded = baseline::openThreadedEnetPair();
        return raw != nullptr && threaded != nullptr && pair.open();
    }
    ~ThreeWays() {
        baseline::closeThreadedEnetPair(threaded);
        baseline::closeRawEnetPair(raw);
    }
};

// vs_enet, vs_enet_same_shape: transport throughput over ENet's (1 = as fast); switches per MiB.
void BM_ReliableStreamBesideEnet(benchmark::State& state) {
    ThreeWays ways;
    if (!ways.open()) {
        state.SkipWithError("no loopback connection");
        return;
    }
    const size_t size = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> payload(size, 0x5A);
    Tally enet;
    Tally sameShape;
    Tally transport;
    int64_t iteration = 0;
    for (auto _ : state) {
        const int failed = runInTurn(
            iteration++, {&enet, &sameShape, &transport},
            [&] { return baseline::rawStream(ways.raw, size, kStreamMessages); },
            [&] { return baseline::threadedStream(ways.threaded, size, kStreamMessages); },
            [&] { return transportStream(&ways.pair, payload); });
        if (failed >= 0) {
            state.SkipWithError(kStalledStream[failed]);
            break;
        }
    }
    const double mebibytes =
        static_cast<double>(iteration) * kStreamMessages * static_cast<double>(size) / (1 << 20);
    if (iteration == 0 || transport.seconds <= 0.0) return;
    state.counters["vs_enet"] = enet.seconds / transport.seconds;
    state.counters["vs_enet_same_shape"] = sameShape.seconds / transport.seconds;
    state.counters["switches_per_MiB"] = static_cast<double>(transport.switches) / mebibytes;
    state.counters["enet_switches_per_MiB"] = static_cast<double>(enet.switches) / mebibytes;
    state.counters["same_shape_switches_per_MiB"] =
        static_cast<double>(sameShape.switches) / mebibytes;
}

// times_enet, times_enet_same_shape: a transport round trip's time over ENet's (1 = as fast).
void roundTripBesideEnet(benchmark::State& state, bool reliable) {
    ThreeWays ways;
    if (!ways.open()) {
        state.SkipWithError("no loopback connection");
        return;
    }
    const size_t size = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> payload(size, 0x5A);
    Tally enet;
    Tally sameShape;
    Tally transport;
    int64_t iteration = 0;
    for (auto _ : state) {
        const int failed = runInTurn(
            iteration++, {&enet, &sameShape, &transport},
            [&] { return baseline::rawRoundTrip(ways.raw, size, reliable); },
            [&] { return baseline::threadedRoundTrip(ways.threaded, size, reliable); },
            [&] { return transportRoundTrip(&ways.pair, payload, reliable); });
        if (failed >= 0) {
            state.SkipWithError(kLostEcho[failed]);
            break;
        }
    }
    if (iteration == 0 || enet.seconds <= 0.0 || sameShape.seconds <= 0.0) return;
    state.counters["times_enet"] = transport.seconds / enet.seconds;
    state.counters["times_enet_same_shape"] = transport.seconds / sameShape.seconds;
    state.counters["switches_per_trip"] = static_cast<double>(transport.switches) / iteration;
}

void BM_RoundTripReliableBesideEnet(benchmark::State& state) {
    roundTripBesideEnet(state, true);
}
void BM_RoundTripUnreliableBesideEnet(benchmark::State& state) {
    roundTripBesideEnet(state, false);
}

// The cipher alone: one frame sealed by one side and opened by the other.
void BM_SealAndOpen(benchmark::State& state) {
    if (sodium_init() < 0) {
        state.SkipWithError("libsodium unavailable");
        return;
    }
    KeyPair server;
    generateKeyPair(&server);
    ClientHandshake handshake;
    std::array<uint8_t, kClientHelloBytes> hello;
    std::array<uint8_t, kServerHelloBytes> reply;
    SessionKeys client;
    SessionKeys accepted;
    startClientHandshake(server.publicKey, &handshake, &hello);
    answerClientHello(server, hello, &accepted, &reply);
    finishClientHandshake(&handshake, reply, &client);
    std::vector<uint8_t> plain(static_cast<size_t>(state.range(0)), 0x5A);
    std::vector<uint8_t> frame(plain.size() + kSealOverheadBytes);
    std::vector<uint8_t> opened;
    FrameKind kind;
    for (auto _ : state) {
        sealFrame(&client, FrameKind::Reliable, plain, frame);
        if (openFrame(&accepted, frame, &kind, &opened) != OpenResult::Ok) {
            state.SkipWithError("frame refused");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The two implementations of the transport's cipher, libsodium's and OpenSSL's (which the
// transport takes for long frames), sealing the same frames in turn, each with its key set per
// frame as the transport does. openssl_vs_sodium: OpenSSL's throughput over libsodium's.
void BM_SealBesideOpenSsl(benchmark::State& state) {
    if (sodium_init() < 0) {
        state.SkipWithError("libsodium unavailable");
        return;
    }
    Key key;
    randombytes_buf(key.data(), key.size());
    const size_t size = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> plain(size, 0x5A);
    std::vector<uint8_t> bySodium(size + 16);
    std::vector<uint8_t> byOpenSsl(size + 16);
    const uint8_t kind = static_cast<uint8_t>(FrameKind::Reliable);
    std::array<uint8_t, 12> nonce{};
    uint64_t counter = 1;
    auto setNonce = [&](uint64_t value) {
        for (int i = 0; i < 8; ++i)
            nonce[4 + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    Tally sodium;
    Tally openssl;
    int64_t iteration = 0;
    // Several frames per step, so that the clock's own cost stays small beside a short frame.
    constexpr int kFramesPerStep = 16;
    for (auto _ : state) {
        const bool ok = runInTurn(
                            iteration++, {&sodium, &openssl},
                            [&] {
                                for (int frame = 0; frame < kFramesPerStep; ++frame) {
                                    setNonce(counter + frame);
                                    crypto_aead_chacha20poly1305_ietf_encrypt(
                                        bySodium.data(), nullptr, plain.data(), size, &kind, 1,
                                        nullptr, nonce.data(), key.data());
                                }
                                return true;
                            },
                            [&] {
                                bool sealed = true;
                                for (int frame = 0; frame < kFramesPerStep; ++frame) {
                                    setNonce(counter + frame);
                                    sealed = openSslSeal(key.data(), nonce.data(), {&kind, 1},
                                                         plain, byOpenSsl.data()) &&
                                             sealed;
                                }
                                return sealed;
                            }) < 0;
        if (!ok || bySodium != byOpenSsl) {
            state.SkipWithError("the two implementations disagree");
            break;
        }
        counter += kFramesPerStep;
    }
    if (iteration == 0 || openssl.seconds <= 0.0) return;
    state.counters["openssl_vs_sodium"] = sodium.seconds / openssl.seconds;
}

BENCHMARK(BM_SealAndOpen)->Arg(28)->Arg(16384);
BENCHMARK(BM_SealBesideOpenSsl)->Arg(28)->Arg(1024)->Arg(4096)->Arg(16384);
BENCHMARK(BM_RawEnetRoundTripUnreliable)->Arg(28)->Arg(1024)->UseRealTime();
BENCHMARK(BM_TransportRoundTripUnreliable)->Arg(28)->Arg(1024)->UseRealTime();
BENCHMARK(BM_RawEnetRoundTripReliable)->Arg(28)->Arg(1024)->UseRealTime();
BENCHMARK(BM_TransportRoundTripReliable)->Arg(28)->Arg(1024)->UseRealTime();
BENCHMARK(BM_RawEnetReliableStream)->Arg(1024)->Arg(16384)->UseRealTime();
BENCHMARK(BM_TransportReliableStream)->Arg(1024)->Arg(16384)->UseRealTime();
BENCHMARK(BM_RoundTripUnreliableBesideEnet)->Arg(28)->UseRealTime();
BENCHMARK(BM_RoundTripReliableBesideEnet)->Arg(28)->Arg(1024)->UseRealTime();
BENCHMARK(BM_ReliableStreamBesideEnet)->Arg(1024)->Arg(16384)->UseRealTime();

}  // namespace
}  // namespace halcyra::transport
