#include "shell/world_reset.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "client/game_client.h"
#include "render/frame_composer.h"
#include "render/frozen_frame.h"
#include "sim/flight/flight_controls.h"
#include "sim/zones/local_zone.h"
#include "sim/zones/world_random.h"
#include "sim/zones/zone_generator.h"

namespace halcyra {

namespace {

// The byte of the server's navigation state that is 1 while it steers the own ship.
constexpr size_t kNavigationStateByte = 16;
constexpr uint8_t kNavigationRunning = 1;
constexpr uint8_t kNavigationStop = 1;

// The starting ship: the own ship's pools before any ship of the pilot arrives.
constexpr float kStartCapacitor = 125.0f;

float unitDraw(GameClient* client) {
    return randomFloat(client, 0.0f, 1.0f);
}

void clearDialogsAndPointer(GameClient* client) {
    client->commsInputOpen = 0;
    client->cargoFilterDropdownOpen = 0;
    client->actionPopupOpen = 0;
    client->itemMenuState = -1;
    client->gameMenuFlag = 0;
    client->gameMenuPressed = -1;
    client->pressedHudControl = -1;
    client->pressedInventoryAction = -1;
    client->guidePressed = -1;
    client->squadNumberText.clear();
    client->squadEditText.clear();
}

void clearWorldLists(GameClient* client) {
    client->scaffoldSprites.clear();
    client->sparks.clear();
    client->debris.clear();
    client->blastRings.clear();
    client->explosionFlashes.clear();
    client->flickerSparks.clear();
    client->beams.clear();
    // Weapon fire: shots, guided missiles and mines.
    client->shots.clear();
    client->projectiles.clear();
    client->homingMissiles.clear();
    client->localPickups.clear();
    client->obstacles.clear();
    client->gates.clear();
    client->terrainTiles.clear();
    client->zones.clear();
    client->cargoEntries.clear();
    client->moduleSlots.fill(ModuleSlot{});
    client->slotCooldowns.fill(0.0f);
    client->kindCooldowns.fill(0.0f);
    client->slotOvershoot.fill(0.0f);
    client->systemFeed.clear();
    client->systemFeedScroll = 0;
    client->systemFeedShowTimer = 0.0f;
    client->noticeText.clear();
    client->noticeTimer = 0.0f;
}

void clearTravelState(GameClient* client) {
    client->selectedGateIndex = UINT64_MAX;
    client->unknownPortalFlag = 0;
    client->inAlienWreckageField = 0;
    client->arrivalFlashTimer = 0.0f;
    client->controlLockCountdown = 0.0f;
    client->undockRequested = 0;
    client->escortMode = 0;
    client->hangarStoreRequestId = 0;
    client->hangarStoreTimer = 0.0f;
    client->hangarStoreInFlight = 0;
    client->hangarStoreFailed = 0;
    client->hangarStoreSilent = 0;
    client->hangarStoreRetry = 0;
    client->exitAfterHangarStore = 0;
    client->signOutAfterHangarStore = 0;
    resetLinkInterruptState(client);
    client->spectatorView = 0;
    client->clientClock = 0.0f;
}

void resetPilotAssets(GameClient* client) {
    client->pilotStorage = PilotStorage{};
    client->pilotStorageReceived = 0;
    client->pendingShipyardAction = 255;
    client->pendingShipyardItemKind = 255;
    client->pilotKnowledge = PilotKnowledge{};
}

void rebuildOwnShip(GameClient* client) {
    ZoneEntity& own = client->entities[0];
    own = ZoneEntity{};
    own.angle = -std::numbers::pi_v<float> / 2;
    own.capacitor = kStartCapacitor;
    client->shipMaxima = ShipMaxima{};
    client->speedFactor = 1.0f;
    client->speedBonus = 0.0f;
    client->killCount = 0;
    client->resourceAmounts.fill(0);
    client->seekerShotCounter = 0;
    client->overchargeTimer = 0.0f;
    client->phaseCloakLevel = 0.0f;
    client->phaseCloakDrainTimer = 0.0f;
}

void drawDustField(GameClient* client) {
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    for (DustMote& mote : client->dustMotes) {
        mote.u = unitDraw(client);
        mote.v = unitDraw(client);
        mote.depth = 0.28f + 0.9f * unitDraw(client);
        mote.phase = kTurn * unitDraw(client);
    }
    for (DebrisFleck& fleck : client->debrisFlecks) {
        fleck.u = unitDraw(client);
        fleck.v = unitDraw(client);
        fleck.depth = 0.34f + 0.88f * unitDraw(client);
        fleck.phase = kTurn * unitDraw(client);
        fleck.size = 1.8f + 5.0f * unitDraw(client);
        fleck.spin = -0.09f + 0.18f * unitDraw(client);
        fleck.paletteIndex = static_cast<uint8_t>(3.999f * unitDraw(client));
    }
}

float layerZoneIntensity(int index) {
    if (index == 0) return 0.0f;
    return std::clamp(static_cast<float>(index) * 0.12f - 0.2f, -0.5f, 0.5f);
}

void generateLayerZones(GameClient* client) {
    client->currentZoneKind = 0;
    client->zones.reserve(kLocalZoneCount);
    WorldPoint start;
    for (int i = 0; i < kLocalZoneCount; ++i) {
        generateZone(client, layerZoneIntensity(i), -1);
        // Each generation puts the own ship at its zone's start; the ship must stay at zone 0's,
        // not at a point of the last zone that may lie in zone 0's rock.
        if (i == 0) start = {client->entities[0].x, client->entities[0].y};
        ZoneRecord record;
        client->zones.push_back(std::move(resetZoneRecord(client, record)));
    }
    activateLocalZone(client, 0);
    client->entities[0].x = start.x;
    client->entities[0].y = start.y;
}

}  // namespace

void resetWorld(GameClient* client) {
    clearDialogsAndPointer(client);
    clearWorldLists(client);
    clearTravelState(client);
    resetPilotAssets(client);
    rebuildOwnShip(client);
    // Draw order is fixed (dust, design digits, zones): one generator state, one world.
    drawDustField(client);
    for (uint8_t& digit : client->designDigits)
        digit = drawDesignDigit(client->rng);
    generateLayerZones(client);
}

bool startLocalWorld(GameClient* client, void (*reset)(GameClient*)) {
    try {
        reset(client);
    } catch (const std::runtime_error& error) {
        client->startupError = kLocalWorldError;
        client->startupError += "\n\nError: ";
        client->startupError += error.what();
        return false;
    }
    return true;
}

void haltOwnShip(GameClient* client) {
    AutopilotState& autopilot = client->autopilot;
    autopilot.gateId = 0;
    autopilot.dockingApproach = 0;
    autopilot.arrivalDistance = 40;
    // The server keeps steering a ship whose navigation it runs; the local stop alone would be
    // undone by its next state. Whether the stop was taken makes no difference here.
    if (client->network.navigationState()[kNavigationStateByte] == kNavigationRunning)
        client->network.sendNavigationCommand(0, kNavigationStop, 0, 0.0f, 0.0f);
    clearAutopilot(client);
    autopilot.mode = NavAllStop;
    autopilot.target = ContactRef{};
    autopilot.zoneInstance = 0;
    autopilot.cruiseThrottle = 0;
    autopilot.range = 0;
    autopilot.startDistance = 0;
    autopilot.orbitTimer = 0;
    autopilot.escapeTimer = 0;
    client->commsInputOpen = 0;
    client->poseCorrection = PoseCorrection{};
    ZoneEntity& own = client->entities[0];
    own.vx = 0;
    own.vy = 0;
    own.thrust = 0;
    own.reverse = 0;
    own.boost = 0;
}

void resetLinkInterruptState(GameClient* client) {
    // What a finished or interrupted escort run left on screen: the result panel with its return
    // request, the picture frozen under it, the convoy the camera followed and the route drawn.
    client->missionResultOpen = 0;
    client->returnRequested = 0;
    releaseFrozenFrame(client);
    client->escortFollowActive = 0;
    client->escortFollowPoint = WorldPoint{};
    client->freighterHitFlash = 0.0f;
    client->freighterTrack = FreighterTrack{};
    client->midwayBasePoints.clear();
}

void clearSparringState(GameClient* client) {
    client->controlLockCountdown = 0.0f;
}

}  // namespace halcyra
