/*
 * Constants alone, so a screen's wording and layout can change without touching its drawing code.
 * Each screen has its own namespace, and names such as kPanel, kTitle and kBurstUnit recur in
 * several of them with different meanings or values. A source file should therefore open just the
 * one it draws; with two open, a shared name becomes ambiguous. The drawing code joins prefixes,
 * numbers and units, so the spaces inside the strings are part of the layout.
 */
#pragma once
// Every text, colour and placement of the escort screens, one table per screen: the lobby, the
// mission result, the MISSION UPGRADE panel and the checkpoint banner. Rectangles are fractions
// of the letterboxed 16:9 area; the rows themselves are placed by `escortElementRect`.
#include <array>
#include <string_view>

#include "render/kit/text_overlay.h"
#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

// The colours the escort screens share.
namespace escort_palette {
// Fully opaque, so panels filled with it hide what lies behind them.
inline constexpr Color kBackdrop{0.004f, 0.012f, 0.027f, 1.0f};
inline constexpr Color kAmber{1.0f, 0.62f, 0.18f, 1.0f};
inline constexpr Color kCyan{0.58f, 0.88f, 0.92f, 1.0f};
inline constexpr Color kSteel{0.42f, 0.65f, 0.74f, 1.0f};
inline constexpr Color kGreen{0.3f, 1.0f, 0.62f, 1.0f};
inline constexpr Color kWhite{0.85f, 1.0f, 1.0f, 1.0f};
// Near to kAmber but separate: amber marks headings and the price, this one failures, losses and
// messages.
inline constexpr Color kWarning{1.0f, 0.72f, 0.2f, 1.0f};
}  // namespace escort_palette

// One queued text: where it goes, how it is set and in what colour.
struct EscortTextSpot {
    // In fractions of the letterboxed area, not pixels; subRect converts it when the text is
    // drawn.
    UiRect rect;
    TextStyle style;
    Color colour;
};

namespace escort_lobby_screen {
using namespace escort_palette;

// Reaches to 0.96 across and 0.915 down; the lobby's texts have to stay inside.
inline constexpr UiRect kPanel{0.04f, 0.055f, 0.92f, 0.86f};
inline constexpr Color kPanelFill = kBackdrop;

// Drawn without wrapping, like the lobby's other texts except the note under the terms.
inline constexpr std::string_view kTitle = "ESCORT MISSION";
inline constexpr EscortTextSpot kTitleSpot{
    {0.075f, 0.085f, 0.8f, 0.055f}, TextStyle::Bold26, kAmber};
// The minutes and the free entry are plain words here, not derived from the rules, so a change of
// those rules needs a change of this text too.
inline constexpr std::string_view kBriefing =
    "Asteroid cargo to Trading Outpost. About 10 minutes; 13 minute limit. One upgrade whenever "
    "you choose. Easy Viper entry is free.";
inline constexpr EscortTextSpot kBriefingSpot{
    {0.075f, 0.15f, 0.84f, 0.055f}, TextStyle::Regular16, kCyan};
// drawEscortLobby picks one of these two by whether the pilot leads the lobby.
inline constexpr std::string_view kDifficultyHost = "DIFFICULTY  ·  YOU ARE THE HOST";
inline constexpr std::string_view kDifficultyGuest = "DIFFICULTY  ·  SELECTED BY HOST";
inline constexpr EscortTextSpot kDifficultySpot{
    {0.075f, 0.21f, 0.84f, 0.035f}, TextStyle::Regular14, kSteel};
inline constexpr std::string_view kShipHeading = "TEMPORARY SHIP  ·  TOTAL ENTRY PRICE";
inline constexpr EscortTextSpot kShipHeadingSpot{
    {0.075f, 0.35f, 0.84f, 0.04f}, TextStyle::Regular14, kSteel};

// The position is the tier passed to escortEntryPrice, so reordering the names would put them
// beside the wrong prices.
inline constexpr std::array<std::string_view, 3> kDifficultyNames = {"EASY", "MEDIUM", "HARD"};
// Indexed by the ship byte of a member record as well as by the ship rows, so the order must match
// the values in use. The first entry also stands in for a byte out of range.
inline constexpr std::array<std::string_view, 3> kShipNames = {"VIPER", "BASTION", "ROOK"};
// Same order as kShipNames, since both are read with the same index.
inline constexpr std::array<std::string_view, 3> kShipDescriptions = {
    "Starter · pulse cannon and railgun",
    "Armored · siege pulse cannons",
    "Rapid fire · needle pulse cannons",
};
// Three columns with gaps of 0.02: the first ends at 0.325 and the next starts at 0.345. The last
// is wider and ends at 0.925.
inline constexpr std::array<UiRect, 3> kShipDescriptionRects = {{
    {0.075f, 0.5f, 0.25f, 0.04f},
    {0.345f, 0.5f, 0.25f, 0.04f},
    {0.615f, 0.5f, 0.31f, 0.04f},
}};
inline constexpr TextStyle kShipDescriptionStyle = TextStyle::Regular14;
inline constexpr Color kShipDescriptionColour = kCyan;

// The spaces on both sides are part of the text, as the parts are appended without any of their
// own.
inline constexpr std::string_view kSeparator = "  ·  ";
// Begins with a space because it follows the number directly, as in 250 BURST.
inline constexpr std::string_view kBurstUnit = " BURST";
inline constexpr std::string_view kFree = "FREE";

inline constexpr std::string_view kPilotsHeading = "PILOTS  ·  ALL READY TO LAUNCH";
inline constexpr EscortTextSpot kPilotsHeadingSpot{
    {0.075f, 0.565f, 0.49f, 0.035f}, TextStyle::Regular14, kAmber};
inline constexpr std::string_view kMemberReady = "READY";
inline constexpr std::string_view kMemberChoosing = "CHOOSING";
// Member k sits kMemberStep * k below kMemberRect.
inline constexpr UiRect kMemberRect{0.075f, 0.61f, 0.5f, 0.03f};
// Slightly more than the 0.03 height of a line, which leaves 0.002 between neighbours.
inline constexpr float kMemberStep = 0.032f;
inline constexpr TextStyle kMemberStyle = TextStyle::Regular14;
inline constexpr Color kMemberReadyColour = kGreen;
inline constexpr Color kMemberChoosingColour = kCyan;

// Joined by drawTerms into one line, for example PAY 200  ·  WIN 500 BURST, where only the last
// amount carries the unit.
inline constexpr std::string_view kPayPrefix = "PAY ";
inline constexpr std::string_view kWinPrefix = "  ·  WIN ";
inline constexpr EscortTextSpot kPaySpot{
    {0.615f, 0.565f, 0.31f, 0.043f}, TextStyle::Regular16, kAmber};
// The plus sign is fixed in the text, so the number after it must not be negative; drawTerms stops
// it at 0.
inline constexpr std::string_view kNetWinPrefix = "Net win +";
inline constexpr std::string_view kWalletPrefix = "  ·  Wallet ";
inline constexpr EscortTextSpot kNetWinSpot{
    {0.615f, 0.615f, 0.31f, 0.038f}, TextStyle::Regular14, kCyan};
// Shown when the entry price is above 0; the other note takes its place at a price of 0.
inline constexpr std::string_view kPaidNote =
    "Failure loses entry. 90s to rejoin; your ship stays vulnerable. Server abort refunds entry.";
inline constexpr std::string_view kFreeNote =
    "Always free in the Easy Viper, including retries. 90s to rejoin; your mission ship stays "
    "vulnerable.";
// The one lobby text drawn with wrapping, so its height has to hold several lines; a longer note
// needs more room here.
inline constexpr EscortTextSpot kNoteSpot{
    {0.615f, 0.66f, 0.31f, 0.066f}, TextStyle::Regular14, kSteel};

// Replaces the pay label once the pilot is ready, and names both the state and the way out of it.
inline constexpr std::string_view kReadyLabel = "READY · STAND DOWN";
inline constexpr std::string_view kPayAndReadyLabel = "PAY & READY  ·  ENTER";
inline constexpr std::string_view kLeaveLabel = "RETURN TO MAIN SHIP";

// The status line shows the front end's message unless it only says the lobby was joined.
inline constexpr std::string_view kJoinedMessage = "ESCORT LOBBY JOINED";
// Ends at 0.914, just inside the panel's bottom edge at 0.915.
inline constexpr EscortTextSpot kMessageSpot{
    {0.075f, 0.88f, 0.84f, 0.034f}, TextStyle::Regular14, kWarning};
}  // namespace escort_lobby_screen

namespace mission_result_screen {
using namespace escort_palette;

// Centred across, from 0.22 to 0.78, but a little below the middle, from 0.25 to 0.79.
inline constexpr UiRect kPanel{0.22f, 0.25f, 0.56f, 0.54f};
// An alpha of 0.62 makes this panel translucent, unlike the opaque lobby.
inline constexpr Color kPanelColour{0.004f, 0.018f, 0.032f, 0.62f};
// Every text of the panel spans this x and width; each line has its own y and height.
inline constexpr float kTextX = 0.26f;
// Ends at 0.74, which leaves the same margin of 0.04 to the panel on both sides.
inline constexpr float kTextWidth = 0.48f;
// Holds no x or width, as these are common to the panel's lines, and no colour, as that can depend
// on the outcome.
struct Line {
    float y, height;
    TextStyle style;
};

inline constexpr std::string_view kDelivered = "CARGO DELIVERED";
inline constexpr std::string_view kFailed = "MISSION FAILED";
// Each line must end before the next begins: this one ends at 0.345 and the reason starts at 0.36.
inline constexpr Line kHeadline{0.285f, 0.06f, TextStyle::Bold26};
inline constexpr Color kDeliveredColour = kGreen;
inline constexpr Color kFailedColour = kWarning;

inline constexpr std::string_view kComplete = "Escort complete";
inline constexpr std::string_view kFreighterDestroyed = "Freighter destroyed";
inline constexpr std::string_view kDeadlineExpired = "Delivery deadline expired";
inline constexpr std::string_view kCrewLost = "Escort crew lost";
inline constexpr Line kReason{0.36f, 0.04f, TextStyle::Regular16};
inline constexpr Color kReasonColour = kCyan;

// Entry and rental are separate amounts in this line, while the lobby shows one total price.
inline constexpr std::string_view kEntryPrefix = "Entry ";
inline constexpr std::string_view kRentalPrefix = "  +  rental ";
inline constexpr Line kEntry{0.43f, 0.045f, TextStyle::Regular16};
inline constexpr std::string_view kPayoutPrefix = "Mission payout  ";
inline constexpr Line kPayout{0.485f, 0.045f, TextStyle::Regular16};
inline constexpr Color kAmountColour = kWhite;
inline constexpr std::string_view kBurstUnit = " BURST";

// Carries no sign, unlike the lobby's net win text, as there is a colour for a loss as well as for
// a gain.
inline constexpr std::string_view kNetPrefix = "NET ";
inline constexpr Line kNet{0.54f, 0.055f, TextStyle::Bold26};
inline constexpr Color kNetGainColour = kGreen;
inline constexpr Color kNetLossColour = kWarning;

inline constexpr std::string_view kRecorded = "Wallet updated · your main ship is ready";
inline constexpr std::string_view kRecording = "Recording mission result...";
inline constexpr Line kRecord{0.615f, 0.035f, TextStyle::Regular14};
inline constexpr Color kRecordColour = kSteel;

inline constexpr std::string_view kReturnLabel = "RETURN TO MAIN";
inline constexpr std::string_view kReturningLabel = "RETURNING...";
}  // namespace mission_result_screen

namespace mission_upgrade_screen {
using namespace escort_palette;

inline constexpr Color kFill = kBackdrop;
// Leaves equal margins on opposite sides: 0.012 left and right, 0.018 above and below.
inline constexpr UiRect kFrame{0.012f, 0.018f, 0.976f, 0.964f};

inline constexpr std::string_view kTitle = "MISSION UPGRADE";
inline constexpr EscortTextSpot kTitleSpot{
    {0.075f, 0.085f, 0.8f, 0.055f}, TextStyle::Bold26, kAmber};
inline constexpr std::string_view kBriefing =
    "One free upgrade per run. The convoy and combat continue while you choose.";
inline constexpr EscortTextSpot kBriefingSpot{
    {0.075f, 0.15f, 0.84f, 0.055f}, TextStyle::Regular16, kCyan};
inline constexpr std::string_view kEquipment = "TEMPORARY EQUIPMENT · THIS MISSION ONLY";
inline constexpr EscortTextSpot kEquipmentSpot{
    {0.075f, 0.25f, 0.84f, 0.05f}, TextStyle::Regular16, kGreen};
// This and the next text share kChoiceSpot, so only one of them can show at a time.
inline constexpr std::string_view kChoose = "CHOOSE ONE FREE UPGRADE";
inline constexpr std::string_view kUsed = "UPGRADE ALREADY USED";
inline constexpr EscortTextSpot kChoiceSpot{
    {0.075f, 0.33f, 0.84f, 0.05f}, TextStyle::Regular16, kWhite};

// Names, descriptions and description rectangles belong together by position; reorder all three or
// none.
inline constexpr std::array<std::string_view, 3> kUpgradeNames = {"FIREPOWER", "DEFENSES",
                                                                  "PROPULSION"};
// The line break is part of each text, so a description takes two lines and its rectangle needs
// the height for both.
inline constexpr std::array<std::string_view, 3> kUpgradeDescriptions = {
    "+10 to each fitted weapon roll\nHigher damage, speed and efficiency",
    "Advanced shield generator\nHigher capacity and recovery",
    "Advanced propulsion core\nMore thrust and higher speed caps",
};
// The same columns as the lobby's ship descriptions, but 0.1 high instead of 0.04.
inline constexpr std::array<UiRect, 3> kDescriptionRects = {{
    {0.075f, 0.58f, 0.25f, 0.1f},
    {0.345f, 0.58f, 0.25f, 0.1f},
    {0.615f, 0.58f, 0.31f, 0.1f},
}};
inline constexpr TextStyle kDescriptionStyle = TextStyle::Regular16;
inline constexpr Color kDescriptionColour = kCyan;

inline constexpr std::string_view kUndockLabel = "UNDOCK";
inline constexpr std::string_view kCloseLabel = "CLOSE";
}  // namespace mission_upgrade_screen

namespace checkpoint_banner {
inline constexpr std::string_view kText = "MISSION CHECKPOINT  UPGRADES ARE ESCORT ONLY";
// From the window's left edge and up from its bottom edge, in client pixels.
inline constexpr float kLeft = 24.0f;
// A fixed distance in pixels: in a window 1080 high the anchor lies at y 1032, and it doesn't grow
// with the window.
inline constexpr float kUpFromBottom = 48.0f;
inline constexpr float kSizeFactor = 1.7f;
inline constexpr Color kColour{0.35f, 1.0f, 0.72f, 1.0f};
}  // namespace checkpoint_banner

}  // namespace halcyra
