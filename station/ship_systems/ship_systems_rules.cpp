/*
 * Decides which SHIP SYSTEMS controls are live, what a refit would fit and why it is refused. The
 * selection in the client drives everything: without a system only the bay tiles answer, with one
 * the question passes to the PROPULSION rules or to those of the other five systems. The FABRICATE
 * button asks the same refusal function that the screen prints, so button and text agree. A
 * refusal is found by carrying out the refit on a local ship record, so asking changes nothing in
 * the client; the power-priority drag is the one function here that writes to it.
 */
#include "station/ship_systems/ship_systems_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "client/game_client.h"
#include "hud/nav/station_proximity.h"
#include "net/wire/zone_action_codes.h"
#include "render/ui/ui_layout.h"
#include "rules/cargo_rules.h"
#include "rules/fitting_rules.h"
#include "rules/item_rolls.h"
#include "rules/item_stats.h"
#include "rules/ship_classes.h"
#include "sim/commands/station_commands.h"
#include "sim/travel/docking.h"
#include "station/active_ship_record.h"
#include "station/ship_systems/ship_systems_layout.h"
#include "station/transactions/drive_refit.h"

namespace halcyra {

namespace {

// The hangar page and the flight overview's tab that show the SHIP SYSTEMS page.
constexpr int32_t kShipSystemsPage = 1;
// Faction forges exist for the first six zones; the others read the first forge's stock.
constexpr int32_t kForgeCount = 6;
// Hull classes outside 1-21 are refused before any fitting rule is asked about them.
constexpr int32_t kFirstRealHullClass = 1;
constexpr int32_t kLastRealHullClass = 21;
constexpr int32_t kPercentScale = 100;

// One name more than there are bays: index 6 has a name, but `isBay` stops at 5, so it can never
// be selected as a system.
constexpr std::array<std::string_view, 7> kShipSystemNames = {
    "PROPULSION", "HULL", "REACTOR", "CAPACITOR", "SHIELDS", "SENSORS", "RETIRED REINFORCEMENT"};

// The selection's -1 fails here too, so this is also the test for "a system is selected".
bool isBay(int32_t bay) {
    return bay >= 0 && bay < kShipSystemBayCount;
}

// The forge row of the current zone: its own below the sixth zone, else the first forge's.
uint32_t forgeRow(const GameClient* client) {
    // The range test comes before the cast: a negative zone goes to row 0 instead of turning into
    // a huge unsigned index.
    const int32_t zone = client->currentZoneKind;
    return static_cast<uint32_t>(zone >= 0 && zone < kForgeCount ? zone : 0);
}

// The end is exclusive: first 20 and count 3 accept 20, 21 and 22 and refuse 23.
bool inRange(int32_t control, int32_t first, int32_t count) {
    return control >= first && control < first + count;
}

// The controls of systems 1-5 (the PROPULSION view has its own).
bool isGeneralControlEnabled(const GameClient* client, int32_t control) {
    const ShipSystemsSelection& s = client->shipSystemsSelection;
    // The installed view ends here, so the variant, tier and FABRICATE controls stay dead until
    // replacements are browsed. A slider is live only for its own system, the three modes for all
    // of systems 1-5.
    if (!s.browsingReplacements) {
        if (control == kShipSystemsShieldSlider) return s.system == kShieldBay;
        if (control == kShipSystemsCapacitorSlider) return s.system == kCapacitorBay;
        return inRange(control, kShipSystemsFirstMode, kShipSystemsModeCount);
    }
    switch (control) {
        case kShipSystemsVariant0:
        case kShipSystemsVariant1:
        case kShipSystemsTierDown:
        case kShipSystemsTierUp:
            return true;
        // HULL has two variants, so the third button is dead for it; the screen draws no third
        // button there either, and the two must change together.
        case kShipSystemsVariant2:
            return s.system >= kReactorBay;
        case kShipSystemsFabricate:
            // The forge test comes first, so the trial refit, which builds a whole ship record,
            // runs only where fabrication is possible at all.
            return isDockedAtForge(client) && refitRefusal(client).empty();
        default:
            return false;
    }
}

bool isPropulsionControlEnabled(const GameClient* client, int32_t control) {
    const ShipSystemsSelection& s = client->shipSystemsSelection;
    if (!s.browsingReplacements) return false;
    if (control == kShipSystemsDriveBrowsing) return true;
    // The variant is the distance from the first id: control 32 asks the forge for variant 2.
    // These buttons are dead while drives are being browsed.
    if (inRange(control, kShipSystemsFirstDriveVariant, kShipSystemsDriveVariantCount))
        return !s.browsingDrives &&
               forgeStocksSystemVariant(forgeRow(client), kind::PropulsionSystem,
                                        control - kShipSystemsFirstDriveVariant);
    // While drives are browsed the arrows need at least two owned drives, as with one there is
    // nothing to step to.
    if (control == kShipSystemsTierDown || control == kShipSystemsTierUp)
        return !s.browsingDrives || countOwnedDrives(client) > 1;
    if (control == kShipSystemsFabricate)
        return isDockedAtForge(client) && driveRefitRefusal(client).empty();
    return false;
}

// The fabrication cost of `item` is what recycling it yields, in the thousandths the counters
// hold. False when the record cannot pay; else the cost is taken from it.
bool payFabrication(ShipRecord& ship, const ItemRecord& item) {
    // Checking every resource before taking any keeps a refused record whole. With a single loop,
    // a shortage in the third resource would leave the first two already charged.
    const ResourceAmounts cost = recycleYield(item);
    for (size_t i = 0; i < ship.resources.size(); ++i)
        if (ship.resources[i] < cost.amounts[i]) return false;
    for (size_t i = 0; i < ship.resources.size(); ++i)
        ship.resources[i] -= cost.amounts[i];
    return true;
}

}  // namespace

bool isShipSystemsPageActive(const GameClient* client) {
    // The overlay covers the hangar: while it is open only its tab counts.
    if (client->shipInfoOpen) return client->shipPanelPage == kShipSystemsPage;
    // Being docked is not enough: an escort instance, a trading outpost, a dockable structure in
    // range or a missing ship each keep the page inactive, even with its page number selected.
    return client->docked && !client->escortInstance && !isDockedAtTradingOutpost(client) &&
           dockableStructureInRange(client) == nullptr && client->stationPage == kShipSystemsPage &&
           !isDockedWithoutShip(client);
}

int32_t shipSystemsSlotAt(const GameClient* client, float x, float y) {
    if (!isBay(client->shipSystemsSelection.system)) {
        for (int32_t bay = kShipSystemsFirstBay; bay < kShipSystemsBayCount; ++bay)
            if (rectContains(shipSystemsLayoutRect(client, bay), x, y)) return bay;
        return kShipSystemsNothing;
    }
    // The ids have gaps (18, 19, 23, 29); the enabled test refuses those as well as dead controls,
    // so a dead control never hides a live one that shares its place.
    for (int32_t control = kShipSystemsVariant0; control <= kShipSystemsHighestControl; ++control)
        if (isShipSystemsControlEnabled(client, control) &&
            rectContains(shipSystemsLayoutRect(client, control), x, y))
            return control;
    return kShipSystemsNothing;
}

bool isShipSystemsControlEnabled(const GameClient* client, int32_t control) {
    const ShipSystemsSelection& s = client->shipSystemsSelection;
    if (!isBay(s.system)) return inRange(control, kShipSystemsFirstBay, kShipSystemsBayCount);
    // BACK and the browse switch work for every selected system, so they are settled before the
    // rules split by system.
    if (control == kShipSystemsBack || control == kShipSystemsBrowse) return true;
    // Paging does not wrap: position 0 has no previous system and position 5 no next one.
    const int32_t page = shipSystemPageIndex(client);
    if (control == kShipSystemsPreviousSystem) return page > 0;
    if (control == kShipSystemsNextSystem) return page < kShipSystemBayCount - 1;
    if (s.system == kShipSystemPropulsion) return isPropulsionControlEnabled(client, control);
    return isGeneralControlEnabled(client, control);
}

ItemRecord refitPreviewItem(const GameClient* client) {
    const ShipSystemsSelection& s = client->shipSystemsSelection;
    if (s.system == kShipSystemPropulsion) return selectedDriveOffer(client);
    if (!isBay(s.system)) return ItemRecord{};
    // Item kinds follow the bay order, so bay 3 is `PropulsionSystem` + 3. The seed takes only
    // kind, variant and tier, so the item drawn and the item tested by `refitRefusal` come from
    // the same request.
    const int k = kind::PropulsionSystem + s.system;
    // The roll refuses a variant or tier outside the system's tables with an empty record.
    return rollShipSystemItem(k, s.variant, s.tier, stockRollSeed(k, s.variant, s.tier));
}

// The checks run in a fixed order and the first failure is the text shown, so moving one changes
// which reason the player reads.
std::string_view refitRefusal(const GameClient* client) {
    const int32_t system = client->shipSystemsSelection.system;
    const int32_t hullClass = client->activeShipClass;
    if (hullClass < kFirstRealHullClass || hullClass > kLastRealHullClass)
        return "SHIP CLASS UNAVAILABLE";
    if (system == kShipSystemPropulsion) return driveRefitRefusal(client);
    // Nothing selected has nothing to fabricate; the FABRICATE button is not live then anyway.
    if (!isBay(system)) return "SHIP CLASS UNAVAILABLE";
    const int k = kind::PropulsionSystem + system;
    if (!forgeStocksSystemVariant(forgeRow(client), k, client->shipSystemsSelection.variant))
        return "Not stocked by this faction. Bring compatible gear in Cargo.";

    ShipRecord ship;
    // The payment, the move to cargo and the swap below all happen on this copy. Paying comes
    // first, so the later cargo check sees the record after the charge.
    buildActiveShipRecord(client, ship);
    const ItemRecord preview = refitPreviewItem(client);
    if (!preview.isValid(true)) return "This size is unavailable for this base.";
    if (!payFabrication(ship, preview)) return "Carry the fabrication resources in Cargo.";

    // Old hull plating is not kept; every other replaced system returns to the cargo.
    ItemRecord& bay = ship.shipSystems[static_cast<size_t>(system)];
    // The old item must be copied out before `bay` is overwritten, since `bay` refers to the slot
    // itself. It needs a free cargo stack, and its units count in the cargo check at the end.
    if (system != kHullPlatingSystem && bay.present != 0) {
        if (ship.cargoCount >= kCargoStackLimit) return "Make room for replaced hardware.";
        ship.cargo[ship.cargoCount] = bay;
        ship.cargo[ship.cargoCount].present = 1;
        ++ship.cargoCount;
    }
    bay = preview;

    const int32_t capacity = hullCapacity(ship.hullClass);
    const int32_t bayUnits = ship.systemBaysCapacityUse();
    if (bayUnits > capacity) return "Exceeds hull CU capacity.";
    // Read after the swap, so a new reactor is judged by its own output and not by that of the one
    // it replaces.
    const auto output = static_cast<int64_t>(
        computeItemStats(ship.shipSystems[static_cast<size_t>(kReactorBay)], 0).main);
    if (int64_t{ship.totalReactorLoad()} > output) return "Insufficient reactor fitting output.";
    // Cargo gets what the bays leave of the hull: with capacity 100 and bays using 70, a cargo of
    // 31 units is refused and 30 passes.
    if (ship.cargoUnitsUsed() > std::max(0, capacity - bayUnits))
        return "Unload cargo before fitting this item.";
    return {};
}

ItemRecord installedSystemItem(const GameClient* client, int32_t bay) {
    return isBay(bay) ? client->shipSystems[static_cast<size_t>(bay)] : ItemRecord{};
}

std::string_view shipSystemName(int32_t bay) {
    return bay >= 0 && bay < static_cast<int32_t>(kShipSystemNames.size())
               ? kShipSystemNames[static_cast<size_t>(bay)]
               : std::string_view{};
}

std::string_view shipSystemSizeName(int32_t bay, int32_t tier) {
    // A tier outside the size table takes the nearest end; the other systems hand the tier on
    // unchanged.
    if (bay == kShipSystemPropulsion || bay == kHullPlatingSystem)
        return kSystemSizeNames[static_cast<size_t>(
            std::clamp(tier, 0, static_cast<int32_t>(kSystemSizeNames.size()) - 1))];
    return systemTierName(tier);
}

int32_t shipSystemPageIndex(const GameClient* client) {
    const auto at = std::find(kShipSystemDisplayOrder.begin(), kShipSystemDisplayOrder.end(),
                              client->shipSystemsSelection.system);
    return static_cast<int32_t>(at - kShipSystemDisplayOrder.begin());
}

void setPowerPriorityFromDrag(GameClient* client, int32_t slider, float x, bool send) {
    if (slider != kShipSystemsShieldSlider && slider != kShipSystemsCapacitorSlider) return;
    const UiRect r = shipSystemsLayoutRect(client, slider);
    // A pointer beyond either end gives 0 or 1, and a slider without width gives 0 instead of a
    // division by zero. With x 100 and width 200, a pointer at 250 gives 0.75, stored as 75.
    const float fraction = r.width > 0 ? std::clamp((x - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
    // lround takes halves away from zero.
    const auto percent = static_cast<uint8_t>(std::lround(fraction * kPercentScale));
    const bool shields = slider == kShipSystemsShieldSlider;
    if (shields)
        client->powerPriority.shieldPriority = percent;
    else
        client->powerPriority.capacitorPriority = percent;
    // The local target is already set at this point, so a drag can move the slider without a
    // message for each step; a caller passes `send` when the value should go out.
    if (send && client->networkStarted)
        client->network.sendZoneAction(shields ? kZoneActionShieldPower : kZoneActionCapacitorPower,
                                       percent);
}

}  // namespace halcyra
