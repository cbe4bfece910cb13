/*
 * Draws the modal that asks the pilot to confirm giving up an item or ship. Before drawing, it
 * compares the current selection's hash with the one stored for the candidate and closes itself
 * with a notice if they differ. Otherwise the client's sale flags choose one set of texts, and the
 * stored title and value fill in the rest. Clicks are not handled here: the pressed control is
 * read from the client, and the button rectangles come from confirmDialogRect.
 */
#include "station/dialogs/sale_confirmation_dialog.h"

#include <array>
#include <string_view>

#include "client/game_client.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/number_format.h"
#include "sim/notices.h"
#include "station/dialogs/dialog_box.h"
#include "station/transactions/sale_confirmation.h"

namespace halcyra {

namespace {

// These numbers are used both for confirmDialogRect and for salePressed, where -1 means no control
// is held.
constexpr int32_t kCloseControl = 0;
constexpr int32_t kCancelControl = 1;
constexpr int32_t kConfirmControl = 2;
constexpr float kChangedNoticeSeconds = 3.0f;

// The suffix is appended straight to the number, so it has to begin with its own space: 250
// becomes "250 ALLOY", an arrow and "VAULT".
struct ConfirmationMode {
    std::string_view title;
    std::string_view amountSuffix;
    std::string_view explanation;
    std::string_view confirmLabel;
};

constexpr ConfirmationMode kSellMode{
    "SELL EQUIPMENT", " Burst \xE2\x86\x92 PILOT WALLET",
    "One item will be removed from Cargo. The displayed Burst is paid immediately.",
    "CONFIRM SALE"};
constexpr ConfirmationMode kShipMode{"RECYCLE SHIP", " ALLOY \xE2\x86\x92 VAULT",
                                     "The ship and all fitted equipment will be removed.",
                                     "CONFIRM RECYCLING"};
constexpr ConfirmationMode kInstalledMode{
    "RECYCLE INSTALLED EQUIPMENT", " ALLOY \xE2\x86\x92 VAULT",
    "This component will be removed from your ship.", "CONFIRM RECYCLING"};
constexpr std::string_view kCargoWarning =
    "WARNING: Cargo, ammunition and resources aboard will also be lost.";
constexpr std::string_view kCancelLabel = "CANCEL";
constexpr std::string_view kSaleChanged = "SALE CHANGED \xC2\xB7 REVIEW IT AGAIN";

// Fractions of the dialog box, stacked without overlap: the title ends at 0.17 and the name starts
// at 0.21, down to the warning, which ends at 0.75.
constexpr RectFraction kTitleBox{0.05f, 0.07f, 0.82f, 0.1f};
constexpr RectFraction kNameBox{0.05f, 0.21f, 0.9f, 0.12f};
constexpr RectFraction kAmountBox{0.05f, 0.36f, 0.9f, 0.1f};
constexpr RectFraction kExplanationBox{0.05f, 0.51f, 0.9f, 0.08f};
constexpr RectFraction kWarningBox{0.05f, 0.63f, 0.9f, 0.12f};

constexpr Color kDim{0.004f, 0.012f, 0.027f, 0.75f};
constexpr Color kTitle{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kName{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kGold{1.0f, 0.74f, 0.18f, 1.0f};
constexpr Color kExplanation{0.58f, 0.88f, 0.92f, 1.0f};
constexpr Color kAmber{1.0f, 0.72f, 0.2f, 1.0f};

// The cash flag is tested first, so saleIsShip matters just for recycling.
const ConfirmationMode& modeOf(const GameClient* client) {
    if (client->cashSaleMode) return kSellMode;
    return client->saleIsShip ? kShipMode : kInstalledMode;
}

// A held control keeps its pressed look even when the pointer has slid off it.
ButtonState controlState(const GameClient* client, const UiRect& rect, int32_t control) {
    if (client->salePressed == control) return ButtonState::Pressed;
    return pointerIn(client, rect) ? ButtonState::Hover : ButtonState::Normal;
}

}  // namespace

void drawSaleConfirmation(GameClient* client) {
    if (!client->saleConfirmOpen) return;
    // Runs ahead of all drawing, so no frame shows a price or name that no longer matches the
    // selection. Resetting salePressed keeps a half-finished press from carrying over to the next
    // confirmation.
    if (saleSelectionHash(client) != client->saleHash) {
        client->saleConfirmOpen = 0;
        client->salePressed = -1;
        postNotice(client, kSaleChanged, kChangedNoticeSeconds);
        return;
    }
    const UiRect L = letterboxRect(client);
    const UiRect D = confirmDialogBox(client);
    drawDialogBox(client, D, kDim);

    const ConfirmationMode& mode = modeOf(client);
    drawTextInRect(client, mode.title, D, kTitleBox, TextStyle::Bold26, kTitle, TextAlign::Leading,
                   false);
    drawTextInRect(client, client->saleTitle, D, kNameBox, TextStyle::Semibold14, kName,
                   TextAlign::Leading, false);
    // The line is built in a string kept on the client, whose storage can be reused from frame to
    // frame. The value is shown without decimals.
    formatNumber(static_cast<double>(client->saleValue), 0, &client->saleAmountLine);
    client->saleAmountLine.append(mode.amountSuffix);
    drawTextInRect(client, client->saleAmountLine, D, kAmountBox, TextStyle::Bold26, kGold,
                   TextAlign::Leading, false);
    drawTextInRect(client, mode.explanation, D, kExplanationBox, TextStyle::Regular14, kExplanation,
                   TextAlign::Leading, false);
    // Tested apart from the mode, so the warning appears whenever the flag is set; the code that
    // fills in the candidate has to clear it where it does not apply.
    if (client->saleShipHasCargo)
        drawTextInRect(client, kCargoWarning, D, kWarningBox, TextStyle::Regular14, kAmber,
                       TextAlign::Leading, true);

    // Puts the box and its texts out before the buttons, which belong on top.
    flushAllLayers(client);
    drawCloseButton(client, confirmDialogRect(client, kCloseControl),
                    client->salePressed == kCloseControl);
    const float scale = uiScale(client);
    const UiRect cancel = confirmDialogRect(client, kCancelControl);
    const UiRect confirm = confirmDialogRect(client, kConfirmControl);
    drawButton(client, cancel, kCancelLabel, ButtonStyle::ChamferedSteel,
               controlState(client, cancel, kCancelControl), L.height, scale, true, 1.0f, {});
    drawButton(client, confirm, mode.confirmLabel, ButtonStyle::ChamferedCyan,
               controlState(client, confirm, kConfirmControl), L.height, scale, true, 1.0f, {});
}

}  // namespace halcyra
