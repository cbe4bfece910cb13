#pragma once
// What a contact card says and shows of a sensor contact: its name and subtitle, the kind word
// of the list rows, the lock and status lines of the lock cards, and which picture stands for
// it. Apart from the zone flags the hostile subtitle reads, every answer depends only on its
// arguments, so the wording is tested without a window.

#include <cstdint>
#include <string>
#include <string_view>

#include "hud/targets/contact_list.h"
#include "render/kit/triangle_batch.h"

namespace halcyra {

struct GameClient;

// NPC flags of the contact record.
inline constexpr uint8_t kNpcFlagOverseer = 0x40;
inline constexpr uint8_t kNpcFlagTurret = 0x80;
inline constexpr uint8_t kNpcFlagCommandShip = 0x08;

// NPC types with a meaning of their own.
inline constexpr uint8_t kNpcTypeTurret = 6;
inline constexpr uint8_t kNpcTypeBaseCore = 19;
inline constexpr uint8_t kNpcTypeWreck = 21;
inline constexpr uint8_t kNpcTypeScrapCollector = 22;

// The name line and the subtitle of a contact, filled in place so that a card drawn every frame
// keeps their room.
struct ContactTitles {
    std::string name;
    std::string subtitle;
};

void describeContact(const GameClient* client, const SensorContact& contact, ContactTitles* out);
// The card's title and the rows' second line: a pilot is named by its pilot name and described
// by its hull; everything else the other way round.
const std::string& contactHeadline(const SensorContact& contact, const ContactTitles& titles);
const std::string& contactByline(const SensorContact& contact, const ContactTitles& titles);
// The first line of a list row: the headline, " - " and the kind word.
void contactRowHeadline(const SensorContact& contact, const ContactTitles& titles,
                        std::string* out);

// "Structure", "Loot", "Asteroid" or "Ship".
std::string_view contactKindWord(const SensorContact& contact);
// The name of a machine contact's type, before any hull-class name replaces it.
std::string_view npcTypeName(const SensorContact& contact);
// A faction's name; "UNALIGNED" for none.
std::string_view factionName(uint8_t faction);

// "TARGETING… " and the seconds while a lock is being acquired, else "LOCKED", with
// " · SELECTED" for the selected target.
void lockLineText(float lockSeconds, bool selected, std::string* out);

// The lock card's status line: whose weapons are on whom. An empty text draws nothing.
struct ContactStatusLine {
    std::string_view text;
    Color colour;
};
ContactStatusLine contactStatusLine(const SensorContact& contact, int32_t assignedWeapons,
                                    float lockSeconds);

// The picture of a contact: a slot of the texture catalogue, whole or one cell of an asteroid
// sheet. Slot -1 is no picture.
struct ContactPicture {
    int slot = -1;
    bool sheetCell = false;
    float uLeft = 0, vTop = 0, uRight = 1, vBottom = 1;
};
ContactPicture contactPicture(const SensorContact& contact);

}  // namespace halcyra
