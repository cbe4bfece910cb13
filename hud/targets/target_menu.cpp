/*
 * Draws the ring-shaped target menu and supplies the texts of its items. `drawTargetMenu` prunes
 * the locks, then draws either the inspect card or the discs, the title and the items, first the
 * sectors around the ring and then the buttons. `rangeSubmenuOpen` chooses the page, and the same
 * item number means something different on each page. Item rectangles, enabled states and hits
 * come from the same helpers that the press handler uses, so what is drawn matches what can be
 * clicked.
 */
#include "hud/targets/target_menu.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/game_client.h"
#include "hud/modules/module_effects.h"
#include "hud/targets/contact_list.h"
#include "hud/targets/target_locks.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/button_widget.h"
#include "render/ui/panel_rects.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/number_format.h"
#include "sim/combat/target_locking.h"

namespace halcyra {

namespace {

// Sizes the accent table, which `drawSector` indexes by item on the main page; there
// `targetMenuSectorCount` must not exceed it.
constexpr int kMainSectorCount = 4;

constexpr Color kOuterDisc{0.018f, 0.02f, 0.023f, 0.97f};
constexpr Color kInnerDisc{0.004f, 0.012f, 0.027f, 0.9f};
// Both radii are fractions of the menu's width: at 400 wide the outer disc reaches 196 from the
// centre, just inside the half width of 200.
constexpr float kOuterDiscRadius = 0.49f;
constexpr float kInnerDiscRadius = 0.25f;

constexpr RectFraction kTitleBox{0.325f, 0.318f, 0.35f, 0.065f};
constexpr Color kTitleColour{0.58f, 0.88f, 0.92f, 1.0f};
constexpr Color kLabelColour{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kDisabledLabel{0.35f, 0.58f, 0.68f, 1.0f};
constexpr Color kSecondLineColour{0.58f, 0.88f, 0.92f, 1.0f};
// Label boxes are fractions of the item's rectangle. Starting at -0.1 with width 1.2, this one
// overhangs by a tenth on both sides and stays centred.
constexpr RectFraction kMainLabelBox{-0.1f, 0.15f, 1.2f, 0.7f};
// The range page's two lines split the height at 0.52; change this box and the next together or
// the lines overlap.
constexpr RectFraction kRangeLabelBox{-0.1f, 0.0f, 1.2f, 0.52f};
constexpr RectFraction kRangeSecondLineBox{-0.12f, 0.52f, 1.24f, 0.48f};
constexpr RectFraction kWholeBox{0.0f, 0.0f, 1.0f, 1.0f};
// A label uses at most this share of the ring's depth, and the line crossing a sector is taken
// as no flatter than this cosine (the upper and lower sectors are limited by their boxes).
constexpr float kLabelRingShare = 0.9f;
constexpr float kFlattestCrossing = 0.2f;

// In item order: lock, approach, follow, orbit.
constexpr std::array<Color, kMainSectorCount> kMainSectorAccents = {{
    {0.85f, 0.36f, 0.34f, 1.0f},
    {0.35f, 0.72f, 0.46f, 1.0f},
    {0.38f, 0.61f, 0.91f, 1.0f},
    {0.86f, 0.72f, 0.3f, 1.0f},
}};
constexpr Color kRangeSectorAccent{0.4f, 0.68f, 0.78f, 1.0f};

constexpr ButtonColour kButtonColour{{0.45f, 0.72f, 0.82f, 1.0f}, true};
constexpr ButtonColour kRefusedButtonColour{{1.0f, 0.32f, 0.22f, 1.0f}, true};

bool onRangePage(const GameClient* client) {
    return client->rangeSubmenuOpen != 0;
}

// Disabled is decided first, so such an item shows no hover. Pressed needs the pointer still on
// the recorded item; dragging off shows Normal again, as the release would then do nothing.
ButtonState itemState(const GameClient* client, int item) {
    if (!targetMenuItemEnabled(client, item)) return ButtonState::Disabled;
    if (!hitTargetMenuItem(client, item, static_cast<float>(client->mouseX),
                           static_cast<float>(client->mouseY)))
        return ButtonState::Normal;
    return item == client->menuPressedItem ? ButtonState::Pressed : ButtonState::Hover;
}

// Any mode other than approach and follow reads as ORBIT.
std::string_view menuTitle(const GameClient* client) {
    if (!onRangePage(client)) return "TARGET";
    if (client->rangeNavMode == NavApproach) return "APPROACH";
    if (client->rangeNavMode == NavFollow) return "FOLLOW";
    return "ORBIT";
}

// How wide a line of text may be where it crosses the ring at a sector's centre: across a side
// sector it runs from the inner to the outer rim, so a long label stays inside its sector.
float labelWidthAcrossRing(const UiRect& M, float angle) {
    const float depth = kLabelRingShare * (kTargetMenuRingOuter - kTargetMenuRingInner) * M.width;
    // At cosine 1 the line gets just the usable depth, at 0.5 twice that. Straight above or below
    // the cosine is near 0, and the floor of 0.2 holds the result to five times the depth instead
    // of dividing by almost nothing.
    return depth / std::max(std::fabs(std::cos(angle)), kFlattestCrossing);
}

// The label's box in the item rectangle, narrowed about its middle to what crosses the ring.
UiRect labelBox(const UiRect& item, const RectFraction& f, float across) {
    // For an item 100 wide, the main label box runs from -10 with width 120. If 80 may cross the
    // ring, x moves by 20 to 10 and the width becomes 80, so the middle stays at 50. A box already
    // narrow enough is unchanged.
    UiRect r = subRect(item, f);
    const float width = std::min(r.width, across);
    r.x += 0.5f * (r.width - width);
    r.width = width;
    return r;
}

void drawSector(GameClient* client, const UiRect& M, int item, const std::string& label,
                const std::string& secondLine) {
    const bool range = onRangePage(client);
    const ButtonState state = itemState(client, item);
    // The range page uses one accent for all its sectors, because its items run past the end of
    // the four-entry main table.
    drawMenuRow(client, M, targetMenuSectorAngle(client, item), targetMenuSectorWidth(client),
                kTargetMenuRingInner, kTargetMenuRingOuter, ButtonStyle::FlatRow, state,
                range ? kRangeSectorAccent : kMainSectorAccents[static_cast<size_t>(item)]);
    const UiRect box = targetMenuItemRect(client, item);
    const float across = labelWidthAcrossRing(M, targetMenuSectorAngle(client, item));
    // `labelBox` has already worked out the final rectangle, so the text is fitted to the whole of
    // it.
    drawTextShrunkToFit(
        client, label, labelBox(box, range ? kRangeLabelBox : kMainLabelBox, across), kWholeBox,
        TextStyle::Regular12, state == ButtonState::Disabled ? kDisabledLabel : kLabelColour,
        TextAlign::Centre);
    if (range)
        drawTextShrunkToFit(client, secondLine, labelBox(box, kRangeSecondLineBox, across),
                            kWholeBox, TextStyle::Regular12, kSecondLineColour, TextAlign::Centre);
}

void drawMenuButton(GameClient* client, int item, const std::string& label) {
    // The page is checked too, because item numbers have a meaning only within their page.
    const bool refused =
        onRangePage(client) && item == kRangeFieldItem && client->rangeEntryInvalid;
    drawButton(client, targetMenuItemRect(client, item), label, ButtonStyle::RoundedRow,
               itemState(client, item), 0.0f, uiScale(client), false, 1.0f,
               refused ? kRefusedButtonColour : kButtonColour);
}

}  // namespace

void targetMenuItemLabel(const GameClient* client, int item, std::string* label,
                         std::string* secondLine) {
    // Both strings are cleared first, so an item without a text comes back empty and callers can
    // reuse their strings.
    label->clear();
    secondLine->clear();
    // The card is tested before the page: item 0 is CLOSE on the card, a preset on the range page
    // and the lock toggle on the main page.
    if (client->inspectOpen) {
        if (item == 0) label->assign("CLOSE");
        return;
    }
    if (onRangePage(client)) {
        if (item >= 0 && item < kRangePresetCount) {
            label->assign(formatThousands(static_cast<uint64_t>(kRangePresets[item])));
            secondLine->assign("Rz");
        } else if (item == kRangeWeaponItem) {
            label->assign("WEAPON");
            secondLine->assign(
                formatThousands(static_cast<uint64_t>(defaultEngagementRange(client))));
            secondLine->append(" Rz");
        } else if (item == kRangeFieldItem) {
            // A refused entry comes before editing, so the field shows the permitted range in
            // place of the typed text.
            if (client->rangeEntryInvalid) {
                label->assign(
                    "100\xE2\x80\x93"
                    "20,000 Rz");
            } else if (client->rangeEditing) {
                // The bar stands for the text cursor: a typed 750 shows as "750| Rz".
                label->assign(client->rangeEntryText);
                label->append("| Rz");
            } else {
                // The cast drops any fraction, so 1234.7 is shown as 1234.
                label->assign(formatThousands(static_cast<uint64_t>(client->customRange)));
                label->append(" Rz");
            }
        } else if (item == kRangeEditItem) {
            label->assign("EDIT");
        } else if (item == kRangeBackItem) {
            label->assign("BACK");
        }
        return;
    }
    const uint8_t kind = client->menuTarget.kind;
    switch (item) {
        case 0:
            // Read from the current lock state each time, so the word changes as soon as the lock
            // does.
            label->assign(isContactLocked(client, client->menuTarget) ? "UNTARGET" : "TARGET");
            break;
        case 1:
            label->assign("APPROACH");
            break;
        case 2:
            label->assign("FOLLOW");
            break;
        case 3:
            label->assign("ORBIT");
            break;
        case 4:
            // Item 4 depends on the contact's kind; whatever is neither ship, pilot nor container
            // gets MINING. Whether item 5 appears as well is up to `targetMenuItemCount`.
            label->assign(kind == kContactMachineShip || kind == kContactPilot ? "INSPECT"
                          : kind == kContactContainer                          ? "OPEN"
                                                                               : "MINING");
            break;
        case 5:
            label->assign("INSPECT");
            break;
        default:
            break;
    }
}

void drawTargetMenu(GameClient* client) {
    if (client->menuTarget.id == 0) return;
    pruneTargetLocks(client);
    // Pruning clears the menu target when the contact is gone or world input is shut, so it has to
    // be tested again before anything is drawn.
    if (client->menuTarget.id == 0) return;
    if (client->inspectOpen) {
        drawSensorInspectCard(client);
        return;
    }
    flushAllLayers(client);
    const UiRect M = targetMenuRect(client);
    const float cx = M.x + 0.5f * M.width, cy = M.y + 0.5f * M.height;
    client->textOverlay.addCircle(cx, cy, kOuterDiscRadius * M.width, 0.0f, kOuterDisc);
    // Added after the outer disc, which covers the same centre.
    client->textOverlay.addCircle(cx, cy, kInnerDiscRadius * M.width, 0.0f, kInnerDisc);
    drawTextInRect(client, menuTitle(client), M, kTitleBox, TextStyle::Regular12, kTitleColour,
                   TextAlign::Centre, false);
    const int count = targetMenuItemCount(client);
    const int sectors = targetMenuSectorCount(client);
    thread_local std::string label, secondLine;  // keep their capacity between frames
    // Sectors take the lowest numbers and buttons follow. On the range page the presets and WEAPON
    // (0-5) lie on the ring, while the field, EDIT and BACK (6-8) are buttons, which have no
    // second line.
    for (int item = 0; item < count; ++item) {
        targetMenuItemLabel(client, item, &label, &secondLine);
        if (item < sectors)
            drawSector(client, M, item, label, secondLine);
        else
            drawMenuButton(client, item, label);
    }
}

}  // namespace halcyra
