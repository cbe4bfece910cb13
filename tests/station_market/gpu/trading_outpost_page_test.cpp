// The TRADING OUTPOST screen drawn at 1280 x 720 and stacked into trading_outpost_page.png for
// people to look at: the RESOURCES tab drawn by the frame (with the docked command bar) with a
// full 30-day chart, simulated then live, and the pointer over it; the same before the first
// snapshot; the CONFIRM TRADE dialog with the longest question; and the type list open in its
// three columns. Beside it, what the chart must get right: its scale, its hours and its readout,
// and an unchanged screen that allocates nothing once warm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render/frame_composer.h"
#include "render/pictures/geometry_batch.h"
#include "station/market/market_layout.h"
#include "station/market/market_selection.h"
#include "station/market/price_chart.h"
#include "station/market/trading_outpost_screen.h"
#include "tests/station_market/gpu/market_page_fixture.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/queued_texts.h"

namespace halcyra {
namespace {

constexpr int kWidth = testing::kMarketPageWidth;
constexpr int kHeight = testing::kMarketPageHeight;
constexpr uint64_t kHourNow = 492000;  // Feb 16 00:00 UTC of 2026
constexpr std::string_view kTuningQuestion =
    "Buy Qirk's Graveyard 1.1869 THz tuning for 1 Burst? One physical copy is delivered to "
    "Cargo. Learn it to unlock travel.";

class TradingOutpostPage : public testing::MarketPageTest {
protected:
    // Four resources with a month of prices: a slow wave with a daily ripple, live for the last
    // 300 hours.
    void fillMarket() {
        testing::MarketSnapshotWriter w = snapshot();
        w.present(4, kHourNow, kHourNow - 300);
        const uint16_t base[4] = {1250, 4780, 9120, 2290};
        const uint32_t stock[4] = {1840000, 245000, 0, 96500};
        for (int r = 0; r < 4; ++r) {
            for (int t = 0; t < kMarketHistoryHours; ++t) {
                const double wave = std::sin(t / 97.0 + r) * 0.22 + std::sin(t / 3.8) * 0.04;
                w.history(r, t, static_cast<uint16_t>(base[r] * (1.0 + wave)));
            }
            w.resource(r, stock[r], marketHistoryPrice(&client_, r, kMarketHistoryHours - 1));
        }
    }
    void drawOutpost() { drawTradingOutpost(&client_); }
};

TEST_F(TradingOutpostPage, DrawsTheResourcesTabTheDialogAndTheList) {
    std::vector<uint8_t> page;
    page.reserve(4 * kFrameBytes);

    // 0: drawn by the frame, the command bar under it: IRIDIUM selected, a buy of 1000 units,
    // the pointer on the chart's live part.
    fillMarket();
    client_.tradeResource = 1;
    client_.marketStatusText = "ORDER FILLED - 1,000 Iridium bought";
    const UiRect chart = marketFractionRect(&client_, kMarketDetailedChart);
    testing::pointMouseInto(&client_, chart, 0.8f, 0.5f);
    client_.tracePasses = 1;
    client_.passTrace.reserve(64);
    clear(0.0f, 0.0f, 0.0f);
    drawFrame(&client_, false);
    const auto traced = [&](std::string_view pass) {
        // By text: a literal need not be the same pointer in every translation unit.
        return std::any_of(client_.passTrace.begin(), client_.passTrace.end(),
                           [&](const char* p) { return std::string_view(p) == pass; });
    };
    EXPECT_TRUE(traced("tradingOutpost")) << "docked at the outpost the frame draws its screen";
    for (const char* under : {"ships", "hud", "scope"})
        EXPECT_FALSE(traced(under)) << under << " would be painted over by the screen";
    appendFrame(page);
    client_.tracePasses = 0;

    // 1: before the first snapshot: "--", LOCAL, no chart, REVIEW ORDER disabled.
    client_.marketStatePresent = 0;
    client_.marketStatusText = "CONNECTING TO LOCAL MARKET";
    client_.mouseX = -100;
    drawOutpost();
    EXPECT_TRUE(testing::queuesText(client_.textOverlay, "--"));
    EXPECT_TRUE(testing::queuesText(client_.textOverlay, "LOCAL  \xC2\xB7  INDEPENDENT MARKET"));
    EXPECT_TRUE(testing::queuesText(client_.textOverlay, "CONNECTING TO LOCAL MARKET"));
    EXPECT_FALSE(testing::queuedText(client_.textOverlay, "30 DAYS AGO"))
        << "nothing of the chart without a snapshot";
    client_.textOverlay.clear();
    client_.geometryBatch.clear();
    captureOverBackground([&] { drawOutpost(); }, page);

    // 2: STATION SHOP's review open: the longest question the dialog asks, CONFIRM under the
    // pointer while an earlier query is answered.
    fillMarket();
    client_.marketTab = kMarketTabStationShop;
    client_.currentZoneKind = 0;
    client_.marketSelectedRow = 0;
    client_.tradeOrderOpen = 1;
    client_.tradeConfirmText.assign(kTuningQuestion);
    client_.pendingMarketRequestId = 7;
    testing::pointMouseInto(&client_, marketControlRect(&client_, kMarketConfirm));
    captureOverBackground([&] { drawOutpost(); }, page);

    // 3: the type list open over PLAYER MARKET, the pointer on an option.
    client_.tradeOrderOpen = 0;
    client_.pendingMarketRequestId = 0;
    client_.marketTab = kMarketTabPlayerMarket;
    client_.marketDropdown = kMarketDropdownType;
    testing::pointMouseInto(&client_, marketControlRect(&client_, kMarketFirstOption + 24));
    captureOverBackground([&] { drawOutpost(); }, page);

    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(savePage(TRADING_OUTPOST_PAGE, page));
}

// The plain chart of a history in a chart's rectangle over black: where its line lies.
struct LitRows {
    int top = kHeight, bottom = -1;
};

TEST_F(TradingOutpostPage, TheChartScalesBetweenItsLowAndHigh) {
    const struct {
        const char* name;
        uint16_t oldest, newest;  // prices from the oldest to the newest hour, in a straight line
        const char* low;
        const char* high;
        float lowest, highest;  // where the line's ends lie, as fractions of the height up
    } cases[] = {
        {"a flat history lies on the bottom edge", 4321, 4321, "LOW  43.21", "HIGH  43.21", 0.0f,
         0.0f},
        {"a flat zero history as well", 0, 0, "LOW  0.00", "HIGH  0.00", 0.0f, 0.0f},
        {"prices all above 100.00 still start the scale at 100.00", 15000, 20000, "LOW  100.00",
         "HIGH  200.00", 0.5f, 1.0f},
        {"a one-hundredth step is a range of 1", 700, 701, "LOW  7.00", "HIGH  7.01", 0.0f, 1.0f},
    };
    const UiRect r = marketFractionRect(&client_, kMarketDetailedChart);
    const float bottom = r.y + r.height;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::MarketSnapshotWriter w = snapshot();
        w.present(0, kHourNow, 0);
        for (int t = 0; t < kMarketHistoryHours; ++t)
            w.history(0, t,
                      static_cast<uint16_t>(c.oldest +
                                            (c.newest - c.oldest) * t / (kMarketHistoryHours - 1)));

        clear(0.0f, 0.0f, 0.0f);
        client_.mouseX = -100;
        drawMarketPriceChart(&client_, kMarketDetailedChart, 0, true);
        EXPECT_TRUE(testing::queuesText(client_.textOverlay, c.low));
        EXPECT_TRUE(testing::queuesText(client_.textOverlay, c.high));
        client_.textOverlay.clear();
        client_.geometryBatch.clear();

        // The line alone, without the grid, to find where it lies.
        clear(0.0f, 0.0f, 0.0f);
        drawMarketPriceChart(&client_, kMarketDetailedChart, 0, false);
        flushAllLayers(&client_);
        std::vector<uint8_t> frame;
        appendFrame(frame);
        LitRows lit;
        for (int y = 0; y < kHeight; ++y)
            for (int x = static_cast<int>(r.x) - 2; x < static_cast<int>(r.x + r.width) + 2; ++x)
                if (pixelOf(frame, 0, static_cast<float>(x), static_cast<float>(y))[1] > 60) {
                    lit.top = std::min(lit.top, y);
                    lit.bottom = std::max(lit.bottom, y);
                }
        ASSERT_GE(lit.bottom, 0) << "the line is drawn";
        EXPECT_NEAR(lit.bottom, bottom - c.lowest * r.height, 2.0f);
        EXPECT_NEAR(lit.top, bottom - c.highest * r.height, 2.0f);
    }
}

TEST_F(TradingOutpostPage, HoursBeforeTheLiveStartAreSimulated) {
    const struct {
        const char* name;
        uint64_t hour, liveStart;
        int32_t t;
        bool simulated;
    } cases[] = {
        {"the newest hour is the market hour", 1000, 1000, 719, false},
        {"one hour older than the live start", 1000, 1000, 718, true},
        {"a live start in the future", 1000, 1001, 719, true},
        {"everything live since long ago", 1000, 0, 0, false},
        {"an hour before the epoch", 100, 0, 0, true},
        {"a market hour at the top of the range", UINT64_MAX, UINT64_MAX - 719, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isSimulatedMarketHour(c.hour, c.liveStart, c.t), c.simulated);
    }
}

TEST_F(TradingOutpostPage, TheReadoutNamesTheHoveredHourAndItsPrice) {
    const struct {
        const char* name;
        uint64_t hour;
        int32_t t;
        uint16_t price;
        const char* text;
    } cases[] = {
        {"the newest hour", kHourNow, 719, 4780, "Feb 16  00:00 UTC   47.80 Burst"},
        {"the oldest hour, 719 hours back", kHourNow, 0, 5, "Jan 17  01:00 UTC   0.05 Burst"},
        {"the highest price", kHourNow, 360, 65535, "Feb 01  01:00 UTC   655.35 Burst"},
        {"a market hour younger than the history", 10, 0, 100, "Jan 01  00:00 UTC   1.00 Burst"},
    };
    std::string text;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        formatMarketChartReadout(c.hour, c.t, c.price, &text);
        EXPECT_EQ(text, c.text);
    }

    // Under the pointer: the hour at the pointer's x, the left edge the oldest.
    const UiRect r = marketFractionRect(&client_, kMarketDetailedChart);
    EXPECT_EQ(marketChartHourAt(r.x, r.width, r.x), 0);
    EXPECT_EQ(marketChartHourAt(r.x, r.width, r.x + r.width), 719);
    EXPECT_EQ(marketChartHourAt(r.x, r.width, r.x - 50.0f), 0);
    EXPECT_EQ(marketChartHourAt(r.x, r.width, r.x + r.width / 2.0f), 359);

    fillMarket();
    testing::pointMouseAt(&client_, {r.x, r.y + r.height / 2.0f});
    drawMarketPriceChart(&client_, kMarketDetailedChart, 1, true);
    formatMarketChartReadout(kHourNow, 0, marketHistoryPrice(&client_, 1, 0), &text);
    EXPECT_TRUE(testing::queuesText(client_.textOverlay, text));
    EXPECT_FALSE(testing::queuedText(client_.textOverlay, "30 DAYS AGO"))
        << "the readout takes the axis labels' place";
    client_.textOverlay.clear();
    client_.geometryBatch.clear();
}

TEST_F(TradingOutpostPage, TheListsNameTheirOptions) {
    const struct {
        int32_t dropdown, n;
        const char* label;
    } cases[] = {
        {kMarketDropdownType, 0, "ALL COMPONENT TYPES"},
        {kMarketDropdownType, 1, "WARP DRIVE"},
        {kMarketDropdownType, 28, "MAGNETIC MINE DEPLOYER"},
        {kMarketDropdownType, 54, "FREQUENCY TUNING"},
        {kMarketDropdownType, 55, ""},
        {kMarketDropdownRarity, 0, "ALL RARITIES"},
        {kMarketDropdownRarity, 1, "MEDIOCRE"},
        {kMarketDropdownRarity, 11, "TRANSCENDENT"},
        {kMarketDropdownRarity, 12, ""},
        {kMarketDropdownSort, 0, "Newest first"},
        {kMarketDropdownSort, 4, "Rarity: high to low"},
        {kMarketDropdownSort, 5, ""},
        {kMarketDropdownNone, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(marketDropdownOptionLabel(c.dropdown, c.n), c.label)
            << "list " << c.dropdown << " option " << c.n;
    }
    for (int32_t n = 1; n < marketDropdownOptionCount(kMarketDropdownType); ++n)
        EXPECT_FALSE(marketDropdownOptionLabel(kMarketDropdownType, n).empty()) << n;
}

// Once warm, an unchanged screen allocates nothing in any of its states.
TEST_F(TradingOutpostPage, AnUnchangedScreenAllocatesNothing) {
    fillMarket();
    const struct {
        const char* state;
        int32_t tab, dropdown;
        uint8_t dialog;
        RectFraction pointer;
    } cases[] = {
        {"the chart hovered", kMarketTabResources, 0, 0, kMarketDetailedChart},
        {"a preset hovered", kMarketTabResources, 0, 0, {0.8f, 0.52f, 0.01f, 0.01f}},
        {"the sort list open", kMarketTabPlayerMarket, kMarketDropdownSort, 0,
         tradeListRowRect(kMarketDropdownSort, 2)},
        {"the dialog open", kMarketTabResources, 0, 1, {0.52f, 0.6f, 0.01f, 0.01f}},
    };
    client_.tradeConfirmText = "Buy 1,000 Iridium for 62,140 Burst?";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        client_.marketTab = c.tab;
        client_.marketDropdown = c.dropdown;
        client_.tradeOrderOpen = c.dialog;
        testing::pointMouseInto(&client_, marketFractionRect(&client_, c.pointer));
        EXPECT_EQ(testing::allocationsOnceWarm([&] {
                      client_.clientClock += 1.0f / 60.0f;
                      drawOverBackground([&] { drawOutpost(); });
                  }),
                  0);
    }
}

}  // namespace
}  // namespace halcyra
