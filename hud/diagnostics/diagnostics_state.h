#pragma once
// What the diagnostics overlay shows, gathered from the network status snapshot, the frame
// statistics and the client, and its lines as last built. The lines are built again only when a
// figure changed, so a steady overlay formats nothing.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/receive/record_transfers.h"

namespace halcyra {

inline constexpr size_t kDiagnosticsLineCount = 28;
inline constexpr size_t kLinkEndTextBytes = 128;

struct DiagnosticsFigures {
    std::string_view uplinkText;
    uint8_t online = 0;
    uint8_t zoneActive = 0;
    uint8_t layoutApplied = 0;
    uint8_t inputSyncStalled = 0;
    int32_t pingMs = -1;  // negative: not measured (so are the losses and the jitter)
    float lossInPercent = -1;
    float lossOutPercent = -1;
    float jitterMs = -1;
    float snapshotAgeSeconds = 0;
    float inPacketsPerSecond = 0;
    float inBytesPerSecond = 0;
    float outPacketsPerSecond = 0;
    float outBytesPerSecond = 0;
    int32_t sendRateBytesPerSecond = 0;
    int32_t pendingUnreliableBytes = 0;
    int32_t pendingReliableBytes = 0;
    int32_t sentUnackedBytes = 0;
    float queueMs = 0;
    uint32_t inputsSent = 0;
    uint32_t inputsAcknowledged = 0;
    uint64_t inputsReplayed = 0;
    uint32_t serverTick = 0;
    int32_t zoneId = 0;
    uint32_t zoneInstance = 0;
    uint32_t layoutRevision = 0;
    uint32_t layoutBytes = 0;
    uint64_t pilots = 0;
    uint64_t ships = 0;
    uint64_t objects = 0;
    uint64_t wrecks = 0;
    uint64_t pickups = 0;
    uint64_t effectFields = 0;
    uint64_t sensorContacts = 0;
    int32_t detectionRange = 0;
    int32_t linkEndState = 0;  // 0: no link end recorded
    int32_t linkEndReason = 0;
    std::array<char, kLinkEndTextBytes> linkEndText{};
    uint64_t messagesReceived = 0;
    uint64_t bytesReceived = 0;
    float fps = 0;
    float frameAverageMs = 0;
    float frameMaxMs = 0;
    float updateAverageMs = 0;
    float drawAverageMs = 0;
    float presentAverageMs = 0;
    float updateMaxMs = 0;
    float drawMaxMs = 0;
    float presentMaxMs = 0;
    uint8_t softwareRenderer = 0;
    uint8_t doubleBuffered = 0;
    float positionError = 0;  // the last server correction, Rz, Rz/s and radians
    float velocityError = 0;
    float angleError = 0;
    float residualPosition = 0;  // the correction offset still shown, Rz, Rz/s and radians
    float residualVelocity = 0;
    float residualAngle = 0;
    float pilotStateAgeSeconds = 0;
    float shipStateAgeSeconds = 0;
    float shotStateAgeSeconds = 0;
    uint64_t rejectedStateUpdates = 0;
    float healthAgeSeconds = -1;  // negative: no report received
    RealmHealthFigures health;
    uint64_t smallCorrections = 0;
    uint64_t hardCorrections = 0;
    friend bool operator==(const DiagnosticsFigures&, const DiagnosticsFigures&) = default;
};

struct DiagnosticsText {
    DiagnosticsFigures figures;
    std::array<std::string, kDiagnosticsLineCount> lines;
    std::string scratch;  // a number being formatted
    bool built = false;
};

}  // namespace halcyra
