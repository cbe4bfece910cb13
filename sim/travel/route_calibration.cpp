/*
 * Runs the countdown between a travel request and the layer transfer it leads to. routeCalibration
 * holds the target layer, or -1 when nothing runs, and the other steps test it. Offline the client
 * counts down and finishes by itself. Online each new report in the own-ship state is applied
 * once, the client counts on between reports, and it gives up after more than 15 seconds without a
 * new one. Finishing clears the calibration and resets the autopilot before it begins the transit;
 * cancelling sends its message before it clears the target.
 */
#include "sim/travel/route_calibration.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "client/game_client.h"
#include "frontend/session_status.h"
#include "rules/byte_codec.h"
#include "sim/flight/flight_controls.h"
#include "sim/notices.h"
#include "sim/travel/zone_transfer_abort.h"

namespace halcyra {

namespace {

constexpr uint8_t kCalibrationCancel = 1;
constexpr float kCancelNoticeSeconds = 2.5f;
constexpr float kCancelBannerSeconds = 3.0f;
constexpr float kFinalNoticeSeconds = 3.0f;
constexpr float kStatusTimeout = 15.0f;
constexpr float kReportOverrun = 1.0f;
constexpr uint8_t kNavigationCancel = 1;
constexpr uint8_t kNavigationPending = 1;
constexpr uint8_t kLayerTransit = 1;

enum CalibrationStatus : uint8_t {
    StatusRunning = 1,
    StatusComplete = 2,
    StatusCancelled = 3,
    StatusRefused = 4,
};

// The calibration fields of the own-ship state.
constexpr size_t kStatusOffset = 131;
constexpr size_t kTimeLeftOffset = 132;
constexpr size_t kLayerOffset = 136;
constexpr size_t kSequenceOffset = 140;

struct CalibrationReport {
    uint32_t sequence = 0;
    uint8_t status = 0;
    float timeLeft = 0;
    int32_t layer = -1;
};

CalibrationReport calibrationReport(const GameClient* client) {
    const std::span<const uint8_t, kMessageImageSize<MessageType::OwnShipState>> m(
        client->network.appliedOwnShipState());
    // The layer is read as an unsigned value and cast back, so 0xFFFFFFFF becomes -1, the value
    // that stands for no calibration.
    return {loadU32<kSequenceOffset>(m), loadU8<kStatusOffset>(m), loadF32<kTimeLeftOffset>(m),
            static_cast<int32_t>(loadU32<kLayerOffset>(m))};
}

void dropCalibration(GameClient* client) {
    client->routeCalibration = -1;
    client->calibrationOrigin = -1;
}

// Posts every whole second the countdown has reached: 10, then 5 down to 1.
void announceCountdown(GameClient* client) {
    int32_t& next = client->calibrationNextAnnouncement;
    // The loop catches up after a long frame. If the countdown falls from 5.1 to 3.7 while 5 is
    // next, it posts 5 and 4 and leaves 3 for later. After 1 the next value is 0, which ends the
    // announcements.
    while (next > 0 && static_cast<float>(next) >= client->calibrationCountdown) {
        postNotice(client, "ROUTE CALIBRATION \xC2\xB7 " + std::to_string(next) + " s",
                   next > 5 ? 2.5f : 1.05f);
        if (next == 5) client->audio.playBlackHoleStatic();
        next = next == 10 ? 5 : next - 1;
    }
}

void applyStatus(GameClient* client, const CalibrationReport& report) {
    switch (report.status) {
        case StatusComplete:
            // finishRouteCalibration takes its layer from this field, so the layer the server
            // reports is the one travelled to, even if it differs from the one requested.
            client->routeCalibration = report.layer;
            finishRouteCalibration(client);
            return;
        case StatusCancelled:
        case StatusRefused:
            dropCalibration(client);
            client->calibrationCountdown = 0;
            client->calibrationCancelSent = 0;
            postNotice(client,
                       report.status == StatusCancelled
                           ? "CALIBRATION CANCELLED"
                           : "TRAVEL UNAVAILABLE \xC2\xB7 DOCK AT THE NEXUS AND SELECT A KNOWN "
                             "ADJACENT LAYER",
                       kFinalNoticeSeconds);
            return;
        case StatusRunning:
            // A running report that was still on its way when the pilot cancelled would start the
            // countdown again. It is ignored while the flag is set; a final status or a new travel
            // request clears the flag.
            if (client->calibrationCancelSent) return;
            // For the same layer the smaller time wins, so 12.3 s left locally stays 12.3 when the
            // report says 12.6. For another layer the old countdown means nothing and the reported
            // time is taken.
            client->calibrationCountdown =
                report.layer == client->routeCalibration
                    ? std::min(report.timeLeft, client->calibrationCountdown)
                    : report.timeLeft;
            client->routeCalibration = report.layer;
            client->calibrationOrigin = client->currentZoneKind;
            client->calibrationStatusElapsed = 0;
            client->docked = 0;
            allStop(client, false);
            return;
        default:
            return;
    }
}

}  // namespace

void runRouteCalibration(GameClient* client, float dt) {
    const bool online = client->networkStarted && client->network.isOnline();
    if (!online) {
        if (client->routeCalibration < 0) return;
        allStop(client, false);
        client->calibrationCountdown = std::max(0.0f, client->calibrationCountdown - dt);
        if (client->calibrationCountdown <= 0.0f) finishRouteCalibration(client);
        return;
    }
    const CalibrationReport report = calibrationReport(client);
    // The report stays in the state image from frame to frame, so the sequence number keeps it
    // from being applied again. Sequence 0 is not applied.
    if (report.sequence != 0 && report.sequence != client->calibrationStatusSequence) {
        client->calibrationStatusSequence = report.sequence;
        client->calibrationTimeSinceStatus = 0;
        applyStatus(client, report);
    }
    // Tested after the status is applied, because a running status can start a calibration here
    // and a final one can end it.
    if (client->routeCalibration < 0) return;
    client->calibrationTimeSinceStatus += dt;
    if (client->calibrationTimeSinceStatus > kStatusTimeout) {
        // The abort also drops the link and brings up the uplink failure screen, so the pilot has
        // to reconnect.
        dropCalibration(client);
        abortZoneTransfer(client);
        return;
    }
    allStop(client, false);
    client->entities[0].vx = 0;
    client->entities[0].vy = 0;
    // Until a running report for this layer has arrived the online countdown stands still. A
    // report of 8.0 s reads 7.5 after half a second and goes no lower than 7.0 without a newer
    // one. Reaching 0 here does not start the transfer, which online waits for the complete
    // status.
    if (report.status == StatusRunning && report.layer == client->routeCalibration) {
        client->calibrationStatusElapsed += dt;
        client->calibrationCountdown = std::min(
            client->calibrationCountdown,
            std::max(0.0f,
                     report.timeLeft - std::min(kReportOverrun, client->calibrationStatusElapsed)));
    }
    announceCountdown(client);
}

void finishRouteCalibration(GameClient* client) {
    // Copied first, because dropCalibration sets the field to -1.
    const int32_t layer = client->routeCalibration;
    dropCalibration(client);
    client->calibrationCountdown = 0;
    client->calibrationCancelSent = 0;
    client->docked = 0;
    AutopilotState& autopilot = client->autopilot;
    autopilot.gateId = 0;
    autopilot.dockingApproach = 0;
    autopilot.arrivalDistance = 40;
    if (client->serverNavigationActive ||
        serverNavigationReport(client).state == kNavigationPending)
        client->network.sendNavigationCommand(0, kNavigationCancel, 0, 0.0f, 0.0f);
    client->serverNavigationActive = 0;
    clearAutopilot(client);
    // Written after clearAutopilot, so all-stop is the mode left standing whatever that call sets.
    autopilot.mode = NavAllStop;
    autopilot.target = ContactRef{};
    autopilot.cruiseThrottle = 0;
    // A layer outside the table never starts a local zone.
    if (layer < 0 || layer > 6) return;
    // The calibration is already cleared by now, so a layer outside the range ends it without a
    // transfer.
    beginTransit(client, kLayerTransit, layer);
    client->transitionFromCalibration = 1;
    client->sameLayerTransfer = client->networkStarted && client->network.isOnline() &&
                                layer == client->currentZoneKind && client->network.isZoneActive();
}

void cancelRouteCalibration(GameClient* client, bool notify) {
    // Kept because dropCalibration wipes the field, and the value is still needed to tell whether
    // anything was running.
    const int32_t target = client->routeCalibration;
    if (target >= 0 && client->networkStarted && client->network.isOnline()) {
        client->network.sendRouteCalibration(static_cast<uint32_t>(target), kCalibrationCancel);
        client->calibrationCancelSent = 1;
    }
    dropCalibration(client);
    client->calibrationCountdown = 0;
    client->calibrationNextAnnouncement = 0;
    // With no calibration running the call resets the fields and stays silent, even when notify is
    // set.
    if (target < 0) return;
    if (notify) {
        client->transferStatusText = "CALIBRATION CANCELLED";
        client->transferStatusTimer = kCancelBannerSeconds;
        postNotice(client, "ROUTE CALIBRATION CANCELLED", kCancelNoticeSeconds);
    }
}

}  // namespace halcyra
