#pragma once
// Depot boards as the server sends them (a ForgeJobStatus that passes the client's validator
// unless a test breaks it on purpose), and a client holding one as the depot step leaves it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "client/game_client.h"
#include "net/network_client.h"
#include "net/wire/message_framing.h"

namespace halcyra::testing {

struct BoardRequestSpec {
    uint64_t id;
    uint64_t reward;
    uint32_t requested;
    uint32_t delivered;
    uint8_t resource;
    uint8_t size;
    uint8_t reserved;
};

struct BoardClaimSpec {
    uint64_t id;
    uint64_t reward;
    uint64_t deadline;
    uint32_t depotNumber;
    uint32_t requested;
    uint32_t delivered;
    uint8_t layer;
    uint8_t resource;
};

template <typename T>
void putAt(ForgeJobStatusMessage& m, size_t at, T v) {
    std::memcpy(m.data() + at, &v, sizeof v);
}

inline void putBoardRequest(ForgeJobStatusMessage& m, size_t slot, const BoardRequestSpec& r,
                            uint32_t depotNumber) {
    const size_t at = 42 + 40 * slot;
    putAt(m, at, r.id);
    putAt(m, at + 8, r.reward);
    putAt(m, at + 24, depotNumber);
    putAt(m, at + 28, r.requested);
    putAt(m, at + 32, r.delivered);
    m[at + 37] = r.resource;
    m[at + 38] = r.size;
    m[at + 39] = r.reserved;
}

inline void putBoardClaim(ForgeJobStatusMessage& m, const BoardClaimSpec& c) {
    putAt(m, 162, c.id);
    putAt(m, 170, c.reward);
    putAt(m, 178, c.deadline);
    putAt(m, 186, c.depotNumber);
    putAt(m, 190, c.requested);
    putAt(m, 194, c.delivered);
    m[198] = c.layer;
    m[199] = c.resource;
}

inline void putBoardText(ForgeJobStatusMessage& m, std::string_view text) {
    std::memset(m.data() + 202, 0, 96);
    std::memcpy(m.data() + 202, text.data(), std::min<size_t>(text.size(), 96));
}

// A board of `site` echoing `echo`, stamped with the server clock `clock`, listing `count`
// requests of the usual three: 100 Alloy SMALL for 250 (40 delivered), 300 Iridium MEDIUM for
// 1,200 reserved, 60 Plutonium LARGE for 999,999 filled. No claim, no text.
inline ForgeJobStatusMessage depotBoard(uint32_t site, uint32_t echo, uint64_t clock,
                                        uint32_t instance, int count = 3) {
    ForgeJobStatusMessage m = defaultMessageImage<MessageType::ForgeJobStatus>();
    putAt(m, 8, uint32_t{900} + echo);  // the server's own sequence, never the echo
    putAt(m, 12, echo);
    putAt(m, 16, instance);
    putAt(m, 20, site);
    putAt(m, 24, clock);
    m[41] = static_cast<uint8_t>(count);
    const BoardRequestSpec usual[3] = {
        {501, 250, 100, 40, 0, 0, 0},
        {502, 1200, 300, 0, 1, 1, 1},
        {503, 999999, 60, 60, 2, 2, 0},
    };
    for (int i = 0; i < count && i < 3; ++i)
        putBoardRequest(m, static_cast<size_t>(i), usual[i], site);
    return m;
}

// The client holds `board` as the depot step left it, counted from its arrival.
inline void holdBoard(GameClient& client, const ForgeJobStatusMessage& board,
                      float secondsSince = 0.0f) {
    client.forgeJobStatus = board;
    client.depotListReceived = 1;
    client.forgeJobStatusAge = secondsSince;
}

}  // namespace halcyra::testing
