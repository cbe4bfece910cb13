/*
 * Draws the round module buttons from the fitted slots each frame and works out the weapon states,
 * ring colours and key names they show. `drawModuleBar` groups the slots into buttons, finds the
 * hovered one, refreshes the timer of the passive list, then queues its shapes and texts in passes
 * split by `flushAllLayers`: discs and rings, then icons with their numbers and key caps plus the
 * list or tooltip, then what moves. That order decides what covers what. `weaponEngagement` feeds
 * the lock number, the rim colour and the tooltip hint alike, so the three agree within a frame.
 * The texts made here share one scratch string per thread, so each must be drawn before the next
 * is begun.
 */
#include "hud/modules/module_bar_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "client/game_client.h"
#include "hud/flight_hud_controls.h"
#include "hud/modules/module_bar_texts.h"
#include "render/kit/text_overlay.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "rules/item_kinds.h"
#include "rules/item_rolls.h"
#include "rules/item_stats.h"
#include "rules/item_texts.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"
#include "shell/routing/module_hotkeys.h"
#include "sim/combat/target_locking.h"
#include "sim/modules/module_bar.h"
#include "station/items/item_data_card.h"

namespace halcyra {

namespace {

// Colours of the bar.
constexpr Color kDiscFill{0.004f, 0.018f, 0.032f, 0.62f};
constexpr Color kModuleRim{0.45f, 0.72f, 0.82f, 1.0f};
constexpr Color kReady{0.3f, 1.0f, 0.62f, 1.0f};
constexpr Color kCoolingDown{1.0f, 0.72f, 0.2f, 1.0f};
constexpr Color kShieldsOff{1.0f, 0.32f, 0.22f, 1.0f};
constexpr Color kShieldsArming{1.0f, 0.72f, 0.2f, 1.0f};
constexpr Color kShieldsArmed{0.18f, 0.72f, 1.0f, 1.0f};
constexpr Color kPassiveRing{0.42f, 0.65f, 0.74f, 1.0f};
constexpr Color kPassiveCount{0.58f, 0.88f, 0.92f, 1.0f};
constexpr Color kCaption{0.42f, 0.65f, 0.74f, 1.0f};
constexpr Color kLockShadow{0.005f, 0.008f, 0.012f, 0.8f};
constexpr Color kLockNumber{0.98f, 0.98f, 0.98f, 0.82f};
constexpr Color kSweepTrack{0.035f, 0.075f, 0.1f, 0.95f};
constexpr Color kSweep{1.0f, 0.62f, 0.18f, 1.0f};
constexpr Color kPanelFill{0.004f, 0.012f, 0.027f, 0.9f};
constexpr Color kAccentFill{0.004f, 0.018f, 0.032f, 0.62f};
constexpr Color kListTitle{1.0f, 0.62f, 0.18f, 1.0f};
constexpr Color kBright{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kCyan{0.35f, 1.0f, 1.0f, 1.0f};
// A weapon's colour before its pulse: engaged and idle.
constexpr Color kWeaponEngaged{1.0f, 0.17f, 0.12f, 1.0f};
constexpr Color kWeaponIdle{0.78f, 0.80f, 0.82f, 1.0f};
// At 6 radians a second a pulse takes about 1.05 s, and at 3 about 2.1 s, so an engaged weapon
// beats twice as fast as an idle one.
constexpr float kPulseEngaged = 6.0f, kPulseIdle = 3.0f;  // radians a second

// Sizes, as fractions of the button radius a unless said otherwise.
constexpr float kStateRingRadius = 0.9f;
constexpr float kStateRingHovered = 0.1f, kStateRingResting = 0.055f;
constexpr float kIconHalfSize = 0.78f;
constexpr float kSweepWidth = 0.12f;
constexpr float kPassiveNumberOnly = 0.06f;  // below this radius factor the number fills the box
constexpr RectFraction kPassiveNumber{0.0f, 0.05f, 1.0f, 0.55f};
constexpr RectFraction kPassiveCaption{0.0f, 0.58f, 1.0f, 0.27f};
constexpr RectFraction kWholeBox{0.0f, 0.0f, 1.0f, 1.0f};
constexpr RectFraction kLockShadowBox{0.02f, 0.04f, 1.0f, 0.66f};
constexpr RectFraction kLockNumberBox{0.0f, 0.02f, 1.0f, 0.66f};
// Key caps, as fractions of the button box of side 2a.
constexpr RectFraction kShieldsKeyCap{0.3f, 0.7f, 0.4f, 0.24f};
constexpr RectFraction kSlotKeyCap{0.22f, 0.7f, 0.56f, 0.24f};

// Tooltips, as fractions of the bar B (panel) or of the panel (texts).
constexpr float kShieldsTipTop = 0.72f, kShieldsTipWidth = 1.3f, kShieldsTipHeight = 0.67f;
constexpr RectFraction kShieldsTipTitle{0.03f, 0.06f, 0.94f, 0.28f};
constexpr RectFraction kShieldsTipText{0.03f, 0.38f, 0.94f, 0.54f};
// The heights and the gap are multiples of the bar's height, the width a multiple of its width.
constexpr float kWeaponTipHeight = 1.1f, kModuleTipHeight = 2.1f, kTipGap = 0.05f,
                kSlotTipWidth = 1.4f;
constexpr RectFraction kWeaponTipTitle{0.03f, 0.025f, 0.94f, 0.17f};
constexpr RectFraction kModuleTipTitle{0.03f, 0.025f, 0.94f, 0.09f};
constexpr RectFraction kModuleTipEffects{0.03f, 0.14f, 0.94f, 0.76f};
constexpr RectFraction kModuleTipStatus{0.03f, 0.925f, 0.94f, 0.06f};
constexpr RectFraction kWeaponTipKey{0.03f, 0.23f, 0.38f, 0.14f};
constexpr RectFraction kWeaponTipMount{0.45f, 0.23f, 0.51f, 0.14f};
constexpr RectFraction kWeaponTipEffect{0.03f, 0.42f, 0.94f, 0.39f};
constexpr RectFraction kWeaponTipHint{0.03f, 0.84f, 0.94f, 0.13f};
// The slot number is added to this, so slot 2 shows the name of kind 56.
constexpr int kFirstMountName = 54;  // "UNIVERSAL 1" in the kind catalogue

// The passive systems list, in HUD units.
constexpr float kListTitleTop = 0.009f, kListTitleHeight = 0.043f;
// The title, cards and footer share this left edge and width. The vertical sizes are in HUD units
// instead, so text rows do not stretch with the height of the list.
constexpr float kListTextLeft = 0.035f, kListTextWidth = 0.93f;  // of the list's width
constexpr float kListFirstRow = 0.055f, kListNameGap = 0.006f;
constexpr float kListFooterUp = 0.035f, kListFooterHeight = 0.028f;

// Serves both as the shields' entry and as their hotkey index, and has to stay equal to
// `kShieldsBindingEntry`. It is not the button code `kModuleBarShieldsToggle`; `drawModuleBar`
// translates one into the other before it asks for a key.
constexpr int32_t kShieldsEntry = 22;
// A parameter quality of 0 gives a cycle of 120 s, 0.5 gives 90 s and 1 gives 60 s.
constexpr float kTargetingJammerBase = 120.0f, kTargetingJammerRange = 60.0f;
constexpr float kPassiveListLinger = 0.32f;  // seconds the list stays open after the pointer left

float hudUnitOf(const GameClient* c) {
    return hudUnit(static_cast<float>(c->clientWidth), static_cast<float>(c->clientHeight));
}

// The smaller of the hull's slot count and the array size, so an index below it can be used on
// `moduleSlots`.
int32_t slotCountOf(const GameClient* c) {
    return std::min<int32_t>(shipClass(c->activeShipClass).slotCount,
                             static_cast<int32_t>(kModuleSlotCount));
}

// The range is tested before the array is read, so button codes that stand for no slot can be
// passed in. A slot inside the hull's count still fails when nothing is fitted there.
bool isSlotEntry(const GameClient* c, int32_t entry) {
    return entry >= 0 && entry < slotCountOf(c) &&
           c->moduleSlots[static_cast<size_t>(entry)].present;
}

bool isWeaponEntry(const GameClient* c, int32_t entry) {
    return isSlotEntry(c, entry) && isWeaponKind(c->moduleSlots[static_cast<size_t>(entry)].kind);
}

// The full cycle of a module's cooldown, for its sweep.
float fullCooldownSeconds(const ModuleSlot& slot) {
    // The jammer's cycle follows its first parameter, while the other kinds take theirs from the
    // kind and the item's quality. A cycle that differs from the one the countdown started with
    // would make the sweep start part full or stand still at full.
    if (slot.kind == kind::TargetingJammer)
        return kTargetingJammerBase - kTargetingJammerRange * moduleSlotItem(slot).paramQuality(0);
    return kindCooldownSeconds(slot.kind, slot.quality);
}

// A scratch text that keeps its room from one frame to the next.
std::string& scratchText() {
    // Every call on a thread returns the same string, emptied. A reference from an earlier call
    // sees its text vanish, so finish one text before calling again.
    thread_local std::string text;
    text.clear();
    return text;
}

// Takes the centre and radius of a button and gives the square around it: centre 100, 50 with
// radius 20 becomes x 80, y 30 and sides of 40.
UiRect buttonBox(float cx, float cy, float a) {
    return UiRect{cx - a, cy - a, 2.0f * a, 2.0f * a};
}

// `radiusFactor` is the button radius as a share of the bar's width, not a length in pixels. When
// it is small there is no room for two lines, so the SYS caption is dropped and the number takes
// the whole box.
void drawPassiveButton(GameClient* c, const UiRect& box, size_t count, float radiusFactor) {
    std::string& number = scratchText();
    number += std::to_string(count);
    if (radiusFactor < kPassiveNumberOnly) {
        drawTextInRect(c, number, box, kWholeBox, TextStyle::Regular16, kPassiveCount,
                       TextAlign::Centre, false);
        return;
    }
    drawTextInRect(c, number, box, kPassiveNumber, TextStyle::Regular16, kPassiveCount,
                   TextAlign::Centre, false);
    drawTextInRect(c, "SYS", box, kPassiveCaption, TextStyle::Regular12, kCaption,
                   TextAlign::Centre, false);
}

void drawLockNumber(GameClient* c, const UiRect& box, int32_t slot) {
    const WeaponEngagement e = weaponEngagement(c, slot);
    // An idle weapon has no target to number.
    if (e.state < 0) return;
    // State 1 fills `firing` and state 0 fills `assigned`, so the state picks which of the two
    // references holds the target.
    const int32_t lock = targetLockSlot(c, e.state > 0 ? e.firing : e.assigned);
    // Zero or less means the target has no numbered lock to show, so the button keeps its bare
    // icon.
    if (lock <= 0) return;
    std::string& number = scratchText();
    number += std::to_string(lock);
    // The dark copy goes first, slightly lower and to the right, so that the light number on top
    // stays readable over a bright icon.
    drawTextInRect(c, number, box, kLockShadowBox, TextStyle::Bold26, kLockShadow,
                   TextAlign::Centre, false);
    drawTextInRect(c, number, box, kLockNumberBox, TextStyle::Bold26, kLockNumber,
                   TextAlign::Centre, false);
}

void drawCooldownSweep(GameClient* c, float cx, float cy, float a, int32_t slot) {
    // Called with the code of each button, the shields and passive ones included, so this test
    // must come before the slot arrays are read.
    if (!isSlotEntry(c, slot)) return;
    const ModuleSlot& m = c->moduleSlots[static_cast<size_t>(slot)];
    // Weapons show their state by the pulsing rim and get no sweep.
    if (isWeaponKind(m.kind)) return;
    const float remaining = c->slotCooldowns[static_cast<size_t>(slot)];
    const float cycle = fullCooldownSeconds(m);
    // Written as negated comparisons so that a NaN also stops here. A zero cycle would otherwise
    // divide by zero below.
    if (!(remaining > 0.0f) || !(cycle > 0.0f)) return;
    TextOverlay& overlay = c->textOverlay;
    // The track is a little wider than the sweep, so a dark edge stays visible around the coloured
    // arc.
    overlay.addCircle(cx, cy, kStateRingRadius * a, 2.0f * uiScale(c) + kSweepWidth * a,
                      kSweepTrack);
    // The arc is the share still to wait: 30 s left of a 120 s cycle fills a quarter, and it
    // shrinks to nothing as the module gets ready. The clamp holds it at a full ring when more
    // time is left than the cycle computed here.
    overlay.addProgressRing(cx, cy, kStateRingRadius * a, kSweepWidth * a,
                            std::clamp(remaining / cycle, 0.0f, 1.0f), kSweep);
}

void drawShieldsTooltip(GameClient* c, const UiRect& panel) {
    drawRectOutline2D(c, panel, kPanelFill, 0.0f);
    drawTextInRect(
        c, c->shieldsArmed ? "SHIELDS ARMED · CLICK TO DISCHARGE" : "SHIELDS OFF · CLICK TO ARM",
        panel, kShieldsTipTitle, TextStyle::Semibold14, kShieldsArmed, TextAlign::Leading, false);
    drawTextInRect(c,
                   "Disabling empties shields. Arming starts normal recharge once the full "
                   "bubble fits.",
                   panel, kShieldsTipText, TextStyle::Regular14, kBright, TextAlign::Leading, true);
}

// Draws the part of the tooltip that stays the same from frame to frame; `drawSlotTooltipState`
// adds the changing line after a flush. The slot is used as an index unchecked, so the caller must
// have passed it through `isSlotEntry`.
void drawSlotTooltip(GameClient* c, const UiRect& panel, int32_t slot) {
    const ModuleSlot& m = c->moduleSlots[static_cast<size_t>(slot)];
    const ModuleItemTexts& texts = moduleItemTexts(c, static_cast<size_t>(slot));
    const bool weapon = isWeaponKind(m.kind);
    drawRectOutline2D(c, panel, kPanelFill, 0.0f);
    drawAccentPanel(c, panel, kAccentFill);
    drawTextInRect(c, texts.name, panel, weapon ? kWeaponTipTitle : kModuleTipTitle,
                   TextStyle::Semibold14, toColor(rarityColour(m.quality)), TextAlign::Leading,
                   false);
    if (!weapon) {
        // The effect lines may draw panels of their own: they go over this one.
        flushAllLayers(c);
        // Modules list their stat lines in the large middle area and end here. The key, mount and
        // effect boxes below belong to the shorter weapon tooltip and would overlap these lines.
        drawItemEffectLines(c, subRect(panel, kModuleTipEffects), texts.infoLines);
        return;
    }
    const std::string key = entryHotkeyText(c, slot);
    if (!key.empty()) drawKeyCap(c, subRect(panel, kWeaponTipKey), key, false, false);
    drawTextInRect(c, itemKindName(kFirstMountName + slot), panel, kWeaponTipMount,
                   TextStyle::Regular12, kCyan, TextAlign::Leading, false);
    drawTextInRect(c, texts.effect, panel, kWeaponTipEffect, TextStyle::Regular14, kBright,
                   TextAlign::Leading, true);
}

// The tooltip's line that changes while it shows: a module's countdown, a weapon's pulsing hint.
void drawSlotTooltipState(GameClient* c, const UiRect& panel, int32_t slot) {
    // The module branch covers whatever is not a weapon and reads the slot's cooldown directly, so
    // it relies on the caller's slot check too.
    if (!isWeaponEntry(c, slot)) {
        const std::string key = entryHotkeyText(c, slot);
        std::string& status = scratchText();
        const float remaining = c->slotCooldowns[static_cast<size_t>(slot)];
        // With 12.34 s left the line reads "READY IN 12.3 s". Once the countdown is over it reads
        // "READY" followed by the bound key, or "READY" alone when no key is bound.
        if (remaining > 0.0f) {
            status += "READY IN ";
            status += formatNumber(remaining, 1);
            status += " s";
        } else {
            status += key.empty() ? "READY" : "READY · ";
            status += key;
        }
        drawTextInRect(c, status, panel, kModuleTipStatus, TextStyle::Regular12, kReady,
                       TextAlign::Leading, false);
        return;
    }
    drawTextInRect(c,
                   weaponEngagement(c, slot).engaged()
                       ? "CLICK TO STOP THIS WEAPON"
                       : "SELECT TARGET · CLICK OR PRESS MODULE KEY",
                   panel, kWeaponTipHint, TextStyle::Regular12, weaponStateColour(c, slot),
                   TextAlign::Leading, false);
}

// Draws the open list of passive modules as a scrolled window of cards. Despite their names,
// `moduleBarRect`, `moduleBarScroll` and `moduleBarCardHeight` describe this list; the button bar
// itself is `hudPanelRect` with `kModuleBarPanel`.
void drawPassiveList(GameClient* c, const ModuleBarLayout& layout) {
    const float u = hudUnitOf(c);
    const UiRect r = moduleBarRect(c);
    drawRectOutline2D(c, r, kPanelFill, 0.0f);
    drawAccentPanel(c, r, kAccentFill);
    const auto count = static_cast<int32_t>(layout.passiveSlots.size());
    // The clamped value is stored back, so a list that got shorter, after a refit for instance,
    // cannot leave the window past its end. With two passives more than the cards shown, the
    // scroll runs from 0 to 2; with fewer it stays at 0.
    c->moduleBarScroll = std::clamp(c->moduleBarScroll, 0, std::max(count - kPassiveCardsShown, 0));
    // Heights in HUD units become fractions of the panel when divided by this, so it is kept at 1
    // or more to rule out a division by zero.
    const float h = std::max(r.height, 1.0f);
    drawTextInRect(c, "PASSIVE SYSTEMS", r,
                   {kListTextLeft, kListTitleTop * u / h, kListTextWidth, kListTitleHeight * u / h},
                   TextStyle::Semibold14, kListTitle, TextAlign::Leading, false);
    const int32_t first = c->moduleBarScroll;
    // One past the last card drawn, which is also that card's number when counting from 1, as the
    // footer does.
    const int32_t last = std::min(count, first + kPassiveCardsShown);
    const float width = kListTextWidth * r.width;
    // A HUD unit of 720 measures text at scale 1, and one of 1080 at 1.5.
    const float scale = u / 720.0f;
    float top = r.y + kListFirstRow * u;
    for (int32_t i = first; i < last; ++i) {
        const auto slot = static_cast<size_t>(layout.passiveSlots[static_cast<size_t>(i)]);
        const ModuleItemTexts& texts = moduleItemTexts(c, slot);
        const float row = moduleBarCardHeight(c, slot);
        const std::string& name = texts.name;
        // The name may wrap over several lines, so its height is measured first and the effect
        // text starts below it.
        const float nameHeight =
            c->textOverlay.measureWrappedHeight(name, width, TextStyle::Regular14, scale);
        const float x = r.x + kListTextLeft * r.width;
        drawTextInRect(c, name, {x, top, width, nameHeight}, kWholeBox, TextStyle::Regular14,
                       kPassiveCount, TextAlign::Leading, true);
        const float effectTop = top + nameHeight + kListNameGap * u;
        // The effect gets what the name left of the card's height, and zero rather than a negative
        // height when the name used it up. The next card starts a full `row` lower either way.
        drawTextInRect(c, texts.effect,
                       {x, effectTop, width, std::max(top + row - effectTop, 0.0f)}, kWholeBox,
                       TextStyle::Regular14, kBright, TextAlign::Leading, true);
        top += row;
    }
    std::string& footer = scratchText();
    // Of seven passives with cards 2 to 4 in view this reads "2-4 OF 7"; an empty list reads "0-0
    // OF 0".
    footer += std::to_string(count == 0 ? 0 : first + 1);
    footer += "-";
    footer += std::to_string(last);
    footer += " OF ";
    footer += std::to_string(count);
    footer += count > kPassiveCardsShown ? "   SCROLL TO BROWSE" : "   ALWAYS AVAILABLE";
    drawTextInRect(
        c, footer, r,
        {kListTextLeft, 1.0f - kListFooterUp * u / h, kListTextWidth, kListFooterHeight * u / h},
        TextStyle::Regular12, kCaption, TextAlign::Leading, false);
}

}  // namespace

// The shields are tested first, since 22 stands for them and must not be looked up as a slot. An
// empty or out-of-range slot gives -1.
int32_t hotkeyIndexForEntry(const GameClient* c, int32_t entry) {
    if (entry == kShieldsEntry) return kShieldsEntry;
    if (!isSlotEntry(c, entry)) return -1;
    return moduleSlotHotkeyIndex(c, entry);
}

std::string entryHotkeyText(const GameClient* c, int32_t entry) {
    const int32_t index = hotkeyIndexForEntry(c, entry);
    // An entry without a hotkey index ends here, before the index reaches the `codes` array.
    if (index < 0 || index >= kModuleHotkeyCount) return {};
    const uint32_t code = c->moduleHotkeys.codes[static_cast<size_t>(index)];
    // Code 0 means the key is unbound. The empty text makes callers leave out the key cap.
    if (code == 0) return {};
    return hotkeyDisplayName(code);
}

// The sources are tried from the most certain to the least: a target being fired at, the local
// fire command, a request, then a pending target. The first that applies decides, so a weapon
// already firing is still shown as firing while a newer request waits. An out-of-range slot
// returns the idle default.
WeaponEngagement weaponEngagement(const GameClient* c, int32_t slot) {
    WeaponEngagement e;
    if (slot < 0 || slot >= static_cast<int32_t>(kModuleSlotCount)) return e;
    const auto s = static_cast<size_t>(slot);
    // True without a network session and also inside the alien wreckage field, where the fire
    // command counts even if the network has started.
    const bool localFire = !c->networkStarted || c->inAlienWreckageField;
    if (c->weaponTargets[s].id != 0) {
        e.state = 1;
        e.firing = c->weaponTargets[s];
    } else if (localFire && c->ownFireCommand) {
        // Offline every weapon fires at the top target card while the fire command holds.
        e.state = 1;
        e.firing = c->selectedTarget;
    } else if (c->slotRequestState[s] > 0) {
        // A request alone is not enough to look engaged: `engaged()` also wants a target id other
        // than 0 in `assigned`.
        e.state = 0;
        e.assigned = c->slotRequestedTarget[s];
    } else if (c->weaponPendingTimers[s] > 0.0f && c->weaponPendingTargets[s].id != 0) {
        // A pending target counts only while its timer runs. Once the timer is at zero the weapon
        // falls back to idle, even if the target is still stored.
        e.state = 0;
        e.assigned = c->weaponPendingTargets[s];
    }
    return e;
}

Color weaponStateColour(const GameClient* c, int32_t slot) {
    const bool engaged = weaponEngagement(c, slot).engaged();
    const Color base = engaged ? kWeaponEngaged : kWeaponIdle;
    const float w = engaged ? kPulseEngaged : kPulseIdle;
    // The brightness swings between 0.65 and 1: a sine of -1 gives 0.65, 0 gives 0.825 and 1 gives
    // 1. The dimmest moment therefore still shows the colour clearly.
    const float p = 0.65f + 0.35f * (0.5f + 0.5f * std::sin(w * c->clientClock));
    return Color{base.r * p, base.g * p, base.b * p, 1.0f};
}

// The two special buttons are settled before the entry is treated as a slot. Weapons then take
// their pulsing colour, and what remains is amber while cooling down and green otherwise.
Color moduleButtonStateColour(const GameClient* c, int32_t entry) {
    if (entry == kModuleBarPassiveSystems) return kPassiveRing;
    if (entry == kModuleBarShieldsToggle) {
        if (!c->shieldsArmed) return kShieldsOff;
        // Armed shields that still wait for clearance show amber, and turn blue once the wait is
        // over.
        return c->shieldsAwaitingClearance ? kShieldsArming : kShieldsArmed;
    }
    if (isWeaponEntry(c, entry)) return weaponStateColour(c, entry);
    const bool cooling = entry >= 0 && entry < static_cast<int32_t>(kModuleSlotCount) &&
                         c->slotCooldowns[static_cast<size_t>(entry)] > 0.0f;
    return cooling ? kCoolingDown : kReady;
}

// Each tooltip ends a twentieth of the bar's height above the bar. For a bar at y 600 and 100
// high, the shields panel runs from 528 to 595, a weapon's from 485 to 595 and a module's from 385
// to 595.
UiRect moduleTooltipRect(const GameClient* c, int32_t entry) {
    const UiRect b = hudPanelRect(c, kModuleBarPanel);
    if (entry == kModuleBarShieldsToggle)
        return UiRect{b.x, b.y - kShieldsTipTop * b.height, kShieldsTipWidth * b.width,
                      kShieldsTipHeight * b.height};
    if (!isSlotEntry(c, entry)) return UiRect{};
    const float k = isWeaponEntry(c, entry) ? kWeaponTipHeight : kModuleTipHeight;
    return UiRect{b.x, b.y - (k + kTipGap) * b.height, kSlotTipWidth * b.width, k * b.height};
}

// Runs once a frame and rebuilds the layout from the slots before anything reads it. Besides
// drawing, it changes `moduleBarTimer`, and through `drawPassiveList` the scroll position.
void drawModuleBar(GameClient* c) {
    thread_local ModuleBarLayout layout;  // its lists keep their room from frame to frame
    groupModuleSlotsForBar(c, layout);
    const UiRect bar = hudPanelRect(c, kModuleBarPanel);
    const float a = layout.buttonRadius * bar.width;
    const float u = hudUnitOf(c);
    const auto mx = static_cast<float>(c->mouseX), my = static_cast<float>(c->mouseY);
    // While the pilot guide is open no button counts as hovered, so no tooltip appears and the
    // passive button does not open its list.
    const int32_t hovered = c->pilotGuideOpen ? kNoModuleButton : hitTestModuleButton(c, mx, my);

    if (layout.passiveSlots.empty()) {
        // Without passive modules there is nothing to list, so time left from an earlier hover is
        // dropped at once.
        c->moduleBarTimer = 0.0f;
    } else if (hovered == kModuleBarPassiveSystems ||
               (isModuleBarVisible(c) &&
                (rectContains(moduleBarRect(c), mx, my) || hitTestModuleBar(c, mx, my)))) {
        // The timer is set afresh each frame the pointer rests here. The area of the list and the
        // way to it count only while the list is already visible, so merely crossing that space
        // does not open it.
        c->moduleBarTimer = kPassiveListLinger;
    }

    // What the passes before queued is drawn first: the bar's own flushes then hold only the
    // bar, and repeat from their kept pixels whatever the rest of the HUD does.
    flushAllLayers(c);
    TextOverlay& overlay = c->textOverlay;
    for (const ModuleButton& b : layout.buttons) {
        const float cx = bar.x + bar.width * b.x, cy = bar.y + bar.height * b.y;
        overlay.addCircle(cx, cy, a, 0.0f, kDiscFill);
        // The rim is at least one pixel wide, so it does not fade out on small windows.
        overlay.addCircle(cx, cy, a, std::max(1.0f, u / 720.0f),
                          isWeaponEntry(c, b.code) ? weaponStateColour(c, b.code) : kModuleRim);
        // For a radius of 40 the state ring is 4 wide under the pointer and 2.2 otherwise.
        overlay.addCircle(cx, cy, kStateRingRadius * a,
                          (b.code == hovered ? kStateRingHovered : kStateRingResting) * a,
                          moduleButtonStateColour(c, b.code));
    }
    // The icons are sprites: they draw at once, over the discs only once those are out.
    flushAllLayers(c);

    for (const ModuleButton& b : layout.buttons) {
        const float cx = bar.x + bar.width * b.x, cy = bar.y + bar.height * b.y;
        const UiRect box = buttonBox(cx, cy, a);
        if (b.code == kModuleBarPassiveSystems) {
            // The passive button stands for a group of slots, so it is finished here, before its
            // code could be used as an index into `moduleSlots`.
            drawPassiveButton(c, box, layout.passiveSlots.size(), layout.buttonRadius);
            continue;
        }
        // The shields toggle is no fitted item and borrows the icon of the shield shunt.
        const int icon = b.code == kModuleBarShieldsToggle
                             ? kind::ShieldShunt
                             : c->moduleSlots[static_cast<size_t>(b.code)].kind;
        // The sprite is out before the lock number and key cap are flushed, so both lie over the
        // icon.
        drawSprite(c, {cx, cy}, kIconHalfSize * a, itemIconTexture(c, icon), 1.0f);
        if (isWeaponEntry(c, b.code)) drawLockNumber(c, box, b.code);
        const std::string key =
            entryHotkeyText(c, b.code == kModuleBarShieldsToggle ? kShieldsEntry : b.code);
        if (!key.empty())
            drawKeyCap(
                c, subRect(box, b.code == kModuleBarShieldsToggle ? kShieldsKeyCap : kSlotKeyCap),
                key, false, false);
    }
    // An open list takes precedence over the tooltips, which would share the space above the bar.
    // The timer was updated earlier in the frame, so the list can show in the same frame the
    // pointer reaches its button.
    const bool listOpen = isModuleBarVisible(c);
    const bool slotTooltip = !listOpen && isSlotEntry(c, hovered);
    if (listOpen) {
        drawPassiveList(c, layout);
    } else if (hovered == kModuleBarShieldsToggle) {
        drawShieldsTooltip(c, moduleTooltipRect(c, hovered));
    } else if (slotTooltip) {
        drawSlotTooltip(c, moduleTooltipRect(c, hovered), hovered);
    }

    // What changes from frame to frame while it shows (the sweeps, a module's countdown, a
    // weapon's pulsing hint) goes in a flush of its own, so the rest repeats from kept pixels.
    flushAllLayers(c);
    for (const ModuleButton& b : layout.buttons) {
        const float cx = bar.x + bar.width * b.x, cy = bar.y + bar.height * b.y;
        drawCooldownSweep(c, cx, cy, a, b.code);
    }
    // Reuses the rectangle of the static tooltip, whose panel went out with the flush above, so
    // this line lands on top of it.
    if (slotTooltip) drawSlotTooltipState(c, moduleTooltipRect(c, hovered), hovered);
}

}  // namespace halcyra
