#pragma once
// hud/targets/: what the pilot sees and aims at: the sensor contacts, the nearby-target list,
// its menu and inspection card, the locks and their marks in the world, and ship name labels.
//
// The contacts the own ship's sensors report, as the target list, the lock rules and the
// autopilot read them.

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "net/receive/replicated_records.h"
#include "sim/flight/flight_controls.h"
#include "sim/zones/zone_labels.h"

namespace halcyra {

struct GameClient;

// Contact kinds.
inline constexpr uint8_t kContactMachineShip = 0;  // machine ships and structures
inline constexpr uint8_t kContactPilot = 1;
inline constexpr uint8_t kContactAsteroid = 2;
inline constexpr uint8_t kContactContainer = 3;
// A hostility byte of this value marks an aggressive contact.
inline constexpr uint8_t kHostilityAggressive = 2;

// A condition percentage above this is "no reading".
inline constexpr uint8_t kConditionMax = 100;
inline constexpr size_t kContactNameBytes = 20;

struct SensorContact {
    uint32_t id = 0;
    float x = 0;
    float y = 0;
    uint16_t distance = 0;  // to the own ship, whole Rz
    float radius = 0;
    float heading = 0;
    uint8_t kind = 0;
    uint8_t hullClass = 0;                  // 1-21, 0 none
    std::array<uint8_t, 4> designDigits{};  // 0-2 each: the modular hull of a class-0 ship
    uint8_t hostility = 0;                  // 2 aggressive, 1 protected
    uint8_t npcFlags = 0;                   // 0x40 overseer, 0x80 turret, 0x08 command ship
    uint8_t threat = 0;                     // 0 none, 1 tracking the pilot, 2 weapons on it
    uint8_t shieldPercent = kConditionMax + 1;
    uint8_t hullPercent = kConditionMax + 1;
    uint8_t thirdPercent = kConditionMax + 1;
    uint8_t faction = 6;  // 0-5, larger none
    uint8_t npcType = 0;  // 0-22
    uint8_t specialistIndex = 0;
    uint8_t resource = 0;  // asteroids: low two bits the resource, bits 2-3 ore, /16 the sheet
    std::array<char, kContactNameBytes + 1> pilotName{};  // NUL-terminated
    uint8_t factionShip = 0;
    uint8_t disposition = 0;  // 1 and 3 calm, 2 hostile, 4 derelict
};

// The bytes of a contact its standing is told by; the threat byte is the record's second
// hostility byte.
inline ContactStanding contactStanding(const SensorContact& c) {
    return ContactStanding{c.kind, c.hostility, c.threat, c.disposition};
}

// The contact's own name, read up to the first zero byte or the field's width, never past it.
inline std::string_view pilotNameOf(const SensorContact& c) {
    const char* name = c.pilotName.data();
    return {name, strnlen(name, kContactNameBytes)};
}

// A machine contact of these NPC types is a structure: the turret and the stations.
inline constexpr bool isStructureNpcType(uint8_t npcType) {
    return npcType == 6 || (npcType >= 13 && npcType <= 20);
}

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
