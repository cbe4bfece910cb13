#pragma once
// The frame's network step: the game-server client's tick and what it brings into the world,
// in a fixed order, with the client-side timers of the requests in flight.
#include <cstring>
#include <span>
#include <string_view>

#include "net/network_client.h"
#include "net/wire/wire_fields.h"
#include "sim/flight/flight_controls.h"

namespace halcyra {

struct GameClient;

void networkStep(GameClient* client, float dt, FlightControlBits controls);

// The modes of ModeRequest and ModeResult.
inline constexpr uint8_t kModeLeave = 0;
inline constexpr uint8_t kModeSpaceCrawl = 1;
// The zone number the server gives the alien wreckage field.
inline constexpr uint32_t kAlienWreckageZoneNumber = 5000;

// The text of a result message's 65-byte text field, up to its NUL (which the message's
// validator found within the field).
inline std::string_view resultFieldText(std::span<const uint8_t> message, size_t at) {
    const auto field = message.subspan(at, kResultTextBytes);
    const char* text = reinterpret_cast<const char*>(field.data());
    return std::string_view(text, strnlen(text, field.size()));
}

// The own ship's status record the tick is handed; the zone code is 5000 in the alien wreckage
// field, else the live zone's record.
OwnShipStatus& buildOwnShipStatus(const GameClient* client, OwnShipStatus& status);

// Drops a zone transition that waits for the server.
void dropZoneTransition(GameClient* client);

// The steps of the network step that are small enough to stand alone, in their order.
void applyRiftEntryResults(GameClient* client);
void watchBurstSpending(GameClient* client);
void runCargoResponseTimeout(GameClient* client, float dt);

}  // namespace halcyra
