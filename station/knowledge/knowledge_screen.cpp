// The drawing of the PILOT KNOWLEDGE panel, as the flight overlay and as station page 7.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "client/game_client.h"
#include "hud/targets/contact_card_content.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "rules/fitting_rules.h"
#include "rules/frequency_layers.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"
#include "sim/commands/world_input.h"
#include "station/knowledge/pilot_knowledge_panel.h"

namespace halcyra {

namespace {

// Opaque, because it covers the whole letterbox behind the panel when gameMenuFlag is set.
// kPanelFill has an alpha of 0.78 instead, so what lies under the panel still shows through it.
constexpr Color kBackdrop{0.004f, 0.012f, 0.027f, 1.0f};
constexpr Color kPanelFill{0.008f, 0.027f, 0.052f, 0.78f};
constexpr Color kRowFill{0.004f, 0.012f, 0.027f, 0.9f};
constexpr Color kTitleInk{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kSubtitleInk{0.58f, 0.88f, 0.92f, 1.0f};
constexpr Color kDetailInk{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kMutedInk{0.42f, 0.65f, 0.74f, 1.0f};
constexpr Color kLearnedInk{0.3f, 1.0f, 0.62f, 1.0f};
constexpr Color kLockedInk{1.0f, 0.72f, 0.2f, 1.0f};
constexpr Color kBalanceInk{1.0f, 0.62f, 0.18f, 1.0f};

// Fractions of the panel.
constexpr RectFraction kTitleBox{0.025f, 0.015f, 0.7f, 0.055f};
constexpr RectFraction kSubtitleBox{0.025f, 0.072f, 0.88f, 0.031f};
constexpr RectFraction kFooterBox{0.025f, 0.91f, 0.65f, 0.05f};
constexpr RectFraction kNoMatchBox{0.1f, 0.47f, 0.8f, 0.08f};
constexpr float kFrequencyRowTop = 0.3f, kFrequencyRowStep = 0.094f;
constexpr float kFrequencyRowHeight = 0.086f;
// The same limit holds here: the sixth row begins at 0.235 + 5 * 0.106 = 0.765 and ends at 0.86,
// with a gap of 0.011 between rows.
constexpr float kBlueprintRowTop = 0.235f, kBlueprintRowStep = 0.106f;
constexpr float kBlueprintRowHeight = 0.095f;
constexpr float kRowLeft = 0.025f, kRowWidth = 0.95f;
constexpr RectFraction kWalletIconBox{0.41f, 0.24f, 0.18f, 0.2f};
constexpr RectFraction kBalanceBox{0.15f, 0.46f, 0.7f, 0.06f};
constexpr RectFraction kDropAmountBox{0.15f, 0.55f, 0.7f, 0.05f};
constexpr RectFraction kDropHintBox{0.15f, 0.62f, 0.7f, 0.04f};
constexpr RectFraction kWalletNoteBox{0.1f, 0.81f, 0.8f, 0.055f};
// Fractions of a FREQUENCIES row.
constexpr RectFraction kLayerNameBox{0.025f, 0.08f, 0.46f, 0.4f};
constexpr RectFraction kLayerDetailBox{0.025f, 0.53f, 0.65f, 0.34f};
constexpr RectFraction kLayerFactionBox{0.48f, 0.08f, 0.33f, 0.4f};
constexpr RectFraction kLayerStatusBox{0.82f, 0.08f, 0.165f, 0.4f};
constexpr RectFraction kLayerVisitedBox{0.78f, 0.53f, 0.205f, 0.34f};
// Fractions of a BLUEPRINTS row.
constexpr RectFraction kBlueprintIconBox{0.01f, 0.1f, 0.07f, 0.8f};
constexpr RectFraction kHullNameBox{0.1f, 0.13f, 0.6f, 0.36f};
constexpr RectFraction kBlueprintKindBox{0.1f, 0.55f, 0.6f, 0.3f};
constexpr RectFraction kBlueprintStateBox{0.74f, 0.2f, 0.23f, 0.6f};

constexpr std::string_view kTitle = "PILOT KNOWLEDGE";
constexpr std::string_view kSubtitle =
    "Permanent discoveries · Learn physical data items from Cargo";
// Indexed by tab number, so the order has to follow kKnowledgeTabFrequencies,
// kKnowledgeTabBlueprints and kKnowledgeTabBurstWallet.
constexpr std::array<std::string_view, kKnowledgeTabCount> kTabLabels = {
    "FREQUENCIES", "BLUEPRINTS", "BURST WALLET"};
constexpr std::string_view kAllFactions = "FACTION · ALL";
constexpr std::string_view kAllBands = "MAJOR BAND · ALL";
constexpr std::string_view kBandStart = "MAJOR BAND · ";
constexpr std::string_view kAllSectors = "SECTOR CLASS · ALL";
constexpr std::string_view kMatchingLayers = " MATCHING LAYERS";
constexpr std::string_view kNoMatch = "NO MATCHING FREQUENCIES";
constexpr std::string_view kAccessClosed = "ACCESS CLOSED";
constexpr std::string_view kLearned = "LEARNED";
constexpr std::string_view kLocked = "LOCKED";
constexpr std::string_view kUnknown = "UNKNOWN";
constexpr std::string_view kVisited = "VISITED";
constexpr std::string_view kNotVisited = "NOT VISITED";
constexpr std::string_view kBlueprintKind = "FORGE CONSTRUCTION BLUEPRINT";
constexpr std::string_view kBlueprintFooter = "Any faction Forge can follow a learned blueprint.";
constexpr std::string_view kBurstSuffix = " BURST";
constexpr std::string_view kDropStart = "DROP AMOUNT: ";
constexpr std::string_view kDropEnd = " Burst";
constexpr std::string_view kDropHint = "Type amount · Backspace to edit · Maximum 65,535 Burst";
constexpr std::string_view kJettisonLabel = "JETTISON BURST WALLET";
constexpr std::string_view kWalletNote =
    "Available in flight. Collected wallets deposit directly into the pilot's balance.";

constexpr int32_t kClosedLayer = 5;  // NULL REACH: shown closed whatever the records say
constexpr uint8_t kTuningEntry = 2;
// The two bits are tested apart from each other: flags of 2 read as LOCKED and VISITED, flags of 3
// as LEARNED and VISITED.
constexpr uint8_t kLearnedBit = 1;
constexpr uint8_t kVisitedBit = 2;
// Integer division drops the remainder, so a carrier code of 1234567 is shown as band 123.
constexpr uint32_t kBandDivisor = 10000;

// Texts kept across frames so a steady panel builds them without allocating. The layer detail
// lines never change and are made once.
struct KnowledgeTexts {
    // bandFilterLabel returns a view into this string, so it must not change until the filter
    // button has been drawn.
    std::string band;
    std::string matching;
    std::string balance;
    std::string number;
    std::string drop;
    // Filled by index from frequencyLayerTable, so that table can have at most 7 rows, the same
    // limit as KnowledgeList::layers.
    std::array<std::string, 7> layerDetails;
    bool detailsMade = false;
};
// One static object serves every caller in this file. The strings keep their capacity between
// frames, and each drawing function overwrites the ones it uses. The reference stays valid for the
// life of the program, so views into the detail lines do too.
KnowledgeTexts& knowledgeTexts() {
    static KnowledgeTexts texts;
    if (!texts.detailsMade) {
        for (size_t i = 0; i < frequencyLayerTable.size(); ++i) {
            const FrequencyLayer& row = frequencyLayerTable[i];
            std::string& line = texts.layerDetails[i];
            // The assignment starts the line and the rest is appended, giving the frequency, then
            // the band, then the security label, with dots between them.
            line = formatTerahertz(row.carrierCode);
            line.append(" · BAND ");
            appendDecimal(row.carrierCode / kBandDivisor, &line);
            line.append(" · ");
            line.append(row.securityLabel);
        }
        texts.detailsMade = true;
    }
    return texts;
}

void fill(GameClient* client, const UiRect& r, const Color& colour) {
    drawFilledRect(client, {r.x, r.y}, r.width, r.height, colour);
}

// Wrapping is off unless asked for; the wallet note is the only text here that turns it on.
void text(GameClient* client, std::string_view s, const UiRect& box, const RectFraction& at,
          TextStyle style, const Color& colour, TextAlign align, bool wrap = false) {
    drawTextInRect(client, s, box, at, style, colour, align, wrap);
}

// k is the slot on the visible page, 0 to 5, not the position in the whole list. Slot 2 of the
// FREQUENCIES tab starts at 0.3 + 2 * 0.094 = 0.488 of the panel's height.
UiRect rowRect(const UiRect& P, float top, float step, float height, int32_t k) {
    return subRect(P, kRowLeft, top + step * static_cast<float>(k), kRowWidth, height);
}

const platform::GpuTexture* picture(const GameClient* client, SinglePicture which) {
    return client->textures.slots[static_cast<size_t>(singleSlot(which))];
}

// Row 0 is a real faction here, so it takes a negative value (or one past the last faction) to
// mean no filter. The band and sector filters differ: for them 0 already means everything.
std::string_view factionFilterLabel(const GameClient* client) {
    const int32_t f = client->knowledgeFactionFilter;
    if (f < 0 || f >= kFactionCount) return kAllFactions;
    return factionName(static_cast<uint8_t>(f));
}

// With no band chosen the result is a constant and out is left alone. Otherwise out is rewritten
// and the result points into it, so it lasts only until out is next changed.
std::string_view bandFilterLabel(const GameClient* client, std::string* out) {
    if (client->knowledgeBandFilter <= 0) return kAllBands;
    out->assign(kBandStart);
    appendDecimal(static_cast<uint64_t>(client->knowledgeBandFilter), out);
    return *out;
}

// Entry 0 of the label table is empty, so index 0 has to be caught here along with anything out of
// range; only 1 to 4 reach the table.
std::string_view sectorFilterLabel(const GameClient* client) {
    const int32_t s = client->knowledgeSectorFilter;
    if (s <= 0 || s >= static_cast<int32_t>(kKnowledgeSectorLabels.size())) return kAllSectors;
    return kKnowledgeSectorLabels[static_cast<size_t>(s)];
}

// layer is an index into frequencyLayerTable, not a row position on the page. The same index picks
// the prepared detail line and the faction.
void drawFrequencyRow(GameClient* client, const UiRect& row, int32_t layer) {
    const FrequencyLayer& data = frequencyLayerTable[static_cast<size_t>(layer)];
    fill(client, row, kRowFill);
    text(client, data.name, row, kLayerNameBox, TextStyle::Semibold14, kTitleInk,
         TextAlign::Leading);
    text(client, knowledgeTexts().layerDetails[static_cast<size_t>(layer)], row, kLayerDetailBox,
         TextStyle::Regular12, kDetailInk, TextAlign::Leading);
    text(client, factionName(static_cast<uint8_t>(knowledgeLayerFaction(layer))), row,
         kLayerFactionBox, TextStyle::Regular12, kSubtitleInk, TextAlign::Trailing);
    // The pilot's record is looked up by the layer's carrier code, not its index, so both bits
    // depend on that code matching the one stored.
    const uint8_t flags = client->pilotKnowledge.entryFlags(kTuningEntry, data.carrierCode);
    const bool learned = (flags & kLearnedBit) != 0;
    // The closed layer replaces only the LEARNED or LOCKED text. Its visited state below still
    // comes from the record.
    if (layer == kClosedLayer)
        text(client, kAccessClosed, row, kLayerStatusBox, TextStyle::Regular12, kMutedInk,
             TextAlign::Trailing);
    else
        text(client, learned ? kLearned : kLocked, row, kLayerStatusBox, TextStyle::Regular12,
             learned ? kLearnedInk : kLockedInk, TextAlign::Trailing);
    text(client, (flags & kVisitedBit) != 0 ? kVisited : kNotVisited, row, kLayerVisitedBox,
         TextStyle::Regular12, kMutedInk, TextAlign::Trailing);
}

// The filters are drawn first, then one page of the matching layers, then the count. page has to
// be clamped already, as drawPilotKnowledgeScreen does.
void drawFrequencies(GameClient* client, const UiRect& P, int32_t page) {
    KnowledgeTexts& t = knowledgeTexts();
    drawKnowledgePanelButton(client, kKnowledgeFactionFilter, factionFilterLabel(client));
    drawKnowledgePanelButton(client, kKnowledgeBandFilter, bandFilterLabel(client, &t.band));
    drawKnowledgePanelButton(client, kKnowledgeSectorFilter, sectorFilterLabel(client));
    const KnowledgeList list = listKnowledgeEntries(client);
    for (int32_t k = 0; k < kKnowledgeRowsPerPage; ++k) {
        // Converts the slot to a position in the filtered list. With all seven layers matching,
        // page 1 starts at position 6, draws that one row and stops at the next slot.
        const int32_t at = page * kKnowledgeRowsPerPage + k;
        if (at >= list.count) break;
        drawFrequencyRow(client,
                         rowRect(P, kFrequencyRowTop, kFrequencyRowStep, kFrequencyRowHeight, k),
                         list.layers[static_cast<size_t>(at)]);
    }
    // appendDecimal adds to the end, so last frame's text has to be cleared first. The number is
    // the total over all pages, not the rows now visible.
    t.matching.clear();
    appendDecimal(static_cast<uint64_t>(list.count), &t.matching);
    t.matching.append(kMatchingLayers);
    text(client, t.matching, P, kFooterBox, TextStyle::Regular14, kSubtitleInk, TextAlign::Leading);
    if (list.count == 0)
        text(client, kNoMatch, P, kNoMatchBox, TextStyle::Semibold14, kMutedInk, TextAlign::Centre);
}

// Unlike the frequency list there is no early stop: each page fills all six rows, so page must
// stay within the blueprint pages.
void drawBlueprints(GameClient* client, const UiRect& P, int32_t page) {
    // Every row shows this one picture whatever its hull, so it is fetched once. If the texture is
    // null the rows keep their fill and texts and only lack the picture.
    const platform::GpuTexture* blueprint = picture(client, PicFrigateBlueprint);
    for (int32_t k = 0; k < kKnowledgeRowsPerPage; ++k) {
        // v counts from 0 while ship classes are asked for from 1, hence the v + 1 below. Page 2
        // covers v 12 to 17, which are classes 13 to 18.
        const int32_t v = page * kKnowledgeRowsPerPage + k;
        const UiRect row = rowRect(P, kBlueprintRowTop, kBlueprintRowStep, kBlueprintRowHeight, k);
        fill(client, row, kRowFill);
        // The picture goes out at once, so the row's fill must be on the screen before it.
        if (blueprint != nullptr)
            drawIconInRect(client, subRect(row, kBlueprintIconBox), blueprint);
        text(client, shipClass(v + 1).name, row, kHullNameBox, TextStyle::Semibold14, kTitleInk,
             TextAlign::Leading);
        text(client, kBlueprintKind, row, kBlueprintKindBox, TextStyle::Regular12, kMutedInk,
             TextAlign::Leading);
        // Must use the same v + 1 as the name above, or a row would show one hull's name with
        // another's state. The check takes both the pilot's storage and the held knowledge
        // records.
        const bool learned =
            isShipBlueprintLearned(client->pilotStorage, client->pilotKnowledge.held(), v + 1);
        text(client, learned ? kLearned : kUnknown, row, kBlueprintStateBox, TextStyle::Regular14,
             learned ? kLearnedInk : kMutedInk, TextAlign::Trailing);
    }
    text(client, kBlueprintFooter, P, kFooterBox, TextStyle::Regular14, kSubtitleInk,
         TextAlign::Leading);
}

// This tab takes no page number, because it is a single fixed layout and the caller draws no pager
// for it.
void drawBurstWallet(GameClient* client, const UiRect& P) {
    KnowledgeTexts& t = knowledgeTexts();
    drawIconInRect(client, subRect(P, kWalletIconBox), picture(client, PicBurstWallet));
    formatThousands(client->network.burstBalance(), &t.number);
    // The digits are formatted into their own string and copied, so the suffix is added to balance
    // and number keeps the bare figure.
    t.balance.assign(t.number);
    t.balance.append(kBurstSuffix);
    text(client, t.balance, P, kBalanceBox, TextStyle::Bold26, kBalanceInk, TextAlign::Centre);
    // The quantity goes in exactly as typed: "250" gives "DROP AMOUNT: 250 Burst", and an empty
    // field leaves only the words around it.
    t.drop.assign(kDropStart);
    t.drop.append(client->knowledgeQuantityText);
    t.drop.append(kDropEnd);
    text(client, t.drop, P, kDropAmountBox, TextStyle::Semibold14, kTitleInk, TextAlign::Centre);
    text(client, kDropHint, P, kDropHintBox, TextStyle::Regular14, kMutedInk, TextAlign::Centre);
    drawKnowledgePanelButton(client, kKnowledgeJettison, kJettisonLabel);
    text(client, kWalletNote, P, kWalletNoteBox, TextStyle::Regular14, kSubtitleInk,
         TextAlign::Centre, true);
}

}  // namespace

void drawKnowledgePanelButton(GameClient* client, int32_t id, std::string_view label) {
    const UiRect r = knowledgePanelButtonRect(client, id);
    // The order of the tests decides: a disabled button looks disabled even while pressed or under
    // the pointer, and a pressed one keeps that look after the pointer has moved off it.
    const ButtonState state = !isKnowledgeButtonEnabled(client, id) ? ButtonState::Disabled
                              : client->gameMenuPressed == id       ? ButtonState::Pressed
                              : pointerIn(client, r)                ? ButtonState::Hover
                                                                    : ButtonState::Normal;
    drawButton(client, r, label, ButtonStyle::ChamferedSteel, state, letterboxRect(client).height,
               0.0f, true, 1.0f, {});
}

// Draws from back to front: backdrop, panel fill, title and tabs, then the current tab's content
// and last the pager. Apart from drawing it writes one thing back, the current tab's page number.
void drawPilotKnowledgeScreen(GameClient* client) {
    // Whatever was batched earlier goes out first, so that it ends up beneath the panel instead of
    // over it.
    flushAllLayers(client);
    const UiRect P = knowledgePanelRect(client);
    if (client->gameMenuFlag) {
        fill(client, letterboxRect(client), kBackdrop);
        drawScreenFrame(client, P);
    }
    fill(client, P, kPanelFill);
    text(client, kTitle, P, kTitleBox, TextStyle::Bold26, kTitleInk, TextAlign::Leading);
    text(client, kSubtitle, P, kSubtitleBox, TextStyle::Regular14, kSubtitleInk,
         TextAlign::Leading);
    // Clamped into a local, so an out-of-range knowledgeTab can index neither the labels nor the
    // pages; the stored value is left as it is.
    const int32_t tab = std::clamp(client->knowledgeTab, 0, kKnowledgeTabCount - 1);
    for (int32_t t = 0; t < kKnowledgeTabCount; ++t) {
        // Tab numbers double as control ids 0 to 2, so t serves as button id, label index and
        // pressed control alike.
        const UiRect r = knowledgePanelButtonRect(client, t);
        drawTabButton(client, r, kTabLabels[static_cast<size_t>(t)], {}, t == tab,
                      client->gameMenuPressed == t || pointerIn(client, r));
    }
    drawCloseButton(client, knowledgePanelButtonRect(client, kKnowledgeClose),
                    client->gameMenuPressed == kKnowledgeClose);

    const int32_t pages = knowledgePageCount(client);
    // Each tab has its own stored page, so switching tabs and back returns to the same place.
    int32_t& page = client->knowledgePages[static_cast<size_t>(tab)];
    // A reference, so the clamp corrects the stored page. When a filter shrinks the list from two
    // pages to one, a stored page 1 becomes 0. This relies on pages being at least 1, since
    // std::clamp needs an upper bound no lower than the lower one.
    page = std::clamp(page, 0, pages - 1);
    switch (tab) {
        case kKnowledgeTabFrequencies:
            drawFrequencies(client, P, page);
            break;
        case kKnowledgeTabBlueprints:
            drawBlueprints(client, P, page);
            break;
        // With tab clamped to 0 to 2, this case is the wallet tab alone.
        default:
            drawBurstWallet(client, P);
            break;
    }
    // Drawn with the corrected page, so the navigator and the rows above it agree.
    if (tab != kKnowledgeTabBurstWallet)
        drawPager(client, knowledgePagerRect(client), page, pages, false, false);
}

}  // namespace halcyra
