#include "sim/route_calibration.h"

#include <cstdint>

#include "client/game_client.h"
#include "sim/notices.h"

namespace halcyra {

namespace {

constexpr uint8_t kCalibrationCancel = 1;
constexpr float kCancelNoticeSeconds = 2.5f;

}  // namespace

// Filled in later with the route calibration.
void runRouteCalibration(GameClient*, float) {}

// Filled in later with the route calibration: its countdown, origin and status line.
void cancelRouteCalibration(GameClient* client, bool notify) {
    const int32_t target = client->routeCalibration;
    if (target >= 0 && client->network.isOnline())
        client->network.sendRouteCalibration(static_cast<uint32_t>(target), kCalibrationCancel);
    client->routeCalibration = -1;
    if (target < 0) return;
    if (notify) postNotice(client, "ROUTE CALIBRATION CANCELLED", kCancelNoticeSeconds);
}

}  // namespace halcyra
