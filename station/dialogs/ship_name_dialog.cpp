/*
 * Runs one dialog for two jobs: naming a ship about to be commissioned and renaming one already
 * owned. Either opener records what the name is for, fills the text and passes through
 * focusNameField, which shows the dialog. Committing trims the name, checks that the pilot is
 * still docked and, for a rename, that the target still holds the same ship, then sends a starbase
 * transaction. The dialog closes once the request is accepted, and stays open if the name is blank
 * or the request is refused. Drawing reads the same client fields and changes none of them.
 */
#include "station/dialogs/ship_name_dialog.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "client/game_client.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/item_rolls.h"
#include "rules/ship_names.h"
#include "shell/audio_engine.h"
#include "sim/notices.h"
#include "sim/travel/docking.h"
#include "station/dialogs/dialog_box.h"
#include "station/transactions/starbase_transactions.h"

namespace halcyra {

namespace {

// Shared by shipNameDialogControlRect and pressedRenameControl, where -1 means no control is held.
constexpr int32_t kCloseControl = 0;
constexpr int32_t kNameControl = 1;
constexpr int32_t kConfirmControl = 2;

// The active ship is renamed without a slot, so its argument is 0; the hangar code carries the
// slot index as its argument.
constexpr uint8_t kRenameActiveCode = 12;
constexpr uint8_t kRenameHangarCode = 13;
constexpr int32_t kHangarEntries = 16;
constexpr int32_t kAnchorZone = 6;
constexpr float kChangedNoticeSeconds = 3.0f;
// The caret shows for the first 0.6 s of every second.
constexpr float kCaretShownSeconds = 0.6f;

// The dialog box as fractions of the letterbox, and its parts as fractions of the box.
constexpr RectFraction kDialogBox{0.29f, 0.32f, 0.42f, 0.35f};
// Down the box, the field ends at 0.57, the hint runs from 0.59 to 0.665 and the button starts at
// 0.73, so an error message covers neither neighbour.
constexpr RectFraction kNameField{0.065f, 0.38f, 0.87f, 0.19f};
constexpr RectFraction kConfirmButton{0.61f, 0.73f, 0.325f, 0.17f};
constexpr RectFraction kTitleBox{0.065f, 0.09f, 0.8f, 0.12f};
constexpr RectFraction kSubtitleBox{0.065f, 0.24f, 0.87f, 0.08f};
constexpr RectFraction kNameTextBox{0.03f, 0.0f, 0.94f, 1.0f};
constexpr RectFraction kHintBox{0.065f, 0.59f, 0.87f, 0.075f};

constexpr Color kDim{0.004f, 0.012f, 0.027f, 0.7f};
constexpr Color kBright{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kSteel{0.42f, 0.65f, 0.74f, 1.0f};
constexpr Color kFieldFill{0.025f, 0.1f, 0.15f, 0.98f};
constexpr Color kFieldOutline{0.45f, 0.72f, 0.82f, 1.0f};
constexpr Color kError{1.0f, 0.32f, 0.22f, 1.0f};

constexpr std::string_view kNewShipTitle = "NAME YOUR NEW SHIP";
constexpr std::string_view kRenameTitle = "RENAME SHIP";
constexpr std::string_view kRenameSubtitle = "Your private hangar label";
constexpr std::string_view kAnchorStarterSubtitle =
    "Launches at Concord Forge in Anchor \xC2\xB7 1.1840 THz";
constexpr std::string_view kForgeStarterSubtitle = "Launches at the local faction Forge";
constexpr std::string_view kDeliveredSubtitle = "Delivered to your Nexus Hangar";
constexpr std::string_view kMissingHint = "Enter a ship name.";
constexpr std::string_view kLengthHintSuffix = " / 23 characters";
constexpr std::string_view kCommissionLabel = "COMMISSION";
constexpr std::string_view kSaveLabel = "SAVE NAME";
constexpr std::string_view kShipChanged = "SHIP CHANGED \xC2\xB7 REOPEN RENAME";

UiRect dialogBox(const GameClient* client) {
    return subRect(letterboxRect(client), kDialogBox);
}

// Strips spaces at both ends and keeps inner ones: in "  Red Fox " the first letter is at 2 and
// the last at 8, giving 7 characters. The result is a view into the argument, so that string must
// outlive it unchanged.
std::string_view trimmedName(std::string_view name) {
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

// Shared last step of both openers. It clears an old error mark and a held button, and gives the
// field focus if it is enabled and not locked.
void focusNameField(GameClient* client) {
    client->shipNameField.invalid = 0;
    client->shipNameField.focused =
        client->shipNameField.enabled && !client->shipNameField.locked ? 1 : 0;
    client->pressedRenameControl = -1;
    client->shipNameDialogOpen = 1;
}

// The id the target holds now, 0 when it holds no ship.
uint32_t shipIdAtTarget(const GameClient* client, int32_t target) {
    const PilotStorage& storage = client->pilotStorage;
    if (target == kRenameActiveShip) return storage.activeShipId;
    if (target < 0 || target >= kHangarEntries) return 0;
    const HangarEntry& entry = storage.hangar[static_cast<size_t>(target)];
    // An empty slot reports 0 whatever its shipId field holds, so a leftover id cannot match.
    return entry.occupied ? entry.shipId : 0;
}

// The launch place is named just for a local starter ship, and depends on the zone the pilot is in
// now; any other new ship is described as delivered to the hangar.
std::string_view subtitle(const GameClient* client) {
    if (!client->namingNewShip) return kRenameSubtitle;
    if (client->newShipTransactionKind != kLocalStarterCode) return kDeliveredSubtitle;
    return client->currentZoneKind == kAnchorZone ? kAnchorStarterSubtitle : kForgeStarterSubtitle;
}

}  // namespace

UiRect shipNameDialogControlRect(const GameClient* client, int32_t control) {
    const UiRect D = dialogBox(client);
    if (control == kCloseControl) return dialogCloseRect(letterboxRect(client), D);
    // Any control number other than close and name gets the confirm button's rectangle.
    return subRect(D, control == kNameControl ? kNameField : kConfirmButton);
}

void openShipBuildDialog(GameClient* client, uint8_t code, uint16_t argument) {
    // Without a docked forge or nexus and received storage, the call does nothing and gives no
    // notice.
    if (!isDockedAtForgeOrNexus(client) || !client->pilotStorageReceived) return;
    client->newShipTransactionKind = code;
    // A local starter takes no argument, so whatever the caller passed is replaced by 0.
    client->newShipTransactionIndex = code == kLocalStarterCode ? 0 : argument;
    client->namingNewShip = 1;
    // The rename fields go back to neutral values, so a target from an earlier rename does not
    // linger.
    client->renameHangarIndex = kRenameActiveShip;
    client->renameShipId = 0;
    // The field opens with a rolled two-word suggestion, so the pilot can confirm without typing.
    client->shipNameText = twoWordName(rollShipNameIndex(client->rng, twoWordName));
    focusNameField(client);
    stopThrust(client);
}

// Checks nothing itself. The ship id is kept as seen at opening, so that the commit can tell
// whether the target has changed hands since.
void openShipRenameDialog(GameClient* client, int32_t target, uint32_t shipId,
                          std::string_view name) {
    client->namingNewShip = 0;
    client->renameHangarIndex = target;
    client->renameShipId = shipId;
    client->shipNameText.assign(name);
    focusNameField(client);
}

// The text, target and transaction fields stay as they were; both openers overwrite the text and
// target before showing the dialog again.
void closeShipNameDialog(GameClient* client) {
    client->shipNameDialogOpen = 0;
    client->namingNewShip = 0;
    client->pressedRenameControl = -1;
    client->shipNameField.focused = 0;
}

void commitShipNameDialog(GameClient* client) {
    if (!client->shipNameDialogOpen) return;
    // This view points into shipNameText, which must not change before the request below has taken
    // the name. closeShipNameDialog leaves the text alone.
    const std::string_view name = trimmedName(client->shipNameText);
    if (name.empty()) {
        // The dialog stays open with the error hint, and nothing is sent.
        client->shipNameField.invalid = 1;
        return;
    }
    const bool docked = client->docked && isDockedAtForgeOrNexus(client);
    if (client->namingNewShip) {
        if (!docked) {
            closeShipNameDialog(client);
            return;
        }
        // A refused request leaves the dialog open with the typed name, so the pilot can try
        // again.
        if (requestStarbaseTransaction(client, client->newShipTransactionKind,
                                       client->newShipTransactionIndex, 0, name))
            closeShipNameDialog(client);
        return;
    }
    const int32_t target = client->renameHangarIndex;
    const uint32_t now = shipIdAtTarget(client, target);
    // If slot 3 held ship 41 at opening and holds 57 now, the ids differ and the rename is
    // dropped, as it would name the wrong ship. Zero is tested on its own because a stored id of 0
    // would otherwise match an empty slot.
    if (!docked || now == 0 || now != client->renameShipId) {
        closeShipNameDialog(client);
        postNotice(client, kShipChanged, kChangedNoticeSeconds);
        return;
    }
    const bool active = target == kRenameActiveShip;
    if (requestStarbaseTransaction(client, active ? kRenameActiveCode : kRenameHangarCode,
                                   active ? 0 : static_cast<uint16_t>(target), 0, name))
        closeShipNameDialog(client);
}

void drawShipNameDialog(GameClient* client) {
    if (!client->shipNameDialogOpen) return;
    const UiRect L = letterboxRect(client);
    const UiRect D = dialogBox(client);
    drawDialogBox(client, D, kDim);
    const bool newShip = client->namingNewShip != 0;
    drawTextInRect(client, newShip ? kNewShipTitle : kRenameTitle, D, kTitleBox, TextStyle::Bold26,
                   kBright, TextAlign::Leading, false);
    drawTextInRect(client, subtitle(client), D, kSubtitleBox, TextStyle::Regular14, kSteel,
                   TextAlign::Leading, false);
    drawCloseButton(client, shipNameDialogControlRect(client, kCloseControl),
                    client->pressedRenameControl == kCloseControl);

    const TextFieldSpec& field = client->shipNameField;
    const bool error = field.invalid != 0;
    const UiRect E = shipNameDialogControlRect(client, kNameControl);
    drawRectOutline2D(client, E, kFieldFill, 0.0f);
    drawRectOutline2D(client, E, error ? kError : kFieldOutline, 1.0f);
    // The shown name is built on the stack, so an open dialog allocates nothing per frame.
    std::array<char, kShipNameBytes + 1> shown{};
    // Capping the name at kShipNameBytes - 1 leaves room in the buffer for the caret. The length
    // is passed on explicitly, so no terminator is needed.
    const size_t length =
        std::min(client->shipNameText.size(), static_cast<size_t>(kShipNameBytes - 1));
    for (size_t i = 0; i < length; ++i)
        shown[i] = field.masked ? '*' : client->shipNameText[i];
    size_t shownLength = length;
    // The fraction of the clock drives the caret: at 12.3 it shows, at 12.7 it is hidden.
    const float second = client->clientClock - std::floor(client->clientClock);
    if (field.enabled && !field.locked && field.focused && second < kCaretShownSeconds)
        shown[shownLength++] = '|';
    drawTextInRect(client, {shown.data(), shownLength}, E, kNameTextBox, TextStyle::Regular16,
                   kBright, TextAlign::Leading, false);

    if (error) {
        drawTextInRect(client, kMissingHint, D, kHintBox, TextStyle::Regular12, kError,
                       TextAlign::Leading, false);
    } else {
        std::array<char, 32> hint{};
        // At most 8 digits plus the 16 bytes of the suffix take 24 of the 32. The count is of the
        // raw text in bytes, so outer spaces that the commit will trim are included.
        char* end = std::to_chars(hint.data(), hint.data() + 8, client->shipNameText.size()).ptr;
        end = std::copy(kLengthHintSuffix.begin(), kLengthHintSuffix.end(), end);
        drawTextInRect(client, {hint.data(), static_cast<size_t>(end - hint.data())}, D, kHintBox,
                       TextStyle::Regular12, kSteel, TextAlign::Leading, false);
    }

    const UiRect confirm = shipNameDialogControlRect(client, kConfirmControl);
    const ButtonState state = client->pressedRenameControl == kConfirmControl ? ButtonState::Pressed
                              : pointerIn(client, confirm)                    ? ButtonState::Hover
                                                                              : ButtonState::Normal;
    // The button is drawn enabled even for a blank name; commitShipNameDialog answers that case
    // with the error hint.
    drawButton(client, confirm, newShip ? kCommissionLabel : kSaveLabel, ButtonStyle::ChamferedCyan,
               state, L.height, uiScale(client), true, 1.0f, {});
}

}  // namespace halcyra
