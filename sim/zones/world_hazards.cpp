/*
 * Applies the zone's surroundings to the own ship and view: effect fields slow and drain the ship,
 * boundary turrets track targets and strikes, pilot flags are kept in step with the server, and
 * the spectator view follows or pans. Pilots and replicated ships are read straight from the
 * network client's packed records, and the searches here test the present bit before using one.
 * Timers and lists live in GameClient and advance by dt, so each update is meant to run once a
 * frame. Within the turret update, strikes age before the turrets aim, because aiming depends on
 * those ages.
 */
#include "sim/zones/world_hazards.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "client/game_client.h"
#include "frontend/field_guide.h"
#include "hud/nav/station_proximity.h"
#include "net/login/sealed_login.h"
#include "net/messages/zone_layout.h"
#include "net/messages/zone_snapshot.h"
#include "platform/window/window.h"
#include "render/camera.h"
#include "rules/byte_codec.h"
#include "rules/ship_performance.h"
#include "shell/audio_engine.h"
#include "sim/combat/effects.h"
#include "sim/commands/input_panels.h"
#include "sim/flight/flight_model.h"
#include "sim/missions/training_arena.h"
#include "sim/travel/docking.h"

namespace halcyra {
namespace {

constexpr uint8_t kNexusSiteKind = 1;
constexpr uint8_t kTrainingGroundsSiteKind = 15;
constexpr uint8_t kLayoutWrapsX = 1;
constexpr uint8_t kLayoutWrapsY = 2;
constexpr uint8_t kSurfaceSystemKind = 2;
constexpr uint8_t kRecordPresent = 0x01;  // first flag bit of a zone pilot or replicated ship
constexpr size_t kReplicatedShipIdOffset = 0;
constexpr size_t kReplicatedShipXOffset = 4;
constexpr size_t kReplicatedShipYOffset = 8;
constexpr Color kRingOutBlastColour{1.0f, 0.62f, 0.18f, 1.0f};

// Field level 35 slows to 20% and drains 2% of the capacitor a second; level 100 to 5% and 10%.
constexpr float kFieldLevelLow = 35.0f;
constexpr float kFieldLevelSpan = 65.0f;

float lengthSquared(WorldPoint p) {
    return p.x * p.x + p.y * p.y;
}

// The offset from `from` to `to` across a wrapping axis of the layout, one zone width at a time.
float layoutAxisDelta(float from, float to, bool wraps, float half) {
    float d = to - from;
    // A half extent of zero would make the step below zero and an infinite offset would never
    // shrink, so either would loop for ever without this test.
    if (!wraps || !(half > 0.0f) || !std::isfinite(d)) return d;
    const float width = 2.0f * half;
    // With a half extent of 5000, going from -4800 to 4900 gives 9700, which one step of 10000
    // turns into -300, the short way across the seam.
    while (d > half)
        d -= width;
    while (d < -half)
        d += width;
    return d;
}

// Where the followed pilot or ship is now; false when it is gone or not present.
bool findFollowed(const GameClient* client, uint32_t id, WorldPoint& at) {
    // The same id is looked up in one list or the other, never both, so the flag has to match the
    // kind of object the id came from. When nothing is found, `at` keeps its old value.
    if (client->spectatorFollowShips) {
        for (const ReplicatedShip& ship : client->network.zoneShips()) {
            const std::span<const uint8_t, kReplicatedShipSize> r(ship);
            if (!isShownReplicatedShip(ship)) continue;
            if (loadU32<kReplicatedShipIdOffset>(r) != id) continue;
            at = replicatedShipPoint(ship);
            return true;
        }
        return false;
    }
    for (const ZonePilot& pilot : client->network.zonePilots()) {
        const std::span<const uint8_t, kZonePilotSize> r(pilot);
        if (!isShownZonePilot(pilot)) continue;
        if (loadU32<kZonePilotIdOffset>(r) != id) continue;
        at = zonePilotPoint(pilot);
        return true;
    }
    return false;
}

bool turretsIdle(const GameClient* client) {
    return client->outOfWorld || client->escortMode || client->inAlienWreckageField ||
           client->currentZoneKind >= 2;
}

void fireRingOutStrikes(GameClient* client, float dt) {
    const WorldPoint view = viewCentre(client);
    for (RingOutStrike& strike : client->ringOutStrikes) {
        strike.age += dt;
        // `struck` makes the explosion happen once, although the strike stays listed until its
        // lifetime ends so that turrets can still follow it.
        if (strike.struck || strike.age < kRingOutBoltSeconds) continue;
        strike.struck = 1;
        const WorldPoint target{strike.targetX, strike.targetY};
        spawnExplosionEffect(client, {target.x, target.y}, kRingOutBlastColour, strike.sizeValue,
                             1.0f);
        const float heard = kRingOutHearingRange * kRingOutHearingRange;
        // The own strike is heard at any distance; another's only when it lands within 1600 of the
        // view centre, measured across the wrap.
        if (strike.own || lengthSquared(wrappedDelta(view, target)) < heard)
            client->audio.playExplosion();
    }
    // Old strikes are removed after the loop because erasing inside it would invalidate its
    // iterators.
    std::erase_if(client->ringOutStrikes,
                  [](const RingOutStrike& s) { return s.age > kRingOutStrikeLifetime; });
}

// The nearest ship a turret at `marker` can aim at, within its reach; false when none.
bool nearestTurretTarget(const GameClient* client, WorldPoint marker, WorldPoint& nearest) {
    // Starts at the squared reach and shrinks with each closer ship. The comparison is strict, so
    // a ship exactly 2400 away is out of reach and the first of two equally near ships is kept.
    float best = kTurretReach * kTurretReach;
    bool found = false;
    const ZoneEntity& own = client->entities[0];
    const bool ownCounts =
        (client->trainingArenaActive && own.alive && !(client->controlLockCountdown > 0.0f)) ||
        client->outOfWorld || client->serverDisconnectScreen;
    if (ownCounts) {
        const WorldPoint d{own.x - marker.x, own.y - marker.y};
        if (lengthSquared(d) < best) {
            best = lengthSquared(d);
            nearest = {own.x, own.y};
            found = true;
        }
    }
    const ZoneLayout* layout = client->network.zoneLayout();
    const uint32_t zone = client->inAlienWreckageField ? kWreckageFieldZoneNumber
                          : layout                     ? layout->zoneId
                                                       : 0;
    for (const ZonePilot& pilot : client->network.zonePilots()) {
        const std::span<const uint8_t, kZonePilotSize> r(pilot);
        if (!isShownZonePilot(pilot)) continue;
        // Records naming another zone are passed over, since their coordinates could look close
        // without the pilot being here.
        if (loadU32<kZonePilotZoneNumberOffset>(r) != zone) continue;
        const WorldPoint p = zonePilotPoint(pilot);
        const WorldPoint d{p.x - marker.x, p.y - marker.y};
        if (lengthSquared(d) < best) {
            best = lengthSquared(d);
            nearest = p;
            found = true;
        }
    }
    return found;
}

// The youngest ring-out strike fired from the marker still being followed, or null.
const RingOutStrike* recentBlastFrom(const GameClient* client, const ArenaMarker& marker) {
    const RingOutStrike* recent = nullptr;
    for (const RingOutStrike& s : client->ringOutStrikes) {
        // Strikes are matched to their marker by exact float equality, so a strike has to carry
        // the marker's coordinates unchanged; any rounding would break the link.
        if (s.markerX != marker.x || s.markerY != marker.y) continue;
        if (s.age >= kTurretBlastFollowSeconds) continue;
        if (!recent || s.age < recent->age) recent = &s;
    }
    return recent;
}

void aimBoundaryTurrets(GameClient* client, float dt) {
    const std::vector<ArenaMarker>& markers = trainingGroundsLayout(client).markers;
    std::vector<float>& aims = client->boundaryTurretAngles;
    // Angles are paired with markers by index. A differing count, as after the idle state empties
    // the list, starts the turrets again from their markers' resting angles.
    if (aims.size() != markers.size()) {
        aims.clear();
        for (const ArenaMarker& m : markers)
            aims.push_back(m.angle);
    }
    for (size_t i = 0; i < markers.size(); ++i) {
        const ArenaMarker& m = markers[i];
        // Without a target in reach the turret turns back to its resting angle at the same limited
        // rate.
        float target = m.angle;
        WorldPoint nearest;
        if (nearestTurretTarget(client, {m.x, m.y}, nearest))
            target = std::atan2(nearest.y - m.y, nearest.x - m.x);
        if (const RingOutStrike* blast = recentBlastFrom(client, m)) {
            // A recent strike sets the aim at once, bypassing the turn rate, so the turret points
            // at its blast for the first 0.7 s of the strike.
            aims[i] = std::atan2(blast->targetY - m.y, blast->targetX - m.x);
        } else {
            const float step = kTurretTurnRate * dt;
            // Wrapping the difference turns the turret the short way: from 3.0 to -3.0 the raw
            // -6.0 becomes about +0.28, and a frame of 0.05 s allows 0.14 of it.
            aims[i] += std::clamp(wrapAngle(target - aims[i]), -step, step);
        }
        aims[i] = wrapAngle(aims[i]);
    }
}

}  // namespace

bool isShownZonePilot(const ZonePilot& pilot) {
    return (pilot[kZonePilotFlagsOffset] & kRecordPresent) != 0;
}

bool isShownReplicatedShip(const ReplicatedShip& ship) {
    return (ship[kReplicatedShipFlagsOffset] & kRecordPresent) != 0;
}

// Reads the position whether or not the record is present, so callers check isShownZonePilot
// first.
WorldPoint zonePilotPoint(const ZonePilot& pilot) {
    const std::span<const uint8_t, kZonePilotSize> r(pilot);
    return {loadF32<kZonePilotXOffset>(r), loadF32<kZonePilotYOffset>(r)};
}

WorldPoint replicatedShipPoint(const ReplicatedShip& ship) {
    const std::span<const uint8_t, kReplicatedShipSize> r(ship);
    return {loadF32<kReplicatedShipXOffset>(r), loadF32<kReplicatedShipYOffset>(r)};
}

uint32_t zonePilotId(const ZonePilot& pilot) {
    return loadU32<kZonePilotIdOffset>(std::span<const uint8_t, kZonePilotSize>(pilot));
}

uint32_t replicatedShipId(const ReplicatedShip& ship) {
    return loadU32<kReplicatedShipIdOffset>(std::span<const uint8_t, kReplicatedShipSize>(ship));
}

void applyHazardFieldEffects(GameClient* client, ShipPerformance& performance, ShipEnergy& energy,
                             WorldPoint position, float dt) {
    // Starting from 1 on each call keeps the slowdown from compounding over frames and lets the
    // ship recover once it leaves the field.
    performance.speedFactor = 1.0f;
    const bool sheltered = client->networkStarted && isWithinNexusRange(client, position);
    for (const FieldZone& field : client->fieldZones) {
        // Written as a negated comparison so that a time that is not a number also counts as run
        // out.
        if (!(field.secondsLeft > 0.0f) || sheltered) continue;
        const WorldPoint d = wrappedDelta(position, {field.x, field.y});
        if (lengthSquared(d) > field.radius * field.radius) continue;
        // Level 67.5 gives t = 0.5, hence a speed factor of 0.125 and a drain of 6% a second;
        // levels outside 35 to 100 act like the nearest end.
        const float t = std::clamp((field.level - kFieldLevelLow) / kFieldLevelSpan, 0.0f, 1.0f);
        // Overlapping fields do not multiply their slowdown, the strongest one wins, but their
        // drains add up: levels 35 and 100 together leave 5% speed and drain 12% a second.
        performance.speedFactor = std::min(performance.speedFactor, 1.0f - (0.8f + 0.15f * t));
        energy.capacitor = std::max(
            0.0f, energy.capacitor - (0.02f + 0.08f * t) * client->shipMaxima.maxCapacitor * dt);
    }
}

// The result points into layout->sites, so it must not be kept after that layout is replaced. If
// several sites match, the first is returned.
const ZoneSite* nexusSite(const GameClient* client, const ZoneLayout* layout) {
    if (!layout || layout->zoneClass != kSurfaceSystemKind || client->riftDepth != 0)
        return nullptr;
    for (const ZoneSite& site : layout->sites)
        if (site.kind == kNexusSiteKind) return &site;
    return nullptr;
}

bool isWithinNexusRange(const GameClient* client, WorldPoint position) {
    if (!client->networkStarted) return false;
    const ZoneLayout* layout = client->network.zoneLayout();
    const ZoneSite* nexus = nexusSite(client, layout);
    if (!nexus) return false;
    // Wraps by the layout's own extents and flags rather than the process-wide zoneBounds, so site
    // and measure come from the same layout.
    const WorldPoint d{
        layoutAxisDelta(position.x, nexus->x, layout->flags & kLayoutWrapsX, layout->halfWidth),
        layoutAxisDelta(position.y, nexus->y, layout->flags & kLayoutWrapsY, layout->halfHeight)};
    return lengthSquared(d) <= kNexusShelterRange * kNexusShelterRange;
}

void syncPilotFlags(GameClient* client, float dt) {
    PilotFlagSync& sync = client->pilotFlagSync;
    sync.resendTimer = std::max(0.0f, sync.resendTimer - dt);
    sync.secondTimer = std::max(0.0f, sync.secondTimer - dt);
    client->fieldGuideOpenTimer = std::max(0.0f, client->fieldGuideOpenTimer - dt);
    const PilotFlagsStateImage* state = client->network.pilotFlagsState();
    if (!state) {
        // The field guide shows and sets the pilot's flags; without them it has nothing to show.
        client->fieldGuideOpen = 0;
        // Forgetting the take makes the next state that arrives be copied in full, replacing
        // whatever was held locally.
        sync.taken = 0;
        sync.suppress = 0;
        return;
    }
    const std::span<const uint8_t, std::tuple_size_v<PilotFlagsStateImage>> s(*state);
    const uint32_t ownId = client->network.ownPilotId();
    // A fresh take drops unsent changes and any awaited update, since they belong to the earlier
    // connection or pilot, and allows the docked opening of the guide once more.
    if (!sync.taken || sync.pilotId != ownId) {
        for (size_t i = 0; i < kPilotFlagCount; ++i)
            sync.flags[i] = (*state)[kPilotFlagsStateFlagsOffset + i];
        sync.pilotId = ownId;
        sync.taken = 1;
        sync.dirty = 0;
        sync.pendingId = 0;
        sync.dockedActionDone = 0;
    }
    // The state carries the number of the last update it answers, and a later number settles
    // earlier ones too: with 7 pending, 6 keeps waiting while 7 or 8 ends the wait.
    if (sync.pendingId != 0 && loadU32<8>(s) >= sync.pendingId) {
        sync.pendingId = 0;
        // A refusal makes the flags dirty again and holds the resend back for 3 s. After an
        // acceptance a local 1 survives a server 0, and the fifth flag is left as it is.
        if (!(*state)[kPilotFlagsStateConfirmedOffset]) {
            sync.dirty = 1;
            sync.resendTimer = kPilotFlagsRefusedResendSeconds;
        } else {
            // The server's confirmed word may only raise the first four flags.
            for (size_t i = 0; i < 4; ++i)
                sync.flags[i] = std::max(sync.flags[i], (*state)[kPilotFlagsStateFlagsOffset + i]);
        }
    }
    // Only one update is in flight at a time; a change made while waiting stays dirty and goes out
    // after the answer.
    if (sync.dirty && sync.pendingId == 0 && sync.resendTimer <= 0.0f) {
        sync.pendingId = client->network.sendPilotFlagsUpdate(sync.flags);
        // An id of 0 means nothing was sent, so the flags stay dirty and are tried again when the
        // 1 s spacing has passed.
        if (sync.pendingId != 0) sync.dirty = 0;
        sync.resendTimer = kPilotFlagsSendSpacingSeconds;
    }
    const bool screensClear =
        client->hotkeyRebindSlot < 0 && !client->outOfWorld && !client->zoneChartOpen &&
        !client->serverDisconnectScreen && !client->shipInfoOpen && !client->layerTransferActive &&
        !client->inCasino && !client->frontScreen && !client->fieldGuideOpen &&
        !client->pilotGuideOpen && !client->astronavOpen && !client->uplinkFailureScreen;
    if (!sync.dockedActionDone && sync.flags[0] == 0 && sync.flags[4] != 0 && !sync.suppress &&
        screensClear && isDockedAtForgeOrNexus(client) && client->pendingShipRecordAck == 0 &&
        !client->hangarStoreInFlight && client->network.isZoneActive()) {
        // Latched before the guide opens, so closing it while still docked does not bring it
        // straight back.
        sync.dockedActionDone = 1;
        openFieldGuide(client);
    }
}

void updateSpectatorCamera(GameClient* client, float dt) {
    if (!client->spectatorView) return;
    if (!client->network.isOnline()) {
        client->spectatorView = 0;
        client->spectatorFollowShips = 0;
        client->thrustHeld = 0;
        client->steerHeld = 0;
        client->inputHoldTimer = 0.0f;
        client->spectatorSelection = -1;
        client->spectatorFollowPilot = 0;
        return;
    }
    // The smaller ratio sets the furthest zoom out. At 1920 x 1080 the ratios are about 0.078 and
    // 0.061, so 0.061 applies and the height spans 17600 world units.
    const float floor = std::min(static_cast<float>(client->clientHeight) / 17600.0f,
                                 static_cast<float>(client->clientWidth) / 24600.0f);
    client->spectatorScale = std::max(client->spectatorScale, floor);
    if (client->spectatorFollowPilot != 0) {
        WorldPoint at;
        if (findFollowed(client, client->spectatorFollowPilot, at))
            client->spectatorCentre = at;
        else
            client->spectatorFollowPilot = 0;
    }
    // Held-key polling answers only while the main window has the keyboard focus.
    const platform::Window* window = client->hwnd;
    auto held = [window](int a, int b) {
        return window && (platform::isKeyHeld(window, a) || platform::isKeyHeld(window, b));
    };
    Vec2 direction{0.0f, 0.0f};
    if (held('D', platform::VK_RIGHT)) direction.x += 1.0f;
    if (held('A', platform::VK_LEFT)) direction.x -= 1.0f;
    if (held('S', platform::VK_DOWN)) direction.y += 1.0f;
    if (held('W', platform::VK_UP)) direction.y -= 1.0f;
    panSpectatorCamera(client, direction, dt);
    // Clamped last, so that neither following nor panning can leave the view outside the arena's
    // limits for this frame.
    clampCameraToArena(client);
}

void panSpectatorCamera(GameClient* client, Vec2 direction, float dt) {
    // Returning early keeps an idle frame from ending the following, and keeps a zero vector away
    // from the normalisation.
    if (direction.x == 0.0f && direction.y == 0.0f) return;
    client->spectatorFollowPilot = 0;
    // Unit length makes a diagonal pan as fast as a straight one.
    const Vec2 unit = normalize2(direction);
    // Dividing by the scale keeps the on-screen speed equal at any zoom: height 1000, dt 0.02 and
    // scale 0.5 give 22 world units, which is 11 pixels.
    const float step = static_cast<float>(client->clientHeight) * dt *
                       kSpectatorPanHeightsPerSecond / client->spectatorScale;
    client->spectatorCentre.x += unit.x * step;
    client->spectatorCentre.y += unit.y * step;
}

bool isControlLockCountdownActive(const GameClient* client) {
    return client->controlLockCountdown > 0.0f && !client->outOfWorld &&
           !client->serverDisconnectScreen;
}

void updateTrainingGroundsTurrets(GameClient* client, float dt) {
    if (turretsIdle(client)) {
        // Emptying the lists here means no old strike or turret angle carries over when the
        // turrets wake again.
        client->ringOutStrikes.clear();
        client->boundaryTurretAngles.clear();
        client->controlLockCountdown = 0.0f;
        return;
    }
    // The heading follows the ship until a countdown starts and then stands still, so during the
    // lock it holds the last angle from before it.
    if (client->trainingArenaActive && !(client->controlLockCountdown > 0.0f))
        client->controlLockHeading = client->entities[0].angle;
    // Counted down before the test, so thrust is no longer stopped on the frame in which the
    // countdown reaches zero.
    client->controlLockCountdown = std::max(0.0f, client->controlLockCountdown - dt);
    if (isControlLockCountdownActive(client)) stopThrust(client);
    fireRingOutStrikes(client, dt);
    aimBoundaryTurrets(client, dt);
}

bool isDockedAtTrainingGrounds(const GameClient* client) {
    if (!client->docked) return false;
    const ZoneSite* site = dockableStructureInRange(client);
    return site && site->kind == kTrainingGroundsSiteKind;
}

void resetWorldTuning(GameClient* client, bool clearLists) {
    // The maxima must be reset before the end of this function, where the ship's capacitor,
    // shields and hull are filled from them.
    client->shipMaxima = ShipMaxima{};
    client->speedFactor = 1.0f;
    client->speedBonus = 0.0f;
    client->shieldRepairLevel = 0.0f;
    client->hullRepairLevel = 0.0f;
    client->ownWeaponDamageKind = 0;
    client->cargoEntries.clear();
    for (ModuleSlot& slot : client->moduleSlots)
        slot = ModuleSlot{0, 0, 1, 0};
    client->kindCooldowns.fill(0.0f);
    client->slotCooldowns.fill(0.0f);
    // These effects belong to the zone rather than to the ship, so a caller that stays in the zone
    // can leave them running.
    if (clearLists) {
        client->fieldZones.clear();
        client->empPulseRings.clear();
        client->pulseWaves.clear();
    }
    client->shipInfoOpen = 0;
    client->selectedCargoEntry = 0;
    client->cargoListPage = 0;
    client->itemMenuItem = -1;
    client->itemMenuAction = -1;
    client->itemMenuDelay = 0.0f;
    client->fittingBusyTimer = 0.0f;
    client->shipyardActionTimer = 0.0f;
    client->pendingShipyardAction = 255;
    client->pendingShipyardItemKind = 255;
    client->killCount = 0;
    client->overchargeTimer = 0.0f;
    client->phaseCloakLevel = 0.0f;
    client->phaseCloakDrainTimer = 0.0f;
    ZoneEntity& own = client->entities[0];
    own.powerUpKind = 0;
    own.powerUpTime = 0.0f;
    own.capacitor = client->shipMaxima.maxCapacitor;
    own.shields = client->shipMaxima.maxShields;
    own.hull = client->shipMaxima.maxHull;
}

}  // namespace halcyra
