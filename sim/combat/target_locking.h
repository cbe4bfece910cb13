#pragma once
// Target locking: the lock list within the sensor capacity, the lock-next choice, the weapon
// slots' engagements and the hostility of other pilots. The server hears the whole lock list and
// every slot engagement through one request kind, built here.
#include <cstdint>

#include "net/wire/request_formats.h"
#include "sim/flight/flight_controls.h"

namespace halcyra {

struct GameClient;

// A request with the held own-ship state's lock-state value echoed, and the entries given.
TargetLockRequestImage makeTargetLockRequest(const GameClient* client, uint8_t slotOrder,
                                             uint8_t slot, std::span<const ContactRef> entries);
// The entry count and the entries of a request, as it carries them.
uint8_t targetLockRequestCount(const TargetLockRequestImage& request);
ContactRef targetLockRequestEntry(const TargetLockRequestImage& request, size_t index);

// Sends the lock list when it differs from the copy the server last received.
void syncTargetLocks(GameClient* client);
void toggleTargetLock(GameClient* client, ContactRef ref);
void lockNextTarget(GameClient* client);
// Engages or releases a weapon slot; retarget moves an engaged slot onto the selected target.
void fireWeaponSlot(GameClient* client, int32_t row, bool retarget);
// Sends the slot orders held for the faction-attack confirmation, after the pilot confirmed.
void flushQueuedTargetLockRequests(GameClient* client);

// The card number of a locked contact (its position + 1), 0 when not locked.
int32_t targetLockSlot(const GameClient* client, ContactRef ref);
// Whether the own lock list holds the contact (the same id and kind).
bool isContactLocked(const GameClient* client, ContactRef ref);
// Seconds until the lock on a contact completes: 0 once it holds, and always offline, where
// locks hold at once; a contact the server has not yet listed takes the ship's whole acquisition
// time.
float lockSecondsRemaining(const GameClient* client, ContactRef ref);
// How many module slots are set on a contact: mining lasers on an asteroid, weapons otherwise.
int32_t weaponsAssignedTo(const GameClient* client, ContactRef ref);

bool isSquadHostile(const GameClient* client, uint16_t squad, bool force);
bool isHostilePilot(const GameClient* client, uint32_t pilotId, bool force, uint16_t squad);
// Whether the server marked the own pilot hostile in the current zone's jurisdiction.
bool isMarkedHostileInZone(const GameClient* client);

}  // namespace halcyra
