// A game server stand-in as a program, for playing the built client end to end and by hand on
// one machine. It is a test tool, not a game server: it greets every client that connects,
// accepts any password login, keeps the pilot's field-guide flags while it runs, deploys the
// space crawl on the client's mode request (layout, baseline and entry grant, each after the
// client's acknowledgement of the one before), sends the pilot's storage and the roster of
// connected pilots, keeps the session's bookmarks, docks and undocks the ship at the NEXUS, then
// at the faction forge, the trading outpost and the resource depot when asked, renames the docked
// ship, moves its cargo into the vault, sells the forge's stock into it, refits its ship systems at
// the forge, keeps its power priority, fits a module from the vault, confirms the hangar stores
// that follow, builds new ships into the hangar, answers the outpost's market orders and the
// depot's board requests, keeps a casino table at VEZE'V ORODEV (roulette chips and keno tickets
// charged to the pilot's BURST), and completes a logout at once. Nothing else is played on it. It
// prints its port and public key once it listens and serves each connection in a session of its own
// until it is stopped (Ctrl+C or SIGTERM).
//
// Usage: fake_game_server [--port N] [--key-file FILE] [--log FILE] [--once] [--seconds N]
//   --port N         listen on 127.0.0.1 port N (default: any free port)
//   --key-file FILE  keep the server's key pair in FILE, made on first use and readable only by
//                    its owner, so the public key a client is given stays the same from run to
//                    run (default: a new key pair every run)
//   --log FILE       write what the clients send, one line per event, to FILE
//   --once           end when the first session that logged in ends
//   --seconds N      end after N seconds
// and the lost-link options of fake_server_link_faults.h (--cut, --cut-on-signal,
// --issue-passkeys, --open-transfers). Twice a second it logs how far the circling ships are
// from where it placed the pilot ("ranges 201=... 202=... 203=...").

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "rules/byte_codec.h"
#include "tests/e2e/fake_server_bookmarks.h"
#include "tests/e2e/fake_server_casino.h"
#include "tests/e2e/fake_server_chat.h"
#include "tests/e2e/fake_server_depot.h"
#include "tests/e2e/fake_server_docking.h"
#include "tests/e2e/fake_server_market.h"
#include "tests/e2e/fake_server_pilot_flags.h"
#include "tests/e2e/fake_server_refit.h"
#include "tests/e2e/fake_server_roster.h"
#include "tests/e2e/fake_server_setup.h"
#include "tests/e2e/fake_server_snapshots.h"
#include "tests/e2e/fake_server_starbase.h"
#include "tests/support/game_server_fake.h"
#include "tests/support/transfer_chunks.h"
#include "tests/support/transfer_payloads.h"
#include "tests/support/zone_layout_messages.h"

namespace {

using namespace halcyra;
using namespace halcyra::testing;
using T = MessageType;

constexpr uint32_t kHelloToken = 4711;
// The baseline's pilot record carries this id, so the pilot the client flies is in the zone.
constexpr uint32_t kOwnPilot = kFixturePilotId;
constexpr uint32_t kLayoutTransferId = 7;
constexpr uint32_t kBaselineTransferId = 8;
// Apart from the zone updates' transfer ids, which count up from 100.
constexpr uint32_t kRosterTransferId = 50;
constexpr uint32_t kFirstOwnPilotTransferId = 90000;
constexpr uint32_t kBaselineTick = 1100;
// The baseline's one pilot record, and where a zone pilot record holds the BURST balance.
constexpr size_t kBaselinePilotAt = 32;
constexpr size_t kZonePilotBalanceOffset = 124;
constexpr uint32_t kGrantTick = 1200;
constexpr uint8_t kLogoutComplete = 3;
constexpr uint8_t kPasswordLoginMode = 0;
constexpr uint8_t kPasskeyLoginMode = 2;
constexpr uint8_t kLoginRefused = 1;
constexpr uint8_t kSurfaceSystemZoneClass = 2;
// The pilot has flown a little before the stand-in cuts the link in the zone.
constexpr auto kZoneCutDelay = std::chrono::seconds(2);
// The own ship is placed on entry with the NEXUS a short, clear flight east of it (away from the
// layout's blocking terrain cell): the player flies by double-clicking the station, which starts
// the approach to its dock.
constexpr float kEntryX = -1500.0f;
constexpr float kEntryY = -2000.0f;
constexpr float kNexusX = kEntryX + 1000.0f;
constexpr float kNexusY = kEntryY;
constexpr uint8_t kNexusSiteKind = 1;
// The CONCORD FORGE stands 500 units east of the NEXUS, inside the machine ships' circles, so no
// ship crosses the flight there. The pilot flies there from the NEXUS the way it flew to the
// NEXUS, by double-clicking it (120 pixels right of the ship).
constexpr float kForgeX = kNexusX + 500.0f;
constexpr float kForgeY = kNexusY;
constexpr uint32_t kForgeSiteId = 3;
constexpr uint8_t kForgeSiteKind = 19;
constexpr float kForgeDockRadius = 190.0f;
// The trading outpost stands 500 units east of the forge, so the pilot flies on to it the way it
// flew to the forge, by double-clicking it (120 pixels right of the ship), and the resource depot
// 800 units east of the outpost (192 pixels), where the approach's stop lies beyond the outpost's
// reach (325 units). The depot's docking radius takes in the berth 300 units below it, where a
// docked ship rests.
constexpr float kOutpostX = kForgeX + 500.0f;
constexpr float kOutpostY = kNexusY;
constexpr uint32_t kOutpostSiteId = 4;
constexpr uint8_t kOutpostSiteKind = 13;
constexpr float kOutpostDockRadius = 190.0f;
constexpr float kDepotX = kOutpostX + 800.0f;
constexpr float kDepotY = kNexusY;
constexpr uint32_t kDepotSiteId = 5;
constexpr uint8_t kDepotSiteKind = 8;
constexpr float kDepotDockRadius = 320.0f;
// VEZE'V ORODEV stands 800 units east of the depot, where the ship rests after undocking there:
// the pilot flies on to it by double-clicking it (192 pixels right of the ship), and the approach
// stops inside its radius, where the dock key enters the casino. Its radius ends well short of the
// depot's, so the depot's dock is never taken for the casino's.
constexpr float kCasinoX = kDepotX + 800.0f;
constexpr float kCasinoY = kNexusY;
constexpr uint32_t kCasinoSiteId = 6;
constexpr uint8_t kCasinoSiteKind = 18;
constexpr float kCasinoRadius = 250.0f;
static_assert(kCasinoX - kCasinoRadius > kDepotX + kDepotDockRadius);
// The roulette countdown the casino's table shows runs down from this and starts again: the
// stand-in's wheel never spins.
constexpr float kRouletteRound = 30.0f;
// The baseline's one asteroid record, after one pilot, one ship and one shot. It lies 400 units
// west of the entry point: 96 pixels left of the ship in the view.
constexpr size_t kAsteroidAt = 32 + 174 + 50 + 47;
static_assert(kSessionAsteroidX == kEntryX - 400.0f && kSessionAsteroidY == kEntryY);

// A layer's shared surface system, where waypoints, bookmarks and the chart's buttons live.
ZoneLayout sessionLayout() {
    ZoneLayout layout = fixtureLayout();
    layout.zoneClass = kSurfaceSystemZoneClass;
    layout.classA = 0;
    layout.classB = 0;
    for (ZoneSite& site : layout.sites) {
        if (site.kind != kNexusSiteKind) continue;
        site.x = kNexusX;
        site.y = kNexusY;
    }
    layout.sites.push_back({kForgeSiteId, kForgeSiteKind, 0, kForgeX, kForgeY, kForgeDockRadius});
    layout.sites.push_back(
        {kOutpostSiteId, kOutpostSiteKind, 0, kOutpostX, kOutpostY, kOutpostDockRadius});
    layout.sites.push_back({kDepotSiteId, kDepotSiteKind, 0, kDepotX, kDepotY, kDepotDockRadius});
    layout.sites.push_back({kCasinoSiteId, kCasinoSiteKind, 0, kCasinoX, kCasinoY, kCasinoRadius});
    return layout;
}

// Where the server holds a ship docked at, or undocked from, a station of the zone.
struct StationPoint {
    float x;
    float y;
};
StationPoint stationPoint(DockStation station) {
    switch (station) {
        case DockStation::Nexus:
            return {kNexusX, kNexusY};
        case DockStation::Forge:
            return {kForgeX, kForgeY};
        case DockStation::Outpost:
            return {kOutpostX, kOutpostY};
        case DockStation::Depot:
            return {kDepotX, kDepotY};
    }
    return {kNexusX, kNexusY};
}

volatile std::sig_atomic_t stopRequested = 0;
volatile std::sig_atomic_t cutRequested = 0;

void onSignal(int) {
    stopRequested = 1;
}

void onCutSignal(int) {
    cutRequested = 1;
}

// How often the log says where the circling ships are, in zone updates: often enough that a test
// ordering an approach by it reads a place the ship has not left by more than a few degrees.
constexpr uint32_t kRangesEveryUpdates = 10;

// A message too short for a header has no type: it falls to the default case.
uint16_t typeOf(std::span<const uint8_t> m) {
    return m.size() >= 8 ? loadU16At(m, 6) : 0xFFFF;
}

void writeLine(FILE* log, const std::string& line) {
    if (log == nullptr) return;
    std::fprintf(log, "%s\n", line.c_str());
    std::fflush(log);
}

// One client's connection, from its greeting to its end.
struct Session {
    GameServerFake& server;
    FILE* log = nullptr;
    PilotFlagsBook& pilots;
    LinkFaults& faults;
    transport::ConnectionHandle client = transport::kInvalidConnection;
    uint32_t number = 0;
    bool loggedIn = false;
    std::string pilot;
    uint32_t stateSequence = 0;
    uint32_t lockSequence = 0;  // of the lock lists the states have confirmed
    ZoneUpdateStream zoneUpdates;
    std::optional<std::chrono::steady_clock::time_point> cutDue;
    HeldOpenTransfers heldOpen;
    BookmarkBook bookmarks;
    uint32_t chatSequence = 0;
    uint32_t lastFlightInput = 0;
    uint32_t ownPilotUpdates = 0;
    Starbase starbase;
    bool docked = false;
    uint32_t docksAnswered = 0;
    DockStation station = DockStation::Nexus;  // where the ship is docked or was last
    Outpost outpost;
    Depot depot = sessionDepot(kDepotSiteId);
    Casino casino;
    const std::chrono::steady_clock::time_point opened = std::chrono::steady_clock::now();

    Session(GameServerFake& server, FILE* log, PilotFlagsBook& pilots, LinkFaults& faults,
            transport::ConnectionHandle client, uint32_t number)
        : server(server),
          log(log),
          pilots(pilots),
          faults(faults),
          client(client),
          number(number),
          starbase(sessionStarbase(number)) {}

    void note(const std::string& line) { writeLine(log, line); }

    void sendAll(std::span<const std::vector<uint8_t>> messages) {
        for (const auto& m : messages)
            server.send(client, m);
    }

    void cut(const std::string& where) {
        server.closeClient(client, 0, "Stand-in cut the link");
        note("cut session=" + std::to_string(number) + " " + where);
    }

    // The whole transfer, or its first half and then the end of the connection.
    void sendTransfer(const std::vector<std::vector<uint8_t>>& chunks, LinkCut cutAt,
                      const std::string& what) {
        if (!faults.takeCut(cutAt)) {
            sendAll(chunks);
            note("sent " + what);
            return;
        }
        sendAll(firstHalf(chunks));
        cut("during the " + what + " (" + std::to_string(firstHalf(chunks).size()) + " of " +
            std::to_string(chunks.size()) + " chunks sent)");
    }

    void sendLayout() {
        const ZoneLayout layout = sessionLayout();
        sendTransfer(
            transferChunks({0, kLayoutTransferId, layout.instanceId, 1000, layout.layoutId, 0},
                           zoneLayoutMessage(layout)),
            LinkCut::DuringLayout, "layout");
    }

    void sendBaseline() {
        sendTransfer(transferChunks({1, kBaselineTransferId, kFixtureLayoutInstance, kBaselineTick,
                                     kFixtureLayoutId, 0},
                                    sessionBaseline()),
                     LinkCut::DuringBaseline, "baseline");
    }

    // The fixture baseline with the session's asteroid for its wreck, as the snapshots send it.
    static std::vector<uint8_t> sessionBaseline() {
        MessageBuilder m(MessageType::StateTransferChunk, 0);
        m.bytes = baselinePayload(kFixtureLayoutInstance, kBaselineTick);
        m.u64(kBaselinePilotAt + kZonePilotBalanceOffset, kSessionBurstBalance);
        writeSessionAsteroid(m, kAsteroidAt);
        return std::move(m.bytes);
    }

    void answerLogin(std::span<const uint8_t> request) {
        OpenedLogin opened;
        if (!openSealedLogin(server.key, request, &opened)) {
            note("login unreadable");
            return;
        }
        // Only that a login came, for whom and how: the password never reaches the log.
        note("login name=" + opened.name + " mode=" + std::to_string(opened.mode));
        const bool refusedPasskey = faults.issuePasskeys && opened.mode == kPasskeyLoginMode &&
                                    !isIssuedPasskey(server.key, opened);
        sodium_memzero(opened.secret.data(), opened.secret.size());
        LoginAnswer answer;
        answer.name = opened.name;
        answer.balance = starbase.balance;
        if (refusedPasskey) {
            answer.result = kLoginRefused;
            answer.text = "DEVICE PASSKEY REJECTED";
            server.send(client, loginResultMessage(answer));
            note("refused the passkey");
            return;
        }
        answer.text = "WELCOME BACK";
        if (faults.issuePasskeys && opened.mode == kPasswordLoginMode) {
            answer.issued = 1;
            answer.passkey = issuedPasskey(server.key, opened.name);
        }
        server.send(client, loginResultMessage(answer));
        sodium_memzero(answer.passkey.data(), answer.passkey.size());
        if (answer.issued) note("issued a passkey");
        MessageBuilder identity(T::PilotIdentity, 12);
        identity.u32(8, kOwnPilot);
        server.send(client, identity.bytes);
        loggedIn = true;
        pilot = opened.name;
        outpost = sessionOutpost(pilot);
        casino.pilot = kOwnPilot;
        casino.pilotName = pilot;
        server.send(client, pilotFlagsStateMessage(0, pilots.of(pilot)));
        note("sent " + pilotFlagsLine(pilots.of(pilot)));
    }

    // The flags are kept for the pilot and confirmed with the request's own sequence.
    void answerPilotFlags(std::span<const uint8_t> request) {
        uint32_t sequence = 0;
        GuideFlags flags{};
        if (!loggedIn || !readPilotFlagsUpdate(request, &sequence, &flags)) {
            note("received " + describeMessage(request));
            return;
        }
        pilots.of(pilot) = flags;
        note(pilotFlagsLine(flags));
        server.send(client, pilotFlagsStateMessage(sequence, flags));
    }

    void answerModeRequest(std::span<const uint8_t> request) {
        const uint8_t mode = request.size() > 12 ? request[12] : 0xFF;
        note("mode_request mode=" + std::to_string(mode));
        MessageBuilder result(T::ModeResult, 79);
        result.u32(8, loadU32At(request, 8)).u8(12, mode).u8(13, 1).text(14, "SPACE CRAWL READY");
        server.send(client, result.bytes);
        if (mode == 1) sendLayout();
    }

    // A sensor inspection of a contact (+16 its id, +20 its kind) gets a full passive estimate,
    // answering the request's id in the instance it named.
    void answerInspect(std::span<const uint8_t> request) {
        const uint32_t id = loadU32At(request, 16);
        const uint8_t kind = request.size() > 20 ? request[20] : 0xFF;
        char line[80];
        std::snprintf(line, sizeof line, "inspect object=%u kind=%u", id, kind);
        note(line);
        constexpr uint8_t kHullShieldsWeaponsSpeed = 7;
        MessageBuilder result(T::SensorInspectResult, 51);
        result.u32(8, loadU32At(request, 8))
            .u32(12, loadU32At(request, 12))
            .u32(16, id)
            .u8(20, kind);
        result.u8(21, 1).u8(22, kHullShieldsWeaponsSpeed);
        result.f32(23, 640).f32(27, 800).f32(31, 300).f32(35, 400);
        result.f32(39, 42.5f).f32(43, 310).f32(47, 85);
        server.send(client, result.bytes);
    }

    void answerTransferAck(std::span<const uint8_t> ack) {
        const uint8_t kind = ack.size() > 28 ? ack[28] : 0xFF;
        const uint8_t status = ack.size() > 29 ? ack[29] : 0xFF;
        note("transfer_ack kind=" + std::to_string(kind) + " status=" + std::to_string(status) +
             " transfer=" + std::to_string(loadU32At(ack, 8)));
        if (status != 0) return;
        if (kind == 0) {
            sendBaseline();
        } else if (kind == 1) {
            server.send(client, zoneEntryGranted(kOwnPilot, kFixtureLayoutInstance, kGrantTick,
                                                 kFixtureLayoutId));
            MessageBuilder relocation(T::OwnShipRelocation, 61);
            relocation.u32(8, 1).u32(12, kOwnPilot).u32(16, kFixtureLayoutInstance);
            relocation.u32(20, kGrantTick + 1).u32(24, kFixtureZoneId);
            relocation.f32(28, kEntryX).f32(32, kEntryY).f32(36, 0.0f);
            server.send(client, relocation.bytes);
            note("sent grant and the ship's place");
            zoneUpdates.start(client, sessionZoneMotion(kFixtureLayoutInstance, kFixtureLayoutId,
                                                        kNexusX, kNexusY));
            zoneUpdates.ownX = kEntryX;
            zoneUpdates.ownY = kEntryY;
            zoneUpdates.listsContainer = number >= 2;
            note("zone updates started");
            server.send(client, activeShipUpdateMessage(++stateSequence, kFixtureLayoutInstance,
                                                        kOwnPilot, starbase.ship));
            note("sent the fitted ship");
            const auto& r = starbase.ship.resources;
            note("the ship carries resources=" + std::to_string(r[0]) + " " + std::to_string(r[1]) +
                 " " + std::to_string(r[2]) + " " + std::to_string(r[3]));
            server.send(client, pilotStorageMessage(*starbase.storage, 0, ""));
            note("sent the pilot storage");
            sendAll(pilotRosterChunks(kRosterTransferId, kGrantTick, kFixtureLayoutId, kOwnPilot,
                                      pilot));
            note("sent the roster of " + std::to_string(1 + kRosterOtherPilots) + " pilots");
            if (faults.openTransfers != 0) {
                heldOpen.open(server, client, faults.openTransfers, kFixtureLayoutInstance,
                              kFixtureLayoutId, kGrantTick);
                note("opened " + std::to_string(faults.openTransfers) + " transfers");
            }
            if (faults.takeCut(LinkCut::InZone))
                cutDue = std::chrono::steady_clock::now() + kZoneCutDelay;
        }
    }

    // The server's running state of the own ship, numbered apart from the ship updates, with the
    // protection the pilot has where it is.
    MessageBuilder ownShipState(uint32_t locks) {
        return ownShipStateBuilder(++stateSequence + 5000, kFixtureLayoutInstance, locks, docked);
    }

    // A lock list is held at once: the ship's state lists its targets with no time left, under a
    // new lock-state sequence, which the client takes as the server's list.
    void confirmLocks(std::span<const uint8_t> request) {
        constexpr size_t kLockEntries = 64, kLockEntrySize = 9;
        const size_t count = std::min<size_t>(request[23], 5);
        MessageBuilder state = ownShipState(++lockSequence);
        for (size_t i = 0; i < count && 24 + 5 * i + 5 <= request.size(); ++i) {
            state.u32(kLockEntries + kLockEntrySize * i, loadU32At(request, 24 + 5 * i));
            state.u8(kLockEntries + kLockEntrySize * i + 4, request[28 + 5 * i]);
        }
        server.send(client, state.bytes);
    }

    // The server docks the ship at the NEXUS, or lets it go from there, and says so in the own
    // pilot's record, the only source of the docked state online; it refits the ship's systems
    // and keeps its power priority.
    void answerZoneAction(std::span<const uint8_t> request) {
        // +16 the value, +20 the action code, +21 the amount, +25 the reference.
        const uint8_t code = request.size() > 20 ? request[20] : 0xFF;
        const uint32_t value = loadU32At(request, 16);
        char line[96];
        if (code == kSwapHardpointsAction) {
            // The reference is the hardpoint layout as the pilot saw it when the drag began: the
            // one this stand-in holds, unless the client's view of the ship went astray.
            const uint64_t fingerprint = loadU64At(request, 25);
            const bool current = fingerprint == starbase.ship.hardpointHash();
            std::snprintf(line, sizeof line,
                          "hardpoint_swap from=%u to=%u fingerprint=%016llx loadout=%s",
                          value & 0xFF, value >> 8, static_cast<unsigned long long>(fingerprint),
                          current ? "current" : "changed");
        } else {
            std::snprintf(line, sizeof line, "zone_action code=%u value=%u", code, value);
        }
        note(line);
        const ShipSystemsAnswer systems = answerShipSystemsAction(
            starbase.ship, code, value, docked, station == DockStation::Forge, kSessionForge,
            kFixtureLayoutInstance, kOwnPilot, stateSequence);
        if (!systems.line.empty()) note(systems.line);
        sendAll(systems.replies);
        if (code != kDockAction && code != kUndockAction) return;
        if (code == kDockAction) {
            station = stationOfDock(docksAnswered++);
            // Each visit's first answer greets the pilot.
            outpost.greeted = false;
            depot.greeted = false;
        }
        docked = code == kDockAction;
        sendOwnPilotRecord();
        // The pilot status the docked screens show: safe while docked.
        server.send(client, ownShipState(lockSequence).bytes);
        note((docked ? "sent the pilot docked at the " : "sent the pilot undocked at the ") +
             std::string(dockStationName(station)));
    }

    // The own pilot's record: at the station, docked there or not, with the balance held.
    void sendOwnPilotRecord() {
        const StationPoint at = stationPoint(station);
        OwnPilotPlace place{kOwnPilot, at.x, at.y, docked, lastFlightInput};
        place.balance = starbase.balance;
        sendAll(ownPilotUpdateChunks(kFirstOwnPilotTransferId + ownPilotUpdates++,
                                     kFixtureLayoutInstance, kFixtureLayoutId,
                                     kFirstUpdateTick + zoneUpdates.sent, place, starbase.ship));
    }

    // What a market order or a depot request changed of the ship and the balance, told to the
    // pilot before the answer that reports it.
    void sendChangedAssets(bool shipChanged, bool balanceChanged) {
        if (shipChanged) {
            server.send(client, wholeShipUpdateMessage(++stateSequence, kFixtureLayoutInstance,
                                                       kOwnPilot, starbase.ship, docked));
            const auto& r = starbase.ship.resources;
            note("sent the ship's resources " + std::to_string(r[0]) + " " + std::to_string(r[1]) +
                 " " + std::to_string(r[2]) + " " + std::to_string(r[3]));
        }
        if (balanceChanged) {
            sendOwnPilotRecord();
            note("sent the balance of " + std::to_string(starbase.balance) + " BURST");
        }
    }

    void serveMarketOrder(std::span<const uint8_t> order) {
        MarketAnswer answer = answerMarketOrder(outpost, starbase, order, kFixtureLayoutInstance,
                                                currentMarketHour());
        note(answer.line);
        sendChangedAssets(answer.shipChanged, answer.balanceChanged);
        if (!answer.reply.empty()) server.send(client, answer.reply);
    }

    void serveDepotRequest(std::span<const uint8_t> request) {
        DepotAnswer answer = answerDepotRequest(depot, starbase, request, kFixtureLayoutInstance,
                                                standInServerClock());
        note(answer.line);
        sendChangedAssets(answer.shipChanged, answer.balanceChanged);
        if (!answer.reply.empty()) server.send(client, answer.reply);
    }

    // The casino's bank is the pilot's BURST: what a bet takes or a ticket pays changes the
    // balance the starbase and the own pilot's record carry.
    void serveStationRequest(std::span<const uint8_t> request) {
        const float elapsed =
            std::chrono::duration<float>(std::chrono::steady_clock::now() - opened).count();
        const float countdown = kRouletteRound - std::fmod(elapsed, kRouletteRound);
        CasinoAnswer answer = answerStationRequest(casino, starbase.balance, request, countdown);
        note(answer.line);
        sendAll(answer.replies);
    }

    void answerLogout(std::span<const uint8_t> request) {
        const uint8_t code = request.size() > 16 ? request[16] : 0xFF;
        note("logout_request code=" + std::to_string(code));
        if (code != 1) return;
        // The ship is saved at once: the state reports the logout complete.
        MessageBuilder state = ownShipState(lockSequence);  // the logout changes no lock
        state.u8(24, kLogoutComplete);
        server.send(client, state.bytes);
        note("sent logout complete");
    }

    void handle(const transport::Message& message) {
        const std::span<const uint8_t> m(message.data);
        switch (static_cast<T>(typeOf(m))) {
            case T::LoginRequest:
                answerLogin(m);
                break;
            case T::ModeRequest:
                answerModeRequest(m);
                break;
            case T::TransferAck:
                answerTransferAck(m);
                break;
            case T::FlightInput: {
                char line[160];
                std::snprintf(line, sizeof line,
                              "flight seq=%u instance=%u controls=0x%08x heading=%.3f",
                              loadU32At(m, 8), loadU32At(m, 12), loadU32At(m, 20),
                              static_cast<double>(loadF32At(m, 24)));
                note(line);
                lastFlightInput = loadU32At(m, 8);
                break;
            }
            case T::LogoutRequest:
                answerLogout(m);
                break;
            case T::PilotFlagsUpdate:
                answerPilotFlags(m);
                break;
            case T::TargetLockRequest: {
                // +21 order kind (1: a weapon slot's target), +22 slot, +23 count, +24 first id.
                char line[120];
                std::snprintf(line, sizeof line, "target_locks order=%u slot=%u count=%u first=%u",
                              loadU8At(m, 21), loadU8At(m, 22), loadU8At(m, 23), loadU32At(m, 24));
                note(line);
                if (m.size() > 23 && m[21] == 0) confirmLocks(m);
                break;
            }
            case T::MiningAssignment: {
                // +16 the asteroid, +20 0 release, 1 one laser, 2 all of them.
                char line[80];
                std::snprintf(line, sizeof line, "mining asteroid=%u assign=%u", loadU32At(m, 16),
                              loadU8At(m, 20));
                note(line);
                break;
            }
            case T::ObjectInteraction:
                answerInspect(m);
                break;
            case T::ContainerRequest: {
                // +16 the container, +20 the row to take (0 lists the page).
                char line[80];
                std::snprintf(line, sizeof line, "container_request id=%u row=%u", loadU32At(m, 16),
                              loadU32At(m, 20));
                note(line);
                server.send(client, containerContentsMessage(loadU32At(m, 8), loadU32At(m, 12)));
                break;
            }
            case T::ChatSend: {
                ChatAnswer answer = answerChatSend(m, pilot, kOwnPilot, chatSequence);
                note(answer.line);
                sendAll(answer.replies);
                break;
            }
            case T::BookmarkRequest: {
                BookmarkAnswer answer = answerBookmarkRequest(bookmarks, m);
                note(answer.line);
                if (!answer.reply.empty()) server.send(client, answer.reply);
                break;
            }
            case T::ZoneAction:
                answerZoneAction(m);
                break;
            case T::StarbaseTransaction: {
                StarbaseAnswer answer = answerStarbaseTransaction(
                    starbase, m, kFixtureLayoutInstance, kOwnPilot, stateSequence);
                note(answer.line);
                sendAll(answer.replies);
                if (answer.balanceChanged) {
                    sendOwnPilotRecord();
                    note("sent the balance of " + std::to_string(starbase.balance) + " BURST");
                }
                break;
            }
            case T::HangarStoreShip:
                note("hangar_store request=" + std::to_string(loadU32At(m, 8)));
                server.send(client, hangarStoredMessage(loadU32At(m, 8)));
                break;
            case T::MarketOrder:
                serveMarketOrder(m);
                break;
            case T::DepotRequest:
                serveDepotRequest(m);
                break;
            case T::RouteCalibration:
                note(routeCalibrationLine(m));
                break;
            case T::StationRequest:
                serveStationRequest(m);
                break;
            default:
                note("received " + describeMessage(m));
                break;
        }
    }
};

// Every open connection has its session; a session ends with its connection.
struct StandIn {
    GameServerFake server;
    FILE* log = nullptr;
    PilotFlagsBook pilots;
    LinkFaults faults;
    std::vector<std::unique_ptr<Session>> sessions;
    uint32_t sessionsOpened = 0;
    bool once = false;
    bool ended = false;

    Session* sessionOf(transport::ConnectionHandle connection) {
        for (auto& session : sessions)
            if (session->client == connection) return session.get();
        return nullptr;
    }

    void step() {
        server.pump();
        for (transport::ConnectionHandle connection : server.clients) {
            if (server.isClosed(connection) || sessionOf(connection) != nullptr) continue;
            sessions.push_back(std::make_unique<Session>(server, log, pilots, faults, connection,
                                                         ++sessionsOpened));
            writeLine(log, "connected session=" + std::to_string(sessionsOpened));
            server.send(connection, sessionHelloMessage(kHelloToken));
        }
        if (cutRequested) {
            cutRequested = 0;
            for (auto& session : sessions)
                if (session->loggedIn && !server.isClosed(session->client))
                    session->cut("on the signal");
        }
        for (auto& session : sessions) {
            const uint32_t sentBefore = session->zoneUpdates.sent;
            session->zoneUpdates.sendDue(server);
            const uint32_t sent = session->zoneUpdates.sent;
            if (sent / kRangesEveryUpdates != sentBefore / kRangesEveryUpdates)
                session->note(contactRangesLine(session->zoneUpdates.motion, sent - 1,
                                                session->zoneUpdates.ownX,
                                                session->zoneUpdates.ownY));
            session->heldOpen.resendSome(server, session->client);
            if (session->cutDue && std::chrono::steady_clock::now() >= *session->cutDue) {
                session->cutDue.reset();
                session->cut("in the zone");
            }
        }
        for (const transport::Message& message : server.received)
            if (Session* session = sessionOf(message.connection)) session->handle(message);
        // Served messages are not kept: a stand-in that runs for hours would fill up with them.
        server.received.clear();
        std::erase_if(sessions, [this](const std::unique_ptr<Session>& session) {
            if (!server.isClosed(session->client)) return false;
            writeLine(log, "disconnected session=" + std::to_string(session->number));
            if (once && session->loggedIn) ended = true;
            // Ends the transport's record of a connection the client closed.
            transport::closeConnection(server.sockets, session->client, 0, "", false);
            std::erase(server.clients, session->client);
            std::erase(server.closedClients, session->client);
            return true;
        });
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::optional<FakeServerOptions> options = parseFakeServerOptions(argc, argv);
    if (!options) {
        std::fputs(kFakeServerUsage, stderr);
        std::fputs(kLinkFaultsUsage, stderr);
        return 2;
    }
    if (sodium_init() < 0) {
        std::fprintf(stderr, "libsodium could not be initialised\n");
        return 1;
    }
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    if (options->faults.cutOnSignal) std::signal(SIGUSR1, onCutSignal);
    StandIn standIn;
    standIn.once = options->once;
    standIn.faults = options->faults;
    if (!options->logFile.empty()) {
        standIn.log = std::fopen(options->logFile.c_str(), "w");
        if (!standIn.log) {
            std::fprintf(stderr, "cannot write %s\n", options->logFile.c_str());
            return 2;
        }
    }
    transport::KeyPair key;
    if (options->keyFile.empty() ? !transport::generateKeyPair(&key)
                                 : !loadOrMakeServerKey(options->keyFile, &key))
        return 2;
    std::string error;
    const bool started = standIn.server.start(&error, options->port, key);
    sodium_memzero(key.secretKey.data(), key.secretKey.size());
    if (!started) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("port=%u\nkey=%s\n", static_cast<unsigned>(standIn.server.port),
                standIn.server.publicKeyHex().c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "fake_game_server: serving on 127.0.0.1:%u until stopped\n",
                 static_cast<unsigned>(standIn.server.port));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options->seconds);
    while (!stopRequested && !standIn.ended &&
           (options->seconds == 0 || std::chrono::steady_clock::now() < deadline)) {
        standIn.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    writeLine(standIn.log, standIn.ended ? "ended" : "stopped");
    if (standIn.log) std::fclose(standIn.log);
    return 0;
}
