#pragma once
// The stand-in's resource depot: the delivery board a docked pilot reads, its claims, deliveries
// and abandonments. Every DepotRequest is logged as one line,
//   depot_request mode=M depot=D id=I shown=S
// (refused requests end in " refused") and answered with a ForgeJobStatus that echoes the
// request's sequence at offset 12 and carries the depot's own message sequence at offset 8.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/fake_server_starbase.h"

namespace halcyra::testing {

inline constexpr uint8_t kDepotRefreshMode = 0;
inline constexpr uint8_t kDepotClaimMode = 1;
inline constexpr uint8_t kDepotDeliverMode = 2;
inline constexpr uint8_t kDepotAbandonMode = 3;
inline constexpr size_t kDepotRequestSlots = 3;

// The server clock a claim's deadline is written in: seconds since the Unix epoch by the
// machine's clock. Every deadline the stand-in sets comes from here.
uint64_t standInServerClock();

// Seconds a claim of size 0 (SMALL), 1 (MEDIUM) or 2 (LARGE) runs for.
uint64_t depotClaimSeconds(uint8_t size);

struct DepotJob {
    uint64_t id = 0;
    uint64_t reward = 0;  // BURST for the whole request
    uint32_t units = 0;
    uint32_t delivered = 0;
    uint8_t resource = 0;  // 0 Alloy, 1 Iridium, 2 Plutonium, 3 Depleted Uranium
    uint8_t size = 0;
    bool reserved = false;  // another pilot holds it
};

struct DepotClaim {
    uint64_t id = 0;  // 0: no claim
    uint64_t requestId = 0;
    uint64_t deadline = 0;  // standInServerClock seconds
    DepotJob job;
};

// What the depot at site `siteId` holds for one session.
struct Depot {
    uint32_t siteId = 0;
    std::array<DepotJob, kDepotRequestSlots> jobs{};
    DepotClaim claim;
    uint64_t nextClaimId = 0;
    uint32_t sequence = 0;
    bool greeted = false;  // the first refresh of a visit is answered with a greeting
};

// The board of a session: a SMALL request for 100 Alloy, a MEDIUM one for Iridium and one another
// pilot has reserved; no claim.
Depot sessionDepot(uint32_t siteId);

// BURST of `reward` earned for `delivered` of `units`: floor(min(units, delivered) x reward /
// units), 0 when nothing is asked.
uint64_t depotRewardEarned(uint64_t reward, uint32_t units, uint32_t delivered);

// A ForgeJobStatus for zone instance `instance` sent at server clock `now`: numbered `++sequence`
// of the depot, echoing request `echoed`, with the board, the claim, the balance and the status
// text (cut to 95 bytes).
std::vector<uint8_t> depotBoardMessage(Depot& depot, uint32_t echoed, uint32_t instance,
                                       uint64_t now, uint64_t balance, std::string_view status);

struct DepotAnswer {
    std::string line;
    std::vector<uint8_t> reply;
    bool shipChanged = false;  // the caller sends the ship's new record
    bool balanceChanged = false;
};

// The depot's answer to DepotRequest `request` at server clock `now`:
// - mode 0: the board;
// - mode 1 (a request id): the claim of that request, running for its size's seconds;
// - mode 2 (the claim id): the ship's units of the claim's resource, up to what is still asked,
//   taken from its hold and paid for by the share of the reward they earn; a claim delivered in
//   full is closed and its request filled;
// - mode 3 (the claim id): the claim dropped, the cargo and the BURST earned kept.
// A request for another depot, with another id, past the deadline or with nothing to deliver is
// refused with a status text and changes nothing.
DepotAnswer answerDepotRequest(Depot& depot, Starbase& starbase, std::span<const uint8_t> request,
                               uint32_t instance, uint64_t now);

}  // namespace halcyra::testing
