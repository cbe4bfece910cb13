/*
 * Checks the diagnostics readout in its two stages: gathering figures from the client and its
 * network state, and turning a set of figures into a fixed list of text lines. The formatting
 * tests start from one fully filled set, change a few fields and compare whole lines by index, so
 * both wording and spacing are pinned. The gathering tests write into the network client's state
 * or the client's own records and compare the figures that come out. The last test joins both
 * stages through the refresh call, which rebuilds the text when a figure has changed. Line indices
 * in the code start at 0, while the failure message of the full comparison counts from 1.
 */
#include "hud/diagnostics/diagnostics_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/game_client.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

// Every figure set, none of them at a rounding tie.
DiagnosticsFigures busyFigures() {
    // The link end fields are left at their defaults on purpose of the receive line: once a link
    // end is recorded, it takes that line over.
    DiagnosticsFigures d;
    d.uplinkText = "UPLINK HEALTHY";
    d.online = 1;
    d.zoneActive = 0;
    d.layoutApplied = 1;
    // Adds the INPUT SYNC STALLED ending to the flight input line; when clear, the line simply
    // stops after the replay count.
    d.inputSyncStalled = 1;
    d.pingMs = 42;
    d.lossInPercent = 0.5f;
    d.lossOutPercent = 3.5f;
    d.jitterMs = 2.3f;
    // Ages held in seconds are printed in milliseconds, here 125.0; the three state ages further
    // down are treated alike, so 1.5 becomes 1,500.
    d.snapshotAgeSeconds = 0.125f;
    d.inPacketsPerSecond = 61.5f;
    // Byte rates are divided by 1024: 10240 reads 10.0 and 1536 reads 1.5. The send rate target
    // loses its fraction, 2000000 / 1024 = 1953.125 giving 1953.
    d.inBytesPerSecond = 10240.0f;
    d.outPacketsPerSecond = 1234.5f;
    d.outBytesPerSecond = 1536.0f;
    d.sendRateBytesPerSecond = 2000000;
    d.pendingUnreliableBytes = 1500;
    d.pendingReliableBytes = 20000;
    d.sentUnackedBytes = 0;
    d.queueMs = 1234.5f;
    d.inputsSent = 12345;
    d.inputsAcknowledged = 12340;
    d.inputsReplayed = 5;
    d.serverTick = 987654;
    d.zoneId = 3;
    d.zoneInstance = 7100;
    d.layoutRevision = 4;
    d.layoutBytes = 41230;
    d.pilots = 2;
    // On the entities line `ships` is printed as NPC and `objects` as SHOTS.
    d.ships = 17;
    d.objects = 40;
    d.wrecks = 9;
    d.pickups = 3;
    d.effectFields = 1;
    d.sensorContacts = 12;
    d.detectionRange = 2500;
    d.messagesReceived = 4567;
    d.bytesReceived = 1234567;
    d.fps = 60.0f;
    d.frameAverageMs = 16.7f;
    d.frameMaxMs = 33.4f;
    d.updateAverageMs = 1.23f;
    d.drawAverageMs = 4.56f;
    d.presentAverageMs = 0.78f;
    d.updateMaxMs = 2.5f;
    d.drawMaxMs = 9.75f;
    d.presentMaxMs = 1.0f;
    d.softwareRenderer = 1;
    d.doubleBuffered = 1;
    d.positionError = 1.5f;
    d.velocityError = 2.25f;
    // Angles are held in radians and printed in degrees: 0.1 reads 5.73 and the residual 0.05
    // reads 2.86.
    d.angleError = 0.1f;
    d.residualPosition = 5.0f;
    d.residualVelocity = 0.0f;
    d.residualAngle = 0.05f;
    d.pilotStateAgeSeconds = 0.25f;
    d.shipStateAgeSeconds = 0.5f;
    d.shotStateAgeSeconds = 1.5f;
    d.rejectedStateUpdates = 7;
    // Young enough for the three levels below to be shown as words; an old report would read STALE
    // whatever its levels.
    d.healthAgeSeconds = 1.0f;
    d.health.realStepsPerSecond = 60.0f;
    d.health.stepP95Ms = 4.4f;
    d.health.lateStepsPercent = 0.5f;
    // Printed without decimals, so 2.6 reads 3ms. The save age below is held in milliseconds but
    // printed in seconds, 4500 as 4.5s.
    d.health.motionGapMs = 2.6f;
    d.health.mainCpuMsPerSecond = 250.5f;
    d.health.saveAgeMs = 4500.0f;
    d.health.saveQueueMs = 1.2f;
    // One of each level, so the health line shows OK, WARNING and LATE side by side and a mix-up
    // of the three would be seen.
    d.health.simulationLevel = 0;
    d.health.networkLevel = 1;
    d.health.savingLevel = 2;
    d.health.realmFrameMaxMs = 12.5f;
    d.health.simulationMs = 3.2f;
    d.health.replicationMs = 1.1f;
    d.health.saveWorkerMs = 2.4f;
    d.health.realmQueueMs = 0.3f;
    d.health.saveFailures = 2;
    d.smallCorrections = 31;
    d.hardCorrections = 2;
    return d;
}

// Builds into a fresh text each time and returns a copy of its lines, so no case can see what an
// earlier one left behind.
std::array<std::string, kDiagnosticsLineCount> build(const DiagnosticsFigures& d) {
    DiagnosticsText text;
    buildDiagnosticsLines(d, &text);
    return text.lines;
}

// The array is cleared first, so a shorter text ends in a null character and no tail of an older
// one remains. The copy stops at the array's size; a text that fills it has no terminator.
void setEndText(DiagnosticsFigures& d, std::string_view text) {
    d.linkEndText.fill('\0');
    std::memcpy(d.linkEndText.data(), text.data(), std::min(text.size(), d.linkEndText.size()));
}

TEST(DiagnosticsLines, EveryLineOfABusyLinkReadsAsWritten) {
    // The order here is the order on screen. Adding or moving a line also shifts the bare indices
    // used in the tests below.
    const std::array<const char*, kDiagnosticsLineCount> expected = {
        "UPLINK HEALTHY",
        "PING  42 MS    PL IN  0.50%    PL OUT  3.50%",
        "JITTER  2.3 MS    SNAPSHOT AGE  125.0 MS",
        "IN   61.5 PKT/s   10.0 KIB/s",
        "OUT  1,234.5 PKT/s   1.5 KIB/s   TARGET 1953 KIB/s",
        "QUEUE  UNREL 1500 B   REL 20000 B   UNACK 0 B",
        "QUEUE DELAY  1,234.5 MS",
        "FLIGHT INPUT  SENT 12345   ACK 12340   REPLAY 5   INPUT SYNC STALLED",
        "PROTOCOL  139    SERVER TICK  987654",
        "ZONE  3    INSTANCE  7100",
        "LAYOUT REV  4    BYTES  41230    APPLIED YES    ACTIVE NO",
        "ENTITIES  PILOTS 2   NPC 17   SHOTS 40",
        "OBJECTS   WRECKS 9   PICKUPS 3   EFFECT FIELDS 1",
        "SENSOR CONTACTS  12   RANGE  2500 Rz",
        "APP RX  4567 MESSAGES   1234567 BYTES",
        "RAW FPS  60.0   FRAME AVG 16.7 MS   MAX 33.4 MS",
        "CPU AVG  UPDATE 1.23 MS   DRAW 4.56 MS   PRESENT 0.78 MS",
        "CPU MAX  UPDATE 2.50 MS   DRAW 9.75 MS   PRESENT 1.00 MS",
        "GRAPHICS  MESA SOFTWARE   DOUBLE BUFFER SWAP   LATENCY 1   VSYNC",
        "AUTH ERROR  POS 1.50   VEL 2.25   ANG 5.73 DEG",
        "RENDER RESIDUAL  POS 5.00   VEL 0.00   ANG 2.86 DEG",
        "STATE AGE  PILOT 250  NPC 500  SHOTS 1,500 ms   REJECTED 7",
        "REALM MAX  FRAME 12.5  SIM 3.2  REPLICATION 1.1 ms",
        "SAVE WORKER 2.4 ms   REALM QUEUE 0.3 ms   FAILURES 2",
        "HEALTH  SIMULATION OK  NETWORK WARNING  SAVING LATE",
        "REAL STEPS 60.0/s  P95 4.4ms  LATE 0.5%  MOTION GAP 3ms",
        "MAIN CPU 250.5ms/s  SAVE AGE 4.5s  SAVE QUEUE 1.2ms",
        "AUTH CORRECTIONS  SMALL 31   HARD 2",
    };
    const auto lines = build(busyFigures());
    for (size_t k = 0; k < kDiagnosticsLineCount; ++k)
        EXPECT_EQ(lines[k], expected[k]) << "line " << k + 1;
}

// A default set is what there is before any measurement. Ping, losses and jitter then print dashes
// and drop their units, while the snapshot age and the frame times print a plain zero with theirs.
// The health words read UNKNOWN because no report has come in.
TEST(DiagnosticsLines, OfflineTheUnmeasuredFiguresPrintDashesWithoutUnits) {
    DiagnosticsFigures d;
    d.uplinkText = "UPLINK DISCONNECTED";
    const auto lines = build(d);
    EXPECT_EQ(lines[0], "UPLINK DISCONNECTED");
    EXPECT_EQ(lines[1], "PING  --    PL IN  --    PL OUT  --");
    EXPECT_EQ(lines[2], "JITTER  --    SNAPSHOT AGE  0.0 MS");
    EXPECT_EQ(lines[7], "FLIGHT INPUT  SENT 0   ACK 0   REPLAY 0");
    EXPECT_EQ(lines[14], "APP RX  0 MESSAGES   0 BYTES");
    EXPECT_EQ(lines[15], "RAW FPS  0.0   FRAME AVG 0.0 MS   MAX 0.0 MS");
    EXPECT_EQ(lines[18], "GRAPHICS  OPENGL HARDWARE   SINGLE BUFFER FALLBACK   LATENCY 1   VSYNC");
    EXPECT_EQ(lines[24], "HEALTH  SIMULATION UNKNOWN  NETWORK UNKNOWN  SAVING UNKNOWN");
}

TEST(DiagnosticsLines, OnlyTheMeasuredFiguresThatAreNegativePrintDashes) {
    DiagnosticsFigures d = busyFigures();
    // Zero is a real measurement and is printed with its unit; the dashes start below zero, so
    // -0.5 gives them as surely as -1.
    d.pingMs = 0;
    d.lossInPercent = -1.0f;
    d.lossOutPercent = 0.0f;
    d.jitterMs = -0.5f;
    d.queueMs = -1.0f;  // not one of them: printed as it is
    const auto lines = build(d);
    EXPECT_EQ(lines[1], "PING  0 MS    PL IN  --    PL OUT  0.00%");
    EXPECT_EQ(lines[2], "JITTER  --    SNAPSHOT AGE  125.0 MS");
    EXPECT_EQ(lines[6], "QUEUE DELAY  -1.0 MS");
}

// Figures held as floats get thousands separators, even where no decimals are shown, as in the
// motion gap's 98,765ms. Whole-number figures are printed as plain digits, however long.
TEST(DiagnosticsLines, SeparatorsGoIntoTheDecimalFiguresOnly) {
    DiagnosticsFigures d = busyFigures();
    d.pendingUnreliableBytes = 1234567;
    // 123456789 / 1024 is about 120563.27, printed as 120563: the target is derived from a whole
    // number and stays without a separator.
    d.sendRateBytesPerSecond = 123456789;
    // Beyond the range of a signed 32-bit integer, so a signed conversion would print it as
    // negative. The zone id below is signed and must keep its minus.
    d.inputsSent = 4000000000u;
    d.serverTick = 1000;
    d.zoneId = -1;
    d.detectionRange = 12000;
    // The largest 64-bit unsigned value, which a narrower or signed conversion would spoil.
    d.health.saveFailures = 18446744073709551615u;
    d.fps = 1234.5f;
    d.health.motionGapMs = 98765.4f;
    const auto lines = build(d);
    EXPECT_EQ(lines[4], "OUT  1,234.5 PKT/s   1.5 KIB/s   TARGET 120563 KIB/s");
    EXPECT_EQ(lines[5], "QUEUE  UNREL 1234567 B   REL 20000 B   UNACK 0 B");
    EXPECT_EQ(lines[7],
              "FLIGHT INPUT  SENT 4000000000   ACK 12340   REPLAY 5   INPUT SYNC STALLED");
    EXPECT_EQ(lines[8], "PROTOCOL  139    SERVER TICK  1000");
    EXPECT_EQ(lines[9], "ZONE  -1    INSTANCE  7100");
    EXPECT_EQ(lines[13], "SENSOR CONTACTS  12   RANGE  12000 Rz");
    EXPECT_EQ(lines[15], "RAW FPS  1,234.5   FRAME AVG 16.7 MS   MAX 33.4 MS");
    EXPECT_EQ(lines[23], "SAVE WORKER 2.4 ms   REALM QUEUE 0.3 ms   FAILURES 18446744073709551615");
    EXPECT_EQ(lines[25], "REAL STEPS 60.0/s  P95 4.4ms  LATE 0.5%  MOTION GAP 98,765ms");
}

// The limit is 36 characters after the fixed part of the line. An empty text still leaves the
// three spaces that follow the reason, so the line ends in blanks.
TEST(DiagnosticsLines, ARecordedLinkEndTakesTheReceiveLineWithItsTextCutTo36Characters) {
    struct Case {
        const char* text;
        const char* line;
        const char* about;
    };
    // The accented case holds 38 two-byte characters and keeps 36 of them, 72 bytes. A cut at 36
    // bytes would keep 18, and a cut at an odd byte would split a character.
    for (const Case& c : {
             Case{"", "LAST LINK END  STATE 4   REASON 5001   ", "no text"},
             Case{"Peer closed", "LAST LINK END  STATE 4   REASON 5001   Peer closed", "short"},
             Case{"123456789012345678901234567890123456",
                  "LAST LINK END  STATE 4   REASON 5001   123456789012345678901234567890123456",
                  "exactly 36"},
             Case{"The server is restarting for maintenance, back soon",
                  "LAST LINK END  STATE 4   REASON 5001   The server is restarting for mainten",
                  "cut"},
             Case{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                  "LAST LINK END  STATE 4   REASON 5001   "
                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                  "cut at characters, not bytes"},
         }) {
        DiagnosticsFigures d = busyFigures();
        d.linkEndState = 4;
        d.linkEndReason = 5001;
        setEndText(d, c.text);
        EXPECT_EQ(build(d)[14], c.line) << c.about;
    }
    // The array is filled to its last byte with no terminator, so the builder has to stop at the
    // array's size rather than look for a null. The negative state shows that a link end is
    // recognised below zero too.
    DiagnosticsFigures unterminated = busyFigures();
    unterminated.linkEndState = -2;
    unterminated.linkEndText.fill('x');
    EXPECT_EQ(build(unterminated)[14],
              "LAST LINK END  STATE -2   REASON 0   " + std::string(36, 'x'));
}

// Age is judged before level. Below zero there is no report and the word is UNKNOWN; up to and
// including 3 seconds the level decides; past that it is STALE, even for level 0. A level outside
// the known ones, such as 7, reads OK.
TEST(DiagnosticsLines, HealthWordsFollowTheLevelAndTheReportsAge) {
    struct Case {
        uint8_t level;
        float age;
        const char* word;
    };
    for (const Case& c : {Case{0, -1.0f, "UNKNOWN"}, Case{2, -0.01f, "UNKNOWN"},
                          Case{0, 0.0f, "OK"}, Case{1, 2.9f, "WARNING"}, Case{2, 3.0f, "LATE"},
                          Case{2, 3.01f, "STALE"}, Case{0, 60.0f, "STALE"}, Case{7, 1.0f, "OK"}}) {
        EXPECT_EQ(linkStatusWord(c.level, c.age), c.word) << int{c.level} << " at " << c.age;
    }
    // The three levels differ in this set but share one report age, so all three words turn STALE
    // together.
    DiagnosticsFigures d = busyFigures();
    d.healthAgeSeconds = 3.5f;
    EXPECT_EQ(build(d)[24], "HEALTH  SIMULATION STALE  NETWORK STALE  SAVING STALE");
}

// A client with a status snapshot and a health record as the network client holds them.
class DiagnosticsFiguresTest : public ::testing::Test {
protected:
    GameClient client_;
    // Refers into the client's own network object, so the client must be declared before it.
    // Writes through it are what the gathering code then reads.
    testing::NetworkClientAccess::State& net_ =
        testing::NetworkClientAccess::state(client_.network);

    // Copies bytes because the record is packed: offsets such as 35 are not aligned for a float,
    // and a cast pointer would not be valid there.
    void putF32(size_t at, float v) { std::memcpy(net_.status.realmHealth.data() + at, &v, 4); }
};

// The record as read: seven floats in bytes 4 to 31, three level bytes at 32 to 34, five floats in
// bytes 35 to 54, and an eight-byte failure count from 55 to 62. The values differ from one
// another, so two fields read in the wrong order cannot pass unnoticed.
TEST_F(DiagnosticsFiguresTest, TheHealthRecordIsReadInItsOrder) {
    const float values[] = {59.5f, 4.25f, 1.5f, 7.0f, 300.0f, 2500.0f, 12.0f};
    for (size_t i = 0; i < 7; ++i)
        putF32(4 + 4 * i, values[i]);
    net_.status.realmHealth[32] = 1;
    net_.status.realmHealth[33] = 2;
    net_.status.realmHealth[34] = 0;
    const float more[] = {11.0f, 3.0f, 2.0f, 8.5f, 0.25f};
    for (size_t i = 0; i < 5; ++i)
        putF32(35 + 4 * i, more[i]);
    // Every byte is different, so a count read too short or from a shifted offset gives another
    // number.
    const uint64_t failures = 0x0102030405060708u;
    std::memcpy(net_.status.realmHealth.data() + 55, &failures, 8);
    // The health report has no age of its own in the record; it is taken from the time since the
    // last state transfer.
    net_.status.secondsSinceStateTransfer = 0.5f;

    const DiagnosticsFigures d = gatherDiagnosticsFigures(&client_);
    const RealmHealthFigures& h = d.health;
    EXPECT_EQ(h.realStepsPerSecond, 59.5f);
    EXPECT_EQ(h.stepP95Ms, 4.25f);
    EXPECT_EQ(h.lateStepsPercent, 1.5f);
    EXPECT_EQ(h.motionGapMs, 7.0f);
    EXPECT_EQ(h.mainCpuMsPerSecond, 300.0f);
    EXPECT_EQ(h.saveAgeMs, 2500.0f);
    EXPECT_EQ(h.saveQueueMs, 12.0f);
    EXPECT_EQ(h.simulationLevel, 1);
    EXPECT_EQ(h.networkLevel, 2);
    EXPECT_EQ(h.savingLevel, 0);
    EXPECT_EQ(h.realmFrameMaxMs, 11.0f);
    EXPECT_EQ(h.simulationMs, 3.0f);
    EXPECT_EQ(h.replicationMs, 2.0f);
    EXPECT_EQ(h.saveWorkerMs, 8.5f);
    EXPECT_EQ(h.realmQueueMs, 0.25f);
    EXPECT_EQ(h.saveFailures, failures);
    EXPECT_EQ(d.healthAgeSeconds, 0.5f);
}

// The two states differ in both the online flag and the link quality, and the wording comes from
// the gathering stage: the line builder prints it as given.
TEST_F(DiagnosticsFiguresTest, OfflineTheUplinkReadsDisconnected) {
    net_.status.online = 0;
    client_.linkQuality = 0;
    EXPECT_EQ(gatherDiagnosticsFigures(&client_).uplinkText, "UPLINK DISCONNECTED");
    net_.status.online = 1;
    client_.linkQuality = 1;
    EXPECT_EQ(gatherDiagnosticsFigures(&client_).uplinkText, "UPLINK DEGRADED");
}

TEST_F(DiagnosticsFiguresTest, BeforeTheFirstSummaryTheFrameLinesShowTheRunningFigures) {
    // No frames are counted yet, so the averages must come out as 0 and not as a division by zero.
    DiagnosticsFigures d = gatherDiagnosticsFigures(&client_);
    EXPECT_EQ(d.fps, 0.0f) << "nothing counted yet";
    EXPECT_EQ(d.frameAverageMs, 0.0f);
    EXPECT_EQ(d.presentMaxMs, 0.0f);

    // Half a second, then the summed frame, update, draw and present times, then their maxima,
    // then 30 frames. The rate is 30 / 0.5 = 60, the averages are the sums over 30 (500 / 30, 60 /
    // 30 = 2, 120 / 30 = 4, 30 / 30 = 1), and the maxima pass through unchanged.
    client_.frameStats =
        FrameTimeStats{0.5f, 500.0f, 60.0f, 120.0f, 30.0f, 25.0f, 4.0f, 9.0f, 2.0f, 30};
    d = gatherDiagnosticsFigures(&client_);
    EXPECT_FLOAT_EQ(d.fps, 60.0f);
    EXPECT_FLOAT_EQ(d.frameAverageMs, 500.0f / 30.0f);
    EXPECT_FLOAT_EQ(d.updateAverageMs, 2.0f);
    EXPECT_FLOAT_EQ(d.drawAverageMs, 4.0f);
    EXPECT_FLOAT_EQ(d.presentAverageMs, 1.0f);
    EXPECT_EQ(d.frameMaxMs, 25.0f);
    EXPECT_EQ(d.updateMaxMs, 4.0f);
    EXPECT_EQ(d.drawMaxMs, 9.0f);
    EXPECT_EQ(d.presentMaxMs, 2.0f);

    client_.frameSummary.fps = 58.0f;
    client_.frameSummary.frameMsMax = 40.0f;
    // This flag makes the switch: from here the finished summary is shown although the running
    // figures are still there.
    client_.frameSummaryReady = 1;
    d = gatherDiagnosticsFigures(&client_);
    EXPECT_EQ(d.fps, 58.0f) << "the summary, once there is one";
    EXPECT_EQ(d.frameMaxMs, 40.0f);
}

// Pairs are reduced to lengths, (3, -4) to 5 and (0.6, 0.8) to 1, and the angle loses its sign. It
// stays in radians here, as degrees are made when the line is built. The counts are given hard
// first, then small.
TEST_F(DiagnosticsFiguresTest, TheCorrectionFiguresAreLengthsAndMagnitudes) {
    client_.poseCorrection = PoseCorrection{3.0f, -4.0f, -0.2f, 0.6f, 0.8f};
    client_.correctionError = CorrectionError{1.0f, 2.0f, 0.3f};
    client_.correctionCounts = CorrectionCounts{5, 9};
    const DiagnosticsFigures d = gatherDiagnosticsFigures(&client_);
    EXPECT_FLOAT_EQ(d.residualPosition, 5.0f);
    EXPECT_FLOAT_EQ(d.residualVelocity, 1.0f);
    EXPECT_FLOAT_EQ(d.residualAngle, 0.2f);
    EXPECT_EQ(d.angleError, 0.3f);
    EXPECT_EQ(d.hardCorrections, 5u);
    EXPECT_EQ(d.smallCorrections, 9u);
}

// The first refresh builds into an empty text; the second finds the same figures and reports no
// change. One changed figure is enough for a rebuild.
TEST_F(DiagnosticsFiguresTest, TheLinesAreBuiltAgainOnlyWhenAFigureChanged) {
    DiagnosticsText text;
    EXPECT_TRUE(refreshDiagnosticsText(&client_, &text));
    EXPECT_FALSE(refreshDiagnosticsText(&client_, &text));
    net_.status.pingMs = 35;
    EXPECT_TRUE(refreshDiagnosticsText(&client_, &text));
    EXPECT_EQ(text.lines[1], "PING  35 MS    PL IN  --    PL OUT  --");
    // Warm: a rebuild and a standing refresh reuse the lines' storage.
    net_.status.pingMs = 36;
    // Counted after the earlier builds so that the strings have grown already. 36 is as long as
    // 35, so the ping line needs no more room than before.
    const int64_t before = testing::heapAllocations();
    EXPECT_TRUE(refreshDiagnosticsText(&client_, &text));
    EXPECT_FALSE(refreshDiagnosticsText(&client_, &text));
    EXPECT_EQ(testing::heapAllocations() - before, 0);
}

}  // namespace
}  // namespace halcyra
