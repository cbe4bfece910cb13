/*
 * Runs networkStep on a client without a server, with the network client's state set by hand, and
 * checks what it makes of logins, ship records, hangar stores, link quality, mode changes and
 * effects. Tests write connection state and message queues through StepClient's net, call step and
 * read the GameClient fields. State carries over between steps, and several rules need a first
 * sighting before they react to a change, so the order of steps within a test matters. Three tests
 * near the end call abortZoneTransfer, bookmarkSaveStatusText and buildOwnShipStatus directly.
 */
#include "sim/events/network_step.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <string_view>

#include <cstring>
#include <filesystem>
#include <string>

#include "client/game_client.h"
#include "shell/passkey_file.h"
#include "sim/events/bookmark_save_status.h"
#include "sim/events/ship_record_ack.h"
#include "sim/travel/zone_transfer_abort.h"
#include "tests/support/message_builder.h"
#include "tests/support/network_client_access.h"
#include "tests/support/test_files.h"

namespace halcyra {
namespace {

namespace fs = std::filesystem;
using testing::MessageBuilder;
using Access = testing::NetworkClientAccess;

// The builder must hold at least as many bytes as the image, since the copy takes the image's full
// size from it without a check.
template <typename Image>
Image imageOf(const MessageBuilder& m) {
    Image image{};
    std::memcpy(image.data(), m.bytes.data(), image.size());
    return image;
}

// A headless client whose connection has been started, with the network client's state set
// the way the server's messages would leave it.
struct StepClient {
    GameClient client;
    // Bound to the state inside client, so client has to be declared first. A copied StepClient
    // would still refer to the original's network state.
    Access::State& net = Access::state(client.network);
    StepClient() { client.networkStarted = 1; }
    // Logged in and in the world.
    void inWorld() {
        net.connectionState = ConnectionState::NetOnline;
        client.frontEndState = 3;
        client.outOfWorld = 0;
    }
    void step(float dt) { networkStep(&client, dt, 0); }
};

// A folder of its own for one test, removed with the object. Process id and test name in the path
// keep tests running side by side apart, and clearing the folder first gets rid of leftovers under
// the same name. The session bus address is unset for the whole process and not put back.
class TempFolder {
public:
    TempFolder() {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        root_ = fs::temp_directory_path() /
                ("halcyra-netstep-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~TempFolder() { fs::remove_all(root_); }
    fs::path operator/(const char* name) const { return root_ / name; }

private:
    fs::path root_;
};

// Events that arrive early are taken off the queue without being applied, so they cannot go off
// later when the connection does start. The pending login is left as it is.
TEST(NetworkStep, NothingRunsBeforeTheConnectionStarts) {
    StepClient s;
    s.client.networkStarted = 0;
    s.net.destroyedObjects.push_back(EntityRemoval{});
    s.client.loginPending = 1;  // would be dropped by the login step on an offline link
    s.step(0.016f);
    EXPECT_TRUE(s.net.destroyedObjects.empty()) << "events are taken and dropped";
    EXPECT_TRUE(s.client.blastRings.empty());
    EXPECT_EQ(s.client.loginPending, 1);
}

// Result code 0 on an online link completes the login in one step: the client moves to state 3,
// the pending flags and the password are cleared, and the issued passkey goes to disk and into
// devicePasskey together with the pilot's name.
TEST(NetworkStep, VerifiedLoginIsCompletedOnce) {
    TempFolder folder;
    StepClient s;
    s.client.passkeyPath = folder / "device.passkey";
    s.client.settingsPath = folder / "settings.cfg";
    s.net.connectionState = ConnectionState::NetOnline;
    s.net.loginResultCode = 0;
    s.net.pilotName = "ACE PILOT";
    s.net.issuedDevicePasskey.fill(0x5A);
    s.net.issuedDevicePasskeyPresent = 1;
    s.client.loginPending = 1;
    s.client.passkeyLoginPending = 1;
    s.client.frontScreen = 1;
    for (char c : std::string_view("hunter2"))
        s.client.passwordText.append(c);
    s.client.passwordField.invalid = 1;

    s.step(0.016f);
    EXPECT_EQ(s.client.frontEndState, 3);
    EXPECT_EQ(s.client.loginMessage, "PILOT VERIFIED  ENTERING SYSTEM");
    EXPECT_EQ(s.client.savedPilotName, "ACE PILOT");
    EXPECT_EQ(s.client.loginPending, 0);
    EXPECT_EQ(s.client.passkeyLoginPending, 0);
    EXPECT_EQ(s.client.frontScreen, 0);
    EXPECT_TRUE(s.client.passwordText.empty());
    // Comparing the whole buffer proves that the typed characters are overwritten; a reset length
    // alone would leave them in memory.
    EXPECT_EQ(s.client.passwordText.bytes, (std::array<char, kMaxPasswordLength + 1>{}));
    EXPECT_EQ(s.client.passwordField.invalid, 0);
    EXPECT_EQ(s.client.devicePasskey.pilotName, "ACE PILOT");
    EXPECT_EQ(s.client.devicePasskey.passkey[0], 0x5A);
    EXPECT_EQ(s.net.issuedDevicePasskey, (std::array<uint8_t, kIssuedPasskeyBytes>{}))
        << "the network client's copy is wiped";
    EXPECT_TRUE(fs::exists(s.client.passkeyPath));
    EXPECT_NE(testing::readFile(s.client.settingsPath).find("ACE PILOT"), std::string::npos);

    DevicePasskey loaded;
    platform::ProtectKeyStore keys = passkeyKeyStore(s.client.passkeyPath);
    // The saved file has to load with the keyring switched off.
    keys.useKeyring = false;
    ASSERT_TRUE(loadDevicePasskey(s.client.passkeyPath, &loaded, keys));
    EXPECT_EQ(loaded.pilotName, "ACE PILOT");

    // The next frames are in the world: nothing of the login runs again.
    s.client.loginMessage = "SPACE CRAWL DEPLOYED";
    // If the login part ran again, it would put its own PILOT VERIFIED text over this message.
    s.step(0.016f);
    EXPECT_EQ(s.client.loginMessage, "SPACE CRAWL DEPLOYED");
}

// The issued passkey replaces the held one only if it could be saved. After a failure both name
// and bytes stay the old ones, so they still belong together.
TEST(NetworkStep, PasskeyThatCannotBeSavedLeavesTheHeldOne) {
    StepClient s;  // no per-user folder: nothing can be saved
    s.net.connectionState = ConnectionState::NetOnline;
    s.net.pilotName = "ACE PILOT";
    s.net.issuedDevicePasskey.fill(0x5A);
    s.net.issuedDevicePasskeyPresent = 1;
    s.client.devicePasskey.pilotName = "OLD PILOT";
    s.client.devicePasskey.passkey.fill(0x11);
    s.step(0.016f);
    EXPECT_EQ(s.client.frontEndState, 3) << "the login still succeeds";
    EXPECT_EQ(s.client.devicePasskey.pilotName, "OLD PILOT");
    EXPECT_EQ(s.client.devicePasskey.passkey[0], 0x11);
}

// Code 1 has two outcomes. With passkeyLoginPending set, the passkey itself was refused, so the
// file and the copy in memory both go and the pilot is asked for the password. Without it the same
// code marks the password field, as the next test shows.
TEST(NetworkStep, RefusedPasskeyIsDeleted) {
    TempFolder folder;
    StepClient s;
    s.client.passkeyPath = folder / "device.passkey";
    // The content is no real passkey; the test needs only a file that can disappear.
    testing::writeFile(s.client.passkeyPath, "sealed");
    s.client.devicePasskey.pilotName = "ACE PILOT";
    s.client.devicePasskey.passkey.fill(0x22);
    s.net.connectionState = ConnectionState::Authenticating;
    s.net.loginResultCode = 1;
    s.client.loginPending = 1;
    s.client.passkeyLoginPending = 1;
    s.step(0.016f);
    EXPECT_FALSE(fs::exists(s.client.passkeyPath));
    EXPECT_TRUE(s.client.devicePasskey.pilotName.empty());
    EXPECT_EQ(s.client.devicePasskey.passkey, (std::array<uint8_t, 32>{}));
    EXPECT_EQ(s.client.loginMessage, "PASSKEY REJECTED  ENTER YOUR PILOT PASSWORD");
    EXPECT_EQ(s.client.loginPending, 0);
    EXPECT_EQ(s.client.passkeyLoginPending, 0);
}

// While the link is authenticating, code 7 means no decision yet and keeps the login pending, 2
// and 3 point at the name and 1 at the password. With the link offline or only connecting, the
// same 7 ends the login with the interruption text.
TEST(NetworkStep, LoginResultsMarkTheForm) {
    struct Case {
        const char* what;
        ConnectionState state;
        uint8_t code;
        bool namePointed;      // name field marked and focused
        bool passwordPointed;  // password field marked and focused
        bool stillPending;
        const char* message;
    };
    const Case cases[] = {
        {"server still deciding", ConnectionState::Authenticating, 7, false, false, true, ""},
        {"unknown pilot", ConnectionState::Authenticating, 2, true, false, false, ""},
        {"name taken", ConnectionState::Authenticating, 3, true, false, false, ""},
        {"wrong password", ConnectionState::Authenticating, 1, false, true, false, ""},
        {"connection dropped", ConnectionState::NetOffline, 7, false, false, false,
         "PILOT CONNECTION INTERRUPTED · RETRY WHEN SERVER IS READY"},
        {"still connecting", ConnectionState::NetConnecting, 7, false, false, false,
         "PILOT CONNECTION INTERRUPTED · RETRY WHEN SERVER IS READY"},
    };
    for (const Case& c : cases) {
        StepClient s;
        s.net.connectionState = c.state;
        s.net.loginResultCode = c.code;
        s.client.loginPending = 1;
        s.client.frontEndState = 1;
        // Focus starts on the password, so the name cases show that the step moves it.
        s.client.passwordField.focused = 1;
        s.step(0.016f);
        EXPECT_EQ(s.client.pilotNameField.invalid == 1 && s.client.pilotNameField.focused == 1,
                  c.namePointed)
            << c.what;
        EXPECT_EQ(s.client.passwordField.invalid == 1 && s.client.passwordField.focused == 1,
                  c.passwordPointed)
            << c.what;
        EXPECT_EQ(s.client.loginPending == 1, c.stillPending) << c.what;
        EXPECT_EQ(s.client.loginMessage, c.message) << c.what;
    }
    // The server's status text replaces the message line.
    StepClient s;
    s.net.connectionState = ConnectionState::Authenticating;
    s.net.loginResultCode = 2;
    s.net.loginStatusText = "UNKNOWN PILOT";
    s.client.loginPending = 1;
    s.step(0.016f);
    EXPECT_EQ(s.client.loginMessage, "UNKNOWN PILOT");
}

// Writes the token into bytes 8 to 15, lowest byte first: 0x1234 puts 0x34 in byte 8 and 0x12 in
// byte 9.
ShipRecordUpdateMessage shipRecordUpdate(uint64_t token) {
    ShipRecordUpdateMessage update = defaultMessageImage<MessageType::ShipRecordUpdate>();
    for (size_t i = 0; i < 8; ++i)
        update[8 + i] = static_cast<uint8_t>(token >> (8 * i));
    return update;
}

// An update's token is held together with the snapshot sequence known at that moment, and the
// acknowledgement goes out again on a timer. Two things together end it: an acknowledgement was
// sent, and a snapshot newer than the noted sequence has come. Either one alone leaves the token
// pending.
TEST(NetworkStep, ShipRecordAcknowledgementIsResentUntilANewerSnapshot) {
    StepClient s;
    s.inWorld();
    s.net.lastSnapshotSequence = 40;
    s.net.shipRecordUpdates.push_back(shipRecordUpdate(0xABCDEF));
    s.step(0.016f);
    EXPECT_EQ(s.client.pendingShipRecordAck, 0xABCDEFu);
    EXPECT_EQ(s.client.shipRecordAckSequence, 40u);
    EXPECT_EQ(s.client.noticeText, "PILOT UPLINK · SHIP RESTORED");
    // Sent on the first step: the timer restarted.
    EXPECT_FLOAT_EQ(s.client.shipRecordAckTimer, kShipRecordAckResendSeconds);
    s.step(0.5f);
    // The interval is 0.75 s: after 0.5 s a quarter second is left, and the next step uses it up
    // and restarts the timer.
    EXPECT_FLOAT_EQ(s.client.shipRecordAckTimer, 0.25f);
    s.step(0.25f);
    EXPECT_FLOAT_EQ(s.client.shipRecordAckTimer, kShipRecordAckResendSeconds) << "resent";

    // A newer snapshot before anything was sent does not end it...
    s.net.lastSnapshotSequence = 41;
    s.step(0.1f);
    EXPECT_EQ(s.client.pendingShipRecordAck, 0xABCDEFu);
    // ... a newer update restarts it with its own token ...
    s.net.shipRecordUpdates.push_back(shipRecordUpdate(0x1234));
    s.step(0.1f);
    EXPECT_EQ(s.client.pendingShipRecordAck, 0x1234u);
    EXPECT_EQ(s.client.shipRecordAckSequence, 41u);
    // ... and once one went out, the next newer snapshot completes it.
    s.client.shipRecordAckSent = 1;
    // Sequence 41 was current when token 0x1234 arrived, so it does not count as newer; 42 does.
    s.step(0.1f);
    EXPECT_EQ(s.client.pendingShipRecordAck, 0x1234u) << "no newer snapshot yet";
    s.net.lastSnapshotSequence = 42;
    s.step(0.1f);
    EXPECT_EQ(s.client.pendingShipRecordAck, 0u);
    EXPECT_EQ(s.client.shipRecordAckSent, 0);
}

// A store fails when its timer reaches 0, as 0.2 minus 0.2 does, or as soon as the link is gone,
// however much time is left. Failing also cancels the wish to exit, so the client does not leave
// by itself with an unsaved ship.
TEST(NetworkStep, HangarStoreTimesOut) {
    struct Case {
        const char* what;
        bool online;
        float timer;
        float dt;
        bool failed;
    };
    const Case cases[] = {
        {"answer still awaited", true, 0.2f, 0.1f, false},
        {"timer ran out", true, 0.2f, 0.2f, true},
        {"link gone", false, 5.0f, 0.016f, true},
    };
    for (const Case& c : cases) {
        StepClient s;
        s.inWorld();
        if (!c.online) s.net.connectionState = ConnectionState::NetOffline;
        s.client.hangarStoreInFlight = 1;
        s.client.hangarStoreRequestId = 9;
        s.client.hangarStoreTimer = c.timer;
        s.client.exitAfterHangarStore = 1;
        s.step(c.dt);
        EXPECT_EQ(s.client.hangarStoreFailed == 1, c.failed) << c.what;
        EXPECT_EQ(s.client.hangarStoreInFlight == 0, c.failed) << c.what;
        EXPECT_EQ(s.client.exitAfterHangarStore == 0, c.failed) << c.what;
        EXPECT_EQ(s.client.noticeText == "HANGAR SAVE NOT CONFIRMED  X EXITS WITHOUT SAVING",
                  c.failed)
            << c.what;
    }
}

// The request id is at 8, a 64-bit value that this helper makes non-zero only on success at 12,
// the code at 20 and the text at 21.
HangarStoreResultMessage hangarResult(uint32_t id, uint8_t code, const char* text) {
    MessageBuilder m(MessageType::HangarStoreResult, 86);
    m.u32(8, id).u64(12, code == 0 ? 77 : 0).u8(20, code).text(21, text);
    return imageOf<HangarStoreResultMessage>(m);
}

// Only the answer to request 9 counts; one for 8 leaves the store in flight. Code 0 confirms, and
// if a retry is already scheduled, the retry and the exit wish survive, since another store is
// still to come. Code 2 asks to wait: a silent store schedules a retry for it, while a store that
// is not silent fails as if refused.
TEST(NetworkStep, HangarStoreResults) {
    struct Case {
        const char* what;
        uint32_t id;
        uint8_t code;
        bool silent;
        bool retry;
        bool inFlight, failed, confirmed, retryAfter, exitWishKept;
        float delay;
        const char* notice;
    };
    const Case cases[] = {
        {"stored", 9, 0, false, false, false, false, true, false, false, 1.05f,
         "SHIP SECURED IN HANGAR"},
        {"stored silently", 9, 0, true, false, false, false, true, false, false, 1.05f, ""},
        {"stored with a retry scheduled", 9, 0, false, true, false, false, true, true, true, 1.05f,
         "SHIP SECURED IN HANGAR"},
        {"silent store asked to wait", 9, 2, true, false, false, false, false, true, false, 1.05f,
         ""},
        {"store asked to wait", 9, 2, false, false, false, true, false, false, false, 0.0f,
         "HANGAR BUSY"},
        {"refused", 9, 1, false, false, false, true, false, false, false, 0.0f, "HANGAR BUSY"},
        {"another request's answer", 8, 0, false, false, true, false, false, false, true, 0.0f, ""},
    };
    for (const Case& c : cases) {
        StepClient s;
        s.inWorld();
        s.client.hangarStoreInFlight = 1;
        s.client.hangarStoreRequestId = 9;
        s.client.hangarStoreTimer = 5.0f;
        s.client.hangarStoreSilent = c.silent;
        s.client.hangarStoreRetry = c.retry;
        s.client.exitAfterHangarStore = 1;
        // The text is the same in every case, so the notices show when the server's words are used
        // and when the client's own.
        s.net.hangarStoreResults.push_back(hangarResult(c.id, c.code, "HANGAR BUSY"));
        // No time passes in this step, so the delay it sets can be read at its full 1.05 s.
        s.step(0.0f);
        EXPECT_EQ(s.client.hangarStoreInFlight == 1, c.inFlight) << c.what;
        EXPECT_EQ(s.client.hangarStoreFailed == 1, c.failed) << c.what;
        EXPECT_EQ(s.client.hangarStoreConfirmed == 1, c.confirmed) << c.what;
        EXPECT_EQ(s.client.hangarStoreRetry == 1, c.retryAfter) << c.what;
        EXPECT_EQ(s.client.exitAfterHangarStore == 1, c.exitWishKept) << c.what;
        EXPECT_FLOAT_EQ(s.client.hangarStoreDelay, c.delay) << c.what;
        EXPECT_EQ(s.client.noticeText, c.notice) << c.what;
    }
}

// The sign-out flag is the visible sign that the store request went ahead. The delay has 0.05 s
// left after the first step and runs out in the second.
TEST(NetworkStep, SilentStoreIsSentAgainAfterItsDelay) {
    StepClient s;
    s.inWorld();
    s.client.docked = 1;
    s.client.hangarStoreRetry = 1;
    s.client.hangarStoreDelay = 1.05f;
    s.client.signOutAfterHangarStore = 1;
    s.step(1.0f);
    EXPECT_EQ(s.client.signOutAfterHangarStore, 1) << "still waiting";
    s.step(0.1f);
    EXPECT_EQ(s.client.signOutAfterHangarStore, 0) << "handed to the store request";
}

// Quality 0 is good, 1 degraded and 2 poor. A ping of 200 or 6 percent loss has to last 3 s to
// degrade the link, a ping of 450 makes it poor after 1 s, and coming back takes 5 good seconds. A
// ping of 160 restarts the bad count: 2.5 s bad, 0.5 s in between and 2.5 s bad again stay at 0,
// though the bad time adds up to 5 s.
TEST(NetworkStep, LinkQuality) {
    struct Phase {
        bool online;
        int32_t pingMs;
        float loss;
        float snapshotAge;
        float seconds;  // run in 0.25 s frames
        int32_t quality;
    };
    struct Case {
        const char* what;
        std::vector<Phase> phases;
    };
    const Case cases[] = {
        {"offline is poor at once", {{false, 50, 0, 0, 0.25f, 2}}},
        {"stale zone snapshot is poor at once", {{true, 50, 0, 2.5f, 0.25f, 2}}},
        {"bad for under 3 s stays good", {{true, 200, 0, 0, 2.75f, 0}}},
        {"bad for 3 s degrades", {{true, 200, 0, 0, 3.0f, 1}}},
        {"lossy for 3 s degrades", {{true, 50, 6.0f, 0, 3.0f, 1}}},
        {"very bad for 1 s is poor", {{true, 450, 0, 0, 1.0f, 2}}},
        {"degraded never turns poor by time",
         {{true, 200, 0, 0, 3.0f, 1}, {true, 200, 0, 0, 10.0f, 1}}},
        {"good for under 5 s keeps it poor",
         {{true, 450, 0, 0, 1.0f, 2}, {true, 50, 0, 0, 4.75f, 2}}},
        {"good for 5 s recovers", {{true, 450, 0, 0, 1.0f, 2}, {true, 50, 0, 0, 5.0f, 0}}},
        {"in-between keeps counting from zero",
         {{true, 200, 0, 0, 2.5f, 0}, {true, 160, 0, 0, 0.5f, 0}, {true, 200, 0, 0, 2.5f, 0}}},
    };
    for (const Case& c : cases) {
        StepClient s;
        s.inWorld();
        s.net.status.statusValid = 1;
        s.net.status.zoneActive = 1;
        s.net.status.lossLocalPercent = 0;
        s.net.status.lossRemotePercent = 0;
        // The phases of a case run on one client, so counters and quality go from one into the
        // next.
        for (const Phase& p : c.phases) {
            s.net.status.online = p.online;
            s.net.status.pingMs = p.pingMs;
            s.net.status.lossRemotePercent = p.loss;
            s.net.status.snapshotAge = p.snapshotAge;
            // 3.0 s make 12 steps. Longer steps would not do, because a frame counts for at most
            // 0.25 s.
            for (float t = 0; t < p.seconds - 0.001f; t += 0.25f)
                s.step(0.25f);
            EXPECT_EQ(s.client.linkQuality, p.quality) << c.what;
        }
    }
    // A long frame counts for a quarter second only.
    StepClient s;
    s.inWorld();
    s.net.status = NetworkStatusSnapshot{};
    s.net.status.statusValid = 1;
    s.net.status.online = 1;
    s.net.status.pingMs = 200;
    s.step(5.0f);
    EXPECT_FLOAT_EQ(s.client.linkBadSeconds, 0.25f);
}

// The notice is the difference from the last known balance, 780 - 900 = -120. After the link was
// offline the balance is learned afresh; otherwise the drop from 780 to 100 would show as
// spending.
TEST(NetworkStep, BurstSpendingNotice) {
    StepClient s;
    s.inWorld();
    s.net.burstBalance = 500;
    s.step(0.016f);
    EXPECT_EQ(s.client.noticeText, "") << "the first online step only learns the balance";
    s.net.burstBalance = 900;
    s.step(0.016f);
    EXPECT_EQ(s.client.noticeText, "") << "an increase posts nothing";
    s.net.burstBalance = 780;
    s.step(0.016f);
    EXPECT_EQ(s.client.noticeText, "BURST SPENT  -120");
    EXPECT_FLOAT_EQ(s.client.noticeTimer, 2.6f);
    s.client.noticeText.clear();
    s.net.connectionState = ConnectionState::NetOffline;
    s.step(0.016f);
    s.net.connectionState = ConnectionState::NetOnline;
    s.net.burstBalance = 100;
    s.step(0.016f);
    EXPECT_EQ(s.client.noticeText, "") << "going offline forgets the balance";
}

// The cases vary the request id at 8, the zone instance at 16 and the code at 24; the 5 and the 6
// stay fixed.
RiftEntryResultMessage riftResult(uint32_t id, uint32_t instance, uint8_t code) {
    MessageBuilder m(MessageType::RiftEntryResult, 25);
    m.u32(8, id).u32(12, 5).u32(16, instance).u32(20, 6).u8(24, code);
    return imageOf<RiftEntryResultMessage>(m);
}

// An answer has to match both the pending request and the zone instance; a mismatch in either
// changes nothing. A grant clears the request and lets the transition run on, while a refusal also
// resets the transition to state 0 and target -1.
TEST(NetworkStep, RiftEntryResults) {
    struct Case {
        const char* what;
        uint32_t id, instance;
        uint8_t code;
        bool matched;
        bool transitionDropped;
        const char* notice;
    };
    const Case cases[] = {
        {"granted", 4, 70, 0, true, false, ""},
        {"out of range", 4, 70, 3, true, true, "RIFT ENTRY OUT OF RANGE · DOUBLE-CLICK TO RETRY"},
        {"unavailable", 4, 70, 2, true, true, "RIFT ENTRY UNAVAILABLE · TRANSFER CANCELLED"},
        {"another zone instance", 4, 71, 3, false, false, ""},
        {"another request", 3, 70, 3, false, false, ""},
    };
    for (const Case& c : cases) {
        StepClient s;
        s.inWorld();
        s.client.pendingTransitRequestId = 4;
        s.client.pendingTransitInstance = 70;
        s.client.zoneTransitionState = 2;
        s.client.zoneTransitionTarget = 3;
        s.net.riftEntryResults.push_back(riftResult(c.id, c.instance, c.code));
        s.step(0.016f);
        EXPECT_EQ(s.client.pendingTransitRequestId == 0, c.matched) << c.what;
        EXPECT_EQ(s.client.zoneTransitionState == 0 && s.client.zoneTransitionTarget == -1,
                  c.transitionDropped)
            << c.what;
        // The cooldown is set but not aged within the same step; taking off the frame's 0.016 s
        // would leave it below 0.5.
        EXPECT_EQ(s.client.transitCooldown == 0.5f, c.transitionDropped) << c.what;
        EXPECT_EQ(s.client.noticeText, c.notice) << c.what;
    }
}

ZonePilot zonePilot(uint32_t id, uint32_t zoneNumber, uint8_t flags, float shields) {
    MessageBuilder m(MessageType::ZoneSnapshot, kZonePilotSize);
    m.u32(kZonePilotIdOffset, id).u32(kZonePilotZoneNumberOffset, zoneNumber);
    m.u8(kZonePilotFlagsOffset, flags).f32(kZonePilotShieldsOffset, shields);
    ZonePilot pilot{};
    std::memcpy(pilot.data(), m.bytes.data(), pilot.size());
    return pilot;
}

// A flash needs a known earlier shield value and a change beyond a small tolerance, in either
// direction: 50 to 49.995 is none, 0 to 10 is one. Pilots whose zone number differs from
// currentZoneKind, or whose flags are 0, are passed over.
TEST(NetworkStep, OtherPilotsShieldHitsFlash) {
    StepClient s;
    s.inWorld();
    s.client.currentZoneKind = 3;
    s.net.zonePilots = {zonePilot(1, 3, 1, 50), zonePilot(2, 3, 1, 0), zonePilot(3, 4, 1, 50),
                        zonePilot(4, 3, 0, 50)};
    s.step(0.016f);
    EXPECT_TRUE(s.client.hitFlashTimers.empty()) << "first sight only remembers";
    s.net.zonePilots = {zonePilot(1, 3, 1, 49.995f), zonePilot(2, 3, 1, 10), zonePilot(3, 4, 1, 10),
                        zonePilot(4, 3, 0, 10)};
    s.step(0.016f);
    EXPECT_FALSE(s.client.hitFlashTimers.contains(1)) << "within the tolerance";
    ASSERT_TRUE(s.client.hitFlashTimers.contains(2)) << "shields back from 0";
    EXPECT_FLOAT_EQ(s.client.hitFlashTimers[2], 0.42f);
    EXPECT_FALSE(s.client.hitFlashTimers.contains(3)) << "another zone";
    EXPECT_FALSE(s.client.hitFlashTimers.contains(4)) << "not present";
    s.net.zonePilots = {zonePilot(1, 3, 1, 40)};
    s.step(0.016f);
    EXPECT_TRUE(s.client.hitFlashTimers.contains(1));
    // Pilot 2's 0.42 s lost 0.016 in the step before and ends here. Pilot 1's was set in that step
    // and has 0.01 left.
    s.step(0.41f);
    EXPECT_FALSE(s.client.hitFlashTimers.contains(2)) << "ran out";
    s.step(0.0f);
    EXPECT_TRUE(s.client.hitFlashTimers.contains(1)) << "a zero step does not age it";
}

// The mode is at 12, accepted at 13 and the text at 14. The tests use mode 0 for leaving, 1 for
// the space crawl and 2 for the escort lobby.
ModeResultMessage modeResult(uint8_t mode, uint8_t accepted, const char* text) {
    MessageBuilder m(MessageType::ModeResult, 79);
    m.u32(8, 1).u8(12, mode).u8(13, accepted).text(14, text);
    return imageOf<ModeResultMessage>(m);
}

TEST(NetworkStep, ModeResults) {
    StepClient s;
    s.inWorld();
    s.client.outOfWorld = 1;
    s.client.escortMode = 1;
    s.net.modeResults.push_back(modeResult(1, 1, "DEPLOYING"));
    s.step(0.016f);
    EXPECT_EQ(s.client.outOfWorld, 0);
    EXPECT_EQ(s.client.escortMode, 0);
    EXPECT_EQ(s.client.frontEndState, 3);
    EXPECT_EQ(s.client.loginMessage, "DEPLOYING");
    EXPECT_EQ(s.client.noticeText, "SPACE CRAWL DEPLOYED");

    // An accepted leave ends the step: the space crawl queued behind it is not applied.
    s.client.outOfWorld = 1;
    s.net.modeResults.push_back(modeResult(0, 1, "SIGNED OUT"));
    s.net.modeResults.push_back(modeResult(1, 1, "DEPLOYING"));
    s.step(0.016f);
    EXPECT_EQ(s.client.outOfWorld, 1);
    // The result's text is shown first, then the login screen takes over with its own.
    EXPECT_EQ(s.client.loginMessage, "PILOT LOGIN REQUIRED");
    EXPECT_TRUE(s.net.modeResults.empty()) << "taken whole";

    // Refused on the out-of-world screens: the connection starts over from the login.
    s.net.modeResults.push_back(modeResult(1, 0, "MODE UNAVAILABLE"));
    // outOfWorld is still 1 from the accepted leave, which is what makes this refusal lead back to
    // the login.
    s.step(0.016f);
    EXPECT_EQ(s.client.loginMessage, "PILOT LOGIN REQUIRED");
}

TEST(NetworkStep, EscortLobbyModeAndReadyFlag) {
    StepClient s;
    s.inWorld();
    s.net.ownPilotId = 44;
    s.net.modeResults.push_back(modeResult(2, 1, "ESCORT LOBBY"));
    s.step(0.016f);
    EXPECT_EQ(s.client.frontEndState, 4);
    EXPECT_EQ(s.client.outOfWorld, 1);
    EXPECT_EQ(s.client.escortLobbyReady, 0);
    // Byte 0 is the low byte of the pilot id, which has to match ownPilotId; byte 4 is the ready
    // flag that the step copies.
    EscortLobbyMember member{};
    member[0] = 44;
    member[4] = 1;
    s.net.escortLobbyPresent = 1;
    s.net.escortLobbyMembers = {member};
    s.step(0.016f);
    EXPECT_EQ(s.client.escortLobbyReady, 1);
    // The server's byte wins over a local flip on every frame in the lobby, and only there.
    s.client.escortLobbyReady = 0;
    s.step(0.016f);
    EXPECT_EQ(s.client.escortLobbyReady, 1);
    member[4] = 0;
    s.net.escortLobbyMembers = {member};
    s.client.frontEndState = 3;
    s.step(0.016f);
    EXPECT_EQ(s.client.escortLobbyReady, 1) << "out of the lobby state the flag is left alone";
}

// A mission that is merely present changes nothing; the launch waits for the running byte. Then
// one step puts the client into the world in escort mode, sets instance, zone kind and held
// snapshot revision back to 0 so that nothing of the old zone counts, and switches to bounds that
// do not wrap.
TEST(NetworkStep, TheServerLaunchesTheConvoyFromTheLobby) {
    StepClient s;
    s.inWorld();
    s.net.modeResults.push_back(modeResult(2, 1, "ESCORT LOBBY"));
    s.step(0.016f);
    ASSERT_EQ(s.client.frontEndState, 4);
    s.client.zoneInstanceId = 77;
    s.client.currentZoneKind = 3;
    s.client.heldSnapshotRevision = 5;
    s.client.frontScreen = 1;
    // A cargo request whose wait runs out in the step after the launch: the step goes on.
    s.client.pendingCargoActionId = 12;
    s.client.pendingCargoActionTimer = 0.01f;
    s.client.midwayBasePoints = {{1200.0f, -300.0f}, {9000.0f, 4000.0f}};

    s.net.escortMissionPresent = 1;
    // No time passes, so the cargo wait of 0.01 s is still running when the launch comes.
    s.step(0.0f);
    EXPECT_EQ(s.client.frontEndState, 4) << "a mission the server has not launched yet";
    EXPECT_EQ(s.client.outOfWorld, 1);

    s.net.escortMission[16] = 1;  // running
    s.step(0.016f);
    EXPECT_EQ(s.client.frontEndState, 3);
    EXPECT_EQ(s.client.outOfWorld, 0);
    EXPECT_EQ(s.client.frontScreen, 0);
    EXPECT_EQ(s.client.escortMode, 1);
    EXPECT_EQ(s.client.zoneInstanceId, 0u);
    EXPECT_EQ(s.client.currentZoneKind, 0);
    EXPECT_EQ(s.client.heldSnapshotRevision, 0u);
    EXPECT_EQ(zoneBounds.halfExtentX, 25000.0f);
    EXPECT_EQ(zoneBounds.halfExtentY, 14000.0f);
    EXPECT_EQ(zoneBounds.wrapX, 0);
    EXPECT_EQ(zoneBounds.wrapY, 0);
    EXPECT_EQ(s.client.pendingCargoActionId, 0u) << "the rest of the step ran";
    ASSERT_EQ(s.client.midwayBasePoints.size(), 2u) << "the convoy's route outlives the reset";
    EXPECT_EQ(s.client.midwayBasePoints[1].x, 9000.0f);
    // The feed may hold other entries as well, so it is searched instead of read at a fixed place.
    bool launched = false;
    for (const SystemFeedEntry& e : s.client.systemFeed)
        launched = launched || e.text == "ESCORT CONVOY LAUNCHED";
    EXPECT_TRUE(launched);
    // zoneBounds is global and the launch changed it; later tests in this process would otherwise
    // run with the convoy's bounds.
    zoneBounds = kOpenZoneBounds;
}

// Two removals at the same spot are not merged: both make a ring, a flash and 42 sparks. In the
// wreckage field removals are still taken from the queue but make no ring.
TEST(NetworkStep, DestroyedObjectsBlast) {
    EntityRemoval removal{};
    const float x = 120.0f, y = -40.0f;
    // The position sits in the removal as two floats at bytes 16 and 20.
    std::memcpy(removal.data() + 16, &x, 4);
    std::memcpy(removal.data() + 20, &y, 4);
    StepClient s;
    s.inWorld();
    s.net.destroyedObjects = {removal, removal};
    s.step(0.016f);
    ASSERT_EQ(s.client.blastRings.size(), 2u);
    EXPECT_FLOAT_EQ(s.client.blastRings[0].x, 120.0f);
    EXPECT_FLOAT_EQ(s.client.blastRings[0].endRadius, 72.0f);
    EXPECT_EQ(s.client.explosionFlashes.size(), 2u);
    EXPECT_EQ(s.client.sparks.size(), 2u * 42u);

    StepClient wreckage;
    wreckage.inWorld();
    wreckage.client.inAlienWreckageField = 1;
    wreckage.net.destroyedObjects = {removal};
    wreckage.step(0.016f);
    EXPECT_TRUE(wreckage.client.blastRings.empty());
    EXPECT_TRUE(wreckage.net.destroyedObjects.empty());
}

// Taking 0.05 twice from 0.1 leaves 0, and 0 counts as run out. The request is then given up
// without knowing what the server did with it, hence the text that sends the pilot to check the
// cargo first.
TEST(NetworkStep, CargoResponseTimesOut) {
    StepClient s;
    s.inWorld();
    s.client.pendingCargoActionId = 12;
    s.client.pendingCargoActionTimer = 0.1f;
    s.client.cargoActionPendingText = "MOVING CARGO";
    s.step(0.05f);
    EXPECT_EQ(s.client.pendingCargoActionId, 12u);
    s.step(0.05f);
    EXPECT_EQ(s.client.pendingCargoActionId, 0u);
    EXPECT_TRUE(s.client.cargoActionPendingText.empty());
    EXPECT_EQ(s.client.cargoStatusText, "NO CARGO RESPONSE · CHECK CARGO BEFORE RETRY");
    EXPECT_EQ(s.client.noticeText, s.client.cargoStatusText);
}

TEST(NetworkStep, LogoutStateTakenOverOncePerSequence) {
    struct Case {
        const char* what;
        uint8_t logout;
        bool complete;
        const char* notice;
    };
    const Case cases[] = {
        {"counting down", 1, false, ""},
        {"cancelled under attack", 2, false, "LOGOUT CANCELLED · UNDER ATTACK"},
        {"complete", 3, true, ""},
        {"paused", 4, false, "LOGOUT PAUSED · SHIP SAVE NOT CONFIRMED"},
    };
    for (const Case& c : cases) {
        StepClient s;
        s.inWorld();
        s.net.latestOwnShipState[8] = 5;
        s.net.latestOwnShipState[24] = c.logout;
        s.step(0.016f);
        EXPECT_EQ(s.client.logoutComplete == 1, c.complete) << c.what;
        EXPECT_EQ(s.client.noticeText, c.notice) << c.what;
        EXPECT_EQ(s.client.lastOwnShipStateSequence, 5u) << c.what;
        EXPECT_FLOAT_EQ(s.client.ownShipStateAge, 0.0f) << c.what;
        // The same sequence again is not taken over a second time.
        s.client.logoutComplete = 0;
        s.client.noticeText.clear();
        s.step(0.5f);
        EXPECT_EQ(s.client.logoutComplete, 0) << c.what;
        EXPECT_EQ(s.client.noticeText, "") << c.what;
        EXPECT_FLOAT_EQ(s.client.ownShipStateAge, 0.5f) << c.what;
    }
}

// The abort takes effect in the call itself, without a step. It clears the transition and its
// request, drops the link and opens the failure screen, closing the chart and replacing the older
// detail text.
TEST(NetworkStep, AbortedZoneTransferDropsTheLink) {
    StepClient s;
    s.inWorld();
    s.client.zoneTransitionState = 4;
    s.client.zoneTransitionTarget = 2;
    s.client.pendingTransitRequestId = 8;
    s.client.zoneChartOpen = 1;
    s.client.uplinkDetail = "old";
    abortZoneTransfer(&s.client);
    EXPECT_EQ(s.client.zoneTransitionState, 0);
    EXPECT_EQ(s.client.zoneTransitionTarget, -1);
    EXPECT_EQ(s.client.pendingTransitRequestId, 0u);
    EXPECT_FALSE(s.client.network.isOnline());
    EXPECT_EQ(s.client.uplinkFailureScreen, 1);
    EXPECT_EQ(s.client.zoneChartOpen, 0);
    EXPECT_EQ(s.client.uplinkDetail,
              "The transfer did not complete. Reconnect to recover your ship's current position.");
}

// The call settles the awaited request and clears its id, either through an answer with the same
// id, saved or refused, or because the clock has passed the deadline. At exactly 8.0 it still
// waits, at 8.5 it gives up. An answer for 5 leaves request 6 open.
TEST(BookmarkSaveStatus, AnswerRefusalAndTimeOut) {
    struct Case {
        const char* what;
        uint32_t answered;  // 0: no bookmarks held
        uint8_t accepted;
        float clock;
        bool awaited;
        const char* text;
    };
    const Case cases[] = {
        {"saved", 6, 1, 1.0f, false, "Saved to pilot account"},
        {"refused", 6, 0, 1.0f, false, "Could not save · please retry"},
        {"another request's answer", 5, 1, 1.0f, true, ""},
        {"no answer yet", 0, 0, 8.0f, true, ""},
        {"no answer in time", 0, 0, 8.5f, false, "No response · reopen map to reload"},
    };
    for (const Case& c : cases) {
        StepClient s;
        s.inWorld();
        s.client.bookmarkSaveStatus.requestId = 6;
        s.client.bookmarkSaveStatus.deadline = 8.0f;
        s.client.clientClock = c.clock;
        if (c.answered) {
            s.net.pilotBookmarksPresent = 1;
            // Only the id's lowest byte is written, enough for the 5 and 6 used here; byte 12 says
            // whether the save was accepted.
            s.net.pilotBookmarks[8] = static_cast<uint8_t>(c.answered);
            s.net.pilotBookmarks[12] = c.accepted;
        }
        bookmarkSaveStatusText(&s.client);
        EXPECT_EQ(s.client.bookmarkSaveStatus.requestId != 0, c.awaited) << c.what;
        EXPECT_EQ(s.client.bookmarkSaveStatus.text, c.text) << c.what;
    }
}

// The zone code is the 32-bit value at byte 32. Outside the wreckage field it is the zone kind, 4
// here; inside it 5000 takes its place, although the kind is still 4.
TEST(NetworkStep, OwnShipStatusCarriesTheZoneCode) {
    GameClient client;
    client.currentZoneKind = 4;
    OwnShipStatus status = defaultMessageImage<MessageType::OwnShipStatus>();
    uint32_t code;
    std::memcpy(&code, buildOwnShipStatus(&client, status).data() + 32, 4);
    EXPECT_EQ(code, 4u);
    client.inAlienWreckageField = 1;
    std::memcpy(&code, buildOwnShipStatus(&client, status).data() + 32, 4);
    EXPECT_EQ(code, 5000u);
    EXPECT_TRUE(hasMessageHeader(status, MessageType::OwnShipStatus));
}

}  // namespace
}  // namespace halcyra
