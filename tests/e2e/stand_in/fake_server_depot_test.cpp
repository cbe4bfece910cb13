// The stand-in's resource depot: every board it sends passes the client's check and echoes the
// request apart from its own sequence; a claim runs for its size's seconds of the server clock, a
// delivery takes the ship's units and pays their share of the reward, an abandonment drops the
// claim, and what the depot cannot do changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "net/messages/economy_messages.h"
#include "net/wire/wire_fields.h"
#include "rules/byte_codec.h"
#include "tests/e2e/fake_server_depot.h"
#include "tests/e2e/fake_server_starbase.h"
#include "tests/support/message_builder.h"

namespace halcyra::testing {
namespace {

// Builds 33-byte depot requests, passes them to answerDepotRequest with a depot, a starbase and a
// clock value, and reads the returned board at fixed offsets. The depot holds the posted requests
// and the one claim, the starbase the balance and the ship's resources, so one call can change
// both. A delivery needs an earlier claim on the same depot, which claimedDepot sets up. The clock
// is an argument, so deadlines are tested without waiting.
constexpr uint32_t kInstance = 4242;
constexpr uint32_t kSite = 5;
constexpr uint32_t kRequest = 77;
constexpr uint64_t kNow = 1798232400;
constexpr uint64_t kSmallAlloy = 7101;
constexpr uint64_t kReserved = 7103;
constexpr uint64_t kFirstClaim = 5501;

// The id at byte 21 names a posted request when claiming (mode 1) but the claim itself when
// delivering (mode 2) or abandoning (mode 3); a refresh (mode 0) passes 0. The shown count follows
// at byte 29 and is left unset here.
std::vector<uint8_t> requestMessage(uint8_t mode, uint64_t id, uint32_t site = kSite) {
    MessageBuilder m(MessageType::DepotRequest, 33);
    m.u32(8, kRequest).u32(12, kInstance).u32(16, site).u8(20, mode).u64(21, id);
    // The vector is a member of m, so a plain return would copy it; the move hands its buffer
    // over.
    return std::move(m.bytes);
}

// The status field is 96 bytes from byte 202. strnlen stops at its end even when no zero closes
// the text, so m must hold at least 298 bytes.
std::string statusOf(std::span<const uint8_t> m) {
    const char* text = reinterpret_cast<const char*>(m.data() + 202);
    return std::string(text, strnlen(text, 96));
}

// The depot with the SMALL Alloy request claimed at kNow.
Depot claimedDepot(Starbase& starbase) {
    // The claim goes through answerDepotRequest, so its id, reward and deadline come from the code
    // under test. The answer is dropped, and a refused claim would show only in the caller's
    // checks.
    Depot depot = sessionDepot(kSite);
    answerDepotRequest(depot, starbase, requestMessage(kDepotClaimMode, kSmallAlloy), kInstance,
                       kNow);
    return depot;
}

TEST(FakeServerDepot, EveryBoardPassesTheClientsCheckAndEchoesTheRequestApartFromItsSequence) {
    Starbase starbase = sessionStarbase(2);
    Depot depot = sessionDepot(kSite);
    // Built before the second board of the same depot further down, which must carry a higher
    // sequence.
    const std::vector<uint8_t> fresh =
        depotBoardMessage(depot, kRequest, kInstance, kNow, 5000, "");
    Depot claimed = claimedDepot(starbase);
    // 130 characters overrun the 96-byte status field, so this board also covers the cut to 95.
    const std::vector<uint8_t> withClaim =
        depotBoardMessage(claimed, kRequest, kInstance, kNow, 5000, std::string(130, 'X'));
    const struct {
        const char* what;
        const std::vector<uint8_t>& m;
    } boards[] = {{"the fresh board", fresh}, {"a claim", withClaim}};
    for (const auto& [what, m] : boards) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(isValidForgeJobStatus(m));
        EXPECT_EQ(loadU32At(m, 12), kRequest);
        EXPECT_NE(loadU32At(m, 8), kRequest);
        EXPECT_EQ(loadU32At(m, 16), kInstance);
        EXPECT_EQ(loadU32At(m, 20), kSite);
        EXPECT_EQ(loadU64At(m, 24), kNow) << "the clock the claim's deadline is measured on";
        EXPECT_EQ(loadU64At(m, 32), 5000u) << "the balance";
        EXPECT_EQ(m[41], 3) << "three requests";
        // Request rows start at byte 42 and take 40 bytes each: the third begins at 42 + 80 = 122,
        // and the claim follows the rows at 42 + 3 * 40 = 162.
        EXPECT_EQ(loadU64At(m, 42), kSmallAlloy);
        EXPECT_EQ(loadU32At(m, 42 + 28), 100u) << "100 units";
        EXPECT_EQ(m[42 + 37], 0) << "of Alloy";
        EXPECT_EQ(m[42 + 38], 0) << "SMALL";
        EXPECT_EQ(m[42 + 80 + 39], 1) << "the third reserved";
    }
    EXPECT_GT(loadU32At(depotBoardMessage(depot, kRequest, kInstance, kNow, 5000, ""), 8),
              loadU32At(fresh, 8))
        << "each board newer than the one before";
    EXPECT_EQ(loadU64At(fresh, 162), 0u) << "no claim";
    EXPECT_EQ(statusOf(withClaim), std::string(95, 'X'));
    EXPECT_EQ(loadU64At(withClaim, 162), kFirstClaim);
    EXPECT_EQ(loadU64At(withClaim, 170), 250u) << "the claim's reward";
    EXPECT_EQ(loadU64At(withClaim, 178), kNow + 1800) << "a SMALL claim's half hour";
    EXPECT_EQ(loadU32At(withClaim, 186), kSite) << "the claim's depot";
    EXPECT_EQ(loadU32At(withClaim, 190), 100u);
    EXPECT_EQ(loadU32At(withClaim, 194), 0u);
    EXPECT_EQ(withClaim[198], 0) << "ANCHOR";
    EXPECT_EQ(withClaim[199], 0) << "Alloy";
}

TEST(FakeServerDepot, RewardsAreEarnedByTheShareDelivered) {
    const struct {
        uint64_t reward;
        uint32_t units, delivered;
        uint64_t earned;
    } cases[] = {
        {250, 100, 40, 100},  // 150 BURST left of 250
        {250, 100, 0, 0},     {250, 100, 100, 250},
        {250, 100, 150, 250},  // never more than the reward
        {250, 0, 10, 0},       // nothing asked, nothing earned
        {999, 7, 3, 428},      // rounded down
    };
    // The share is reward * delivered / units in whole BURST: 250 * 40 / 100 = 100, and 999 * 3 /
    // 7 = 428.14 gives 428. Zero units must yield 0 instead of a division by zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delivered);
        EXPECT_EQ(depotRewardEarned(c.reward, c.units, c.delivered), c.earned);
    }
    EXPECT_EQ(depotClaimSeconds(0), 1800u);
    EXPECT_EQ(depotClaimSeconds(1), 3600u);
    EXPECT_EQ(depotClaimSeconds(2), 3600u);
}

TEST(FakeServerDepot, RequestsAreCarriedOutOrRefusedWithoutAChange) {
    const struct {
        const char* what;
        bool claimFirst;
        uint32_t alloyAboard;  // whole units
        std::vector<uint8_t> request;
        uint64_t now;
        bool done;
        const char* status;
        // 0 stands for no active claim, in the depot as in the reply.
        uint64_t claimAfter;
        // Counted on the posted request, so it stays at 100 once the request is filled, although
        // the claim is gone by then.
        uint32_t deliveredAfter;
        uint64_t paid;
    } cases[] = {
        {"a refresh", false, 0, requestMessage(0, 0), kNow, true,
         "DEPOT BOARD ONLINE · 3 REQUESTS POSTED", 0, 0, 0},
        {"claim the SMALL request", false, 0, requestMessage(1, kSmallAlloy), kNow, true,
         "CLAIM ACTIVE · DELIVER 100 ALLOY", kFirstClaim, 0, 0},
        {"claim the reserved one", false, 0, requestMessage(1, kReserved), kNow, false,
         "REQUEST RESERVED BY ANOTHER PILOT", 0, 0, 0},
        {"claim one never posted", false, 0, requestMessage(1, 99), kNow, false,
         "REQUEST NO LONGER POSTED", 0, 0, 0},
        {"a second claim", true, 0, requestMessage(1, 7102), kNow, false,
         "ONE ACTIVE CLAIM PER PILOT", kFirstClaim, 0, 0},
        {"deliver part", true, 40, requestMessage(2, kFirstClaim), kNow + 60, true,
         "DELIVERED 40 ALLOY · +100 BURST", kFirstClaim, 40, 100},
        {"deliver the rest and more", true, 130, requestMessage(2, kFirstClaim), kNow + 60, true,
         "DELIVERED 100 ALLOY · +250 BURST · REQUEST FILLED", 0, 100, 250},
        {"deliver with none aboard", true, 0, requestMessage(2, kFirstClaim), kNow + 60, false,
         "NO ALLOY ABOARD TO DELIVER", kFirstClaim, 0, 0},
        {"deliver at the deadline", true, 40, requestMessage(2, kFirstClaim), kNow + 1800, false,
         "CLAIM EXPIRED", kFirstClaim, 0, 0},
        {"deliver to another claim", true, 40, requestMessage(2, 42), kNow, false, "NO SUCH CLAIM",
         kFirstClaim, 0, 0},
        {"abandon", true, 40, requestMessage(3, kFirstClaim), kNow, true,
         "CLAIM ABANDONED · CARGO AND EARNED BURST KEPT", 0, 0, 0},
        {"abandon with no claim", false, 0, requestMessage(3, kFirstClaim), kNow, false,
         "NO SUCH CLAIM", 0, 0, 0},
        {"another depot's board", false, 0, requestMessage(0, 0, 9), kNow, false,
         "NO SUCH DEPOT HERE", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Starbase starbase = sessionStarbase(2);
        // The ship holds resources in thousandths of a unit: 40 units aboard are 40000.
        starbase.ship.resources[0] = c.alloyAboard * 1000;
        // The claim is made at kNow whatever c.now is, so it ends at kNow + 1800. A delivery at
        // exactly that second is already late, and the expired claim is still held afterwards.
        Depot depot = c.claimFirst ? claimedDepot(starbase) : sessionDepot(kSite);
        // Read after the setup, so only the tested request can account for a difference.
        const uint64_t balance = starbase.balance;
        const DepotAnswer a = answerDepotRequest(depot, starbase, c.request, kInstance, c.now);
        ASSERT_TRUE(isValidForgeJobStatus(a.reply));
        EXPECT_EQ(loadU32At(a.reply, 12), kRequest);
        EXPECT_EQ(statusOf(a.reply), c.status);
        EXPECT_EQ(a.line.ends_with(" refused"), !c.done) << a.line;
        EXPECT_EQ(depot.claim.id, c.claimAfter);
        EXPECT_EQ(loadU64At(a.reply, 162), c.claimAfter);
        EXPECT_EQ(depot.jobs[0].delivered, c.deliveredAfter) << "the board's SMALL request";
        EXPECT_EQ(starbase.balance, balance + c.paid);
        EXPECT_EQ(loadU64At(a.reply, 32), starbase.balance);
        const uint32_t delivered = c.deliveredAfter;
        // Only what the request still asks for leaves the ship: with 130 units aboard and 100
        // asked, 30 units (30000) stay.
        EXPECT_EQ(starbase.ship.resources[0], (c.alloyAboard - delivered) * 1000);
        // Claiming and abandoning do not touch the cargo, so only a delivery reports a changed
        // ship.
        EXPECT_EQ(a.shipChanged, delivered != 0);
    }
}

TEST(FakeServerDepot, RequestsAreLoggedWithTheirModeDepotIdAndShownCount) {
    Starbase starbase = sessionStarbase(2);
    Depot depot = sessionDepot(kSite);
    std::vector<uint8_t> claim = requestMessage(1, kSmallAlloy);
    claim[29] = 12;
    EXPECT_EQ(answerDepotRequest(depot, starbase, claim, kInstance, kNow).line,
              "depot_request mode=1 depot=5 id=7101 shown=12");
    // The depot still holds the claim made above, and a refused request is logged with all its
    // fields before the suffix.
    EXPECT_EQ(
        answerDepotRequest(depot, starbase, requestMessage(1, kReserved), kInstance, kNow).line,
        "depot_request mode=1 depot=5 id=7103 shown=0 refused");
    EXPECT_EQ(answerDepotRequest(depot, starbase, std::vector<uint8_t>(12), kInstance, kNow).line,
              "depot_request unreadable");
}

}  // namespace
}  // namespace halcyra::testing
