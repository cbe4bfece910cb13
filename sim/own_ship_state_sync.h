#pragma once
// The server's OwnShipState taken over: locks, autopilot, the logout, and the autopilot echo.

#include <cstdint>
#include <optional>

#include "net/station_requests.h"
#include "sim/flight_controls.h"

namespace halcyra {

struct GameClient;

// The autopilot state last reported to the server (the payload of a code-0 logout request),
// the zone instance it was reported in and whether the report went out.
struct AutopilotEcho {
    AutopilotStateBytes bytes{};
    uint32_t instance = 0;
    uint8_t sent = 0;
};

void syncOwnShipState(GameClient* client, float dt);

// The 35 bytes that report the client's autopilot to the server.
AutopilotStateBytes autopilotStateBytes(const GameClient* client);

// The seconds the server still needs to lock `ref`, as the held own-ship state of the current
// zone instance lists it; none when that state does not list it or belongs to another instance.
std::optional<float> heldLockSecondsLeft(const GameClient* client, ContactRef ref);

}  // namespace halcyra
