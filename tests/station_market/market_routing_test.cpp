// The main window's messages at the trading outpost: a press and the release over the same
// control run it, a lost focus forgets the press, and typed characters reach only the field
// with the keyboard, each field taking only its own characters.
#include <gtest/gtest.h>

#include <string>

#include "platform/window/window.h"
#include "shell/main_loop.h"
#include "shell/window_proc.h"
#include "station/market/market_layout.h"
#include "tests/station_market/market_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

struct MarketRouting : MarketClient {
    void SetUp() override {
        MarketClient::SetUp();
        activeClient = &client;
    }
    void TearDown() override {
        activeClient = nullptr;
        MarketClient::TearDown();
    }
    void mouse(uint32_t message, int32_t code) {
        mainWindowProc(
            nullptr, message, 0,
            platform::makePointParam(static_cast<int>(midX(code)), static_cast<int>(midY(code))));
    }
    void type(const std::string& text) {
        for (const char ch : text)
            mainWindowProc(nullptr, platform::WM_CHAR, static_cast<uintptr_t>(ch), 0);
    }
};

TEST_F(MarketRouting, AClickActsOnlyWhenReleasedOverThePressedControl) {
    using namespace platform;
    struct Case {
        const char* name;
        int32_t press;
        int32_t release;
        bool focusLost;
        int32_t tab;
    };
    const Case cases[] = {
        {"MY CARGO pressed and released", 3, 3, false, 3},
        {"MY CARGO pressed, released on STATION SHOP", 3, 4, false, 0},
        {"MY CARGO pressed, the focus lost before the release", 3, 3, true, 0},
    };
    for (const Case& c : cases) {
        client.marketTab = 0;
        mouse(WM_LBUTTONDOWN, c.press);
        EXPECT_EQ(client.marketPressedControl, c.press) << c.name;
        if (c.focusLost) mainWindowProc(nullptr, WM_KILLFOCUS, 0, 0);
        mouse(WM_LBUTTONUP, c.release);
        EXPECT_EQ(client.marketPressedControl, -1) << c.name;
        EXPECT_EQ(client.marketTab, c.tab) << c.name;
    }
}

TEST_F(MarketRouting, EachFieldTakesItsOwnCharactersAndNothingIsTypedUnderConfirmTrade) {
    // The search takes any printable character and queries again after a pause.
    client.marketTab = 1;
    client.marketSearchField.focused = 1;
    client.marketListPage = 2;
    client.carriedItemsPage = 1;
    client.marketSelectedRow = 4;
    type("Rail 9!");
    EXPECT_EQ(client.marketSearchText, "Rail 9!");
    EXPECT_EQ(client.marketListPage, 0);
    EXPECT_EQ(client.carriedItemsPage, 0);
    EXPECT_EQ(client.marketSelectedRow, -1);
    EXPECT_FLOAT_EQ(client.marketRefreshTimer, 0.45f);
    type(std::string(60, 'x'));
    EXPECT_EQ(client.marketSearchText.size(), 47u);

    // The quantity and the asking price take digits and Backspace only, up to 6 and 10.
    struct Case {
        const char* name;
        int field;  // 2 quantity, 3 price
        const char* typed;
        const char* text;
    };
    const Case cases[] = {
        {"quantity digits", 2, "12a.3", "123"},
        {"quantity limit", 2, "12345678", "123456"},
        {"quantity backspace", 2, "99\b", "9"},
        {"price digits", 3, "1,000", "1000"},
        {"price limit", 3, "123456789012", "1234567890"},
    };
    for (const Case& c : cases) {
        client.marketSearchField.focused = 0;
        client.tradeQuantityField.focused = c.field == 2 ? 1 : 0;
        client.tradePriceField.focused = c.field == 3 ? 1 : 0;
        client.tradeQuantityText.clear();
        client.tradePriceText.clear();
        type(c.typed);
        EXPECT_EQ(c.field == 2 ? client.tradeQuantityText : client.tradePriceText, c.text)
            << c.name;
    }

    client.tradeOrderOpen = 1;
    client.tradePriceText = "5";
    type("7");
    EXPECT_EQ(client.tradePriceText, "5") << "CONFIRM TRADE takes no typing";
}

}  // namespace
}  // namespace halcyra
