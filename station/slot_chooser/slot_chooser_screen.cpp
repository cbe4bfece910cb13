/*
 * Each frame this draws the slot chooser or the comparison card over the docked screens. It first
 * closes a chooser whose screen, loadout or item has changed, then goes by mode: the prompt and
 * the slot list draw a box, a pinned choice draws its card, and otherwise the item under the
 * pointer is picked afresh. The hover card appears for ship systems alone, while Shift is held.
 * Row texts and the last comparison live in one shared static and are remade when their keys
 * change, so a steady frame reuses them.
 */
#include "station/slot_chooser/slot_chooser_screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "client/game_client.h"
#include "platform/window/window.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "rules/item_rolls.h"
#include "rules/item_texts.h"
#include "rules/ship_classes.h"
#include "sim/travel/docking.h"
#include "station/active_ship_record.h"
#include "station/fit_card/fit_comparison_card.h"
#include "station/items/fit_comparison.h"
#include "station/items/item_data_card.h"
#include "station/items/kept_item_texts.h"
#include "station/slot_chooser/slot_chooser.h"
#include "station/slot_chooser/slot_chooser_layout.h"

namespace halcyra {

namespace {

constexpr Color kBoxFill{0.025f, 0.035f, 0.048f, 1.0f};
constexpr Color kTitleColour{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kRowTextColour{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kEmptyListColour{1.0f, 0.72f, 0.2f, 1.0f};
constexpr Color kFooterColour{0.42f, 0.65f, 0.74f, 1.0f};
constexpr Color kHintColour{0.42f, 0.65f, 0.74f, 1.0f};
constexpr float kOutlineWidth = 1.0f;

// Of the box: the title's left, top and width; its height is a share of the letterbox.
constexpr float kTitleLeft = 0.025f;
constexpr float kTitleTop = 0.018f;
constexpr float kTitleWidth = 0.8f;
constexpr float kTitleHeightOfLetterbox = 0.055f;
constexpr RectFraction kEmptyListBox{0.025f, 0.4f, 0.95f, 0.2f};
// The footer sits its height plus a gap above the box's bottom edge, both of the letterbox.
constexpr float kFooterLeft = 0.025f;
constexpr float kFooterWidth = 0.95f;
// The rise of 0.043 less the height of 0.035 leaves a gap of 0.008 of the letterbox under the
// footer.
constexpr float kFooterRiseOfLetterbox = 0.043f;
constexpr float kFooterHeightOfLetterbox = 0.035f;
// Of a slot row: its text and the hardpoint's mount glyph.
constexpr RectFraction kRowTextBox{0.025f, 0.06f, 0.69f, 0.88f};
constexpr RectFraction kRowGlyphBox{0.74f, 0.12f, 0.23f, 0.76f};
// The hint under a hovered ship system: where it may sit (of the letterbox) and its size.
constexpr float kHintMinX = 0.01f;
// With the hint's width of 0.25 this ends at 0.99, the same margin of 0.01 as on the left.
constexpr float kHintMaxX = 0.74f;
constexpr float kHintMinY = 0.01f;
// With the hint's height of 0.032 the lowest position ends at 0.942 of the letterbox.
constexpr float kHintMaxY = 0.91f;
constexpr float kHintGap = 0.004f;
constexpr float kHintWidth = 0.25f;
constexpr float kHintHeight = 0.032f;
constexpr RectFraction kHintTextBox{0.03f, 0.0f, 0.94f, 1.0f};

constexpr std::string_view kTitle = "COMPARE IF REPLACING";
constexpr std::string_view kPrompt = "CHOOSE EQUIPMENT SLOT";
constexpr std::string_view kNoSlots = "NO COMPATIBLE REPLACEABLE SLOTS";
constexpr std::string_view kMoreSlotsFooter = "WHEEL FOR MORE SLOTS \xC2\xB7 ESC TO CLOSE";
constexpr std::string_view kOnePageFooter = "CHOOSE A SLOT TO PREVIEW \xC2\xB7 ESC TO CLOSE";
constexpr std::string_view kHint = "HOLD SHIFT TO COMPARE";
constexpr std::string_view kForgeNote = "REFIT REQUIRES A FACTION FORGE";
constexpr std::string_view kEmptySlot = "EMPTY";
constexpr std::string_view kRowSeparator = " \xC2\xB7 ";

// A slot row's text, remade only when the slot, its content or the hull changes.
struct RowText {
    KeptItemKey key;
    int32_t slot = -1;
    // Tells a filled row from a fresh one, whose default key and slot must not count as a match.
    bool made = false;
    std::string text;
};

// What a comparison was worked out from; the same inputs give the same card, so a steady frame
// draws the comparison it kept.
struct ComparisonKey {
    // Ship and items are held in their encoded form, so a change in any encoded field makes the
    // comparison of keys fail and the card is worked out again.
    std::array<uint8_t, kShipRecordSize> ship{};
    std::array<uint8_t, kItemRecordSize> item{};
    std::array<uint8_t, kItemRecordSize> vaultEntry{};
    uint8_t origin = 0;
    int32_t index = -1;
    int32_t targetSlot = -1;
    // Part of the key because the forge note is stored inside the kept comparison; without it, the
    // note would outlast a move to or from a forge.
    uint8_t atForge = 0;
    bool operator==(const ComparisonKey&) const = default;
};

// There is one instance for the whole program. `rowText` and `slotChooserComparison` return
// references into it, which the next remake overwrites.
struct ChooserTexts {
    std::array<RowText, kSlotChooserRowsPerPage> rows;
    RefitSource picked;  // the source under the pointer this frame
    ComparisonKey key;
    bool comparisonMade = false;
    FitCandidate candidate;
    FitComparison comparison;
    std::string slotLabel;
};

ChooserTexts& chooserTexts() {
    static ChooserTexts texts;
    return texts;
}

const std::string& rowText(GameClient* client, int32_t row, int32_t slot, const ItemRecord& item) {
    RowText& r = chooserTexts().rows[static_cast<size_t>(row)];
    // The hull class belongs in the key because it decides the label: the same slot can be a
    // hardpoint on one hull and a system bay on another.
    const KeptItemKey key = keptItemKey(item, client->activeShipClass);
    if (r.made && r.slot == slot && r.key == key) return r.text;
    r.made = true;
    r.slot = slot;
    r.key = key;
    // This replaces the old text and the appends after it build on that, so it has to come first.
    // An empty first hardpoint reads HP1, the separator, then EMPTY.
    shortSlotLabel(client, slot, &r.text);
    r.text.append(kRowSeparator);
    if (item.present != 0)
        r.text.append(itemDisplayName(item));
    else
        r.text.append(kEmptySlot);
    return r.text;
}

// Draws the frame and title for both modes, then either the single prompt button or the slot list
// with its footer.
void drawChooserBox(GameClient* client) {
    SlotChooserState& s = client->slotChooser;
    const UiRect L = letterboxRect(client);
    const UiRect P = slotChooserRect(client);
    // Draws what the screens below have queued, so that their texts do not end up on top of the
    // box.
    flushAllLayers(client);
    drawRectOutline2D(client, P, kBoxFill, 0.0f);
    drawRectOutline2D(client, P, toColor(kindCategoryColour(s.source.item.kind)), kOutlineWidth);
    drawCloseButton(client, slotChooserCloseRect(client), s.pressed == kSlotChooserClose);
    // Text boxes are fractions of the box, while the title's height is a share of the letterbox,
    // hence the conversion. With a letterbox 1000 high and a box 500 high, 0.055 becomes 0.11 of
    // the box, which is 55 either way.
    drawTextInRect(
        client, kTitle, P,
        {kTitleLeft, kTitleTop, kTitleWidth, kTitleHeightOfLetterbox * L.height / P.height},
        TextStyle::Semibold14, kTitleColour, TextAlign::Leading, false);

    if (s.mode == kSlotChooserPrompt) {
        drawButton(client, slotChooserRowRect(client, 0), kPrompt, ButtonStyle::ChamferedSteel,
                   s.pressed == kSlotChooserPromptRow ? ButtonState::Pressed : ButtonState::Normal,
                   L.height, 0.0f, false, 1.0f, {});
        return;
    }
    // Built anew from the client on each frame, so the rows show the fit as it is now rather than
    // as it was when the chooser opened.
    ShipRecord ship;
    buildActiveShipRecord(client, ship);
    const CandidateSlots candidates = listCandidateSlots(ship, s.source.item);
    if (candidates.count == 0) {
        drawTextInRect(client, kNoSlots, P, kEmptyListBox, TextStyle::Regular12, kEmptyListColour,
                       TextAlign::Leading, true);
    }
    for (int32_t r = 0; r < kSlotChooserRowsPerPage; ++r) {
        // `slotPage` counts whole pages. Were a page 6 rows long, row 2 of page 1 would be
        // candidate 8. The sum is 64-bit, so a large page number cannot overflow before the range
        // check.
        const int64_t i = int64_t{r} + int64_t{kSlotChooserRowsPerPage} * s.slotPage;
        if (i < 0 || i >= candidates.count) break;
        const int32_t slot = candidates.slots[static_cast<size_t>(i)];
        const UiRect row = slotChooserRowRect(client, r);
        // `pressed` holds the slot number, not the row, so a press stays with its slot when the
        // page turns. Pressed is tested before hover, because the pointer is usually on the row in
        // both cases.
        const ButtonState state = s.pressed == kSlotChooserFirstSlot + slot ? ButtonState::Pressed
                                  : pointerIn(client, row)                  ? ButtonState::Hover
                                                                            : ButtonState::Normal;
        // The button carries no label of its own; text and mount glyph go over it in separate
        // boxes so that a long item name shrinks without reaching the glyph.
        drawButton(client, row, {}, ButtonStyle::RoundedRow, state, L.height, 0.0f, false, 1.0f,
                   {});
        drawTextShrunkToFit(
            client, rowText(client, r, slot, ship.fittedSlots[static_cast<size_t>(slot)]), row,
            kRowTextBox, TextStyle::Regular12, kRowTextColour, TextAlign::Leading);
        if (slot < shipClass(ship.hullClass).hardpointCount)
            drawHardpointTypeIcons(client, subRect(row, kRowGlyphBox), slot);
    }
    const std::string_view footer =
        candidates.count > kSlotChooserRowsPerPage ? kMoreSlotsFooter : kOnePageFooter;
    // The same conversion from letterbox to box. With heights of 1000 and 500 the footer starts at
    // 1 - 0.086 = 0.914 of the box, is 0.07 high and ends at 0.984.
    drawTextInRect(client, footer, P,
                   {kFooterLeft, 1.0f - kFooterRiseOfLetterbox * L.height / P.height, kFooterWidth,
                    kFooterHeightOfLetterbox * L.height / P.height},
                   TextStyle::Regular12, kFooterColour, TextAlign::Leading, false);
}

void drawHint(GameClient* client, const UiRect& anchor) {
    const UiRect L = letterboxRect(client);
    // The anchor is turned into letterbox fractions before clamping, so the limits hold at every
    // window size.
    const float x = std::clamp((anchor.x - L.x) / L.width, kHintMinX, kHintMaxX);
    // An anchor ending at 0.95 would put the hint at 0.954; the clamp brings it back to 0.91, over
    // the anchor's lower part rather than out of view.
    const float y =
        std::clamp((anchor.y + anchor.height - L.y) / L.height + kHintGap, kHintMinY, kHintMaxY);
    const UiRect box{L.x + x * L.width, L.y + y * L.height, kHintWidth * L.width,
                     kHintHeight * L.height};
    // Over the list's own texts, which are still queued.
    flushAllLayers(client);
    drawRectOutline2D(client, box, kBoxFill, 0.0f);
    drawTextInRect(client, kHint, box, kHintTextBox, TextStyle::Regular12, kHintColour,
                   TextAlign::Leading, false);
}

ComparisonKey comparisonKey(const GameClient* client, const ShipRecord& ship,
                            const RefitSource& source) {
    ComparisonKey k;
    k.ship = encodeShipRecord(ship);
    k.item = encodeItemRecord(source.item);
    const PilotStorage& storage = client->pilotStorage;
    // The stack now lying at that vault index is keyed besides the source's own copy, so a change
    // in the vault is noticed even when the copy stays the same. Other origins, and an index
    // outside the vault, leave these bytes zero.
    if (source.origin == kRefitFromVault && source.index >= 0 &&
        source.index < std::min<int32_t>(storage.vaultCount, kVaultStackLimit))
        k.vaultEntry = encodeItemRecord(storage.vault[static_cast<size_t>(source.index)]);
    k.origin = source.origin;
    k.index = source.index;
    k.targetSlot = source.targetSlot;
    k.atForge = isDockedAtForge(client) ? 1 : 0;
    return k;
}

// Both sides must be valid, so an item hovered after a gap counts as new and its card starts on
// the first page.
bool sameHoveredItem(const RefitSource& a, const RefitSource& b) {
    return a.valid != 0 && b.valid != 0 && a.item.sameAs(b.item) && a.index == b.index &&
           a.actionState == b.actionState;
}

}  // namespace

const FitComparison& slotChooserComparison(GameClient* client, const RefitSource& source) {
    ChooserTexts& t = chooserTexts();
    ShipRecord ship;
    buildActiveShipRecord(client, ship);
    const ComparisonKey key = comparisonKey(client, ship, source);
    // `comparisonMade` covers the first call, when the stored key is still the default and stands
    // for no comparison.
    if (t.comparisonMade && key == t.key) return t.comparison;
    t.key = key;
    t.comparisonMade = true;
    // Both origins count the same: a ship-systems preview is fabricated from carried resources
    // and a market listing is bought into the cargo first.
    t.candidate.item = source.item;
    t.candidate.source = source.origin;
    t.candidate.sourceIndex = source.index;
    t.candidate.destinationSlot = source.targetSlot;
    t.candidate.anchor = {source.rect.x, source.rect.y, source.rect.width, source.rect.height};
    t.candidate.pendingText = source.note;
    t.candidate.valid = source.valid;
    // Must run before `addModuleChangeNotes`, which reads the replaced item and the proposed fit
    // from the result.
    fitComparison(t.comparison, ship, client->pilotStorage, t.candidate);
    addModuleChangeNotes(client, t.comparison, source.item);
    // Added last but put at the front, so it heads the notes. It goes in just when the comparison
    // is remade, so a kept one does not collect copies.
    if (!key.atForge)
        t.comparison.notes.insert(t.comparison.notes.begin(), std::string(kForgeNote));
    return t.comparison;
}

void drawEquipmentSlotChooser(GameClient* client) {
    drawEquipmentSlotChooser(client, platform::isKeyHeld(client->hwnd, platform::VK_SHIFT));
}

// The state is settled before anything is drawn: stale rectangles go first, then a chooser that no
// longer applies is closed, and only then does the mode decide what appears.
void drawEquipmentSlotChooser(GameClient* client, bool shiftHeld) {
    SlotChooserState& s = client->slotChooser;
    // Blanked on each call, so a frame that draws no card leaves none of the previous frame's
    // rectangles behind.
    s.card.rect = UiRect{};
    s.card.previousRect = UiRect{};
    s.card.nextRect = UiRect{};
    s.card.closeRect = UiRect{};
    // No list offers the refit action here, so the hover is dropped together with the chooser.
    if (refitActionState(client) == kRefitActionNone) {
        if (isSlotChooserOpen(client)) closeSlotChooser(client);
        s.hover.note.clear();
        s.hover.valid = 0;
        return;
    }
    // Done before the mode is read below. A chooser closed here falls through to the hover path in
    // the same frame.
    if (isSlotChooserOpen(client) && !isSlotChooserStillValid(client)) closeSlotChooser(client);

    if (s.mode == kSlotChooserPrompt || s.mode == kSlotChooserSlotList) {
        drawChooserBox(client);
        return;
    }
    ChooserTexts& t = chooserTexts();
    const bool pinned = s.mode == kSlotChooserPinned;
    // A pinned card keeps the source it was opened on, wherever the pointer goes; without a pin
    // the source follows the pointer.
    if (!pinned) {
        pickRefitSource(client, static_cast<float>(client->mouseX),
                        static_cast<float>(client->mouseY), t.picked);
    }
    const RefitSource& source = pinned ? s.source : t.picked;
    // An open action popup hides the card. A pinned mode is left as it is, so its card can return
    // once the popup closes.
    if (source.valid == 0 || client->actionPopupOpen) {
        if (!pinned) s.hover.valid = 0;
        return;
    }
    if (!pinned) {
        // Has to come before `s.hover` is overwritten, as it compares this frame's item with the
        // last one. Moving to another item returns the card to its first page.
        if (!sameHoveredItem(source, s.hover)) s.card.pageIndex = 0;
        s.hover = source;
        // Other items need a target slot before they can be compared, and a hover has none.
        // `s.hover` is still recorded for them above.
        if (!isShipSystemKind(source.item.kind)) return;
        if (!shiftHeld) {
            drawHint(client, source.rect);
            return;
        }
    }
    const FitComparison& comparison = slotChooserComparison(client, source);
    // Only a pinned card names a slot; for a hover `targetSlot` is -1 and the label stays empty.
    if (pinned)
        shortSlotLabel(client, source.targetSlot, &t.slotLabel);
    else
        t.slotLabel.clear();
    drawFitComparisonCard(client, comparison, comparison.replaced, source.item, source.rect,
                          source.note, pinned ? 1 : 0, t.slotLabel);
}

}  // namespace halcyra
