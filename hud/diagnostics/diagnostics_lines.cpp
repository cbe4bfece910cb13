/*
 * Turns the client's network, frame-time and correction figures into the lines of a diagnostics
 * text. A refresh gathers one set of figures, compares it with the set the text was last built
 * from, and rewrites the lines only when they differ. The lines are filled in a fixed order
 * through a small appending writer, into strings that are cleared and reused. The writer formats
 * decimals in one scratch string shared by the whole text, so its content lasts only until the
 * next decimal is formatted.
 */
#include "hud/diagnostics/diagnostics_lines.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "client/game_client.h"
#include "frontend/session_status.h"
#include "net/wire/message_framing.h"
#include "render/world/world_markers.h"
#include "rules/number_format.h"
#include "rules/text_cut.h"
#include "station/active_ship_record.h"

namespace halcyra {

namespace {

// A health report older than this no longer tells the server's state.
constexpr float kStaleHealthSeconds = 3.0f;
constexpr size_t kLinkEndTextShown = 36;  // characters
constexpr float kDegreesPerRadian = 180.0f / 3.1415927f;
constexpr std::string_view kNotMeasured = "--";

// Appends to one line; `scratch` holds a number while it is formatted.
struct LineWriter {
    // Both strings are borrowed from the text being built and must outlive the writer; a copy of a
    // writer appends to the same line.
    std::string* line;
    std::string* scratch;

    LineWriter& operator<<(std::string_view text) {
        line->append(text);
        return *this;
    }
    // `formatNumber`: "," between thousands.
    LineWriter& f(double value, int32_t decimals) {
        formatNumber(value, decimals, scratch);
        line->append(*scratch);
        return *this;
    }
    // A figure that is negative when it was not measured: "--" without its unit then.
    LineWriter& measured(double value, int32_t decimals, std::string_view unit) {
        // Only values below zero count as missing: -1 gives "--" and zero is printed as a real
        // measurement.
        if (value < 0) return *this << kNotMeasured;
        return f(value, decimals) << unit;
    }
    LineWriter& i(int64_t value) { return integer(value); }
    LineWriter& u(uint64_t value) { return integer(value); }

    // One template serves both signs, so a uint64_t above the int64_t range is not forced through
    // a signed type. Unlike `f`, it puts no separators between thousands.
    template <typename T>
    LineWriter& integer(T value) {
        // The longest 64-bit value takes 20 characters with its sign, so to_chars has room and its
        // error code is not needed. It writes no closing zero; the returned pointer marks the end.
        char digits[24];
        line->append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
        return *this;
    }
};

std::string_view yesNo(uint8_t flag) {
    return flag ? "YES" : "NO";
}

float length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// The link end text as the transport left it: up to its first zero byte.
std::string_view linkEndText(const std::array<char, kLinkEndTextBytes>& text) {
    // The search stops at the array's size, so a text that fills it without a zero byte is taken
    // whole. The returned view points into the caller's array and lasts only as long as that does.
    const void* end = std::memchr(text.data(), 0, text.size());
    const size_t n =
        end ? static_cast<size_t>(static_cast<const char*>(end) - text.data()) : text.size();
    return {text.data(), n};
}

}  // namespace

// Age is judged before level, so an old report cannot pass for OK: level 2 at 3.5 seconds reads
// STALE, but at exactly 3.0 still LATE. A negative age reads UNKNOWN whatever the level, and a
// level other than 1 or 2 reads OK.
std::string_view linkStatusWord(uint8_t level, float reportAgeSeconds) {
    if (reportAgeSeconds < 0) return "UNKNOWN";
    if (reportAgeSeconds > kStaleHealthSeconds) return "STALE";
    if (level == 2) return "LATE";
    if (level == 1) return "WARNING";
    return "OK";
}

// Takes the summary the client already has when one is ready, and otherwise works it out from the
// raw statistics, so the caller gets figures either way.
FrameTimeSummary diagnosticsFrameTimes(const GameClient* client) {
    if (client->frameSummaryReady) return client->frameSummary;
    return summarizeFrameTimes(client->frameStats);
}

// Copies everything into one value, so the lines can be built without the client and two refreshes
// can be compared. The status snapshot is dereferenced without a check and must exist.
DiagnosticsFigures gatherDiagnosticsFigures(const GameClient* client) {
    const NetworkStatusSnapshot& s = *client->network.networkStatus();
    DiagnosticsFigures d;
    d.uplinkText = uplinkStatusText(client, s);
    d.online = s.online;
    d.zoneActive = s.zoneActive;
    d.layoutApplied = s.layoutAcknowledged;
    d.inputSyncStalled = s.inputSyncStalled;
    d.pingMs = s.pingMs;
    d.lossInPercent = s.lossLocalPercent;
    d.lossOutPercent = s.lossRemotePercent;
    d.jitterMs = s.jitterMs;
    d.snapshotAgeSeconds = s.snapshotAge;
    d.inPacketsPerSecond = s.inPacketsPerSecond;
    d.inBytesPerSecond = s.inBytesPerSecond;
    d.outPacketsPerSecond = s.outPacketsPerSecond;
    d.outBytesPerSecond = s.outBytesPerSecond;
    d.sendRateBytesPerSecond = s.sendRateBytesPerSecond;
    d.pendingUnreliableBytes = s.pendingUnreliableBytes;
    d.pendingReliableBytes = s.pendingReliableBytes;
    d.sentUnackedBytes = s.sentUnackedReliableBytes;
    d.queueMs = s.queueDelayMs;
    d.inputsSent = s.flightInputsSent;
    d.inputsAcknowledged = s.flightInputsAcknowledged;
    d.inputsReplayed = s.replayCount;
    d.serverTick = s.serverTick;
    d.zoneId = currentZoneId(client);
    d.zoneInstance = s.instanceId;
    d.layoutRevision = s.layoutId;
    d.layoutBytes = s.layoutBytes;
    d.pilots = s.pilotCount;
    d.ships = s.shipCount;
    // The shot count travels as `objects` and is printed as SHOTS on the ENTITIES line, where
    // `ships` appears as NPC.
    d.objects = s.shotCount;
    d.wrecks = s.wreckCount;
    d.pickups = s.pickupCount;
    d.effectFields = s.effectFieldCount;
    d.sensorContacts = client->network.sensorContacts().size();
    const float range = activeShipDetectionRange(client);
    // Converting a float that does not fit an int32_t is undefined, so NaN, infinity and
    // magnitudes from 2.0e9 up become 0. Other values lose their fraction: 1234.9 becomes 1234.
    d.detectionRange =
        std::isfinite(range) && std::fabs(range) < 2.0e9f ? static_cast<int32_t>(range) : 0;
    d.linkEndState = s.lastEndState;
    d.linkEndReason = s.lastEndReason;
    d.linkEndText = s.lastEndText;
    d.messagesReceived = s.messagesReceived;
    d.bytesReceived = s.bytesReceived;
    const FrameTimeSummary frames = diagnosticsFrameTimes(client);
    d.fps = frames.fps;
    d.frameAverageMs = frames.frameMsAverage;
    d.frameMaxMs = frames.frameMsMax;
    d.updateAverageMs = frames.updateMsAverage;
    d.drawAverageMs = frames.drawMsAverage;
    d.presentAverageMs = frames.presentMsAverage;
    d.updateMaxMs = frames.updateMsMax;
    d.drawMaxMs = frames.drawMsMax;
    d.presentMaxMs = frames.presentMsMax;
    d.softwareRenderer = client->warp;
    d.doubleBuffered = client->doubleBuffered;
    d.positionError = client->correctionError.position;
    d.velocityError = client->correctionError.velocity;
    d.angleError = client->correctionError.heading;
    const PoseCorrection& offset = client->poseCorrection;
    // The two axes are joined into one distance, so offsets of 3 and 4 give 5; the angle below
    // drops its sign for the same reason, as only the size of the offset is shown.
    d.residualPosition = length(offset.x, offset.y);
    d.residualVelocity = length(offset.vx, offset.vy);
    d.residualAngle = std::fabs(offset.angle);
    d.pilotStateAgeSeconds = s.pilotStateAge;
    d.shipStateAgeSeconds = s.shipStateAge;
    d.shotStateAgeSeconds = s.shotStateAge;
    d.rejectedStateUpdates = s.rejectedStateUpdates;
    d.healthAgeSeconds = s.secondsSinceStateTransfer;
    d.health = readRealmHealth(s.realmHealth);
    d.smallCorrections = client->correctionCounts.soft;
    d.hardCorrections = client->correctionCounts.hard;
    return d;
}

// Fills 28 strings, one for each call of `line`, and does not check the index, so `text->lines`
// must hold at least that many. The position of a line depends on the calls before it: adding or
// skipping one moves all that follow.
void buildDiagnosticsLines(const DiagnosticsFigures& d, DiagnosticsText* text) {
    size_t next = 0;
    // Hands out the next string, so it must be called once for each line; a second call would
    // start another. Clearing normally keeps the string's memory for the next rebuild.
    const auto line = [&]() -> LineWriter {
        std::string& l = text->lines[next++];
        l.clear();
        return LineWriter{&l, &text->scratch};
    };
    const RealmHealthFigures& h = d.health;

    line() << d.uplinkText;
    {
        LineWriter w = line();
        w << "PING  ";
        // Follows the same rule as `measured`, but by hand, because the ping is written as a plain
        // whole number: -1 gives "--" with no unit.
        if (d.pingMs < 0)
            w << kNotMeasured;
        else
            w.i(d.pingMs) << " MS";
        w << "    PL IN  ";
        w.measured(d.lossInPercent, 2, "%") << "    PL OUT  ";
        w.measured(d.lossOutPercent, 2, "%");
    }
    {
        LineWriter w = line();
        w << "JITTER  ";
        w.measured(d.jitterMs, 1, " MS") << "    SNAPSHOT AGE  ";
        // Ages are held in seconds and shown in milliseconds, so 0.05 prints as 50.0.
        w.f(d.snapshotAgeSeconds * 1000.0, 1) << " MS";
    }
    {
        LineWriter w = line();
        w << "IN   ";
        w.f(d.inPacketsPerSecond, 1) << " PKT/s   ";
        w.f(d.inBytesPerSecond / 1024.0, 1) << " KIB/s";
    }
    {
        LineWriter w = line();
        w << "OUT  ";
        w.f(d.outPacketsPerSecond, 1) << " PKT/s   ";
        w.f(d.outBytesPerSecond / 1024.0, 1) << " KIB/s   TARGET ";
        // Shown in whole KiB, unlike the two rates before it, which keep one decimal: 1536 bytes
        // per second print as 1.
        w.i(d.sendRateBytesPerSecond / 1024) << " KIB/s";
    }
    {
        LineWriter w = line();
        w << "QUEUE  UNREL ";
        w.i(d.pendingUnreliableBytes) << " B   REL ";
        w.i(d.pendingReliableBytes) << " B   UNACK ";
        w.i(d.sentUnackedBytes) << " B";
    }
    (line() << "QUEUE DELAY  ").f(d.queueMs, 1) << " MS";
    {
        LineWriter w = line();
        w << "FLIGHT INPUT  SENT ";
        w.u(d.inputsSent) << "   ACK ";
        w.u(d.inputsAcknowledged) << "   REPLAY ";
        w.u(d.inputsReplayed);
        if (d.inputSyncStalled) w << "   INPUT SYNC STALLED";
    }
    {
        LineWriter w = line();
        w << "PROTOCOL  ";
        w.u(kProtocolVersion) << "    SERVER TICK  ";
        w.u(d.serverTick);
    }
    {
        LineWriter w = line();
        w << "ZONE  ";
        w.i(d.zoneId) << "    INSTANCE  ";
        w.u(d.zoneInstance);
    }
    {
        LineWriter w = line();
        w << "LAYOUT REV  ";
        w.u(d.layoutRevision) << "    BYTES  ";
        w.u(d.layoutBytes) << "    APPLIED " << yesNo(d.layoutApplied) << "    ACTIVE "
                           << yesNo(d.zoneActive);
    }
    {
        LineWriter w = line();
        w << "ENTITIES  PILOTS ";
        w.u(d.pilots) << "   NPC ";
        w.u(d.ships) << "   SHOTS ";
        w.u(d.objects);
    }
    {
        LineWriter w = line();
        w << "OBJECTS   WRECKS ";
        w.u(d.wrecks) << "   PICKUPS ";
        w.u(d.pickups) << "   EFFECT FIELDS ";
        w.u(d.effectFields);
    }
    {
        LineWriter w = line();
        w << "SENSOR CONTACTS  ";
        w.u(d.sensorContacts) << "   RANGE  ";
        w.i(d.detectionRange) << " Rz";
    }
    {
        LineWriter w = line();
        // One line with two uses: how the last link ended when a state is recorded, otherwise the
        // received totals. Both branches write to the same string, so the lines below keep their
        // places.
        if (d.linkEndState != 0) {
            w << "LAST LINK END  STATE ";
            w.i(d.linkEndState) << "   REASON ";
            w.i(d.linkEndReason) << "   ";
            // The text is cut in a copy, which leaves the gathered figures whole for the next
            // comparison. The scratch string is free here because `i` formats in its own buffer; a
            // call of `f` before the append would overwrite it.
            text->scratch.assign(linkEndText(d.linkEndText));
            // Counts code points, not bytes, so a character of several bytes is not split at the
            // limit.
            cutToCodePoints(text->scratch, kLinkEndTextShown);
            w << text->scratch;
        } else {
            w << "APP RX  ";
            w.u(d.messagesReceived) << " MESSAGES   ";
            w.u(d.bytesReceived) << " BYTES";
        }
    }
    {
        LineWriter w = line();
        w << "RAW FPS  ";
        w.f(d.fps, 1) << "   FRAME AVG ";
        w.f(d.frameAverageMs, 1) << " MS   MAX ";
        w.f(d.frameMaxMs, 1) << " MS";
    }
    {
        LineWriter w = line();
        w << "CPU AVG  UPDATE ";
        w.f(d.updateAverageMs, 2) << " MS   DRAW ";
        w.f(d.drawAverageMs, 2) << " MS   PRESENT ";
        w.f(d.presentAverageMs, 2) << " MS";
    }
    {
        LineWriter w = line();
        w << "CPU MAX  UPDATE ";
        w.f(d.updateMaxMs, 2) << " MS   DRAW ";
        w.f(d.drawMaxMs, 2) << " MS   PRESENT ";
        w.f(d.presentMaxMs, 2) << " MS";
    }
    // Only the renderer and buffering words depend on the figures; the remaining words are
    // constant text.
    line() << "GRAPHICS  " << (d.softwareRenderer ? "MESA SOFTWARE" : "OPENGL HARDWARE")
           << (d.doubleBuffered ? "   DOUBLE BUFFER SWAP" : "   SINGLE BUFFER FALLBACK")
           << "   LATENCY 1   VSYNC";
    {
        LineWriter w = line();
        w << "AUTH ERROR  POS ";
        w.f(d.positionError, 2) << "   VEL ";
        w.f(d.velocityError, 2) << "   ANG ";
        // Angles are held in radians and turned into degrees only for display: 0.1 comes out as
        // about 5.73.
        w.f(d.angleError * kDegreesPerRadian, 2) << " DEG";
    }
    {
        LineWriter w = line();
        w << "RENDER RESIDUAL  POS ";
        w.f(d.residualPosition, 2) << "   VEL ";
        w.f(d.residualVelocity, 2) << "   ANG ";
        w.f(d.residualAngle * kDegreesPerRadian, 2) << " DEG";
    }
    {
        LineWriter w = line();
        w << "STATE AGE  PILOT ";
        w.f(d.pilotStateAgeSeconds * 1000.0, 0) << "  NPC ";
        w.f(d.shipStateAgeSeconds * 1000.0, 0) << "  SHOTS ";
        w.f(d.shotStateAgeSeconds * 1000.0, 0) << " ms   REJECTED ";
        w.u(d.rejectedStateUpdates);
    }
    {
        LineWriter w = line();
        w << "REALM MAX  FRAME ";
        w.f(h.realmFrameMaxMs, 1) << "  SIM ";
        w.f(h.simulationMs, 1) << "  REPLICATION ";
        w.f(h.replicationMs, 1) << " ms";
    }
    {
        LineWriter w = line();
        w << "SAVE WORKER ";
        w.f(h.saveWorkerMs, 1) << " ms   REALM QUEUE ";
        w.f(h.realmQueueMs, 1) << " ms   FAILURES ";
        w.u(h.saveFailures);
    }
    // The three levels share one report age, so once it passes three seconds all three words
    // change to STALE together.
    line() << "HEALTH  SIMULATION " << linkStatusWord(h.simulationLevel, d.healthAgeSeconds)
           << "  NETWORK " << linkStatusWord(h.networkLevel, d.healthAgeSeconds) << "  SAVING "
           << linkStatusWord(h.savingLevel, d.healthAgeSeconds);
    {
        LineWriter w = line();
        w << "REAL STEPS ";
        w.f(h.realStepsPerSecond, 1) << "/s  P95 ";
        w.f(h.stepP95Ms, 1) << "ms  LATE ";
        w.f(h.lateStepsPercent, 1) << "%  MOTION GAP ";
        w.f(h.motionGapMs, 0) << "ms";
    }
    {
        LineWriter w = line();
        w << "MAIN CPU ";
        w.f(h.mainCpuMsPerSecond, 1) << "ms/s  SAVE AGE ";
        // The save age comes in milliseconds but is shown in seconds, so 2500 prints as 2.5, while
        // the queue time after it stays in milliseconds.
        w.f(h.saveAgeMs / 1000.0, 1) << "s  SAVE QUEUE ";
        w.f(h.saveQueueMs, 1) << "ms";
    }
    {
        LineWriter w = line();
        w << "AUTH CORRECTIONS  SMALL ";
        w.u(d.smallCorrections) << "   HARD ";
        w.u(d.hardCorrections);
    }
}

// Returns true when the lines were rewritten, which lets a caller keep whatever it derived from
// the old text otherwise.
bool refreshDiagnosticsText(const GameClient* client, DiagnosticsText* text) {
    const DiagnosticsFigures figures = gatherDiagnosticsFigures(client);
    // `built` forces the first build: without it, figures that happen to equal the stored initial
    // ones would leave the lines unwritten.
    if (text->built && figures == text->figures) return false;
    text->figures = figures;
    buildDiagnosticsLines(figures, text);
    text->built = true;
    return true;
}

}  // namespace halcyra
