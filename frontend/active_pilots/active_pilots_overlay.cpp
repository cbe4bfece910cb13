/*
 * Lays out and draws the roster of connected pilots as a grid in a panel over a dark backdrop.
 * Each draw works out the layout anew from the roster's size, then turns each record into an
 * entry, finds its cell by index and adds a name and a location line in one colour. The lines are
 * built in fixed buffers, and text beyond their room is cut. The layout, cell, line and colour
 * functions only read their input, so they can be called apart from drawing.
 */
#include "frontend/active_pilots/active_pilots_overlay.h"

#include <algorithm>
#include <charconv>

#include "client/game_client.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/frequency_layers.h"
#include "rules/number_format.h"
#include "sim/combat/target_locking.h"

namespace halcyra {

namespace {

constexpr int32_t kRowsBeforeNextColumn = 25;
constexpr int32_t kMaxColumns = 4;
// The cells share the panel's width from 0.02 and its height from the header down to 0.88.
constexpr float kCellsLeft = 0.02f;
constexpr float kCellsWidth = 0.96f;
constexpr float kCellsBottom = 0.88f;

constexpr Color kBackdrop{0.003f, 0.004f, 0.01f, 0.94f};
constexpr Color kPanel{0.025f, 0.035f, 0.048f, 1.0f};
constexpr Color kOwnCell{0.025f, 0.1f, 0.15f, 0.98f};
constexpr Color kCyan{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kSteel{0.42f, 0.65f, 0.74f, 1.0f};
constexpr Color kAmber{1.0f, 0.62f, 0.18f, 1.0f};
constexpr Color kRed{1.0f, 0.32f, 0.22f, 1.0f};

// Copies only what still fits, so a long layer name shortens the line instead of writing past the
// array.
void append(RosterLine& line, std::string_view text) {
    const size_t n = std::min(text.size(), line.chars.size() - line.size);
    std::copy_n(text.data(), n, line.chars.data() + line.size);
    line.size += n;
}

// to_chars writes no terminator and returns the end of what it wrote; the distance from the start
// of the array is the new size.
template <typename Integer>
void appendNumber(RosterLine& line, Integer value) {
    char* const end = line.chars.data() + line.chars.size();
    line.size = static_cast<size_t>(std::to_chars(line.chars.data() + line.size, end, value).ptr -
                                    line.chars.data());
}

// The index goes straight into the table, so the caller must have checked it with
// isFrequencyLayer.
std::string_view layerName(int32_t layer) {
    return frequencyLayerTable[static_cast<size_t>(layer)].name;
}

}  // namespace

bool isOnlinePlayActive(const GameClient* client) {
    return client->activePilotsOpen && client->networkStarted && client->network.isOnline() &&
           !client->outOfWorld && !client->frontScreen;
}

ActivePilotsLayout activePilotsLayout(const GameClient* client, size_t pilotCount) {
    const UiRect L = letterboxRect(client);
    const auto n = static_cast<int64_t>(pilotCount);
    ActivePilotsLayout layout;
    // Rounds up: 25 pilots give one column, 26 give (26 + 24) / 25 = 2. An empty roster still gets
    // one column, and 101 pilots would need five but are held to four.
    layout.columns = static_cast<int32_t>(std::clamp<int64_t>(
        (n + kRowsBeforeNextColumn - 1) / kRowsBeforeNextColumn, 1, kMaxColumns));
    // The pilots are spread evenly over the columns, so 26 pilots in two columns make 13 rows, not
    // 25 and 1. Once the columns are at their limit the rows grow past 25: 101 pilots make 26.
    layout.rows =
        static_cast<int32_t>(std::max<int64_t>(1, (n + layout.columns - 1) / layout.columns));
    const float width = (layout.columns == 1 ? 0.66f : 0.96f) * L.width;
    const float height = (0.13f + 0.03f * static_cast<float>(layout.rows)) * L.height;
    layout.panel = {L.x + 0.5f * (L.width - width), L.y + 0.14f * L.height, width, height};
    // The header is a fixed 0.11 of the letterbox height, turned into a share of a panel whose
    // height varies. With 13 rows the panel is 0.13 + 0.39 = 0.52 high, so the share is about
    // 0.21.
    layout.headerShare = 0.11f * L.height / height;
    return layout;
}

UiRect activePilotCell(const ActivePilotsLayout& layout, size_t index) {
    // Dividing by the rows fills downwards first: with 13 rows, index 14 lands in column 1, row 1,
    // both counted from 0. The layout keeps rows at 1 or more, so the division holds for an empty
    // roster too.
    const auto rows = static_cast<size_t>(layout.rows);
    const auto column = static_cast<float>(index / rows);
    const auto row = static_cast<float>(index % rows);
    const float columns = static_cast<float>(layout.columns);
    const float rowShare = (kCellsBottom - layout.headerShare) / static_cast<float>(layout.rows);
    const UiRect& P = layout.panel;
    return {P.x + P.width * (kCellsLeft + column * kCellsWidth / columns),
            P.y + P.height * (layout.headerShare + row * rowShare), P.width * kCellsWidth / columns,
            P.height * rowShare};
}

RosterLine pilotLocationLine(const ActivePilotEntry& entry) {
    RosterLine line;
    if (entry.mode == kPilotInModeSelect) {
        append(line, "MODE SELECT");
    } else if (entry.mode == kPilotInCasino) {
        append(line, "VEZE'V ORODEV");
    } else if (entry.mode == kPilotInEscortInstance) {
        append(line, "ESCORT INSTANCE ");
        // Keeps the number to four digits at most: 123456 shows as 3456.
        appendNumber(line, entry.escortInstance % 10000u);
    } else {
        append(line, "CRAWL (");
        if (isFrequencyLayer(entry.layerIndex)) {
            append(line, layerName(entry.layerIndex));
        } else {
            append(line, "ZONE ");
            // Zones are shown counting from 1. The index is widened to 64 bits first, so adding
            // one can't overflow a 32-bit value.
            appendNumber(line, static_cast<int64_t>(entry.layerIndex) + 1);
        }
        append(line, ")");
    }
    append(line, "  ");
    append(line, formatTenThousandths(entry.carrierCode));
    append(line, " THz");
    return line;
}

RosterLine pilotCountLine(size_t pilotCount) {
    RosterLine line;
    appendNumber(line, pilotCount);
    // Only exactly one pilot takes the singular; none reads "0 PILOTS CONNECTED".
    append(line, pilotCount == 1 ? " PILOT CONNECTED" : " PILOTS CONNECTED");
    return line;
}

Color activePilotColour(const GameClient* client, const ActivePilotEntry& entry) {
    // The order matters: the own pilot is amber whatever its flags or squad say, and hostility is
    // asked about only for entries that carry the rule flag.
    if (entry.pilotId == client->network.ownPilotId()) return kAmber;
    if ((entry.flags & kPilotHostilityRuleFlag) == 0) return kSteel;
    return isSquadHostile(client, entry.squad, client->trainingArenaActive != 0) ? kRed : kCyan;
}

void drawActivePilotsOverlay(GameClient* client, std::span<const PilotNameRecord> roster) {
    flushAllLayers(client);
    const UiRect L = letterboxRect(client);
    const ActivePilotsLayout layout = activePilotsLayout(client, roster.size());
    const UiRect& P = layout.panel;
    // The title takes the upper half of the header and the count the next 0.36 of it, which leaves
    // 0.14 as a gap above the first row.
    const float hf = layout.headerShare;
    drawFilledRect(client, {L.x, L.y}, L.width, L.height, kBackdrop);
    drawFilledRect(client, {P.x, P.y}, P.width, P.height, kPanel);
    drawCloseButton(client, activePilotsCloseRect(client), client->activePilotsCloseArmed != 0);
    drawTextInRect(client, "ACTIVE PILOTS", P, {0.025f, 0.0f, 0.95f, hf * 0.5f},
                   TextStyle::Regular16, kCyan, TextAlign::Leading, false);
    drawTextInRect(client, pilotCountLine(roster.size()).view(), P,
                   {0.025f, hf * 0.5f, 0.95f, hf * 0.36f}, TextStyle::Regular12, kSteel,
                   TextAlign::Leading, false);

    // Three columns begin at 51 pilots. Their cells are narrower, so the text shrinks, the longer
    // location line more than the name.
    const bool narrow = layout.columns >= 3;
    const float scale = uiScale(client);
    const float nameScale = narrow ? scale * 0.78f : scale;
    const float placeScale = narrow ? scale * 0.72f : scale;
    for (size_t i = 0; i < roster.size(); ++i) {
        const ActivePilotEntry entry = activePilotEntry(roster[i]);
        const UiRect cell = activePilotCell(layout, i);
        if (entry.pilotId == client->network.ownPilotId()) {
            const Vec2 a{cell.x, cell.y}, b{cell.x + cell.width, cell.y};
            const Vec2 c{cell.x + cell.width, cell.y + cell.height},
                d{cell.x, cell.y + cell.height};
            // Two triangles sharing the diagonal from a to c fill the own pilot's cell.
            drawTriangle(client, a, b, c, kOwnCell);
            drawTriangle(client, a, c, d, kOwnCell);
        }
        const Color colour = activePilotColour(client, entry);
        const float cw = cell.width;
        // The name ends at 0.33 of the cell's width and the location starts at 0.35, so their
        // boxes don't overlap.
        client->textOverlay.addText(
            entry.name, {cell.x + 0.01f * cw, cell.y, 0.32f * cw, cell.height},
            TextStyle::Regular12, TextAlign::Leading, colour, nameScale, false);
        client->textOverlay.addText(
            pilotLocationLine(entry).view(), {cell.x + 0.35f * cw, cell.y, 0.64f * cw, cell.height},
            TextStyle::Regular12, TextAlign::Leading, colour, placeScale, false);
    }
}

}  // namespace halcyra
