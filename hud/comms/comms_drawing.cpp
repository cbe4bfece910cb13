/*
 * Draws the comms window each frame from client state: a collapsed strip, or the panel with its
 * log, input bar, menus and location popup. Drawing also writes state: it syncs the channel first,
 * refills the list of location chips with the rectangles just drawn, and closes menus and
 * selection when the window is collapsed. The parts are drawn from back to front, with the layers
 * flushed before each menu and the popup so that these cover what came earlier. Text is assembled
 * in per-thread buffers that the parts reuse one after another.
 */
#include "hud/comms/comms_drawing.h"

#include <cmath>
#include <string>

#include "client/game_client.h"
#include "hud/comms/comms_channels.h"
#include "hud/comms/comms_layout.h"
#include "hud/comms/shared_location.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"

namespace halcyra {

namespace {

// The fractions are relative to the rectangle they are applied to, such as the panel, the strip,
// the popup or a single button, so they scale with it.
struct CommsLook {
    Color panel{0.004f, 0.018f, 0.032f, 0.62f};
    Color casinoPanel{0.012f, 0.019f, 0.026f, 1.0f};
    Color title{0.35f, 1.0f, 1.0f, 1.0f};
    Color directLabel{0.7f, 0.34f, 1.0f, 1.0f};
    Color serverLabel{1.0f, 0.72f, 0.2f, 1.0f};
    Color message{0.85f, 1.0f, 1.0f, 1.0f};
    Color placeholder{0.42f, 0.65f, 0.74f, 1.0f};
    Color chip{1.0f, 0.85f, 0.25f, 1.0f};
    Color inInstance{0.58f, 0.88f, 0.92f, 1.0f};
    Color otherInstance{1.0f, 0.72f, 0.2f, 1.0f};
    Color fieldFill{0.004f, 0.012f, 0.027f, 0.9f};
    Color stripFill{0.008f, 0.027f, 0.052f, 0.78f};
    Color menuFill{0.018f, 0.02f, 0.023f, 0.97f};
    float outlineWidth = 1.0f;
    TextStyle messageStyle = TextStyle::Regular14;
    TextStyle labelStyle = TextStyle::Regular12;
    TextStyle titleStyle = TextStyle::Semibold14;
    float labelScale = 0.85f;  // of the UI scale, for line labels and menu rows
    float chipLines = 1.45f;   // a chip's height in label heights
    float lineGap = 0.014f;    // between log lines, of the panel height
    RectFraction collapsedTitle{0.035f, 0.07f, 0.93f, 0.42f};
    RectFraction collapsedHint{0.035f, 0.53f, 0.93f, 0.36f};
    RectFraction expandedTitle{0.035f, 0.014f, 0.85f, 0.085f};
    float logLeft = 0.035f, logWidth = 0.93f;
    // With the input bar the log ends at 0.25 + 0.565 = 0.815 of the panel height. An attachment
    // pulls that end up to 0.25 + 0.365 = 0.615 while the top stays, which leaves a fifth of the
    // panel for the strip.
    float logTopWithBar = 0.25f, logHeightWithBar = 0.565f, logHeightWithAttachment = 0.365f;
    float logTopWithoutBar = 0.12f, logHeightWithoutBar = 0.84f;
    RectFraction buttonLabel{0.035f, 0.0f, 0.93f, 1.0f};
    RectFraction stripTitle{0.035f, 0.035f, 0.82f, 0.39f};
    RectFraction stripLocation{0.035f, 0.44f, 0.82f, 0.52f};
    RectFraction draft{0.035f, 0.0f, 0.93f, 1.0f};
    float draftFit = 0.92f;  // of the field's width
    // The caret blinks once a second and shows for this part of it.
    float caretShownSeconds = 0.65f;
    RectFraction popupName{0.05f, 0.06f, 0.9f, 0.22f};
    RectFraction popupStatus{0.05f, 0.3f, 0.9f, 0.34f};
};
constexpr CommsLook kLook;

constexpr std::string_view kChannelMark = " \u25be";
constexpr std::string_view kChipMark = "\u25c7 ";
constexpr std::string_view kApproachChipMark = "APPROACH \u25c7 ";
constexpr std::string_view kSeparator = " \u00b7 ";

// Texts assembled each frame; they keep their capacity, so a steady window allocates nothing.
struct CommsScratch {
    std::string label;
    std::string chip;
    std::string button;
    std::string draft;
};
// Each user assigns or clears its string before appending, because the buffer still holds what the
// last user left. The chip string serves the log, the strip and the popup in turn, so a view of it
// must not be kept past the next use.
CommsScratch& scratch() {
    thread_local CommsScratch s;
    return s;
}

constexpr RectFraction kWhole{0.0f, 0.0f, 1.0f, 1.0f};

// Wrapped at the UI scale, or smaller where the lines would run out of the box.
void drawWrappedToFit(GameClient* c, std::string_view text, const UiRect& box, TextStyle style,
                      const Color& colour) {
    TextOverlay& overlay = c->textOverlay;
    float scale = uiScale(c);
    const float height = overlay.measureWrappedHeight(text, box.width, style, scale);
    // A text measuring 50 in a box 40 high is drawn at 0.8 of the scale; one that fits keeps the
    // UI scale.
    if (height > box.height) scale *= box.height / height;
    overlay.addText(text, box, style, TextAlign::Leading, colour, scale, true);
}

// Uses the fractional part of the client clock: at 12.4 seconds the caret shows, at 12.7 it does
// not.
bool caretShown(const GameClient* c) {
    return c->commsInputOpen &&
           c->clientClock - std::floor(c->clientClock) < kLook.caretShownSeconds;
}

ButtonState hoverState(const GameClient* c, const UiRect& r) {
    return pointerIn(c, r) ? ButtonState::Hover : ButtonState::Normal;
}

const Color& labelColour(ChatChannel channel) {
    if (channel == kChatDirect) return kLook.directLabel;
    if (channel == kChatSystem || channel == kChatAnchorSecurity) return kLook.serverLabel;
    return kLook.title;
}

// A direct line shows its label alone, with no channel name in brackets. System and anchor
// security lines show the bracketed name alone, and the others show both.
void buildLineLabel(const GameClient* c, const ChatLine& line, std::string* out) {
    out->clear();
    if (line.channel == kChatDirect) {
        out->append(line.label);
        return;
    }
    out->append("[");
    out->append(chatChannelName(c, line.channel, line.layer));
    out->append("] ");
    if (line.channel != kChatSystem && line.channel != kChatAnchorSecurity) out->append(line.label);
}

// Appends without clearing, so the caller can put a mark in front; it must reset the string
// itself.
void appendLocationLine(const GameClient* c, const SharedLocation& location, std::string* out) {
    out->append(readSharedLocation(location).name);
    out->append(kSeparator);
    appendSharedLocationLabel(c, location, out);
}

void drawLog(GameClient* c, const UiRect& P, bool bar, bool attached) {
    const float a = bar ? kLook.logTopWithBar : kLook.logTopWithoutBar;
    const float b = !bar       ? kLook.logHeightWithoutBar
                    : attached ? kLook.logHeightWithAttachment
                               : kLook.logHeightWithBar;
    const float top = P.y + a * P.height;
    const float W = kLook.logWidth * P.width;
    const float x0 = P.x + kLook.logLeft * P.width;
    const float S = uiScale(c);
    const float labelScale = kLook.labelScale * S;
    TextOverlay& overlay = c->textOverlay;
    // Height of one label line, measured once from a short sample and used for every label and,
    // scaled, for the chips.
    const float F = overlay.measureWrappedHeight("Ag", W, kLook.labelStyle, labelScale);
    CommsScratch& s = scratch();
    // Starts at the log's lower edge and moves up, newest line first, so the latest message sits
    // at the bottom.
    float y = P.y + (a + b) * P.height;
    for (auto it = c->chatLog.rbegin(); it != c->chatLog.rend(); ++it) {
        const ChatLine& line = *it;
        const bool located = sharedLocationSet(line.location);
        const float J = overlay.measureWrappedHeight(line.text, W, kLook.messageStyle, S);
        const float C = located ? kLook.chipLines * F : 0.0f;
        // Reserves the whole block before drawing: label, message, chip and then the gap beneath.
        // In a panel 500 high with F = 15 and J = 20, a line with a location takes 20 + 15 + 7 +
        // 21.75 = 63.75.
        y -= J + F + kLook.lineGap * P.height + C;
        // The first line that would stick out above the log ends the loop, even if an older,
        // shorter one would fit; lines are not cut in half or skipped.
        if (y < top) break;
        buildLineLabel(c, line, &s.label);
        overlay.addText(s.label, {x0, y, W, F}, kLook.labelStyle, TextAlign::Leading,
                        labelColour(line.channel), labelScale, false);
        overlay.addText(line.text, {x0, y + F, W, J}, kLook.messageStyle, TextAlign::Leading,
                        kLook.message, S, true);
        if (!located) continue;
        const UiRect chip{x0, y + F + J, W, C};
        // Stores the rectangle with the line's id rather than its position in the log. Only lines
        // drawn in this frame get an entry.
        c->commsLocationChips.push_back({chip, line.id});
        s.chip.assign(line.channel == kChatAnchorSecurity ? kApproachChipMark : kChipMark);
        appendLocationLine(c, line.location, &s.chip);
        drawTextShrunkToFit(c, s.chip, chip, kWhole, kLook.labelStyle, kLook.chip,
                            TextAlign::Leading);
    }
}

void drawAttachmentStrip(GameClient* c) {
    const UiRect strip = commsAttachmentStripRect(c);
    drawRectOutline2D(c, strip, kLook.stripFill, 0.0f);
    drawRectOutline2D(c, strip, kLook.chip, kLook.outlineWidth);
    drawTextInRect(c, "WAYPOINT ATTACHED", strip, kLook.stripTitle, kLook.labelStyle, kLook.chip,
                   TextAlign::Leading, false);
    CommsScratch& s = scratch();
    s.chip.clear();
    appendLocationLine(c, c->commsOutgoingAttachment, &s.chip);
    drawTextShrunkToFit(c, s.chip, strip, kLook.stripLocation, kLook.labelStyle, kLook.message,
                        TextAlign::Leading);
    const UiRect remove = commsStripRemoveRect(c);
    drawCommsBarButton(c, remove, "\u00d7", pointerIn(c, remove), kLook.chip);
}

void drawDraft(GameClient* c, const UiRect& field) {
    const float S = uiScale(c);
    const float fit = kLook.draftFit * field.width;
    // The end of a long draft stays in view: as few leading characters are dropped as let the
    // rest fit. The width only shrinks with every character dropped, so the count is searched.
    const std::string_view draft = c->chatDraft;
    const auto fits = [&](size_t dropped) {
        return c->textOverlay.measureTextWidth(draft.substr(dropped), kLook.messageStyle, S) <= fit;
    };
    // The answer stays between low and high: every count below low is known not to fit, and high
    // either fits or drops the whole draft. For 60 characters of which the last 40 fit, the search
    // ends at 20. It takes about six measurements instead of one per dropped character.
    size_t low = 0, high = draft.size();
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (fits(mid))
            high = mid;
        else
            low = mid + 1;
    }
    const std::string_view shown = draft.substr(low);
    // The caret is left out of the measured width, so the visible part of the draft does not shift
    // as it blinks.
    const bool caret = caretShown(c);
    std::string& text = scratch().draft;
    text.assign(shown);
    if (caret) text.push_back('|');
    // The placeholder is for a closed input; an open, empty one shows just the blinking caret.
    if (shown.empty() && !c->commsInputOpen) {
        drawTextInRect(c, "Message\u2026", field, kLook.draft, kLook.messageStyle,
                       kLook.placeholder, TextAlign::Leading, false);
        return;
    }
    // Empty here means an open input with no draft during the hidden part of the blink.
    if (!text.empty())
        c->textOverlay.addText(text, subRect(field, kLook.draft), kLook.messageStyle,
                               TextAlign::Leading, kLook.message, S, false);
}

void drawMenuRow(GameClient* c, const UiRect& row, std::string_view label, ButtonState state) {
    drawRectOutline2D(c, row, kLook.menuFill, 0.0f);
    drawButton(c, row, label, ButtonStyle::RoundedRow, state, 0.0f, kLook.labelScale * uiScale(c),
               false, 1.0f, {});
}

void drawAttachmentMenu(GameClient* c) {
    // Flushed so that the menu rows cover the log and input bar drawn before them.
    flushAllLayers(c);
    static constexpr std::string_view kRows[] = {"SHARE CURRENT WAYPOINT", "SHARE MY POSITION",
                                                 "REMOVE ATTACHMENT"};
    for (int32_t i = 0; i < 3; ++i) {
        // Rows are addressed by consecutive element codes starting at the share code, so the order
        // of the labels must match the order of those codes.
        const UiRect row = commsElementRect(c, kCommsShareWaypoint + i);
        ButtonState state = hoverState(c, row);
        // Sharing the current waypoint needs one to be set; the row then stays visible but is
        // drawn disabled.
        if (i == 0 && !c->waypointSet) state = ButtonState::Disabled;
        drawMenuRow(c, row, kRows[i], state);
    }
}

void drawChannelMenu(GameClient* c) {
    flushAllLayers(c);
    const ChatChannelList list = listChatChannels(c);
    std::string& label = scratch().button;
    for (size_t i = 0; i < list.count; ++i) {
        const ChatChannelChoice& e = list.entries[i];
        // The row number is the entry's index in the channel list, so code that turns a row back
        // into a channel has to use the same list order.
        const UiRect row = commsElementRect(c, kCommsFirstChannelRow + static_cast<int32_t>(i));
        if (e.channel == kChatDirect) {
            label.assign("TO ");
            label.append(e.target);
        } else {
            label.assign(chatChannelName(c, e.channel, -1));
        }
        drawMenuRow(c, row, label, hoverState(c, row));
    }
}

void drawInputBar(GameClient* c, bool attached) {
    std::string& label = scratch().button;
    const UiRect channel = commsElementRect(c, kCommsChannelButton);
    if (c->chatChannel == kChatDirect) {
        label.assign("TO ");
        label.append(c->chatDirectTarget);
    } else {
        label.assign(chatChannelName(c, c->chatChannel, -1));
    }
    label.append(kChannelMark);
    drawCommsBarButton(c, channel, label, pointerIn(c, channel), kLook.message);
    const UiRect waypoint = commsElementRect(c, kCommsWaypointButton);
    drawCommsBarButton(c, waypoint, attached ? "WAYPOINT \u2713" : "WAYPOINT",
                       pointerIn(c, waypoint), kLook.chip);
    // Drawn in the space drawLog left free, which is why both are given the same attached flag.
    if (attached) drawAttachmentStrip(c);
    const UiRect field = commsElementRect(c, kCommsMessageField);
    drawRectOutline2D(c, field, kLook.fieldFill, 0.0f);
    drawRectOutline2D(c, field, c->commsInputOpen ? kLook.title : kLook.placeholder,
                      kLook.outlineWidth);
    drawDraft(c, field);
    // The menus come after the field because they have to cover it.
    if (c->commsAttachmentMenuOpen) drawAttachmentMenu(c);
    if (c->commsChannelMenuOpen) drawChannelMenu(c);
}

void drawLocationPopup(GameClient* c) {
    const ChatLine* line = findSelectedChatLine(c);
    // Nothing is drawn when no line is selected or the selected one can no longer be found.
    if (line == nullptr) return;
    // Above everything the window drew so far.
    flushAllLayers(c);
    const UiRect popup = commsLocationPopupRect(c);
    drawRectOutline2D(c, popup, kLook.menuFill, 0.0f);
    drawRectOutline2D(c, popup, kLook.chip, kLook.outlineWidth);
    const SharedLocationFields location = readSharedLocation(line->location);
    drawTextShrunkToFit(c, location.name, popup, kLook.popupName, kLook.titleStyle, kLook.chip,
                        TextAlign::Leading);
    // Decides the status prefix, its colour and whether the button is enabled, so the three agree
    // within a frame.
    const bool here = waypointInCurrentInstance(c, line->location);
    std::string& status = scratch().chip;
    status.assign(here ? "" : "GO TO ");
    appendSharedLocationLabel(c, line->location, &status);
    // The extra note appears only for a location bound to its instance, when the pilot is
    // somewhere else.
    if (!here && location.instanceBound) status.append(" \u00b7 SAME INSTANCE REQUIRED");
    drawWrappedToFit(c, status, subRect(popup, kLook.popupStatus), kLook.messageStyle,
                     here ? kLook.inInstance : kLook.otherInstance);
    drawButton(c, commsElementRect(c, kCommsSetWaypoint), "SET CURRENT WAYPOINT",
               ButtonStyle::ChamferedCyan, here ? ButtonState::Normal : ButtonState::Disabled, 0.0f,
               kLook.labelScale * uiScale(c), false, 1.0f, {});
}

}  // namespace

void drawCommsBarButton(GameClient* client, const UiRect& rect, std::string_view label, bool hover,
                        const Color& colour) {
    // The button is drawn without a label and the text added separately, which lets the caller
    // choose its colour and lets a long label, such as a pilot's name, shrink to the button's
    // width.
    drawButton(client, rect, "", ButtonStyle::RoundedRow,
               hover ? ButtonState::Hover : ButtonState::Normal, 0.0f, uiScale(client), false, 1.0f,
               {});
    drawTextShrunkToFit(client, label, rect, kLook.buttonLabel, kLook.messageStyle, colour,
                        TextAlign::Centre);
}

void drawCommsPanel(GameClient* client) {
    if (!commsWindowAvailable(client)) return;
    // Runs before anything is drawn, so the channel button and menu do not show a casino or squad
    // channel that has just become unavailable.
    syncChatInputMode(client);
    // The chips are gathered anew by drawLog; a collapsed window therefore ends up with none.
    client->commsLocationChips.clear();
    const UiRect P = commsPanelRect(client);
    const bool casinoMain = client->inCasino && !client->companionPass;
    // In the casino's main view the panel is opaque and has to cover what is already drawn, so
    // that is flushed first.
    if (casinoMain) flushAllLayers(client);
    const Color& fill = casinoMain ? kLook.casinoPanel : kLook.panel;
    if (!commsLogExpanded(client)) {
        // Collapsing drops the selection and both menus, so they do not reappear when the window
        // opens again.
        client->selectedChatLineId = 0;
        client->commsChannelMenuOpen = 0;
        client->commsAttachmentMenuOpen = 0;
        const UiRect strip = commsCollapsedStripRect(client);
        drawAccentPanel(client, strip, fill);
        drawTextInRect(client, "COMMUNICATIONS", strip, kLook.collapsedTitle, kLook.labelStyle,
                       kLook.title, TextAlign::Leading, false);
        drawTextInRect(client, "ENTER TO OPEN", strip, kLook.collapsedHint, kLook.labelStyle,
                       kLook.placeholder, TextAlign::Leading, false);
        return;
    }
    drawAccentPanel(client, P, fill);
    drawTextInRect(client, "COMMUNICATIONS", P, kLook.expandedTitle, kLook.titleStyle, kLook.title,
                   TextAlign::Leading, false);
    const bool bar = commsInputBarShown(client);
    const bool attached = sharedLocationSet(client->commsOutgoingAttachment);
    drawLog(client, P, bar, attached);
    if (bar) drawInputBar(client, attached);
    // Last, so that the popup lies over the log, the input bar and any open menu.
    drawLocationPopup(client);
}

}  // namespace halcyra
