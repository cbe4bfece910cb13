/*
 * Holds the guide's topic texts and runs its scroll: drawing, hit testing and clicks all work from
 * the same button rectangles. A press stores the button under the mouse in `guidePressed`; the
 * release tests the point again and acts only if it finds the same button. Choosing a topic
 * changes `fieldGuidePage`, and the next draw lays out that topic's pages before it draws the text
 * and the pager, which both depend on that layout. Seen marks and the automatic switch go into
 * `pilotFlagSync`, whose dirty mark is raised with each change.
 */
#include "frontend/field_guide.h"

#include <algorithm>

#include "client/game_client.h"
#include "client/text_field_edit.h"
#include "frontend/field_guide_pages.h"
#include "platform/gpu/gpu_device.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "shell/routing/hotkey_rebind.h"
#include "sim/commands/input_panels.h"
#include "sim/commands/station_commands.h"
#include "sim/flight/navigation_commands.h"
#include "sim/zones/world_hazards.h"

namespace halcyra {

// The order is part of the meaning: a topic's index is its button number, selects its seen flag
// and is passed to `serviceLocationKind`, so moving an entry changes all three. Blank lines in the
// texts are where pages are preferably cut. \xC2\xB7 is the UTF-8 middle dot; a hex escape
// swallows any hex digit that follows it, so keep a space or a new literal after it.
const std::array<FieldGuideTopic, kFieldGuideTopicCount> kFieldGuideTopics = {{
    {"FIRST FLIGHT", "A course, a target, a way home",
     "Undock from the Forge, then click a course in NAV. Your ship keeps its heading until you "
     "change it. M opens the system map; choose a waypoint or click a custom position. "
     "Double-click a dockable target to approach and stop in range.\n\n"
     "Right-click a contact: Orbit above, Approach left, Follow right, Target/Untarget below. "
     "Choose a range in the same wheel to issue and close. Scroll the center range or Edit an "
     "exact value. Space stops your ship. Assign weapons with their indicators. Your free Viper "
     "has a Pulse Cannon, Railgun, Mining Laser and EMP I. Watch your capacitor and leave "
     "yourself an escape route.",
     true},
    {"MINE & SELL", "Start with the Anchor asteroid belt",
     "Set a waypoint to the asteroid belt. Select an asteroid, then assign your Mining Laser. "
     "Extraction Power works against the ore's resistance; valuable ore takes more effort and "
     "comes in smaller reserves.\n\n"
     "Fill your cargo hold, then sell at a discovered Trading Outpost or check Resource Depot "
     "requests. Keep room for loot. Use Cargo to inspect resources; your persistent Vault is at "
     "the Nexus.",
     false},
    {"SUPPLY RUNS", "Find a depot that needs your cargo",
     "Explore to discover Resource Depots. Dock and check which materials they need before "
     "collecting a cargo load. Requests can offer a reason to take a different route or mine a "
     "different ore.\n\n"
     "Use the map's saved waypoints to return to a useful depot. Depot numbers stay consistent "
     "in your map and pirate alerts. Cargo space and requested quantities limit what you can "
     "deliver.",
     false},
    {"HUNT PIRATE RAIDERS", "Watch for yellow raider alerts",
     "The System Feed announces raiders near a named waypoint. Find that destination on your "
     "map and approach carefully. These battered ships are manageable in a starter Viper if you "
     "pick your fights.\n\n"
     "Anchor at 1.1840 THz is SECURE: no Layer PvP. Help local traffic fight pirates for Burst "
     "and possible equipment. Attacking a neutral civilian asks for confirmation; your first "
     "actual shot raises an alert and may summon responders. Docking fully clears that alert.",
     true},
    {"ESCORT A CONVOY", "Free Easy contract \xC2\xB7 about 10 minutes",
     "Find a Mining Depot and choose the free Easy escort contract. It lends you a ship, "
     "protects your normal ship and pays 150 Burst on success. Follow the convoy: it keeps "
     "moving with or without you.\n\n"
     "Expect enemies waiting ahead and occasional attacks from behind. The convoy status panel "
     "shows its defenses and incoming attackers. Take your one upgrade whenever you want. "
     "Contract ships and equipment are temporary; a successful run takes roughly ten minutes.",
     false},
    {"PRACTISE COMBAT", "Training Grounds \xC2\xB7 Anchor / Vigil / Qirk",
     "The Training Grounds in Anchor and Vigil let you practise combat with protected "
     "possessions. Set the waypoint below, travel there and use the training service.\n\n"
     "Duelist copies your current fit and carried supplies. Both copies begin fully ready; its "
     "tactics use that equipment. Your original returns unchanged. Free For All keeps its Squad "
     "rules and lethal boundary. Practise targets, split weapon orders and capacitor "
     "management.",
     false},
    {"REFIT & STORE", "Nexus \xC2\xB7 your pilot's home",
     "The Nexus is humanity's hidden, all-tuned hub at the center of every Layer. Machines "
     "cannot perceive ships inside its 2,000 Rz harmonic field. Docking clears faction alerts. "
     "Its outer 4,000 Rz ring suppresses traps but allows ordinary combat. Fully dock for "
     "Astronav or pilot-wide Squad changes (0000 = solo); adjacent bands take 20 seconds per "
     "hop. Same-band transfers skip calibration but retain the full signal-loss and "
     "signal-acquired sequence. Astronav's left dial selects major bands; individual Layers "
     "stay in the middle. Null Reach remains closed.\n\n"
     "Knowledge and Astronav are top-level Nexus panels. K opens Pilot Knowledge independently "
     "of Ship Info: browse Frequencies and Blueprints with separate pages; filter Frequencies by "
     "faction, major band or Sector Class. The Burst Wallet tab retains jettison access in "
     "flight. Learn one cargo copy of a tuning to unlock its Layer; duplicates remain "
     "tradeable. The Nexus holds your Hangar and Vault, and offers a free local starter uplink. "
     "Store your active ship first; spare ships may remain if there is an open berth. The new "
     "starter physically launches at the local faction Forge. From Qirk's Nexus, it launches at "
     "Concord Forge in Anchor 1.1840 THz. Death returns you to Nexus ship selection.\n\n"
     "Faction Forges handle upgrades, carried-gear installation and paid construction. Bring "
     "the equipment and fabrication resources in Cargo; replaced hardware returns there. Any "
     "Forge can follow a learned blueprint. Stock favors its faction. Paid hulls are delivered "
     "to your Nexus Hangar for selection.\n\n"
     "Neutral pilots may dock. Alerted pilots are refused: warning guns reach 6,500 Rz and "
     "lethal railguns reach 3,000 Rz. Concord, Synod, Combine and Order also defend neutral "
     "visitors within 6,500 Rz; Covenant and Directive only defend faction assets. Secure Layer "
     "PvP rules still apply.\n\n"
     "Press I for Ship Info or Y to go straight to Cargo. Hold Shift over a Ship System to "
     "compare its effects and fitting limits. Right-click a weapon or System Module, choose "
     "Compare If Replacing, then choose a compatible slot. That comparison stays open until "
     "Close or Escape. The cargo and vault filters work the same way. Ship Systems, weapons and "
     "System Modules use different bays. Compare fitting capacity and power requirements before "
     "installing loot. Your hangar keeps spare ships ready for another kind of job.",
     false},
    {"VEZE'V ORODEV", "Four games, one place to unwind",
     "Buy Qirk's Frequency tuning for 1 Burst at Concord Forge's Shop or Anchor's Trading "
     "Outpost Station Shop. Learn it from Cargo, then use Nexus Astronav to reach Qirk's "
     "Graveyard at 1.1869 THz. Dock at the Casino for Tango Hold'em, Kilo Keno, Romeo Roulette "
     "and Sierra Derby. Your ship continues recovering while parked. Choose a wager you are "
     "comfortable losing.\n\n"
     "Casino is your default chat destination while inside. Tab cycles destinations; /Mallow "
     "sends a private message and /[Vetch Nine] supports spaces. Use PIN to share your waypoint "
     "or position. A second display keeps chat, NAV, the map and a selected-target view at "
     "hand.",
     false},
}};

namespace {

constexpr Color kInk{0.18f, 0.2f, 0.19f, 1.0f};
constexpr Color kPrompt{0.32f, 0.25f, 0.14f, 0.88f};
constexpr Color kSubtitle{0.48f, 0.29f, 0.065f, 1.0f};
// The scroll picture: its rollers take the outer 13% of its width on either side.
constexpr float kRollerWidth = 0.13f;
// What the two rollers leave of the full width: 1 - 2 * 0.13 = 0.74.
constexpr float kSheetWidthOpen = 0.74f;
// The pager of a long topic, at the right end of the title's row: "<", the page, ">".
constexpr RectFraction kPageBackRect{0.695f, 0.29f, 0.03f, 0.045f};
// The label fills the gap between the buttons exactly: the back button ends at 0.695 + 0.03 =
// 0.725 and the next button starts at 0.725 + 0.075 = 0.8. The pager ends at 0.83, in line with
// the right edge of the title and the text.
constexpr RectFraction kPageLabelRect{0.725f, 0.29f, 0.075f, 0.045f};
constexpr RectFraction kPageNextRect{0.8f, 0.29f, 0.03f, 0.045f};

// The pager's numbers start at `kFieldGuideButtonCount`, so loops over the ordinary buttons stop
// short of them and the pager has to be handled separately.
bool isPagerButton(int32_t button) {
    return button == kFieldGuidePageBack || button == kFieldGuidePageNext;
}

// Expects one of the two pager buttons; anything but back is judged as next. With three pages,
// page 0 allows only next, page 1 allows both and page 2 allows only back.
bool pagerButtonEnabled(const GameClient* client, int32_t button) {
    const int32_t count = fieldGuidePageCount(client);
    const int32_t shown = client->fieldGuideTextPages.shown;
    return count > 1 && (button == kFieldGuidePageBack ? shown > 0 : shown + 1 < count);
}

// Clamping keeps the table access in range whatever the stored page is: -1 reads topic 0 and 9
// reads topic 7.
const FieldGuideTopic& selectedTopic(const GameClient* client) {
    return kFieldGuideTopics[static_cast<size_t>(
        std::clamp(client->fieldGuidePage, 0, kFieldGuideTopicCount - 1))];
}

// Only the upper end is limited, so the topic must not be negative. Topic 1 gives flag 1, topic 6
// gives flag 2; without the limit, topic 3 would set the flag of the controls and topic 4 the
// automatic switch.
size_t topicSeenFlag(int32_t topic) {
    return static_cast<size_t>(std::min(topic, 2));
}

// A topic that opens the map needs no discovery; the others depend on a place with their service
// having been discovered.
bool actionAvailable(const GameClient* client) {
    return selectedTopic(client).opensMap || hasDiscoveredService(client, client->fieldGuidePage);
}

// The guide is closed before the map opens. A map that is already open is left as it is, and
// closing the guide is then all that happens.
void runAction(GameClient* client) {
    if (selectedTopic(client).opensMap) {
        closeFieldGuide(client);
        if (!client->zoneChartOpen) openZoneMap(client);
        return;
    }
    const int32_t topic = client->fieldGuidePage;
    // The hit test also returns disabled buttons, so the condition that greys the button out has
    // to be checked again before acting.
    if (!hasDiscoveredService(client, topic)) return;
    // Closes the guide itself when it finds a place, else says to explore.
    routeToNearestService(client, serviceLocationKind(topic));
}

// Draws one picture in three parts, a sheet that widens from the centre and a roller at each of
// its ends. The opening timer counts down to 0, so progress `a` runs from 0 to 1, and the cubic
// makes the movement fast at first and slow at the end. Halfway, at 0.16 s left, a = 0.5, e =
// 0.875 and the sheet is 0.74 * 0.875 = 0.6475 of the width.
void drawScroll(GameClient* client, const UiRect& L) {
    const platform::GpuTexture* scroll =
        client->textures.slots[static_cast<size_t>(singleSlot(PicZoneChartScroll))];
    // Leaving here is before the blend mode is changed, so there is nothing to restore. The caller
    // goes on and draws the texts without the scroll behind them.
    if (scroll == nullptr) return;
    const float a =
        std::clamp(1.0f - client->fieldGuideOpenTimer / kFieldGuideOpeningSeconds, 0.0f, 1.0f);
    const float e = 1.0f - (1.0f - a) * (1.0f - a) * (1.0f - a);
    // The same fraction sets the width on screen and the share of the picture shown, so the sheet
    // is uncovered rather than stretched. Fully open it shows 0.13 to 0.87 of the picture, which
    // meets the parts used for the rollers.
    const float b = kSheetWidthOpen * e;
    const float centreX = L.x + 0.5f * L.width;
    const float centreY = L.y + 0.5f * L.height;
    const float sheetHalf = 0.5f * b * L.width;
    const float rollerHalf = 0.5f * kRollerWidth * L.width;
    platform::setBlendMode(client->device, platform::BlendMode::Alpha);
    // At the very start the sheet has no width, and only the two rollers are drawn, side by side.
    if (sheetHalf > 0.0f)
        drawSpriteRegion(client, {centreX, centreY}, sheetHalf, 0.5f * L.height, 0.5f - 0.5f * b,
                         0.0f, 0.5f + 0.5f * b, 1.0f, scroll, 1.0f);
    // Half of `kRollerWidth`, which puts each roller's inner edge on the edge of the sheet; the
    // two must change together. Fully open, 0.37 + 0.065 + 0.065 = 0.5, so the rollers reach the
    // edges of the letterbox.
    const float offset = 0.065f * L.width;
    drawSpriteRegion(client, {centreX - sheetHalf - offset, centreY}, rollerHalf, 0.5f * L.height,
                     0.0f, 0.0f, kRollerWidth, 1.0f, scroll, 1.0f);
    drawSpriteRegion(client, {centreX + sheetHalf + offset, centreY}, rollerHalf, 0.5f * L.height,
                     1.0f - kRollerWidth, 0.0f, 1.0f, 1.0f, scroll, 1.0f);
    platform::setBlendMode(client->device, platform::BlendMode::Opaque);
}

// Relies on the page layout of the current topic, so it has to run after `layOutFieldGuidePages`.
// A text of one page gets neither buttons nor label.
void drawPageTurner(GameClient* client, const UiRect& L, float mx, float my, float textScale) {
    const int32_t count = fieldGuidePageCount(client);
    if (count < 2) return;
    for (int32_t button : {kFieldGuidePageBack, kFieldGuidePageNext}) {
        const UiRect rect = fieldGuideButtonRect(client, button);
        drawButton(client, rect, button == kFieldGuidePageBack ? "<" : ">", ButtonStyle::LightFace,
                   fieldGuideButtonState(client, button, rectContains(rect, mx, my)), 0.0f,
                   textScale, true, 1.0f, {});
    }
    drawTextInRect(client, pagerText(client->fieldGuideTextPages.shown, count),
                   subRect(L, kPageLabelRect), {0.0f, 0.0f, 1.0f, 1.0f}, TextStyle::Regular12, kInk,
                   TextAlign::Centre, false);
}

}  // namespace

// The dirty mark is raised even when the flag was already set. The flag is used as an index
// without a check, so pass one of the guide's flag numbers.
void markGuideSeen(GameClient* client, size_t flag) {
    client->pilotFlagSync.flags[flag] = 1;
    client->pilotFlagSync.dirty = 1;
}

// All rectangles are fractions of the letterbox, so they follow the window size. Topics form a
// column with a step of 0.053 and a height of 0.045, which leaves a gap of 0.008: topic 7 starts
// at 0.29 + 0.371 = 0.661 and ends at 0.706, above the automatic switch at 0.786. An unknown
// number gives a default rectangle.
UiRect fieldGuideButtonRect(const GameClient* client, int32_t button) {
    const UiRect L = letterboxRect(client);
    if (button >= 0 && button < kFieldGuideTopicCount)
        return subRect(L, 0.135f, 0.29f + 0.053f * static_cast<float>(button), 0.25f, 0.045f);
    switch (button) {
        case kFieldGuideClose:
            return subRect(L, 0.836f, 0.156f, 0.025f, 0.044f);
        case kFieldGuideAutomatic:
            return subRect(L, 0.135f, 0.786f, 0.34f, 0.05f);
        case kFieldGuideAction:
            // Sits below the text box, which ends at 0.413 + 0.265 = 0.678; a taller box would run
            // into this button.
            return subRect(L, 0.43f, 0.705f, 0.4f, 0.055f);
        case kFieldGuideControls:
            return subRect(L, 0.61f, 0.786f, 0.22f, 0.05f);
        case kFieldGuidePageBack:
            return subRect(L, kPageBackRect);
        case kFieldGuidePageNext:
            return subRect(L, kPageNextRect);
        default:
            return {};
    }
}

// Reports a button whether or not it is enabled, so whoever acts on the result must check that.
// Where rectangles share an edge or overlap, the button tested first wins.
int32_t hitTestPilotGuide(const GameClient* client, float x, float y) {
    if (client->fieldGuideOpenTimer > 0.0f) return -1;
    for (int32_t button = 0; button < kFieldGuideButtonCount; ++button)
        if (rectContains(fieldGuideButtonRect(client, button), x, y)) return button;
    // The pager rectangles exist for any topic, so without this test a click beside the title of a
    // short topic would hit an undrawn button.
    if (fieldGuidePageCount(client) < 2) return -1;
    for (int32_t button : {kFieldGuidePageBack, kFieldGuidePageNext})
        if (rectContains(fieldGuideButtonRect(client, button), x, y)) return button;
    return -1;
}

// The map case comes first because `actionAvailable` is also true for those topics and would give
// them the waypoint label.
std::string_view fieldGuideActionLabel(const GameClient* client) {
    if (selectedTopic(client).opensMap) return "OPEN SYSTEM MAP";
    return actionAvailable(client) ? "SET ACTIVITY WAYPOINT" : "EXPLORE TO DISCOVER THIS SERVICE";
}

// The order of the tests sets the priority: disabled wins over the mouse, and the mouse wins over
// the highlight of the selected topic. A held button looks pressed only while the mouse is over
// it, which matches the release, where letting go elsewhere does nothing.
ButtonState fieldGuideButtonState(const GameClient* client, int32_t button, bool hovered) {
    if (button == kFieldGuideAction && !actionAvailable(client)) return ButtonState::Disabled;
    if (isPagerButton(button) && !pagerButtonEnabled(client, button)) return ButtonState::Disabled;
    if (hovered) return client->guidePressed == button ? ButtonState::Pressed : ButtonState::Hover;
    return button == client->fieldGuidePage ? ButtonState::Highlighted : ButtonState::Normal;
}

void drawFieldGuide(GameClient* client) {
    if (!client->fieldGuideOpen) return;
    const UiRect L = letterboxRect(client);
    // Sends out what was queued earlier, so that the scroll lands on top of it.
    flushAllLayers(client);
    drawScroll(client, L);
    // While the scroll unrolls it is drawn empty. The hit test refuses clicks under the same
    // condition, so a button cannot be hit before it is seen.
    if (client->fieldGuideOpenTimer > 0.0f) return;

    const FieldGuideTopic& topic = selectedTopic(client);
    const RectFraction whole{0.0f, 0.0f, 1.0f, 1.0f};
    drawTextInRect(client, "PILOT FIELD GUIDE", subRect(L, 0.135f, 0.15f, 0.65f, 0.061f), whole,
                   TextStyle::Bold26, kInk, TextAlign::Leading, false);
    drawTextInRect(client, "CHOOSE SOMETHING TO DO", subRect(L, 0.135f, 0.224f, 0.65f, 0.033f),
                   whole, TextStyle::Regular14, kPrompt, TextAlign::Leading, false);
    drawTextInRect(client, topic.label, subRect(L, 0.43f, 0.285f, 0.4f, 0.056f), whole,
                   TextStyle::Semibold14, kInk, TextAlign::Leading, false);
    drawTextInRect(client, topic.subtitle, subRect(L, 0.43f, 0.351f, 0.4f, 0.045f), whole,
                   TextStyle::Regular14, kSubtitle, TextAlign::Leading, false);
    // Has to come before the shown text is read and before the pager is drawn: after a change of
    // topic or window size it cuts the pages anew and brings the shown page back into range.
    layOutFieldGuidePages(client);
    drawTextInRect(client, fieldGuideShownText(client), fieldGuideTextRect(client), whole,
                   TextStyle::Regular14, kInk, TextAlign::Leading, true);

    const float mx = static_cast<float>(client->mouseX);
    const float my = static_cast<float>(client->mouseY);
    const float textScale = 0.8f * uiScale(client);
    const uint8_t automatic = client->pilotFlagSync.flags[kAutomaticGuideFlag];
    // Covers buttons 0 to 11. The close button has its own widget and skips the label; the others
    // share one call and differ in label and state.
    for (int32_t button = 0; button < kFieldGuideButtonCount; ++button) {
        const UiRect rect = fieldGuideButtonRect(client, button);
        if (button == kFieldGuideClose) {
            drawCloseButton(client, rect, client->guidePressed == kFieldGuideClose);
            continue;
        }
        std::string_view label;
        if (button < kFieldGuideTopicCount)
            label = kFieldGuideTopics[static_cast<size_t>(button)].label;
        else if (button == kFieldGuideAutomatic)
            label = automatic ? "AUTOMATIC GUIDE: ON" : "AUTOMATIC GUIDE: OFF";
        else if (button == kFieldGuideAction)
            label = fieldGuideActionLabel(client);
        else
            label = "CONTROLS & DISPLAY";
        drawButton(client, rect, label, ButtonStyle::LightFace,
                   fieldGuideButtonState(client, button, rectContains(rect, mx, my)), 0.0f,
                   textScale, true, 1.0f, {});
    }
    drawPageTurner(client, L, mx, my, textScale);
}

// Clearing the pressed button drops a click that is still half done, so it cannot complete when
// the guide is opened again.
void closeFieldGuide(GameClient* client) {
    client->fieldGuideOpen = 0;
    client->guidePressed = -1;
    markGuideSeen(client, 0);
}

// A press that hits nothing stores -1, which also replaces any earlier press.
void pressFieldGuideButton(GameClient* client, float x, float y) {
    client->guidePressed = hitTestPilotGuide(client, x, y);
}

void releaseFieldGuideButton(GameClient* client, float x, float y) {
    const int32_t pressed = client->guidePressed;
    // Cleared before any of the exits below, so no path leaves a button looking held. Pressing
    // topic 3 and releasing over topic 4 ends here without changing the page.
    client->guidePressed = -1;
    if (pressed < 0 || pressed != hitTestPilotGuide(client, x, y)) return;
    if (pressed < kFieldGuideTopicCount) {
        client->fieldGuidePage = pressed;
        // Needed when the selected topic is clicked again: the layout goes back to the first page
        // only when the topic changes, so this is what returns a reader on page 3 to the start.
        resetFieldGuidePage(client);
        markGuideSeen(client, topicSeenFlag(pressed));
        return;
    }
    switch (pressed) {
        case kFieldGuideClose:
            closeFieldGuide(client);
            break;
        case kFieldGuideAutomatic:
            // Flips between 0 and 1 and raises the dirty mark by hand, since `markGuideSeen` can
            // only set a flag to 1.
            client->pilotFlagSync.flags[kAutomaticGuideFlag] =
                client->pilotFlagSync.flags[kAutomaticGuideFlag] ? 0 : 1;
            client->pilotFlagSync.dirty = 1;
            break;
        case kFieldGuideAction:
            runAction(client);
            break;
        case kFieldGuidePageBack:
        case kFieldGuidePageNext:
            // The arrows stay clickable at the first and last page, so the enabled test is
            // repeated here.
            if (pagerButtonEnabled(client, pressed))
                turnFieldGuidePage(client, pressed == kFieldGuidePageBack ? -1 : 1);
            break;
        // Clears the open flag directly instead of calling `closeFieldGuide`, so going to the
        // controls marks flag 3 and leaves the flag of the first topic as it was.
        case kFieldGuideControls:
            markGuideSeen(client, kGuideSeenControls);
            client->fieldGuideOpen = 0;
            promptRebindModule(client);
            client->returnToFieldGuide = 1;
            break;
        default:
            break;
    }
}

}  // namespace halcyra
