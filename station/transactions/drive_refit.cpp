/*
 * Works out which drive the refit screen offers and whether fitting it would succeed. The offer is
 * either a drive rolled from forge stock or a carried one chosen by a wrapping cursor.
 * applyDriveRefit makes the change on a ship record handed to it, and driveRefitRefusal rehearses
 * that change on a scratch record and turns the first failure into a message. The client is read
 * through const pointers throughout, so the screen can ask repeatedly without altering anything.
 */
#include "station/transactions/drive_refit.h"

#include <cstddef>

#include "client/game_client.h"
#include "rules/fitting_rules.h"
#include "rules/item_rolls.h"
#include "station/active_ship_record.h"

namespace halcyra {

namespace {

bool fromForgeStock(const GameClient* client) {
    return client->shipSystemsSelection.browsingDrives == 0;
}

bool isOwnedDrive(const ItemRecord& stack) {
    return stack.kind == kind::PropulsionSystem;
}

OwnedDrive ownedDriveAt(const std::vector<ItemRecord>& cargo, size_t index) {
    OwnedDrive drive;
    drive.item = cargo[index];
    drive.item.present = 1;
    drive.index = static_cast<int32_t>(index);
    return drive;
}

// The owned drive under the cursor; false when the cargo carries none. Walks the cargo rather
// than building the list: the screen asks every frame.
bool cursorDrive(const GameClient* client, OwnedDrive& out) {
    // Wrapping example: with 3 drives carried, a cursor of 4 gives 4 % 3 = 1, the second drive;
    // the count must be nonzero before the modulo.
    const std::vector<ItemRecord>& cargo = client->cargoEntries;
    const auto count = static_cast<uint32_t>(countOwnedDrives(client));
    if (count == 0) return false;
    // The cursor is taken as unsigned, so a negative one still picks a carried drive.
    uint32_t wanted = static_cast<uint32_t>(client->shipSystemsSelection.driveIndex) % count;
    for (size_t i = 0; i < cargo.size(); ++i) {
        // The kind test short-circuits, so wanted drops only on drives. With cargo [ore, drive,
        // ore, drive] and wanted 1, index 1 lowers it to 0 and index 3 is taken.
        if (!isOwnedDrive(cargo[i]) || wanted-- != 0) continue;
        out = ownedDriveAt(cargo, i);
        return true;
    }
    return false;
}

}  // namespace

std::vector<OwnedDrive> listOwnedDrives(const GameClient* client) {
    std::vector<OwnedDrive> drives;
    // The stored index is the cargo position, not the position in this list: cargo [ore, drive,
    // drive] yields indexes 1 and 2.
    for (size_t i = 0; i < client->cargoEntries.size(); ++i)
        if (isOwnedDrive(client->cargoEntries[i]))
            drives.push_back(ownedDriveAt(client->cargoEntries, i));
    return drives;
}

int32_t countOwnedDrives(const GameClient* client) {
    int32_t count = 0;
    for (const ItemRecord& stack : client->cargoEntries)
        count += isOwnedDrive(stack) ? 1 : 0;
    return count;
}

ItemRecord selectedDriveOffer(const GameClient* client) {
    if (fromForgeStock(client)) {
        const ShipSystemsSelection& s = client->shipSystemsSelection;
        // The roll refuses a variant or tier outside the drive's tables with an empty record.
        return rollShipSystemItem(kind::PropulsionSystem, s.variant, s.tier,
                                  stockRollSeed(kind::PropulsionSystem, s.variant, s.tier));
    }
    OwnedDrive drive;
    return cursorDrive(client, drive) ? drive.item : ItemRecord{};
}

bool applyDriveRefit(const GameClient* client, ShipRecord& ship) {
    const ItemRecord offer = selectedDriveOffer(client);
    if (offer.present == 0) return false;
    if (fromForgeStock(client)) {
        // The forge charges what recycling the drive would yield, in the counters' thousandths.
        const ResourceAmounts cost = recycleYield(offer);
        // Every resource is checked before one is deducted, so a shortage takes no partial payment
        // and no subtraction goes below zero.
        for (size_t i = 0; i < ship.resources.size(); ++i)
            if (ship.resources[i] < cost.amounts[i]) return false;
        for (size_t i = 0; i < ship.resources.size(); ++i)
            ship.resources[i] -= cost.amounts[i];
    } else {
        OwnedDrive drive;
        // The client has not changed since the offer was read, so this finds the same drive again,
        // now for its index. That index comes from the client's cargo list and must also lie
        // inside this record's cargo.
        if (!cursorDrive(client, drive) || drive.index >= ship.cargoCount) return false;
        ship.removeCargoStack(drive.index);
    }
    if (ship.cargoCount >= kCargoStackLimit) return false;
    if (ship.shipSystems[0].present != 0) {
        // The old drive goes at the end of the cargo, after the owned drive was removed, so
        // drive.index was still valid for the removal.
        ship.cargo[ship.cargoCount] = ship.shipSystems[0];
        ++ship.cargoCount;
    }
    ship.shipSystems[0] = offer;
    return true;
}

std::string_view driveRefitRefusal(const GameClient* client) {
    const ItemRecord offer = selectedDriveOffer(client);
    if (offer.present == 0) return "No drives in Cargo.";
    if (fromForgeStock(client) &&
        !forgeStocksSystemVariant(static_cast<uint32_t>(client->currentZoneKind),
                                  kind::PropulsionSystem, client->shipSystemsSelection.variant))
        return "Not stocked here. Bring a compatible drive in Cargo.";
    // A scratch record takes the trial refit; when applyDriveRefit fails halfway, the record is
    // simply dropped.
    ShipRecord ship;
    buildActiveShipRecord(client, ship);
    if (!applyDriveRefit(client, ship))
        return "Carry fabrication resources and room for the replaced drive.";
    // Fit and cargo space are judged after the refit, with the new drive in its bay and the
    // replaced one counted as cargo.
    if (!ship.isFitValid()) return "Exceeds hull CU or reactor fitting capacity.";
    if (ship.cargoUnitsUsed() > ship.freeCargoCapacity())
        return "Make Cargo space for the replaced drive.";
    return "";
}

}  // namespace halcyra
