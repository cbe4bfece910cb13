/*
 * Holds back target lock requests against faction ships until the pilot answers, and draws the
 * dialog that asks. A request goes through queueFactionAttackConfirmation: false leaves it with
 * the caller, true means the dialog has taken it over. The client's list of pending attacks links
 * the two halves, since the dialog is drawn whenever that list is not empty. Drawing and hit
 * testing share the same rectangles, so a press matches the button that is seen.
 */
#include "hud/faction_attack_dialog.h"

#include <algorithm>

#include "client/game_client.h"
#include "hud/targets/contact_list.h"
#include "net/wire/request_formats.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "shell/audio_engine.h"
#include "sim/combat/target_locking.h"

namespace halcyra {

namespace {

// Only requests whose slot order byte has this value can be held; others go back to the caller
// unchanged.
constexpr uint8_t kSlotOrder = 1;

constexpr Color kDialogFill{0.025f, 0.035f, 0.048f, 1.0f};
constexpr Color kAmber{1.0f, 0.72f, 0.2f, 1.0f};
constexpr Color kBodyColour{0.85f, 1.0f, 1.0f, 1.0f};
constexpr RectFraction kTitleBox{0.06f, 0.065f, 0.88f, 0.14f};
constexpr RectFraction kBodyBox{0.07f, 0.25f, 0.86f, 0.36f};
constexpr int32_t kAttackButton = 0;
constexpr int32_t kCancelButton = 1;

UiRect dialogRect(const GameClient* client) {
    const UiRect L = letterboxRect(client);
    return {L.x + 0.29f * L.width, L.y + 0.32f * L.height, 0.42f * L.width, 0.3f * L.height};
}

// Button 0 spans 0.06 to 0.48 of the dialog's width and button 1 spans 0.52 to 0.94, which leaves
// equal margins and a gap of 0.04.
UiRect buttonRect(const UiRect& D, int32_t button) {
    return {D.x + (0.06f + 0.46f * static_cast<float>(button)) * D.width, D.y + 0.76f * D.height,
            0.42f * D.width, 0.17f * D.height};
}

// The pointer is tested first, so a pressed button looks normal again once the pointer leaves it,
// and the other button then shows only the hover state.
ButtonState buttonState(const GameClient* client, const UiRect& rect, int32_t button) {
    if (!pointerIn(client, rect)) return ButtonState::Normal;
    return client->confirmPressed == button ? ButtonState::Pressed : ButtonState::Hover;
}

}  // namespace

// Returns 0 for attack, 1 for cancel and -1 for a point on neither. It does not look at whether
// the dialog is open.
int32_t confirmDialogButtonAt(const GameClient* client, float x, float y) {
    const UiRect D = dialogRect(client);
    for (const int32_t button : {kAttackButton, kCancelButton})
        if (rectContains(buttonRect(D, button), x, y)) return button;
    return -1;
}

void drawFactionAttackDialog(GameClient* client) {
    // One dialog stands for all held orders, however many there are.
    if (client->pendingFactionAttacks.empty()) return;
    flushAllLayers(client);
    const UiRect D = dialogRect(client);
    drawRectOutline2D(client, D, kDialogFill, 0.0f);
    // Drawn after the fill on the same rectangle, so the amber edge stays on top.
    drawRectOutline2D(client, D, kAmber, 1.0f);
    drawTextInRect(client, "ATTACK FACTION SHIP?", D, kTitleBox, TextStyle::Bold26, kAmber,
                   TextAlign::Centre, false);
    drawTextInRect(client,
                   "Firing registers your ship as hostile on this Frequency. Local forces may "
                   "respond. Docking clears the alert.",
                   D, kBodyBox, TextStyle::Regular16, kBodyColour, TextAlign::Leading, true);
    const float reference = letterboxRect(client).height;
    const UiRect attack = buttonRect(D, kAttackButton);
    const UiRect cancel = buttonRect(D, kCancelButton);
    drawButton(client, attack, "ATTACK", ButtonStyle::ChamferedCyan,
               buttonState(client, attack, kAttackButton), reference, 0.0f, true, 1.0f, {});
    drawButton(client, cancel, "CANCEL", ButtonStyle::ChamferedSteel,
               buttonState(client, cancel, kCancelButton), reference, 0.0f, true, 1.0f, {});
}

bool queueFactionAttackConfirmation(GameClient* client,
                                    MessageImage<MessageType::TargetLockRequest>& request) {
    // The count is tested before entry 0 is read below: a request without targets has nothing to
    // confirm.
    if (request[kTargetLockCountOffset] < 1 || request[kTargetLockSlotOrderOffset] != kSlotOrder)
        return false;
    const ContactRef target = targetLockRequestEntry(request, 0);
    const SensorContact* contact = findContact(client, target);
    // Nothing is asked about a target that is not among the contacts or is no faction ship, nor
    // when the own ship is already marked hostile in the zone, which is what the dialog warns of.
    if (contact == nullptr || contact->factionShip == 0 || isMarkedHostileInZone(client))
        return false;
    // A target already agreed to is not asked about again. The caller's request is marked as
    // confirmed in place, and false lets the caller carry on with it.
    if ((target == client->confirmedFactionTarget)) {
        request[kTargetLockConfirmedOffset] = 1;
        return false;
    }
    // Held until the pilot answers; one order per weapon slot, so a second press of the same
    // slot does not stack a second attack behind the dialog.
    client->factionAttackZoneInstance = client->zoneInstanceId;
    const uint8_t slot = request[kTargetLockSlotOffset];
    const bool held =
        std::any_of(client->pendingFactionAttacks.begin(), client->pendingFactionAttacks.end(),
                    [slot](const TargetLockRequestImage& order) {
                        return order[kTargetLockSlotOffset] == slot;
                    });
    // An order already held for the slot is kept, not replaced: with slot 2 held, another press of
    // slot 2 leaves the first target, while slot 3 adds a second entry. True is returned in both
    // cases, so the repeated press counts as taken too.
    if (!held) client->pendingFactionAttacks.push_back(request);
    // The dialog takes the press: mouse-held flight stops under it.
    stopThrust(client);
    return true;
}

}  // namespace halcyra
