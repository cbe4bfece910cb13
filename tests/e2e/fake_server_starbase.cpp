#include "tests/e2e/fake_server_starbase.h"

#include <algorithm>
#include <cstdio>

#include "rules/byte_codec.h"
#include "rules/cargo_rules.h"
#include "rules/fitting_rules.h"
#include "rules/item_kinds.h"
#include "rules/item_rolls.h"
#include "tests/e2e/fake_server_docking.h"
#include "tests/e2e/fake_server_refit.h"
#include "tests/e2e/fake_server_snapshots.h"

namespace halcyra::testing {
namespace {

// StarbaseTransaction: +8 the request's sequence, +16 the code, +17 the index, +19 the amount,
// +21 the 24-byte name field.
constexpr size_t kTransactionSize = 53;
constexpr size_t kRequestAt = 8;
constexpr size_t kCodeAt = 16;
constexpr size_t kIndexAt = 17;
constexpr size_t kAmountAt = 19;
constexpr size_t kNameAt = 21;
// ActiveShipUpdate: the pilot's docked flag and the flag that the update carries only the ship's
// cargo.
constexpr size_t kShipDockedAt = 1406;
constexpr size_t kCargoOnlyAt = 1408;
// OwnShipState: the protection state and its reason, and the lock list it confirms.
constexpr size_t kOwnShipStateSize = 144;
constexpr size_t kProtectionAt = 27;
constexpr size_t kProtectionReasonAt = 28;
constexpr size_t kLockSequenceAt = 109;
constexpr uint8_t kProtected = 2;
constexpr uint8_t kProtectedByDocking = 1;

constexpr uint8_t kCargoModuleQuality = 65;
constexpr uint8_t kVaultModuleQuality = 72;
// The ship result's request id: the request the storage update before it already reported.
constexpr size_t kResultRequestAt = 16;
constexpr int kLastLearnedBuildClass = 18;
constexpr int kLastHullClass = 21;

std::array<char, kShipNameBytes> nameField(std::span<const uint8_t> request) {
    std::array<char, kShipNameBytes> name{};
    for (size_t i = 0; i < name.size() && kNameAt + i < request.size(); ++i)
        name[i] = static_cast<char>(request[kNameAt + i]);
    return name;
}

// The cargo message: the whole ship record, of which the client takes only the cargo, so a
// docked ship stays docked.
std::vector<uint8_t> cargoUpdateMessage(uint32_t sequence, uint32_t instance, uint32_t pilot,
                                        const ShipRecord& ship) {
    std::vector<uint8_t> m = activeShipUpdateMessage(sequence, instance, pilot, ship);
    m[kCargoOnlyAt] = 1;
    return m;
}

// The forge's stack of stock slot `slot` delivered into the ship's cargo and paid for; false with
// nothing changed when the slot is no stack the forge sells here, the balance is short or the
// cargo has no room for it.
bool buyForgeStack(Starbase& starbase, uint16_t slot) {
    if (slot >= kForgeStockSlots) return false;
    const ForgeStockOffer offer = forgeStockItem(slot);
    if (offer.rolled != 0 || starbase.balance < offer.price) return false;
    // The forge's own rule: the record becomes the ship with the stack aboard, or stays as it is.
    if (!starbase.ship.forgeOfferRefusal(slot, kSessionForge).empty()) return false;
    starbase.balance -= offer.price;
    return true;
}

bool mayBuildHere(uint8_t code, int hullClass) {
    if (code == kShipPurchaseCode)
        return forgeStocksHullClass(kSessionForge, static_cast<uint32_t>(hullClass));
    return hullClass >= 1 && hullClass <= kLastLearnedBuildClass;
}

// A new ship of class `hullClass` named `name` in the first free hangar bay, paid for; false with
// nothing changed when the name, the class or the balance will not do or no bay is free.
bool buildShip(Starbase& starbase, uint8_t code, uint16_t hullClass,
               const std::array<char, kShipNameBytes>& name) {
    PilotStorage& storage = *starbase.storage;
    if (hullClass < 1 || hullClass > kLastHullClass || !isValidShipName(name) ||
        !mayBuildHere(code, hullClass) || !hangarHasFreeBay(storage))
        return false;
    const uint32_t price = shipyardPrice(hullClass, code == kLearnedShipBuildCode);
    if (starbase.balance < price) return false;
    const auto bay = std::find_if(storage.hangar.begin(), storage.hangar.end(),
                                  [](const HangarEntry& e) { return e.occupied == 0; });
    if (bay == storage.hangar.end()) return false;
    bay->shipId = storage.nextShipId++;
    bay->name = name;
    bay->ship = ShipRecord();
    bay->ship.hullClass = static_cast<uint8_t>(hullClass);
    bay->ship.applyClassDefaults(true);
    bay->occupied = 1;
    starbase.balance -= price;
    return true;
}

}  // namespace

Starbase sessionStarbase(uint32_t session) {
    Starbase starbase{sessionPilotStorage(), sessionShip(session), kSessionBurstBalance};
    ShipRecord& ship = starbase.ship;
    ship.cargo[ship.cargoCount++] = fittedItem(kind::CadencePulseCannon, kCargoModuleQuality, true);
    // Exactly what one refit of the sensors costs, so the hold is empty of resources after it.
    ship.resources = recycleYield(refitReplacement(sessionSensorsRefit(ship))).amounts;
    PilotStorage& storage = *starbase.storage;
    storage.vault[storage.vaultCount++] = fittedItem(kind::ShieldShunt, kVaultModuleQuality, false);
    return starbase;
}

StarbaseAnswer answerStarbaseTransaction(Starbase& starbase, std::span<const uint8_t> request,
                                         uint32_t instance, uint32_t pilot,
                                         uint32_t& shipSequence) {
    StarbaseAnswer answer;
    if (request.size() != kTransactionSize) {
        answer.line = "starbase_transaction unreadable";
        return answer;
    }
    const uint32_t sequence = loadU32At(request, kRequestAt);
    const uint8_t code = request[kCodeAt];
    const uint16_t index = loadU16At(request, kIndexAt);
    const std::array<char, kShipNameBytes> name = nameField(request);
    char line[120];
    std::snprintf(line, sizeof line, "starbase_transaction code=%u index=%u amount=%u name=%.*s",
                  code, index, loadU16At(request, kAmountAt), kShipNameBytes - 1, name.data());
    answer.line = line;

    PilotStorage& storage = *starbase.storage;
    ShipRecord& ship = starbase.ship;
    if (code == kRenameActiveShipCode && storage.activeShipId != 0 && isValidShipName(name)) {
        storage.activeShipName = name;
        answer.replies.push_back(pilotStorageMessage(storage, sequence, "SHIP RENAMED"));
    } else if (code == kCargoToVaultCode && index < ship.cargoCount &&
               storage.vaultCount < std::min<int>(storage.vaultCapacity, kVaultStackLimit)) {
        storage.vault[storage.vaultCount++] = ship.cargo[index];
        ship.removeCargoStack(index);
        answer.replies.push_back(pilotStorageMessage(storage, sequence, "MOVED TO PILOT VAULT"));
        answer.replies.push_back(cargoUpdateMessage(++shipSequence, instance, pilot, ship));
    } else if (code == kInstallFromVaultCode && installFromVault(storage, ship, index)) {
        answer.replies.push_back(
            pilotStorageMessage(storage, sequence, "MODULE INSTALLED FROM PILOT VAULT"));
        std::vector<uint8_t> result =
            wholeShipUpdateMessage(++shipSequence, instance, pilot, ship, true);
        ByteWriter(std::span(result).subspan(kResultRequestAt, 4)).u32(sequence);
        answer.replies.push_back(std::move(result));
    } else if (code == kForgePurchaseCode && buyForgeStack(starbase, index)) {
        answer.replies.push_back(
            pilotStorageMessage(storage, sequence, "STACK DELIVERED TO CARGO"));
        answer.replies.push_back(cargoUpdateMessage(++shipSequence, instance, pilot, ship));
        answer.balanceChanged = true;
    } else if ((code == kShipPurchaseCode || code == kLearnedShipBuildCode) &&
               buildShip(starbase, code, index, name)) {
        answer.replies.push_back(pilotStorageMessage(storage, sequence, "NEW SHIP IN HANGAR"));
        answer.balanceChanged = true;
    } else {
        answer.line += " refused";
        answer.replies.push_back(pilotStorageMessage(storage, sequence, "TRANSACTION REFUSED"));
    }
    return answer;
}

std::vector<uint8_t> wholeShipUpdateMessage(uint32_t sequence, uint32_t instance, uint32_t pilot,
                                            const ShipRecord& ship, bool docked) {
    std::vector<uint8_t> m = activeShipUpdateMessage(sequence, instance, pilot, ship);
    m[kShipDockedAt] = docked ? 1 : 0;
    return m;
}

std::vector<uint8_t> hangarStoredMessage(uint32_t request) {
    constexpr size_t kHangarStoreResultSize = 86;
    constexpr uint64_t kStoredShipToken = 0x5354'4f52'4544'0001;
    MessageBuilder m(MessageType::HangarStoreResult, kHangarStoreResultSize);
    m.u32(8, request).u64(12, kStoredShipToken);  // +20, the result code, 0: stored
    return std::move(m.bytes);
}

MessageBuilder ownShipStateBuilder(uint32_t sequence, uint32_t instance, uint32_t lockSequence,
                                   bool docked) {
    MessageBuilder state(MessageType::OwnShipState, kOwnShipStateSize);
    state.u32(8, sequence).u32(12, instance).u32(kLockSequenceAt, lockSequence);
    if (docked) state.u8(kProtectionAt, kProtected).u8(kProtectionReasonAt, kProtectedByDocking);
    return state;
}

}  // namespace halcyra::testing
