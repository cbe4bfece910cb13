/*
 * Fires the own ship's weapons where the client runs the fight, and takes over the server's weapon
 * slot status. A fire command first tries the fitted weapons where the ship uses them and
 * otherwise falls back to the basic gun, whose shots pass an obstacle sweep before they join the
 * shot list. The status update runs the faction-attack upkeep and the retry timers first, then
 * applies a new status slot by slot, or clears the weapons when the status no longer belongs to
 * the current lock list.
 */
#include "sim/combat/weapon_fire.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "client/game_client.h"
#include "hud/targets/contact_list.h"
#include "rules/byte_codec.h"
#include "rules/item_kinds.h"
#include "rules/ship_classes.h"
#include "sim/collision/obstacle_sweeps.h"
#include "sim/combat/gun_shots.h"
#include "sim/combat/target_locking.h"
#include "sim/notices.h"
#include "station/weapon_mounts.h"

namespace halcyra {

namespace {

// The basic gun by the firing ship's power-up. Speeds, costs and cooldowns keep the products of
// the tuning values they came from, so the same bits come out as in the server's copy.
struct BasicGunMode {
    int shots;
    float spread;  // rad between neighbouring shots
    float speed;   // Rz/s, added to the ship's velocity
    float damageShare;
    float capacitorCost;
    float cooldown;
};
// Cost and cooldown are for the whole volley, the damage share for each shot: scatter pays 5 for
// three shots at 0.8 each, together 2.4 times the base damage, and then waits 2.1 s. The plain gun
// waits 1.35 s.
constexpr BasicGunMode kScatterGun{3, 0.16f, 344.0f, 0.8f, 15.0f * 0.33333334f, 0.42f * 5.0f};
constexpr BasicGunMode kRapidGun{1, 0.0f, 520.0f * 0.8f, 1.0f, 5.0f * 0.33333334f, 0.11f * 5.0f};
constexpr BasicGunMode kPlainGun{1, 0.0f, 470.0f * 0.8f, 1.0f, 8.0f * 0.33333334f, 0.27f * 5.0f};
constexpr uint32_t kPowerUpScatter = 1;
constexpr uint32_t kPowerUpRapid = 2;

constexpr float kMuzzleDistance = 38.0f;
constexpr float kMaxBasicDamage = 1000.0f;
constexpr float kMuzzleFlashSeconds = 0.05f;

// The server's weapon status: the slot entries' layout in the held image.
constexpr size_t kStatusSequenceOffset = 8;
constexpr size_t kStatusInstanceOffset = 12;
constexpr size_t kStatusEntriesOffset = 16;
// Four bytes of target id, one of kind, four of revision and one of reason make the 10 bytes of a
// slot.
constexpr size_t kStatusEntrySize = 10;
constexpr float kStoppedRetrySeconds = 2.0f;
constexpr float kStopNoticeSeconds = 3.0f;

// Stop reasons the pilot is told about, by reason code; empty for the silent ones.
constexpr std::array<std::string_view, 12> kStopReasonTexts = {
    "",
    "",
    "",
    "",
    "TARGET OUT OF WEAPON RANGE",
    "NOT ENOUGH CAPACITOR",
    "TARGET OR SHIP IS PROTECTED",
    "WEAPON UNAVAILABLE",
    "WEAPON LAUNCH BLOCKED",
    "RAILGUN AMMUNITION DEPLETED",
    "LOCK BROKEN BY TARGETING JAMMER",
    "CONFIRM A NEW FACTION ATTACK",
};
constexpr uint8_t kStopAmmunitionDepleted = 9;
constexpr uint8_t kStopNewFactionAttack = 11;
constexpr std::string_view kMissilesDepleted = "MISSILE AMMUNITION DEPLETED";

// The jurisdiction status: its zone instance and its active flag.
constexpr size_t kJurisdictionInstanceOffset = 12;
constexpr size_t kJurisdictionActiveOffset = 40;
// The first entry of a held target-lock order.
constexpr size_t kLockOrderFirstIdOffset = 24;
constexpr size_t kLockOrderFirstKindOffset = 28;

// The kind counts only while the power-up's time runs; an expired or other power-up gives the
// plain gun.
const BasicGunMode& basicGunMode(const ZoneEntity& ship) {
    if (ship.powerUpTime > 0) {
        if (ship.powerUpKind == kPowerUpScatter) return kScatterGun;
        if (ship.powerUpKind == kPowerUpRapid) return kRapidGun;
    }
    return kPlainGun;
}

std::string_view stopReasonText(uint8_t reason, uint8_t slotKind) {
    // A reason code outside the table gives an empty text, which the caller treats as silent.
    if (reason >= kStopReasonTexts.size()) return {};
    if (reason == kStopAmmunitionDepleted && isMissileWeaponKind(slotKind))
        return kMissilesDepleted;
    return kStopReasonTexts[reason];
}

void postSlotStopped(GameClient* client, size_t slot, std::string_view text) {
    std::string notice = "WEAPON ";
    notice += std::to_string(slot + 1);
    notice += " STOPPED: ";
    notice += text;
    postNotice(client, notice, kStopNoticeSeconds);
}

// The zone instance of the lock list the weapon status is compared with: the server's list
// online outside the wreckage field, else the client's own for the zone it runs.
uint32_t lockListInstance(const GameClient* client) {
    if (client->networkStarted && !client->inAlienWreckageField)
        return client->network.lockedTargets().instanceId;
    return client->zoneInstanceId;
}

void clearAllWeapons(GameClient* client) {
    for (size_t i = 0; i < kModuleSlotCount; ++i) {
        // Only slots that held a target get the retry delay; free ones keep the timer they have.
        if (client->weaponTargets[i].id != 0) {
            client->weaponTargets[i] = ContactRef{};
            client->weaponRetryTimers[i] = kStoppedRetrySeconds;
        }
    }
    // Forgetting the sequence lets a status with the same number be applied again once its
    // instance fits, and lets the status update return early while the server has sent none.
    client->appliedWeaponStatusSequence = 0;
    client->weaponSlotRevisions.fill(0.0f);
    client->weaponPendingTimers.fill(0.0f);
}

void applySlotStatus(GameClient* client, size_t slot, std::span<const uint8_t> entry) {
    // The reader moves forward with each call, so these reads must stay in the order of the
    // entry's bytes.
    ByteReader in(entry);
    const uint32_t targetId = in.u32();
    const uint8_t targetKind = in.u8();
    const float revision = in.f32();
    const uint8_t reason = in.u8();
    // An unchanged revision means this entry was already applied. Without this test every new
    // status would restart the retry delay and repeat the stop notice. After a clear the stored
    // value is 0, so an entry with revision 0 is skipped too.
    if (revision == client->weaponSlotRevisions[slot]) return;
    client->weaponSlotRevisions[slot] = revision;
    client->weaponPendingTimers[slot] = 0;
    client->weaponPendingTargets[slot] = ContactRef{};
    client->weaponTargets[slot] = ContactRef{targetId, targetKind};
    // Id 0 means the slot has stopped, and only then does the reason byte matter.
    if (targetId != 0) {
        client->weaponRetryTimers[slot] = 0;
        return;
    }
    client->weaponRetryTimers[slot] = kStoppedRetrySeconds;
    // The server asks for a fresh confirmation, so the old one must no longer stand for this
    // target.
    if (reason == kStopNewFactionAttack) client->confirmedFactionTarget = ContactRef{};
    const std::string_view text = stopReasonText(reason, client->moduleSlots[slot].kind);
    if (!text.empty()) postSlotStopped(client, slot, text);
}

bool isInJurisdiction(const GameClient* client) {
    const JurisdictionStatusImage* status = client->network.jurisdictionStatus();
    if (status == nullptr) return false;
    const std::span<const uint8_t, kMessageImageSize<MessageType::JurisdictionStatus>> image(
        *status);
    return loadU32<kJurisdictionInstanceOffset>(image) == client->zoneInstanceId &&
           loadU8<kJurisdictionActiveOffset>(image) != 0;
}

bool slotStillUses(const GameClient* client, ContactRef target) {
    for (size_t i = 0; i < kModuleSlotCount; ++i) {
        if ((client->weaponTargets[i] == target)) return true;
        // A pending target counts only while its timer runs; after that it may be a leftover.
        if (client->weaponPendingTimers[i] > 0 && (client->weaponPendingTargets[i] == target))
            return true;
    }
    return false;
}

ContactRef firstQueuedTarget(const TargetLockRequestImage& order) {
    const std::span<const uint8_t, kMessageImageSize<MessageType::TargetLockRequest>> image(order);
    return ContactRef{loadU32<kLockOrderFirstIdOffset>(image),
                      loadU8<kLockOrderFirstKindOffset>(image)};
}

}  // namespace

// Numeric bonuses simply add up over the fitted upgrade modules, with no cap here, while a single
// module is enough for the emergency warp.
AugmentBonuses sumAugmentBonuses(const GameClient* client) {
    AugmentBonuses sum;
    for (const ModuleSlot& slot : client->moduleSlots) {
        if (!slot.present || slot.kind != kind::SystemsUpgradeModule) continue;
        ItemRecord item;
        item.kind = slot.kind;
        item.quality = slot.quality;
        item.present = slot.present;
        item.params = slot.params;
        const UpgradeBonuses b = upgradeModuleBonuses(item);
        sum.shields += b.shields;
        sum.fireSpeed += b.fireSpeed;
        sum.capacitor += b.capacitor;
        sum.boostBonus += b.boostBonus;
        sum.speed += b.speed;
        sum.shieldRecharge += b.shieldRecharge;
        sum.emergencyWarp = sum.emergencyWarp || b.emergencyWarp;
    }
    return sum;
}

bool addShotIfPathClear(GameClient* client, const ZoneEntity& shooter, WorldPoint muzzle,
                        WorldPoint velocity, float damage) {
    // The sweep is given the ship's centre as well as the muzzle, so an obstacle between the two
    // is not skipped. The shot starts with the position and velocity the sweep returns, which may
    // differ from those passed in.
    const SweepResult sweep =
        sweepPointAgainstObstacles(client, WorldPoint{shooter.x, shooter.y}, muzzle, velocity);
    if (!sweep.valid) return false;
    const WorldPoint at = sweep.position;
    const WorldPoint v = sweep.velocity;
    return appendShot(client,
                      Shot{at.x, at.y, v.x, v.y, kShotLife, shooter.entityNumber, damage, 0, 0, 0});
}

void fireShipWeapon(GameClient* client, ZoneEntity& ship) {
    if (ship.weaponCooldown > 0 || !ship.alive) return;
    // The factors come to 7 per point of firepower: 10 gives 70 damage, and the cap of 1000 is
    // reached at about 143.
    const float baseDamage = std::min(ship.firepower * 20.0f * 1.5f * 0.23333333f, kMaxBasicDamage);
    const BasicGunMode& mode = basicGunMode(ship);
    if (ship.capacitor < mode.capacitorCost) return;
    // The capacitor is charged before the sweeps, and their result is not looked at, so a volley
    // blocked by an obstacle still costs energy and cooldown.
    ship.capacitor -= mode.capacitorCost;
    const WorldPoint muzzle{ship.x + kMuzzleDistance * std::cos(ship.angle),
                            ship.y + kMuzzleDistance * std::sin(ship.angle)};
    const float damage = baseDamage * mode.damageShare;
    for (int i = 0; i < mode.shots; ++i) {
        // For three shots the factor runs -1, 0, 1, so they leave at -0.16, 0 and 0.16 rad from
        // the heading. The whole-number division centres the fan for odd shot counts only.
        const float direction =
            ship.angle + static_cast<float>(i - (mode.shots - 1) / 2) * mode.spread;
        const WorldPoint velocity{ship.vx + mode.speed * std::cos(direction),
                                  ship.vy + mode.speed * std::sin(direction)};
        addShotIfPathClear(client, ship, muzzle, velocity, damage);
    }
    ship.weaponCooldown = mode.cooldown;
    client->muzzleFlashTimer = kMuzzleFlashSeconds;
    client->audio.playLaser();
}

namespace {

// Offline these ships fire from their weapon mounts; the rest of the offline fleet keeps the
// basic gun whatever it carries.
bool firesFromMounts(const GameClient* client) {
    const int hullClass = client->activeShipClass;
    // These hull classes use their mounts whatever is fitted; other hulls need a mining laser in
    // one of their slots.
    if (hullClass >= 9 && hullClass <= 19) return true;
    const size_t slots = std::min<size_t>(shipClass(hullClass).slotCount, kModuleSlotCount);
    for (size_t i = 0; i < slots; ++i) {
        const ModuleSlot& slot = client->moduleSlots[i];
        if (slot.present && slot.kind == kind::MiningLasers) return true;
    }
    return false;
}

}  // namespace

void stepWeaponFire(GameClient* client) {
    if (!client->ownFireCommand) return;
    ZoneEntity& own = client->entities[0];
    if (!own.alive || client->docked) return;
    const bool wreckageField = client->networkStarted && client->inAlienWreckageField;
    // Online outside the wreckage field no shot is made locally.
    if (client->networkStarted && !wreckageField) return;
    const bool mounted = wreckageField || firesFromMounts(client);
    // When the fitted weapons report false, the basic gun below gets its turn.
    if (mounted && fireFittedWeaponsLocally(client, &own)) return;
    fireShipWeapon(client, own);
}

// Spreads the first shots of a burst so that weapons started together do not fire in the same
// moment. Slots are sorted by interval and given evenly spaced starting cooldowns within the
// shortest one.
void staggerModuleCycleOffsets(GunLatches latches, std::span<float> cooldowns,
                               std::span<float> overshoots, std::span<const float> intervals) {
    latches.firedThisFrame = 1;
    // Only the start of a burst is staggered; while the latch is set, later calls leave the
    // running cooldowns alone.
    if (latches.gunsFiring) return;
    latches.gunsFiring = 1;
    const size_t slots =
        std::min({cooldowns.size(), overshoots.size(), intervals.size(), kModuleSlotCount});
    std::array<size_t, kModuleSlotCount> order{};
    size_t n = 0;
    for (size_t i = 0; i < slots; ++i) {
        if (!(intervals[i] > 0)) continue;
        // One weapon still cooling down calls off the whole stagger, and since nothing has been
        // written yet all cooldowns stay as they were.
        if (cooldowns[i] > 0) return;
        // Insertion keeps slot order among equal intervals (and needs no scratch memory).
        size_t at = n++;
        while (at > 0 && intervals[order[at - 1]] > intervals[i]) {
            order[at] = order[at - 1];
            --at;
        }
        order[at] = i;
    }
    if (n < 2) return;
    // Intervals of 3, 2 and 4 s give a share of 2 / 3: the 2 s weapon starts at 0, the 3 s one at
    // 0.67 and the 4 s one at 1.33. Fewer than two weapons have returned above, so there is no
    // division by zero.
    const float share = intervals[order[0]] / static_cast<float>(n);
    for (size_t k = 0; k < n; ++k) {
        cooldowns[order[k]] = static_cast<float>(k) * share;
        overshoots[order[k]] = 0;
    }
}

namespace {
// Maps levels 35 to 100 onto 0 to 1 and holds levels outside that range at the ends; level 61
// gives 26 / 65 = 0.4.
float stasisStrength(int level) {
    return std::clamp((static_cast<float>(level) - 35.0f) / 65.0f, 0.0f, 1.0f);
}
}  // namespace

// Runs from 0.8 at level 35 to 0.95 at level 100; level 61 gives 0.86.
float stasisSlowFraction(int level) {
    return 0.8f + 0.15f * stasisStrength(level);
}

// Runs from 0.02 at level 35 to 0.1 at level 100; level 61 gives 0.052.
float stasisDrainFraction(int level) {
    return 0.02f + 0.08f * stasisStrength(level);
}

void applyWeaponStatus(GameClient* client, float dt) {
    updateFactionAttackConfirmation(client);
    // Counted down before the returns below, so the timers run on even when no new status has
    // come.
    for (float& timer : client->weaponRetryTimers)
        timer = std::max(timer - dt, 0.0f);

    const WeaponSlotStatusImage& status = client->network.weaponSlotStatus();
    const std::span<const uint8_t, kMessageImageSize<MessageType::WeaponSlotStatus>> image(status);
    const uint32_t sequence = loadU32<kStatusSequenceOffset>(image);
    if (sequence != 0) {
        if (loadU32<kStatusInstanceOffset>(image) == lockListInstance(client)) {
            // The same status stays in the held image from call to call, so its sequence number
            // shows whether it was already applied.
            if (sequence == client->appliedWeaponStatusSequence) return;
            client->appliedWeaponStatusSequence = sequence;
            for (size_t slot = 0; slot < kModuleSlotCount; ++slot) {
                applySlotStatus(
                    client, slot,
                    std::span<const uint8_t>(image).subspan(
                        kStatusEntriesOffset + slot * kStatusEntrySize, kStatusEntrySize));
            }
            return;
        }
    } else if (client->appliedWeaponStatusSequence == 0) {
        return;
    }
    // Reached when the status belongs to another zone instance, or when its sequence has gone back
    // to 0 after one was applied. The targets held then no longer have a status behind them.
    clearAllWeapons(client);
}

void updateFactionAttackConfirmation(GameClient* client) {
    const ZoneEntity& own = client->entities[0];
    const bool inJurisdiction = isInJurisdiction(client);
    const ContactRef confirmed = client->confirmedFactionTarget;
    if (confirmed.id != 0) {
        // Needs the previous call's value, which is why the stored flag is updated only after this
        // test.
        const bool leftJurisdiction = client->wasInFactionJurisdiction && !inJurisdiction;
        if (leftJurisdiction || client->docked || !own.alive ||
            !isContactLocked(client, confirmed) ||
            (!inJurisdiction && !slotStillUses(client, confirmed)))
            client->confirmedFactionTarget = ContactRef{};
    }
    client->wasInFactionJurisdiction = inJurisdiction ? 1 : 0;

    if (client->pendingFactionAttacks.empty()) return;
    // The first order decides for the whole queue: once its target is no longer a contact, or the
    // zone has changed, all held orders are dropped and the dialog closes.
    const bool keep =
        !client->outOfWorld && own.alive &&
        client->factionAttackZoneInstance == client->zoneInstanceId &&
        findContact(client, firstQueuedTarget(client->pendingFactionAttacks[0])) != nullptr;
    if (keep) return;
    client->pendingFactionAttacks.clear();
    client->factionAttackSelection = -1;
    client->factionAttackDialogOpen = 0;
    client->factionAttackDialogPressed = 0;
}

}  // namespace halcyra
