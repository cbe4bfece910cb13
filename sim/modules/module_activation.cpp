/*
 * Decides whether the module in a slot can be used and carries out its use. A request passes the
 * common refusals in activateModuleSlot, which sends ammunition fabricators to their workshop and
 * mining lasers to a toggle. What is left, the ability modules, becomes a command to the server,
 * or runs here when the client is its own authority. The local path charges the cost, applies the
 * effect and only then starts the cooldowns, so a refused ability starts none.
 * canActivateModuleSlot answers the same question without changing anything.
 */
#include "sim/modules/module_activation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "client/game_client.h"
#include "frontend/session_status.h"
#include "hud/targets/contact_list.h"
#include "rules/item_kinds.h"
#include "rules/item_stats.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"
#include "sim/collision/obstacle_contact.h"
#include "sim/combat/target_locking.h"
#include "sim/notices.h"
#include "sim/zones/zone_generator.h"
#include "station/active_ship_record.h"

namespace halcyra {

namespace {

constexpr float kNoticeSeconds = 2.0f;

constexpr float kWarpCapacitorNeed = 20.0f;
constexpr float kWarpCentreClearance = 500.0f;
constexpr float kWarpShipRadius = 90.0f;
constexpr int32_t kStasisAlloyCost = 2;
constexpr float kStasisFieldBehind = 1096.0f;
constexpr float kStasisFieldRadius = 1000.0f;
constexpr float kStasisFieldSeconds = 120.0f;
constexpr float kShieldShuntFloor = 1.0f;
constexpr float kBlinkDistance = 500.0f;
constexpr float kBlinkClearance = 56.0f;
constexpr float kPhaseCloakDrainSeconds = 3.0f;
constexpr float kPhaseCloakNeed = 20.0f;
constexpr float kOverdriveCost = 25.0f;
constexpr float kOverdriveSiblingCooldown = 52.0f;
constexpr float kMineCapacitorShare = 0.3f;
constexpr float kJammerCapacitorShare = 0.15f;
constexpr int kMineCount = 5;
constexpr float kMineOriginBehind = 170.0f;
constexpr float kMineSpread = 125.0f;
constexpr float kMineFirstStep = 32.0f;
constexpr float kMineStep = 16.0f;
constexpr float kMineClearance = 16.0f;
constexpr float kMineSpeed = 38.0f;
constexpr float kMineLifetime = 45.0f;
constexpr float kMineHitPoints = 20.0f;

// Null means the row lies outside the slot array. A pointer only proves the row is valid: the slot
// may still be empty, so callers that use the module must check present.
const ModuleSlot* slotAt(const GameClient* client, int32_t row) {
    if (row < 0 || row >= static_cast<int32_t>(kModuleSlotCount)) return nullptr;
    return &client->moduleSlots[static_cast<size_t>(row)];
}

// The wreckage field is run by the client even while the network is up, so networkStarted alone
// does not settle who applies an effect.
bool runsAbilitiesOnServer(const GameClient* client) {
    return client->networkStarted && !client->inAlienWreckageField;
}

// Overdrive modules share one cooldown: a single cooling one blocks them all, whichever slot is
// asked for.
bool anyOverdriveCooling(const GameClient* client) {
    for (size_t i = 0; i < kModuleSlotCount; ++i) {
        const ModuleSlot& s = client->moduleSlots[i];
        if (s.present && s.kind == kind::EmergencyOverdrive && client->slotCooldowns[i] > 0)
            return true;
    }
    return false;
}

WorldPoint ownPosition(const GameClient* client) {
    return WorldPoint{client->entities[0].x, client->entities[0].y};
}

// Maps quality 35 to 0 and 100 to 1, clamped outside that span; level 48 gives 13 / 65 = 0.2.
float unitQuality(int level) {
    return std::clamp((static_cast<float>(level) - 35.0f) / 65.0f, 0.0f, 1.0f);
}

// The length is written even when the vector is too short to have a direction. In that case the
// result is the zero vector, which avoids a division by zero.
WorldPoint normalised(WorldPoint d, float* length) {
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    *length = len;
    if (len <= 0.001f) return {};
    return WorldPoint{d.x / len, d.y / len};
}

void openAmmunitionWorkshop(GameClient* client, int32_t row, uint8_t fabricator) {
    // Rows past the hull's own slot count are ignored without a notice, though the slot array may
    // be longer.
    if (row >= shipClass(client->activeShipClass).slotCount) return;
    client->ammunitionWorkshopRow = row;
    // The stock target starts at the present reserve of the kind this fabricator makes.
    client->ammunitionStockTarget =
        fabricator == kind::MissileFabricator ? client->missileReserve : client->slugReserve;
    client->ammunitionStockSelection = -1;
    // A press that began before the panel opened is not one of its controls: its release must
    // not act.
    client->ammoPressed = -1;
    client->ammunitionWorkshopOpen = 1;
}

// An idle laser takes the selected target and a working one is released. The row indexes
// miningLasers unchecked, so the caller must have validated it, as activateModuleSlot does through
// slotAt.
void toggleMiningLaser(GameClient* client, int32_t row) {
    const size_t r = static_cast<size_t>(row);
    MiningLaserState& laser = client->miningLasers[r];
    const bool assigning = laser.asteroidId == 0;
    const ContactRef target = client->selectedTarget;
    // Only an assignment needs a locked asteroid that is still among the contacts; a release works
    // with nothing selected.
    if (assigning && (target.id == 0 || target.kind != kContactAsteroid ||
                      !isContactLocked(client, target) || !findContact(client, target))) {
        postNotice(client, "SELECT AN ASTEROID TARGET FIRST", kNoticeSeconds);
        return;
    }
    if (runsAbilitiesOnServer(client)) {
        syncTargetLocks(client);
        // An empty list of entries is the release order; an assignment sends exactly one.
        const std::span<const ContactRef> entries =
            assigning ? std::span<const ContactRef>(&target, 1) : std::span<const ContactRef>();
        TargetLockRequestImage order =
            makeTargetLockRequest(client, 1, static_cast<uint8_t>(row), entries);
        if (!client->network.sendTargetLocks(order)) return;
        // Reached only once the order was sent, so a failed send leaves the earlier pending target
        // in place. The laser's own state is not touched on this path.
        client->pendingMiningTarget = assigning ? target.id : 0;
        client->autopilot.miningFocus = 0;
        return;
    }
    // Resetting the whole state drops the old progress and cycle time, so a new cut starts from
    // zero.
    laser = MiningLaserState{};
    if (assigning) laser.asteroidId = target.id;
}

// Lays the five mines of a deployment behind the ship, each launched from the furthest clear
// point toward its aim so that none starts inside a rock.
void layMagneticMines(GameClient* client, int level) {
    const ZoneEntity& own = client->entities[0];
    const WorldPoint pos = ownPosition(client);
    const float angle = own.angle;
    // The aims form a ring of radius 125 around a point 170 behind the ship. The first lies
    // straight astern, 170 + 125 = 295 away, and the other four follow at 72 degree steps.
    const WorldPoint origin{pos.x - kMineOriginBehind * std::cos(angle),
                            pos.y - kMineOriginBehind * std::sin(angle)};
    const float q = unitQuality(level);
    for (int i = 0; i < kMineCount; ++i) {
        const float a = angle + std::numbers::pi_v<float> +
                        static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / kMineCount;
        const WorldPoint aim{origin.x + kMineSpread * std::cos(a),
                             origin.y + kMineSpread * std::sin(a)};
        float distance = 0;
        const WorldPoint u = normalised(wrappedDelta(pos, aim), &distance);
        WorldPoint launch = pos;
        // Walks from the ship toward the aim and stops at the first blocked point, so a mine
        // cannot skip over a rock to clear space beyond. With an aim 295 away the last step tried
        // is 288. If the step at 32 is already blocked, the mine starts at the ship's own
        // position.
        for (float s = kMineFirstStep; distance >= kMineFirstStep && s <= distance;
             s += kMineStep) {
            WorldPoint candidate{pos.x + s * u.x, pos.y + s * u.y};
            wrapPosition(candidate);
            if (isPositionObstructed(client, candidate, kMineClearance)) break;
            launch = candidate;
        }
        float unused = 0;
        // The direction runs from the ring's centre to the launch point, not from the ship, so the
        // mines spread apart.
        const WorldPoint out = normalised(wrappedDelta(origin, launch), &unused);
        HomingMissile mine;
        mine.x = launch.x;
        mine.y = launch.y;
        // The ship's velocity is added, so the 38 units of speed are relative to the moving ship.
        mine.vx = kMineSpeed * out.x + own.vx;
        mine.vy = kMineSpeed * out.y + own.vy;
        mine.life = kMineLifetime;
        mine.triggerTimer = 0;
        mine.hitPoints = kMineHitPoints;
        // Damage runs from 75 at quality 35 or below to 125 at 100; level 48 gives 75 + 50 * 0.2 =
        // 85.
        mine.damage = 75.0f + 50.0f * q;
        mine.target = -1;
        mine.state = 0;
        mine.level = static_cast<uint8_t>(level);
        client->homingMissiles.push_back(mine);
    }
}

// The kind's own effect once the shared refusals passed; false when it refused (with its notice)
// and nothing was spent.
bool applyAbility(GameClient* client, uint8_t k, int level) {
    ZoneEntity& own = client->entities[0];
    const float L = static_cast<float>(level);
    switch (k) {
        case kind::WarpDrive: {
            if (own.capacitor < kWarpCapacitorNeed) {
                postNotice(client, "WARP NEEDS AT LEAST 20 CAPACITOR", kNoticeSeconds);
                return false;
            }
            // A zone with no open point left keeps the ship where it is and charges nothing.
            WorldPoint to;
            try {
                to = findSafeOpenPoint(client, kWarpCentreClearance, kWarpShipRadius);
            } catch (const std::runtime_error&) {
                postNotice(client, "WARP DRIVE FOUND NO SAFE POINT", kNoticeSeconds);
                return false;
            }
            // The jump takes the whole charge, however far above 20 it was. It is taken only after
            // a point was found, so a failed search costs nothing.
            own.capacitor = 0;
            own.x = to.x;
            own.y = to.y;
            own.vx = 0;
            own.vy = 0;
            return true;
        }
        case 1: {  // STASIS GENERATOR
            int32_t& alloy = client->resourceAmounts[0];
            if (alloy < kStasisAlloyCost) {
                postNotice(client, "STASIS FIELD NEEDS 2 ALLOY", kNoticeSeconds);
                return false;
            }
            alloy -= kStasisAlloyCost;
            FieldZone field;
            // The centre lies 1096 behind the ship and the radius is 1000, so the ship starts 96
            // outside the field's edge.
            field.x = own.x - kStasisFieldBehind * std::cos(own.angle);
            field.y = own.y - kStasisFieldBehind * std::sin(own.angle);
            field.radius = kStasisFieldRadius;
            field.secondsLeft = kStasisFieldSeconds;
            field.totalSeconds = kStasisFieldSeconds;
            field.level = static_cast<uint8_t>(level);
            client->fieldZones.push_back(field);
            return true;
        }
        case 2: {  // SHIELD SHUNT
            const float c = own.capacitor;
            if (c <= kShieldShuntFloor) {
                postNotice(client, "SHIELD SHUNT NEEDS CAPACITOR", kNoticeSeconds);
                return false;
            }
            own.capacitor = 0;
            // Higher quality turns the drained charge into more shields: at level 50 the factor is
            // 0.65 + 0.3 = 0.95, so 100 capacitor gives 95. Anything above the shield maximum is
            // lost.
            own.shields =
                std::min(client->shipMaxima.maxShields, own.shields + c * (0.65f + 0.006f * L));
            return true;
        }
        case 3: {  // BLINK THRUSTERS
            const float need = capacitorRequirementForLevel(level);
            if (own.capacitor < need) {
                postNotice(client,
                           "BLINK NEEDS " + std::to_string(static_cast<int>(need)) + " CAPACITOR",
                           kNoticeSeconds);
                return false;
            }
            own.capacitor -= need;
            WorldPoint to{own.x + kBlinkDistance * std::cos(own.angle),
                          own.y + kBlinkDistance * std::sin(own.angle)};
            wrapPosition(to);
            // A blocked blink still spends the charge: the drive fired, the ship did not move.
            if (!isPositionObstructed(client, to, kBlinkClearance)) {
                own.x = to.x;
                own.y = to.y;
            }
            return true;
        }
        case kind::PhaseCloak:
            client->phaseCloakLevel = 1.0f;
            client->phaseCloakDrainTimer = kPhaseCloakDrainSeconds;
            return true;
        case 27: {  // MAGNETIC FIELD MINE DEPLOYMENT UNIT
            // A share of the maximum, not of the present charge: a maximum of 200 costs 60. The
            // floor at zero keeps a negative maximum from adding charge.
            const float cost =
                kMineCapacitorShare * std::max(0.0f, client->shipMaxima.maxCapacitor);
            if (own.capacitor < cost) {
                postNotice(client, "MINE DEPLOYER NEEDS 30 PCT MAX CAPACITOR", kNoticeSeconds);
                return false;
            }
            own.capacitor -= cost;
            layMagneticMines(client, level);
            return true;
        }
        case kind::OverchargeReactor:
            // Level 50 sets the timer to 7 + 3 = 10. A new use overwrites what was left and does
            // not add to it.
            client->overchargeTimer = 7.0f + 0.06f * L;
            return true;
        case 7:  // REPAIR DRONE BAY
            // Level 50 repairs 30 + 25 = 55 hull, cut off at the ship's maximum.
            own.hull = std::min(client->shipMaxima.maxHull, own.hull + 30.0f + 0.5f * L);
            return true;
        default:
            return true;
    }
}

// Offline and in the wreckage field the client is the authority and applies the ability itself.
void activateLocally(GameClient* client, int32_t row, const ModuleSlot& slot) {
    ZoneEntity& own = client->entities[0];
    const uint8_t k = slot.kind;
    const int level = slot.quality;
    if (k == kind::EmergencyOverdrive) {
        if (!own.alive || client->docked || isPilotSessionActive(client) ||
            own.capacitor < kOverdriveCost || anyOverdriveCooling(client))
            return;
        // Overdrive and EMP pay here, before applyAbility, because they have no case of their own
        // there. Its default accepts them, so the charge is not followed by a refusal.
        own.capacitor -= kOverdriveCost;
        for (size_t i = 0; i < kModuleSlotCount; ++i) {
            const ModuleSlot& s = client->moduleSlots[i];
            // This covers the activated slot too, but its value is replaced further down by the
            // cooldown computed for its kind and level.
            if (s.present && s.kind == kind::EmergencyOverdrive)
                client->slotCooldowns[i] = kOverdriveSiblingCooldown;
        }
    } else if (isEmpKind(k)) {
        if (!own.alive || client->docked || isInHarmonicField(client, ownPosition(client))) return;
        const float cost = empCapacitorCost(k);
        if (own.capacitor < cost) {
            postNotice(client, "INSUFFICIENT CAPACITOR FOR EMP", kNoticeSeconds);
            return;
        }
        own.capacitor -= cost;
        // The ring starts at radius zero on the ship's position, with the kind's range as its last
        // value.
        client->empPulseRings.push_back(EmpPulseRing{own.x, own.y, 0.0f, empRange(k)});
    }
    // A refusal has already posted its notice, so leaving here avoids both a cooldown and a false
    // ACTIVATED line.
    if (!applyAbility(client, k, level)) return;

    // The cooldown depends on the other fitted modules as well as on kind and level, so the ship's
    // current fitting is gathered first.
    ShipRecord record;
    buildActiveShipRecord(client, record);
    const float cooldown = moduleCooldownSeconds(record.fittedSlots, k, level);
    // The cooldown is kept both by kind and by slot; the checks in this code read the slot's.
    client->kindCooldowns[k] = cooldown;
    client->slotCooldowns[static_cast<size_t>(row)] = cooldown;
    postNotice(client, std::string(itemKindName(k)) + " ACTIVATED", kNoticeSeconds);
    client->audio.playUpgradePickup();
}

}  // namespace

float moduleCapacitorRequirement(const GameClient*, int level) {
    return capacitorRequirementForLevel(level);
}

// Changes nothing and posts no notice, so it can be asked freely. Cooldown, a dead ship and
// docking refuse every kind before the kind's own needs are looked at.
bool canActivateModuleSlot(const GameClient* client, int32_t row) {
    const ModuleSlot* slot = slotAt(client, row);
    if (!slot) return false;
    const ZoneEntity& own = client->entities[0];
    if (client->slotCooldowns[static_cast<size_t>(row)] > 0 || !own.alive || client->docked)
        return false;
    const float cap = own.capacitor;
    const float maxCap = client->shipMaxima.maxCapacitor;
    switch (slot->kind) {
        case kind::WarpDrive:
            return !client->escortMode && cap >= kWarpCapacitorNeed && !isPilotShipLaunched(client);
        case 1:
            return client->resourceAmounts[0] >= kStasisAlloyCost;
        case 2:
            // The comparison is strict, matching applyAbility, which refuses a charge of exactly
            // 1.
            return cap > kShieldShuntFloor && client->shieldsArmed &&
                   !client->shieldsAwaitingClearance;
        case 3:
            return cap >= moduleCapacitorRequirement(client, slot->quality) &&
                   !isPilotShipLaunched(client);
        case kind::PhaseCloak:
            // A cloak that is already up passes whatever the charge; only raising it needs 20.
            return client->phaseCloakLevel > 0 || cap >= kPhaseCloakNeed;
        case 27:
            return cap >= kMineCapacitorShare * maxCap;
        case kind::EmergencyOverdrive:
            return cap >= kOverdriveCost && !isPilotShipLaunched(client) &&
                   !anyOverdriveCooling(client);
        case kind::EmpI:
        case kind::EmpII:
        case kind::EmpIII:
            return cap >= empCapacitorCost(slot->kind) &&
                   !isInHarmonicField(client, ownPosition(client));
        case kind::TargetingJammer:
            return cap >= kJammerCapacitorShare * maxCap;
        default:
            return true;
    }
}

bool isInHarmonicField(const GameClient* client, WorldPoint position) {
    // The reverse of runsAbilitiesOnServer: where the client is the authority, no harmonic field
    // applies.
    if (!client->networkStarted || client->inAlienWreckageField) return false;
    const ZoneLayout* layout = client->network.zoneLayout();
    // A layout belonging to another zone instance is ignored, so its areas cannot block an EMP
    // here.
    if (!layout || layout->instanceId != client->zoneInstanceId) return false;
    const bool wrapX = (layout->flags & 1) != 0;
    const bool wrapY = (layout->flags & 2) != 0;
    for (const ZoneArea& area : layout->areas) {
        if (area.areaKind != 0) continue;
        float dx = position.x - area.x;
        float dy = position.y - area.y;
        // One remainder instead of repeated steps: a far or non-finite point cannot hold the
        // frame in a loop.
        if (wrapX && layout->halfWidth > 0) dx = std::remainder(dx, 2.0f * layout->halfWidth);
        // The remainder picks the shorter way round a wrapping zone: with a half height of 1000, a
        // distance of 1900 becomes -100.
        if (wrapY && layout->halfHeight > 0) dy = std::remainder(dy, 2.0f * layout->halfHeight);
        // An area with unequal radii counts as a circle of the smaller one, so points in its
        // longer ends are outside.
        const float r = std::min(area.radiusX, area.radiusY);
        if (dx * dx + dy * dy <= r * r) return true;
    }
    return false;
}

void activateModuleSlot(GameClient* client, int32_t row) {
    // Orientation comes before the slot lookup, so it also holds back the workshop and the mining
    // lasers.
    if (client->trainingArenaActive && client->arenaOrientationSeconds > 0) {
        postNotice(client, "ORIENTATION · COMBAT ABILITIES OFFLINE", kNoticeSeconds);
        return;
    }
    const ModuleSlot* slot = slotAt(client, row);
    if (!slot || !slot->present) {
        // Players count slots from 1. Widening before the addition keeps the largest row from
        // overflowing.
        postNotice(client, "NO COMPONENT INSTALLED IN SLOT " + std::to_string(int64_t{row} + 1),
                   kNoticeSeconds);
        return;
    }
    const uint8_t k = slot->kind;
    // Fabricators and mining lasers branch off before the passive and cooldown tests, so neither
    // test can refuse them.
    if (isAmmoFabricatorKind(k)) {
        openAmmunitionWorkshop(client, row, k);
        return;
    }
    if (k == kind::MiningLasers) {
        toggleMiningLaser(client, row);
        return;
    }
    const std::string name(itemKindName(k));
    if (k == kind::WarpDrive && client->escortMode) {
        postNotice(client, "WARP DRIVE DISABLED IN ESCORT MISSIONS", kNoticeSeconds);
        return;
    }
    if (!isAbilityModuleKind(k)) {
        postNotice(client, name + " IS A PASSIVE SYSTEM", kNoticeSeconds);
        return;
    }
    const float remaining = client->slotCooldowns[static_cast<size_t>(row)];
    if (remaining > 0) {
        postNotice(client, name + "  " + formatNumber(remaining, 1) + " SEC COOLDOWN",
                   kNoticeSeconds);
        return;
    }
    if (runsAbilitiesOnServer(client)) {
        // The client charges nothing and starts no cooldown here; REQUESTED only says that the
        // command was sent.
        const bool sent = client->network.sendModuleCommand(static_cast<uint8_t>(row), 0, 0, 0);
        postNotice(client, sent ? name + " REQUESTED" : std::string("COMPONENT LINK FAILED"),
                   kNoticeSeconds);
        return;
    }
    activateLocally(client, row, *slot);
}

}  // namespace halcyra
