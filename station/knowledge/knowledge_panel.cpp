/*
 * Places the knowledge panel's controls, finds the one under a point and carries out what it does.
 * `hitTestKnowledgePanel` turns a point into a control id, skipping controls that
 * `isKnowledgeButtonEnabled` refuses, and `runKnowledgePanelAction` takes such an id and changes
 * the tab, a page or a filter, closes the menu or requests a jettison. The client holds this
 * state: the open tab, one page number per tab and three filters that apply to the frequency list.
 * Rectangles are worked out from the current layout on each call, so they follow a change of
 * window or of the place the panel is shown in.
 */
#include <algorithm>
#include <array>

#include "client/game_client.h"
#include "net/wire/zone_action_codes.h"
#include "render/ui/ui_layout.h"
#include "rules/frequency_layers.h"
#include "rules/ship_record.h"
#include "sim/commands/input_panels.h"
#include "sim/commands/world_input.h"
#include "sim/notices.h"
#include "station/active_ship_record.h"
#include "station/knowledge/pilot_knowledge_panel.h"

namespace halcyra {

namespace {

// The overlay's place in the letterbox.
constexpr UiRect kOverlayPanel{0.06f, 0.1f, 0.88f, 0.82f};
// Controls as fractions of the panel.
constexpr float kTabLeft = 0.025f, kTabStep = 0.215f, kTabTop = 0.115f;
constexpr float kTabWidth = 0.205f, kTabHeight = 0.068f;
constexpr float kCloseMargin = 0.022f;      // of the panel's height, from its top right corner
constexpr float kCloseOfLetterbox = 0.04f;  // the close square's least side
constexpr float kCloseOfPanel = 0.045f;
constexpr float kFilterLeft = 0.025f, kFilterStep = 0.32f, kFilterTop = 0.211f;
constexpr float kFilterWidth = 0.3f, kFilterHeight = 0.065f;
constexpr UiRect kPager{0.73f, 0.91f, 0.245f, 0.057f};
constexpr float kPagerEnd = 0.16f;   // each arrow's share of the pager, as the pager draws it
constexpr float kPagerNext = 0.84f;  // where the ">" arrow begins
constexpr UiRect kJettison{0.3f, 0.7f, 0.4f, 0.075f};

// Layer 6 comes straight after layer 0 because both belong to faction 0, which keeps a faction's
// layers together in the list.
constexpr std::array<int32_t, 7> kListOrder = {0, 6, 1, 2, 3, 4, 5};
// The values the band filter steps through, where 0 lets every band pass. After 5 comes 8 and then
// 0 again; 6 and 7 are not offered.
constexpr std::array<int32_t, 7> kBandCycle = {0, 1, 2, 3, 4, 5, 8};
constexpr int32_t kLastFaction = 5;
constexpr int32_t kHomeFactionLayer = 6;  // QIRK'S GRAVEYARD lies in the home faction's row 0
constexpr uint32_t kBandDivisor = 10000;
constexpr float kJettisonNoticeSeconds = 3.0f;

// The stored tab is held to the valid range before it is used, since it also serves as the index
// into the page numbers.
int32_t currentTab(const GameClient* client) {
    return std::clamp(client->knowledgeTab, 0, kKnowledgeTabCount - 1);
}
// Returns a reference into the client, so a change to the page stays with its tab and is found
// again when the pilot comes back to it.
int32_t& currentPage(GameClient* client) {
    return client->knowledgePages[static_cast<size_t>(currentTab(client))];
}
int32_t currentPage(const GameClient* client) {
    return client->knowledgePages[static_cast<size_t>(currentTab(client))];
}

// A layer must pass all three filters. Each has a value that switches it off: below 0 for the
// faction, 0 for the band and 0 for the sector.
bool layerPassesFilters(const GameClient* client, int32_t layer) {
    const FrequencyLayer& row = frequencyLayerTable[static_cast<size_t>(layer)];
    const int32_t faction = knowledgeLayerFaction(layer);
    if (client->knowledgeFactionFilter >= 0 && client->knowledgeFactionFilter != faction)
        return false;
    // Whole-number division leaves the digits above the last four: a carrier code of 53124 belongs
    // to band 5.
    const int32_t band = static_cast<int32_t>(row.carrierCode / kBandDivisor);
    if (client->knowledgeBandFilter != 0 && client->knowledgeBandFilter != band) return false;
    const int32_t sector = client->knowledgeSectorFilter;
    if (sector == 0) return true;
    // A class index outside the labels matches no layer rather than reading past the table.
    if (sector < 0 || sector >= static_cast<int32_t>(kKnowledgeSectorLabels.size())) return false;
    return row.securityLabel == kKnowledgeSectorLabels[static_cast<size_t>(sector)];
}

// A stored band that is not in the cycle is treated as if it were 0, so the next one is 1. The
// last entry, 8, wraps round to 0.
int32_t nextBand(int32_t band) {
    const auto at = std::find(kBandCycle.begin(), kBandCycle.end(), band);
    if (at == kBandCycle.end()) return 1;
    return *(at + 1 == kBandCycle.end() ? kBandCycle.begin() : at + 1);
}

void jettisonBurstWallet(GameClient* client) {
    // The conditions are checked again here, so an action that did not come through the hit test
    // is held to them as well.
    if (!isKnowledgeButtonEnabled(client, kKnowledgeJettison)) return;
    ShipRecord record;
    const uint64_t hash = buildActiveShipRecord(client, record).cargoHash();
    // The amount is read from the same text the check above used, and the request carries the
    // cargo hash of a record built just now. The notice appears only when the send reports
    // success, and the balance is not changed here.
    if (client->network.sendZoneAction(kZoneActionJettisonBurst, 0, parseQuantityText(client),
                                       hash))
        postNotice(client, "BURST WALLET JETTISON REQUESTED", kJettisonNoticeSeconds);
}

}  // namespace

int32_t knowledgeLayerFaction(int32_t layer) {
    return layer == kHomeFactionLayer ? 0 : layer;
}

// With the game menu flag set, the panel is an overlay placed in the letterbox; otherwise it fills
// the content area of the normal panel layout. The other rectangles in this file derive from this
// one, so drawing and hit testing should start from it too.
UiRect knowledgePanelRect(const GameClient* client) {
    if (client->gameMenuFlag) return subRect(letterboxRect(client), kOverlayPanel);
    const PanelLayout l = computePanelLayout(client);
    return {l.contentX, l.contentTop, l.contentWidth, l.contentBottom - l.contentTop};
}

UiRect knowledgePagerRect(const GameClient* client) {
    return subRect(knowledgePanelRect(client), kPager);
}

// An id without a control gets an empty rectangle.
UiRect knowledgePanelButtonRect(const GameClient* client, int32_t id) {
    const UiRect P = knowledgePanelRect(client);
    switch (id) {
        case kKnowledgeTabFrequencies:
        case kKnowledgeTabBlueprints:
        case kKnowledgeTabBurstWallet:
            // The tab ids double as positions from the left, so they have to count up from 0 in
            // display order. Id 2 starts at 0.025 + 2 * 0.215 = 0.455 of the panel.
            return subRect(P, kTabLeft + kTabStep * static_cast<float>(id), kTabTop, kTabWidth,
                           kTabHeight);
        case kKnowledgeClose: {
            // The larger of the two sizes wins. With a letterbox 1000 high the overlay is 820
            // high, so the panel's share is 36.9 and the letterbox's 40 is used. Both margins are
            // taken from the panel's height, which keeps the gaps to the top and right edges
            // equal.
            const float side = std::max(kCloseOfLetterbox * letterboxRect(client).height,
                                        kCloseOfPanel * P.height);
            return {P.x + P.width - kCloseMargin * P.height - side, P.y + kCloseMargin * P.height,
                    side, side};
        }
        case kKnowledgeFactionFilter:
        case kKnowledgeBandFilter:
        case kKnowledgeSectorFilter:
            // The three filter ids must be consecutive and start with the faction filter, as its
            // id is subtracted to get the column. The hit test also loops from the first to the
            // last of them.
            return subRect(
                P, kFilterLeft + kFilterStep * static_cast<float>(id - kKnowledgeFactionFilter),
                kFilterTop, kFilterWidth, kFilterHeight);
        case kKnowledgePreviousPage:
        case kKnowledgeNextPage: {
            const UiRect g = subRect(P, kPager);
            // The next arrow starts at 0.84 of the pager and is 0.16 wide, so it ends at the
            // pager's right edge.
            const float left = id == kKnowledgeNextPage ? kPagerNext * g.width : 0.0f;
            return {g.x + left, g.y, kPagerEnd * g.width, g.height};
        }
        case kKnowledgeJettison:
            return subRect(P, kJettison);
        default:
            return {};
    }
}

// Only the page arrows and the jettison button can be disabled; any other id counts as enabled.
bool isKnowledgeButtonEnabled(const GameClient* client, int32_t id) {
    switch (id) {
        case kKnowledgePreviousPage:
            return currentPage(client) > 0;
        case kKnowledgeNextPage:
            return currentPage(client) + 1 < knowledgePageCount(client);
        case kKnowledgeJettison: {
            // The server answers a drop with the new balance; in a training or escort run, with
            // the mission upgrade panel up or docked there is no open space to drop it into.
            if (!client->networkStarted || client->docked || client->trainingMode ||
                client->escortMode || client->missionUpgradeOpen || !client->entities[0].alive)
                return false;
            // An amount of 0 is refused, and so is one above the balance. Dropping the entire
            // balance is allowed.
            const uint32_t amount = parseQuantityText(client);
            return amount != 0 && client->network.burstBalance() >= amount;
        }
        default:
            return true;
    }
}

// Gives the id of the control at the point, or -1 for none. The tabs, the close button and the
// arrows are tried on every tab, the filters and the jettison button only on their own. A disabled
// control is passed over, so a click on it has no effect.
int32_t hitTestKnowledgePanel(const GameClient* client, float x, float y) {
    constexpr std::array<int32_t, 6> kFixedControls = {
        kKnowledgeTabFrequencies, kKnowledgeTabBlueprints, kKnowledgeTabBurstWallet,
        kKnowledgeClose,          kKnowledgePreviousPage,  kKnowledgeNextPage};
    for (int32_t id : kFixedControls) {
        if (!isKnowledgeButtonEnabled(client, id)) continue;
        if (rectContains(knowledgePanelButtonRect(client, id), x, y)) return id;
    }
    const int32_t tab = currentTab(client);
    if (tab == kKnowledgeTabFrequencies) {
        for (int32_t id = kKnowledgeFactionFilter; id <= kKnowledgeSectorFilter; ++id)
            if (rectContains(knowledgePanelButtonRect(client, id), x, y)) return id;
    }
    if (tab == kKnowledgeTabBurstWallet && isKnowledgeButtonEnabled(client, kKnowledgeJettison) &&
        rectContains(knowledgePanelButtonRect(client, kKnowledgeJettison), x, y))
        return kKnowledgeJettison;
    return -1;
}

KnowledgeList listKnowledgeEntries(const GameClient* client) {
    KnowledgeList list;
    // Filtering keeps the display order, and each layer occurs once in it, so the list holds at
    // most seven entries.
    for (int32_t layer : kListOrder)
        if (layerPassesFilters(client, layer))
            list.layers[static_cast<size_t>(list.count++)] = layer;
    return list;
}

// The division rounds up: if a page held 5 rows, 7 layers would give (7 + 4) / 5 = 2 pages. An
// empty list still counts as one page, which keeps the upper bound of the page clamp from falling
// below 0.
int32_t knowledgePageCount(const GameClient* client) {
    switch (currentTab(client)) {
        case kKnowledgeTabFrequencies: {
            const int32_t n = listKnowledgeEntries(client).count;
            return std::max(1, (n + kKnowledgeRowsPerPage - 1) / kKnowledgeRowsPerPage);
        }
        case kKnowledgeTabBlueprints:
            return kBlueprintPageCount;
        default:
            return 1;
    }
}

// Only jettison checks again whether its control is enabled; a page step is kept in range by its
// clamp instead. An unknown id, such as the -1 of a missed hit test, does nothing.
void runKnowledgePanelAction(GameClient* client, int32_t id) {
    int32_t& frequenciesPage = client->knowledgePages[kKnowledgeTabFrequencies];
    switch (id) {
        case kKnowledgeTabFrequencies:
        case kKnowledgeTabBlueprints:
        case kKnowledgeTabBurstWallet:
            client->knowledgeTab = id;
            break;
        case kKnowledgeClose:
            closeGameMenu(client);
            break;
        case kKnowledgeFactionFilter: {
            const int32_t f = client->knowledgeFactionFilter;
            // Steps from -1, which shows all factions, through 0 to 5 and back to -1. A stored
            // value outside that range also goes to -1.
            client->knowledgeFactionFilter = f >= -1 && f < kLastFaction ? f + 1 : -1;
            // A changed filter can leave fewer pages than before, so the list goes back to its
            // first page instead of staying on one that may no longer exist.
            frequenciesPage = 0;
            break;
        }
        case kKnowledgeBandFilter:
            client->knowledgeBandFilter = nextBand(client->knowledgeBandFilter);
            frequenciesPage = 0;
            break;
        case kKnowledgeSectorFilter: {
            constexpr int32_t n = static_cast<int32_t>(kKnowledgeSectorLabels.size());
            // The second modulo brings a negative remainder back into range. With n = 4, a stored
            // -3 gives -2 after the first step, then 2.
            client->knowledgeSectorFilter = ((client->knowledgeSectorFilter + 1) % n + n) % n;
            frequenciesPage = 0;
            break;
        }
        case kKnowledgePreviousPage:
        case kKnowledgeNextPage: {
            int32_t& page = currentPage(client);
            // Clamping against the current page count also pulls back a stored page that lies
            // beyond the end.
            page = std::clamp(page + (id == kKnowledgeNextPage ? 1 : -1), 0,
                              knowledgePageCount(client) - 1);
            break;
        }
        case kKnowledgeJettison:
            jettisonBurstWallet(client);
            break;
        default:
            break;
    }
}

}  // namespace halcyra
