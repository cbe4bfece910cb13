/*
 * Carries out clicks on the comms window in two steps. A press stores the code from the hit test
 * in the client, and the release runs the hit test again and acts only if both codes agree, so
 * dragging off a part cancels it. The action then changes the menu flags, the outgoing attachment,
 * the selected line or the channel, which the next hit test reads.
 */
#include "hud/comms/comms_mouse.h"

#include "client/game_client.h"
#include "hud/comms/comms_channels.h"
#include "hud/comms/comms_layout.h"
#include "hud/comms/shared_location.h"
#include "platform/window/window.h"
#include "sim/commands/input_panels.h"
#include "sim/flight/navigation_commands.h"

namespace halcyra {

namespace {

void toggle(uint8_t& flag) {
    flag = flag ? 0 : 1;
}

void runCommsControl(GameClient* c, int32_t code) {
    switch (code) {
        case kCommsChannelButton:
            openCommsInput(c);
            toggle(c->commsChannelMenuOpen);
            c->commsAttachmentMenuOpen = 0;
            return;
        case kCommsWaypointButton:
            openCommsInput(c);
            toggle(c->commsAttachmentMenuOpen);
            c->commsChannelMenuOpen = 0;
            return;
        case kCommsMessageField:
        case kCommsPanelBody:
            openCommsInput(c);
            return;
        case kCommsShareWaypoint:
        case kCommsSharePosition:
            // With nothing to share the result is all zeros, so this also drops an attachment
            // chosen earlier.
            c->commsOutgoingAttachment = makeSharedLocation(c, code == kCommsSharePosition);
            c->commsAttachmentMenuOpen = 0;
            return;
        case kCommsRemoveAttachment:
            c->commsOutgoingAttachment.fill(0);
            c->commsAttachmentMenuOpen = 0;
            return;
        case kCommsSetWaypoint:
            setWaypointToSelectedLocation(c);
            return;
        case kCommsPopupOutside:
            c->selectedChatLineId = 0;
            return;
        case kCommsStripRemove:
            c->commsOutgoingAttachment.fill(0);
            return;
        case kCommsTitleStrip:
            // Clearing the selected line matters here: a line left selected would keep the log
            // expanded despite the collapse flag.
            closeCommsInputAndMenus(c);
            c->commsCollapsedByPlayer = 1;
            return;
        default:
            break;
    }
    if (code >= kCommsFirstChip) {
        const size_t chip = static_cast<size_t>(code - kCommsFirstChip);
        if (chip >= c->commsLocationChips.size()) return;
        c->selectedChatLineId = c->commsLocationChips[chip].lineId;
        c->commsInputOpen = 0;
        // Acts on security lines only; for other lines the selection stays and the popup opens.
        approachSharedLocation(c);
        return;
    }
    if (code >= kCommsFirstChannelRow && code < kCommsTitleStrip) {
        const ChatChannelList list = listChatChannels(c);
        const size_t row = static_cast<size_t>(code - kCommsFirstChannelRow);
        if (row < list.count) selectChatChannel(c, list.entries[row]);
        c->commsChannelMenuOpen = 0;
    }
}

}  // namespace

void closeCommsInputAndMenus(GameClient* client) {
    client->commsInputOpen = 0;
    client->commsChannelMenuOpen = 0;
    client->commsAttachmentMenuOpen = 0;
    client->selectedChatLineId = 0;
}

bool onCommsWindowMouse(GameClient* client, uint32_t message, float x, float y) {
    using namespace platform;
    // Windows sends the second press of a double click as its own message in place of a button
    // down; without it here, every second quick click would be lost.
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        const int32_t code = commsWindowHitTest(client, x, y);
        client->commsPressedPart = code;
        if (code != kCommsNone) return true;
        // A press elsewhere closes the input, menus and popup but is still reported as unhandled,
        // so others can use it.
        closeCommsInputAndMenus(client);
        return false;
    }
    if (message != WM_LBUTTONUP || client->commsPressedPart == kCommsNone) return false;
    const int32_t pressed = client->commsPressedPart;
    // Cleared before acting, so one press runs at most one action. The release is consumed even
    // when it lands on another part.
    client->commsPressedPart = kCommsNone;
    if (commsWindowHitTest(client, x, y) == pressed) runCommsControl(client, pressed);
    return true;
}

}  // namespace halcyra
