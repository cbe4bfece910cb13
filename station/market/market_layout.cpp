/*
 * Places the market screen's controls and finds which one lies under a point.
 * marketControlFraction maps a control code to a rectangle in fractions of the letterbox, and
 * marketControlRect and the hit test both start from it, so a control is pressed where its
 * rectangle says it is. Option codes are shared by the three dropdown lists, so their rectangles
 * also depend on which list is open. marketPanelHitTest works from the top layer down: the order
 * confirmation, then an open list, then the controls of the current tab.
 */
#include "station/market/market_layout.h"

#include <array>

#include "client/game_client.h"
#include "render/ui/ui_layout.h"

namespace halcyra {

namespace {

// The options of the three lists and the rows of a column.
constexpr int32_t kTypeOptions = 55;
constexpr int32_t kRarityOptions = 12;
constexpr int32_t kSortOptions = 5;
// The 55 type options fill three columns of 19, 19 and 17. The rarity and sort lists have 12 and 5
// options and so fit in one column of 12.
constexpr int32_t kTypeRowsPerColumn = 19;
constexpr int32_t kOtherRowsPerColumn = 12;
constexpr float kOptionX = 0.31f;
constexpr float kOptionColumnStep = 0.22f;
constexpr float kOptionY = 0.319f;
constexpr float kOptionRowStep = 0.033f;
constexpr float kTypeOptionWidth = 0.217f;
// Wider than the column step, which works only while these lists keep to one column. A thirteenth
// rarity option would start a second column overlapping the first.
constexpr float kOtherOptionWidth = 0.355f;
constexpr float kOptionHeight = 0.032f;

// Controls laid out in a row or a grid: the first one's rectangle and the step to the next.
constexpr RectFraction kTab{0.025f, 0.135f, 0.178f, 0.055f};
constexpr float kTabStep = 0.19f;
constexpr RectFraction kResourceBox{0.025f, 0.23f, 0.27f, 0.14f};
constexpr float kResourceStep = 0.155f;
constexpr RectFraction kPreset{0.795f, 0.51f, 0.053f, 0.045f};
constexpr float kPresetStep = 0.056f;
constexpr RectFraction kCard{0.025f, 0.365f, 0.153f, 0.156f};
constexpr float kCardColumnStep = 0.163f;
constexpr float kCardRowStep = 0.172f;
// The fourth column ends at 0.025 + 3 * 0.163 + 0.153 = 0.667, left of the action buttons that
// start at 0.705.
constexpr int32_t kCardColumns = 4;

constexpr RectFraction kBuy{0.795f, 0.305f, 0.078f, 0.055f};
constexpr RectFraction kSell{0.88f, 0.305f, 0.08f, 0.055f};
constexpr RectFraction kReviewOrder{0.795f, 0.745f, 0.165f, 0.065f};
// In the order type, rarity, sort, because runControl derives the list to open from the button's
// position here.
constexpr std::array<RectFraction, 3> kDropdownButtons = {{
    {0.31f, 0.255f, 0.18f, 0.055f},
    {0.5f, 0.255f, 0.165f, 0.055f},
    {0.68f, 0.255f, 0.17f, 0.055f},
}};
constexpr RectFraction kRefresh{0.865f, 0.255f, 0.11f, 0.055f};
constexpr RectFraction kPageBack{0.46f, 0.32f, 0.032f, 0.033f};
constexpr RectFraction kPageForward{0.628f, 0.32f, 0.032f, 0.033f};
constexpr RectFraction kAction{0.705f, 0.818f, 0.255f, 0.052f};
constexpr RectFraction kSellToShop{0.705f, 0.883f, 0.255f, 0.05f};
constexpr RectFraction kConfirm{0.515f, 0.59f, 0.215f, 0.058f};
constexpr RectFraction kCancel{0.27f, 0.59f, 0.215f, 0.058f};

RectFraction stepped(RectFraction first, float dx, float dy) {
    return {first.x + dx, first.y + dy, first.width, first.height};
}

// A code without a rectangle (37 among 30-36, -1, 199) covers nothing, not the letterbox corner
// its empty rectangle sits on.
bool inside(const GameClient* client, int32_t code, int32_t dropdown, float x, float y) {
    const RectFraction f = marketControlFraction(code, dropdown);
    // Written as a negated comparison so that a size that is not a number is refused as well.
    if (!(f.width > 0.0f) || !(f.height > 0.0f)) return false;
    return rectContains(marketFractionRect(client, f), x, y);
}

// The first code of [first, first + count) under the point, or -1.
int32_t firstHit(const GameClient* client, int32_t first, int32_t count, float x, float y) {
    // Codes in the range that have no rectangle are passed over by inside, so a range may contain
    // gaps. No dropdown is passed, so option codes never match here.
    for (int32_t code = first; code < first + count; ++code)
        if (inside(client, code, kMarketDropdownNone, x, y)) return code;
    return kMarketNothing;
}

}  // namespace

int32_t marketDropdownOptionCount(int32_t dropdown) {
    switch (dropdown) {
        case kMarketDropdownType:
            return kTypeOptions;
        case kMarketDropdownRarity:
            return kRarityOptions;
        case kMarketDropdownSort:
            return kSortOptions;
        // Zero options when no list is open, which leaves the option codes without rectangles.
        default:
            return 0;
    }
}

int32_t marketDropdownRowsPerColumn(int32_t dropdown) {
    return dropdown == kMarketDropdownType ? kTypeRowsPerColumn : kOtherRowsPerColumn;
}

// Options run down a column before starting the next. Type option 40 is column 40 / 19 = 2 and row
// 40 % 19 = 2, so it sits at x 0.31 + 0.44 = 0.75 and y 0.319 + 0.066 = 0.385.
RectFraction tradeListRowRect(int32_t dropdown, int32_t n) {
    const int32_t rows = marketDropdownRowsPerColumn(dropdown);
    const int32_t column = n / rows;
    const int32_t row = n % rows;
    return {kOptionX + kOptionColumnStep * static_cast<float>(column),
            kOptionY + kOptionRowStep * static_cast<float>(row),
            dropdown == kMarketDropdownType ? kTypeOptionWidth : kOtherOptionWidth, kOptionHeight};
}

// The dropdown matters only for option codes; other codes give the same rectangle whatever is
// passed. Unknown codes, and options past the end of the open list, give an empty rectangle.
RectFraction marketControlFraction(int32_t code, int32_t dropdown) {
    if (code >= kMarketFirstTab && code < kMarketFirstTab + kMarketTabCount)
        return stepped(kTab, kTabStep * static_cast<float>(code - kMarketFirstTab), 0.0f);
    if (code >= kMarketFirstResource && code < kMarketFirstResource + kMarketResourceCount)
        return stepped(kResourceBox, 0.0f,
                       kResourceStep * static_cast<float>(code - kMarketFirstResource));
    if (code >= kMarketFirstPreset && code < kMarketFirstPreset + kMarketPresetCount)
        return stepped(kPreset, kPresetStep * static_cast<float>(code - kMarketFirstPreset), 0.0f);
    if (code >= kMarketFirstDropdownButton &&
        code < kMarketFirstDropdownButton + kMarketDropdownButtonCount)
        return kDropdownButtons[static_cast<size_t>(code - kMarketFirstDropdownButton)];
    if (code >= kMarketFirstCard && code < kMarketFirstCard + kMarketCardCount) {
        // Cards run across a row before the next one starts: card 6 is column 2, row 1, at x 0.025
        // + 0.326 = 0.351 and y 0.365 + 0.172 = 0.537.
        const int32_t i = code - kMarketFirstCard;
        return stepped(kCard, kCardColumnStep * static_cast<float>(i % kCardColumns),
                       kCardRowStep * static_cast<float>(i / kCardColumns));
    }
    if (code >= kMarketFirstOption &&
        code < kMarketFirstOption + marketDropdownOptionCount(dropdown))
        return tradeListRowRect(dropdown, code - kMarketFirstOption);
    switch (code) {
        case kMarketBuy:
            return kBuy;
        case kMarketSell:
            return kSell;
        case kMarketReviewOrder:
            return kReviewOrder;
        case kMarketRefresh:
            return kRefresh;
        case kMarketPageBack:
            return kPageBack;
        case kMarketPageForward:
            return kPageForward;
        case kMarketAction:
            return kAction;
        case kMarketSellToShop:
            return kSellToShop;
        case kMarketConfirm:
            return kConfirm;
        case kMarketCancel:
            return kCancel;
        default:
            return {0.0f, 0.0f, 0.0f, 0.0f};
    }
}

UiRect marketFractionRect(const GameClient* client, const RectFraction& fraction) {
    return subRect(letterboxRect(client), fraction);
}

// Uses the list open at this moment, so an option's rectangle is empty once its list has closed.
UiRect marketControlRect(const GameClient* client, int32_t code) {
    return marketFractionRect(client, marketControlFraction(code, client->marketDropdown));
}

int32_t marketPanelHitTest(const GameClient* client, float x, float y) {
    // While the confirmation is open it takes the whole screen: a point off its two buttons hits
    // nothing, not the controls beneath.
    if (client->tradeOrderOpen) {
        if (inside(client, kMarketConfirm, kMarketDropdownNone, x, y)) return kMarketConfirm;
        if (inside(client, kMarketCancel, kMarketDropdownNone, x, y)) return kMarketCancel;
        return kMarketNothing;
    }
    const int32_t dropdown = client->marketDropdown;
    if (dropdown != kMarketDropdownNone) {
        for (int32_t n = 0; n < marketDropdownOptionCount(dropdown); ++n)
            if (inside(client, kMarketFirstOption + n, dropdown, x, y))
                return kMarketFirstOption + n;
        // Any other point counts as outside, even the thin gaps between options, and running that
        // code closes the list. Controls under an open list therefore need a second press.
        return kMarketOutsideDropdown;
    }
    if (client->marketTab == kMarketTabMyCargo &&
        inside(client, kMarketSellToShop, kMarketDropdownNone, x, y))
        return kMarketSellToShop;
    if (const int32_t tab = firstHit(client, kMarketFirstTab, kMarketTabCount, x, y);
        tab != kMarketNothing)
        return tab;
    // Tabs other than the resource one share the filter row, page buttons and card grid.
    if (client->marketTab != kMarketTabResources) {
        // The + 1 makes the range include kMarketAction itself.
        if (const int32_t code = firstHit(client, kMarketFirstDropdownButton,
                                          kMarketAction - kMarketFirstDropdownButton + 1, x, y);
            code != kMarketNothing)
            return code;
        return firstHit(client, kMarketFirstCard, kMarketCardCount, x, y);
    }
    // The resource tab has no cards or filters; its resource boxes, order buttons and quantity
    // presets are tested only here.
    if (const int32_t code = firstHit(client, kMarketFirstResource, kMarketResourceCount, x, y);
        code != kMarketNothing)
        return code;
    for (const int32_t code : {kMarketBuy, kMarketSell, kMarketReviewOrder})
        if (inside(client, code, kMarketDropdownNone, x, y)) return code;
    return firstHit(client, kMarketFirstPreset, kMarketPresetCount, x, y);
}

}  // namespace halcyra
