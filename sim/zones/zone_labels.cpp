/*
 * Turns the small numbers the game keeps about zones, sites and contacts into HUD wording and
 * colours. Callers pass the zone index themselves or hand over the client, from which the
 * overloads read only `currentZoneKind`. Fixed names come back as views of literals or table rows.
 * Composed texts are written into a caller's string, and the overloads that return a string wrap
 * those writers around a fresh one. Input outside the known values gets a fallback wording instead
 * of an error, so a new site kind needs its own case here to be named.
 */
#include "sim/zones/zone_labels.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "client/game_client.h"
#include "hud/location_kind.h"
#include "rules/fitting_rules.h"
#include "rules/frequency_layers.h"
#include "rules/number_format.h"

namespace halcyra {
namespace {

// The layer zones whose sites carry their own names.
constexpr int32_t kDriftZone = 3;
constexpr int32_t kChorusZone = 4;
constexpr int32_t kGraveyardZone = 6;

// Local zones steeper than this either way are called hostile or low threat.
constexpr float kThreatBand = 0.12f;

struct GraveyardFront {
    int32_t key;
    std::string_view name;
};
// Keys outside this table take the general name in `zoneFrontName`: 93 gives COLD STORAGE, 95
// gives MACHINE GRAVEYARD.
constexpr GraveyardFront kGraveyardFronts[] = {
    {92, "BREAKERS' YARD"},
    {93, "COLD STORAGE"},
    {94, "DEAD RELAY"},
};

// The key matters in the graveyard alone. Elsewhere the zone index decides, and an index without a
// case, such as 0 or 7, ends at the research site.
std::string_view zoneFrontName(int32_t zoneIndex, int32_t key) {
    switch (zoneIndex) {
        case 1:
            return "OUTER PATROL FRONT";
        case 2:
            return "EXTRACTION FRONT";
        case kDriftZone:
            return "SALVAGE DRIFT";
        case kGraveyardZone:
            for (const GraveyardFront& front : kGraveyardFronts)
                if (front.key == key) return front.name;
            return "MACHINE GRAVEYARD";
        default:
            return "RESEARCH RECOVERY SITE";
    }
}

// The layer test must come before the cast: a negative value turned into `size_t` would index far
// past the table.
std::string_view layerName(int64_t layer) {
    return isFrequencyLayer(layer) ? frequencyLayerTable[static_cast<size_t>(layer)].name
                                   : std::string_view("LOCAL");
}

// One of the two bytes is enough. The name and the colour of a contact both ask here.
bool isAggressive(const ContactStanding& c) {
    return c.firstHostility == 2 || c.secondHostility == 2;
}

}  // namespace

std::string_view forgeName(int32_t zoneIndex) {
    // The signed index is tested at both ends before the cast, so -1 or an index past the table
    // reads row 0.
    const bool ownForge =
        zoneIndex >= 0 && zoneIndex < static_cast<int32_t>(factionForgeTable.size());
    return factionForgeTable[ownForge ? static_cast<size_t>(zoneIndex) : 0].name;
}

std::string_view locationTypeName(int32_t zoneIndex, uint8_t kind, int32_t key) {
    using K = LocationKind;
    // A byte that matches no case falls through to ARRIVAL.
    switch (static_cast<K>(kind)) {
        case K::Nexus:
            return "NEXUS";
        case K::FrequencyRiftEntrance:
            return "FREQUENCY RIFT ENTRANCE";
        case K::FactionBase:
            return "FACTION BASE";
        case K::CommsArray:
            return zoneIndex == kChorusZone ? "RESONANCE ARRAY" : "COMMS ARRAY";
        case K::ResourceDepot:
            return "RESOURCE DEPOT";
        case K::MiningRefinery:
            return "MINING REFINERY";
        case K::ListeningPost:
            return zoneIndex == kChorusZone ? "RESEARCH OBSERVATORY" : "LISTENING POST";
        case K::ServiceOutpost:
            return "SERVICE OUTPOST";
        case K::AsteroidBelt:
            return "ASTEROID BELT";
        case K::TradingOutpost:
            return zoneIndex == kDriftZone ? "COVENANT EXCHANGE" : "TRADING OUTPOST";
        case K::MiningDepot:
            return "MINING DEPOT";
        case K::TrainingGrounds:
        case K::TrainingGroundsAnnex:
            return "TRAINING GROUNDS";
        case K::TrainingExit:
            return "TRAINING EXIT";
        case K::VezevOrodev:
            return "VEZE'V ORODEV";
        case K::FactionForge:
            return forgeName(zoneIndex);
        case K::ZoneFront:
            return zoneFrontName(zoneIndex, key);
        default:
            return "ARRIVAL";
    }
}

std::string_view locationTypeName(const GameClient* client, uint8_t kind, int32_t key) {
    return locationTypeName(client->currentZoneKind, kind, key);
}

void resourceDepotLabel(int32_t number, bool upperCase, std::string& out) {
    // 21 becomes 1, 26 becomes 2 and 31 becomes 3, while 22 stays 22. The test for more than 20
    // has to stand: 16 also leaves no remainder and would come out as 0.
    const int32_t shown = number > 20 && (number - 21) % 5 == 0 ? (number - 21) / 5 + 1 : number;
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d", shown);
    out.assign(upperCase ? "RESOURCE DEPOT " : "Resource Depot ");
    // `snprintf` reports a failure as a negative count, which must not reach the cast to `size_t`.
    out.append(digits, static_cast<size_t>(std::max(n, 0)));
}

std::string resourceDepotLabel(int32_t number, bool upperCase) {
    std::string label;
    resourceDepotLabel(number, upperCase, label);
    return label;
}

void appendLocationLabel(int32_t zoneIndex, const LocationReference& reference, std::string* out) {
    // The unsigned field carries negatives by wrap-around: 0xFFFFFFFF reads as -1 here and takes
    // the caller's zone instead.
    const int32_t layer = static_cast<int32_t>(reference.layer);
    out->append(layerName(layer < 0 ? zoneIndex : layer));
    // The depth counts only with `instance` set, so a reference with depth 3 and instance 0 shows
    // the bare layer name.
    if (reference.instance != 0) {
        if (reference.riftDepth > 0) {
            out->append(" \u00b7 RIFT DEPTH ");
            // A byte needs at most three digits, so the conversion cannot run out of room.
            // `to_chars` writes no terminator, hence the end pointer in the append.
            std::array<char, 4> digits;
            const auto end = std::to_chars(digits.begin(), digits.end(), reference.riftDepth).ptr;
            out->append(digits.data(), end);
        } else {
            out->append(" \u00b7 INSTANCE");
        }
    }
}

std::string locationLabel(int32_t zoneIndex, const LocationReference& reference) {
    std::string label;
    appendLocationLabel(zoneIndex, reference, &label);
    return label;
}

std::string locationLabel(const GameClient* client, const LocationReference& reference) {
    return locationLabel(client->currentZoneKind, reference);
}

// A rift outranks the layer, and a layer outranks the intensity. For local zones both bounds are
// exclusive: 0.2 is hostile, -0.2 low threat and 0.1 neutral.
void zoneThreatLabel(const ZoneStanding& zone, std::string* out) {
    out->clear();
    if (zone.riftDepth != 0) {
        out->append("FREQUENCY RIFT DEPTH ");
        appendDecimal(zone.riftDepth, out);
        out->append(" OF ");
        appendDecimal(zone.maxRiftDepth, out);
        return;
    }
    // A zone index below 0 names no layer either; it is worded like a local zone.
    if (isFrequencyLayer(zone.zoneIndex))
        out->append(layerName(zone.zoneIndex));
    else if (zone.intensity > kThreatBand)
        out->append("HOSTILE RED ZONE");
    else if (zone.intensity < -kThreatBand)
        out->append("LOW THREAT BLUE ZONE");
    else
        out->append("NEUTRAL ZONE");
}

std::string zoneThreatLabel(const ZoneStanding& zone) {
    std::string label;
    zoneThreatLabel(zone, &label);
    return label;
}

std::string zoneArrivalText(const ZoneStanding& zone) {
    return "SIGNAL ACQUIRED  " + zoneThreatLabel(zone);
}

// The first match wins: disposition 1 with a hostility byte of 2 reads AGGRESSIVE, not CALM.
std::string_view dispositionName(const ContactStanding& contact) {
    // A declared disposition outranks the hostility bytes; aggression outranks calm.
    if (contact.disposition == 2) return "HOSTILE";
    if (contact.disposition == 4) return "DERELICT";
    if (isAggressive(contact)) return "AGGRESSIVE";
    if (contact.disposition == 1 || contact.disposition == 3) return "CALM";
    // Only the first byte can protect; a 1 in the second has no effect.
    if (contact.firstHostility == 1) return "PROTECTED";
    return "NEUTRAL";
}

Color dispositionColour(const ContactStanding& contact) {
    // Containers and asteroids keep their own colours whatever they are flagged as.
    if (contact.kind == 3) return {0.89f, 0.73f, 0.43f, 1.0f};
    if (contact.kind == 2) return {0.83f, 0.73f, 0.53f, 0.67f};
    if (contact.disposition == 2) return {1.0f, 0.29f, 0.2f, 1.0f};
    if (isAggressive(contact)) return {1.0f, 0.38f, 0.75f, 1.0f};
    // Dispositions 1 and 3 share the word CALM but keep separate colours.
    if (contact.disposition == 1) return {0.36f, 0.65f, 1.0f, 0.95f};
    if (contact.disposition == 3) return {0.48f, 0.77f, 0.69f, 0.9f};
    if (contact.disposition == 4) return {0.35f, 0.58f, 0.68f, 1.0f};
    if (contact.firstHostility == 1) return {0.3f, 1.0f, 0.62f, 1.0f};
    return {0.65f, 0.8f, 0.88f, 0.67f};
}

}  // namespace halcyra
