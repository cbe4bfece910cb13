#pragma once
// The contacts the own ship's sensors report, as the target list, the lock rules and the
// autopilot read them.

#include <cstdint>
#include <span>

#include "net/replicated_records.h"
#include "sim/flight_controls.h"

namespace halcyra {

struct GameClient;

// Contact kinds.
inline constexpr uint8_t kContactMachineShip = 0;  // machine ships and structures
inline constexpr uint8_t kContactPilot = 1;
inline constexpr uint8_t kContactAsteroid = 2;
inline constexpr uint8_t kContactContainer = 3;
// A hostility byte of this value marks an aggressive contact.
inline constexpr uint8_t kHostilityAggressive = 2;

struct SensorContact {
    uint32_t id = 0;
    float x = 0;
    float y = 0;
    uint16_t distance = 0;  // to the own ship, whole Rz
    float radius = 0;
    float heading = 0;
    uint8_t kind = 0;
    uint8_t hostility = 0;   // 2 aggressive, 1 protected
    uint8_t hostilityB = 0;  // 2 aggressive
    uint8_t factionShip = 0;
    uint8_t disposition = 0;  // 1 and 3 calm, 2 hostile, 4 derelict
};

// One contact of the server's nearby-contact list, as its 64-byte record carries it.
SensorContact contactFromServerRecord(std::span<const uint8_t, kTargetLockEntrySize> record);

// Copies the network client's nearby-contact records into the client's own list of contacts;
// the network step runs it after every tick, so the copy is the server's list of this frame.
void refreshServerContacts(GameClient* client);

// The current contact list: the server's online outside the wreckage field, else the client's
// own. Valid until the next network step.
std::span<const SensorContact> currentContacts(const GameClient* client);

// A present MINING LASERS module is fitted in one of the slots.
bool isMiningLaserFitted(const GameClient* client);

// The contact with that id and kind in the current list, or null; an asteroid only while a
// mining laser is fitted.
const SensorContact* findContact(const GameClient* client, ContactRef ref);

}  // namespace halcyra
