/*
 * Keeps and draws a small context menu whose state, entry, origin and blink timer live on the
 * client. Opening stores them, and a click then picks a row through the hit test and starts the
 * timer without carrying out the action itself. Row count and labels come from one table, and
 * drawing takes its rectangles from itemActionMenuRowRect. State -1 means closed: it yields no
 * rows, so drawing returns at once.
 */
#include "station/dialogs/item_action_menu.h"

#include <array>
#include <cmath>

#include "client/game_client.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "station/inventory/inventory_panels_layout.h"

namespace halcyra {

namespace {

// Indexed by menu state, so the order must follow the kMenu constants. Unused actions must be
// empty strings at the end of a row, because the count of filled labels also serves as the limit
// for action indices.
constexpr std::array<std::array<std::string_view, 3>, kMenuStateCount> kActionLabels = {{
    {"INSTALL TO CURRENT SHIP", "MOVE TO PILOT VAULT", "RECYCLE COMPONENT"},
    {"INSTALL TO CURRENT SHIP", "MOVE TO SHIP CARGO", "RECYCLE COMPONENT"},
    {"UNINSTALL TO SHIP CARGO", "UNINSTALL TO VAULT", "RECYCLE INSTALLED ITEM"},
    {"MAKE THIS CURRENT SHIP", "RECYCLE SHIP", ""},
    {"MOVE STACK TO PILOT VAULT", "MOVE ALL OF THIS RESOURCE", ""},
    {"LOAD STACK TO SHIP", "LOAD ALL THAT WILL FIT", ""},
    {"RELEASE RESERVATION", "", ""},
}};

// Sizes in the panel layout's unit.
constexpr float kRowHeight = 42.0f;
// The width is shared by every state, so each label has to fit 92% of it, about 244 units.
constexpr float kMenuWidth = 265.0f;
constexpr float kOuterInset = 5.0f;
constexpr float kInnerInset = 2.0f;
constexpr float kAccentWidth = 3.0f;
constexpr RectFraction kLabelBox{0.04f, 0.0f, 0.92f, 1.0f};
// Twelve blinks a second: a row is lit while the whole part of timer x 24 is even.
constexpr float kFlashSteps = 24.0f;

constexpr Color kOuterFrame{0.001f, 0.006f, 0.012f, 1.0f};
constexpr Color kInnerFrame{0.025f, 0.16f, 0.21f, 1.0f};
constexpr Color kRowLit{0.025f, 0.12f, 0.155f, 1.0f};
constexpr Color kRowFill{0.003f, 0.016f, 0.026f, 1.0f};
constexpr Color kSeparator{0.1f, 0.4f, 0.5f, 1.0f};
constexpr Color kAccent{0.26f, 0.88f, 1.0f, 1.0f};
constexpr Color kFlashText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kLabel{0.55f, 0.72f, 0.78f, 1.0f};

float menuUnit(const GameClient* client) {
    return computePanelLayout(client).scale;
}

// The delay counts down from 0.42: 0.42 x 24 = 10.08 gives step 10, lit; below 10/24 s it is step
// 9, dark. The last step, 0, is even, so the blink ends lit.
bool isRowFlashing(const GameClient* client, int32_t row) {
    return row == client->itemMenuAction && client->itemMenuDelay > 0.0f &&
           static_cast<int64_t>(std::floor(client->itemMenuDelay * kFlashSteps)) % 2 == 0;
}

void fillQuad(GameClient* client, const UiRect& r, const Color& colour) {
    const Vec2 a{r.x, r.y}, b{r.x + r.width, r.y};
    const Vec2 c{r.x + r.width, r.y + r.height}, d{r.x, r.y + r.height};
    drawTriangle(client, a, b, c, colour);
    drawTriangle(client, a, c, d, colour);
}

}  // namespace

int32_t itemActionCount(int32_t state) {
    if (state < 0 || state >= kMenuStateCount) return 0;
    int32_t count = 0;
    for (const std::string_view label : kActionLabels[static_cast<size_t>(state)])
        if (!label.empty()) ++count;
    return count;
}

// An unknown state counts 0 actions, so this one test keeps both table indices in range.
std::string_view itemActionLabel(int32_t state, int32_t action) {
    if (action < 0 || action >= itemActionCount(state)) return {};
    return kActionLabels[static_cast<size_t>(state)][static_cast<size_t>(action)];
}

// Rows stack downward from the origin: at scale 1.5, row 2 starts 2 x 42 x 1.5 = 126 pixels below
// it. The frames drawn around the rows lie outside these rectangles.
UiRect itemActionMenuRowRect(const GameClient* client, int32_t row) {
    const float u = menuUnit(client);
    return {client->itemMenuOriginX,
            client->itemMenuOriginY + kRowHeight * u * static_cast<float>(row), kMenuWidth * u,
            kRowHeight * u};
}

void openItemActionMenu(GameClient* client, int32_t state, int32_t entry, int32_t quantity, float x,
                        float y) {
    client->itemMenuState = state;
    client->itemMenuItem = entry;
    client->itemMenuQuantity = quantity;
    client->itemMenuOriginX = x;
    client->itemMenuOriginY = y;
    // Clearing the action and delay drops a blink left over from an earlier menu, which would
    // otherwise light a row here and block clicks.
    client->itemMenuAction = -1;
    client->itemMenuDelay = 0.0f;
    client->itemMenuPressed = -1;
}

void closeItemActionMenu(GameClient* client) {
    client->itemMenuState = -1;
    client->itemMenuItem = -1;
    client->itemMenuAction = -1;
    client->itemMenuQuantity = 0;
    client->itemMenuDelay = 0.0f;
    client->itemMenuPressed = -1;
}

bool chooseItemMenuAction(GameClient* client) {
    const int32_t state = client->itemMenuState;
    // An ammo reservation menu is refused here, so false leaves its click to the caller.
    if (state < 0 || state >= kMenuAmmoReservation || !client->docked) return false;
    // The click is swallowed; handling it would restart the blink or switch to another row after
    // the choice was made.
    if (client->itemMenuDelay > 0.0f) return true;
    const int32_t row = itemActionMenuHitTest(client);
    if (row < 0) {
        closeItemActionMenu(client);
        return true;
    }
    client->itemMenuAction = row;
    client->itemMenuDelay = kMenuFlashSeconds;
    client->audio.playResourcePickup();
    return true;
}

void drawItemActionMenu(GameClient* client) {
    const int32_t n = itemActionCount(client->itemMenuState);
    if (n == 0) return;
    flushAllLayers(client);
    flushGeometryAndResetBlend(client);
    const float u = menuUnit(client);
    const float X = client->itemMenuOriginX, Y = client->itemMenuOriginY;
    const float rows = kRowHeight * u * static_cast<float>(n);
    // The outer frame reaches 5 units past the rows and the inner one 2, leaving a 3-unit border
    // in the outer colour.
    drawFilledRect(client, {X - kOuterInset * u, Y - kOuterInset * u},
                   (kMenuWidth + 2 * kOuterInset) * u, rows + 2 * kOuterInset * u, kOuterFrame);
    drawFilledRect(client, {X - kInnerInset * u, Y - kInnerInset * u},
                   (kMenuWidth + 2 * kInnerInset) * u, rows + 2 * kInnerInset * u, kInnerFrame);
    const int32_t hovered = itemActionMenuHitTest(client);
    for (int32_t i = 0; i < n; ++i) {
        const UiRect row = itemActionMenuRowRect(client, i);
        const bool flashing = isRowFlashing(client, i);
        const bool lit = flashing || i == hovered;
        fillQuad(client, row, lit ? kRowLit : kRowFill);
        fillQuad(client, {row.x, row.y + row.height - u, row.width, u}, kSeparator);
        if (lit) fillQuad(client, {row.x, row.y, kAccentWidth * u, row.height}, kAccent);
        // White wins over the hover colour. While the pointer rests on the chosen row, the row
        // stays lit through the dark steps and just its text alternates between white and the
        // accent.
        const Color& text = flashing ? kFlashText : i == hovered ? kAccent : kLabel;
        drawTextInRect(client, itemActionLabel(client->itemMenuState, i), row, kLabelBox,
                       TextStyle::Regular12, text, TextAlign::Leading, false);
    }
    flushGeometryBatch(client);
}

}  // namespace halcyra
