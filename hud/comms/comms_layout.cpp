/*
 * Turns the client state into the comms window's visibility, its rectangles and the code of the
 * part under a point. The rectangles are nested fractions: the panel comes from the casino's
 * letterbox or the HUD layout, the buttons, rows and strips are cut from the panel, and the remove
 * button is cut from the attachment strip. The hit test first asks whether the window is available
 * and expanded, then tries the parts in a fixed order, and that order decides which of two
 * overlapping parts gets the click.
 */
#include "hud/comms/comms_layout.h"

#include <algorithm>

#include "client/game_client.h"
#include "frontend/casino/casino_controls.h"
#include "hud/comms/comms_channels.h"
#include "hud/comms/shared_location.h"
#include "render/kit/ui_rect.h"
#include "render/ui/ui_layout.h"
#include "shell/companion/companion_display.h"

namespace halcyra {

namespace {

constexpr int kCommsHudPanel = 7;
// The casino's chat panel, in fractions of the letterbox.
constexpr UiRect kCasinoPanel{0.59f, 0.16f, 0.385f, 0.64f};
// The rest in fractions of the panel.
constexpr UiRect kCollapsedStrip{0.0f, 0.78f, 1.0f, 0.22f};
constexpr UiRect kTitleStrip{0.0f, 0.0f, 1.0f, 0.12f};
constexpr UiRect kChannelButton{0.035f, 0.13f, 0.585f, 0.095f};
constexpr UiRect kWaypointButton{0.645f, 0.13f, 0.32f, 0.095f};
constexpr UiRect kMessageField{0.035f, 0.84f, 0.93f, 0.13f};
constexpr UiRect kSetWaypointButton{0.1f, 0.52f, 0.8f, 0.1f};
constexpr float kAttachmentRowX = 0.3f, kAttachmentRowWidth = 0.665f, kAttachmentRowHeight = 0.095f;
constexpr float kAttachmentRowTop = 0.245f, kAttachmentRowStep = 0.1f;
constexpr float kChannelRowX = 0.035f, kChannelRowTop = 0.23f, kChannelRowWidth = 0.93f;
constexpr float kChannelMenuHeight = 0.59f, kChannelRowLimit = 0.061f;
constexpr UiRect kAttachmentStrip{0.035f, 0.64f, 0.93f, 0.175f};
// In fractions of the attachment strip, not of the panel.
constexpr UiRect kStripRemove{0.88f, 0.13f, 0.095f, 0.74f};
constexpr UiRect kLocationPopup{0.055f, 0.265f, 0.89f, 0.38f};
// A line younger than this keeps the log open.
constexpr float kFreshLineSeconds = 60.0f;
// Used as the newest line's age when the log is empty; it lies above the 60 second limit, so an
// empty log never counts as fresh.
constexpr float kEmptyLogAge = 999.0f;

bool onMainDisplay(const GameClient* c) {
    return !c->companionPass;
}

bool inCasinoOnMainDisplay(const GameClient* c) {
    return c->inCasino && onMainDisplay(c);
}

bool cargoPanelShown(const GameClient* c) {
    return c->shipInfoOpen;
}

bool attachmentSet(const GameClient* c) {
    return sharedLocationSet(c->commsOutgoingAttachment);
}

}  // namespace

// The companion pass has its own rule: there only the open chart hides the window. The main
// display gives the window up while the companion window is usable. In the casino its own flag
// decides alone, so neither the network state nor the flight panels listed last are looked at.
bool commsWindowAvailable(const GameClient* c) {
    if (c->outOfWorld || c->frontScreen || c->uplinkFailureScreen || c->liveViewActive)
        return false;
    if (c->companionPass) return !c->companion.chartOpen;
    if (isCompanionWindowUsable(c)) return false;
    if (c->inCasino) return c->casinoCommsOpen != 0;
    if (!c->networkStarted) return false;
    return !(c->zoneChartOpen || c->squadDialogOpen || c->containerPanelOpen || c->docked ||
             c->fieldGuideOpen || c->pilotGuideOpen || cargoPanelShown(c) || c->navPanelExpanded ||
             c->astronavOpen || c->activePilotsOpen || c->shipNameDialogOpen || c->saleConfirmOpen);
}

// The checks are in order of precedence. A selected line outranks the player's collapse, since its
// popup needs the open panel, and the collapse outranks both an open input and a fresh line.
bool commsLogExpanded(const GameClient* c) {
    if (c->companionPass || (c->inCasino && c->casinoCommsOpen)) return true;
    if (findSelectedChatLine(c) != nullptr) return true;
    if (c->commsCollapsedByPlayer) return false;
    const float newest = c->chatLog.empty() ? kEmptyLogAge : c->chatLog.back().age;
    return c->commsInputOpen || newest < kFreshLineSeconds;
}

bool commsInputBarShown(const GameClient* c) {
    return commsWindowAvailable(c) &&
           (c->companionPass || (c->inCasino && c->casinoCommsOpen) || c->commsInputOpen);
}

UiRect commsPanelRect(const GameClient* c) {
    if (inCasinoOnMainDisplay(c)) return subRect(letterboxRect(c), kCasinoPanel);
    return hudPanelRect(c, kCommsHudPanel);
}

UiRect commsCollapsedStripRect(const GameClient* c) {
    return subRect(commsPanelRect(c), kCollapsedStrip);
}

UiRect commsTitleStripRect(const GameClient* c) {
    return subRect(commsPanelRect(c), kTitleStrip);
}

// The rows share a height of 0.59 but none is taller than 0.061: 5 entries get 0.061 each, 13 get
// 0.59 / 13, about 0.045. However long the list, the rows end by 0.23 + 0.59 = 0.82, above the
// message field at 0.84. An empty list is counted as one entry to avoid dividing by zero.
float commsChannelRowFraction(size_t entries) {
    return std::min(kChannelMenuHeight / static_cast<float>(std::max<size_t>(entries, 1)),
                    kChannelRowLimit);
}

UiRect commsElementRect(const GameClient* c, int32_t code) {
    const UiRect P = commsPanelRect(c);
    switch (code) {
        case kCommsChannelButton:
            return subRect(P, kChannelButton);
        case kCommsWaypointButton:
            return subRect(P, kWaypointButton);
        case kCommsMessageField:
            return subRect(P, kMessageField);
        case kCommsSetWaypoint:
            return subRect(P, kSetWaypointButton);
        case kCommsShareWaypoint:
        case kCommsSharePosition:
        // These three codes must stay consecutive, as the row is the distance from the first: code
        // 6 is row 2, with its top at 0.245 + 2 * 0.1 = 0.445.
        case kCommsRemoveAttachment: {
            const float row = static_cast<float>(code - kCommsShareWaypoint);
            return subRect(P, kAttachmentRowX, kAttachmentRowTop + row * kAttachmentRowStep,
                           kAttachmentRowWidth, kAttachmentRowHeight);
        }
        default:
            break;
    }
    // The row is not checked against the list, so a code past its end still yields a rectangle;
    // the hit test stays below the count itself.
    if (code >= kCommsFirstChannelRow && code < kCommsTitleStrip) {
        const float r = commsChannelRowFraction(listChatChannels(c).count);
        const float row = static_cast<float>(code - kCommsFirstChannelRow);
        return subRect(P, kChannelRowX, kChannelRowTop + row * r, kChannelRowWidth, r);
    }
    return {};
}

UiRect commsAttachmentStripRect(const GameClient* c) {
    return subRect(commsPanelRect(c), kAttachmentStrip);
}

UiRect commsStripRemoveRect(const GameClient* c) {
    return subRect(commsAttachmentStripRect(c), kStripRemove);
}

UiRect commsLocationPopupRect(const GameClient* c) {
    return subRect(commsPanelRect(c), kLocationPopup);
}

int32_t commsWindowHitTest(const GameClient* c, float x, float y) {
    if (!commsWindowAvailable(c)) return kCommsNone;
    if (!commsLogExpanded(c))
        return rectContains(commsCollapsedStripRect(c), x, y) ? kCommsPanelBody : kCommsNone;
    // Tested before the popup, so the flight window can be collapsed while a popup is open.
    if (onMainDisplay(c) && !c->inCasino && rectContains(commsTitleStripRect(c), x, y))
        return kCommsTitleStrip;
    // The casino's close control counts as a miss, so the comms window does not claim the press.
    if (inCasinoOnMainDisplay(c) && casinoControlAt(c, x, y) == kCasinoCommsCloseControl)
        return kCommsNone;
    const UiRect P = commsPanelRect(c);
    // An open popup is modal: apart from its button, the whole panel answers with the code that
    // dismisses it, and the input bar and chips are out of reach.
    if (findSelectedChatLine(c) != nullptr) {
        if (rectContains(commsElementRect(c, kCommsSetWaypoint), x, y)) return kCommsSetWaypoint;
        return rectContains(P, x, y) ? kCommsPopupOutside : kCommsNone;
    }
    const auto hits = [&](int32_t code) { return rectContains(commsElementRect(c, code), x, y); };
    if (commsInputBarShown(c)) {
        if (c->commsAttachmentMenuOpen) {
            for (int32_t code = kCommsShareWaypoint; code <= kCommsRemoveAttachment; ++code)
                if (hits(code)) return code;
        }
        if (hits(kCommsWaypointButton)) return kCommsWaypointButton;
        // The rows go before the strip's remove button because a long menu covers it: 8 rows reach
        // 0.23 + 8 * 0.061 = 0.718, while the button starts near 0.663.
        if (c->commsChannelMenuOpen) {
            const size_t n = listChatChannels(c).count;
            for (size_t i = 0; i < n; ++i) {
                const int32_t code = kCommsFirstChannelRow + static_cast<int32_t>(i);
                if (hits(code)) return code;
            }
        }
        if (attachmentSet(c) && rectContains(commsStripRemoveRect(c), x, y))
            return kCommsStripRemove;
        if (hits(kCommsChannelButton)) return kCommsChannelButton;
        if (hits(kCommsMessageField)) return kCommsMessageField;
    }
    // Chips come last, so the menus and the input bar win where they overlap the log.
    const std::vector<CommsLocationChip>& chips = c->commsLocationChips;
    for (size_t i = 0; i < chips.size(); ++i)
        if (rectContains(chips[i].rect, x, y)) return kCommsFirstChip + static_cast<int32_t>(i);
    return rectContains(P, x, y) ? kCommsPanelBody : kCommsNone;
}

}  // namespace halcyra
