/*
 * Draws the inspect card in the target menu's rectangle and decides which sensor values it may
 * show. Each frame drawSensorInspectCard takes the latest reading and checks it with
 * isInspectionCurrent against the menu's target, the zone and the card's first request.
 * inspectRowValue then builds each row's text, or UNAVAILABLE when the reading is out of date or
 * lacks that value. kRows and the switch in formatRowValue are tied together by row index, so they
 * must change together.
 */
#include <array>

#include "client/game_client.h"
#include "hud/targets/contact_card.h"
#include "hud/targets/contact_list.h"
#include "hud/targets/target_menu.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/button_widget.h"
#include "render/ui/panel_rects.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/number_format.h"

namespace halcyra {

namespace {

constexpr Color kCardFill{0.018f, 0.02f, 0.023f, 0.97f};
constexpr Color kCardEdge{0.29f, 0.35f, 0.39f, 0.85f};
constexpr Color kTitleColour{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kRowLabelColour{0.58f, 0.88f, 0.92f, 1.0f};
constexpr Color kRowValueColour{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kNoteColour{0.42f, 0.65f, 0.74f, 1.0f};
constexpr RectFraction kTitleBox{0.05f, 0.04f, 0.65f, 0.09f};
constexpr RectFraction kContactRowBox{0.04f, 0.17f, 0.92f, 0.14f};
constexpr RectFraction kNoteBox{0.05f, 0.81f, 0.9f, 0.15f};
// Rows are fractions of the card: the fifth starts at 0.35 + 4 * 0.088 = 0.702 and ends at 0.772,
// clear of the note at 0.81. Another row at this step would run into the note.
constexpr float kFirstRowTop = 0.35f;
constexpr float kRowStep = 0.088f;
constexpr float kRowHeight = 0.07f;
constexpr float kRowLabelLeft = 0.05f;
constexpr float kRowValueLeft = 0.49f;
// Labels span 0.05 to 0.51 and values 0.49 to 0.95. The columns overlap slightly, but labels are
// set from the left and values from the right, so only long texts could meet.
constexpr float kRowColumnWidth = 0.46f;

constexpr std::string_view kUnavailable = "UNAVAILABLE";
constexpr std::string_view kNote =
    "Passive sensor estimate. Normal fitted weapons; actual damage depends on range, defense "
    "and supply.";

struct InspectRow {
    std::string_view label;
    uint8_t bit;
};
// A row's position is its index in formatRowValue. The bit says which part of the reading the row
// depends on; hull and shields share one, as do the two weapon rows, so each pair becomes
// available together.
constexpr std::array<InspectRow, kInspectRowCount> kRows = {{
    {"HULL", kInspectHullAndShields},
    {"SHIELDS", kInspectHullAndShields},
    {"EST. WEAPON DPS", kInspectWeapons},
    {"MAX CRUISE", kInspectCruise},
    {"LARGEST SHOT", kInspectWeapons},
}};

// The number is formatted in a buffer of its own, so the text already in the output stays in front
// of it.
void appendNumber(std::string* out, float value, int32_t decimals) {
    thread_local std::string number;  // keeps its capacity: the card redraws every frame
    formatNumber(value, decimals, &number);
    out->append(number);
}

// Writes the value with its unit whether or not the reading is valid; inspectRowValue decides if
// it is shown. A hull of 85 out of 120 reads "85 / 120 HP". An unknown row leaves the text empty.
void formatRowValue(const SensorInspectReading& r, int row, std::string* out) {
    out->clear();
    switch (row) {
        case 0:
            appendNumber(out, r.hull, 0);
            out->append(" / ");
            appendNumber(out, r.hullMax, 0);
            out->append(" HP");
            break;
        case 1:
            appendNumber(out, r.shields, 0);
            out->append(" / ");
            appendNumber(out, r.shieldsMax, 0);
            out->append(" SP");
            break;
        case 2:
            appendNumber(out, r.damagePerSecond, 1);
            out->append(" DP/s");
            break;
        case 3:
            appendNumber(out, r.cruiseSpeed, 0);
            out->append(" Rz/s");
            break;
        case 4:
            appendNumber(out, r.largestShot, 0);
            out->append(" DP");
            break;
        default:
            break;
    }
}

}  // namespace

// Returns a view of the caller's text or of the constant, never a copy, so the text passed in must
// outlive the result.
std::string_view valueOrUnavailable(bool valid, uint8_t available, uint8_t bit,
                                    std::string_view value) {
    return valid && (available & bit) != 0 ? value : kUnavailable;
}

// Sequence numbers are compared with "at least" because the card keeps asking. If it opened with
// request 40, a reply to 39 is refused while 40 and the refresh 41 both pass.
bool isInspectionCurrent(const GameClient* client, const SensorInspectReading& reading) {
    // A reply to an earlier card, another contact or the zone left behind says nothing about
    // what the card shows now.
    return reading.targetId == client->menuTarget.id &&
           reading.targetKind == client->menuTarget.kind &&
           reading.zoneInstance == client->zoneInstanceId &&
           reading.sequence >= client->inspectRequestId && reading.valid != 0;
}

std::string_view inspectRowLabel(int row) {
    return row >= 0 && row < kInspectRowCount ? kRows[static_cast<size_t>(row)].label
                                              : std::string_view{};
}

void inspectRowValue(const SensorInspectReading& reading, bool valid, int row, std::string* out) {
    if (row < 0 || row >= kInspectRowCount) {
        out->clear();
        return;
    }
    thread_local std::string formatted;
    formatRowValue(reading, row, &formatted);
    // The view may point into the scratch string, so it is copied out here before the next row
    // overwrites that string.
    out->assign(valueOrUnavailable(valid, reading.available, kRows[static_cast<size_t>(row)].bit,
                                   formatted));
}

void drawSensorInspectCard(GameClient* client) {
    // What was batched earlier is drawn first, so the card ends up on top of it.
    flushAllLayers(client);
    const UiRect M = targetMenuRect(client);
    drawRectOutline2D(client, M, kCardFill, 0.0f);
    drawRectOutline2D(client, M, kCardEdge, 1.0f);
    drawTextInRect(client, "SENSOR INSPECT", M, kTitleBox, TextStyle::Bold26, kTitleColour,
                   TextAlign::Leading, false);
    // The button is menu item 0, the same number the release handler gets. While the card is open,
    // that handler closes the menu for any enabled item.
    drawButton(client, targetMenuItemRect(client, 0), "CLOSE", ButtonStyle::RoundedRow,
               client->menuPressedItem == 0 ? ButtonState::Pressed : ButtonState::Normal, 0.0f,
               uiScale(client), true, 1.0f, {});
    // A target the sensors no longer list leaves this row blank; the rest of the card is still
    // drawn.
    if (const SensorContact* contact = findContact(client, client->menuTarget))
        drawContactCard(client, *contact, subRect(M, kContactRowBox), kContactCardRow);
    // Read once before the loop, so all rows show the same reading under one validity check.
    const SensorInspectReading reading =
        readSensorInspectResult(client->network.sensorInspectResult());
    const bool valid = isInspectionCurrent(client, reading);
    thread_local std::string value;
    for (int row = 0; row < kInspectRowCount; ++row) {
        const float y = kFirstRowTop + kRowStep * static_cast<float>(row);
        drawTextInRect(client, inspectRowLabel(row), M,
                       {kRowLabelLeft, y, kRowColumnWidth, kRowHeight}, TextStyle::Regular14,
                       kRowLabelColour, TextAlign::Leading, false);
        inspectRowValue(reading, valid, row, &value);
        drawTextInRect(client, value, M, {kRowValueLeft, y, kRowColumnWidth, kRowHeight},
                       TextStyle::Semibold14, kRowValueColour, TextAlign::Trailing, false);
    }
    drawTextInRect(client, kNote, M, kNoteBox, TextStyle::Regular12, kNoteColour,
                   TextAlign::Leading, true);
}

}  // namespace halcyra
