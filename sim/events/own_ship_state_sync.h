#pragma once
// The server's OwnShipState taken over: locks, autopilot, the logout, and the autopilot echo.

#include <array>
#include <cstdint>
#include <optional>

#include "net/network_client.h"
#include "net/requests/station_requests.h"
#include "sim/flight/flight_controls.h"

namespace halcyra {

struct GameClient;

// The autopilot state last reported to the server (the payload of a code-0 logout request),
// the zone instance it was reported in and whether the report went out.
struct AutopilotEcho {
    AutopilotStateBytes bytes{};
    uint32_t instance = 0;
    uint8_t sent = 0;
};

// One of the five locks the server reports for the own ship: the target (id 0 an empty entry)
// and the seconds until its lock completes, as of the state's arrival.
struct OwnShipLockEntry {
    ContactRef target;
    float seconds = 0;
};
inline constexpr size_t kOwnShipLockEntryCount = 5;

std::array<OwnShipLockEntry, kOwnShipLockEntryCount> ownShipLockEntries(
    const OwnShipStateImage& state);
// The zone instance an own-ship state belongs to.
uint32_t ownShipStateInstance(const OwnShipStateImage& state);

void syncOwnShipState(GameClient* client, float dt);

// The 35 bytes that report the client's autopilot to the server.
AutopilotStateBytes autopilotStateBytes(const GameClient* client);

// The seconds the server still needs to lock `ref`, as the held own-ship state of the current
// zone instance lists it; none when that state does not list it or belongs to another instance.
std::optional<float> heldLockSecondsLeft(const GameClient* client, ContactRef ref);

}  // namespace halcyra
