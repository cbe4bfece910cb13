/*
 * Turns the hourly prices of one resource into a line chart, either as a bare sparkline or with
 * grid, range labels and a readout for the hour under the pointer. Drawing first finds the price
 * range over the whole history, then maps each hour to a point and joins neighbouring points,
 * coloured by whether the hour was simulated or live. The hour arithmetic, the pointer lookup and
 * the readout text are separate functions that take plain values and do not touch the client.
 * Label texts are composed in static buffers shared by all detailed charts.
 */
#include "station/market/price_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string_view>

#include "client/game_client.h"
#include "render/ui/ui_layout.h"
#include "station/market/market_layout.h"
#include "station/market/market_selection.h"

namespace halcyra {

namespace {

// Index of the newest hour, 719, and also the number of steps across the chart's width.
constexpr int32_t kLastHour = kMarketHistoryHours - 1;
constexpr uint16_t kLowCeiling = 10000;  // 100.00 BURST: the low end never starts above it
constexpr int32_t kGridLines = 5;
constexpr float kDetailedLineWidth = 1.6f;
constexpr float kSparklineWidth = 1.0f;
constexpr float kGridLineWidth = 1.0f;
constexpr float kMarkerWidth = 1.0f;
constexpr float kLabelReference = 720.0f;  // labels scale with the letterbox height over this
constexpr float kLabelGap = 0.02f;         // below the chart, of the letterbox height
constexpr float kLabelHeight = 0.03f;

constexpr Color kGridColour{0.45f, 0.72f, 0.82f, 1.0f};
constexpr Color kSimulatedColour{0.35f, 0.58f, 0.68f, 1.0f};
constexpr Color kLiveColour{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kRangeLabelColour{0.58f, 0.88f, 0.92f, 1.0f};
constexpr Color kMarkerColour{1.0f, 0.62f, 0.18f, 1.0f};
constexpr Color kAxisColour{0.35f, 0.58f, 0.68f, 1.0f};

// Fixed places of the letterbox, fitted to the detailed chart at (0.35, 0.405, 0.38, 0.31).
constexpr RectFraction kReadoutBox{0.335f, 0.78f, 0.405f, 0.035f};
// The two axis labels split one row at 0.54. The readout uses the same row, so a frame draws
// either the labels or the readout.
constexpr RectFraction kOldestBox{0.35f, 0.78f, 0.19f, 0.035f};
constexpr RectFraction kNewestBox{0.54f, 0.78f, 0.19f, 0.035f};

constexpr std::string_view kLowPrefix = "LOW  ";
constexpr std::string_view kHighPrefix = "HIGH  ";
constexpr std::string_view kOldestText = "30 DAYS AGO";
constexpr std::string_view kNewestText = "NOW";
constexpr std::string_view kReadoutGap = "   ";
constexpr std::string_view kBurstUnit = " Burst";
// A strftime format; the month's short name follows the process's C locale.
constexpr const char* kReadoutTime = "%b %d  %H:00 UTC";

// Texts kept across frames so a steady chart composes them without allocating.
struct ChartTexts {
    std::string low;
    std::string high;
    std::string readout;
};
ChartTexts& chartTexts() {
    static ChartTexts texts;
    return texts;
}

// "%.2f" of hundredths, appended.
void appendHundredths(uint32_t hundredths, std::string* out) {
    char digits[24];
    const int n =
        std::snprintf(digits, sizeof(digits), "%.2f", static_cast<double>(hundredths) / 100.0);
    // snprintf returns the length it wanted to write, or a negative value on failure. The cap
    // keeps the append within the buffer, and a failure appends nothing.
    if (n > 0) out->append(digits, static_cast<size_t>(std::min<int>(n, sizeof(digits) - 1)));
}

void queueLabel(GameClient* client, std::string_view text, const UiRect& box, TextAlign align,
                const Color& colour) {
    // 1 at a letterbox height of 720, so a height of 1080 draws the labels at 1.5.
    const float scale = letterboxRect(client).height / kLabelReference;
    client->textOverlay.addText(text, box, TextStyle::Regular14, align, colour, scale, false);
}

}  // namespace

MarketChartScale marketChartScale(const GameClient* client, int32_t resource) {
    // Both ends start at the opposite extreme, so the first price replaces them.
    uint16_t smallest = std::numeric_limits<uint16_t>::max();
    uint16_t largest = 0;
    for (int32_t t = 0; t < kMarketHistoryHours; ++t) {
        const uint16_t p = marketHistoryPrice(client, resource, t);
        smallest = std::min(smallest, p);
        largest = std::max(largest, p);
    }
    MarketChartScale s;
    // Prices from 12000 to 15000 give low 10000, high 15000 and range 5000, so 12000 lies two
    // fifths of the way up. Prices from 8000 to 9000 give low 8000 and range 1000.
    s.low = std::min(kLowCeiling, smallest);
    s.high = largest;
    const uint32_t range = s.high > s.low ? static_cast<uint32_t>(s.high - s.low) : 0u;
    // The range divides in the chart's mapping, so it must not be 0.
    s.range = range <= 1 ? 1u : range;
    return s;
}

int32_t marketChartHourAt(float left, float width, float pointerX) {
    // Written as a negation so that a width that is not a number is caught along with zero and
    // negative ones.
    if (!(width > 0.0f)) return 0;
    // A pointer left or right of the chart counts as its nearest edge. The middle gives 0.5 * 719
    // = 359.5 and so hour 359; hour 719 is reached only at the right edge.
    const float f = std::clamp((pointerX - left) / width, 0.0f, 1.0f);
    return std::clamp(static_cast<int32_t>(std::floor(f * static_cast<float>(kLastHour))), 0,
                      kLastHour);
}

bool isSimulatedMarketHour(uint64_t marketHour, uint64_t liveStartHour, int32_t t) {
    // How many hours t lies before the market hour: 0 for the newest, 719 for the oldest. A t
    // outside the history counts as its nearest end.
    const uint64_t back = static_cast<uint64_t>(kLastHour - std::clamp(t, 0, kLastHour));
    // An hour before the epoch lies before any live start.
    if (marketHour < back) return true;
    // With market hour 1000 and live start 500, t = 200 is hour 481 and simulated, while t = 219
    // is hour 500 and live. The check above keeps the unsigned subtraction from wrapping.
    return marketHour - back < liveStartHour;
}

void formatMarketChartReadout(uint64_t marketHour, int32_t t, uint16_t price, std::string* out) {
    out->clear();
    const uint64_t back = static_cast<uint64_t>(kLastHour - std::clamp(t, 0, kLastHour));
    // An hour before the epoch is shown as the epoch itself.
    const uint64_t hour = marketHour > back ? marketHour - back : 0;
    // A server hour past what the calendar can hold is shown at the last hour it can.
    constexpr uint64_t kLatestHour = 2000000000ull;  // about the year 230,000
    // The cap comes before the multiplication, so the product stays at or below 7.2e12 and cannot
    // overflow 64 bits.
    const time_t seconds = static_cast<time_t>(std::min(hour, kLatestHour) * 3600ull);
    std::tm utc{};
    char stamp[48];
    // If the time cannot be broken down, the stamp is left out and the price is still written.
    if (gmtime_r(&seconds, &utc) != nullptr) {
        // strftime returns 0 when the text does not fit and leaves the buffer unspecified, so only
        // the returned length is appended.
        const size_t n = std::strftime(stamp, sizeof(stamp), kReadoutTime, &utc);
        out->append(stamp, n);
    }
    out->append(kReadoutGap);
    appendHundredths(price, out);
    out->append(kBurstUnit);
}

void drawMarketPriceChart(GameClient* client, const RectFraction& fraction, int32_t resource,
                          bool detailed) {
    if (!client->marketStatePresent) return;
    const UiRect r = marketFractionRect(client, fraction);
    const MarketChartScale s = marketChartScale(client, resource);
    const float range = static_cast<float>(s.range);
    const float low = static_cast<float>(s.low);
    // Screen y grows downwards, hence the 1 minus. With low 8000 and range 2000, a price of 9500
    // lies a quarter of the height below the top edge.
    const auto pointAt = [&](int32_t t) {
        const float p = static_cast<float>(marketHistoryPrice(client, resource, t));
        return Vec2{r.x + r.width * static_cast<float>(t) / static_cast<float>(kLastHour),
                    r.y + (1.0f - (p - low) / range) * r.height};
    };

    if (detailed)
        for (int32_t k = 0; k < kGridLines; ++k) {
            // Dividing by one less than the count puts the first line on the top edge and the last
            // on the bottom edge, a quarter of the height apart.
            const float y = r.y + r.height * static_cast<float>(k) / (kGridLines - 1);
            drawLine2D(client, {r.x, y}, {r.x + r.width, y}, kGridLineWidth, kGridColour);
        }

    // On the overlay, whose queue keeps its capacity and whose flush keeps its pixels: the 719
    // segments of five charts allocate nothing and an unchanged chart is not drawn again.
    const uint64_t hourNow = marketHour(client);
    const uint64_t liveStart = marketLiveStartHour(client);
    const float width = detailed ? kDetailedLineWidth : kSparklineWidth;
    Vec2 from = pointAt(0);
    for (int32_t t = 1; t <= kLastHour; ++t) {
        const Vec2 to = pointAt(t);
        // A segment takes the colour of its later hour, so the one that leads from the last
        // simulated hour to the first live hour is drawn as live.
        drawLine2D(client, from, to, width,
                   isSimulatedMarketHour(hourNow, liveStart, t) ? kSimulatedColour : kLiveColour);
        from = to;
    }
    // A sparkline ends here; the labels and the pointer handling belong to the detailed chart.
    if (!detailed) return;

    ChartTexts& texts = chartTexts();
    const UiRect box = letterboxRect(client);
    // The range labels follow the chart's own place, unlike the readout and axis boxes, which are
    // fixed.
    const RectFraction lowBox{fraction.x, fraction.y + fraction.height + kLabelGap,
                              fraction.width / 2.0f, kLabelHeight};
    const RectFraction highBox{fraction.x + fraction.width / 2.0f, lowBox.y, fraction.width / 2.0f,
                               kLabelHeight};
    texts.low.assign(kLowPrefix);
    appendHundredths(s.low, &texts.low);
    texts.high.assign(kHighPrefix);
    appendHundredths(s.high, &texts.high);
    queueLabel(client, texts.low, subRect(box, lowBox), TextAlign::Leading, kRangeLabelColour);
    queueLabel(client, texts.high, subRect(box, highBox), TextAlign::Trailing, kRangeLabelColour);

    if (pointerIn(client, r)) {
        const int32_t t = marketChartHourAt(r.x, r.width, static_cast<float>(client->mouseX));
        // The marker stands at the hour that was found, not at the pointer, so it meets the curve
        // at the point whose price the readout gives.
        const float x = r.x + r.width * static_cast<float>(t) / static_cast<float>(kLastHour);
        drawLine2D(client, {x, r.y}, {x, r.y + r.height}, kMarkerWidth, kMarkerColour);
        formatMarketChartReadout(hourNow, t, marketHistoryPrice(client, resource, t),
                                 &texts.readout);
        queueLabel(client, texts.readout, subRect(box, kReadoutBox), TextAlign::Leading,
                   kMarkerColour);
    } else {
        queueLabel(client, kOldestText, subRect(box, kOldestBox), TextAlign::Leading, kAxisColour);
        queueLabel(client, kNewestText, subRect(box, kNewestBox), TextAlign::Trailing, kAxisColour);
    }
}

}  // namespace halcyra
