// What the tick does between server messages without a connection: the flight-input history,
// the smoothing of replicated pilots and ships, shot motion; and the sealed login record with
// the password buffer it reads from.

#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "net/login/password_text.h"
#include "net/login/sealed_login.h"
#include "net/receive/replica_motion.h"
#include "net/requests/flight_input_history.h"
#include "tests/support/game_server_fake.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Frames with unchanged controls and heading lengthen the newest run. 150 frames of 0.01 s give a
// run from 0 to 1.5; 100 more bring the clock to 2.5, so the two-second window moves the start to
// 0.5. An append returns false when it had to let input go.
TEST(FlightInputHistory, SteadyInputIsOneRunTrimmedToTwoSeconds) {
    FlightInputHistory history;
    resetInputHistory(history, 0);
    for (int i = 0; i < 150; ++i)
        EXPECT_TRUE(appendInputToHistory(history, 0.01, 0x101, 0.5f));
    ASSERT_EQ(history.runs.size(), 1u);
    EXPECT_NEAR(history.runs.front().start, 0.0, 1e-9);
    EXPECT_NEAR(history.runs.front().end, 1.5, 1e-9);
    // Frames 201 to 250 lie past two seconds. The check asks for 49 of these 50 because summing
    // 0.01 in floating point can shift the first cut by a frame.
    int trimmedFrames = 0;
    for (int i = 0; i < 100; ++i)
        trimmedFrames += appendInputToHistory(history, 0.01, 0x101, 0.5f) ? 0 : 1;
    ASSERT_EQ(history.runs.size(), 1u);
    EXPECT_NEAR(history.runs.front().start, 0.5, 1e-6);
    EXPECT_NEAR(history.trimmedUntil, 0.5, 1e-6);
    EXPECT_GE(trimmedFrames, 49);  // every frame past 2 s trims
}

TEST(FlightInputHistory, ChangesStartRunsAndTheRunCountIsCapped) {
    FlightInputHistory history;
    resetInputHistory(history, 7);
    EXPECT_EQ(history.baseSequence, 7u);
    ASSERT_EQ(history.ackTimes.size(), 1u);
    EXPECT_EQ(history.ackTimes.front().sequence, 7u);
    EXPECT_TRUE(appendInputToHistory(history, 0.0, 1, 0.0f));  // no time: no change
    EXPECT_TRUE(history.runs.empty());
    bool intact = true;
    // Alternating controls open a new run on each frame. 600 frames of 1 ms cover only 0.6 s, well
    // inside the two-second window, so the false result comes from the run cap. The call stands
    // left of && so that appending goes on after the first false.
    for (int i = 0; i < 600; ++i)
        intact = appendInputToHistory(history, 0.001, static_cast<uint32_t>(i & 1), 0.0f) && intact;
    EXPECT_FALSE(intact);
    EXPECT_EQ(history.runs.size(), kMaxInputRuns);
}

// The reset already leaves one entry, for base sequence 0, so 127 pending sequences fill the list
// to 128 without loss. Sequence 128 then pushes out the oldest entry, and false reports that loss.
// Each stamp is the input clock at the time of the move, here 0.25.
TEST(FlightInputHistory, PendingSequencesAreStampedAndCapped) {
    FlightInputHistory history;
    resetInputHistory(history, 0);
    appendInputToHistory(history, 0.25, 0, 0.0f);
    for (uint32_t s = 1; s <= 127; ++s)
        history.pendingSequences.push_back(s);
    EXPECT_TRUE(movePendingSequences(history));
    EXPECT_EQ(history.ackTimes.size(), 128u);
    EXPECT_EQ(history.ackTimes.back().clock, 0.25);
    history.pendingSequences.push_back(128);
    EXPECT_FALSE(movePendingSequences(history));
    EXPECT_EQ(history.ackTimes.size(), 128u);
    EXPECT_EQ(history.ackTimes.front().sequence, 1u);
}

// Byte offsets of the record: id 0, x 4, y 8, x velocity 12, flags 40. Byte 46 gets a marker that
// shows which copy of it survived the smoothing.
ReplicatedShip shipAt(uint32_t id, float x, float y, float vx, uint8_t flags) {
    ReplicatedShip ship{};
    std::memcpy(ship.data(), &id, 4);
    std::memcpy(ship.data() + 4, &x, 4);
    std::memcpy(ship.data() + 8, &y, 4);
    std::memcpy(ship.data() + 12, &vx, 4);
    ship[40] = flags;
    ship[46] = 0x46;
    return ship;
}

float f32At(std::span<const uint8_t> record, size_t at) {
    float v;
    std::memcpy(&v, record.data() + at, 4);
    return v;
}

// With equal flags the first ship closes the share k = 1 - exp(-0.2), about 0.181, of its 100-unit
// gap and lands near 18.1. The second ship's lowest flag bit went from 1 to 0, so it jumps
// straight to 100 and takes the new flags.
TEST(ReplicaMotion, ShipsGlideUnlessTheirFirstFlagToggles) {
    const ReplicaWrap wrap = replicaWrap(nullptr);
    const float dt = 1.0f / 60.0f;
    const float k = 1.0f - std::exp(-12.0f * dt);
    std::vector<ReplicatedShip> held = {shipAt(1, 0, 0, 0, 1), shipAt(2, 0, 0, 0, 1)};
    std::vector<ReplicatedShip> received = {shipAt(1, 100, 0, 0, 1), shipAt(2, 100, 0, 0, 0)};
    received[0][46] = 0x99;  // kept from the first copy
    smoothShips(held, received, wrap, dt, 0.0f);
    EXPECT_NEAR(f32At(held[0], 4), 100 * k, 1e-3);
    EXPECT_EQ(held[0][46], 0x46);
    EXPECT_EQ(f32At(held[1], 4), 100.0f);
    EXPECT_EQ(held[1][40], 0);
}

// A frame moves the received ship only for the part of dt that still fits below 0.35 s of age. At
// 100 units/s and dt 0.1, age 0 gives 10, age 0.3 leaves 0.05 s and gives 5, and from 0.35 on
// nothing moves.
TEST(ReplicaMotion, ReceivedShipsAreExtrapolatedAtMost035SecondsAfterASnapshot) {
    const ReplicaWrap wrap = replicaWrap(nullptr);
    struct Case {
        float age;
        float expectedX;
    };
    for (const Case c :
         {Case{0.0f, 10.0f}, Case{0.3f, 5.0f}, Case{0.35f, 0.0f}, Case{1.0f, 0.0f}}) {
        SCOPED_TRACE(c.age);
        std::vector<ReplicatedShip> held;
        std::vector<ReplicatedShip> received = {shipAt(1, 0, 0, 100, 0)};
        smoothShips(held, received, wrap, 0.1f, c.age);
        EXPECT_NEAR(f32At(received[0], 4), c.expectedX, 1e-4);
    }
}

TEST(ReplicaMotion, PositionsWrapAcrossTheZoneSeam) {
    const ReplicaWrap wrap = replicaWrap(nullptr);
    std::vector<ReplicatedShip> held = {shipAt(1, 2590, 0, 0, 0)};
    std::vector<ReplicatedShip> received = {shipAt(1, -2590, 0, 0, 0)};
    // Ten seconds make the blend factor 1 - exp(-120), which is 1 in float. With the edge at 2600
    // the short way is 20 units: 2590 goes to 2610, which wraps to -2590.
    smoothShips(held, received, wrap, 10.0f, 0.0f);  // closes the whole gap: across the seam
    EXPECT_NEAR(f32At(held[0], 4), -2590.0f, 1e-2);
    ZoneLayout open;
    open.flags = 0;
    EXPECT_EQ(wrapCoordinate(3000.0f, replicaWrap(&open).wrapX, 2600.0f), 3000.0f);
}

ZoneShot shotAt(float x, float vx, float life) {
    ZoneShot shot{};
    std::memcpy(shot.data() + 8, &x, 4);
    std::memcpy(shot.data() + 16, &vx, 4);
    std::memcpy(shot.data() + 24, &life, 4);
    return shot;
}

// A shot moves for the shorter of the frame and its remaining life: 900 units/s over 1/60 s is 15
// units, while 0.01 s of life allows only 9.
TEST(ReplicaMotion, ShotsFlyTheirLifeAndStopInBlockingAreas) {
    std::unordered_map<uint32_t, ShotTrailOffset> trails;
    std::vector<const ZoneRaster*> scratch;
    std::vector<ZoneShot> shots = {shotAt(0, 900, 1.0f), shotAt(0, 900, 0.01f)};
    moveShots(shots, trails, nullptr, 0, 1.0f / 60.0f, scratch);
    EXPECT_NEAR(f32At(shots[0], 8), 15.0f, 1e-3);
    EXPECT_NEAR(f32At(shots[0], 24), 1.0f - 1.0f / 60.0f, 1e-6);
    EXPECT_NEAR(f32At(shots[1], 8), 9.0f, 1e-3);  // flies only the life it had left
    EXPECT_LE(f32At(shots[1], 24), 0.0f);

    // The path from 0 to 15 meets the area placed at x 20, so life becomes exactly 0 instead of
    // shrinking by one frame.
    ZoneLayout layout;
    layout.areas.push_back({1, 0, 0, 20.0f, 0.0f, 5.0f, 8.0f, 0.0f});
    shots = {shotAt(0, 900, 1.0f)};
    moveShots(shots, trails, &layout, 0, 1.0f / 60.0f, scratch);
    EXPECT_EQ(f32At(shots[0], 24), 0.0f);
}

// Trails are keyed by shot id; no shot has id 6, so that entry goes. The other offset shrinks by
// exp(-20 * dt): 0.1 s turns 10 into about 1.35.
TEST(ReplicaMotion, TrailsOfGoneShotsAreDroppedAndTheRestDecay) {
    std::unordered_map<uint32_t, ShotTrailOffset> trails = {{5, {10, -10}}, {6, {1, 1}}};
    ZoneShot shot{};
    shot[0] = 5;
    decayShotTrails(trails, {shot}, 0.1f);
    ASSERT_EQ(trails.size(), 1u);
    EXPECT_NEAR(trails[5].x, 10 * std::exp(-2.0f), 1e-4);
}

class SealedLoginRecord : public ::testing::Test {
protected:
    transport::KeyPair key;
    std::vector<uint8_t> hello = sessionHelloMessage(42);
    SessionHelloImage helloImage{};
    void SetUp() override {
        ASSERT_TRUE(transport::generateKeyPair(&key));
        std::memcpy(helloImage.data(), hello.data(), helloImage.size());
    }
    // False means that either building or opening refused the record, without telling which. The
    // scratch object lets callers who need only the verdict pass no output.
    bool build(std::string_view name, std::string_view secret, uint8_t mode,
               OpenedLogin* opened = nullptr) {
        LoginRequestImage request{};
        ByteWriter head(request);
        writeMessageHeader(head, MessageType::LoginRequest);
        if (!buildSealedLoginRecord(helloImage, name, secret, mode, request, key.publicKey))
            return false;
        OpenedLogin scratch;
        return openSealedLogin(key, request, opened ? opened : &scratch);
    }
};

TEST_F(SealedLoginRecord, SecretsAndNamesFollowTheirModesRules) {
    // This text meets the length and character rules of passwords and passkeys alike, so the row
    // with mode 3 can fail only on its mode.
    const std::string hex(64, 'a');
    struct Case {
        std::string name;
        std::string secret;
        uint8_t mode;
        bool ok;
    };
    // Most rows sit right beside a limit: passwords of 9 and 10 or 128 and 129 characters,
    // passkeys of 63 and 64 digits, '~' as the last printable ASCII character, and 'g' as the
    // first letter past the hex digits.
    const Case cases[] = {
        {"ACE", std::string(9, 'p'), LoginModePassword, false},
        {"ACE", std::string(10, 'p'), LoginModePassword, true},
        {"ACE", std::string(128, '~'), LoginModeCreatePilot, true},
        {"ACE", std::string(129, 'p'), LoginModePassword, false},
        {"ACE", std::string(12, '\t'), LoginModePassword, false},
        {"ACE", std::string(64, 'F'), LoginModeDevicePasskey, true},
        {"ACE", std::string(63, 'f'), LoginModeDevicePasskey, false},
        {"ACE", std::string(64, 'g'), LoginModeDevicePasskey, false},
        {"ACE", hex, 3, false},
        {"ace", std::string(10, 'p'), LoginModePassword, false},
        {"", std::string(10, 'p'), LoginModePassword, false},
        {"ADMIN PILOT", std::string(10, 'p'), LoginModePassword, false},
        {std::string(20, 'A'), std::string(10, 'p'), LoginModePassword, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " / " + c.secret);
        EXPECT_EQ(build(c.name, c.secret, c.mode), c.ok);
    }
}

TEST_F(SealedLoginRecord, TheServerOpensTheHelloFieldsModeNameAndSecret) {
    OpenedLogin opened;
    ASSERT_TRUE(build("NOVA_9", "a password!", LoginModeCreatePilot, &opened));
    EXPECT_EQ(opened.requestToken, 42u);
    EXPECT_EQ(0, std::memcmp(opened.helloFields.data(), hello.data() + 8, 36));
    EXPECT_EQ(opened.mode, LoginModeCreatePilot);
    EXPECT_EQ(opened.name, "NOVA_9");
    EXPECT_EQ(opened.secret, "a password!");

    std::array<uint8_t, 32> passkey{};
    passkey[0] = 0xAB;
    passkey[31] = 0x01;
    std::array<char, 65> text;
    formatPasskeyHex(passkey, text);
    EXPECT_EQ(std::string(text.data()),
              "ab000000000000000000000000000000000000000000000000000000000000"
              "01");
}

TEST(PasswordText, KeepsAtMost128CharactersAndWipesWhatItDrops) {
    PasswordText password;
    for (int i = 0; i < 128; ++i)
        EXPECT_TRUE(password.append('x'));
    EXPECT_FALSE(password.append('y'));
    EXPECT_EQ(password.size(), 128u);
    password.eraseLast();
    EXPECT_EQ(password.view(), std::string(127, 'x'));
    // The buffer is read directly because view() ends at the current size and would not show a
    // character left behind it.
    EXPECT_EQ(password.bytes[127], 0);
    password.clear();
    EXPECT_TRUE(password.empty());
    EXPECT_TRUE(
        std::all_of(password.bytes.begin(), password.bytes.end(), [](char c) { return c == 0; }));
}

}  // namespace
}  // namespace halcyra
