#include "hud/contact_list.h"

#include <span>

#include "client/game_client.h"
#include "rules/byte_codec.h"
#include "rules/item_kinds.h"

namespace halcyra {

namespace {

// The range when no weapon is fitted.
constexpr float kRangeWithoutWeapons = 500;

// Where the fields of a contact lie in the server's 64-byte contact record.
constexpr size_t kRecordX = 4;
constexpr size_t kRecordY = 8;
constexpr size_t kRecordRadius = 12;
constexpr size_t kRecordHeading = 16;
constexpr size_t kRecordDistance = 24;
constexpr size_t kRecordKind = 26;
constexpr size_t kRecordHostility = 32;
constexpr size_t kRecordThreat = 34;
constexpr size_t kRecordFactionShip = 62;
constexpr size_t kRecordDisposition = 63;

bool readsServerContacts(const GameClient* client) {
    return client->networkStarted && !client->inAlienWreckageField;
}

}  // namespace

SensorContact contactFromServerRecord(std::span<const uint8_t, kTargetLockEntrySize> r) {
    SensorContact c;
    c.id = loadU32<0>(r);
    c.x = loadF32<kRecordX>(r);
    c.y = loadF32<kRecordY>(r);
    c.radius = loadF32<kRecordRadius>(r);
    c.heading = loadF32<kRecordHeading>(r);
    c.distance = loadU16<kRecordDistance>(r);
    c.kind = loadU8<kRecordKind>(r);
    c.hostility = loadU8<kRecordHostility>(r);
    c.hostilityB = loadU8<kRecordThreat>(r);
    c.factionShip = loadU8<kRecordFactionShip>(r);
    c.disposition = loadU8<kRecordDisposition>(r);
    return c;
}

void refreshServerContacts(GameClient* client) {
    // Refilled in place: the list keeps its room from one frame to the next.
    std::vector<SensorContact>& list = client->serverContacts;
    list.clear();
    for (const TargetLockEntry& record : client->network.lockedTargets().entries)
        list.push_back(contactFromServerRecord(record));
}

std::span<const SensorContact> currentContacts(const GameClient* client) {
    if (readsServerContacts(client)) return client->serverContacts;
    return client->localContacts;
}

bool isMiningLaserFitted(const GameClient* client) {
    for (const ModuleSlot& slot : client->moduleSlots)
        if (slot.present && slot.kind == kind::MiningLasers) return true;
    return false;
}

const SensorContact* findContact(const GameClient* client, ContactRef ref) {
    // Without a mining laser the sensors do not resolve rocks as targets.
    if (ref.kind == kContactAsteroid && !isMiningLaserFitted(client)) return nullptr;
    for (const SensorContact& c : currentContacts(client)) {
        if (c.id == ref.id && c.kind == ref.kind) return &c;
    }
    return nullptr;
}

float defaultEngagementRange(const GameClient*) {
    // Filled in with the fitted weapons.
    return kRangeWithoutWeapons;
}

}  // namespace halcyra
