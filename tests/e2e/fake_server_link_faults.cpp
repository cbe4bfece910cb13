/*
 * Turns command-line options into a LinkFaults record and carries out the faults that need more
 * than a flag. takeCut hands out the single cut, issuedPasskey recomputes a pilot's passkey from
 * the server key so that isIssuedPasskey needs no stored list, and HeldOpenTransfers keeps the
 * chunks that open builds so that resendSome can send them again. Call open before resendSome,
 * which does nothing while the list is empty.
 */
#include "tests/e2e/fake_server_link_faults.h"

#include <sodium.h>

#include <charconv>
#include <cstdio>
#include <string_view>

#include "net/receive/transfer_assembler.h"
#include "tests/support/transfer_chunks.h"

namespace halcyra::testing {
namespace {

constexpr uint32_t kNeverFinishedBytes = 2 * kTransferChunkBytes;
constexpr uint32_t kFirstNeverFinishedId = 0x40000000;
// A steady stream of a few megabytes a second at the stand-in's 2 ms step.
constexpr uint32_t kResentPerStep = 8;

}  // namespace

// A call for another place leaves the cut unspent: with cut set to InZone, takeCut(DuringLayout)
// returns false and a later takeCut(InZone) still gets true.
bool LinkFaults::takeCut(LinkCut at) {
    if (cutSpent || cut != at) return false;
    cutSpent = true;
    return true;
}

int takeLinkFaultOption(int argc, char** argv, int i, LinkFaults* faults) {
    const std::string_view name = argv[i];
    if (name == "--issue-passkeys") {
        faults->issuePasskeys = true;
        return 1;
    }
    if (name == "--cut-on-signal") {
        faults->cutOnSignal = true;
        return 1;
    }
    if (name != "--cut" && name != "--open-transfers") return 0;
    if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", argv[i]);
        return -1;
    }
    const std::string_view value = argv[i + 1];
    if (name == "--cut") {
        if (value == "zone") {
            faults->cut = LinkCut::InZone;
        } else if (value == "layout") {
            faults->cut = LinkCut::DuringLayout;
        } else if (value == "baseline") {
            faults->cut = LinkCut::DuringBaseline;
        } else {
            std::fprintf(stderr, "--cut takes zone, layout or baseline\n");
            return -1;
        }
        return 2;
    }
    uint32_t count = 0;
    // from_chars takes no sign or leading space for an unsigned number and stops at the first
    // character that is no digit, so the end pointer must be compared too: 12x would otherwise
    // pass as 12.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    // Each holds 2 KiB of the client's 64 MiB transfer budget.
    if (error != std::errc() || end != value.data() + value.size() || count < 1 || count > 30000) {
        std::fprintf(stderr, "--open-transfers takes a number from 1 to 30000\n");
        return -1;
    }
    faults->openTransfers = count;
    return 2;
}

std::array<uint8_t, 32> issuedPasskey(const transport::KeyPair& key, const std::string& pilot) {
    std::array<uint8_t, 32> passkey{};
    crypto_generichash(passkey.data(), passkey.size(),
                       reinterpret_cast<const unsigned char*>(pilot.data()), pilot.size(),
                       key.secretKey.data(), key.secretKey.size());
    return passkey;
}

bool isIssuedPasskey(const transport::KeyPair& key, const OpenedLogin& login) {
    std::array<uint8_t, 32> offered{};
    size_t length = 0;
    // With no end pointer given, sodium_hex2bin fails on a character that is not hexadecimal. The
    // length test then refuses a well-formed but shorter string, which would leave zeros at the
    // end of offered.
    const bool read = sodium_hex2bin(offered.data(), offered.size(), login.secret.data(),
                                     login.secret.size(), nullptr, &length, nullptr) == 0 &&
                      length == offered.size();
    std::array<uint8_t, 32> issued = issuedPasskey(key, login.name);
    const bool same = read && sodium_memcmp(offered.data(), issued.data(), issued.size()) == 0;
    sodium_memzero(offered.data(), offered.size());
    sodium_memzero(issued.data(), issued.size());
    return same;
}

void HeldOpenTransfers::open(GameServerFake& server, transport::ConnectionHandle client,
                             uint32_t count, uint32_t instance, uint32_t layoutId, uint32_t tick) {
    const std::vector<uint8_t> payload(kNeverFinishedBytes, 0x5A);
    firstChunks.clear();
    firstChunks.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const TransferFields fields{static_cast<uint8_t>(TransferKind::PilotUpdates),
                                    kFirstNeverFinishedId - i,
                                    instance,
                                    tick,
                                    layoutId,
                                    0};
        firstChunks.push_back(transferChunk(fields, payload, 0));
        server.send(client, firstChunks.back());
    }
}

void HeldOpenTransfers::resendSome(GameServerFake& server, transport::ConnectionHandle client) {
    if (firstChunks.empty()) return;
    // A list shorter than the batch is sent more than once in a call: three chunks from cursor 0
    // go out as 0, 1, 2, 0, 1, 2, 0, 1, and the next call starts at 2.
    for (uint32_t i = 0; i < kResentPerStep; ++i) {
        server.send(client, firstChunks[resendCursor]);
        resendCursor = (resendCursor + 1) % firstChunks.size();
    }
}

std::span<const std::vector<uint8_t>> firstHalf(const std::vector<std::vector<uint8_t>>& chunks) {
    // Rounds down, so five chunks give the first two. The span views the caller's vector and holds
    // no copy, so the vector must outlive it.
    return std::span(chunks).first(chunks.size() / 2);
}

}  // namespace halcyra::testing
