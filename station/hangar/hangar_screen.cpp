/*
 * Draws the docked hub from back to front: backdrop, frame, title row, tabs, close button, then
 * the current station page and a notice on top. The page number picks the content, once the pilot
 * storage has arrived and, for the ship pages, a ship is present. The HANGAR page is drawn here
 * card by card, using the rectangles and entry codes of the layout functions that the hit tests
 * also use. Label texts are built in one shared set of buffers, and the overlay's label flags are
 * set for the length of the frame's drawing.
 */
#include "station/hangar/hangar_screen.h"

#include <array>
#include <string>

#include "client/game_client.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "rules/cargo_rules.h"
#include "rules/fitting_rules.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"
#include "sim/travel/docking.h"
#include "sim/zones/zone_labels.h"
#include "station/forge_shop/forge_shop_screen.h"
#include "station/hangar/hangar_layout.h"
#include "station/hangar/hull_portrait.h"
#include "station/hangar/page_chrome.h"
#include "station/hangar/shipyard_screen.h"
#include "station/hangar/station_tabs.h"
#include "station/inventory/inventory_panels_layout.h"
#include "station/knowledge/pilot_knowledge_panel.h"
#include "station/ship_overview/ship_details_page.h"
#include "station/ship_systems/ship_systems_screen.h"
#include "station/vault/pilot_vault.h"

namespace halcyra {

namespace {

constexpr Color kFrameOuter{0.003f, 0.012f, 0.023f, 0.94f};
constexpr Color kFrameInner{0.018f, 0.085f, 0.11f, 0.93f};
constexpr Color kCardInnerIdle{0.008f, 0.032f, 0.05f, 0.92f};
constexpr Color kCardRuleIdle{0.1f, 0.39f, 0.5f, 1.0f};
constexpr Color kAccent{0.26f, 0.88f, 1.0f, 1.0f};
constexpr Color kTitleColour{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kBurstGold{1.0f, 0.74f, 0.18f, 1.0f};
constexpr Color kNoticeGreen{0.3f, 1.0f, 0.62f, 1.0f};
constexpr Color kBayLabel{0.36f, 0.59f, 0.67f, 1.0f};
constexpr Color kHullClassGreen{0.25f, 1.0f, 0.59f, 1.0f};
constexpr Color kPencil{0.35f, 1.0f, 1.0f, 1.0f};

constexpr RectFraction kWhole{0.0f, 0.0f, 1.0f, 1.0f};
// The title row boxes and the close box are fractions of the frame. The title box ends at 0.447,
// short of the 0.458 at which the rename square stops moving right.
constexpr UiRect kTitleBox{0.027f, 0.01f, 0.42f, 0.039f};
constexpr UiRect kBurstBox{0.68f, 0.01f, 0.23f, 0.039f};
constexpr UiRect kCloseBox{0.948f, 0.01f, 0.025f, 0.039f};
constexpr UiRect kNoticeBox{0.025f, 0.946f, 0.305f, 0.038f};
constexpr UiRect kHeadingBox{0.01f, 0.01f, 0.6f, 0.055f};
constexpr UiRect kBayNumberBox{0.045f, 0.035f, 0.91f, 0.08f};
constexpr UiRect kPortraitBox{0.06f, 0.14f, 0.88f, 0.38f};
constexpr UiRect kShipNameBox{0.17f, 0.55f, 0.785f, 0.14f};
constexpr UiRect kHullClassBox{0.045f, 0.69f, 0.91f, 0.09f};
constexpr UiRect kCurrentShipBox{0.045f, 0.84f, 0.91f, 0.085f};
constexpr UiRect kAvailableBox{0.05f, 0.43f, 0.9f, 0.1f};
constexpr float kTopRule = 3.0f;     // in units
constexpr float kFrameInset = 2.0f;  // in units
constexpr float kSyncLabelSize = 1.8f;
constexpr Vec2 kSyncLabelOffset{390.0f, 250.0f};
constexpr int32_t kCloseControl = 2;

constexpr std::string_view kSynchronizing = "SYNCHRONIZING ACCOUNT STARBASE...";
constexpr std::string_view kHeadingStart = "HANGAR BAYS · ";
constexpr std::string_view kHeadingEnd = " OCCUPIED";
constexpr std::string_view kUnlockStart = "UNLOCK HANGAR BAY ";
constexpr std::string_view kBayLabelStart = "HANGAR BAY ";
constexpr std::string_view kCurrentShip = "CURRENT SHIP";
constexpr std::string_view kAvailable = "AVAILABLE";
constexpr std::string_view kBurstSuffix = " BURST";

// End points are fractions of the button's rectangle, so the icon scales with it.
struct PencilStroke {
    Vec2 from, to;
};
// Two long edges, the blunt end, two strokes meeting at the tip near the lower left, and a band
// across the shaft.
constexpr std::array<PencilStroke, 6> kPencil6 = {{{{0.23f, 0.67f}, {0.66f, 0.24f}},
                                                   {{0.34f, 0.78f}, {0.77f, 0.35f}},
                                                   {{0.66f, 0.24f}, {0.77f, 0.35f}},
                                                   {{0.23f, 0.67f}, {0.20f, 0.82f}},
                                                   {{0.20f, 0.82f}, {0.34f, 0.78f}},
                                                   {{0.57f, 0.32f}, {0.69f, 0.43f}}}};

// Texts kept across frames so a steady screen builds them without allocating.
struct HangarTexts {
    std::string line;
    std::string number;
    // Holds the record of the active ship or of an empty bay while its card is drawn; the next
    // card may overwrite it.
    HangarEntry scratch;
};
// One instance serves the whole screen, so a helper that fills line or number destroys what its
// caller had there. Finish with a text before calling on, and draw from one thread.
HangarTexts& hangarTexts() {
    static HangarTexts texts;
    return texts;
}

void fill(GameClient* client, const UiRect& r, const Color& colour) {
    drawFilledRect(client, {r.x, r.y}, r.width, r.height, colour);
}

UiRect frameOf(const PanelLayout& l) {
    return {l.frameX, l.frameY, l.frameWidth, l.frameHeight};
}
// Must stay equal to stationPageRect, from which the bay cards, pager and unlock button are
// placed; otherwise the heading would drift away from them.
UiRect contentOf(const PanelLayout& l) {
    return {l.contentX, l.contentTop, l.contentWidth, l.contentBottom - l.contentTop};
}
// Takes d off each side, so both dimensions shrink by 2 * d. The rectangle has to be larger than
// that or its size turns negative.
UiRect inset(const UiRect& r, float d) {
    return {r.x + d, r.y + d, r.width - 2.0f * d, r.height - 2.0f * d};
}

void text(GameClient* client, std::string_view s, const UiRect& box, TextStyle style,
          const Color& colour, TextAlign align, bool wrap = false) {
    drawTextInRect(client, s, box, kWhole, style, colour, align, wrap);
}

// The framed box of cards and the screen: outer fill, inner fill and a rule along the top.
void drawFramedBox(GameClient* client, const UiRect& r, bool selected, float unit) {
    fill(client, r, kFrameOuter);
    fill(client, inset(r, kFrameInset * unit), selected ? kFrameInner : kCardInnerIdle);
    fill(client, {r.x, r.y, r.width, (selected ? kTopRule : 1.0f) * unit},
         selected ? kAccent : kCardRuleIdle);
}

void drawCard(GameClient* client, const PanelLayout& layout, int32_t page, int32_t position) {
    HangarTexts& t = hangarTexts();
    const float unit = layout.scale;
    const UiRect card = hangarGridCardRect(layout, position);
    // Page 1, position 2 is card 10, labelled HANGAR BAY 11.
    const int32_t number = page * kHangarCardsPerPage + position;
    const int32_t entry = hangarEntryForCard(client, number);
    const HangarEntry& record = hangarCardRecord(client, entry, &t.scratch);
    // Testing for entry >= 0 keeps the codes out: an empty bay is -1 and the active ship -2, so
    // neither is highlighted even if the selection holds the same number.
    const bool selected = entry >= 0 && entry == client->selectedHangarEntry;
    drawFramedBox(client, card, selected, unit);
    t.line.assign(kBayLabelStart);
    appendDecimal(static_cast<uint64_t>(number + 1), &t.line);
    text(client, t.line, subRect(card, kBayNumberBox), TextStyle::Regular12, kBayLabel,
         TextAlign::Leading);
    // Leave before the portrait: the record built for an empty bay has hull class 1 and would show
    // a ship that is not there.
    if (entry == -1) {
        text(client, kAvailable, subRect(card, kAvailableBox), TextStyle::Semibold14, kBayLabel,
             TextAlign::Centre);
        return;
    }
    drawRenameButton(client, hangarCardRect(client, position), entry);
    // The portrait flushes what is queued, so the card's box has to be queued before it. The name
    // and class follow and lie above the picture.
    drawHullPortrait(client, record.ship, subRect(card, kPortraitBox), true);
    text(client, shipNameText(record.name), subRect(card, kShipNameBox), TextStyle::Regular12,
         kAccent, TextAlign::Leading, true);
    text(client, shipClass(record.ship.hullClass).name, subRect(card, kHullClassBox),
         TextStyle::Regular12, kHullClassGreen, TextAlign::Leading);
    if (entry == kActiveShipEntry)
        text(client, kCurrentShip, subRect(card, kCurrentShipBox), TextStyle::Regular14,
             kNoticeGreen, TextAlign::Leading);
}

// Draws the heading, pager, unlock button and the cards of one page, in that order.
void drawHangarGrid(GameClient* client, const PanelLayout& layout) {
    HangarTexts& t = hangarTexts();
    const PilotStorage& s = client->pilotStorage;
    const UiRect C = contentOf(layout);
    const int32_t bays = hangarBayCount(s);
    t.line.assign(kHeadingStart);
    // The active ship is held apart from the stored entries but takes up a bay card, so it is
    // added to the count. Three stored ships and an active one in 6 bays read 4 / 6.
    appendDecimal(static_cast<uint64_t>(occupiedHangarCount(s) + (s.activeShipId != 0 ? 1 : 0)),
                  &t.line);
    t.line.append(" / ");
    appendDecimal(static_cast<uint64_t>(bays), &t.line);
    t.line.append(kHeadingEnd);
    text(client, t.line, subRect(C, kHeadingBox), TextStyle::Semibold14, kAccent,
         TextAlign::Leading);

    const int32_t pages = hangarPageCount(s);
    // Writes the clamped page back, so the pager and the card loop below agree on it even if the
    // stored page lay past the last one.
    client->hangarPage = clampedHangarPage(client);
    drawPager(client, hangarPagerRect(client, layout), client->hangarPage, pages, false, false);

    // With all 16 bays unlocked there is no next price, and the table must not be indexed. With 3
    // bays the label reads UNLOCK HANGAR BAY 4 · 240 BURST.
    if (bays < kMaxHangarBays) {
        const uint32_t price = kHangarBayPrices[static_cast<size_t>(bays)];
        t.line.assign(kUnlockStart);
        appendDecimal(static_cast<uint64_t>(bays + 1), &t.line);
        t.line.append(" · ");
        formatThousands(price, &t.number);
        t.line.append(t.number);
        t.line.append(kBurstSuffix);
        const UiRect button = hangarUnlockRect(layout);
        // Disabled is decided before hover, so a button the pilot cannot afford does not light up
        // under the pointer.
        const ButtonState state = !canUnlockHangarBay(client) ? ButtonState::Disabled
                                  : pointerIn(client, button) ? ButtonState::Hover
                                                              : ButtonState::Normal;
        drawButton(client, button, t.line, ButtonStyle::ChamferedSteel, state,
                   letterboxRect(client).height, 0.0f, true, 1.0f, {});
    }
    for (int32_t i = 0; i < kHangarCardsPerPage; ++i) {
        // Locked bays get no card: 10 bays on page 1 stop after positions 0 and 1. hangarCardAt
        // applies the same limit to clicks.
        if (client->hangarPage * kHangarCardsPerPage + i >= bays) break;
        drawCard(client, layout, client->hangarPage, i);
    }
}

// Picks the page in three steps whose order matters: without the pilot storage just the
// synchronizing label is drawn, then pages 0 to 2 are replaced by a placeholder when there is no
// ship, and the switch comes last. The other pages stay open to a pilot without a ship. A number
// outside 0 to 7 leaves the content area empty.
void drawContent(GameClient* client, const PanelLayout& layout) {
    const int32_t page = client->stationPage;
    if (!client->pilotStorageReceived) {
        drawScaledLabel(client, kSynchronizing,
                        {layout.contentX + kSyncLabelOffset.x * layout.scale,
                         layout.contentTop + kSyncLabelOffset.y * layout.scale},
                        kSyncLabelSize * layout.scale, kAccent);
        return;
    }
    if (page >= 0 && page <= 2 && isDockedWithoutShip(client)) {
        drawShipRequiredPlaceholder(client);
        return;
    }
    switch (page) {
        case 0:
            drawShipDetailsPage(client, true);
            break;
        case 1:
            drawShipSystemsScreen(client);
            break;
        case 2:
            // Pages 2 and 3 share one drawing function and differ in its last argument.
            drawPilotVault(client, layout, 1, 0);
            break;
        case 3:
            drawPilotVault(client, layout, 1, 1);
            break;
        case kHangarStationPage:
            drawHangarGrid(client, layout);
            break;
        case 5:
            drawShipyardScreen(client, layout);
            break;
        case 6:
            drawForgeShop(client);
            break;
        case 7:
            drawPilotKnowledgeScreen(client);
            break;
        default:
            break;
    }
}

void drawTitleRow(GameClient* client, const PanelLayout& layout) {
    HangarTexts& t = hangarTexts();
    const UiRect F = frameOf(layout);
    const std::string_view title = hangarTitleText(client);
    text(client, title, subRect(F, kTitleBox), TextStyle::Semibold14, kTitleColour,
         TextAlign::Leading);
    drawPilotStatusChip(client, F);
    // The same condition as in renameControlAt, which decides whether a click on this square
    // counts. Change both together.
    if (client->stationPage == 0 && client->shipOverviewTab == -1 &&
        client->pilotStorage.activeShipId != 0)
        drawRenameButton(client, hangarCardRect(client, -1), kActiveShipEntry);
    // The number buffer is refilled here and later by the unlock button's price, so the balance
    // has to be drawn before the content.
    formatThousands(client->network.burstBalance(), &t.number);
    t.number.append(kBurstSuffix);
    text(client, t.number, subRect(F, kBurstBox), TextStyle::Semibold14, kBurstGold,
         TextAlign::Trailing);
}

}  // namespace

void drawRenameButton(GameClient* client, const UiRect& rect, int32_t entry) {
    // The armed control is stored with the offset of 10, so the active ship compares against 8 and
    // slot 3 against 13. Pressed wins over hover, as the pointer normally still rests on the
    // button.
    const ButtonState state = client->pressedRenameControl == entry + kRenameControlBase
                                  ? ButtonState::Pressed
                              : pointerIn(client, rect) ? ButtonState::Hover
                                                        : ButtonState::Normal;
    drawButton(client, rect, "", ButtonStyle::RoundedRow, state, 0.0f, uiScale(client), true, 1.0f,
               {});
    // Keeps the strokes at least one pixel wide when the interface is scaled down.
    const float width = std::max(1.0f, uiScale(client));
    for (const PencilStroke& s : kPencil6)
        client->textOverlay.addLine(rect.x + s.from.x * rect.width, rect.y + s.from.y * rect.height,
                                    rect.x + s.to.x * rect.width, rect.y + s.to.y * rect.height,
                                    width, kPencil);
}

void drawHangarScreen(GameClient* client) {
    TextOverlay& overlay = client->textOverlay;
    // The previous capitals setting is put back at the end, while stationLabels is simply cleared
    // there. A return added in between would leak both flags into whatever is drawn next.
    const bool upper = overlay.uppercaseLabels;
    overlay.uppercaseLabels = true;
    overlay.stationLabels = true;
    const PanelLayout layout = computePanelLayout(client);
    const UiRect F = frameOf(layout);
    const float u = layout.scale;

    // Covers the whole window and not just the frame, so nothing drawn earlier shows around the
    // panel.
    fill(client,
         {0.0f, 0.0f, static_cast<float>(client->clientWidth),
          static_cast<float>(client->clientHeight)},
         kHangarBackdrop);
    fill(client, F, kFrameOuter);
    // The same three layers as a selected card, painted in order because each covers part of the
    // one before.
    fill(client, inset(F, kFrameInset * u), kFrameInner);
    fill(client, {F.x, F.y, F.width, kTopRule * u}, kAccent);
    drawScreenFrame(client, F);

    drawTitleRow(client, layout);
    drawStationTabStrip(client, layout);
    drawCloseButton(client, subRect(F, kCloseBox), client->dockBarPressed == kCloseControl);
    drawContent(client, layout);

    // Placed by the letterbox rectangle, not the frame, and shown only while the timer runs and
    // there is text.
    if (client->noticeTimer > 0.0f && !client->noticeText.empty())
        overlay.addText(client->noticeText, subRect(letterboxRect(client), kNoticeBox),
                        TextStyle::Regular14, TextAlign::Leading, kNoticeGreen, u, false);
    overlay.stationLabels = false;
    overlay.uppercaseLabels = upper;
}

}  // namespace halcyra
