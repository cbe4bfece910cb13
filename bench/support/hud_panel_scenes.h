#pragma once
// The HUD's panels filled as a busy session fills them: a chatty comms log with a long draft, the
// system feed full and scrolled back, the diagnostics overlay with every figure, the helm
// cruising, the targeting HUD with a full list and four locks, a fitted module bar with its
// tooltip and the mining panel, the convoy HUD of an escort and the status displays online.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "client/game_client.h"
#include "hud/comms/shared_location.h"
#include "hud/nav/flight_readouts.h"
#include "hud/status/link_status.h"
#include "hud/targets/contact_list.h"
#include "net/messages/zone_snapshot.h"
#include "net/wire/message_images.h"
#include "render/ui/ui_layout.h"
#include "render/world/world_markers.h"
#include "rules/item_kinds.h"
#include "sim/flight/flight_controls.h"
#include "sim/missions/freighter_track.h"
#include "sim/modules/module_bar.h"
#include "sim/notices.h"
#include "sim/zones/zone_objects.h"
#include "tests/hud_escort/convoy_fixture.h"
#include "tests/support/network_client_access.h"

namespace halcyra::bench {

// A chatty channel, the pilot typing a long line with the own position attached.
inline void openBusyComms(GameClient* c) {
    c->networkStarted = 1;
    c->chatDirectPartners = {"WREN", "ORIN VALE", "KESTREL-7", "NOVA"};
    for (uint32_t i = 1; i <= 100; ++i) {
        ChatLine line;
        line.id = i;
        line.channel = static_cast<uint8_t>(i % 5);
        line.label = i % 5 == 4 ? "FROM WREN" : "ORIN VALE";
        line.text = "line " + std::to_string(i) + " of a busy channel, long enough to wrap once";
        c->chatLog.push_back(std::move(line));
    }
    c->commsInputOpen = 1;
    c->chatDraft = std::string(110, 'x');
    c->commsOutgoingAttachment = makeSharedLocation(c, true);
    c->commsChannelMenuOpen = 1;
}

inline void holdFullFeed(GameClient* c) {
    c->outOfWorld = 0;
    c->frontScreen = 0;
    c->entities[0].alive = 1;
    c->systemFeedOpened = 1;
    c->systemFeed.clear();
    for (int i = 0; i < 100; ++i)
        c->systemFeed.push_back(
            SystemFeedEntry{"WAYPOINT " + std::to_string(i) + " REACHED AFTER A LONG CRUISE", 5.0f,
                            static_cast<uint16_t>(i % 4 + 1), static_cast<NoticeCategory>(i % 6)});
    c->systemFeedScroll = 40;
}

inline void holdBusyDiagnostics(GameClient* c) {
    auto& s = testing::NetworkClientAccess::state(c->network).status;
    s.online = 1;
    s.pingMs = 48;
    s.lossLocalPercent = 0.25f;
    s.lossRemotePercent = 1.5f;
    s.jitterMs = 3.2f;
    s.queueDelayMs = 1234.5f;
    s.outPacketsPerSecond = 1234.5f;
    s.secondsSinceStateTransfer = 0.5f;
    c->frameSummary =
        FrameTimeSummary{59.9f, 16.7f, 33.1f, 1.2f, 4.8f, 6.3f, 11.9f, 2.1f, 9.4f, 60};
    c->frameSummaryReady = 1;
    c->diagnosticsOpen = 1;
}

// ---- The helm ----

inline constexpr float kCruiseThrottle = 0.6f;
inline constexpr float kCruiseCourse = 135.0f;  // compass degrees
inline constexpr float kCruiseSpeed = 180.0f;

// Cruising on a course the ship already holds, the status rings part full (the NAV SYSTEM panel
// stays as it was: unfolded, it takes the comms window's place).
inline void cruiseOnCourse(GameClient* c) {
    AutopilotState& a = c->autopilot;
    a.mode = NavCruise;
    a.cruiseThrottle = kCruiseThrottle;
    a.courseHeading = compassDegreesToRadians(kCruiseCourse);
    c->shownThrottle = kCruiseThrottle;
    ZoneEntity& own = c->entities[0];
    own.angle = a.courseHeading;
    own.vx = kCruiseSpeed * std::cos(a.courseHeading);
    own.vy = kCruiseSpeed * std::sin(a.courseHeading);
    own.shields = 0.7f * c->shipMaxima.maxShields;
    own.hull = 0.9f * c->shipMaxima.maxHull;
    own.capacitor = 0.4f * c->shipMaxima.maxCapacitor;
}

// ---- The targeting HUD ----

inline constexpr size_t kNearbyContacts = 12;
inline constexpr size_t kNearbyLocks = 4;

inline ZonePilot namedPilot(int32_t zone, uint32_t id, WorldPoint at, const char* name) {
    ZonePilot record{};
    auto put = [&](size_t offset, const void* value) { std::memcpy(&record[offset], value, 4); };
    put(kZonePilotIdOffset, &id);
    put(kZonePilotXOffset, &at.x);
    put(kZonePilotYOffset, &at.y);
    const float heading = 0.3f * static_cast<float>(id % 7);
    put(kZonePilotHeadingOffset, &heading);
    const uint32_t zoneNumber = static_cast<uint32_t>(zone);
    put(kZonePilotZoneNumberOffset, &zoneNumber);
    record[kZonePilotFlagsOffset] = 1;
    record[kZonePilotHullClassOffset] = static_cast<uint8_t>(1 + id % 5);
    std::memcpy(&record[kZonePilotNameOffset], name, std::strlen(name));
    return record;
}

// Contact `i` (1-12) of the full list: the machine pilots around the own ship and as many again
// farther out, with every reading.
inline SensorContact nearbyContact(const GameClient* c, uint32_t i) {
    SensorContact s;
    const ZoneEntity& e = c->entities[i <= 8 ? i : i - 8];
    s.id = i <= 8 ? i : 100 + i;
    s.kind = kContactMachineShip;
    s.x = i <= 8 ? e.x : 2.2f * e.x;
    s.y = i <= 8 ? e.y : 2.2f * e.y;
    s.radius = 40.0f;
    s.distance = static_cast<uint16_t>(std::hypot(s.x, s.y));
    s.hullClass = static_cast<uint8_t>(1 + i % 6);
    s.faction = static_cast<uint8_t>(i % 6);
    s.npcType = static_cast<uint8_t>(i % 7);
    s.threat = static_cast<uint8_t>(i % 3);
    s.shieldPercent = static_cast<uint8_t>(100 - 7 * i);
    s.hullPercent = static_cast<uint8_t>(100 - 6 * i);
    s.thirdPercent = static_cast<uint8_t>(i % 2 ? 255 : 50);
    s.disposition = static_cast<uint8_t>(1 + i % 2);
    return s;
}

// The full list offline, four of its contacts locked and the first selected.
inline void fillNearbyContacts(GameClient* c) {
    c->localContacts.clear();
    for (uint32_t i = 1; i <= kNearbyContacts; ++i)
        c->localContacts.push_back(nearbyContact(c, i));
    c->lockedTargets.clear();
    for (uint32_t i = 1; i <= kNearbyLocks; ++i)
        c->lockedTargets.push_back({i, kContactMachineShip});
    c->sentTargetLocks = c->lockedTargets;
    c->selectedTarget = c->lockedTargets.front();
}

// Six other pilots of the current zone with their names, added to those the zone holds.
inline void placeLabelledPilots(GameClient* c) {
    static constexpr const char* kNames[] = {"ORRIN VALE", "KESTREL-9", "MARA QUILL",
                                             "TOBIAS REN", "ASH_WREN",  "NOVA DRIFT"};
    auto& net = testing::NetworkClientAccess::state(c->network);
    const int32_t zone = currentZoneId(c);
    for (size_t i = 0; i < std::size(kNames); ++i) {
        const float a = 1.05f * static_cast<float>(i) + 0.4f;
        net.zonePilots.push_back(namedPilot(zone, static_cast<uint32_t>(5001 + i),
                                            {1300.0f * std::cos(a), 700.0f * std::sin(a)},
                                            kNames[i]));
    }
}

// ---- The module bar ----

inline constexpr uint32_t kMiningRockId = 9001;

// An asteroid in mining reach of the own ship; the busy world has none of its own.
inline void placeMiningRock(GameClient* c) {
    WorldObstacle rock;
    rock.x = 640.0f;
    rock.radius = 40.0f;
    rock.active = 1;
    rock.placed = 1;
    rock.id = static_cast<int32_t>(kMiningRockId);
    rock.shapeKind = 0x21;
    rock.mineralsLeft = 7200;
    c->obstacles.push_back(rock);
}

// A FALCHION with three guns, a mining laser, five abilities and two passive systems, one
// ability cooling down, the pointer on the first gun (its tooltip up) and the mining panel open
// on the rock `kMiningRockId`.
inline void fitFalchion(GameClient* c) {
    c->activeShipClass = 12;
    const uint8_t kinds[] = {kind::CadencePulseCannon, kind::CadencePulseCannon, 17,
                             kind::MiningLasers,       kind::OverchargeReactor,  kind::WarpDrive,
                             kind::PhaseCloak,         kind::TargetingJammer,    kind::EmpI,
                             kind::ReactiveArmor,      kind::SalvageConverter};
    for (size_t i = 0; i < std::size(kinds); ++i) {
        ModuleSlot& s = c->moduleSlots[i];
        s = ModuleSlot{};
        s.kind = kinds[i];
        s.quality = static_cast<uint8_t>(50 + 4 * i);
        s.present = 1;
        s.params.fill(50);
    }
    c->slotCooldowns[4] = 12.0f;
    const ModuleBarLayout layout = groupModuleSlotsForBar(c);
    const UiRect bar = hudPanelRect(c, kModuleBarPanel);
    c->mouseX = static_cast<int32_t>(bar.x + bar.width * layout.buttons[0].x);
    c->mouseY = static_cast<int32_t>(bar.y + bar.height * layout.buttons[0].y);
    c->selectedAsteroid = kMiningRockId;
    c->miningPanelOpen = 1;
    c->miningPanelPosition = {0.55f, 0.3f};
}

// ---- The convoy HUD ----

// An escort under way: an attacked freighter with enemy locks, its route's pickup, delivery and
// midway points, and the depot's three rocks.
inline testing::ConvoyStatus attackedConvoy() {
    testing::ConvoyStatus s;
    s.freighter = {420.0f, 260.0f};
    s.underAttack = 1;
    s.enemyLocks = 6;
    s.seconds = 88.9f;
    return s;
}

inline void flyEscort(GameClient* c) {
    c->escortMode = 1;
    c->escortInstance = 1;
    testing::holdConvoyStatus(*c, attackedConvoy());
    c->freighterTrack = FreighterTrack{};
    c->freighterTrack.position = {400.0f, 250.0f};
    c->freighterTrack.heading = 0.3f;
    c->freighterTrack.valid = 1;
    c->escortPickupPoint = {-900.0f, 0.0f};
    c->escortDeliveryPoint = {1500.0f, 500.0f};
    c->midwayBasePoints = {{300.0f, -900.0f}, {-1400.0f, 800.0f}};
    for (int i = 0; i < 3; ++i) {
        WorldObstacle rock;
        rock.x = -700.0f + 200.0f * static_cast<float>(i);
        rock.y = i % 2 == 0 ? -600.0f : 600.0f;
        rock.radius = 40.0f;
        rock.active = 1;
        rock.placed = 1;
        rock.id = 9000 + i;
        c->obstacles.push_back(rock);
    }
}

// ---- The status displays ----

// Online with the widest figures: the presence line with a long pilot name, the largest BURST
// balance, a poor ping, the restart warning, and the pointer on the presence box (its ping card).
inline void holdBusyStatus(GameClient* c) {
    auto& net = testing::NetworkClientAccess::state(c->network);
    c->outOfWorld = 0;
    c->frontScreen = 0;
    c->entities[0].alive = 1;
    c->networkStarted = 1;
    c->savedPilotName = "WWWWWWWWWWWWWWWW";
    net.connectionState = ConnectionState::NetOnline;
    net.status.online = 1;
    net.status.pingMs = 148;
    net.status.lossLocalPercent = 1.5f;
    net.burstBalance = 18446744073709551615ull;
    net.presenceSequence = 7;
    const uint16_t pilots = 1234, restart = 300;
    std::memcpy(net.serverPresence.data() + kServerPresencePilotsOffset, &pilots, 2);
    std::memcpy(net.serverPresence.data() + kServerPresenceRestartOffset, &restart, 2);
    const UiRect s = presenceStatusBox(c);
    c->mouseX = static_cast<int32_t>(s.x + 0.3f * s.width);
    c->mouseY = static_cast<int32_t>(s.y + 0.2f * s.height);
}

}  // namespace halcyra::bench
