#pragma once
// The 30-day price chart of one resource: a plain sparkline in each resource box and the detailed
// chart of the selected resource, with its grid, LOW/HIGH, the time axis and the hovered hour.
#include <cstdint>
#include <string>

#include "render/kit/ui_rect.h"
#include "render/ui/text_helpers.h"

namespace halcyra {

struct GameClient;

// The vertical scale of a history: low = min(100.00, smallest price), high = max(0, largest
// price), range = high - low, or 1 when that is 0 or 1 (a flat history lies on the bottom edge).
struct MarketChartScale {
    uint16_t low = 0;
    uint16_t high = 0;
    uint32_t range = 1;
};
MarketChartScale marketChartScale(const GameClient* client, int32_t resource);

// The history hour 0-719 under a pointer x over a chart `width` pixels wide starting at `left`.
int32_t marketChartHourAt(float left, float width, float pointerX);
// Whether history hour t (0 oldest, 719 newest) was simulated: its hour since the epoch,
// marketHour + t - 719, lies before the live-start hour.
bool isSimulatedMarketHour(uint64_t marketHour, uint64_t liveStartHour, int32_t t);
// The readout of hour t: "%b %d  %H:00 UTC" of its UTC time, three blanks, the price in BURST
// with two decimals and " Burst".
void formatMarketChartReadout(uint64_t marketHour, int32_t t, uint16_t price, std::string* out);

// Draws the chart at letterbox fractions; nothing without a market snapshot. `detailed` adds the
// grid, the labels and the readout under the pointer.
void drawMarketPriceChart(GameClient* client, const RectFraction& fraction, int32_t resource,
                          bool detailed);

}  // namespace halcyra
