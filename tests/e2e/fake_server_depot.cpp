/*
 * Answers DepotRequest messages in memory: it reads one request, changes the Depot and the
 * Starbase it is given, and returns a log line with a ForgeJobStatus board as the reply.
 * answerDepotRequest picks the branch by site, mode and id; claim and deliver make their changes
 * and hand back an Outcome, which becomes the board's status text and the caller's change flags.
 * The board is built last, so it shows the state after the request. A claim must come before a
 * delivery or an abandonment, because both are matched against the claim id the depot handed out.
 */
#include "tests/e2e/fake_server_depot.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "net/wire/wire_fields.h"
#include "rules/byte_codec.h"
#include "tests/support/message_builder.h"

namespace halcyra::testing {
namespace {

// DepotRequest: +8 the request's sequence, +16 the depot site, +20 the mode, +21 the request or
// claim id, +29 the units delivered as the pilot saw them.
constexpr size_t kRequestSize = 33;
constexpr size_t kRequestSequenceAt = 8;
constexpr size_t kRequestSiteAt = 16;
constexpr size_t kRequestModeAt = 20;
constexpr size_t kRequestIdAt = 21;
constexpr size_t kRequestShownAt = 29;

// ForgeJobStatus: the board's fields.
constexpr size_t kBoardSize = 298;
constexpr size_t kBoardSequenceAt = 8;
constexpr size_t kBoardEchoAt = 12;
constexpr size_t kBoardInstanceAt = 16;
constexpr size_t kBoardSiteAt = 20;
// The client reads the server clock the board was sent at from here; deadlines use the same clock.
constexpr size_t kBoardClockAt = 24;
constexpr size_t kBoardBalanceAt = 32;
constexpr size_t kBoardCountAt = 41;
constexpr size_t kBoardJobsAt = 42;
// The board's parts meet exactly: three jobs from 42 take 3 x 40 = 120 bytes, so the claim starts
// at 162 and the text at 202, and 202 + 96 gives the 298 of kBoardSize.
constexpr size_t kJobBytes = 40;
constexpr size_t kBoardClaimAt = 162;
constexpr size_t kBoardTextAt = 202;
constexpr size_t kBoardTextBytes = 96;
// A 40-byte record, a request or the claim: +0 id, +8 reward, +16 the deadline (the claim's),
// +24 the depot, +28 units asked, +32 delivered, +36 the frequency layer (the claim's), +37 the
// resource, +38 the size, +39 reserved by another pilot.
constexpr size_t kJobRewardAt = 8;
constexpr size_t kJobDeadlineAt = 16;
constexpr size_t kJobDepotAt = 24;
constexpr size_t kJobUnitsAt = 28;
constexpr size_t kJobDeliveredAt = 32;
constexpr size_t kJobLayerAt = 36;
constexpr size_t kJobResourceAt = 37;
constexpr size_t kJobSizeAt = 38;
constexpr size_t kJobReservedAt = 39;
constexpr uint8_t kAnchorLayer = 0;

// The depot's own sequence starts far from the client's request ids, so the two never meet.
constexpr uint32_t kFirstDepotSequence = 60000;
constexpr uint64_t kFirstClaimId = 5501;
constexpr uint32_t kThousandths = 1000;
constexpr std::array<uint64_t, 3> kClaimSeconds = {1800, 3600, 3600};
constexpr std::array<std::string_view, 4> kResourceNames = {"ALLOY", "IRIDIUM", "PLUTONIUM",
                                                            "DEPLETED URANIUM"};

constexpr std::array<DepotJob, kDepotRequestSlots> kSessionJobs = {{
    {7101, 250, 100, 0, 0, 0, false},
    {7102, 1400, 400, 0, 1, 1, false},
    {7103, 6000, 1200, 0, 2, 2, true},
}};

// Writes the fields a posted request and a claim share. The deadline and the layer are left to the
// caller, which adds them for a claim.
void writeJob(MessageBuilder& m, size_t at, const DepotJob& job, uint32_t depot) {
    m.u64(at, job.id).u64(at + kJobRewardAt, job.reward).u32(at + kJobDepotAt, depot);
    m.u32(at + kJobUnitsAt, job.units).u32(at + kJobDeliveredAt, job.delivered);
    m.u8(at + kJobResourceAt, job.resource).u8(at + kJobSizeAt, job.size);
    m.u8(at + kJobReservedAt, job.reserved ? 1 : 0);
}

DepotJob* jobById(Depot& depot, uint64_t id) {
    for (DepotJob& job : depot.jobs)
        if (job.id == id) return &job;
    return nullptr;
}

struct Outcome {
    std::string status;
    bool done = false;
    bool shipChanged = false;
    bool balanceChanged = false;
};

Outcome refusal(std::string status) {
    return {std::move(status), false, false, false};
}

// The tests all run before the first write, so a refused claim leaves the depot as it was and uses
// up no claim id.
Outcome claim(Depot& depot, uint64_t id, uint64_t now) {
    if (depot.claim.id != 0) return refusal("ONE ACTIVE CLAIM PER PILOT");
    DepotJob* job = jobById(depot, id);
    if (job == nullptr) return refusal("REQUEST NO LONGER POSTED");
    if (job->reserved) return refusal("REQUEST RESERVED BY ANOTHER PILOT");
    if (job->delivered >= job->units) return refusal("REQUEST ALREADY FILLED");
    depot.claim.id = depot.nextClaimId++;
    depot.claim.requestId = job->id;
    depot.claim.deadline = now + depotClaimSeconds(job->size);
    // The claim works on its own copy, taken with what is already delivered, so a request
    // abandoned at 40 of 100 and claimed again asks for the remaining 60.
    depot.claim.job = *job;
    return {"CLAIM ACTIVE · DELIVER " + std::to_string(job->units - job->delivered) + " " +
                std::string(kResourceNames[job->resource]),
            true, false, false};
}

Outcome deliver(Depot& depot, Starbase& starbase, uint64_t now) {
    DepotJob& job = depot.claim.job;
    // A deadline equal to now already counts as expired. The claim stays held after this refusal
    // and blocks a new one until it is abandoned.
    if (depot.claim.deadline <= now) return refusal("CLAIM EXPIRED");
    uint32_t& held = starbase.ship.resources[job.resource];
    // The hold counts in thousandths and only whole units are delivered: 2500 gives 2 units and
    // leaves 500 aboard.
    const uint32_t aboard = held / kThousandths;
    const uint32_t units = std::min(aboard, job.units - job.delivered);
    if (units == 0)
        return refusal("NO " + std::string(kResourceNames[job.resource]) + " ABOARD TO DELIVER");
    // Paying the difference of two running totals keeps rounding from losing BURST: for 250 over
    // 100 units the first unit pays 2, the second 5 - 2 = 3, and all the pieces add up to 250.
    const uint64_t before = depotRewardEarned(job.reward, job.units, job.delivered);
    job.delivered += units;
    const uint64_t paid = depotRewardEarned(job.reward, job.units, job.delivered) - before;
    held -= units * kThousandths;
    starbase.balance += paid;
    // The posted request has to follow the claim's copy, since the board lists it and a later
    // claim starts from it.
    if (DepotJob* posted = jobById(depot, depot.claim.requestId)) posted->delivered = job.delivered;
    std::string status = "DELIVERED " + std::to_string(units) + " " +
                         std::string(kResourceNames[job.resource]) + " · +" + std::to_string(paid) +
                         " BURST";
    if (job.delivered >= job.units) {
        // `job` refers into depot.claim, so this reset clears it too. Whatever the status text
        // needs from it must be read before.
        depot.claim = DepotClaim{};
        status += " · REQUEST FILLED";
    }
    return {std::move(status), true, true, paid != 0};
}

}  // namespace

uint64_t standInServerClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

uint64_t depotClaimSeconds(uint8_t size) {
    // A size past the table is held to the last entry, so 7 also gives 3600.
    return kClaimSeconds[std::min<size_t>(size, kClaimSeconds.size() - 1)];
}

Depot sessionDepot(uint32_t siteId) {
    Depot depot;
    depot.siteId = siteId;
    depot.jobs = kSessionJobs;
    depot.nextClaimId = kFirstClaimId;
    depot.sequence = kFirstDepotSequence;
    return depot;
}

uint64_t depotRewardEarned(uint64_t reward, uint32_t units, uint32_t delivered) {
    if (units == 0) return 0;
    // The 64-bit reward makes the product 64 bits wide. 150 of 400 units at 1400 earn 150 x 1400 /
    // 400 = 525.
    return std::min(units, delivered) * reward / units;
}

std::vector<uint8_t> depotBoardMessage(Depot& depot, uint32_t echoed, uint32_t instance,
                                       uint64_t now, uint64_t balance, std::string_view status) {
    MessageBuilder m(MessageType::ForgeJobStatus, kBoardSize);
    // The sequence goes up before it is written, so a session's first board is numbered 60001.
    m.u32(kBoardSequenceAt, ++depot.sequence).u32(kBoardEchoAt, echoed);
    m.u32(kBoardInstanceAt, instance).u32(kBoardSiteAt, depot.siteId);
    m.u64(kBoardClockAt, now).u64(kBoardBalanceAt, balance);
    m.u8(kBoardCountAt, static_cast<uint8_t>(depot.jobs.size()));
    for (size_t i = 0; i < depot.jobs.size(); ++i)
        writeJob(m, kBoardJobsAt + i * kJobBytes, depot.jobs[i], depot.siteId);
    if (depot.claim.id != 0) {
        DepotJob held = depot.claim.job;
        // The claim goes out under its own id, which the pilot must send back to deliver or
        // abandon, not under the request's id.
        held.id = depot.claim.id;
        held.reserved = false;
        writeJob(m, kBoardClaimAt, held, depot.siteId);
        m.u64(kBoardClaimAt + kJobDeadlineAt, depot.claim.deadline);
        m.u8(kBoardClaimAt + kJobLayerAt, kAnchorLayer);
    }
    m.text(kBoardTextAt, status.substr(0, kBoardTextBytes - 1));
    return std::move(m.bytes);
}

DepotAnswer answerDepotRequest(Depot& depot, Starbase& starbase, std::span<const uint8_t> request,
                               uint32_t instance, uint64_t now) {
    DepotAnswer answer;
    // The exact size has to be known before the fields below are read. A request of another size
    // gets a log line but no reply.
    if (request.size() != kRequestSize) {
        answer.line = "depot_request unreadable";
        return answer;
    }
    const uint32_t site = loadU32At(request, kRequestSiteAt);
    const uint8_t mode = request[kRequestModeAt];
    const uint64_t id = loadU64At(request, kRequestIdAt);
    char line[120];
    std::snprintf(line, sizeof line, "depot_request mode=%u depot=%u id=%llu shown=%u", mode, site,
                  static_cast<unsigned long long>(id), loadU32At(request, kRequestShownAt));
    answer.line = line;

    Outcome outcome;
    if (site != depot.siteId) {
        outcome = refusal("NO SUCH DEPOT HERE");
    } else if (mode == kDepotRefreshMode) {
        outcome.done = true;
        // Only a visit's first board speaks; later refreshes leave the pilot's status line.
        if (!depot.greeted) outcome.status = "DEPOT BOARD ONLINE · 3 REQUESTS POSTED";
        depot.greeted = true;
    } else if (mode == kDepotClaimMode) {
        outcome = claim(depot, id, now);
    } else if (depot.claim.id == 0 || id != depot.claim.id) {
        // Reached with no claim held or with another id. Without the test for 0, an id of 0 would
        // match the empty claim.
        outcome = refusal("NO SUCH CLAIM");
    } else if (mode == kDepotDeliverMode) {
        outcome = deliver(depot, starbase, now);
    } else if (mode == kDepotAbandonMode) {
        depot.claim = DepotClaim{};
        outcome = {"CLAIM ABANDONED · CARGO AND EARNED BURST KEPT", true, false, false};
    } else {
        outcome = refusal("UNKNOWN DEPOT REQUEST");
    }
    if (!outcome.done) answer.line += " refused";
    answer.shipChanged = outcome.shipChanged;
    answer.balanceChanged = outcome.balanceChanged;
    // Refused requests are answered with a board too. The balance is read here, after a delivery
    // has been paid.
    answer.reply = depotBoardMessage(depot, loadU32At(request, kRequestSequenceAt), instance, now,
                                     starbase.balance, outcome.status);
    return answer;
}

}  // namespace halcyra::testing
