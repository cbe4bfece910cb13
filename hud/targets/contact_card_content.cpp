/*
 * Decides what a contact is called, how its lock and threat are worded and which picture stands
 * for it, without drawing anything. Each kind of contact has its own branch, and machine ships get
 * the most involved one, where hull class, type, flags, faction and disposition are weighed in a
 * set order. describeContact fills a pair of titles, and the headline and byline functions then
 * choose which of the two leads.
 */
#include "hud/targets/contact_card_content.h"

#include <array>
#include <cstring>

#include "client/game_client.h"
#include "render/pictures/texture_catalog.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"

namespace halcyra {

namespace {

// Indexed by npcType, so the position of a name is its meaning: insert nothing in the middle, and
// repeat a name where two types share it, as types 0 and 10 do.
constexpr std::array<std::string_view, 20> kNpcTypeNames = {
    "INTERCEPTOR",     "GUNSHIP",         "CRUISER",
    "MINER",           "DRONE",           "OVERSEER",
    "TURRET",          "LIGHT FREIGHTER", "MEDIUM FREIGHTER",
    "HEAVY FREIGHTER", "INTERCEPTOR",     "ASSAULT SHIP",
    "HEAVY RESPONDER", "COMMS ARRAY",     "RESOURCE DEPOT",
    "MINING REFINERY", "LISTENING POST",  "SERVICE OUTPOST",
    "BASE MODULE",     "BASE CORE"};

// Indexed by faction. The array is sized by kFactionCount, so raising that count without adding a
// name here still compiles and gives the new faction an empty name.
constexpr std::array<std::string_view, kFactionCount> kFactionNames = {
    "IRON CONCORD",    "WATCHER SYNOD",  "HELION COMBINE",
    "ROVING COVENANT", "RESONANT ORDER", "UMBRAL DIRECTIVE"};
constexpr std::string_view kUnaligned = "UNALIGNED";

// Asteroids: bits 2-3 of the resource byte mark ore, the low two bits name the resource.
constexpr uint8_t kOreBits = 0x0C;
constexpr std::array<std::string_view, 4> kAsteroidResourceNames = {"ALLOY", "IRIDIUM", "PLUTONIUM",
                                                                    "DEPLETED URANIUM"};

constexpr std::string_view kPilotPrefix = "PILOT ";
constexpr std::string_view kWreckSuffix = " WRECK";
constexpr std::string_view kSeparator = " \u00b7 ";
constexpr std::string_view kRowSeparator = " - ";
// The pocket zone behind an unknown portal has its own enemies, except in the zone of kind 6.
constexpr int32_t kRiftEnemyExemptZone = 6;
constexpr uint8_t kDispositionHostile = 2;

// Machine types drawn and listed as structures.
// Machine types with a picture of their own in each faction's set.
constexpr uint8_t kLastFactionShipType = 6;
constexpr uint8_t kFirstPopulationType = 7;
constexpr uint8_t kLastPopulationType = 18;
constexpr uint8_t kCapitalForgeType = 20;

// Asteroid sheets: five of 4 x 4 cells, each cell's texture coordinates inset against bleeding.
constexpr int kSheetColumns = 4;
constexpr int kSheetCells = 16;
constexpr int kSheetedResourceLimit = kAsteroidSheetCount * kSheetCells;
// A cell is 0.25 wide, so with the inset taken from both sides 0.242 of the sheet is sampled.
constexpr float kCellInset = 0.004f;

constexpr Color kAmber{1.0f, 0.72f, 0.2f, 1.0f};
constexpr Color kBright{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kGreen{0.3f, 1.0f, 0.62f, 1.0f};

// Starts from the type and faction names and lets later, more specific facts overwrite them, so
// the order of the steps is the order of precedence. A hostile wreck, for example, keeps its WRECK
// name but loses the DERELICT HULL subtitle to the hostile one.
void describeMachine(const GameClient* client, const SensorContact& c, ContactTitles* out) {
    out->name.assign(npcTypeName(c));
    out->subtitle.assign(factionName(c.faction));
    if (isRealHullClass(c.hullClass)) {
        // Overseers and command ships keep the name found from their type or flags, as their role
        // tells the pilot more than their hull.
        if ((c.npcFlags & (kNpcFlagOverseer | kNpcFlagCommandShip)) == 0)
            out->name.assign(shipClass(c.hullClass).name);
        if (c.npcType == kNpcTypeWreck) {
            out->name.append(kWreckSuffix);
            out->subtitle.assign("DERELICT HULL");
        } else if (c.npcType == kNpcTypeScrapCollector) {
            out->name.assign("SCRAP COLLECTOR");
            out->subtitle.assign("INDEPENDENT SCAVENGER");
        }
    }
    if (c.disposition == kDispositionHostile) {
        // Inside the wreckage field a hostile is a rift enemy, unless the zone kind is 6, where it
        // is called a raider as it is everywhere else.
        const bool riftEnemy =
            client->inAlienWreckageField && client->currentZoneKind != kRiftEnemyExemptZone;
        out->subtitle.assign(riftEnemy ? "RIFT ENEMY" : "RAIDER");
    }
    // Both inserts go to the front, so the separator must go in first for the result to read
    // disposition, separator, subtitle.
    out->subtitle.insert(0, kSeparator);
    out->subtitle.insert(0, dispositionName(contactStanding(c)));
}

ContactPicture whole(int slot) {
    ContactPicture p;
    p.slot = slot;
    return p;
}

ContactPicture asteroidCell(uint8_t resource) {
    // Beyond the last cell of the last sheet there is no picture to cut out, so a default picture
    // is returned.
    if (resource >= kSheetedResourceLimit) return {};
    // Resource 22 lies on sheet 22 / 16 = 1, in column 22 % 4 = 2 and row 6 / 4 = 1. Its texture
    // coordinates run from 0.504 to 0.746 across and from 0.254 to 0.496 down.
    const int column = resource % kSheetColumns;
    const int row = (resource % kSheetCells) / kSheetColumns;
    constexpr float kCell = 1.0f / kSheetColumns;
    ContactPicture p;
    p.slot = asteroidSlot(resource / kSheetCells);
    p.sheetCell = true;
    p.uLeft = static_cast<float>(column) * kCell + kCellInset;
    p.vTop = static_cast<float>(row) * kCell + kCellInset;
    p.uRight = static_cast<float>(column + 1) * kCell - kCellInset;
    p.vBottom = static_cast<float>(row + 1) * kCell - kCellInset;
    return p;
}

int machinePictureSlot(const SensorContact& c) {
    if (c.faction < kFactionCount) {
        const int f = c.faction;
        if (c.npcType <= kLastFactionShipType) return factionSlot(f, FactionShipFirst + c.npcType);
        if (c.npcType == kNpcTypeBaseCore) return factionSlot(f, FactionBase);
        // Types up to 6 have already returned, so the subtraction cannot go below zero: type 7
        // gives the first population picture and type 9 the third.
        if (c.npcType <= kLastPopulationType)
            return factionSlot(f, FactionPopulationFirst + (c.npcType - kFirstPopulationType));
        // The one structure type past the population pictures is the faction's capital forge,
        // as the world draws it.
        if (c.npcType == kCapitalForgeType) return factionSlot(f, FactionCapitalForge);
    }
    // Reached by machines outside the known factions and by types without a faction picture. A
    // specialist icon comes before the command ship picture, and the plain enemy ship is the last
    // resort.
    if (c.specialistIndex < kSpecialistIconCount) return specialistSlot(c.specialistIndex);
    if (c.npcFlags & kNpcFlagCommandShip) return singleSlot(PicEnemyGeneral);
    return singleSlot(PicEnemyShip);
}

}  // namespace

std::string_view npcTypeName(const SensorContact& c) {
    // A type within the table settles the name; the flags and the specialist index count only for
    // types beyond its end.
    if (c.npcType < kNpcTypeNames.size()) return kNpcTypeNames[c.npcType];
    if (c.npcFlags & kNpcFlagOverseer) return "OVERSEER";
    if (c.npcFlags & kNpcFlagTurret) return "TURRET";
    if (c.npcFlags & kNpcFlagCommandShip) return "COMMAND SHIP";
    if (c.specialistIndex < kSpecialistIconCount) return "SPECIALIST";
    return "RIFT SHIP";
}

std::string_view factionName(uint8_t faction) {
    return faction < kFactionNames.size() ? kFactionNames[faction] : kUnaligned;
}

// Every branch assigns both titles, because callers reuse the same ContactTitles for one contact
// after another and an untouched field would show the previous contact's text.
void describeContact(const GameClient* client, const SensorContact& c, ContactTitles* out) {
    switch (c.kind) {
        case kContactPilot: {
            out->name.assign(shipClass(c.hullClass).name);
            const std::string_view pilot = pilotNameOf(c);
            if (!pilot.empty()) {
                out->subtitle.assign(pilot);
            } else {
                out->subtitle.assign(kPilotPrefix);
                // A pilot whose name is not known is shown by id: id 1234 reads "PILOT 1234".
                out->subtitle.append(std::to_string(c.id));
            }
            return;
        }
        case kContactContainer:
            out->name.assign("CONTAINER");
            out->subtitle.assign("SEALED SALVAGE");
            return;
        case kContactAsteroid:
            out->name.assign("ASTEROID");
            // Any ore bit hides the resource name: 0x06 reads ORE, while 0x12 has neither bit set
            // and its low bits, 2, give PLUTONIUM. The mask with 3 keeps the index inside the four
            // names.
            out->subtitle.assign((c.resource & kOreBits) != 0
                                     ? std::string_view("ORE")
                                     : kAsteroidResourceNames[c.resource & 3u]);
            return;
        default:
            describeMachine(client, c, out);
            return;
    }
}

// For pilots the titles hold the hull as name and the pilot as subtitle, so the two are swapped
// here to let the person lead. The reference points into the titles and shows new text once they
// are refilled.
const std::string& contactHeadline(const SensorContact& c, const ContactTitles& titles) {
    return c.kind == kContactPilot ? titles.subtitle : titles.name;
}

const std::string& contactByline(const SensorContact& c, const ContactTitles& titles) {
    return c.kind == kContactPilot ? titles.name : titles.subtitle;
}

void contactRowHeadline(const SensorContact& c, const ContactTitles& titles, std::string* out) {
    out->assign(contactHeadline(c, titles));
    out->append(kRowSeparator);
    out->append(contactKindWord(c));
}

std::string_view contactKindWord(const SensorContact& c) {
    if (c.kind == kContactContainer) return "Loot";
    if (c.kind == kContactAsteroid) return "Asteroid";
    if (c.kind == kContactMachineShip && isStructureNpcType(c.npcType)) return "Structure";
    return "Ship";
}

// While the lock is being acquired only the countdown shows, even for a selected target. Zero or
// less reads as locked, so this line makes sense only for contacts on the lock list.
void lockLineText(float lockSeconds, bool selected, std::string* out) {
    if (lockSeconds > 0.0f) {
        thread_local std::string seconds;  // keeps its room between frames
        formatNumber(lockSeconds, 1, &seconds);
        out->assign("TARGETING\u2026 ");
        out->append(seconds);
        out->append("s");
        return;
    }
    out->assign(selected ? "LOCKED \u00b7 SELECTED" : "LOCKED");
}

ContactStatusLine contactStatusLine(const SensorContact& c, int32_t assignedWeapons,
                                    float lockSeconds) {
    if (c.threat == 2) return {"\u25c6 WEAPONS ON YOU", kAmber};
    if (c.threat == 1) return {"\u25c7 TRACKING YOU", kBright};
    if (assignedWeapons > 0)
        return {lockSeconds > 0.0f ? "ARMED \u00b7 AWAITING LOCK" : "ARMED \u00b7 AUTO ENGAGE",
                kGreen};
    if (c.kind == kContactMachineShip)
        return {dispositionName(contactStanding(c)), dispositionColour(contactStanding(c))};
    return {};
}

ContactPicture contactPicture(const SensorContact& c) {
    switch (c.kind) {
        case kContactAsteroid:
            return asteroidCell(c.resource);
        case kContactContainer:
            return whole(singleSlot(PicLootContainer));
        case kContactPilot:
            return whole(hullPictureSlot(c.hullClass, c.designDigits));
        default:
            // A real hull class outranks the faction, type and flags, so a machine flying a known
            // hull shows that hull's picture.
            return whole(isRealHullClass(c.hullClass) ? shipClassSlot(c.hullClass)
                                                      : machinePictureSlot(c));
    }
}

}  // namespace halcyra
