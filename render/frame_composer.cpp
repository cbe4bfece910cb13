/*
 * Composes a frame from back to front. `drawFrame` enters `drawFrameBody`, which chooses between
 * the full-screen overlay, the frozen mission result, the out-of-world and casino screens, and the
 * world with its HUD and panels. The passes share queued geometry and text, so the flushes between
 * them decide what covers what, and the blend mode has to be right when a flush happens. Most
 * paths end in `finish`, which leads to `presentFrame`; the out-of-world and casino screens are
 * handed the present flag instead, and the live view's world path returns without presenting.
 */
#include "render/frame_composer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "client/game_client.h"
#include "frontend/active_pilots/active_pilots_overlay.h"
#include "frontend/casino/casino_screen.h"
#include "frontend/display_menu.h"
#include "frontend/escort/checkpoint_banner.h"
#include "frontend/escort/mission_result.h"
#include "frontend/escort/mission_upgrade_panel.h"
#include "frontend/field_guide.h"
#include "frontend/out_of_world_screen.h"
#include "frontend/session_status.h"
#include "frontend/squad_dialog.h"
#include "hud/astronav/astronav_drawing.h"
#include "hud/chart/acquiring_zone.h"
#include "hud/chart/zone_backdrop.h"
#include "hud/chart/zone_chart.h"
#include "hud/chart/zone_chart_drawing.h"
#include "hud/comms/comms_drawing.h"
#include "hud/companion/companion_window.h"
#include "hud/diagnostics/diagnostics_overlay.h"
#include "hud/escort/convoy_hud.h"
#include "hud/escort/escort_route_markers.h"
#include "hud/faction_attack_dialog.h"
#include "hud/feed/system_feed.h"
#include "hud/modules/container_hover_card.h"
#include "hud/modules/container_window.h"
#include "hud/modules/mining_beams.h"
#include "hud/modules/mining_panel.h"
#include "hud/modules/module_bar_drawing.h"
#include "hud/nav/nav_panel_drawing.h"
#include "hud/nav/ship_status_dial.h"
#include "hud/nav/station_proximity.h"
#include "hud/nav/zone_edges.h"
#include "hud/pilot_guide.h"
#include "hud/shield_clearance_notice.h"
#include "hud/ship_notices.h"
#include "hud/status/burst_balance.h"
#include "hud/status/link_status.h"
#include "hud/status/top_banners.h"
#include "hud/targets/integrity_bar.h"
#include "hud/targets/lock_brackets.h"
#include "hud/targets/ship_labels.h"
#include "hud/targets/target_list.h"
#include "hud/targets/target_menu.h"
#include "hud/training/arena_watch.h"
#include "hud/training/training_displays.h"
#include "hud/uplink/uplink_failure_screen.h"
#include "hud/zone/zone_status_line.h"
#include "hud/zone/zone_transition_screen.h"
#include "net/messages/zone_snapshot.h"
#include "platform/debug/debug_output.h"
#include "platform/gpu/gpu_device.h"
#include "render/camera.h"
#include "render/draw_target.h"
#include "render/frozen_frame.h"
#include "render/kit/triangle_batch.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_drawing.h"
#include "render/ui/button_widget.h"
#include "render/ui/sensor_scope.h"
#include "render/ui/ui_layout.h"
#include "render/world/effect_rings.h"
#include "render/world/ship_drawing.h"
#include "render/world/space_dust.h"
#include "render/world/world_markers.h"
#include "render/world/world_pass.h"
#include "render/world/zone_feature_rings.h"
#include "render/world/zone_structures.h"
#include "rules/byte_codec.h"
#include "rules/ship_classes.h"
#include "sim/commands/input_panels.h"
#include "sim/commands/world_input.h"
#include "sim/missions/escort_mission.h"
#include "sim/travel/dock_buttons.h"
#include "sim/zones/world_hazards.h"
#include "sim/zones/zone_bounds.h"
#include "station/depot/docked_location_screen.h"
#include "station/dialogs/item_action_menu.h"
#include "station/dialogs/sale_confirmation_dialog.h"
#include "station/dialogs/ship_name_dialog.h"
#include "station/hangar/docked_command_bar.h"
#include "station/hangar/hangar_screen.h"
#include "station/hangar/page_chrome.h"
#include "station/knowledge/pilot_knowledge_panel.h"
#include "station/market/trading_outpost_screen.h"
#include "station/ship_overview/ship_details_page.h"
#include "station/ship_systems/ship_systems_screen.h"
#include "station/slot_chooser/slot_chooser_screen.h"
#include "station/vault/pilot_vault.h"
#include "station/workshop/ammo_workshop_screen.h"

namespace halcyra {

namespace {

// Tests switch the trace on to see which passes a frame ran; a normal frame only tests a byte.
inline void trace(GameClient* client, const char* pass) {
    if (client->tracePasses) client->passTrace.push_back(pass);
}

// This changes device state at once, while queued geometry reaches the device at a flush. Callers
// therefore flush before switching back, or their shapes would be drawn in the wrong mode.
void setAlpha(GameClient* client, bool on) {
    platform::setBlendMode(client->device,
                           on ? platform::BlendMode::Alpha : platform::BlendMode::Opaque);
}

// Binds the back buffer alone, clears it and sets the whole-window viewport.
bool setUpFrame(GameClient* client, float r, float g, float b) {
    // The clear acts on whatever is bound, so the bind has to come first. On false nothing has
    // been cleared and the caller abandons the frame.
    if (!bindDrawTarget(client)) return false;
    platform::clearTarget(client->device, r, g, b, 1.0f);
    return true;
}

// Geometry goes first so that labels queued since the last flush land on top of the panels queued
// with them.
void flushBoth(GameClient* client) {
    flushGeometryBatch(client);
    client->textOverlay.flush();
}

void flushAndRebind(GameClient* client) {
    flushBoth(client);
    bindDrawTarget(client);
}

void finish(GameClient* client, bool present) {
    if (present) {
        trace(client, "present");
        presentFrame(client);
    }
}

bool ownShipAlive(const GameClient* client) {
    return client->entities[0].alive != 0;
}

// A ship slot takes part in the ship layers when the live view may show it, and it has a hull
// class or no zone transfer is under way.
bool inShipLayer(const GameClient* client, const ZoneEntity& entity) {
    return inLiveViewRange(client, {entity.x, entity.y}) &&
           (entity.hullClass != 0 || client->zoneTransitionState == 0);
}

// The bounds are half extents around the origin and the edge counts as inside: with a half extent
// of 5000, x = -5000 passes and x = 5001 does not.
bool nexusInsideZone(const GameClient* client) {
    return std::fabs(client->nexusDockPoint.x) <= zoneBounds.halfExtentX &&
           std::fabs(client->nexusDockPoint.y) <= zoneBounds.halfExtentY;
}

void drawWorldTint(GameClient* client) {
    const WorldTint tint = worldTint(client->zoneIntensity);
    if (tint.colour.a <= 0.0f) return;
    trace(client, "tint");
    setAlpha(client, true);
    drawFilledRect(client, {0.0f, 0.0f}, static_cast<float>(client->clientWidth),
                   static_cast<float>(client->clientHeight), tint.colour);
    flushGeometryBatch(client);
    setAlpha(client, false);
}

// Steps 1 to 22 of the world: everything up to the pulse waves.
void drawWorldLayers(GameClient* client) {
    const float s = pixelsPerWorldUnit(client);
    // Half the view in world units plus a margin of 112, so the extents reach past the screen
    // edges. At 1600 by 900 and scale 0.8 they are 1000 + 112 = 1112 and 562.5 + 112 = 674.5.
    const float hx = client->clientWidth * 0.5f / s + 112.0f;
    const float hy = client->clientHeight * 0.5f / s + 112.0f;
    // Inside this field the mining depots, the trading outpost image and the nexus ring are left
    // out below, and `drawCasinoStation` is drawn instead.
    const bool chamber = client->inAlienWreckageField != 0;
    const bool live = client->liveViewActive != 0;

    trace(client, "riftGates");
    for (const ZoneGate& gate : client->gates)
        drawRiftGate(client, riftGateRecord(gate));
    // The gates must leave the queue before alpha blending is switched on for the scenery.
    flushAllLayers(client);
    setAlpha(client, true);
    refreshZoneBackdrop(client, hx, hy);
    trace(client, "scenery");
    drawZoneScenery(client);
    drawLandmarkImages(client);
    setAlpha(client, false);
    client->geometryBatch.clear();
    setAlpha(client, true);
    drawZoneFeatureRings(client, nullptr);
    flushGeometryBatch(client);
    trace(client, "structures");
    if (!chamber) drawMiningDepots(client);
    drawTrainingGrounds(client);
    drawGraveyardSites(client);
    drawCasinoSite(client);
    if (!chamber && !client->escortInstance && client->tradingOutpostPresent)
        drawTradingOutpostImage(client);
    setAlpha(client, false);
    if (chamber) drawCasinoStation(client);
    if (!live) {
        trace(client, "stars");
        drawBackgroundStars(client);
    }
    drawZoneEdges(client);
    if (!chamber && nexusInsideZone(client)) {
        drawNexusRing(client);
        flushAllLayers(client);
    }
    // The labels get a second loop over the gates, after scenery, structures and zone edges, so
    // that those do not cover them.
    for (const ZoneGate& gate : client->gates)
        drawRiftGateLabel(client, riftGateRecord(gate));
    if (client->unknownPortalFlag) drawPortal(client);
    drawZonePickupGlows(client);
    drawEscortRouteMarkers(client);
    // The first flush draws what is queued so far before the blend mode changes, and the second
    // draws the dust before alpha is switched off again. Dropping either would put shapes through
    // in the other pass's mode.
    flushGeometryBatch(client);
    setAlpha(client, true);
    drawSpaceDust(client);
    flushGeometryBatch(client);
    setAlpha(client, false);
    flushBatchAndRestore2DStates(client);
    drawPilotMarkers(client);

    trace(client, "effects");
    // While the network is not started, an empty static list takes the place of the server's.
    // `drawOnlineZoneObjectSprites` runs without a network check and relies on this.
    static const std::vector<ZoneObject> kNoServerObjects;
    const std::vector<ZoneObject>& serverObjects =
        client->networkStarted ? client->network.zoneObjects() : kNoServerObjects;
    drawBeamEffects(client);
    flushGeometryAndResetBlend(client);
    flushBatchAndRestore2DStates(client);
    if (client->networkStarted) drawObjectUpdateTrails(client);
    flushGeometryAndResetBlend(client);
    drawShipNotices(client);
    drawWorldShots(client);
    if (client->networkStarted) drawStillZoneObjects(client, serverObjects);
    drawSparkEffects(client);
    drawFlickerSparkEffects(client);
    drawBlastRingEffects(client);
    drawJurisdictionZone(client);

    trace(client, "ships");
    // Thrust and exhaust come before the sprites and hulls drawn further down, so the flames lie
    // under the ships. Reverse thrust is the exception: `drawOverShips` draws it afterwards, on
    // top.
    for (const ZoneEntity& entity : client->entities) {
        if (inShipLayer(client, entity)) drawEntityThrust(client, entity);
    }
    // The heading is in radians and becomes a unit vector, so heading 0 gives (1, 0). The fourth
    // argument is worked out from the position, 3 + 1 = 4 at (100, 50), and so changes along the
    // flight without a clock or stored state per projectile.
    for (const Projectile& projectile : client->projectiles) {
        drawProjectileExhaust(client, {projectile.x, projectile.y},
                              {std::cos(projectile.heading), std::sin(projectile.heading)},
                              0.03f * projectile.x + 0.02f * projectile.y, false);
    }
    if (client->networkStarted) drawMovingZoneObjectExhausts(client, serverObjects);
    flushGeometryBatch(client);
    setAlpha(client, true);
    drawWorldObjectSprites(client);
    drawOnlineZoneObjectSprites(client, serverObjects);
    drawEntityShips(client);
    drawOtherPilotShips(client);
    // The own ship is drawn here in transition states 0 and 7; in the other states it is left to
    // `drawOwnShipTransition`, which is called either way. A dead ship or a running control lock
    // countdown also skips this call.
    if (!isControlLockCountdownActive(client) && ownShipAlive(client) &&
        (client->zoneTransitionState == 0 || client->zoneTransitionState == 7))
        drawOwnShip(client);
    drawOwnShipTransition(client);
    setAlpha(client, false);
    flushBatchAndRestore2DStates(client);
    drawEmpPulses(client);
    drawJurisdictionCaptions(client);
    flushGeometryBatch(client);
    drawFieldZoneCrescents(client);
    flushAndRebind(client);
    drawWorldShieldFlashes(client);
    drawExplosionFlashes(client);
    drawDebrisEffects(client);
    flushGeometryAndResetBlend(client);
    drawPulseWaves(client);
}

// What the over-ship layer reads of another pilot's record.
struct PilotView {
    uint8_t engineState = 0;
    WorldPoint position;
    float heading = 0.0f;
    uint32_t zoneNumber = 0;
    uint8_t flags = 0;
    uint8_t hullClass = 0;
    float orientationSeconds = 0.0f;
};

// The reads follow the byte layout of the record: a float at 2, then from 14 on x, y, two velocity
// floats, the heading at 30 and the zone number at 34. Flags and hull class are picked out by
// their own offsets. The two velocity reads are discarded but must stay, since each one moves the
// reader on four bytes; without them the heading would be taken from the velocity.
PilotView readPilot(const ZonePilot& pilot) {
    PilotView view;
    view.engineState = pilot[1];
    view.orientationSeconds = ByteReader(std::span<const uint8_t>(pilot).subspan(2)).f32();
    ByteReader in(std::span<const uint8_t>(pilot).subspan(14));
    view.position.x = in.f32();
    view.position.y = in.f32();
    in.f32();  // velocity
    in.f32();
    view.heading = in.f32();
    view.zoneNumber = in.u32();
    view.flags = pilot[kZonePilotFlagsOffset];
    view.hullClass = pilot[51];
    return view;
}

// Other pilots of the current zone whose ships the world shows: alive and neither hidden bit set.
void drawPilotLabelsAndFlames(GameClient* client) {
    const int32_t zone = currentZoneId(client);
    for (const ZonePilot& pilot : client->network.zonePilots()) {
        const PilotView view = readPilot(pilot);
        // Both zone numbers are compared as 64-bit signed values, so a negative current zone
        // cannot match a large unsigned one. The mask 0x31 keeps bits 0, 4 and 5, of which bit 0
        // alone must be set: flags 0x01 and 0x03 pass, 0x00 and 0x11 do not.
        if (static_cast<int64_t>(view.zoneNumber) != zone || (view.flags & 0x31) != 1) continue;
        if (!inLiveViewRange(client, view.position)) continue;
        drawOrientationCountdown(client, view.position, view.hullClass, 0, view.orientationSeconds);
        drawShipLabel(client, pilot);
        drawEngineFlames(client, view.position, view.heading, view.hullClass,
                         shipClass(view.hullClass).drawSize, view.engineState >= 2, false, false,
                         false, 0.0f, nullptr);
    }
}

// Steps 24 to 27: what lies over the ships.
void drawOverShips(GameClient* client) {
    drawRingOutStrikes(client);
    drawJurisdictionZone(client);
    for (const ZoneEntity& entity : client->entities) {
        if (inShipLayer(client, entity)) drawEntityReverseThrust(client, entity);
    }
    // The own ship has no record among the zone pilots to read, so in the arena its countdown
    // takes position, class and seconds from the client.
    if (client->trainingArenaActive) {
        const ZoneEntity& own = client->entities[0];
        drawOrientationCountdown(client, {own.x, own.y}, client->activeShipClass, 0,
                                 client->arenaOrientationSeconds);
    }
    drawPilotLabelsAndFlames(client);
    drawEntityCaptions(client);
    if (!client->liveViewActive) drawLockBrackets(client);
    drawIntegrityBar(client);
    flushAndRebind(client);
}

void drawFlightHud(GameClient* client) {
    trace(client, "hud");
    drawSpeedReadout(client);
    drawPresenceLine(client);
    drawConvoyHud(client, nullptr);
    trace(client, "scope");
    drawSensorScope(client);
    drawSystemFeed(client);
    drawZoneStatusLine(client);
    // `networkStarted` is tested first so that the network object is not asked for its state
    // before it has been started.
    if (client->networkStarted && client->network.isOnline() && !client->docked)
        drawBurstBalance(client);
    if (!client->docked && !client->shipInfoOpen && ownShipAlive(client)) {
        trace(client, "moduleBar");
        drawModuleBar(client);
    }
    flushAndRebind(client);
}

// Docked, the hub is the one screen when no other docked screen takes its place.
bool hangarHubShown(const GameClient* client) {
    return client->docked && !client->escortInstance && !isDockedAtTradingOutpost(client) &&
           dockableStructureInRange(client) == nullptr;
}

// The docked screens that cover the letterbox whole, opaque: the hub and the trading outpost.
bool dockedScreenCoversWorld(const GameClient* client) {
    return hangarHubShown(client) || (client->docked && isDockedAtTradingOutpost(client));
}

// Called while docked. The order of the branches matters: escort and outpost are handled first, so
// by the time `hangarHubShown` is asked, a false answer means that a dockable structure is in
// range. The command bar follows whichever screen was chosen and lies over it.
void drawDockedScreens(GameClient* client) {
    trace(client, "docked");
    // Selections made on a tab that is no longer allowed are reset before a screen is drawn from
    // them.
    if (!isScreenTabAllowed(client, client->stationPage)) resetPanelSelections(client);
    const bool atOutpost = isDockedAtTradingOutpost(client);
    if (client->escortInstance) {
        drawMissionUpgradePanel(client);
    } else if (atOutpost) {
        trace(client, "tradingOutpost");
        drawTradingOutpost(client);
    } else if (!hangarHubShown(client)) {
        trace(client, "dockedLocation");
        drawDockedLocationScreen(client);
    } else {
        trace(client, "hangar");
        // What lies queued under the hub would never show, and the window is cleared to the
        // hub's backdrop rather than painted over, so that the background under it is no change
        // of a kept window frame.
        client->geometryBatch.clear();
        client->textOverlay.clear();
        platform::clearTarget(client->device, kHangarBackdrop.r, kHangarBackdrop.g,
                              kHangarBackdrop.b, 1.0f);
        drawHangarScreen(client);
    }
    drawDockedCommandBar(client);
    const bool ordinaryDock =
        !atOutpost && !isDockedAtZoneStructure(client) && !client->escortInstance;
    if (ordinaryDock) {
        trace(client, "checkpointBanner");
        drawCheckpointBanner(client);
    }
    // The flush puts the screen, command bar and banner geometry down first, so that the item
    // action menu covers them.
    flushGeometryBatch(client);
    if (ordinaryDock) {
        trace(client, "itemActionMenu");
        drawItemActionMenu(client);
    }
}

// The calls run from the bottom of the stack to the top: flight panels, the ship panel, the
// astronav, dialogs, the zone transition, the fade and then the diagnostics. A new panel's place
// in this list decides what it covers.
void drawPanels(GameClient* client) {
    trace(client, "panels");
    drawNearbyTargetList(client);
    drawCommsPanel(client);
    flushAndRebind(client);
    if (dockButtonAvailable(client)) {
        // During the countdown the button stays in place with the other label but is passed as
        // disabled.
        const bool docking = client->dockingCountdown > 0.0f;
        drawHoverButton(client, dockButtonRect(client), docking ? "DOCKING  D" : "DOCK  D", 20,
                        static_cast<ButtonStyle>(0), !docking);
    }
    drawNavPanel(client);
    drawPingLoss(client);
    if (client->headingPicked && !fullScreenOverlayOpen(client) && !client->shipInfoOpen &&
        !client->astronavOpen && !client->inCasino)
        drawSetHeadingButton(client);
    flushAndRebind(client);
    if (client->shipInfoOpen) {
        flushAllLayers(client);
        // The flag is up just while the ship panel's page is drawn. It has to be lowered again
        // below, so a return added between the two lines would leave it set for later drawing.
        client->drawingShipPanel = 1;
        drawPageChrome(client);
        const PanelLayout layout = computePanelLayout(client);
        if (client->shipPanelPage == 0)
            drawShipDetailsPage(client, false);
        else if (client->shipPanelPage == 1)
            drawShipSystemsScreen(client);
        else
            drawPilotVault(client, layout, false, false);
        client->drawingShipPanel = 0;
    }
    if (client->gameMenuFlag) {
        trace(client, "pilotKnowledge");
        drawPilotKnowledgeScreen(client);
    }
    if (client->astronavOpen) {
        flushAllLayers(client);
        drawAstronav(client);
    }
    if (isOnlinePlayActive(client)) drawActivePilotsOverlay(client, client->network.activePilots());
    trace(client, "modals");
    drawContainerHoverCard(client);
    drawTargetFilterMenu(client);
    drawMiningPanel(client);
    drawTargetMenu(client);
    drawContainerWindow(client);
    drawAmmunitionWorkshop(client);
    drawShipNameDialog(client);
    drawSaleConfirmation(client);
    // `drawDockedScreens` has its own call for this menu at an ordinary dock. This one comes after
    // the ship panel, so that the menu lies over the page it was opened from.
    if (client->shipInfoOpen && client->itemMenuState == 6) drawItemActionMenu(client);
    drawEquipmentSlotChooser(client);
    drawPilotGuide(client);
    drawFieldGuide(client);
    if (client->squadDialogOpen) drawSquadDialog(client);
    drawFactionAttackDialog(client);
    drawZoneTransition(client);
    // The black reaches full strength at a level of 0.35: level 0.07 gives alpha 0.2, and higher
    // levels are clamped to 1. What is queued after this block, such as the diagnostics, is not
    // dimmed by it.
    if (client->screenFadeLevel > 0.0f) {
        trace(client, "fade");
        const float w = static_cast<float>(client->clientWidth);
        const float h = static_cast<float>(client->clientHeight);
        drawFilledRect(
            client, {0.0f, 0.0f}, w, h,
            Color{0.0f, 0.0f, 0.0f, std::clamp(client->screenFadeLevel / 0.35f, 0.0f, 1.0f)});
        // The text is centred by assuming 6 pixels per character at scale 1. At scale 2.6 a
        // character takes 15.6, so ten characters are 156 wide and start 78 left of the middle. A
        // change of scale must be made in the offset and in the argument alike.
        const float length = static_cast<float>(client->screenFadeText.size());
        drawPixelText(client, client->screenFadeText,
                      {w / 2.0f - length * 2.6f * 6.0f / 2.0f, h / 2.0f - 12.0f}, 2.6f,
                      Color{0.72f, 0.88f, 1.0f, 1.0f});
    }
    drawAcquiringZone(client);
    drawDiagnosticsOverlay(client);
    flushBoth(client);
}

// The world pass draws spark flicker from the world generator; a second view of the same frame
// must leave the simulation's sequence as it found it.
struct WorldRandomKeeper {
    explicit WorldRandomKeeper(GameClient* c) : client(c), saved(c->rng) {}
    // The destructor restores the generator however `drawFrameBody` returns, which spares each of
    // its early exits a restore of its own. The whole state is copied, since reseeding would not
    // bring back the position in the sequence.
    ~WorldRandomKeeper() { client->rng = saved; }
    GameClient* client;
    std::mt19937 saved;
};

// Declared ahead because `drawFrame`, which has to sit outside the unnamed namespace, calls it
// before its definition.
void drawFrameBody(GameClient* client, bool present);

}  // namespace

// The negated comparison also sends a NaN threat down the no-tint path. Alpha grows with the size
// of the threat and the sign picks the colour: 0.5 gives the red tint at 0.3 * 0.5 + 0.09 = 0.24,
// 0.2 gives the purple one at 0.15, and -0.5 gives the blue one at 0.24.
WorldTint worldTint(float threat) {
    if (!(std::fabs(threat) > 0.04f)) return {};
    const float alpha = 2.0f * 0.15f * std::fabs(threat) + 0.09f;
    if (threat > 0.32f) return {{0.5f, 0.015f, 0.13f, alpha}};
    if (threat > 0.0f) return {{0.35f, 0.025f, 0.42f, alpha}};
    return {{0.015f, 0.16f, 0.5f, alpha}};
}

// Without a device nothing is drawn. The generator is saved for the live view alone; the main
// view's drawing may advance the sequence, and it avoids the copy.
void drawFrame(GameClient* client, bool present) {
    if (client->device == nullptr) return;
    if (client->liveViewActive) {
        const WorldRandomKeeper keeper(client);
        drawFrameBody(client, present);
        return;
    }
    drawFrameBody(client, present);
}

namespace {

void drawFrameBody(GameClient* client, bool present) {
    const bool live = client->liveViewActive != 0;
    // Out of the world, in the casino and docked at the hub, the screen hardly changes from one
    // frame to the next: the window keeps its frames, so that a presented frame is drawn again
    // only where it changed.
    if (!live) {
        const bool still =
            client->outOfWorld || client->inCasino || dockedScreenCoversWorld(client);
        // Set on each frame of the main view, before anything is bound or cleared, so that leaving
        // a still screen turns the keeping off again. An open overlay or a finished mission also
        // turns it off, even when the screen beneath is a still one.
        platform::setWindowFrameKept(
            client->device, client->hwnd,
            present && still && !fullScreenOverlayOpen(client) && !isEscortMissionOver(client));
    }

    // The overlay replaces the world completely, so leftovers in both queues are dropped first.
    // The live view skips this branch and goes on showing the world while the overlay is open.
    if (!live && fullScreenOverlayOpen(client)) {
        trace(client, "fullScreenOverlay");
        client->textOverlay.clear();
        client->geometryBatch.clear();
        if (!setUpFrame(client, 0.004f, 0.012f, 0.027f)) return;
        drawBackground(client);
        if (client->uplinkFailureScreen) {
            drawUplinkFailureScreen(client);
        } else {
            drawZoneNavChart(client);
            drawShieldClearanceNotice(client);
        }
        drawTopBanners(client);
        flushAllLayers(client);
        finish(client, present);
        return;
    }

    // The first frame after a mission ends finds no frozen picture, runs the full path and
    // captures one near the end. Later frames restore it and redraw just the result, notice and
    // banners. Releasing it while no mission is over makes the next result capture a fresh
    // picture.
    const bool missionOver = isEscortMissionOver(client);
    if (!missionOver) {
        releaseFrozenFrame(client);
    } else if (!live && restoreFrozenFrame(client)) {
        trace(client, "frozenFrame");
        client->textOverlay.clear();
        client->geometryBatch.clear();
        drawMissionResult(client);
        drawShieldClearanceNotice(client);
        drawTopBanners(client);
        flushBoth(client);
        finish(client, present);
        return;
    }

    client->textOverlay.clear();
    if (!setUpFrame(client, 0.008f, 0.012f, 0.028f)) return;
    drawBackground(client);
    // What is still queued after the background is discarded, so the world's passes start from an
    // empty batch.
    client->geometryBatch.clear();
    if (client->outOfWorld) {
        trace(client, "outOfWorld");
        drawOutOfWorldScreen(client, present);
        return;
    }
    if (!live && client->inCasino) {
        trace(client, "casino");
        drawCasinoScreen(client, present, nullptr);
        return;
    }

    // The hub and the trading outpost cover the whole letterbox: the world and the flight HUD
    // under them would be painted over before anyone saw them, so they are not drawn (a docked
    // frame costs what its screen costs).
    const bool underHub = !live && dockedScreenCoversWorld(client);
    if (!underHub) {
        drawWorldTint(client);
        drawWorldLayers(client);
    }
    // Spectators leave here with the world and their overlay, before ship labels, HUD and panels.
    if (client->spectatorView && !live) {
        trace(client, "spectator");
        flushAllLayers(client);
        drawSpectatorOverlay(client);
        drawTopBanners(client);
        flushAllLayers(client);
        finish(client, present);
        return;
    }
    if (!underHub) drawOverShips(client);

    // The live view stops after the ship layers and its range ring. It returns without `finish`,
    // so the present flag has no effect here and the picture stays in the bound target.
    if (live) {
        trace(client, "liveViewRing");
        drawLiveViewRangeRing(client);
        flushAllLayers(client);
        return;
    }
    // The training result is shown over the world and ship layers, without the flight HUD or the
    // panels.
    if (isControlLockCountdownActive(client)) {
        trace(client, "trainingResult");
        drawTrainingResult(client);
        drawTopBanners(client);
        flushAllLayers(client);
        finish(client, present);
        return;
    }

    if (!underHub) drawFlightHud(client);
    if (client->docked) drawDockedScreens(client);
    drawPanels(client);

    // When docked, `drawDockedScreens` has already drawn this panel for an escort instance, so the
    // docked test keeps it from being drawn twice.
    if (client->missionUpgradeOpen && client->escortInstance && !client->docked && !missionOver)
        drawMissionUpgradePanel(client);
    if (missionOver) {
        trace(client, "captureFrozenFrame");
        // Queued shapes and text must reach the target before the capture, or they would be
        // missing from the frozen picture. The result is drawn after it and so stays out of the
        // picture, which lets later frames draw it afresh on top.
        flushBoth(client);
        captureFrozenFrame(client);
        client->textOverlay.clear();
        drawMissionResult(client);
    }
    drawShieldClearanceNotice(client);
    drawTopBanners(client);
    flushBoth(client);
    finish(client, present);
}

}  // namespace

// The display menu is added here, last of all, so it covers whichever screen led to this call. Its
// geometry and text must be flushed before the window frame is finished.
void presentFrame(GameClient* client) {
    drawDisplayMenu(client);
    flushGeometryBatch(client);
    client->textOverlay.flush();
    // The main window is bound directly, not through `bindDrawTarget`, because it is the one
    // presented even if the draw target points elsewhere.
    platform::bindWindowTarget(client->device, client->hwnd, nullptr, nullptr);
    platform::finishWindowFrame(client->device, client->hwnd);
    const auto start = std::chrono::steady_clock::now();
    uint32_t code = 0;
    const bool ok = platform::presentWindow(client->device, client->hwnd, 1, &code);
    // A failure is logged and a resize requested when its code differs from the last one recorded.
    // A window that keeps failing with the same code therefore does not write a line per frame.
    if (!ok && static_cast<int32_t>(code) != client->lastSwapChainError) {
        client->lastSwapChainError = static_cast<int32_t>(code);
        // GL has no separate removed reason: a lost device shows in the present's own code.
        char line[128] = {};
        std::snprintf(line, sizeof(line), "Ostravel: Present failed 0x%08lx, device 0x%08lx\n",
                      static_cast<unsigned long>(code), 0ul);
        platform::outputDebugString(line);
        client->resizePending = 1;
    }
    const auto end = std::chrono::steady_clock::now();
    // The span covers the present call and any failure handling, but not the flushes above.
    // Nanoseconds are divided by a million: 16,700,000 becomes 16.7 ms. The steady clock keeps
    // system time changes out of the figure.
    client->presentMs =
        static_cast<float>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count()) /
        1000000.0f;
}

}  // namespace halcyra
