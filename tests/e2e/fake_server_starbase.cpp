#include "tests/e2e/fake_server_starbase.h"

#include <algorithm>
#include <cstdio>

#include "rules/byte_codec.h"
#include "rules/item_kinds.h"
#include "tests/e2e/fake_server_docking.h"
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
// ActiveShipUpdate: the flag that the update carries only the ship's cargo.
constexpr size_t kCargoOnlyAt = 1408;
// OwnShipState: the protection state and its reason, and the lock list it confirms.
constexpr size_t kOwnShipStateSize = 144;
constexpr size_t kProtectionAt = 27;
constexpr size_t kProtectionReasonAt = 28;
constexpr size_t kLockSequenceAt = 109;
constexpr uint8_t kProtected = 2;
constexpr uint8_t kProtectedByDocking = 1;

constexpr uint8_t kCargoModuleQuality = 65;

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

}  // namespace

Starbase sessionStarbase(uint32_t session) {
    Starbase starbase{sessionPilotStorage(), sessionShip(session)};
    ShipRecord& ship = starbase.ship;
    ship.cargo[ship.cargoCount++] = fittedItem(kind::CadencePulseCannon, kCargoModuleQuality, true);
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
    const auto u16At = [&](size_t at) { return ByteReader(request.subspan(at, 2)).u16(); };
    const uint32_t sequence = ByteReader(request.subspan(kRequestAt, 4)).u32();
    const uint8_t code = request[kCodeAt];
    const uint16_t index = u16At(kIndexAt);
    const std::array<char, kShipNameBytes> name = nameField(request);
    char line[120];
    std::snprintf(line, sizeof line, "starbase_transaction code=%u index=%u amount=%u name=%.*s",
                  code, index, u16At(kAmountAt), kShipNameBytes - 1, name.data());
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
    } else {
        answer.line += " refused";
        answer.replies.push_back(pilotStorageMessage(storage, sequence, "TRANSACTION REFUSED"));
    }
    return answer;
}

MessageBuilder ownShipStateBuilder(uint32_t sequence, uint32_t instance, uint32_t lockSequence,
                                   bool docked) {
    MessageBuilder state(MessageType::OwnShipState, kOwnShipStateSize);
    state.u32(8, sequence).u32(12, instance).u32(kLockSequenceAt, lockSequence);
    if (docked) state.u8(kProtectionAt, kProtected).u8(kProtectionReasonAt, kProtectedByDocking);
    return state;
}

}  // namespace halcyra::testing
