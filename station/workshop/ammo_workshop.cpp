/*
 * Lays out the workshop's controls and carries them out. A point becomes a control code through
 * ammoWorkshopHitTest, and orderAmmunitionStock acts on such a code for the module slot in
 * ammunitionWorkshopRow. The step and preset controls edit only the client's
 * ammunitionStockTarget; the production control compares it with the last reported goal and sends
 * either an order or a switch-off. Releasing an empty reservation is a separate path: with the
 * network started the server is asked, otherwise a ship record is changed and applied to the
 * client.
 */
#include "station/workshop/ammo_workshop.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "client/game_client.h"
#include "net/wire/zone_action_codes.h"
#include "render/ui/ui_layout.h"
#include "rules/cargo_rules.h"
#include "rules/item_kinds.h"
#include "sim/events/server_ship_snapshot.h"
#include "sim/notices.h"
#include "sim/station_steps/cargo_capacity.h"
#include "station/active_ship_record.h"
#include "station/transactions/slot_installation.h"

namespace halcyra {

namespace {

// The panel at fractions of the letterbox.
constexpr UiRect kPanelFractions{0.25f, 0.24f, 0.5f, 0.52f};
// Controls 1-6 at fractions of the panel.
constexpr std::array<UiRect, kAmmoWorkshopControlCount - 1> kControlFractions = {{
    {0.4f, 0.49f, 0.09f, 0.085f},
    {0.86f, 0.49f, 0.09f, 0.085f},
    {0.4f, 0.605f, 0.17f, 0.08f},
    {0.59f, 0.605f, 0.17f, 0.08f},
    {0.78f, 0.605f, 0.17f, 0.08f},
    {0.4f, 0.81f, 0.55f, 0.11f},
}};
// The close square: its side is the larger of these fractions of the letterbox and panel
// heights, and it sits this fraction of the panel height in from the top right corner.
constexpr float kCloseSideOfLetterbox = 0.04f;
constexpr float kCloseSideOfPanel = 0.045f;
constexpr float kCloseInsetOfPanel = 0.022f;

constexpr uint8_t kStockTargetCommand = 1;
constexpr float kOrderNoticeSeconds = 2.0f;
constexpr float kNoRoomNoticeSeconds = 4.0f;
constexpr float kReleaseNoticeSeconds = 2.0f;

// Production bits 1 and 2 do not overlap, so one flags value holds the state of both kinds.
constexpr AmmoProduction kMissileProduction{0,    kind::BasicMissiles, 1, 100,
                                            5000, {100, 600, 1200},    1};
constexpr AmmoProduction kSlugProduction{1,     kind::RailgunSlugs, 2, 1000,
                                         50000, {1000, 3000, 6000}, 5};

// The target is tried on a throwaway ship record first, so an order without cargo room stops
// before anything is sent. Switching off needs no room and skips the trial.
void sendStockTarget(GameClient* client, const AmmoProduction& ammo, uint8_t slot) {
    const uint16_t target = client->ammunitionStockTarget;
    const bool switchOff = ammoOrderSwitchesOff(client, ammo);
    if (!switchOff) {
        ShipRecord ship;
        buildActiveShipRecord(client, ship);
        if (!setAmmoStockTarget(ship, ammo.ammoType, target, freeCargoCapacityNow(client))) {
            postNotice(client, "INSUFFICIENT CARGO SPACE FOR STOCK TARGET", kNoRoomNoticeSeconds);
            return;
        }
    }
    // A failed send posts no notice, so the player is not told of an order that did not go out.
    if (!client->network.sendModuleCommand(slot, kStockTargetCommand, switchOff ? 0 : 1, target))
        return;
    postNotice(client, switchOff ? "AMMUNITION PRODUCTION DISABLED" : "AMMUNITION STOCK ORDER SENT",
               kOrderNoticeSeconds);
}

}  // namespace

const AmmoProduction& ammoProductionOf(uint8_t moduleKind) {
    return moduleKind == kind::SlugReplicator ? kSlugProduction : kMissileProduction;
}

uint16_t ammoStockGoal(const GameClient* client, const AmmoProduction& ammo) {
    return ammo.ammoType == 0 ? client->missileReserve : client->slugReserve;
}

bool isAmmoProductionOn(const GameClient* client, const AmmoProduction& ammo) {
    return (client->ammunitionFlags & ammo.productionBit) != 0;
}

// With production running at goal 600, a missile target of 600 switches it off; one step up to 700
// turns the same control into a new order.
bool ammoOrderSwitchesOff(const GameClient* client, const AmmoProduction& ammo) {
    return isAmmoProductionOn(client, ammo) &&
           client->ammunitionStockTarget == ammoStockGoal(client, ammo);
}

UiRect ammoWorkshopPanelRect(const GameClient* client) {
    return subRect(letterboxRect(client), kPanelFractions);
}

UiRect ammoWorkshopRect(const GameClient* client, int32_t control) {
    if (control < 0 || control >= kAmmoWorkshopControlCount) return UiRect{};
    const UiRect letterbox = letterboxRect(client);
    const UiRect panel = subRect(letterbox, kPanelFractions);
    // The table leaves out the close control, so control 6 reads entry 5.
    if (control != kAmmoWorkshopClose)
        return subRect(panel, kControlFractions[static_cast<size_t>(control - 1)]);
    // With a letterbox 1000 high the panel is 520 high: 40 beats 23.4, so the square is 40 wide
    // and set in by 11.44.
    const float side =
        std::max(kCloseSideOfLetterbox * letterbox.height, kCloseSideOfPanel * panel.height);
    const float inset = kCloseInsetOfPanel * panel.height;
    return UiRect{panel.x + panel.width - inset - side, panel.y + inset, side, side};
}

int32_t ammoWorkshopHitTest(const GameClient* client, float x, float y) {
    for (int32_t control = 0; control < kAmmoWorkshopControlCount; ++control)
        if (rectContains(ammoWorkshopRect(client, control), x, y)) return control;
    return -1;
}

void orderAmmunitionStock(GameClient* client, int32_t control) {
    // Closing comes before the slot checks, so it works even when the slot is out of range or
    // empty.
    if (control == kAmmoWorkshopClose) {
        client->ammunitionWorkshopOpen = 0;
        return;
    }
    const int32_t slot = client->ammunitionWorkshopRow;
    if (slot < 0 || slot >= static_cast<int32_t>(kModuleSlotCount)) return;
    const ModuleSlot& module = client->moduleSlots[static_cast<size_t>(slot)];
    if (module.present == 0) return;
    const AmmoProduction& ammo = ammoProductionOf(module.kind);
    uint16_t& target = client->ammunitionStockTarget;
    if (control == kAmmoWorkshopMinus) {
        // Stops at 0 instead of wrapping the unsigned value: with step 100, 250 becomes 150 and 50
        // becomes 0.
        target = target > ammo.step ? static_cast<uint16_t>(target - ammo.step) : 0;
    } else if (control == kAmmoWorkshopPlus) {
        // The sum is wider than 16 bits until it is capped: 4950 missiles plus 100 gives 5000.
        target = static_cast<uint16_t>(std::min<uint32_t>(target + ammo.step, ammo.maximum));
    } else if (control >= kAmmoWorkshopFirstPreset && control < kAmmoWorkshopProduction) {
        // Control 4 picks preset 1, which is 600 for missiles.
        target = ammo.presets[static_cast<size_t>(control - kAmmoWorkshopFirstPreset)];
    } else if (control == kAmmoWorkshopProduction) {
        sendStockTarget(client, ammo, static_cast<uint8_t>(slot));
    }
}

void releaseAmmoReservation(GameClient* client, int32_t cargoIndex) {
    ShipRecord ship;
    buildActiveShipRecord(client, ship);
    if (cargoIndex < 0 || cargoIndex >= ship.cargoCount) return;
    const ItemRecord& stack = ship.cargo[static_cast<size_t>(cargoIndex)];
    if (stack.present == 0 || !isAmmoKind(stack.kind) || stack.ammoCount() != 0) return;
    if (client->networkStarted) {
        // The server's ship update carries the result.
        if (!client->network.sendZoneAction(kZoneActionReleaseReservation,
                                            static_cast<uint32_t>(cargoIndex)))
            return;
        postNotice(client, "RELEASING AMMO RESERVATION", kReleaseNoticeSeconds);
        return;
    }
    // Copied out first because stack refers into the cargo list that the removal changes.
    const uint8_t ammoKind = stack.kind;
    ship.removeCargoStack(cargoIndex);
    // What is left of the kind reserves room for one stack each; the target never asks for more.
    uint32_t stacksLeft = 0;
    for (int i = 0; i < ship.cargoCount; ++i)
        stacksLeft += ship.cargo[static_cast<size_t>(i)].kind == ammoKind ? 1 : 0;
    const uint32_t room = stacksLeft * static_cast<uint32_t>(ammoStackCapacity(ammoKind));
    uint16_t& target =
        ammoKind == kind::BasicMissiles ? ship.missileStockTarget : ship.slugStockTarget;
    // Two stacks left at a capacity of 100 cut a target of 600 to 200; with none left it becomes
    // 0.
    target = static_cast<uint16_t>(std::min<uint32_t>(target, room));
    // Until here only the local record has changed. It must reach the client before the secure
    // request is made.
    applyServerShipSnapshot(client, ship, false);
    requestSecureShipIfDocked(client);
    postNotice(client, "AMMO RESERVATION RELEASED", kReleaseNoticeSeconds);
}

}  // namespace halcyra
