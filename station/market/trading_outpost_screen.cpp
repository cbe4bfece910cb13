/*
 * Draws the whole trading outpost screen from the client's state, back to front: the shell with
 * title, balance, cargo and tabs, then the resource panel or the component panel, then the status
 * line, an open list and the trade confirmation. Most calls only queue shapes and text, so the
 * layers are flushed wherever something must cover what came before. The overlay's upper-case flag
 * is saved at the start, turned off for the screen's own texts, lent back to the component panel
 * and restored at the end. The button, panel box and list label functions at the end are shared
 * with that panel, so both look and react alike.
 */
#include "station/market/trading_outpost_screen.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "client/game_client.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/button_widget.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "render/world/world_scene.h"
#include "rules/cargo_rules.h"
#include "rules/fitting_rules.h"
#include "rules/frequency_layers.h"
#include "rules/item_kinds.h"
#include "rules/item_rolls.h"
#include "rules/number_format.h"
#include "sim/station_steps/cargo_capacity.h"
#include "station/market/market_input.h"
#include "station/market/market_layout.h"
#include "station/market/market_selection.h"
#include "station/market/player_market_screen.h"
#include "station/market/price_chart.h"

namespace halcyra {

namespace {

constexpr Color kBackdrop{0.015f, 0.02f, 0.03f, 1.0f};
constexpr Color kPanelFill{0.004f, 0.012f, 0.027f, 0.9f};
constexpr Color kGold{1.0f, 0.62f, 0.18f, 1.0f};
constexpr Color kInfo{0.58f, 0.88f, 0.92f, 1.0f};
constexpr Color kDim{0.35f, 0.58f, 0.68f, 1.0f};
constexpr Color kBright{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kSelectedCyan{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kPanelLine{0.45f, 0.72f, 0.82f, 1.0f};
constexpr Color kDialogDim{0.0f, 0.0f, 0.0f, 0.78f};
constexpr float kLineReference = 900.0f;    // a box's top line is the letterbox height over this
constexpr float kOptionReference = 720.0f;  // list options' text scale: letterbox height over this

// Shell.
constexpr RectFraction kScreenFrame{0.0125f, 0.0125f, 0.975f, 0.975f};
constexpr Vec2 kOutpostImageCentre{0.049f, 0.065f};
constexpr float kOutpostImageHalf = 0.048f;  // of the letterbox height
constexpr RectFraction kTitle{0.09f, 0.025f, 0.5f, 0.046f};
constexpr RectFraction kSubtitle{0.09f, 0.078f, 0.5f, 0.03f};
constexpr RectFraction kBalance{0.66f, 0.028f, 0.315f, 0.04f};
constexpr RectFraction kCargoLine{0.66f, 0.078f, 0.315f, 0.03f};
constexpr RectFraction kStatusLine{0.32f, 0.948f, 0.65f, 0.032f};

// RESOURCES tab: the texts of resource box i step down by the boxes' step.
constexpr float kResourceStep = 0.155f;
// These are the places for box 0. Box 2's name, for example, lies at 0.236 + 2 * 0.155 = 0.546.
constexpr RectFraction kResourceName{0.037f, 0.236f, 0.245f, 0.036f};
constexpr RectFraction kResourcePrice{0.037f, 0.276f, 0.245f, 0.025f};
constexpr RectFraction kSparkline{0.037f, 0.314f, 0.245f, 0.043f};
constexpr RectFraction kChartName{0.335f, 0.25f, 0.405f, 0.045f};
constexpr RectFraction kChartHeading{0.335f, 0.31f, 0.405f, 0.03f};
constexpr RectFraction kChartLegend{0.335f, 0.35f, 0.405f, 0.03f};
constexpr RectFraction kOrderHeading{0.795f, 0.25f, 0.165f, 0.035f};
constexpr RectFraction kStockLine{0.795f, 0.58f, 0.165f, 0.03f};
constexpr RectFraction kAboardLine{0.795f, 0.62f, 0.165f, 0.03f};
constexpr RectFraction kOrderTotal{0.795f, 0.67f, 0.165f, 0.047f};
constexpr RectFraction kOrderNote{0.315f, 0.87f, 0.66f, 0.043f};
// Upper bound on the quantity used for the total shown: 300000 typed into the field is priced as
// 250000.
constexpr uint64_t kMaxOrderQuantity = 250000;

// Open list: its box from option 0's corner.
constexpr float kListMargin = 0.003f;
// The type list is laid out in columns and so needs a wider box than the other two.
constexpr float kTypeListWidth = 0.665f;
constexpr float kOtherListWidth = 0.361f;
// Height given to one option in the list's box; it has to suit the step that tradeListRowRect
// places the options by.
constexpr float kListRowStep = 0.033f;
constexpr float kListExtra = 0.006f;

// CONFIRM TRADE.
constexpr RectFraction kConfirmTitle{0.27f, 0.32f, 0.46f, 0.055f};
constexpr RectFraction kConfirmQuestion{0.27f, 0.4f, 0.46f, 0.13f};

constexpr std::string_view kTitleText = "TRADING OUTPOST";
constexpr std::string_view kLocalMarket = "LOCAL";
constexpr std::string_view kSubtitleEnd = "  \xC2\xB7  INDEPENDENT MARKET";
constexpr std::string_view kBurstSuffix = " BURST";
constexpr std::string_view kCargoStart = "SHIP CARGO  ";
constexpr std::string_view kCargoEnd = " CU";
// Indexed by tab, so the order must follow the tab numbers.
constexpr std::array<std::string_view, kMarketTabCount> kTabLabels = {
    "RESOURCES", "PLAYER MARKET", "MY LISTINGS", "MY CARGO", "STATION SHOP"};
constexpr std::string_view kNoPrice = "--";
constexpr std::string_view kUnitPriceEnd = " Burst \xC2\xB7 unit";
constexpr std::string_view kChartHeadingText = "30-DAY SELL PRICE HISTORY";
constexpr std::string_view kChartLegendText =
    "GRAY: SIMULATED BEFORE LAUNCH   \xC2\xB7   CYAN: LIVE";
constexpr std::string_view kOrderHeadingText = "RESOURCE ORDER";
constexpr std::string_view kBuyLabel = "BUY";
constexpr std::string_view kSellLabel = "SELL";
constexpr std::string_view kQuantityLabel = "QUANTITY";
constexpr std::array<std::string_view, kMarketPresetCount> kPresetLabels = {"100", "1000", "MAX"};
constexpr std::string_view kStockStart = "STOCK  ";
constexpr std::string_view kAboardStart = "ABOARD  ";
constexpr std::string_view kOrderNoteText =
    "Prices update hourly. Buy prices are 30% higher. Order totals round up to buy, down to "
    "sell.";
constexpr std::string_view kReviewOrderLabel = "REVIEW ORDER";
constexpr std::string_view kSellToShopStart = "SELL TO SHOP \xC2\xB7 ";
constexpr std::string_view kSellToShopEnd = " Burst";
constexpr std::string_view kNoBuyback = "NO NPC BUYBACK OFFER";
constexpr std::string_view kSynchronizing = "SYNCHRONIZING MARKET...";
constexpr std::string_view kConfirmTitleText = "CONFIRM TRADE";
constexpr std::string_view kConfirmLabel = "CONFIRM";
constexpr std::string_view kCancelLabel = "CANCEL";

// The lists' options.
constexpr std::string_view kAllTypes = "ALL COMPONENT TYPES";
constexpr int32_t kListedKinds = 54;  // item kinds 0-53
// Compared with the kind's name as a whole. If the name changes in the rules, this must change
// with it, or the long form appears in the list again.
constexpr std::string_view kMineDeployerName = "MAGNETIC FIELD MINE DEPLOYMENT UNIT";
constexpr std::string_view kMineDeployerShort = "MAGNETIC MINE DEPLOYER";
constexpr std::string_view kAllRarities = "ALL RARITIES";
// A quality of each rarity tier 0-10, for its name.
constexpr std::array<int, 11> kTierQualities = {35, 42, 49, 56, 63, 70, 77, 83, 89, 94, 98};
// Indexed by the sort value of the query template, which is also the option's place in the sort
// list, so reordering the names alone would mislabel the sorts.
constexpr std::array<std::string_view, 5> kSortNames = {"Newest first", "Price: low to high",
                                                        "Price: high to low", "Component type",
                                                        "Rarity: high to low"};

// Texts kept across frames so a steady screen composes them without allocating.
struct OutpostTexts {
    std::string subtitle;
    std::string balance;
    std::string cargo;
    // Scratch for one number at a time; its text is copied into a line's own string before the
    // next number is formatted.
    std::string number;
    // One buffer per resource box, so each box keeps its own text while the others are composed.
    std::array<std::string, kMarketResourceCount> prices;
    std::string stock;
    std::string aboard;
    std::string total;
    std::string sellToShop;
};
OutpostTexts& outpostTexts() {
    static OutpostTexts texts;
    return texts;
}

// Takes the rectangle by value, so the constant for box 0 stays as it is, and moves only its top.
RectFraction steppedDown(RectFraction f, int32_t i) {
    f.y += kResourceStep * static_cast<float>(i);
    return f;
}

float lineThickness(const GameClient* client) {
    // At a letterbox height of 1800 the line is 2 thick. At 600 it would be 0.67 and is raised to
    // 1 so that it does not fade away.
    return std::max(1.0f, letterboxRect(client).height / kLineReference);
}

void fill(GameClient* client, const UiRect& r, const Color& colour) {
    drawFilledRect(client, {r.x, r.y}, r.width, r.height, colour);
}

void text(GameClient* client, std::string_view s, const RectFraction& f, TextStyle style,
          const Color& colour, TextAlign align = TextAlign::Leading, bool wrap = false) {
    drawTextInRect(client, s, letterboxRect(client), f, style, colour, align, wrap);
}

std::array<uint32_t, 4> resourcesAboard(const GameClient* client) {
    // The raw amounts pass through the cap for the active ship class, so the cargo line counts the
    // capped amounts.
    return cappedResourceAmounts(std::span<const int32_t, 4>(client->resourceAmounts),
                                 client->activeShipClass);
}

// Draws what is queued so that what follows lies over it; the pictures drawn on the way (the
// cells' icons) leave blending off, and the dimming and boxes that follow blend.
void overLayersDrawn(GameClient* client) {
    // The queued layers go first and the batch with its states second, so whatever the layers
    // leave set is restored before the next fill.
    flushAllLayers(client);
    flushBatchAndRestore2DStates(client);
}

void drawShell(GameClient* client) {
    OutpostTexts& t = outpostTexts();
    // Whatever was queued before this screen is drawn now, so the backdrop covers it instead of
    // ending up beneath it.
    flushAllLayers(client);
    const UiRect box = letterboxRect(client);
    fill(client, box, kBackdrop);
    drawScreenFrame(client, subRect(box, kScreenFrame));
    // Taken from the height for both directions, which keeps the picture square in a wide
    // letterbox.
    const float half = kOutpostImageHalf * box.height;
    const Vec2 centre{box.x + kOutpostImageCentre.x * box.width,
                      box.y + kOutpostImageCentre.y * box.height};
    drawIconInRect(client, {centre.x - half, centre.y - half, 2.0f * half, 2.0f * half},
                   singlePicture(client, PicTradingOutpost));
    // The picture is drawn out and the 2D states are restored before the texts and buttons that
    // follow.
    flushBatchAndRestore2DStates(client);

    text(client, kTitleText, kTitle, TextStyle::Bold26, kGold);
    const uint8_t layer = marketLayerIndex(client);
    // Without a snapshot the layer index reads 0, which cannot be told from a real index, so the
    // snapshot's presence is tested as well. An index that is no layer also gives LOCAL, and the
    // table is not read with it.
    t.subtitle.assign(client->marketStatePresent && isFrequencyLayer(layer)
                          ? frequencyLayerTable[layer].name
                          : kLocalMarket);
    t.subtitle.append(kSubtitleEnd);
    text(client, t.subtitle, kSubtitle, TextStyle::Regular14, kInfo);

    formatThousands(client->network.burstBalance(), &t.balance);
    t.balance.append(kBurstSuffix);
    text(client, t.balance, kBalance, TextStyle::Bold26, kGold, TextAlign::Trailing);
    const std::array<uint32_t, 4> aboard = resourcesAboard(client);
    t.cargo.assign(kCargoStart);
    // A negative count would become a huge number in the unsigned cast, so it is raised to 0
    // first.
    appendDecimal(
        static_cast<uint64_t>(std::max<int64_t>(0, cargoUnitsUsed(client->cargoEntries, aboard))),
        &t.cargo);
    t.cargo.append(" / ");
    appendDecimal(static_cast<uint64_t>(std::max<int64_t>(0, freeCargoCapacityNow(client))),
                  &t.cargo);
    t.cargo.append(kCargoEnd);
    text(client, t.cargo, kCargoLine, TextStyle::Regular14, kInfo, TextAlign::Trailing);

    for (int32_t tab = 0; tab < kMarketTabCount; ++tab) {
        const int32_t code = kMarketFirstTab + tab;
        // The tabs are enabled at all times, and the current one is marked by the selected style.
        drawMarketButton(client, code, marketControlFraction(code, kMarketDropdownNone),
                         kTabLabels[static_cast<size_t>(tab)], true, tab == client->marketTab);
    }
}

void drawResourceBoxes(GameClient* client) {
    OutpostTexts& t = outpostTexts();
    for (int32_t i = 0; i < kMarketResourceCount; ++i) {
        // Compared without a clamp: a selection outside the boxes highlights none of them, while
        // the chart and order panels fall back to the nearest resource.
        const bool selected = i == client->tradeResource;
        // The box is filled first because the texts and the sparkline lie on top of it.
        drawMarketPanelBox(client, marketControlFraction(kMarketFirstResource + i, 0),
                           selected ? kSelectedCyan : kPanelLine);
        text(client, resourceName(i), steppedDown(kResourceName, i), TextStyle::Semibold18,
             selected ? kSelectedCyan : kBright);
        std::string& price = t.prices[static_cast<size_t>(i)];
        if (client->marketStatePresent) {
            price.clear();
            // Prices are held in hundredths, so 1234 is shown as 12.34.
            formatNumber(static_cast<double>(marketPrice(client, i)) / 100.0, 2, &price);
            price.append(kUnitPriceEnd);
        } else {
            price.assign(kNoPrice);
        }
        text(client, price, steppedDown(kResourcePrice, i), TextStyle::Regular14, kInfo);
        // Called without a check, since the chart itself draws nothing when there is no snapshot.
        drawMarketPriceChart(client, steppedDown(kSparkline, i), i, false);
    }
}

void drawChartPanel(GameClient* client) {
    // Keeps the name and the history lookup within the known resources if the selection is out of
    // range.
    const int32_t resource = std::clamp(client->tradeResource, 0, kMarketResourceCount - 1);
    text(client, resourceName(resource), kChartName, TextStyle::Bold26, kSelectedCyan);
    text(client, kChartHeadingText, kChartHeading, TextStyle::Semibold14, kInfo);
    text(client, kChartLegendText, kChartLegend, TextStyle::Regular14, kDim);
    drawMarketPriceChart(client, kMarketDetailedChart, resource, true);
}

void drawOrderPanel(GameClient* client) {
    OutpostTexts& t = outpostTexts();
    // Any value but 0 means buying. Exactly one of the two buttons below is drawn as selected.
    const bool buy = client->tradeBuyMode != 0;
    text(client, kOrderHeadingText, kOrderHeading, TextStyle::Semibold14, kBright);
    drawMarketButton(client, kMarketBuy, marketControlFraction(kMarketBuy, 0), kBuyLabel, true,
                     buy);
    drawMarketButton(client, kMarketSell, marketControlFraction(kMarketSell, 0), kSellLabel, true,
                     !buy);
    const UiRect field = marketFractionRect(client, kMarketQuantityField);
    drawTextField(client, field, kQuantityLabel, client->tradeQuantityText,
                  client->tradeQuantityField, pointerIn(client, field),
                  letterboxRect(client).height, {});
    for (int32_t i = 0; i < kMarketPresetCount; ++i) {
        const int32_t code = kMarketFirstPreset + i;
        // Whether a preset can be used is asked of the input side, so that what looks enabled
        // follows the same rule as what reacts.
        drawMarketButton(client, code, marketControlFraction(code, 0),
                         kPresetLabels[static_cast<size_t>(i)],
                         isMarketControlEnabled(client, code), false);
    }
    // Stock, units aboard, total and note need the snapshot and are left out without it. The
    // buttons and the quantity field are drawn either way.
    if (client->marketStatePresent) {
        const int32_t resource = std::clamp(client->tradeResource, 0, kMarketResourceCount - 1);
        // A text that is not a plain number parses to 0 and so gives a total of 0; larger values
        // stop at the maximum.
        const uint64_t q =
            std::min(parseMarketNumber(client->tradeQuantityText), kMaxOrderQuantity);
        // Ten units at 1234 hundredths come to 123.40. Buying adds 30 % to make 160.42, rounded up
        // to 161, and selling rounds down to 123.
        const uint64_t total = marketOrderTotal(q, marketPrice(client, resource), buy);
        t.stock.assign(kStockStart);
        formatThousands(marketStock(client, resource), &t.number);
        t.stock.append(t.number);
        text(client, t.stock, kStockLine, TextStyle::Regular14, kInfo);
        t.aboard.assign(kAboardStart);
        formatThousands(marketUnitsAboard(client, resource), &t.number);
        t.aboard.append(t.number);
        text(client, t.aboard, kAboardLine, TextStyle::Regular14, kInfo);
        formatThousands(total, &t.total);
        t.total.append(kBurstSuffix);
        text(client, t.total, kOrderTotal, TextStyle::Semibold18, kGold);
        // Wraps, because the note is too long to rely on a single line.
        text(client, kOrderNoteText, kOrderNote, TextStyle::Regular14, kDim, TextAlign::Leading,
             true);
    }
    drawMarketButton(client, kMarketReviewOrder, marketControlFraction(kMarketReviewOrder, 0),
                     kReviewOrderLabel, isMarketControlEnabled(client, kMarketReviewOrder), true);
}

void drawResourcePanel(GameClient* client) {
    drawResourceBoxes(client);
    // Both panel boxes are filled before their contents are drawn, or the fills would cover the
    // texts.
    drawMarketPanelBox(client, kMarketChartPanel, kPanelLine);
    drawMarketPanelBox(client, kMarketOrderPanel, kPanelLine);
    drawChartPanel(client);
    drawOrderPanel(client);
}

void drawSellToShop(GameClient* client) {
    OutpostTexts& t = outpostTexts();
    const ItemRecord item = selectedMarketItem(client);
    // Without a selected item the price is 0, and 0 stands for no offer.
    const uint32_t price = item.present != 0 ? npcBuybackPrice(item) : 0;
    std::string_view label = kNoBuyback;
    bool enabled = false;
    if (price > 0) {
        t.sellToShop.assign(kSellToShopStart);
        formatNumber(static_cast<double>(price), 0, &t.number);
        t.sellToShop.append(t.number);
        t.sellToShop.append(kSellToShopEnd);
        label = t.sellToShop;
        // Asked only when there is an offer, so without one the button stays disabled whatever the
        // input side would say.
        enabled = isMarketControlEnabled(client, kMarketSellToShop);
    }
    drawMarketButton(client, kMarketSellToShop, marketControlFraction(kMarketSellToShop, 0), label,
                     enabled, true);
}

void drawStatusLine(GameClient* client) {
    // While a request is in flight, its notice takes the place of the last status text, which is
    // kept and shows again afterwards unless it has been changed.
    if (marketRequestPending(client))
        text(client, kSynchronizing, kStatusLine, TextStyle::Regular14, kDim);
    else
        text(client, client->marketStatusText, kStatusLine, TextStyle::Regular14, kInfo);
}

void drawOpenList(GameClient* client) {
    const int32_t dropdown = client->marketDropdown;
    const int32_t count = marketDropdownOptionCount(dropdown);
    // A list without options draws nothing, not even its box.
    if (count == 0) return;
    // The panel's cards and texts are drawn out first, so the list's box covers them.
    overLayersDrawn(client);
    const RectFraction first = tradeListRowRect(dropdown, 0);
    const bool typeList = dropdown == kMarketDropdownType;
    // The box is as high as one column. The type list spreads its options over several columns,
    // while the others have a single one. Five options in one column give 5 * 0.033 + 0.006 =
    // 0.171.
    const int32_t rows = typeList ? marketDropdownRowsPerColumn(dropdown) : count;
    drawMarketPanelBox(
        client,
        {first.x - kListMargin, first.y - kListMargin, typeList ? kTypeListWidth : kOtherListWidth,
         kListRowStep * static_cast<float>(rows) + kListExtra},
        kPanelLine);
    // Option codes run on from the first, so code minus kMarketFirstOption is the option's number
    // in whichever list is open.
    for (int32_t n = 0; n < count; ++n)
        drawMarketButton(client, kMarketFirstOption + n, tradeListRowRect(dropdown, n),
                         marketDropdownOptionLabel(dropdown, n), true, false);
}

void drawConfirmTrade(GameClient* client) {
    // Flushed again, because an open list or the panel may still have queued parts that the
    // dimming has to cover.
    overLayersDrawn(client);
    const UiRect box = letterboxRect(client);
    // Dims the whole letterbox, so the screen behind stays visible but steps back; the dialog's
    // own fill comes on top.
    fill(client, box, kDialogDim);
    const UiRect dialog = subRect(box, kMarketConfirmBox);
    fill(client, dialog, kPanelFill);
    fill(client, {dialog.x, dialog.y, dialog.width, lineThickness(client)}, kGold);
    text(client, kConfirmTitleText, kConfirmTitle, TextStyle::Bold26, kGold);
    // The question is shown as the client holds it and wraps within its box, since its length
    // varies.
    text(client, client->tradeConfirmText, kConfirmQuestion, TextStyle::Regular16, kBright,
         TextAlign::Leading, true);
    drawMarketButton(client, kMarketConfirm, marketControlFraction(kMarketConfirm, 0),
                     kConfirmLabel, isMarketControlEnabled(client, kMarketConfirm), true);
    // Cancelling stays enabled even when confirming is not, so the dialog can be left.
    drawMarketButton(client, kMarketCancel, marketControlFraction(kMarketCancel, 0), kCancelLabel,
                     true, false);
}

}  // namespace

std::string_view marketDropdownOptionLabel(int32_t dropdown, int32_t n) {
    // A number outside the list gives an empty label, and so does an unknown list further down, so
    // callers need no check of their own.
    if (n < 0 || n >= marketDropdownOptionCount(dropdown)) return {};
    switch (dropdown) {
        case kMarketDropdownType:
            // Option 0 clears the filter, so option n stands for item kind n - 1.
            if (n == 0) return kAllTypes;
            // Keeps the lookup within the listed kinds even if the list reports more options than
            // that.
            if (n - 1 >= kListedKinds) return {};
            // The one kind name too long for a row of the list.
            return itemKindName(n - 1) == kMineDeployerName ? kMineDeployerShort
                                                            : itemKindName(n - 1);
        case kMarketDropdownRarity:
            if (n == 0) return kAllRarities;
            // rarityName takes a quality, not a tier, so each tier is named through a quality that
            // belongs to it: option 1 looks up 35 and option 11 looks up 98. The option count must
            // not exceed 12, or the table would be read past its end.
            return rarityName(kTierQualities[static_cast<size_t>(n - 1)]);
        case kMarketDropdownSort:
            return marketSortName(n);
        default:
            return {};
    }
}

std::string_view marketSortName(int32_t sort) {
    // Also covers the sort button, whose value comes straight from the query template; a value
    // without a name leaves the label blank.
    if (sort < 0 || sort >= static_cast<int32_t>(kSortNames.size())) return {};
    return kSortNames[static_cast<size_t>(sort)];
}

void drawMarketButton(GameClient* client, int32_t code, const RectFraction& fraction,
                      std::string_view label, bool enabled, bool selected) {
    const UiRect r = marketFractionRect(client, fraction);
    const bool over = pointerIn(client, r);
    // A disabled button ignores the pointer. The pressed look needs both the press to have begun
    // on this control and the pointer to be over it still, so sliding off shows it as normal and
    // coming back shows it as pressed.
    const ButtonState state = !enabled                                       ? ButtonState::Disabled
                              : over && client->marketPressedControl == code ? ButtonState::Pressed
                              : over                                         ? ButtonState::Hover
                                                                             : ButtonState::Normal;
    const float height = letterboxRect(client).height;
    // Option codes are the highest range: every control with a code from kMarketFirstOption on is
    // treated as an option, so other controls must stay below it. Options get their text scale
    // from the height, 1.5 at 1080, and the others pass 0.
    const bool option = code >= kMarketFirstOption;
    // An option names an item kind, whose last word can look like a key ("EMP I"): no badge.
    drawButton(client, r, label,
               selected ? ButtonStyle::ChamferedCyan : ButtonStyle::ChamferedSteel, state, height,
               option ? height / kOptionReference : 0.0f, !option, 1.0f, {});
}

void drawMarketPanelBox(GameClient* client, const RectFraction& fraction, const Color& lineColour) {
    const UiRect r = marketFractionRect(client, fraction);
    // The fill comes first, because the line lies inside the same rectangle along its top edge.
    fill(client, r, kPanelFill);
    fill(client, {r.x, r.y, r.width, lineThickness(client)}, lineColour);
}

void drawTradingOutpost(GameClient* client) {
    // The screen's own texts are drawn as stored; the player market reads the setting itself.
    TextOverlay& overlay = client->textOverlay;
    // Saved before anything is drawn, since the flag is changed several times below and the caller
    // expects it back.
    const bool upper = overlay.uppercaseLabels;
    overlay.uppercaseLabels = false;
    drawShell(client);
    if (client->marketTab == kMarketTabResources) {
        drawResourcePanel(client);
    } else {
        // The component panel takes the caller's setting from the overlay, so it has to be in
        // place for the call; otherwise the cards would lose their upper case.
        overlay.uppercaseLabels = upper;
        drawPlayerMarket(client);
        overlay.uppercaseLabels = false;
    }
    // Only carried items can be sold to the shop, so the button belongs to MY CARGO alone and is
    // drawn after the panel it lies in.
    if (client->marketTab == kMarketTabMyCargo) drawSellToShop(client);
    drawStatusLine(client);
    // After the panels and the status line, so the list lies over whatever its box reaches.
    if (client->marketDropdown != kMarketDropdownNone) drawOpenList(client);
    // Drawn last, so the dialog and its dimming cover everything else, an open list included.
    if (client->tradeOrderOpen) drawConfirmTrade(client);
    overlay.uppercaseLabels = upper;
}

}  // namespace halcyra
