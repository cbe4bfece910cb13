/*
 * Draws the PROPULSION page from the live client, rebuilding a record of the active ship on each
 * call. The selection in client->shipSystemsSelection decides the mode: the installed drive, a
 * forge stock candidate or a drive from the cargo. In the two preview modes a copy of the ship
 * record receives the candidate, and both records go through the same performance calculation to
 * fill the two columns of the panel. Fixed texts and page fractions sit at the top, button
 * rectangles come from the shared layout code, and changing strings live in shipSystemsTexts() so
 * they can be reused between draws.
 */
#include "station/ship_systems/propulsion_screen.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "client/game_client.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "rules/item_kinds.h"
#include "rules/item_rolls.h"
#include "rules/number_format.h"
#include "rules/ship_performance.h"
#include "rules/ship_record.h"
#include "sim/flight/flight_model.h"
#include "sim/travel/docking.h"
#include "station/active_ship_record.h"
#include "station/items/item_stat_texts.h"
#include "station/ship_overview/ship_overview_panel.h"
#include "station/ship_systems/ship_systems_layout.h"
#include "station/ship_systems/ship_systems_rules.h"
#include "station/ship_systems/ship_systems_screen.h"
#include "station/ship_systems/ship_systems_texts.h"
#include "station/transactions/drive_refit.h"

namespace halcyra {

namespace {

constexpr Color kAccent{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kBright{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kBody{0.58f, 0.88f, 0.92f, 1.0f};
constexpr Color kMuted{0.42f, 0.65f, 0.74f, 1.0f};
constexpr Color kPanelFill{0.008f, 0.027f, 0.052f, 0.78f};
constexpr Color kAmber{1.0f, 0.72f, 0.2f, 1.0f};

// Fractions of the page.
constexpr RectFraction kTitle{0.225f, 0.0f, 0.48f, 0.065f};
constexpr RectFraction kSection{0.02f, 0.077f, 0.95f, 0.038f};
constexpr RectFraction kPerformancePanel{0.51f, 0.12f, 0.48f, 0.57f};
constexpr RectFraction kVariantStrip{0.02f, 0.715f, 0.96f, 0.06f};
// Sits between the two tier arrows of ship_systems_layout.cpp: the left one ends at 0.605 and the
// right one starts at 0.93, while this spans 0.615 to 0.915. Moving either side means adjusting
// the other file too.
constexpr RectFraction kSelector{0.615f, 0.815f, 0.3f, 0.05f};
constexpr RectFraction kCostText{0.02f, 0.902f, 0.51f, 0.065f};
constexpr RectFraction kRefusal{0.02f, 0.975f, 0.96f, 0.025f};
// Fractions of the performance panel.
constexpr RectFraction kPanelHead{0.04f, 0.025f, 0.92f, 0.075f};
constexpr RectFraction kCurrentHead{0.4f, 0.135f, 0.27f, 0.06f};
constexpr RectFraction kAfterHead{0.7f, 0.135f, 0.26f, 0.06f};
// The three row rectangles describe row 0 only; rowDown() moves them down for the others, so they
// must share the same y and height to stay aligned.
constexpr RectFraction kRowLabel{0.04f, 0.22f, 0.4f, 0.065f};
constexpr RectFraction kRowCurrent{0.45f, 0.22f, 0.22f, 0.065f};
constexpr RectFraction kRowAfter{0.7f, 0.22f, 0.26f, 0.065f};
// Larger than the 0.065 row height, which leaves a small gap. The seventh row starts at 0.22 + 6 x
// 0.083 = 0.718 and ends at 0.783, clear of the footnote at 0.85.
constexpr float kRowStep = 0.083f;
constexpr RectFraction kFootnote{0.04f, 0.85f, 0.92f, 0.1f};

constexpr int32_t kPageCount = 6;

constexpr std::string_view kTitleText = "PROPULSION";
constexpr std::string_view kInstalledSection = "INSTALLED DRIVE";
constexpr std::string_view kForgeSection = "FORGE STOCK \xC2\xB7 EXACT ITEM PREVIEW";
constexpr std::string_view kOwnedSection = "OWNED DRIVES \xC2\xB7 CARRIED CARGO";
constexpr std::string_view kPanelHeadText = "FITTED PERFORMANCE";
constexpr std::string_view kCurrentText = "CURRENT";
constexpr std::string_view kAfterText = "AFTER FIT";
// The order must match the values of formatShipHandlingLines(), because label and value are paired
// by index alone.
constexpr std::array<std::string_view, 7> kRowLabels = {
    "Cruise speed",      "Acceleration / braking", "Full-speed stop", "Turn acceleration",
    "Maximum turn rate", "Cargo Hold Space",       "Loaded mass"};
constexpr std::string_view kFootnoteText =
    "Turn ceiling = torque \xC3\xB7 fitted inertia \xC3\x97 1 second";
constexpr std::string_view kVariantSummary =
    "Vector \xC2\xB7 balanced    Slipstream \xC2\xB7 cruise    Impulse \xC2\xB7 thrust    "
    "Pivot \xC2\xB7 turning    Compact \xC2\xB7 low fitting cost";
constexpr std::string_view kReplaceDrive = "REPLACE DRIVE";
constexpr std::string_view kViewInstalled = "VIEW INSTALLED";
constexpr std::string_view kShowForgeStock = "SHOW FORGE STOCK";
constexpr std::string_view kFitThisDrive = "FIT THIS DRIVE";
constexpr std::string_view kFabricate = "FABRICATE & FIT";
constexpr std::string_view kForgeRequired = "FACTION FORGE REQUIRED";
constexpr std::string_view kNoOwnedDrives = "NO OWNED DRIVES";
constexpr std::string_view kOwnedCost = "Installed drive returns to your Cargo.";
// Each entry is the text that follows one amount, in the order recycleYield() reports them. The
// line break after the second splits the cost into two lines, and the loop that uses this table
// needs an entry for each amount.
constexpr std::array<std::string_view, 4> kResourceWords = {" Alloy \xC2\xB7 ", " Iridium\n",
                                                            " Plutonium \xC2\xB7 ", " Uranium"};

// Takes the rectangle by value, so the shared constant is left as it is and only the moved copy is
// returned.
RectFraction rowDown(RectFraction f, int32_t row) {
    f.y += kRowStep * static_cast<float>(row);
    return f;
}

// The seven handling texts of a record, remade only when a figure they show has changed.
const std::array<std::string, 7>& handlingTexts(HandlingTexts& kept, const ShipRecord& ship,
                                                const ShipPerformance& performance) {
    // Holds the inputs that decide whether the texts are still valid. A new figure in the
    // formatted lines that does not follow from these six needs a field here as well, or its text
    // would stay stale after a change.
    const HandlingKey key{computeShipTopSpeed(performance, false),
                          computeShipAcceleration(performance, false),
                          performance.turnAcceleration,
                          computeShipTurnRate(performance),
                          ship.freeCargoCapacity(),
                          ship.totalMass()};
    if (!(key == kept.key)) {
        kept.key = key;
        const ShipHandlingLines lines = formatShipHandlingLines(ship, performance);
        // Assigning into the kept strings reuses their capacity instead of replacing the string
        // objects.
        for (size_t i = 0; i < kept.values.size(); ++i)
            kept.values[i].assign(lines.values[i]);
    }
    return kept.values;
}

// `after` may be null, which leaves the right-hand column without values; the CURRENT column is
// filled from `ship` in either case.
void drawPerformancePanel(GameClient* client, const UiRect& page, const ShipRecord& ship,
                          const ShipRecord* after) {
    ShipSystemsTexts& t = shipSystemsTexts();
    const UiRect panel = subRect(page, kPerformancePanel);
    drawRectOutline2D(client, panel, kPanelFill, 0.0f);
    // Binds the panel as the base rectangle, so the fractions passed below are parts of the panel
    // and not of the page.
    const auto text = [&](std::string_view s, const RectFraction& f, TextStyle style,
                          const Color& colour, TextAlign align) {
        drawTextInRect(client, s, panel, f, style, colour, align, false);
    };
    text(kPanelHeadText, kPanelHead, TextStyle::Semibold14, kAccent, TextAlign::Leading);
    text(kCurrentText, kCurrentHead, TextStyle::Regular12, kMuted, TextAlign::Trailing);
    // The heading follows the browsing mode, not `after`. Browsing the cargo with no drive carried
    // therefore shows AFTER FIT above an empty column.
    const bool preview = client->shipSystemsSelection.browsingReplacements != 0;
    if (preview) text(kAfterText, kAfterHead, TextStyle::Regular12, kAccent, TextAlign::Trailing);

    const std::array<std::string, 7>& now =
        handlingTexts(t.current, ship, computeShipPerformance(ship, kScreenPerformanceFlags));
    // The second column has its own cache. handlingTexts() returns a reference into the cache it
    // is given, so sharing t.current would overwrite the texts `now` refers to, and two differing
    // ships would force a reformat on each draw.
    const std::array<std::string, 7>* then =
        after == nullptr ? nullptr
                         : &handlingTexts(t.afterFit, *after,
                                          computeShipPerformance(*after, kScreenPerformanceFlags));
    for (int32_t row = 0; row < static_cast<int32_t>(kRowLabels.size()); ++row) {
        const auto i = static_cast<size_t>(row);
        text(kRowLabels[i], rowDown(kRowLabel, row), TextStyle::Regular12, kBody,
             TextAlign::Leading);
        text(now[i], rowDown(kRowCurrent, row), TextStyle::Regular12, kBright, TextAlign::Trailing);
        if (then != nullptr)
            text((*then)[i], rowDown(kRowAfter, row), TextStyle::Regular12, kAccent,
                 TextAlign::Trailing);
    }
    drawTextInRect(client, kFootnoteText, panel, kFootnote, TextStyle::Regular12, kMuted,
                   TextAlign::Leading, true);
}

// Called only while previewing. `carried` is the number of drives in the cargo and may be zero;
// `candidate` is priced only when it comes from forge stock.
void drawPreviewControls(GameClient* client, const UiRect& page, const ItemRecord& candidate,
                         uint32_t carried) {
    ShipSystemsTexts& t = shipSystemsTexts();
    const ShipSystemsSelection& s = client->shipSystemsSelection;
    const bool owned = s.browsingDrives != 0;

    if (owned) {
        drawFittingSlotButton(client, kShipSystemsDriveBrowsing, kShowForgeStock, true);
    } else {
        // With three drives carried the button reads "MY DRIVES (3)".
        t.driveCount.assign("MY DRIVES (");
        appendDecimal(carried, &t.driveCount);
        t.driveCount.push_back(')');
        drawFittingSlotButton(client, kShipSystemsDriveBrowsing, t.driveCount, false);
    }
    drawFittingSlotButton(client, kShipSystemsTierDown, "<", false);
    drawFittingSlotButton(client, kShipSystemsTierUp, ">", false);

    std::string_view selector = t.selector;
    if (!owned) {
        selector = shipSystemSizeName(kShipSystemPropulsion, s.tier);
    } else if (carried == 0) {
        selector = kNoOwnedDrives;
    } else {
        t.selector.assign("CARGO \xC2\xB7 ");
        // Wraps the index into the carried count before turning it into a position from 1. An
        // index of 4 with three drives gives 4 % 3 + 1 = 2, shown as "CARGO · 2 / 3". The branch
        // above has already handled zero, which would make the modulo undefined.
        appendDecimal(static_cast<uint32_t>(s.driveIndex) % carried + 1, &t.selector);
        t.selector.append(" / ");
        appendDecimal(carried, &t.selector);
        // The view is taken after the last append, since growing the string can move its buffer
        // and leave an earlier view dangling.
        selector = t.selector;
    }
    drawTextInRect(client, selector, page, kSelector, TextStyle::Regular12, kBright,
                   TextAlign::Centre, true);

    std::string_view cost = kOwnedCost;
    if (!owned) {
        // The price shown for a forge drive is the candidate's recycle yield. Amounts of 40, 12, 6
        // and 1 become "40 Alloy · 12 Iridium" and, on the next line, "6 Plutonium · 1 Uranium".
        const ResourceAmounts amounts = recycleYield(candidate);
        t.costLine.clear();
        for (size_t r = 0; r < amounts.amounts.size(); ++r) {
            appendDecimal(amounts.amounts[r], &t.costLine);
            t.costLine.append(kResourceWords[r]);
        }
        cost = t.costLine;
    }
    drawTextInRect(client, cost, page, kCostText, TextStyle::Regular12, kBody, TextAlign::Leading,
                   true);

    // Being docked is not enough, the dock must also be a forge. A missing forge takes precedence
    // in the label below, even for a drive the pilot already carries.
    const bool atForge = client->docked != 0 && isDockedAtForge(client);
    drawFittingSlotButton(client, kShipSystemsFabricate,
                          !atForge ? kForgeRequired
                          : owned  ? kFitThisDrive
                                   : kFabricate,
                          false);
    drawTextInRect(client, driveRefitRefusal(client), page, kRefusal, TextStyle::Regular12, kAmber,
                   TextAlign::Leading, true);
}

}  // namespace

void drawPropulsionScreen(GameClient* client) {
    const UiRect page = shipSystemsContentRect(client);
    const ShipSystemsSelection& s = client->shipSystemsSelection;
    const bool preview = s.browsingReplacements != 0;
    const bool owned = s.browsingDrives != 0;

    ShipRecord ship;
    buildActiveShipRecord(client, ship);
    // Outside preview this stays a default record, and nothing below uses it as an item unless
    // `preview` is set.
    const ItemRecord candidate = preview ? selectedDriveOffer(client) : ItemRecord{};
    const ItemRecord shown =
        preview ? candidate : installedSystemItem(client, kShipSystemPropulsion);

    drawShipOverviewTabs(client, kOverviewHeader, {});
    drawPager(client, panelCornerButtonRect(page), shipSystemPageIndex(client), kPageCount, false,
              false);
    drawShipSystemsText(client, kTitleText, kTitle, TextStyle::Bold26, kAccent, TextAlign::Leading);
    drawShipSystemsText(client,
                        !preview ? kInstalledSection
                        : owned  ? kOwnedSection
                                 : kForgeSection,
                        kSection, TextStyle::Regular14, kBody, TextAlign::Leading);
    // With no drive carried there is nothing to show: an empty record would read as an item.
    if (shown.present != 0) drawSystemItemCard(client, subRect(page, kPropulsionItemBox), shown);

    // The after-fit figures show the candidate fitted even when the refit itself would fail (the
    // refusal says why), so the pilot still sees what the drive would do.
    ShipRecord after = ship;
    // An absent candidate must not reach the slot, or the second column would describe the ship
    // with an empty record fitted.
    const bool withAfter = preview && candidate.present != 0;
    if (withAfter) {
        // The candidate is written after this call so that the propulsion slot ends up holding it
        // whatever the call left there. Both steps work on the copy, and `ship` keeps the figures
        // for the CURRENT column.
        applyDriveRefit(client, after);
        after.shipSystems[static_cast<size_t>(kShipSystemPropulsion)] = candidate;
    }
    drawPerformancePanel(client, page, ship, withAfter ? &after : nullptr);

    // The variant buttons and the summary text use the same strip of the page, at 0.715 and 0.06
    // high, so exactly one of them is drawn. Variants can be chosen only for forge stock, as a
    // carried drive already has its own.
    if (preview && !owned) {
        for (int32_t v = 0; v < kShipSystemsDriveVariantCount; ++v)
            drawFittingSlotButton(client, kShipSystemsFirstDriveVariant + v,
                                  shipSystemVariantName(kind::PropulsionSystem, v), v == s.variant);
    } else {
        drawTextInRect(client, kVariantSummary, page, kVariantStrip, TextStyle::Regular12, kBody,
                       TextAlign::Leading, true);
    }
    drawFittingSlotButton(client, kShipSystemsBrowse, preview ? kViewInstalled : kReplaceDrive,
                          false);
    if (preview)
        drawPreviewControls(client, page, candidate,
                            static_cast<uint32_t>(countOwnedDrives(client)));
}

}  // namespace halcyra
