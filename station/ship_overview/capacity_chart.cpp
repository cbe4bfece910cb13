/*
 * Works out how the active ship's capacity units are split between eight uses and draws the split
 * as a ring with a legend below it. Amounts are read from the ship record and the ship-system
 * bays, turned into ring angles, then drawn as arcs around the hull's total. The use table, the
 * amounts and the sectors share one index, so a use has to keep the same place in all three. No
 * amounts are cached here: they are counted afresh on each draw, and just a text buffer survives
 * between frames.
 */
#include "station/ship_overview/capacity_chart.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "client/game_client.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/text_helpers.h"
#include "rules/item_stats.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"
#include "station/active_ship_record.h"
#include "station/ship_overview/ship_page_ink.h"

namespace halcyra {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kRingStart = -0.5f * kPi;  // the top of the ring

struct CapacityUse {
    std::string_view name;
    Color colour;
};
// Indexed by CapacityUseIndex; an entry moved here without its enumerator would put one use's
// amount under another's name and colour.
constexpr std::array<CapacityUse, kCapacityUseCount> kCapacityUses = {{
    {"Hull", {0.25f, 0.95f, 0.46f, 1.0f}},
    {"Propulsion", {1.0f, 0.52f, 0.22f, 1.0f}},
    {"Energy", {1.0f, 0.74f, 0.18f, 1.0f}},
    {"Shields", {0.18f, 0.72f, 1.0f, 1.0f}},
    {"Sensors", {0.62f, 0.72f, 0.77f, 1.0f}},
    {"Cargo", {0.66f, 0.59f, 0.43f, 1.0f}},
    {"Reserved", {0.43f, 0.5f, 0.54f, 1.0f}},
    {"Free", {0.035f, 0.075f, 0.1f, 0.95f}},
}};
enum CapacityUseIndex : size_t {
    kHullUse,
    kPropulsionUse,
    kEnergyUse,
    kShieldsUse,
    kSensorsUse,
    kCargoUse,
    kReservedUse,
    kFreeUse
};

// The ring and its centre text, as fractions of the chart's rectangle.
constexpr float kRingCentreX = 0.5f;
constexpr float kRingCentreY = 0.27f;
constexpr float kRingHeightShare = 0.2f;
constexpr float kRingWidthShare = 0.24f;
constexpr float kRingInnerShare = 0.59f;  // of the outer radius
constexpr RectFraction kCentreText{0.27f, 0.225f, 0.46f, 0.08f};
// The legend: two columns from 0.53 of the height down, an entry per row pair.
constexpr float kLegendColumn = 0.49f;
// Two columns of 0.49 at a step of 0.51 leave a gutter of 0.02 and end flush with the right edge.
constexpr float kLegendColumnStep = 0.51f;
constexpr float kLegendRow = 0.075f;
constexpr float kLegendTop = 0.53f;
constexpr float kLegendRowStep = 0.095f;
// Inside an entry, as fractions of its column width and row height.
constexpr float kSwatchLeft = 0.01f;
constexpr float kSwatchTop = 0.25f;
constexpr float kSwatchWidth = 0.045f;
constexpr float kSwatchHeight = 0.5f;
constexpr float kNameLeft = 0.085f;
constexpr float kNameWidth = 0.59f;
constexpr float kAmountLeft = 0.72f;
constexpr float kAmountWidth = 0.26f;
constexpr RectFraction kWholeBox{0.0f, 0.0f, 1.0f, 1.0f};

int32_t sizeOf(const GameClient* client, int32_t bay) {
    ItemRecord item;
    return clientShipSystemItem(client, item, bay).size;
}

}  // namespace

CapacityAllocation capacityAllocation(const GameClient* client) {
    ShipRecord record;
    buildActiveShipRecord(client, record);
    CapacityAllocation out;
    out.capacity = hullCapacity(record.hullClass);
    ItemRecord plating;
    clientShipSystemItem(client, plating, kPlatingBay);
    // Plating is charged by its computed capacity units for this hull class, not by its size like
    // the other bays. With no plating fitted the amount keeps the 0 it was initialised with.
    if (plating.present != 0)
        out.amounts[kHullUse] =
            static_cast<int32_t>(computeItemStats(plating, record.hullClass).capacityUnits);
    out.amounts[kPropulsionUse] = sizeOf(client, kPropulsionBay);
    out.amounts[kEnergyUse] = sizeOf(client, kReactorBay) + sizeOf(client, kCapacitorBay);
    out.amounts[kShieldsUse] = sizeOf(client, kShieldBay);
    out.amounts[kSensorsUse] = sizeOf(client, kSensorBay);
    // An empty ammunition stack keeps one unit for its next fill.
    int32_t reserved = 0;
    // The limit bounds the index even if the record's count were larger.
    for (int i = 0; i < std::min<int>(record.cargoCount, kCargoStackLimit); ++i)
        reserved += record.cargo[static_cast<size_t>(i)].isEmptyAmmoStack() ? 1 : 0;
    const int32_t used = record.cargoUnitsUsed();
    // Reserved units are taken out of the used total so that they show once: 30 units used with 2
    // empty ammunition stacks give Cargo 28 and Reserved 2.
    out.amounts[kCargoUse] = std::max(used - reserved, 0);
    out.amounts[kReservedUse] = reserved;
    // An overfull hold shows 0 free rather than a negative amount, which would sweep backwards.
    out.amounts[kFreeUse] = std::max(record.freeCargoCapacity() - used, 0);
    return out;
}

std::array<CapacitySector, kCapacityUseCount> capacitySectors(
    const CapacityAllocation& allocation) {
    // The floor of 1 keeps a zero or negative capacity from dividing by zero or reversing the
    // ring. With capacity 400, an amount of 100 sweeps a quarter turn.
    const float perUnit = 2.0f * kPi / static_cast<float>(std::max(allocation.capacity, 1));
    std::array<CapacitySector, kCapacityUseCount> sectors{};
    float start = kRingStart;
    for (size_t i = 0; i < sectors.size(); ++i) {
        const float sweep = static_cast<float>(allocation.amounts[i]) * perUnit;
        sectors[i] = {start, sweep};
        start += sweep;
    }
    return sectors;
}

void drawCapacityAllocationBar(GameClient* client, const UiRect& rect) {
    const CapacityAllocation allocation = capacityAllocation(client);
    flushAllLayers(client);  // the chart covers what was drawn before it

    TextOverlay& overlay = client->textOverlay;
    const float cx = rect.x + kRingCentreX * rect.width;
    const float cy = rect.y + kRingCentreY * rect.height;
    // The smaller share wins, so the ring fits both ways: a 400 by 600 rectangle offers 120 from
    // its height and 96 from its width, and the radius is 96.
    const float outer = std::min(kRingHeightShare * rect.height, kRingWidthShare * rect.width);
    const std::array<CapacitySector, kCapacityUseCount> sectors = capacitySectors(allocation);
    for (size_t i = 0; i < sectors.size(); ++i)
        overlay.addArc(cx, cy, outer, kRingInnerShare * outer, sectors[i].start, sectors[i].sweep,
                       kCapacityUses[i].colour);

    thread_local std::string figure;  // keeps its capacity between frames
    figure.clear();
    // A negative total is shown as 0; cast to unsigned as it stands it would become a huge number.
    appendDecimal(static_cast<uint64_t>(std::max(allocation.capacity, 0)), &figure);
    figure.append(" CU");
    drawTextInRect(client, figure, rect, kCentreText, TextStyle::Semibold14, kShipPageValue,
                   TextAlign::Centre, false);

    const float column = kLegendColumn * rect.width;
    const float row = kLegendRow * rect.height;
    for (size_t i = 0; i < kCapacityUses.size(); ++i) {
        // Entries run left to right, then down: entry 5, Cargo, lands in column 1 of row 2, at
        // 0.53 + 2 * 0.095 = 0.72 of the height.
        const float x0 = rect.x + static_cast<float>(i % 2) * kLegendColumnStep * rect.width;
        const float y0 =
            rect.y + (kLegendTop + static_cast<float>(i / 2) * kLegendRowStep) * rect.height;
        drawRectOutline2D(client,
                          {x0 + kSwatchLeft * column, y0 + kSwatchTop * row, kSwatchWidth * column,
                           kSwatchHeight * row},
                          kCapacityUses[i].colour, 0.0f);
        drawTextInRect(client, kCapacityUses[i].name,
                       {x0 + kNameLeft * column, y0, kNameWidth * column, row}, kWholeBox,
                       TextStyle::Regular12, kShipPageLabel, TextAlign::Leading, false);
        formatNumber(static_cast<double>(allocation.amounts[i]), 0, &figure);
        figure.append(" CU");
        drawTextInRect(client, figure, {x0 + kAmountLeft * column, y0, kAmountWidth * column, row},
                       kWholeBox, TextStyle::Regular12, kShipPageValue, TextAlign::Trailing, false);
    }
}

}  // namespace halcyra
