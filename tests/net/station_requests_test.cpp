// The casino, hangar, squad, mode, escort lobby and logout requests as the game server receives
// them over loopback: exact bytes of what is sent, refusals that send nothing, the counters each
// kind moves, and the state a sent request resets.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "net/messages/casino_table.h"
#include "net/requests/station_requests.h"
#include "rules/ship_record.h"
#include "tests/rules/test_ships.h"
#include "tests/support/sender_link.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;
using T = MessageType;

using StationSenders = SenderLink;

// The fields follow the argument order of sendStationRequest, with `c` after the amount. In the
// message `c` comes before it, at byte 15 against 16, so the rows below must not be read as byte
// order.
struct StationCase {
    const char* what;
    uint8_t code, a, b;
    uint32_t amount;
    uint8_t c;
    KenoPicks picks;
    uint8_t pickCount;
    bool sent;
};

// Gives the 52 bytes expected while no casino table is held. Everything from byte 31 on stays
// zero, because that is where the values echoed from a held table go.
MessageBuilder stationImage(uint32_t sequence, const StationCase& k) {
    MessageBuilder m(T::StationRequest, 52);
    m.u32(8, sequence).u8(12, k.code).u8(13, k.a).u8(14, k.b).u8(15, k.c).u32(16, k.amount);
    m.u8(20, k.pickCount).raw(21, k.picks);
    return m;
}

// The sequence is taken before the arguments are judged, so each row moves the counter by one
// whether or not it is sent. The expected images therefore use `before + 1` and skip the numbers
// of refused rows.
TEST_F(StationSenders, CodesArgumentsAndTicketsFollowTheirRules) {
    const KenoPicks none{};
    // Limits are tried on both sides: a stake of 1000 passes and 1001 fails for a single pocket,
    // 10000 and 10001 for the outside bet, and a buy-in passes from 400 to 4000. Arguments a code
    // does not use must be zero. In the split that is sent, `b` 4 and `c` 1 reach bytes 14 and 15
    // unsorted.
    const std::vector<StationCase> cases = {
        {"enter the casino", 0, 0, 0, 1, 0, none, 0, true},
        {"take back a chip", 3, 0, 0, 0, 0, none, 0, true},
        {"take back a chip with A set", 3, 1, 0, 0, 0, none, 0, false},
        {"a code past the table", 17, 0, 0, 0, 0, none, 0, false},
        {"a pick byte on a plain code", 4, 0, 0, 0, 0, {0, 3}, 0, false},
        {"a pick count on a plain code", 4, 0, 0, 0, 0, none, 1, false},
        {"split named high first keeps the order", 2, 13, 4, 10, 1, none, 0, true},
        {"split of two far pockets", 2, 13, 4, 10, 9, none, 0, false},
        {"single pocket at its stake limit", 2, 0, 17, 1000, 0, none, 0, true},
        {"single pocket over its stake limit", 2, 0, 17, 1001, 0, none, 0, false},
        {"outside bet at its stake limit", 2, 1, 0, 10000, 0, none, 0, true},
        {"outside bet over its stake limit", 2, 1, 0, 10001, 0, none, 0, false},
        {"bet without a stake", 2, 1, 0, 0, 0, none, 0, false},
        {"keno with a repeated pick", 6, 0, 0, 5, 0, {5, 5, 7}, 3, false},
        {"keno with a pick past the count", 6, 0, 0, 5, 0, {5, 6, 7, 9}, 3, false},
        {"keno of three picks", 6, 0, 0, 1000, 0, {5, 6, 7}, 3, true},
        {"keno of ten picks", 6, 0, 0, 1, 0, {80, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10, true},
        {"keno with two picks", 6, 0, 0, 5, 0, {5, 6}, 2, false},
        {"keno with pick 81", 6, 0, 0, 5, 0, {5, 6, 81}, 3, false},
        {"keno over its stake limit", 6, 0, 0, 1001, 0, {5, 6, 7}, 3, false},
        {"hold'em buy-in 399", 7, 0, 0, 399, 0, none, 0, false},
        {"hold'em buy-in 400", 7, 0, 0, 400, 0, none, 0, true},
        {"hold'em buy-in 4000", 7, 0, 0, 4000, 0, none, 0, true},
        {"hold'em buy-in 4001", 7, 0, 0, 4001, 0, none, 0, false},
        {"raise of nothing", 11, 0, 0, 0, 0, none, 0, false},
        {"raise", 11, 0, 0, 250, 0, none, 0, true},
        {"derby bet with no race held", 13, 0, 3, 10, 0, none, 0, false},
    };
    std::vector<std::vector<uint8_t>> expected;
    for (const StationCase& k : cases) {
        const uint32_t before = counter(T::StationRequest);
        EXPECT_EQ(client.sendStationRequest(k.code, k.a, k.b, k.amount, k.c, k.picks, k.pickCount),
                  k.sent)
            << k.what;
        EXPECT_EQ(counter(T::StationRequest), before + 1) << k.what;
        if (k.sent) expected.push_back(stationImage(before + 1, k).bytes);
    }
    EXPECT_EQ(receivedOf(T::StationRequest), expected);
}

// A table as the server would send it, with the fields a station request echoes.
void holdTable(NetworkClientAccess::State& net, uint32_t raceId, uint8_t holdemPhase) {
    // Each call replaces the whole held table, so a second call with another race id or phase
    // leaves nothing of the first. The offsets are those of the table message; the same values
    // come back in a station request at 31 (from 921), 35 (from 949), 43 (from 929) and 44 (from
    // 935).
    MessageBuilder table(T::CasinoTableState, kCasinoTableSize);
    table.u32(921, 0x11223344).u8(929, holdemPhase).u64(935, 0x0102030405060708ull);
    table.u32(949, raceId);
    std::memcpy(net.casinoState.receivedCasinoTable.data(), table.bytes.data(), kCasinoTableSize);
    // This number is not part of the table. It is read from the start of the stored keno ticket
    // and echoed at byte 39.
    const uint32_t kenoGame = 0x55667788;
    std::memcpy(net.casinoState.kenoDraw.ticket.data(), &kenoGame, 4);
    net.casinoTablePresent = 1;
}

// Six requests are made and two arrive. A derby bet needs a race id other than 0, `a` equal to 0
// and `b` no higher than 35; code 9 is refused in phase 6 and accepted in phase 5. The refused
// ones still count, so the two messages carry sequences 3 and 6.
TEST_F(StationSenders, EchoesComeFromTheHeldTableAndGateDerbyAndHoldem) {
    const KenoPicks none{};
    holdTable(net, 0, 2);
    EXPECT_FALSE(client.sendStationRequest(13, 0, 3, 10, 0, none, 0));  // race id echo 0
    holdTable(net, 77, 6);
    EXPECT_FALSE(client.sendStationRequest(9, 0, 0, 0, 0, none, 0));  // hold'em phase 6
    EXPECT_TRUE(client.sendStationRequest(13, 0, 35, 1000, 0, none, 0));
    EXPECT_FALSE(client.sendStationRequest(13, 0, 36, 10, 0, none, 0));
    EXPECT_FALSE(client.sendStationRequest(13, 1, 3, 10, 0, none, 0));
    holdTable(net, 77, 5);
    EXPECT_TRUE(client.sendStationRequest(9, 0, 0, 0, 0, none, 0));
    EXPECT_EQ(counter(T::StationRequest), 6u);

    MessageBuilder derby(T::StationRequest, 52);
    derby.u32(8, 3).u8(12, 13).u8(14, 35).u32(16, 1000);
    derby.u32(31, 0x11223344).u32(35, 77).u32(39, 0x55667788).u8(43, 6);
    derby.u64(44, 0x0102030405060708ull);
    // Starts from the derby bytes because both requests echo the same table values. Only the
    // sequence, the code, the arguments and the phase differ, the phase because the table was
    // replaced between the two sends.
    MessageBuilder fold = derby;
    fold.u32(8, 6).u8(12, 9).u8(14, 0).u32(16, 0).u8(43, 5);
    EXPECT_EQ(receivedOf(T::StationRequest),
              (std::vector<std::vector<uint8_t>>{derby.bytes, fold.bytes}));
}

// A sent keno ticket stores its own sequence number as the pending request and leaves the table
// alone. Codes 0 and 1 clear the table, both bet lists and the pending number.
TEST_F(StationSenders, ATicketIsPendingAndEnteringOrLeavingEmptiesTheTable) {
    holdTable(net, 77, 0);
    net.casinoWagers.resize(2);
    net.rouletteBets.resize(3);
    net.casinoState.kenoDraw.drawSpeed = 3;
    ASSERT_TRUE(client.sendStationRequest(6, 0, 0, 10, 0, KenoPicks{4, 5, 6}, 3));
    EXPECT_EQ(net.casinoState.pendingCasinoRequest, counter(T::StationRequest));
    EXPECT_EQ(net.casinoTablePresent, 1);

    // The table and the wagers are filled again for each code. The roulette bets and the pending
    // number were set once above the loop, so it is the pass with code 0 that shows them being
    // cleared.
    for (uint8_t code : {uint8_t{0}, uint8_t{1}}) {
        holdTable(net, 77, 0);
        net.casinoWagers.resize(2);
        ASSERT_TRUE(client.sendStationRequest(code, 0, 0, 1, 0, KenoPicks{}, 0));
        EXPECT_EQ(net.casinoTablePresent, 0);
        EXPECT_TRUE(net.casinoWagers.empty());
        EXPECT_TRUE(net.rouletteBets.empty());
        EXPECT_EQ(net.casinoState.pendingCasinoRequest, 0u);
        // The table goes back to the default image of its message type, not simply to zero bytes,
        // so code that reads it later still finds a well-formed message.
        EXPECT_EQ(net.casinoState.receivedCasinoTable, defaultMessageImage<T::CasinoTableState>());
        EXPECT_EQ(net.casinoState.kenoDraw.drawSpeed, 3) << "the pilot's draw speed stays";
    }
}

// The order of the checks shows in the counter. The connection state is tested before a sequence
// is taken, so a request made while login is required leaves the counter at 0; a missing
// connection is noticed only on sending, when the number is already used.
TEST_F(StationSenders, OfflineNothingMovesAndWithoutAConnectionOnlyTheCounter) {
    const KenoPicks none{};
    net.connectionState = ConnectionState::LoginRequired;
    EXPECT_FALSE(client.sendStationRequest(3, 0, 0, 0, 0, none, 0));
    EXPECT_EQ(counter(T::StationRequest), 0u);
    net.connectionState = ConnectionState::NetOnline;
    // The handle is kept and put back before the receiving side is read, so the empty result is
    // checked with the link in place again.
    const uint32_t connection = net.connection;
    net.connection = 0;
    EXPECT_FALSE(client.sendStationRequest(3, 0, 0, 0, 0, none, 0));
    EXPECT_EQ(counter(T::StationRequest), 1u);
    net.connection = connection;
    EXPECT_TRUE(receivedOf(T::StationRequest).empty());
}

TEST(KenoTicket, CountsPicksAndTrailingZeros) {
    struct Case {
        KenoPicks picks;
        uint8_t count;
        bool valid;
    };
    // A ticket is valid with 3 to 10 picks, each from 1 to 80 and none repeated, and with zeros in
    // every slot after the count. {1, 2, 3, 0, 0, 0, 0, 0, 0, 9} with count 3 fails only because
    // of the 9 in the last slot.
    const std::vector<Case> cases = {
        {{1, 2, 3}, 3, true},        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, true},
        {{1, 2, 3}, 11, false},      {{0, 2, 3}, 3, false},
        {{1, 2, 1}, 3, false},       {{1, 2, 3, 0, 0, 0, 0, 0, 0, 9}, 3, false},
        {{80, 79, 78, 77}, 4, true}, {{1, 2}, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isValidKenoTicket(c.picks, c.count), c.valid)
            << int(c.count) << " picks starting " << int(c.picks[0]);
}

// The time left in the current step is scaled to the new speed, not restarted. Speeds outside 1 to
// 3 are ignored, so a draw in progress keeps both its speed and its timer.
TEST(KenoDrawSpeed, KeepsTheFractionOfTheStepLeftAndIgnoresOtherSpeeds) {
    NetworkClient client;
    auto& net = NetworkClientAccess::state(client);
    double now = 100.0;
    static double* clock = nullptr;
    // The lambda can use a static pointer without capturing anything, so it would also fit where a
    // plain function pointer is wanted. The address is assigned apart from the declaration because
    // a static is initialised only once, while `now` is a new variable on each run.
    clock = &now;
    net.casinoClock = [] { return *clock; };
    KenoDraw& draw = net.casinoState.kenoDraw;
    draw.drawSpeed = 1;
    draw.drawing = 1;
    draw.numbersShown = 0;
    draw.stepTimer = 0.5f;  // a whole first step at speed 1
    draw.lastAdvanceTime = now;
    // The timer still holds its value from lastAdvanceTime, so the elapsed time has to be taken
    // off first: 0.5 - 0.25 leaves 0.25, which is half of the old step, and half of the new 0.125
    // step is 0.0625.
    now += 0.25;  // half of it has passed
    client.setKenoDrawSpeed(3);
    EXPECT_EQ(draw.drawSpeed, 3);
    EXPECT_NEAR(draw.stepTimer, 0.0625f, 1e-6);  // half of the 0.125 s step at speed 3
    client.setKenoDrawSpeed(0);
    client.setKenoDrawSpeed(4);
    EXPECT_EQ(draw.drawSpeed, 3);

    // With no draw running there is no step to scale. The speed is still stored for the next draw,
    // and the timer must stay at 0.
    draw.drawing = 0;
    draw.stepTimer = 0;
    client.setKenoDrawSpeed(2);
    EXPECT_EQ(draw.drawSpeed, 2);
    EXPECT_EQ(draw.stepTimer, 0.0f);
}

// The record is validated before a sequence is taken, so a broken one leaves the counter at 1. The
// acknowledgement has no sequence at all: its eight-byte token follows the head directly, and a
// token of 0 is refused.
TEST_F(StationSenders, HangarStoreSendsTheRecordAndAcksNeedAToken) {
    const ShipRecord ship = validShip(3);
    ASSERT_TRUE(ship.isValid());
    const uint32_t id = client.sendHangarStore(ship);
    EXPECT_EQ(id, 1u);
    ShipRecord broken = ship;
    broken.cargoCount = 200;
    EXPECT_EQ(client.sendHangarStore(broken), 0u);
    EXPECT_EQ(counter(T::HangarStoreShip), 1u) << "a refused record takes no sequence";

    EXPECT_FALSE(client.sendShipRecordAck(0));
    EXPECT_TRUE(client.sendShipRecordAck(0x8877665544332211ull));

    MessageBuilder store(T::HangarStoreShip, 1390);
    store.u32(8, 1).raw(kHangarStoreShipShipOffset, encodeShipRecord(ship));
    EXPECT_EQ(receivedOf(T::HangarStoreShip), std::vector<std::vector<uint8_t>>{store.bytes});
    MessageBuilder ack(T::ShipRecordAck, 16);
    ack.u64(8, 0x8877665544332211ull);
    EXPECT_EQ(receivedOf(T::ShipRecordAck), std::vector<std::vector<uint8_t>>{ack.bytes});
}

// Each row wraps one sender call in a function, so a single loop can compare the result, the
// counter and the body of three message types.
TEST_F(StationSenders, SquadEscortAndModeRequestsCarryTheirBytes) {
    struct Case {
        const char* what;
        std::function<bool()> send;
        MessageType type;
        bool sent;
        std::vector<uint8_t> bytes;  // the body after the sequence
    };
    // Numbers are little-endian, so squad 9999 is 0x0F, 0x27; the four bytes after it are not an
    // argument of the call. A lobby update has five bytes: the ready value, which kind of update
    // it is (0, 1 or 2), two choices and the option, with 255 in the places that kind does not
    // use. 255 is also accepted as a choice, while 3 is not.
    const std::vector<Case> cases = {
        {"join squad 9999",
         [&] { return client.sendSquadChange(9999); },
         T::SquadChange,
         true,
         {0x0F, 0x27, 0x0D, 0x0C, 0x0B, 0x0A}},
        {"squad 10000", [&] { return client.sendSquadChange(10000); }, T::SquadChange, false, {}},
        {"ready with any value",
         [&] { return client.setEscortReady(7); },
         T::EscortLobbyUpdate,
         true,
         {7, 0, 255, 255, 255}},
        {"choices",
         [&] { return client.setEscortLobbyChoices(2, 255); },
         T::EscortLobbyUpdate,
         true,
         {0, 1, 2, 255, 255}},
        {"choice 3",
         [&] { return client.setEscortLobbyChoices(3, 0); },
         T::EscortLobbyUpdate,
         false,
         {}},
        {"option",
         [&] { return client.setEscortLobbyOption(1); },
         T::EscortLobbyUpdate,
         true,
         {0, 2, 255, 255, 1}},
        {"option 254",
         [&] { return client.setEscortLobbyOption(254); },
         T::EscortLobbyUpdate,
         false,
         {}},
        {"mode 3", [&] { return client.requestMode(3); }, T::ModeRequest, false, {}},
    };
    // Received messages are read back by type, and each type has its own counter, so the expected
    // ones are grouped the same way.
    std::map<MessageType, std::vector<std::vector<uint8_t>>> expected;
    for (const Case& c : cases) {
        const uint32_t before = counter(c.type);
        EXPECT_EQ(c.send(), c.sent) << c.what;
        // Squad changes take a sequence only when sent; lobby and mode requests always do.
        const uint32_t moved = c.sent || c.type != T::SquadChange ? 1 : 0;
        EXPECT_EQ(counter(c.type), before + moved) << c.what;
        if (!c.sent) continue;
        MessageBuilder m(c.type, kMessageHeaderSize + 4 + c.bytes.size());
        m.u32(8, before + 1).raw(12, c.bytes);
        expected[c.type].push_back(m.bytes);
    }
    for (auto& [type, messages] : expected)
        EXPECT_EQ(receivedOf(type), messages) << static_cast<int>(type);
    // The loop above visits only types with something sent. The mode request was refused and has
    // no entry in the map, so its silence needs a check of its own.
    EXPECT_TRUE(receivedOf(T::ModeRequest).empty());
}

// Everything tied to the zone is given a value other than its cleared one first, so that each
// check afterwards shows a real reset. Keep both halves in step when zone state is added.
TEST_F(StationSenders, ASentModeRequestForgetsTheZoneUntilTheNextEntry) {
    net.escortLobbyPresent = net.escortMissionPresent = 1;
    net.escortLobbyMembers.resize(2);
    net.pendingInstanceId = 9;
    net.zoneLayoutPresent = net.layoutAcknowledged = net.baselineApplied = 1;
    net.baselineAcknowledged = net.zoneFeaturePresent = net.ownPilotStatePending = 1;
    net.layoutTransferId = 4;
    net.baselineHash = 5;
    net.zonePilots.resize(3);
    net.zoneShips.resize(3);
    net.sensorContacts.resize(1);
    net.sentFlightInputs.resize(2);
    net.navigationState[20] = 1;
    net.entitySequences.floorTicks.fill(9);

    ASSERT_TRUE(client.requestMode(2));
    EXPECT_EQ(net.zoneActive, 0);
    EXPECT_EQ(net.zoneInstanceId, 0u);
    EXPECT_EQ(net.pendingInstanceId, 0u);
    EXPECT_EQ(net.escortLobbyPresent + net.escortMissionPresent, 0);
    EXPECT_TRUE(net.escortLobbyMembers.empty());
    // The flags are never negative, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(net.zoneLayoutPresent + net.layoutAcknowledged + net.baselineApplied +
                  net.baselineAcknowledged + net.zoneFeaturePresent + net.ownPilotStatePending,
              0);
    EXPECT_EQ(net.layoutTransferId, 0u);
    EXPECT_EQ(net.baselineHash, 0u);
    EXPECT_TRUE(net.zonePilots.empty() && net.zoneShips.empty() && net.sensorContacts.empty());
    EXPECT_TRUE(net.sentFlightInputs.empty());
    // The navigation state returns to its message default rather than to plain zeros, as the
    // casino table does on entering or leaving.
    EXPECT_EQ(net.navigationState, defaultMessageImage<T::NavigationState>());
    EXPECT_EQ(net.entitySequences.floorTicks[0], 0u);

    // Zone-bound requests now wait for the next zone; the others still go.
    MarketOrderImage order = defaultMessageImage<T::MarketOrder>();
    EXPECT_EQ(client.sendMarketOrder(order), 0u);
    EXPECT_FALSE(client.sendLogoutRequest(1, AutopilotStateBytes{}));
    EXPECT_FALSE(client.sendStarbaseTransaction(8, 0, 0, "", 0));
    EXPECT_TRUE(client.sendSquadChange(3));

    MessageBuilder mode(T::ModeRequest, 13);
    mode.u32(8, 1).u8(12, 2);
    EXPECT_EQ(receivedOf(T::ModeRequest), std::vector<std::vector<uint8_t>>{mode.bytes});
}

// Only the active zone decides here. Codes 1 and 7 both pass, the first payload byte is sent as it
// stands, and the refusal without a zone takes no sequence, so the counter stays at 2.
TEST_F(StationSenders, LogoutNeedsAnActiveZoneAndCarriesThePayloadAsGiven) {
    AutopilotStateBytes payload{};
    const float cruise = 40.0f;
    std::memcpy(payload.data() + kAutopilotCruiseOffset, &cruise, 4);
    payload[0] = 9;  // not range-tested
    EXPECT_TRUE(client.sendLogoutRequest(1, payload));
    EXPECT_TRUE(client.sendLogoutRequest(7, payload));
    net.zoneActive = 0;
    EXPECT_FALSE(client.sendLogoutRequest(2, payload));
    EXPECT_EQ(counter(T::LogoutRequest), 2u);

    std::vector<std::vector<uint8_t>> expected;
    for (uint8_t code : {uint8_t{1}, uint8_t{7}}) {
        MessageBuilder m(T::LogoutRequest, 52);
        // The zone instance at byte 12 is not passed by the caller; the client adds it from its
        // own state. The two codes were sent in this order, which gives sequences 1 and 2.
        m.u32(8, code == 1 ? 1 : 2).u32(12, kSenderZoneInstance).u8(16, code).raw(17, payload);
        expected.push_back(m.bytes);
    }
    EXPECT_EQ(receivedOf(T::LogoutRequest), expected);
}

TEST(LogoutRequest, WithoutAConnectionIsNotAccepted) {
    NetworkClient client;
    auto& net = NetworkClientAccess::state(client);
    net.connectionState = ConnectionState::NetOnline;
    // An active zone is set so that the missing connection is the only reason left to fail. As
    // with the pilot flags, the sequence has been used by then.
    net.zoneActive = 1;
    EXPECT_FALSE(client.sendLogoutRequest(0, AutopilotStateBytes{}));
    EXPECT_EQ(*net.requestCounter(MessageType::LogoutRequest), 1u);
}

}  // namespace
}  // namespace halcyra
