/*
 * Works out where the parts of the docked hangar page lie and which ship each bay card stands for,
 * so that drawing and hit tests share one answer. Card numbers run across the pages of the grid;
 * they are turned into a storage entry or a negative code, and that into the record to show. A
 * click takes the same path: point to card, card to entry, then the test against the rename
 * square. The client is taken as const, so a page number out of range is clamped on reading and
 * not corrected here.
 */
#include "station/hangar/hangar_layout.h"

#include <algorithm>
#include <cstring>

#include "client/game_client.h"
#include "render/ui/ui_layout.h"
#include "rules/cargo_rules.h"
#include "rules/item_rolls.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"
#include "sim/travel/docking.h"
#include "sim/zones/zone_labels.h"
#include "station/active_ship_record.h"

namespace halcyra {

namespace {

// The bay grid, in fractions of the content rectangle.
constexpr float kCardColumnStep = 0.253f;
// Four columns fill the content width exactly: 3 * 0.253 + 0.241 = 1.0, which leaves gaps of
// 0.012. A wider card or step pushes the last column over the edge.
constexpr float kCardWidth = 0.241f;
constexpr float kCardTop = 0.16f;
constexpr float kCardRowStep = 0.42f;
// The second row ends at 0.16 + 0.42 + 0.4 = 0.98 of the content height.
constexpr float kCardHeight = 0.4f;
constexpr UiRect kUnlockButton{0.01f, 0.072f, 0.46f, 0.062f};
constexpr UiRect kCardRenameSquare{0.045f, 0.57f, 0.1f, 0.1f};
// The pager, in fractions of the content width and height.
constexpr float kPagerHeightShare = 0.38f;
constexpr float kPagerMaxWidth = 0.6f;
constexpr float kPagerRightMargin = 0.015f;
constexpr float kPagerTop = 0.012f;
constexpr float kPagerHeight = 0.055f;
// The title's rename square, in fractions of the frame.
constexpr float kTitleSquareGap = 0.04f;
constexpr float kTitleSquareMaxX = 0.458f;
constexpr UiRect kTitleSquare{0.0f, 0.012f, 0.024f, 0.033f};

}  // namespace

UiRect stationPageRect(const PanelLayout& l) {
    return {l.contentX, l.contentTop, l.contentWidth, l.contentBottom - l.contentTop};
}

// A name that fills the whole field has no NUL, so the full array size is its length. The view
// points into the caller's array and must not outlive it.
std::string_view shipNameText(const std::array<char, kShipNameBytes>& name) {
    const void* end = std::memchr(name.data(), '\0', name.size());
    const size_t n =
        end ? static_cast<size_t>(static_cast<const char*>(end) - name.data()) : name.size();
    return {name.data(), n};
}

std::string_view shipPageTitle(const GameClient* client) {
    const std::string_view name = shipNameText(client->pilotStorage.activeShipName);
    if (client->pilotStorage.activeShipId != 0 && !name.empty()) return name;
    return shipClass(client->activeShipClass).name;
}

std::string_view hangarTitleText(const GameClient* client) {
    if (!client->docked || client->shipInfoOpen || client->stationPage <= 2)
        return shipPageTitle(client);
    return isDockedAtNexus(client) ? std::string_view("NEXUS") : forgeName(client->currentZoneKind);
}

int32_t hangarBayCount(const PilotStorage& storage) {
    return std::min<int32_t>(storage.hangarBays, kMaxHangarBays);
}

// Rounds up, so 8 bays give (8 + 7) / 8 = 1 page and 9 give 2. With no bays the result is still 1,
// which keeps the upper bound in clampedHangarPage from falling below 0.
int32_t hangarPageCount(const PilotStorage& storage) {
    return std::max(1, (hangarBayCount(storage) + kHangarCardsPerPage - 1) / kHangarCardsPerPage);
}

int32_t clampedHangarPage(const GameClient* client) {
    return std::clamp(client->hangarPage, 0, hangarPageCount(client->pilotStorage) - 1);
}

// The active ship takes card 0 and the stored ships follow in slot order with the gaps closed up.
// With an active ship and slots 1 and 4 occupied, cards 0 to 3 give -2, 1, 4 and -1.
int32_t hangarEntryForCard(const GameClient* client, int32_t card) {
    const PilotStorage& s = client->pilotStorage;
    int32_t n = card;
    if (s.activeShipId != 0) {
        if (card == 0) return kActiveShipEntry;
        --n;
    }
    if (n < 0) return -1;
    for (int32_t i = 0; i < kHangarEntryCount; ++i) {
        if (!s.hangar[static_cast<size_t>(i)].occupied) continue;
        // Counts down over occupied slots: for card 2 above, n starts at 1, slot 1 lowers it to 0
        // and slot 4 matches.
        if (n-- == 0) return i;
    }
    return -1;
}

// Positions run row by row within one page: position 5 is column 1, row 1, at 0.253 of the width
// and 0.58 of the height.
UiRect hangarGridCardRect(const PanelLayout& layout, int32_t position) {
    const UiRect C = stationPageRect(layout);
    const float column = static_cast<float>(position % 4);
    const float row = static_cast<float>(position / 4);
    return {C.x + kCardColumnStep * column * C.width,
            C.y + (kCardTop + kCardRowStep * row) * C.height, kCardWidth * C.width,
            kCardHeight * C.height};
}

int32_t hangarCardAt(const GameClient* client, const PanelLayout& layout, float x, float y) {
    if (!client->pilotStorageReceived) return -1;
    const int32_t first = clampedHangarPage(client) * kHangarCardsPerPage;
    const int32_t bays = hangarBayCount(client->pilotStorage);
    // The bay limit cuts the last page short: with 10 bays on page 1, first is 8 and just
    // positions 0 and 1 are tested, as drawHangarGrid draws them.
    for (int32_t i = 0; i < kHangarCardsPerPage && first + i < bays; ++i)
        if (rectContains(hangarGridCardRect(layout, i), x, y)) return first + i;
    return -1;
}

UiRect hangarUnlockRect(const PanelLayout& layout) {
    return subRect(stationPageRect(layout), kUnlockButton);
}

UiRect hangarPagerRect(const GameClient*, const PanelLayout& layout) {
    const UiRect C = stationPageRect(layout);
    // The height share caps the width, so a wide, low panel does not stretch the pager.
    const float w = std::min(kPagerMaxWidth * C.width, kPagerHeightShare * C.height);
    return {C.x + C.width - kPagerRightMargin * C.width - w, C.y + kPagerTop * C.height, w,
            kPagerHeight * C.height};
}

UiRect hangarCardRect(const GameClient* client, int32_t n) {
    const PanelLayout layout = computePanelLayout(client);
    // The modulo lets callers pass either a position on the page or a number on the whole grid.
    if (n >= 0)
        return subRect(hangarGridCardRect(layout, n % kHangarCardsPerPage), kCardRenameSquare);
    const UiRect F{layout.frameX, layout.frameY, layout.frameWidth, layout.frameHeight};
    static thread_local std::string upper;
    uppercaseKeepingUnits(hangarTitleText(client), &upper);
    const float width =
        client->textOverlay.measureTextWidth(upper, TextStyle::Semibold14, uiScale(client));
    // The title is measured in capitals because the screen draws it so. A 200 pixel title in a
    // 1000 pixel frame puts the square at 0.2 + 0.04 = 0.24; the cap holds it at 0.458 for long
    // names. The floor of 1 avoids dividing by a zero frame width.
    const float fx = std::min(width / std::max(F.width, 1.0f) + kTitleSquareGap, kTitleSquareMaxX);
    return subRect(F, fx, kTitleSquare.y, kTitleSquare.width, kTitleSquare.height);
}

int32_t renameControlAt(const GameClient* client, float x, float y) {
    // Only where the buttons are drawn: the title's on the ship page with no category open, the
    // occupied cards' once the pilot storage has arrived.
    if (client->stationPage == 0) {
        // Must match the condition in drawTitleRow, or the button could be seen and not clicked,
        // or the reverse. The active ship yields -2 + 10 = 8 and slot 0 yields 10, so neither
        // meets the -1 for none.
        const bool shown = client->shipOverviewTab == -1 && client->pilotStorage.activeShipId != 0;
        return shown && rectContains(hangarCardRect(client, -1), x, y)
                   ? kActiveShipEntry + kRenameControlBase
                   : -1;
    }
    if (client->stationPage != kHangarStationPage) return -1;
    const int32_t card = hangarCardAt(client, computePanelLayout(client), x, y);
    if (card < 0) return -1;
    const int32_t entry = hangarEntryForCard(client, card);
    return entry != -1 && rectContains(hangarCardRect(client, card), x, y)
               ? entry + kRenameControlBase
               : -1;
}

bool canUnlockHangarBay(const GameClient* client) {
    const int32_t bays = hangarBayCount(client->pilotStorage);
    // The limit is tested first because 16 bays would index past the price table. With 3 bays the
    // next one costs entry 3, 240.
    return bays < kMaxHangarBays &&
           client->network.burstBalance() >= kHangarBayPrices[static_cast<size_t>(bays)];
}

// A stored entry comes back by reference into the pilot storage and leaves scratch alone.
// Otherwise the result is scratch itself, valid until the caller reuses it.
const HangarEntry& hangarCardRecord(const GameClient* client, int32_t entry, HangarEntry* scratch) {
    if (entry >= 0 && entry < kHangarEntryCount)
        return client->pilotStorage.hangar[static_cast<size_t>(entry)];
    *scratch = HangarEntry{};
    if (entry == kActiveShipEntry) {
        scratch->occupied = 1;
        scratch->shipId = client->pilotStorage.activeShipId;
        scratch->name = client->pilotStorage.activeShipName;
        buildActiveShipRecord(client, scratch->ship);
    } else {
        scratch->ship.hullClass = 1;
        scratch->ship.shipSystems = makeStockShipSystems(1);
    }
    return *scratch;
}

}  // namespace halcyra
