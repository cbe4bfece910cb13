#pragma once
// The texts the SHIP SYSTEMS page and its PROPULSION view draw, kept between frames: each line is
// assigned into a string that keeps its capacity, and what only an item decides (its name and
// stat lines) is kept per item, so a steady page allocates nothing.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/item_texts.h"
#include "station/items/kept_item_texts.h"

namespace halcyra {

// What an item alone decides.
struct SystemItemTexts {
    std::string name;
    std::vector<StatLine> statLines;
};

// The inputs of one column of handling figures; the seven texts are remade only when they change.
struct HandlingKey {
    float topSpeed = -1.0f;
    float acceleration = 0.0f;
    float turnAcceleration = 0.0f;
    float turnRate = 0.0f;
    int32_t freeCargo = 0;
    float mass = 0.0f;
    bool operator==(const HandlingKey&) const = default;
};

struct HandlingTexts {
    HandlingKey key;
    std::array<std::string, 7> values;
};

struct ShipSystemsTexts {
    std::string number;  // scratch for one formatted number
    std::string label;   // a button label in capitals

    // Overview.
    std::string extents;
    std::string mass;
    std::array<std::string, 6> tileLines;
    std::string capacityLine;
    std::string reactorLine;

    // Detail view.
    std::string sizeLine;
    std::string fitLine;
    std::array<std::string, 8> rollValues;
    std::string afterLine;
    std::string costLine;
    std::string targetLine;
    std::string figuresLine;

    // PROPULSION view.
    std::string driveCount;
    std::string selector;
    HandlingTexts current;
    HandlingTexts afterFit;

    KeptItemTexts<SystemItemTexts, 10> items;
};

ShipSystemsTexts& shipSystemsTexts();
// The name and stat lines of an item, kept.
const SystemItemTexts& systemItemTexts(const ItemRecord& item);

}  // namespace halcyra
