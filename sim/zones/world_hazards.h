#pragma once
// Frame timers, hazard areas and the training grounds: what the zone around the own ship does
// to it each frame.
#include <cstdint>

#include "net/messages/zone_snapshot.h"
#include "net/requests/station_requests.h"
#include "render/kit/triangle_batch.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;
struct ShipPerformance;
struct ShipEnergy;
struct ZoneLayout;
struct ZoneSite;

// Field zones have no effect this close to the Nexus of a surface system.
inline constexpr float kNexusShelterRange = 4000.0f;
// The pilot flags exchanged with the server, and their resend waits after a refusal and a send.
inline constexpr float kPilotFlagsRefusedResendSeconds = 3.0f;
inline constexpr float kPilotFlagsSendSpacingSeconds = 1.0f;
// The spectator camera pans this many client heights per second at any zoom.
inline constexpr float kSpectatorPanHeightsPerSecond = 0.55f;
// Boundary turrets: their reach, turn rate, how long they follow a blast, and how near a
// ring-out strike must land to the view to be heard.
inline constexpr float kTurretReach = 2400.0f;
inline constexpr float kTurretTurnRate = 2.8f;
inline constexpr float kTurretBlastFollowSeconds = 0.7f;
inline constexpr float kRingOutStrikeLifetime = 2.4f;
inline constexpr float kRingOutHearingRange = 1600.0f;
// The wreckage field behind an unknown portal counts as this zone number.
inline constexpr uint32_t kWreckageFieldZoneNumber = 5000;

// The pilot's five flags as this client keeps them in step with the server: taken from the
// first state of a connection (and again when the own pilot changes), changed locally, sent, and
// resent after a refusal.
struct PilotFlagSync {
    PilotFlagBytes flags{};
    uint8_t taken = 0;
    uint8_t dirty = 0;
    uint32_t pilotId = 0;
    uint32_t pendingId = 0;  // the update awaiting the server's word, 0 none
    float resendTimer = 0.0f;
    float secondTimer = 0.0f;
    uint8_t dockedActionDone = 0;  // once per take
    uint8_t suppress = 0;
};
// The byte after the five flags: whether the server accepted the last update.
inline constexpr size_t kPilotFlagsStateConfirmedOffset = 17;

// The zone's pilots and replicated ships as the world shows them: shown or not, where, which.
bool isShownZonePilot(const ZonePilot& pilot);
bool isShownReplicatedShip(const ReplicatedShip& ship);
WorldPoint zonePilotPoint(const ZonePilot& pilot);
WorldPoint replicatedShipPoint(const ReplicatedShip& ship);
uint32_t zonePilotId(const ZonePilot& pilot);
uint32_t replicatedShipId(const ReplicatedShip& ship);

void updateTrainingGroundsTurrets(GameClient* client, float dt);
void updateSpectatorCamera(GameClient* client, float dt);
void syncPilotFlags(GameClient* client, float dt);
// Moves the spectator view by one frame of panning in `direction` (screen axes, y down); any
// direction stops following a pilot.
void panSpectatorCamera(GameClient* client, Vec2 direction, float dt);
// Lowers the performance and drains the energy for the hazards at `position`.
void applyHazardFieldEffects(GameClient* client, ShipPerformance& performance, ShipEnergy& energy,
                             WorldPoint position, float dt);
// The NEXUS of a surface system outside any rift, or null.
const ZoneSite* nexusSite(const GameClient* client, const ZoneLayout* layout);
bool isWithinNexusRange(const GameClient* client, WorldPoint position);
// Whether the control-lock countdown holds the frame: it runs, and neither the front end nor the
// disconnect screen is up.
bool isControlLockCountdownActive(const GameClient* client);
bool isDockedAtTrainingGrounds(const GameClient* client);
// Puts the own ship back to its starting state; `clearLists` also empties the zone's field
// zones, EMP pulse rings and pulse waves.
void resetWorldTuning(GameClient* client, bool clearLists);

}  // namespace halcyra
