// How places, zones and contacts are worded on the HUD.
#include "sim/zones/zone_labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game_client.h"

namespace halcyra {
namespace {

// Most kinds have one name, but 7, 10, 13, 19 and 20 are worded by zone. The key matters for kind
// 20 in zone 6, where 92 to 94 have their own names; in zone 0 the key 93 changes nothing.
// Unlisted kinds such as 21 and 255 read ARRIVAL, and zones out of range, -1 or 9, get a default
// name.
TEST(ZoneLabels, SiteKindsAreNamedForTheirZone) {
    struct Case {
        int32_t zone;
        uint8_t kind;
        int32_t key;
        std::string_view expected;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, "ARRIVAL"},
        {0, 1, 0, "NEXUS"},
        {0, 2, 0, "FREQUENCY RIFT ENTRANCE"},
        {0, 3, 0, "ARRIVAL"},
        {0, 5, 0, "ARRIVAL"},
        {0, 6, 0, "FACTION BASE"},
        {4, 7, 0, "RESONANCE ARRAY"},
        {3, 7, 0, "COMMS ARRAY"},
        {0, 8, 0, "RESOURCE DEPOT"},
        {0, 9, 0, "MINING REFINERY"},
        {4, 10, 0, "RESEARCH OBSERVATORY"},
        {0, 10, 0, "LISTENING POST"},
        {0, 11, 0, "SERVICE OUTPOST"},
        {0, 12, 0, "ASTEROID BELT"},
        {3, 13, 0, "COVENANT EXCHANGE"},
        {4, 13, 0, "TRADING OUTPOST"},
        {0, 14, 0, "MINING DEPOT"},
        {0, 15, 0, "TRAINING GROUNDS"},
        {0, 16, 0, "TRAINING GROUNDS"},
        {0, 17, 0, "TRAINING EXIT"},
        {0, 18, 0, "VEZE'V ORODEV"},
        {0, 19, 0, "CONCORD FORGE"},
        {2, 19, 0, "COMBINE FORGE"},
        {5, 19, 0, "DIRECTIVE FORGE"},
        {6, 19, 0, "CONCORD FORGE"},
        {9, 19, 0, "CONCORD FORGE"},
        {-1, 19, 0, "CONCORD FORGE"},
        {1, 20, 0, "OUTER PATROL FRONT"},
        {2, 20, 0, "EXTRACTION FRONT"},
        {3, 20, 0, "SALVAGE DRIFT"},
        {6, 20, 92, "BREAKERS' YARD"},
        {6, 20, 93, "COLD STORAGE"},
        {6, 20, 94, "DEAD RELAY"},
        {6, 20, 91, "MACHINE GRAVEYARD"},
        {6, 20, 95, "MACHINE GRAVEYARD"},
        {0, 20, 93, "RESEARCH RECOVERY SITE"},
        {9, 20, 0, "RESEARCH RECOVERY SITE"},
        {0, 21, 0, "ARRIVAL"},
        {0, 255, 0, "ARRIVAL"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(locationTypeName(c.zone, c.kind, c.key), c.expected)
            << "zone " << c.zone << " kind " << int(c.kind) << " key " << c.key;
}

// 21, 26 and 31 are five apart and become 1, 2 and 3. Numbers between them or below 21 are shown
// unchanged, so 22 stays 22. Labels are therefore not unique: depots 1 and 21 both read RESOURCE
// DEPOT 1, and a label can't be turned back into a number.
TEST(ZoneLabels, ResourceDepotsOfTheLaterTiersGoByTheirTier) {
    struct Case {
        int32_t number;
        bool upperCase;
        std::string_view expected;
    };
    const Case cases[] = {
        {21, true, "RESOURCE DEPOT 1"},   {26, true, "RESOURCE DEPOT 2"},
        {31, false, "Resource Depot 3"},  {22, true, "RESOURCE DEPOT 22"},
        {20, false, "Resource Depot 20"}, {1, true, "RESOURCE DEPOT 1"},
        {0, true, "RESOURCE DEPOT 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resourceDepotLabel(c.number, c.upperCase), c.expected) << c.number;
}

TEST(ZoneLabels, TheClientFormsReadTheCurrentZone) {
    GameClient client;
    // Both calls below depend on this value. Kind 7 would be COMMS ARRAY in zone 3, and the index
    // 0xFFFFFFFF, read as -1, stands for the current zone, here layer 4, CHORUS.
    client.currentZoneKind = 4;
    EXPECT_EQ(locationTypeName(&client, 7, 0), "RESONANCE ARRAY");
    EXPECT_EQ(locationLabel(&client, LocationReference{0, 0, 0xFFFFFFFFu}), "CHORUS");
}

// A reference holds an instance flag, a rift depth and a layer index. The index is read as signed,
// so 0x80000000 means the current zone just as -1 does. Layers run from 0 to 6; 7 or a current
// zone of 9 gives LOCAL. The depth counts once the flag is set: {1, 3, 3} adds RIFT DEPTH 3, {1,
// 0, 3} adds INSTANCE, and {0, 3, 4} stays plain CHORUS.
TEST(ZoneLabels, LocationLabelsNameTheLayerAndTheInstance) {
    struct Case {
        std::string name;
        int32_t zone;
        LocationReference reference;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a layer zone", 0, {0, 0, 2}, "EMBER"},
        {"the last layer", 0, {0, 0, 6}, "QIRK'S GRAVEYARD"},
        {"past the layers", 0, {0, 0, 7}, "LOCAL"},
        {"-1 means the current zone", 5, {0, 0, 0xFFFFFFFFu}, "NULL REACH"},
        {"any negative index means the current zone", 1, {0, 0, 0x80000000u}, "VIGIL"},
        {"-1 in a local zone", 9, {0, 0, 0xFFFFFFFFu}, "LOCAL"},
        {"-1 with no current zone either", -1, {0, 0, 0xFFFFFFFFu}, "LOCAL"},
        {"an instance without depth", 0, {1, 0, 3}, "DRIFT \u00b7 INSTANCE"},
        {"a rift instance", 0, {1, 3, 3}, "DRIFT \u00b7 RIFT DEPTH 3"},
        {"the deepest byte", 0, {1, 255, 4}, "CHORUS \u00b7 RIFT DEPTH 255"},
        {"a depth without the instance flag says nothing", 0, {0, 3, 4}, "CHORUS"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(locationLabel(c.zone, c.reference), c.expected) << c.name;
}

TEST(ZoneLabels, TheThreatLineNamesLayersRiftsAndLocalZones) {
    struct Case {
        std::string name;
        ZoneStanding zone;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a layer zone", {0, 0, 0, 0.4f}, "ANCHOR"},
        {"layer 6", {6, 0, 0, 0}, "QIRK'S GRAVEYARD"},
        {"a rift wins over the layer", {2, 3, 5, 0}, "FREQUENCY RIFT DEPTH 3 OF 5"},
        {"a rift in a local zone", {9, 1, 1, 0.5f}, "FREQUENCY RIFT DEPTH 1 OF 1"},
        {"a hostile local zone", {7, 0, 0, 0.13f}, "HOSTILE RED ZONE"},
        {"a calm local zone", {8, 0, 0, -0.13f}, "LOW THREAT BLUE ZONE"},
        {"exactly the upper band is neutral", {7, 0, 0, 0.12f}, "NEUTRAL ZONE"},
        {"exactly the lower band is neutral", {7, 0, 0, -0.12f}, "NEUTRAL ZONE"},
        {"no zone index is worded like a local zone", {-1, 0, 0, 0.3f}, "HOSTILE RED ZONE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zoneThreatLabel(c.zone), c.expected) << c.name;
        EXPECT_EQ(zoneArrivalText(c.zone), "SIGNAL ACQUIRED  " + c.expected) << c.name;
    }
}

// Name and colour are decided separately. Dispositions 2 and 4 fix the name before a hostility
// byte of 2 can make it AGGRESSIVE, yet a derelict with such a byte takes the aggressive colour
// while a hostile contact keeps its own. Dispositions 1 and 3 share the name CALM but not the
// colour. Kinds 2 and 3 replace the colour and leave the name alone, so {3, 2, 2, 2} is HOSTILE in
// the container's colour.
TEST(ZoneLabels, DispositionsNameAndColourContacts) {
    struct Case {
        std::string name;
        ContactStanding contact;  // kind, first and second hostility, disposition
        std::string_view expectedName;
        Color expectedColour;
    };
    const std::vector<Case> cases = {
        {"hostile", {0, 0, 0, 2}, "HOSTILE", {1.0f, 0.29f, 0.2f, 1.0f}},
        {"hostile and aggressive stays hostile",
         {0, 2, 2, 2},
         "HOSTILE",
         {1.0f, 0.29f, 0.2f, 1.0f}},
        {"derelict and aggressive stays derelict",
         {0, 2, 0, 4},
         "DERELICT",
         {1.0f, 0.38f, 0.75f, 1.0f}},
        {"derelict", {0, 0, 0, 4}, "DERELICT", {0.35f, 0.58f, 0.68f, 1.0f}},
        {"aggressive by the first byte", {1, 2, 0, 1}, "AGGRESSIVE", {1.0f, 0.38f, 0.75f, 1.0f}},
        {"aggressive by the second byte", {1, 1, 2, 0}, "AGGRESSIVE", {1.0f, 0.38f, 0.75f, 1.0f}},
        {"calm", {0, 0, 0, 1}, "CALM", {0.36f, 0.65f, 1.0f, 0.95f}},
        {"the other calm", {0, 1, 0, 3}, "CALM", {0.48f, 0.77f, 0.69f, 0.9f}},
        {"protected", {1, 1, 0, 0}, "PROTECTED", {0.3f, 1.0f, 0.62f, 1.0f}},
        {"protected only by the first byte", {1, 0, 1, 0}, "NEUTRAL", {0.65f, 0.8f, 0.88f, 0.67f}},
        {"neutral", {0, 0, 0, 0}, "NEUTRAL", {0.65f, 0.8f, 0.88f, 0.67f}},
        {"an unknown disposition is neutral", {0, 0, 0, 9}, "NEUTRAL", {0.65f, 0.8f, 0.88f, 0.67f}},
        {"a container keeps its colour", {3, 2, 2, 2}, "HOSTILE", {0.89f, 0.73f, 0.43f, 1.0f}},
        {"an asteroid keeps its colour", {2, 0, 0, 4}, "DERELICT", {0.83f, 0.73f, 0.53f, 0.67f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dispositionName(c.contact), c.expectedName) << c.name;
        const Color colour = dispositionColour(c.contact);
        EXPECT_FLOAT_EQ(colour.r, c.expectedColour.r) << c.name;
        EXPECT_FLOAT_EQ(colour.g, c.expectedColour.g) << c.name;
        EXPECT_FLOAT_EQ(colour.b, c.expectedColour.b) << c.name;
        EXPECT_FLOAT_EQ(colour.a, c.expectedColour.a) << c.name;
    }
}

}  // namespace
}  // namespace halcyra
