/*
 * Sorts the active hull's fitted slots into an upper row of hardpoint slots, a lower row of
 * abilities and a list of passive modules, then turns the rows into button centres. Grouping has
 * to come before placing, because placing reads the rows to count columns and may append one more
 * button. The card list's rectangle and the pointer corridor are worked out from that same layout
 * on each call, so they follow a change of fitting. A key press takes a separate path: slots are
 * matched by hotkey index, rivals on one key are scored, and the winner is fired or activated.
 */
#include "sim/modules/module_bar.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "client/game_client.h"
#include "hud/modules/module_bar_texts.h"
#include "render/kit/text_overlay.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "rules/ship_classes.h"
#include "sim/combat/target_locking.h"
#include "sim/modules/module_activation.h"

namespace halcyra {

namespace {

// A sparse fit is still laid out on six columns, which keeps its buttons from growing with the
// free width.
constexpr size_t kMinimumColumns = 6;
// Indices 0 to 9 belong to hardpoint slots by position; abilities start here.
constexpr int32_t kFirstAbilityHotkey = 10;
constexpr int kEmpIIIScoreBonus = 200;
constexpr int kEmpIIScoreBonus = 100;
constexpr int kNotReadyScorePenalty = 10000;

// The passive card list, in HUD units. It keeps the bar's margin from the screen's edges and
// from the bar below it.
constexpr float kCardListMargin = 0.018f;
constexpr float kCardListWidth = 0.72f;
constexpr float kCardTextShare = 0.93f;    // of the list's width, for a card's wrapped texts
constexpr float kCardListChrome = 0.092f;  // the title and the footer
constexpr float kCardMargin = 0.032f;
// Where the corridor is tested when the bar has no PASSIVE SYSTEMS button: far off screen.
constexpr float kNoButtonCentre = -10000.0f;

// The fabricators are abilities too, but the bar shows them only where room is left.
bool isBarAbilityKind(int k) {
    return isAbilityModuleKind(k) && !isAmmoFabricatorKind(k);
}

// Ranks abilities that share a key. Readiness outweighs the rest: at quality 50, a ready EmpI
// scores 50, while an EmpIII that cannot fire scores 50 + 200 - 10000 = -9750.
int hotkeyScore(const GameClient* client, int32_t row) {
    const ModuleSlot& slot = client->moduleSlots[static_cast<size_t>(row)];
    int score = slot.quality;
    if (slot.kind == kind::EmpIII) score += kEmpIIIScoreBonus;
    if (slot.kind == kind::EmpII) score += kEmpIIScoreBonus;
    if (!canActivateModuleSlot(client, row)) score -= kNotReadyScorePenalty;
    return score;
}

}  // namespace

ModuleBarLayout groupModuleSlotsForBar(const GameClient* client) {
    ModuleBarLayout layout;
    groupModuleSlotsForBar(client, layout);
    return layout;
}

// The rows are emptied first because callers pass the same layout again and again. Slots are
// visited in ascending order, so each row keeps that order.
void groupModuleSlotsForBar(const GameClient* client, ModuleBarLayout& layout) {
    layout.weaponSlots.clear();
    layout.lowerRow.clear();
    layout.passiveSlots.clear();
    // One cell per possible slot, so the count cannot run past the end. Fabricators wait here
    // until the other abilities have their places.
    std::array<int32_t, kModuleSlotCount> fabricators{};
    size_t fabricatorCount = 0;
    const size_t slots =
        std::min<size_t>(shipClass(client->activeShipClass).slotCount, kModuleSlotCount);
    for (size_t i = 0; i < slots; ++i) {
        const ModuleSlot& slot = client->moduleSlots[i];
        if (!slot.present) continue;
        const int32_t row = static_cast<int32_t>(i);
        if (takesHardpoint(slot.kind))
            layout.weaponSlots.push_back(row);
        else if (isBarAbilityKind(slot.kind))
            layout.lowerRow.push_back(row);
        else if (isAmmoFabricatorKind(slot.kind))
            fabricators[fabricatorCount++] = row;
        else
            layout.passiveSlots.push_back(row);
    }
    // Room is given out in order: fabricators, the shields toggle, then the passive button. With 7
    // abilities and 4 fabricators, three fabricators fill the row to 10 and neither button is
    // added.
    for (size_t k = 0; k < fabricatorCount; ++k)
        if (layout.lowerRow.size() < kModuleBarLowerRowLimit)
            layout.lowerRow.push_back(fabricators[k]);
    if (layout.lowerRow.size() < kModuleBarLowerRowLimit)
        layout.lowerRow.push_back(kModuleBarShieldsToggle);
    placeModuleButtons(hudPanelRect(client, kModuleBarPanel), layout);
}

ModuleBarLayout buildModuleBarLayout(const UiRect& bar, std::span<const int32_t> weaponSlots,
                                     std::span<const int32_t> lowerRow,
                                     std::span<const int32_t> passiveSlots) {
    ModuleBarLayout layout;
    layout.weaponSlots.assign(weaponSlots.begin(), weaponSlots.end());
    layout.lowerRow.assign(lowerRow.begin(), lowerRow.end());
    layout.passiveSlots.assign(passiveSlots.begin(), passiveSlots.end());
    placeModuleButtons(bar, layout);
    return layout;
}

// The lower row must not hold the passive button yet: a second call on the same layout would
// append it again.
void placeModuleButtons(const UiRect& bar, ModuleBarLayout& layout) {
    if (!layout.passiveSlots.empty() && layout.lowerRow.size() < kModuleBarLowerRowLimit)
        layout.lowerRow.push_back(kModuleBarPassiveSystems);

    int32_t weaponColumns = 0;
    // A weapon keeps the column of its slot number, gaps included, so the highest slot decides the
    // width. Weapons in slots 0 and 7 need 8 columns, and slot 7 is centred at 7.5 / 8.
    for (int32_t slot : layout.weaponSlots)
        weaponColumns = std::max(weaponColumns, slot + 1);
    const size_t columns =
        std::max({kMinimumColumns, static_cast<size_t>(weaponColumns), layout.lowerRow.size()});
    const float n = static_cast<float>(columns);
    // A bar of no width or height is laid out as a square one rather than divided by zero.
    const float width = bar.width > 0 ? bar.width : 1.0f;
    const float height = bar.height > 0 ? bar.height : width;
    // The radius is a fraction of the bar's width, and c is the same length as a fraction of its
    // height. The 0.44 stays under half a column, so neighbours never touch. A 600 by 200 bar with
    // 6 columns gives r = min(0.07, 0.073) = 0.07 and c = 0.21, which puts the rows at 0.26 and
    // 0.74.
    const float r = std::min(height * 0.21f / width, 0.44f / n);
    const float c = width * r / height;
    layout.buttonRadius = r;
    layout.buttons.clear();
    for (int32_t slot : layout.weaponSlots)
        layout.buttons.push_back(
            ModuleButton{slot, (static_cast<float>(slot) + 0.5f) / n, 0.5f - c - 0.03f});
    for (size_t k = 0; k < layout.lowerRow.size(); ++k)
        layout.buttons.push_back(
            ModuleButton{layout.lowerRow[k], (static_cast<float>(k) + 0.5f) / n, 0.5f + c + 0.03f});
}

float moduleBarCardHeight(const GameClient* client, size_t slot) {
    const float s =
        hudUnit(static_cast<float>(client->clientWidth), static_cast<float>(client->clientHeight));
    if (slot >= kModuleSlotCount) return kCardMargin * s;
    const ModuleItemTexts& texts = moduleItemTexts(client, slot);
    const float width = kCardListWidth * kCardTextShare * s;
    const float scale = s / 720.0f;
    const TextOverlay& text = client->textOverlay;
    return text.measureWrappedHeight(texts.name, width, TextStyle::Regular14, scale) +
           text.measureWrappedHeight(texts.effect, width, TextStyle::Regular14, scale) +
           kCardMargin * s;
}

UiRect moduleBarRect(const GameClient* client) {
    const float s =
        hudUnit(static_cast<float>(client->clientWidth), static_cast<float>(client->clientHeight));
    // Asked several times a frame (hit tests, the list's timer, its drawing): the lists keep their
    // room instead of being made anew.
    thread_local ModuleBarLayout layout;
    groupModuleSlotsForBar(client, layout);
    const std::vector<int32_t>& passives = layout.passiveSlots;
    const int32_t n = static_cast<int32_t>(passives.size());
    // The stored scroll may be out of range after a refit, so it is clamped on reading. With 5
    // passives, a scroll of 4 becomes 2 and the last three cards show.
    const int32_t first =
        std::clamp(client->moduleBarScroll, 0, std::max(n - kPassiveCardsShown, 0));
    const int32_t last = std::min(n, first + kPassiveCardsShown);
    float height = kCardListChrome * s;
    for (int32_t i = first; i < last; ++i)
        height +=
            moduleBarCardHeight(client, static_cast<size_t>(passives[static_cast<size_t>(i)]));
    const UiRect bar = hudPanelRect(client, kModuleBarPanel);
    // The list grows upward from the bar; when it is too tall, the top margin wins.
    const float y = std::max(bar.y - height - kCardListMargin * s, kCardListMargin * s);
    return UiRect{kCardListMargin * s, y, kCardListWidth * s, height};
}

bool isModuleBarVisible(const GameClient* client) {
    return client->moduleBarTimer > 0 && !client->outOfWorld && !client->frontScreen &&
           !client->docked && !client->shipInfoOpen && !client->commsInputOpen &&
           !client->pilotGuideOpen && !client->astronavOpen && !client->inCasino &&
           client->entities[0].alive;
}

bool hitTestModuleBar(const GameClient* client, float x, float y) {
    const UiRect bar = hudPanelRect(client, kModuleBarPanel);
    // Kept apart from the scratch layout in moduleBarRect, which is called below while this
    // function is still running.
    thread_local ModuleBarLayout layout;
    groupModuleSlotsForBar(client, layout);
    float cx = kNoButtonCentre, cy = kNoButtonCentre;
    for (const ModuleButton& b : layout.buttons) {
        if (b.code != kModuleBarPassiveSystems) continue;
        cx = bar.x + bar.width * b.x;
        cy = bar.y + bar.height * b.y;
        break;
    }
    const float e = bar.width * layout.buttonRadius;
    const UiRect list = moduleBarRect(client);
    // The corridor is one button wide and runs from the list's bottom edge to the button's lower
    // edge. Points on the cards themselves lie outside it.
    return cx - e <= x && x <= cx + e && list.y + list.height <= y && y <= cy + e;
}

// The result indexes the hotkey codes, so renumbering a case moves its key. The three EMP kinds
// share index 10 and compete by score.
int32_t abilityHotkeyIndex(int k) {
    switch (k) {
        case kind::EmpI:
        case kind::EmpII:
        case kind::EmpIII:
            return 10;
        case kind::EmergencyOverdrive:
            return 11;
        case kind::TargetingJammer:
            return 12;
        case 7:  // REPAIR DRONE BAY
            return 13;
        case 2:  // SHIELD SHUNT
            return 14;
        case 3:  // BLINK THRUSTERS
            return 15;
        case 1:  // STASIS GENERATOR
            return 16;
        case kind::PhaseCloak:
            return 17;
        case kind::OverchargeReactor:
            return 18;
        case 27:  // MAGNETIC FIELD MINE DEPLOYMENT UNIT
            return 19;
        case kind::WarpDrive:
            return 20;
        default:
            return -1;
    }
}

int32_t moduleSlotHotkeyIndex(const GameClient* client, int32_t row) {
    if (row < 0 || row >= static_cast<int32_t>(kModuleSlotCount)) return -1;
    const ModuleSlot& slot = client->moduleSlots[static_cast<size_t>(row)];
    if (!slot.present) return -1;
    // A hardpoint slot from 10 up gets no key, since its number would collide with an ability's
    // index.
    if (takesHardpoint(slot.kind)) return row < kFirstAbilityHotkey ? row : -1;
    return abilityHotkeyIndex(slot.kind);
}

int32_t moduleSlotForHotkey(const GameClient* client, uint32_t key) {
    int32_t best = -1;
    int bestScore = 0;
    // Only the hull's own slots answer: a stale cell past its slot count holds no module.
    const int32_t slots = std::min<int32_t>(shipClass(client->activeShipClass).slotCount,
                                            static_cast<int32_t>(kModuleSlotCount));
    for (int32_t row = 0; row < slots; ++row) {
        const int32_t index = moduleSlotHotkeyIndex(client, row);
        if (index < 0 || client->moduleHotkeys.codes[static_cast<size_t>(index)] != key) continue;
        // A weapon wins even over an ability found in an earlier slot, because abilities are only
        // returned after the loop.
        if (index < kFirstAbilityHotkey) return row;
        const int score = hotkeyScore(client, row);
        // The first match is taken whatever its score, since one that is not ready scores below
        // zero. On a tie the lower slot stays.
        if (best < 0 || score > bestScore) {
            best = row;
            bestScore = score;
        }
    }
    return best;
}

bool pressModuleHotkey(GameClient* client, uint32_t key) {
    const int32_t row = moduleSlotForHotkey(client, key);
    if (row < 0) return false;
    // Mining lasers share the weapons' hotkey indices but are toggled through activation. The key
    // counts as handled even when activation refuses.
    if (isWeaponKind(client->moduleSlots[static_cast<size_t>(row)].kind))
        fireWeaponSlot(client, row, false);
    else
        activateModuleSlot(client, row);
    return true;
}

}  // namespace halcyra
