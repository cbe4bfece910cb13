#include "hud/contact_list.h"

#include "client/game_client.h"

namespace halcyra {

namespace {

// The range when no weapon is fitted.
constexpr float kRangeWithoutWeapons = 500;

bool readsServerContacts(const GameClient* client) {
    return client->networkStarted && !client->inAlienWreckageField;
}

}  // namespace

std::span<const SensorContact> currentContacts(const GameClient* client) {
    if (readsServerContacts(client)) return {};
    return client->localContacts;
}

const SensorContact* findContact(const GameClient* client, ContactRef ref) {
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
