/*
 * Lays out, draws and hit-tests the list of nearby contacts, its scroll thumb, its filter menu and
 * the cards of locked targets. The filter mask, scroll offset and menu state live in GameClient,
 * and drawing and hit testing share the same rectangle functions, so a change of layout reaches
 * both. One test, listedUnder, decides what counts as listed, which keeps the header's number, the
 * menu's numbers and the rows in step. Lock cards come from lockedTargets and ignore the filter.
 * Drawing uses the stored scroll as it stands; clampTargetListScroll is the step that brings it
 * back into range.
 */
#include "hud/targets/target_list.h"

#include <algorithm>
#include <charconv>

#include "client/game_client.h"
#include "hud/targets/contact_card.h"
#include "hud/targets/target_locks.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/button_widget.h"
#include "render/ui/panel_rects.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"

namespace halcyra {

namespace {

// The HUD box the list panel occupies.
constexpr int kTargetListBox = 10;

// Fractions of the column width C (the panel's width) and scale S (its height).
constexpr float kHeaderX = 0.025f;
constexpr float kHeaderY = 0.012f;
constexpr float kHeaderWidth = 0.95f;
constexpr float kHeaderHeight = 0.077f;
constexpr float kLockStripWidth = 0.12f;  // of a row
constexpr float kMenuOffset = 1.04f;      // the menu's left edge, left of the panel's
constexpr float kThumbX = 0.978f;
constexpr float kThumbWidth = 0.009f;
constexpr float kThumbTop = 0.108f;
constexpr float kThumbTravel = 0.79f;  // the rows' span, of which the thumb shows ten rows' share
constexpr float kRuleX = 0.025f;       // the rows' bottom rules, fractions of a row
constexpr float kRuleY = 0.985f;
constexpr float kRuleWidth = 0.95f;
constexpr float kRuleHeight = 0.015f;

constexpr Color kPanelFill{0.025f, 0.027f, 0.03f, 0.49f};
constexpr Color kOddRowFill{0.5f, 0.51f, 0.53f, 0.14f};
constexpr Color kRowRule{1.0f, 1.0f, 1.0f, 0.1f};
constexpr Color kThumbColour{0.8f, 0.8f, 0.8f, 0.4f};

constexpr std::string_view kHeaderPrefix = "TARGETS \xC2\xB7 ";                   // "TARGETS · "
constexpr std::string_view kHeaderAllShown = "  \xE2\x96\xBE";                    // "  ▾"
constexpr std::string_view kHeaderFiltered = " \xC2\xB7 FILTERED  \xE2\x96\xBE";  // " · FILTERED ▾"
constexpr std::string_view kFilterMenuTitle = "NEARBY TARGET FILTER";
constexpr std::string_view kFilterMenuSubtitle = "BROWSING ONLY \xC2\xB7 LOCKS STAY ACTIVE";

// NPC types that are structures: the turret, and the comms array up to the base core.
bool listedUnder(const GameClient* client, const SensorContact& c, uint8_t mask) {
    // The lookup drops asteroids while no mining laser is fitted. It scans the list again for each
    // contact, so the cheap mask test goes first.
    return (contactCategory(c) & mask) != 0 && findContact(client, {c.id, c.kind}) != nullptr;
}

bool listDrawn(const GameClient* client) {
    return !client->docked && !client->spectatorView && client->entities[0].alive;
}

void fillRect(GameClient* client, const UiRect& r, const Color& colour) {
    drawFilledRect(client, {r.x, r.y}, r.width, r.height, colour);
}

}  // namespace

uint8_t contactCategory(const SensorContact& contact) {
    switch (contact.kind) {
        case kContactPilot:
            return kFilterPilots;
        case kContactAsteroid:
            return kFilterAsteroids;
        case kContactContainer:
            return kFilterContainers;
        default:
            // Any kind not named above lands here too and is sorted by its NPC type.
            return isStructureNpcType(contact.npcType) ? kFilterStructures : kFilterNpcShips;
    }
}

// Counts for the mask it is given, not the one in force, so the menu can ask what each option
// would list.
size_t countContactsInCategories(const GameClient* client, uint8_t mask) {
    size_t n = 0;
    for (const SensorContact& c : currentContacts(client))
        if (listedUnder(client, c, mask)) ++n;
    return n;
}

// Fills only the window that starts at first but returns the number of all matches, which the
// scroll thumb needs. With 25 matches, first = 10 and room for ten rows, matches 10 to 19 are
// written and 25 is returned.
size_t listFilteredContacts(const GameClient* client, size_t first, std::span<SensorContact> rows) {
    size_t n = 0;
    for (const SensorContact& c : currentContacts(client)) {
        if (!listedUnder(client, c, client->contactFilterMask)) continue;
        // The order of the tests matters: n - first is unsigned and would wrap for matches before
        // the window.
        if (n >= first && n - first < rows.size()) rows[n - first] = c;
        ++n;
    }
    return n;
}

VisibleTargetRows visibleTargetRows(const GameClient* client) {
    VisibleTargetRows v;
    // A negative scroll must become 0 before the cast, or it would turn into a huge offset.
    const size_t first = static_cast<size_t>(std::max(client->targetListScroll, 0));
    v.total = listFilteredContacts(client, first, v.contacts);
    // The inner min keeps the unsigned subtraction from wrapping when the scroll lies past the
    // end: 3 contacts with first = 20 show 0 rows, 25 contacts show 5.
    v.shown = static_cast<int32_t>(std::min(v.total - std::min(v.total, first), v.contacts.size()));
    return v;
}

// The result indexes rows.contacts, not the whole list. Blank space below the last shown row is no
// hit.
int32_t targetRowAt(const GameClient* client, const VisibleTargetRows& rows, float x, float y) {
    for (int32_t i = 0; i < rows.shown; ++i)
        if (rectContains(targetListRowRect(client, i), x, y)) return i;
    return -1;
}

// The index counts entries of lockedTargets, the same numbering that places the cards when they
// are drawn.
int32_t lockCardAt(const GameClient* client, float x, float y) {
    const int32_t cards = static_cast<int32_t>(client->lockedTargets.size());
    for (int32_t k = 0; k < cards; ++k)
        if (rectContains(lockedTargetCardRect(client, k), x, y)) return k;
    return -1;
}

void clampTargetListScroll(GameClient* client) {
    const size_t total = countContactsInCategories(client, client->contactFilterMask);
    // The last offset that still fills the panel: with ten rows, 25 contacts give 15 and 7 give 0.
    const size_t last = total > kTargetListRows ? total - kTargetListRows : 0;
    client->targetListScroll = static_cast<int32_t>(
        std::clamp<int64_t>(client->targetListScroll, 0, static_cast<int64_t>(last)));
}

UiRect targetListPanelRect(const GameClient* client) {
    return hudPanelRect(client, kTargetListBox);
}

UiRect targetListHeaderRect(const GameClient* client) {
    return subRect(targetListPanelRect(client), kHeaderX, kHeaderY, kHeaderWidth, kHeaderHeight);
}

UiRect targetRowLockStripRect(const UiRect& row) {
    return {row.x, row.y, kLockStripWidth * row.width, row.height};
}

UiRect targetFilterMenuRect(const GameClient* client) {
    const UiRect P = targetListPanelRect(client);
    // A panel at x = 1000 and 300 wide puts the menu at 688, so it ends at 988 and leaves a gap of
    // 12.
    return {P.x - kMenuOffset * P.width, P.y, P.width, P.height};
}

UiRect targetFilterOptionRect(const GameClient* client, int32_t option) {
    // Options are numbered from 1, the drop-down's rows from 0.
    return dropdownRowRect(targetFilterMenuRect(client), option - 1, kFilterOptionCount);
}

UiRect targetListThumbRect(const GameClient* client, size_t total) {
    // When everything fits there is nothing to scroll; the empty rectangle also spares the
    // division below a total of zero.
    if (total <= kTargetListRows) return {};
    const UiRect P = targetListPanelRect(client);
    const float n = static_cast<float>(total);
    const float scroll = static_cast<float>(std::max(client->targetListScroll, 0));
    // With 40 contacts, ten rows, scroll 10 and a panel 1000 high, the thumb starts 108 + 197.5 =
    // 305.5 down and is 197.5 high. At the last scroll, 30, it ends at 898, the end of its travel.
    return {P.x + kThumbX * P.width, P.y + (kThumbTop + kThumbTravel * scroll / n) * P.height,
            kThumbWidth * P.width, kThumbTravel * kTargetListRows / n * P.height};
}

int32_t hitTestTargetFilter(const GameClient* client, float x, float y) {
    // The header answers whether the menu is open or not; the options count only while it is open.
    if (rectContains(targetListHeaderRect(client), x, y)) return kFilterHeaderHit;
    if (!client->filterMenuOpen) return -1;
    for (int32_t n = 1; n <= kFilterOptionCount; ++n)
        if (rectContains(targetFilterOptionRect(client, n), x, y)) return n;
    return -1;
}

void targetHeaderLabel(const GameClient* client, std::string* label) {
    label->assign(kHeaderPrefix);
    char digits[24];
    const size_t count = countContactsInCategories(client, client->contactFilterMask);
    // to_chars writes no terminator, so the append runs up to the pointer it returns. The buffer
    // has room for the 20 digits of the largest 64-bit count.
    label->append(digits, std::to_chars(digits, digits + sizeof digits, count).ptr);
    label->append(client->contactFilterMask == kFilterAllContacts ? kHeaderAllShown
                                                                  : kHeaderFiltered);
}

void drawTargetHeader(GameClient* client) {
    thread_local std::string label;  // keeps its capacity between frames
    targetHeaderLabel(client, &label);
    const UiRect header = targetListHeaderRect(client);
    // A press outranks hovering, so the header keeps its pressed look even when the pointer has
    // moved off it.
    const ButtonState state = client->pressedFilterItem == kFilterHeaderHit ? ButtonState::Pressed
                              : pointerIn(client, header)                   ? ButtonState::Hover
                                                                            : ButtonState::Normal;
    drawButton(client, header, label, ButtonStyle::RoundedRow, state, 0.0f, uiScale(client), true,
               1.0f, {});
}

void drawNearbyTargetList(GameClient* client) {
    if (!listDrawn(client)) return;
    pruneTargetLocks(client);
    // The fills are translucent: what was queued before is drawn first, then they blend over it.
    flushBatchAndRestore2DStates(client);
    const UiRect P = targetListPanelRect(client);
    fillRect(client, P, kPanelFill);

    const VisibleTargetRows rows = visibleTargetRows(client);
    for (int32_t i = 0; i < rows.shown; ++i) {
        const UiRect row = targetListRowRect(client, i);
        // Stripes follow the position in the list, not on the screen, so a contact keeps its shade
        // while the list scrolls: at scroll 3 the top row is shaded.
        if ((client->targetListScroll + i) % 2 == 1) fillRect(client, row, kOddRowFill);
        fillRect(client, subRect(row, kRuleX, kRuleY, kRuleWidth, kRuleHeight), kRowRule);
        drawContactCard(client, rows.contacts[static_cast<size_t>(i)], row, kContactCardRow);
    }
    if (rows.total > kTargetListRows)
        fillRect(client, targetListThumbRect(client, rows.total), kThumbColour);

    const std::vector<ContactRef>& locks = client->lockedTargets;
    for (size_t k = 0; k < locks.size(); ++k) {
        // A lock whose contact is not found draws no card, but the later cards keep their places
        // because k still advances.
        if (const SensorContact* c = findContact(client, locks[k]))
            drawContactCard(client, *c, lockedTargetCardRect(client, static_cast<int32_t>(k)),
                            kContactCardFull);
    }
    drawTargetHeader(client);
    flushGeometryAndResetBlend(client);
}

void drawTargetFilterMenu(GameClient* client) {
    if (!client->filterMenuOpen || !worldInputAllowed(client)) return;
    std::array<DropdownOption, kFilterOptionCount> options{};
    // Index i here is option i + 1 in hitTestTargetFilter, so the order of the table must be kept.
    for (size_t i = 0; i < options.size(); ++i) {
        const TargetFilterOption& o = kTargetFilterOptions[i];
        options[i] = {o.label, o.mask,
                      static_cast<uint32_t>(countContactsInCategories(client, o.mask))};
    }
    // The drop-down flushes both layers first, so the menu covers everything drawn before it.
    drawDropdownList(client, targetFilterMenuRect(client), kFilterMenuTitle, kFilterMenuSubtitle,
                     options, client->contactFilterMask, client->pressedFilterItem);
}

}  // namespace halcyra
