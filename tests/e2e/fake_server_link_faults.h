#pragma once
// What the game server stand-in does to play a lost link and a returning pilot: the one
// connection it cuts (in the zone, or part-way through the zone entry's layout or baseline
// transfer, or whenever the test signals it), the device passkeys it issues and takes back, and the
// transfers it opens and never finishes. All of it is off unless its option is given.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/transport/transport.h"
#include "tests/support/game_server_fake.h"

namespace halcyra::testing {

enum class LinkCut : uint8_t { None, InZone, DuringLayout, DuringBaseline };

struct LinkFaults {
    LinkCut cut = LinkCut::None;
    bool cutSpent = false;  // one cut a run: the session the pilot comes back in plays on
    // SIGUSR1 closes every logged-in session's connection, as often as it comes: a test that
    // plays on for a while loses the link at the step it chooses.
    bool cutOnSignal = false;
    bool issuePasskeys = false;
    uint32_t openTransfers = 0;

    // True once, for the first place that matches the cut asked for.
    bool takeCut(LinkCut at);
};

inline constexpr const char* kLinkFaultsUsage =
    "  --cut zone|layout|baseline  close the first logged-in session's connection 2 s into the\n"
    "                              zone, or part-way through its layout or baseline transfer\n"
    "  --cut-on-signal             close every logged-in session's connection on SIGUSR1\n"
    "  --issue-passkeys            issue a device passkey with every password login and take\n"
    "                              only that passkey for a passkey login\n"
    "  --open-transfers N          after the entry grant, open N transfers and never finish them\n";

// Takes the option at argv[i] when it is one of these: the number of arguments used (1 or 2),
// 0 when the option is another, -1 after saying on stderr why its value is refused.
int takeLinkFaultOption(int argc, char** argv, int i, LinkFaults* faults);

// The passkey the stand-in issues to `pilot`: derived from its own secret key, so a stand-in
// started again with the same key file takes the passkeys an earlier one issued.
std::array<uint8_t, 32> issuedPasskey(const transport::KeyPair& key, const std::string& pilot);
// Whether a passkey login's secret (64 hexadecimal digits) is the passkey issued to its pilot.
bool isIssuedPasskey(const transport::KeyPair& key, const OpenedLogin& login);

// Transfers held open: the first chunks of two-chunk transfers of the zone's pilot updates whose
// second chunks never come (their ids count down, so no later one supersedes an earlier one),
// sent once and then again and again, as a server that keeps them alive.
struct HeldOpenTransfers {
    std::vector<std::vector<uint8_t>> firstChunks;
    size_t resendCursor = 0;

    // Opens `count` of them on `client`.
    void open(GameServerFake& server, transport::ConnectionHandle client, uint32_t count,
              uint32_t instance, uint32_t layoutId, uint32_t tick);
    // Sends the next few first chunks again, round the list.
    void resendSome(GameServerFake& server, transport::ConnectionHandle client);
};

// The first half of a transfer's chunks (none of a transfer that fits one chunk).
std::span<const std::vector<uint8_t>> firstHalf(const std::vector<std::vector<uint8_t>>& chunks);

}  // namespace halcyra::testing
