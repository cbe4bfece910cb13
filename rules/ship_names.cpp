/*
 * Spells a two-word name from a number by splitting it into an index for each word list. Low
 * numbers use only the front of both lists, and higher ones run through every pairing, with the
 * second word changing fastest. The result depends on nothing but the number and the order of the
 * words, so two programs agree on a name only if their lists match entry for entry.
 */
#include "rules/ship_names.h"

namespace halcyra {

// The position of a word is part of the naming: inserting, removing or reordering entries renames
// existing numbers. Too many entries fail to compile, but too few would leave empty words at the
// end. A compound such as Crooked-Luck takes a hyphen, which keeps a name to a single space.
const std::array<std::string_view, kNameFirstWordCount> kNameFirstWords = {
    "Rusty",    "Crimson", "Solar",    "Midnight",  "Void",     "Lucky",    "Rogue",
    "Black",    "Dusty",   "Iron",     "Lunar",     "Dead",     "Silent",   "Wild",
    "Stolen",   "Broken",  "Neon",     "Cinder",    "Drunken",  "Scarlet",  "Ghost",
    "Runaway",  "Wicked",  "Copper",   "Crooked",   "Last",     "Velvet",   "Astral",
    "Wayward",  "Feral",   "Jolly",    "Quantum",   "Amber",    "Ancient",  "Arctic",
    "Ashen",    "Atomic",  "Azure",    "Bitter",    "Blazing",  "Blind",    "Blood",
    "Blue",     "Brass",   "Burning",  "Celestial", "Chrome",   "Cosmic",   "Crooked-Luck",
    "Daring",   "Dark",    "Distant",  "Double",    "Electric", "Emerald",  "Empty",
    "Fallen",   "Flaming", "Flying",   "Forgotten", "Frozen",   "Galactic", "Gilded",
    "Golden",   "Grim",    "Hollow",   "Hungry",    "Hyper",    "Indigo",   "Infernal",
    "Ivory",    "Jade",    "Laughing", "Lonely",    "Lost",     "Molten",   "Mutant",
    "Obsidian", "Pale",    "Phantom",  "Plasma",    "Primal",   "Purple",   "Ragged",
    "Reckless", "Red",     "Restless", "Royal",     "Ruby",     "Savage",   "Shattered",
    "Silver",   "Smiling", "Smuggled", "Sneaky",    "Stellar",  "Stormy",   "Stray",
    "Thunder",  "Twisted", "Unlucky",  "Wandering", "White",
};

// The first 24 words, Comet to Outlaw, also serve the short numbers, so their places matter twice.
// Ghost and Phantom stand in both lists, so a name can double a word: 3094 spells "Ghost Ghost".
const std::array<std::string_view, kNameSecondWordCount> kNameSecondWords = {
    "Comet",     "Corsair",   "Wraith",  "Cutlass", "Mermaid",     "Marauder",    "Albatross",
    "Stowaway",  "Jackal",    "Beacon",  "Kraken",  "Nova",        "Vulture",     "Siren",
    "Ransom",    "Buccaneer", "Voyager", "Tempest", "Revenant",    "Drifter",     "Gambit",
    "Scoundrel", "Privateer", "Outlaw",  "Aces",    "Afterburner", "Anomaly",     "Arrow",
    "Asteroid",  "Aurora",    "Bandit",  "Banshee", "Barracuda",   "Bastion",     "Blackbird",
    "Blade",     "Blunder",   "Bolt",    "Brigand", "Broadside",   "Bullet",      "Calamity",
    "Cannon",    "Captain",   "Caravan", "Chariot", "Claw",        "Cobra",       "Compass",
    "Crow",      "Dagger",    "Dancer",  "Dawn",    "Dreadnought", "Dream",       "Eclipse",
    "Echo",      "Ember",     "Falcon",  "Fang",    "Firefly",     "Fortune",     "Freighter",
    "Frontier",  "Fury",      "Galleon", "Ghost",   "Hammer",      "Harbinger",   "Hawk",
    "Horizon",   "Hurricane", "Impulse", "Jester",  "Jewel",       "Knife",       "Leviathan",
    "Lightning", "Lynx",      "Mirage",  "Moon",    "Nemesis",     "Nomad",       "Odyssey",
    "Orbit",     "Osprey",    "Phantom", "Phoenix", "Pioneer",     "Plunder",     "Prowler",
    "Quasar",    "Raider",    "Raven",   "Razor",   "Relay",       "Rocket",      "Saber",
    "Shadow",    "Shark",     "Skylark", "Specter", "Star",        "Thunderbolt", "Triumph",
    "Vagabond",  "Venture",   "Viper",   "Wake",    "Wanderer",    "Widow",       "Wolf",
    "Zenith",
};

namespace {

// The short numbers spell 24 second words to each of the first 32 first words.
constexpr uint16_t kShortSecondWords = 24;

}  // namespace

std::string twoWordName(uint16_t number) {
    size_t first = 0;
    size_t second = 0;
    if (number < kShortNameNumbers) {
        // Number 25 gives 1 and 1, "Crimson Corsair"; the last short number, 767, gives 31 and 23,
        // "Quantum Outlaw".
        first = number / kShortSecondWords;
        second = number % kShortSecondWords;
    } else {
        // Counting starts afresh here, so 768 spells "Rusty Comet" just as 0 does, and a name does
        // not identify its number.
        const size_t m = number - kShortNameNumbers;
        // The outer remainder matters only past the largest number: 12406 gives 102 and 112,
        // "White Zenith", while 12407 would give 103 and wraps to 0.
        first = (m / kNameSecondWordCount) % kNameFirstWordCount;
        second = m % kNameSecondWordCount;
    }
    std::string name;
    name.reserve(kNameFirstWords[first].size() + 1 + kNameSecondWords[second].size());
    name.append(kNameFirstWords[first]).append(" ").append(kNameSecondWords[second]);
    return name;
}

}  // namespace halcyra
