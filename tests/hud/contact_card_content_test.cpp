/*
 * Pins down what a sensor contact shows on its HUD card: titles, row lines, kind word, type name,
 * lock line, status line and picture. Small builders return a SensorContact by value, and the
 * tests walk tables of such contacts, mostly with a label that is printed when a row fails.
 * describeContact fills a ContactTitles from the contact and the client's zone state, and the row
 * functions then read those titles, so it has to run first. The other functions need no client and
 * depend on their arguments alone.
 */
#include "hud/targets/contact_card_content.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

#include "client/game_client.h"
#include "render/pictures/texture_catalog.h"

namespace halcyra {
namespace {

// Factions 0 to 5 have names in the expected subtitles; 6 and the larger bytes tried here all read
// as UNALIGNED.
constexpr uint8_t kNoFaction = 6;

// The fixed id is visible in results: a pilot without a name is shown as PILOT 4711.
SensorContact contactOf(uint8_t kind) {
    SensorContact c;
    c.id = 4711;
    c.kind = kind;
    c.faction = kNoFaction;
    return c;
}

// The defaults describe a plain machine: no faction, no hull class (0), no flags, and specialist
// index 8, the first value that no longer counts as a specialist. A test therefore names only the
// fields it is about.
SensorContact machine(uint8_t type, uint8_t faction = kNoFaction, uint8_t hullClass = 0,
                      uint8_t flags = 0, uint8_t specialist = 8) {
    SensorContact c = contactOf(kContactMachineShip);
    c.npcType = type;
    c.faction = faction;
    c.hullClass = hullClass;
    c.npcFlags = flags;
    c.specialistIndex = specialist;
    return c;
}

SensorContact pilot(const char* name, uint8_t hullClass) {
    SensorContact c = contactOf(kContactPilot);
    // strncpy fills the rest of the field with zeros after a short name, but writes no terminator
    // when the name takes up the whole width.
    std::strncpy(c.pilotName.data(), name, kContactNameBytes);
    c.hullClass = hullClass;
    return c;
}

// Takes the raw resource byte, so a test can set the bits above the resource number as well.
SensorContact asteroid(uint8_t resource) {
    SensorContact c = contactOf(kContactAsteroid);
    c.resource = resource;
    return c;
}

// For a pilot, name holds the ship's class and subtitle the pilot's own name, so the two columns
// are the reverse of what a reader may expect.
struct TitleCase {
    const char* what;
    SensorContact contact;
    const char* name;
    const char* subtitle;
};

TEST(ContactTitles, NameAndSubtitleByKind) {
    // The low two bits of a rock's byte pick the resource unless bit 2 or 3 is set, which makes it
    // ORE: 0x21 has low bits 1 and reads IRIDIUM, while 0x09 also has low bits 1 but bit 3 turns
    // it into ORE. For machines a hull class replaces the type name, as class 9 gives KESTREL,
    // except where the overseer or command ship flag is set.
    const TitleCase cases[] = {
        {"a named pilot in a VIPER", pilot("Vela Okon", 1), "VIPER", "Vela Okon"},
        {"a pilot of a class past 21 reads row 1", pilot("Vela", 40), "VIPER", "Vela"},
        {"a pilot of hull class 0 (modular hull)", pilot("Ash", 0), "VIPER", "Ash"},
        {"a pilot without a name", pilot("", 5), "JAVELIN", "PILOT 4711"},
        {"a container", contactOf(kContactContainer), "CONTAINER", "SEALED SALVAGE"},
        {"an alloy rock", asteroid(0x10), "ASTEROID", "ALLOY"},
        {"an iridium rock", asteroid(0x21), "ASTEROID", "IRIDIUM"},
        {"a plutonium rock", asteroid(2), "ASTEROID", "PLUTONIUM"},
        {"a uranium rock", asteroid(3), "ASTEROID", "DEPLETED URANIUM"},
        {"bit 2 marks ore", asteroid(0x07), "ASTEROID", "ORE"},
        {"bit 3 marks ore", asteroid(0x09), "ASTEROID", "ORE"},
        {"a faction gunship", machine(1, 0), "GUNSHIP", "NEUTRAL \u00b7 IRON CONCORD"},
        {"the last faction", machine(19, 5), "BASE CORE", "NEUTRAL \u00b7 UMBRAL DIRECTIVE"},
        {"no faction", machine(13, 6), "COMMS ARRAY", "NEUTRAL \u00b7 UNALIGNED"},
        {"a faction byte past 6", machine(13, 200), "COMMS ARRAY", "NEUTRAL \u00b7 UNALIGNED"},
        {"a hull class names the ship", machine(0, 2, 9), "KESTREL",
         "NEUTRAL \u00b7 HELION COMBINE"},
        {"an overseer keeps its type name", machine(5, 2, 9, kNpcFlagOverseer), "OVERSEER",
         "NEUTRAL \u00b7 HELION COMBINE"},
        {"a command ship keeps its type name", machine(30, 2, 9, kNpcFlagCommandShip),
         "COMMAND SHIP", "NEUTRAL \u00b7 HELION COMBINE"},
        {"a wreck with a hull class", machine(21, 1, 3), "ROOK WRECK",
         "NEUTRAL \u00b7 DERELICT HULL"},
        {"a wreck without a hull class keeps its type name", machine(21, 1), "RIFT SHIP",
         "NEUTRAL \u00b7 WATCHER SYNOD"},
        {"a scrap collector", machine(22, 6, 21), "SCRAP COLLECTOR",
         "NEUTRAL \u00b7 INDEPENDENT SCAVENGER"},
        {"type 22 without a hull class", machine(22, 6), "RIFT SHIP", "NEUTRAL \u00b7 UNALIGNED"},
    };
    GameClient client;
    // Reused for all rows, so a title that describeContact failed to overwrite would still hold
    // the previous row's text.
    ContactTitles titles;
    for (const TitleCase& c : cases) {
        describeContact(&client, c.contact, &titles);
        EXPECT_EQ(titles.name, c.name) << c.what;
        EXPECT_EQ(titles.subtitle, c.subtitle) << c.what;
    }
}

TEST(ContactTitles, AFullWidthPilotNameIsReadToItsWidth) {
    SensorContact c = pilot("", 1);
    // With every byte filled, only the field's width can end the name; a reader that looked for a
    // zero would run on into whatever follows.
    c.pilotName.fill('W');  // no terminating zero anywhere
    GameClient client;
    ContactTitles titles;
    describeContact(&client, c, &titles);
    EXPECT_EQ(titles.subtitle, std::string(kContactNameBytes, 'W'));
}

// Disposition 2 replaces the faction or wreck text with an enemy word. RIFT ENEMY needs the
// wreckage field flag and a zone kind other than 6; in the other hostile rows the word is RAIDER.
TEST(ContactTitles, HostileMachinesAreRaidersOrRiftEnemies) {
    struct Case {
        const char* what;
        uint8_t wreckageField;
        int32_t zoneKind;
        SensorContact contact;
        const char* subtitle;
    };
    SensorContact hostile = machine(0, 3);
    hostile.disposition = 2;
    SensorContact hostileWreck = machine(21, 3, 4);
    hostileWreck.disposition = 2;
    // Only hostility is set here and disposition keeps its default, so the faction's name has to
    // stay in the subtitle even where a hostile machine would be a RIFT ENEMY.
    SensorContact aggressive = machine(0, 3);
    aggressive.hostility = kHostilityAggressive;
    const Case cases[] = {
        {"in open space", 0, 2, hostile, "HOSTILE \u00b7 RAIDER"},
        {"behind the unknown portal", 1, 2, hostile, "HOSTILE \u00b7 RIFT ENEMY"},
        {"behind the portal in zone kind 6", 1, 6, hostile, "HOSTILE \u00b7 RAIDER"},
        {"a hostile wreck's subtitle goes too", 0, 0, hostileWreck, "HOSTILE \u00b7 RAIDER"},
        {"aggressive is not hostile", 1, 2, aggressive, "AGGRESSIVE \u00b7 ROVING COVENANT"},
    };
    ContactTitles titles;
    for (const Case& c : cases) {
        GameClient client;
        client.inAlienWreckageField = c.wreckageField;
        client.currentZoneKind = c.zoneKind;
        describeContact(&client, c.contact, &titles);
        EXPECT_EQ(titles.subtitle, c.subtitle) << c.what;
    }
}

TEST(ContactTitles, RowLinesPutThePilotNameFirst) {
    GameClient client;
    ContactTitles titles;
    std::string first;
    struct Case {
        SensorContact contact;
        const char* first;
        const char* second;
    } cases[] = {
        {pilot("", 2), "PILOT 4711 - Ship", "BASTION"},
        {pilot("Ash", 2), "Ash - Ship", "BASTION"},
        {machine(14, 0), "RESOURCE DEPOT - Structure", "NEUTRAL \u00b7 IRON CONCORD"},
        {contactOf(kContactContainer), "CONTAINER - Loot", "SEALED SALVAGE"},
        {asteroid(1), "ASTEROID - Asteroid", "IRIDIUM"},
    };
    for (const Case& c : cases) {
        describeContact(&client, c.contact, &titles);
        contactRowHeadline(c.contact, titles, &first);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(contactByline(c.contact, titles), c.second) << c.first;
        // Compares addresses, not text: the headline is a reference into the titles passed in, so
        // those titles must outlive any use of it. For a pilot it refers to the subtitle, which
        // holds the pilot's name.
        EXPECT_EQ(&contactHeadline(c.contact, titles),
                  c.contact.kind == kContactPilot ? &titles.subtitle : &titles.name);
    }
}

TEST(ContactKindWord, StructuresLootRocksAndShips) {
    for (int type = 0; type <= 25; ++type) {
        // Type 20 counts as a structure although the name table ends at 19, and types 21 to 25 are
        // ships again.
        const bool structure = type == 6 || (type >= 13 && type <= 20);
        EXPECT_EQ(contactKindWord(machine(static_cast<uint8_t>(type))),
                  structure ? "Structure" : "Ship")
            << "type " << type;
    }
    // The contact's kind is decided before its machine type. Type 14 on a machine would give
    // Structure, but on a pilot it has no effect.
    SensorContact pilotOfStructureType = pilot("", 1);
    pilotOfStructureType.npcType = 14;
    EXPECT_EQ(contactKindWord(pilotOfStructureType), "Ship");
    EXPECT_EQ(contactKindWord(contactOf(kContactContainer)), "Loot");
    EXPECT_EQ(contactKindWord(asteroid(0)), "Asteroid");
}

TEST(NpcTypeName, TableThenFlagsPastType19) {
    const char* table[] = {"INTERCEPTOR",     "GUNSHIP",         "CRUISER",
                           "MINER",           "DRONE",           "OVERSEER",
                           "TURRET",          "LIGHT FREIGHTER", "MEDIUM FREIGHTER",
                           "HEAVY FREIGHTER", "INTERCEPTOR",     "ASSAULT SHIP",
                           "HEAVY RESPONDER", "COMMS ARRAY",     "RESOURCE DEPOT",
                           "MINING REFINERY", "LISTENING POST",  "SERVICE OUTPOST",
                           "BASE MODULE",     "BASE CORE"};
    // The overseer flag and specialist index 0 would each decide the name from type 20 on, so
    // passing both shows that the table comes first below 20. The unary plus prints the type as a
    // number instead of a character.
    for (uint8_t type = 0; type < 20; ++type)
        EXPECT_EQ(npcTypeName(machine(type, 0, 0, kNpcFlagOverseer, 0)), table[type]) << +type;
    // Each row drops the flag that won the row before, which lays the order bare. The flagged rows
    // also carry specialist index 0, a valid one, so they prove that flags outrank specialists
    // too.
    struct Case {
        const char* what;
        uint8_t type, flags, specialist;
        const char* name;
    } cases[] = {
        {"overseer first", 20, kNpcFlagOverseer | kNpcFlagTurret | kNpcFlagCommandShip, 0,
         "OVERSEER"},
        {"then turret", 21, kNpcFlagTurret | kNpcFlagCommandShip, 0, "TURRET"},
        {"then command ship", 22, kNpcFlagCommandShip, 0, "COMMAND SHIP"},
        {"then a specialist index below 8", 20, 0, 7, "SPECIALIST"},
        {"else a rift ship", 20, 0, 8, "RIFT SHIP"},
        {"a type byte far out", 255, 0, 255, "RIFT SHIP"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(npcTypeName(machine(c.type, 0, 0, c.flags, c.specialist)), c.name) << c.what;
}

TEST(LockLine, TargetingSecondsThenLocked) {
    // Seconds above zero give the countdown with one decimal, 12.34 becoming 12.3, and selection
    // does not show yet. Zero and negative values both mean the lock is held, and only then does
    // SELECTED appear.
    struct Case {
        float seconds;
        bool selected;
        const char* text;
    } cases[] = {
        {1.5f, false, "TARGETING\u2026 1.5s"},
        {1.5f, true, "TARGETING\u2026 1.5s"},
        {0.1f, false, "TARGETING\u2026 0.1s"},
        {12.34f, false, "TARGETING\u2026 12.3s"},
        {0.0f, false, "LOCKED"},
        {0.0f, true, "LOCKED \u00b7 SELECTED"},
        {-1.0f, true, "LOCKED \u00b7 SELECTED"},
    };
    std::string text;
    for (const Case& c : cases) {
        lockLineText(c.seconds, c.selected, &text);
        EXPECT_EQ(text, c.text);
    }
}

TEST(StatusLine, ThreatThenArmedThenStanding) {
    // The order is threat 2, threat 1, armed, and last the standing, which only machines have. A
    // nonzero assigned count means armed, and the remaining lock time then chooses between
    // AWAITING LOCK (0.4 s) and AUTO ENGAGE (0 s).
    SensorContact weaponsOnUs = machine(0, 1);
    weaponsOnUs.threat = 2;
    SensorContact tracking = machine(0, 1);
    tracking.threat = 1;
    SensorContact calm = machine(0, 1);
    calm.disposition = 1;
    SensorContact trackingPilot = pilot("", 1);
    trackingPilot.threat = 1;
    struct Case {
        const char* what;
        SensorContact contact;
        int32_t assigned;
        float lockSeconds;
        const char* text;
    } cases[] = {
        {"weapons on the pilot outrank armed", weaponsOnUs, 3, 0.0f, "\u25c6 WEAPONS ON YOU"},
        {"tracking outranks armed", tracking, 1, 0.0f, "\u25c7 TRACKING YOU"},
        {"a tracking pilot", trackingPilot, 0, 0.0f, "\u25c7 TRACKING YOU"},
        {"armed while the lock is acquired", calm, 1, 0.4f, "ARMED \u00b7 AWAITING LOCK"},
        {"armed on a held lock", calm, 2, 0.0f, "ARMED \u00b7 AUTO ENGAGE"},
        {"armed on a rock", asteroid(1), 1, 0.0f, "ARMED \u00b7 AUTO ENGAGE"},
        {"a machine's standing", calm, 0, 0.0f, "CALM"},
        {"a quiet pilot says nothing", pilot("Ash", 1), 0, 0.0f, ""},
        {"a container says nothing", contactOf(kContactContainer), 0, 0.0f, ""},
        {"a rock says nothing", asteroid(1), 0, 0.0f, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(contactStatusLine(c.contact, c.assigned, c.lockSeconds).text, c.text) << c.what;
    // A machine's standing is told in its standing's colour.
    const Color shown = contactStatusLine(calm, 0, 0.0f).colour;
    const Color standing = dispositionColour(contactStanding(calm));
    // std::tie groups the four channels so that one comparison covers them all.
    EXPECT_EQ(std::tie(shown.r, shown.g, shown.b, shown.a),
              std::tie(standing.r, standing.g, standing.b, standing.a));
}

TEST(ContactPicture, SlotsByKindClassFactionAndType) {
    SensorContact modular = pilot("", 0);
    // Each digit selects a part numbered from one, so 2, 0, 1 become 3, 1, 2, and the final 9,
    // read as 2, becomes 3. That is the expected modularShipSlot(3, 1, 2, 3).
    modular.designDigits = {2, 0, 1, 9};  // the last digit is read as 2
    SensorContact modularPastClass21 = modular;
    // For pictures a pilot's class past 21 falls back to the modular hull, unlike the title, which
    // falls back to row 1.
    modularPastClass21.hullClass = 22;
    // A machine's hull class decides first, then its faction and type. Types 1 and 6 add the type
    // itself to FactionShipFirst; types 7 and 18 add the type less 7 to FactionPopulationFirst,
    // giving 0 and 11. Where neither applies, a specialist index below 8 is used, then the command
    // ship flag, and the rift ship is what remains.
    struct Case {
        const char* what;
        SensorContact contact;
        int slot;
    } cases[] = {
        {"a pilot's class", pilot("", 19), shipClassSlot(19)},
        {"a class-0 pilot", modular, modularShipSlot(3, 1, 2, 3)},
        {"a pilot past class 21", modularPastClass21, modularShipSlot(3, 1, 2, 3)},
        {"a container", contactOf(kContactContainer), singleSlot(PicLootContainer)},
        {"a machine's class", machine(0, 1, 7), shipClassSlot(7)},
        {"a faction gunship", machine(1, 4), factionSlot(4, FactionShipFirst + 1)},
        {"a faction turret", machine(6, 0), factionSlot(0, FactionShipFirst + 6)},
        {"a light freighter", machine(7, 2), factionSlot(2, FactionPopulationFirst)},
        {"a base module", machine(18, 2), factionSlot(2, FactionPopulationFirst + 11)},
        {"a base core", machine(19, 5), factionSlot(5, FactionBase)},
        {"type 20", machine(20, 3), factionSlot(3, FactionCapitalForge)},
        {"a specialist", machine(21, 3, 0, 0, 5), specialistSlot(5)},
        {"no faction, a specialist", machine(2, 6, 0, 0, 0), specialistSlot(0)},
        {"a command ship", machine(21, 6, 0, kNpcFlagCommandShip), singleSlot(PicEnemyGeneral)},
        {"a rift ship", machine(21, 6), singleSlot(PicEnemyShip)},
    };
    for (const Case& c : cases) {
        const ContactPicture p = contactPicture(c.contact);
        EXPECT_EQ(p.slot, c.slot) << c.what;
        // These pictures fill their whole slot; only asteroids are cut from a cell of a sheet.
        EXPECT_FALSE(p.sheetCell) << c.what;
    }
}

TEST(ContactPicture, AsteroidCellsOfFiveSheets) {
    // Sixteen cells make a sheet, four to a row. Resource 46 is 2 * 16 + 14, so sheet 2, and cell
    // 14 is row 3, column 2.
    struct Case {
        uint8_t resource;
        int sheet, column, row;
    } cases[] = {{0, 0, 0, 0},  {5, 0, 1, 1},  {15, 0, 3, 3},
                 {16, 1, 0, 0}, {46, 2, 2, 3}, {79, 4, 3, 3}};
    for (const Case& c : cases) {
        const ContactPicture p = contactPicture(asteroid(c.resource));
        EXPECT_EQ(p.slot, asteroidSlot(c.sheet)) << +c.resource;
        EXPECT_TRUE(p.sheetCell);
        // A cell is a quarter of the sheet, drawn in by 0.004 on each side so that neighbouring
        // cells stay out of the picture. Column 2 thus runs from 0.504 to 0.746.
        EXPECT_FLOAT_EQ(p.uLeft, 0.25f * static_cast<float>(c.column) + 0.004f) << +c.resource;
        EXPECT_FLOAT_EQ(p.vTop, 0.25f * static_cast<float>(c.row) + 0.004f) << +c.resource;
        EXPECT_FLOAT_EQ(p.uRight, 0.25f * static_cast<float>(c.column + 1) - 0.004f);
        EXPECT_FLOAT_EQ(p.vBottom, 0.25f * static_cast<float>(c.row + 1) - 0.004f);
    }
    // Past the fifth sheet there is no cell to show.
    EXPECT_EQ(contactPicture(asteroid(80)).slot, -1);
    EXPECT_EQ(contactPicture(asteroid(255)).slot, -1);
}

}  // namespace
}  // namespace halcyra
