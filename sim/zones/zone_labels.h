#pragma once
// How the HUD words places and contacts: the name of a site kind, the label of a shared
// location, the threat line of the current zone and the standing of a contact. The location
// list, the navigation panel, the contact card, the zone transition and the arrival notice all
// ask here, so one place decides each wording. Every answer depends only on its arguments and
// the current zone index.

#include <cstdint>
#include <string>
#include <string_view>

#include "render/kit/triangle_batch.h"

namespace halcyra {

struct GameClient;

// A location as the location list and chat links carry it.
struct LocationReference {
    uint8_t instance = 0;   // set: a rift or a private instance rather than the layer's zone
    uint8_t riftDepth = 0;  // 0 outside a rift
    uint32_t layer = 0;     // negative as signed: the zone the client is in
};

// The zone the client is in, as the threat line reads it.
struct ZoneStanding {
    int32_t zoneIndex = 0;  // 0-6 the layer zones, above 6 the local generated zones
    uint8_t riftDepth = 0;  // 0 outside a rift
    uint8_t maxRiftDepth = 0;
    float intensity = 0;  // -0.5 calm .. 0.5 hostile
};

// The bytes of a contact that decide its standing.
struct ContactStanding {
    uint8_t kind = 0;             // 2 asteroid, 3 loot container
    uint8_t firstHostility = 0;   // 2 aggressive, 1 protected
    uint8_t secondHostility = 0;  // 2 aggressive
    uint8_t disposition = 0;      // 1 and 3 calm, 2 hostile, 4 derelict
};

// The faction forge of a zone; zones without a forge of their own read the first.
std::string_view forgeName(int32_t zoneIndex);
// The name of a site kind in zone `zoneIndex`; `key` tells the fronts of the graveyard apart.
std::string_view locationTypeName(int32_t zoneIndex, uint8_t kind, int32_t key);
std::string_view locationTypeName(const GameClient* client, uint8_t kind, int32_t key);
// A resource depot by its tier: the depots of the later tiers are numbered 21, 26, 31, ... and
// shown as 1, 2, 3, ...; any other number is shown as it is.
std::string resourceDepotLabel(int32_t number, bool upperCase);
// The same written into `out`, which keeps its capacity: for lists rebuilt every frame.
void resourceDepotLabel(int32_t number, bool upperCase, std::string& out);

// The layer's name (or "LOCAL") with the instance or rift depth it refers to.
std::string locationLabel(int32_t zoneIndex, const LocationReference& reference);
std::string locationLabel(const GameClient* client, const LocationReference& reference);
// The same label appended to `out`, for callers that keep one buffer between frames.
void appendLocationLabel(int32_t zoneIndex, const LocationReference& reference, std::string* out);

std::string zoneThreatLabel(const ZoneStanding& zone);
// The same written into `out`, which keeps its capacity: the transition screen words it each frame.
void zoneThreatLabel(const ZoneStanding& zone, std::string* out);
// What the arrival notice says when a zone is entered.
std::string zoneArrivalText(const ZoneStanding& zone);

std::string_view dispositionName(const ContactStanding& contact);
Color dispositionColour(const ContactStanding& contact);

}  // namespace halcyra
