/*
 * Keeps two sources of sensor contacts behind one interface: the records the server sends, decoded
 * into serverContacts, and the client's own localContacts. currentContacts picks the list in force
 * and findContact searches that one, so the same reference can resolve differently after a switch.
 * Spans and pointers handed out lead straight into those vectors, so refilling the server list
 * invalidates them.
 */
#include "hud/targets/contact_list.h"

#include <span>

#include "client/game_client.h"
#include "net/receive/replicated_records.h"
#include "rules/byte_codec.h"
#include "rules/item_kinds.h"

namespace halcyra {

namespace {

bool readsServerContacts(const GameClient* client) {
    // Inside the wreckage field the local list is used even while the network runs, so both flags
    // must be tested.
    return client->networkStarted && !client->inAlienWreckageField;
}

}  // namespace

SensorContact contactFromServerRecord(std::span<const uint8_t, kTargetLockEntrySize> r) {
    SensorContact c;
    c.id = loadU32<contact_record::kId>(r);
    c.x = loadF32<contact_record::kX>(r);
    c.y = loadF32<contact_record::kY>(r);
    c.radius = loadF32<contact_record::kRadius>(r);
    c.heading = loadF32<contact_record::kHeading>(r);
    c.distance = loadU16<contact_record::kDistance>(r);
    c.kind = loadU8<contact_record::kKind>(r);
    c.hullClass = loadU8<contact_record::kHullClass>(r);
    for (size_t i = 0; i < c.designDigits.size(); ++i)
        c.designDigits[i] = r[contact_record::kDesignDigits + i];
    c.hostility = loadU8<contact_record::kHostility>(r);
    c.npcFlags = loadU8<contact_record::kNpcFlags>(r);
    c.threat = loadU8<contact_record::kThreat>(r);
    c.shieldPercent = loadU8<contact_record::kShieldPercent>(r);
    c.hullPercent = loadU8<contact_record::kHullPercent>(r);
    c.thirdPercent = loadU8<contact_record::kThirdPercent>(r);
    c.faction = loadU8<contact_record::kFaction>(r);
    c.npcType = loadU8<contact_record::kNpcType>(r);
    c.specialistIndex = loadU8<contact_record::kSpecialist>(r);
    c.resource = loadU8<contact_record::kResource>(r);
    // Copies the field raw, without looking for a terminator. The array starts zeroed, so
    // characters beyond the copied ones stay zero.
    for (size_t i = 0; i < contact_record::kPilotNameBytes; ++i)
        c.pilotName[i] = static_cast<char>(r[contact_record::kPilotName + i]);
    c.factionShip = loadU8<contact_record::kFactionShip>(r);
    c.disposition = loadU8<contact_record::kDisposition>(r);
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
        // Id and kind must both match, which keeps a rock and a ship with equal numbers apart; the
        // first match in list order wins.
        if (c.id == ref.id && c.kind == ref.kind) return &c;
    }
    return nullptr;
}

}  // namespace halcyra
