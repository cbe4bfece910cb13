/*
 * Draws the page of one ship category: its totals on the left, cards for the items that feed it,
 * and a detail panel for the selected one. Each draw first clamps the selection, then takes one
 * ship record and row list into a PageFrame that the drawing steps share. A row id leads either to
 * a fitted slot of that record or, from kOverviewSystemRowBase on, to a ship-system bay, and this
 * choice decides names, labels, details and actions. The detail builders fill a reused row buffer,
 * which is drawn straight afterwards.
 */
#include "station/ship_overview/ship_category_page.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "client/game_client.h"
#include "hud/modules/module_bar_texts.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_widgets.h"
#include "render/world/world_scene.h"
#include "rules/item_kinds.h"
#include "rules/item_rolls.h"
#include "rules/item_stats.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"
#include "rules/ship_performance.h"
#include "sim/travel/docking.h"
#include "station/active_ship_record.h"
#include "station/items/item_data_card.h"
#include "station/items/kept_item_texts.h"
#include "station/ship_overview/label_value_list.h"
#include "station/ship_overview/ship_overview_panel.h"
#include "station/ship_overview/ship_overview_rows.h"
#include "station/ship_overview/ship_page_ink.h"

namespace halcyra {

namespace {

// What the page says of each category, in category order.
constexpr std::array<std::string_view, kOverviewCategoryCount> kCategoryNotes = {{
    "Base Hull and fitted Hull Plating set durability. Powered repair and defenses include "
    "fitted modules.",
    "Capacitor LOAD and efficiency set recharge. Weapons, shields and active modules share the "
    "reserve.",
    "Handling includes fitted equipment and cargo mass. Thrust accelerates; torque turns the "
    "ship.",
    "Optional systems use their own limited bays. Inspect each module for its effects, "
    "activation cost and cooldown.",
    "Fitted sensors and targeting modules determine live range, target capacity and "
    "acquisition time.",
    "Potential DPS assumes rated firing cadence. Range, ammunition and capacitor limit actual "
    "output. Mining is separate.",
    "Recharge uses capacitor. Capacity/recovery tuning and fitted modules affect these totals.",
    "Ship Systems share the ship's CU pool with cargo. Hardpoints and optional bays retain "
    "separate limits.",
}};

// The labels of the ship-system rows 1000-1005, by system bay.
constexpr std::array<std::string_view, 6> kSystemRowLabels = {"PROPULSION", "HULL",    "REACTOR",
                                                              "CAPACITOR",  "SHIELDS", "SENSORS"};

// The rolls a ship-system item's details show, by kind from PROPULSION SYSTEM; -1 ends a list.
// HULL PLATING shows its repair rolls (1, 2) only in its first variant.
constexpr std::array<std::array<int8_t, 6>, 6> kShownRolls = {{
    {{0, 1, 3, 4, 5, 6}},
    {{0, 1, 2, 5, 6, -1}},
    {{0, 1, 5, 6, -1, -1}},
    {{0, 1, 4, 5, 6, -1}},
    {{0, 1, 2, 4, 5, 6}},
    {{0, 1, 2, 4, 5, 6}},
}};

constexpr Color kTitleColour{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kPanelFill{0.008f, 0.027f, 0.052f, 0.78f};
constexpr Color kRowFill{0.026f, 0.031f, 0.036f, 0.98f};
constexpr Color kSelectedRowFill{0.14f, 0.21f, 0.27f, 0.99f};
constexpr Color kRowOutline{0.4f, 0.44f, 0.48f, 0.48f};
constexpr Color kSelectedRowOutline{0.45f, 0.72f, 0.82f, 1.0f};
constexpr Color kDropAccepted{0.3f, 1.0f, 0.62f, 1.0f};
constexpr Color kDropRefused{1.0f, 0.72f, 0.2f, 1.0f};

// Placements, as fractions of the page rectangle P unless named for another.
constexpr RectFraction kTitle{0.23f, 0.012f, 0.48f, 0.055f};
constexpr RectFraction kLeftColumn{0.012f, 0.11f, 0.315f, 0.78f};
constexpr RectFraction kCategoryIcon{0.04f, 0.025f, 0.22f, 0.12f};  // of the left column
constexpr RectFraction kTotalsHeading{0.3f, 0.025f, 0.66f, 0.08f};  // of the left column
constexpr float kTotalsTop = 0.18f;                                 // of the left column
constexpr float kTotalsBottom = 0.75f;
constexpr RectFraction kNote{0.04f, 0.77f, 0.92f, 0.21f};  // of the left column
constexpr RectFraction kRowsHeading{0.35f, 0.085f, 0.63f, 0.04f};
constexpr RectFraction kSupportHeading{0.35f, 0.39f, 0.63f, 0.033f};
constexpr RectFraction kDragHint{0.35f, 0.965f, 0.63f, 0.03f};
constexpr std::string_view kDragHintText =
    "DRAG WEAPONS BETWEEN COMPATIBLE HARDPOINTS \xC2\xB7 F1\xE2\x80\x93"
    "F10 FOLLOW THE HARDPOINT";
constexpr float kPageFrameBottom = 0.99f;  // the lower line of the frame the details page draws
constexpr RectFraction kNoRows{0.4f, 0.26f, 0.53f, 0.07f};
// A hardpoint card, as fractions of the card.
constexpr RectFraction kHardpointTitle{0.03f, 0.025f, 0.51f, 0.24f};
constexpr RectFraction kHardpointTypes{0.56f, 0.025f, 0.42f, 0.34f};
constexpr RectFraction kHardpointIcon{0.02f, 0.32f, 0.18f, 0.65f};
constexpr RectFraction kHardpointItem{0.23f, 0.39f, 0.74f, 0.52f};
// Any other row card.
constexpr RectFraction kRowIcon{0.01f, 0.04f, 0.17f, 0.9f};
constexpr RectFraction kRowName{0.2f, 0.03f, 0.77f, 0.53f};
constexpr RectFraction kRowSlot{0.2f, 0.6f, 0.77f, 0.32f};
// The detail panel: its place (top and height differ on WEAPONS), then fractions of it.
constexpr float kDetailLeft = 0.35f;
constexpr float kDetailWidth = 0.638f;
constexpr float kWeaponsDetailTop = 0.54f;
constexpr float kWeaponsDetailHeight = 0.35f;
constexpr float kDetailTop = 0.5f;
constexpr float kDetailHeight = 0.39f;
constexpr RectFraction kEmptyTitle{0.04f, 0.12f, 0.91f, 0.12f};
constexpr RectFraction kEmptyTypes{0.05f, 0.35f, 0.42f, 0.23f};
constexpr RectFraction kEmptyHint{0.04f, 0.72f, 0.91f, 0.13f};
constexpr RectFraction kDetailIcon{0.015f, 0.025f, 0.11f, 0.22f};
constexpr RectFraction kDetailName{0.14f, 0.02f, 0.82f, 0.13f};
constexpr RectFraction kDetailQuality{0.14f, 0.16f, 0.82f, 0.09f};
constexpr RectFraction kEffectLines{0.025f, 0.31f, 0.95f, 0.66f};
constexpr float kDetailListTop = 0.3f;
constexpr float kDetailListBottom = 0.97f;
constexpr float kMiningListBottom = 0.95f;

constexpr int32_t kHardpointSlots = 5;  // row cards 20-24 on WEAPONS
constexpr int32_t kRowSlots = 8;
constexpr int32_t kSystemRowCount = 6;

constexpr std::string_view kInterpunct = " \xC2\xB7 ";

// The name and stat lines of one ship-system item, remade only when the item changes.
struct SystemTexts {
    std::string name;
    std::vector<StatLine> statLines;
};

// Everything the page writes text into, kept between frames so a repeated frame allocates
// nothing.
struct PageBuffers {
    ShipStatList totals;
    CategoryDetailRows detail;
    std::string line;
    KeptItemTexts<SystemTexts, kSystemRowCount> systems;
};

PageBuffers& pageBuffers() {
    // One set per thread, alive until the thread ends, so references into it outlast a frame; what
    // they hold changes when the buffer is next filled.
    thread_local PageBuffers buffers;
    return buffers;
}

const SystemTexts& systemTexts(const ItemRecord& item) {
    return keptItemTexts(pageBuffers().systems, keptItemKey(item), [&](SystemTexts& t) {
        // An empty bay has no item name, so the bay's own label takes its place.
        t.name = item.present != 0 ? itemDisplayName(item) : systemBayLabel(item);
        t.statLines = buildShipSystemStatLines(item);
    });
}

// `prefix` and a number, in `buffer`.
std::string_view numbered(std::array<char, 48>& buffer, std::string_view prefix, int64_t n) {
    // Leaves 24 characters for the number, enough for the 20 a 64-bit value can take with its
    // sign; a longer prefix is cut at 24 instead of overrunning the buffer.
    const size_t length = std::min(prefix.size(), buffer.size() - 24);
    std::copy_n(prefix.begin(), length, buffer.begin());
    const auto end = std::to_chars(buffer.data() + length, buffer.data() + buffer.size(), n).ptr;
    // The view points into the caller's buffer and has no terminating zero, so the buffer has to
    // outlive it.
    return {buffer.data(), static_cast<size_t>(end - buffer.data())};
}

void text(GameClient* client, std::string_view s, const UiRect& r, const RectFraction& f,
          TextStyle style, const Color& colour, bool wrap = false,
          TextAlign align = TextAlign::Leading) {
    drawTextInRect(client, s, r, f, style, colour, align, wrap);
}

void fillAndOutline(GameClient* client, const UiRect& r, const Color& fill, const Color& outline) {
    // A line width of 0 asks for a filled rectangle; the outline follows so that the fill does not
    // cover it.
    drawRectOutline2D(client, r, fill, 0.0f);
    drawRectOutline2D(client, r, outline, 1.0f);
}

ShipStatRow& nextRow(CategoryDetailRows& out, std::string_view label) {
    // A builder sets count to 0 before its first row and has to stay within the array, as the
    // index is taken as it comes. Clearing the value lets the string be refilled without starting
    // from a new one.
    ShipStatRow& row = out.rows[static_cast<size_t>(out.count++)];
    row.label = label;
    row.value.clear();
    return row;
}

void addFixed(CategoryDetailRows& out, std::string_view label, float value, int32_t decimals,
              std::string_view unit) {
    ShipStatRow& row = nextRow(out, label);
    formatNumber(static_cast<double>(value), decimals, &out.scratch);
    row.value.append(out.scratch).append(unit);
}

void addText(CategoryDetailRows& out, std::string_view label, std::string_view value) {
    nextRow(out, label).value.append(value);
}

bool isSystemRow(int32_t rowId) {
    return rowId >= kOverviewSystemRowBase && rowId < kOverviewSystemRowBase + kSystemRowCount;
}

// Where the page draws: P and the active ship as this frame sees it.
struct PageFrame {
    UiRect page;
    int32_t category = 0;
    bool weapons = false;
    // Fitted slots below this number are hardpoints; from it on they are system bays.
    int32_t hardpoints = 0;
    // Taken once per draw, so cards, details and swap checks see the same fitted slots.
    ShipRecord ship;
    ShipOverviewRows rows;
};

// The item a row stands for: a fitted slot of the record or the client's ship system.
ItemRecord rowItem(const GameClient* client, const PageFrame& f, int32_t rowId) {
    ItemRecord item;
    if (rowId >= 0 && rowId < kFittedSlotCount)
        return f.ship.fittedSlots[static_cast<size_t>(rowId)];
    // System ids count up from the base, so id 1002 asks for bay 2.
    return clientShipSystemItem(client, item, rowId - kOverviewSystemRowBase);
}

std::string_view rowItemName(const GameClient* client, const ItemRecord& item, int32_t rowId) {
    // A module's name comes from the client's kept texts for that slot, so the item passed in is
    // used for ship systems alone.
    if (rowId >= 0 && rowId < kFittedSlotCount)
        return moduleItemTexts(client, static_cast<size_t>(rowId)).name;
    return systemTexts(item).name;
}

void drawLeftColumn(GameClient* client, const PageFrame& f, const Color& accent) {
    const UiRect column = subRect(f.page, kLeftColumn);
    drawRectOutline2D(client, column, kPanelFill, 0.0f);
    drawIconInRect(client, subRect(column, kCategoryIcon),
                   client->textures.slots[static_cast<size_t>(shipSystemSlot(f.category))]);
    text(client, "SYSTEM TOTALS", column, kTotalsHeading, TextStyle::Semibold14, accent);
    ShipStatList& totals = pageBuffers().totals;
    // The true asks for the longer, detailed list, where the overview cards ask for the short one.
    buildShipStatList(client, f.category, true, totals);
    drawLabelValueList(client, column, {totals.rows.data(), static_cast<size_t>(totals.count)},
                       kTotalsTop, kTotalsBottom, false);
    text(client, kCategoryNotes[static_cast<size_t>(f.category)], column, kNote,
         TextStyle::Regular12, kShipPageMuted, true);
}

void drawHardpointCard(GameClient* client, const PageFrame& f, const UiRect& q, int32_t hardpoint) {
    const int32_t pressed = client->shipOverviewPressed;
    // A pressed hardpoint card counts as a drag, and its id less kOverviewFirstRowCard is the
    // hardpoint it came from: pressed id 22 means hardpoint 2.
    const bool dragging =
        pressed >= kOverviewFirstRowCard && pressed < kOverviewFirstRowCard + kHardpointSlots;
    if (dragging && pointerIn(client, q)) {
        // Colours the card under the pointer by whether the record would allow the swap; nothing
        // is moved here.
        const bool accepted = f.ship.canSwapSlots(pressed - kOverviewFirstRowCard, hardpoint);
        // Two units scaled with the interface, but at least 1: at a scale of 0.4 the 0.8 is raised
        // to 1.
        drawRectOutline2D(client, q, accepted ? kDropAccepted : kDropRefused,
                          std::max(2.0f * uiScale(client), 1.0f));
    }
    std::array<char, 48> title;
    text(client, numbered(title, "HARDPOINT ", hardpoint + 1), q, kHardpointTitle,
         TextStyle::Regular12, toColor(fitCategoryColour(kOverviewWeapons)));
    // Drawn before the test for an empty slot, so a free hardpoint still shows what it accepts.
    drawHardpointTypeIcons(client, subRect(q, kHardpointTypes), hardpoint);
    const ItemRecord& item = f.ship.fittedSlots[static_cast<size_t>(hardpoint)];
    if (item.present == 0) {
        text(client, "EMPTY", q, kHardpointItem, TextStyle::Regular12, kShipPageMuted, true);
        return;
    }
    drawIconInRect(client, subRect(q, kHardpointIcon), itemIconTexture(client, item));
    text(client, rowItemName(client, item, hardpoint), q, kHardpointItem, TextStyle::Regular12,
         kShipPageValue, true);
}

void drawRowCard(GameClient* client, const PageFrame& f, const UiRect& q, int32_t rowId) {
    const ItemRecord item = rowItem(client, f, rowId);
    drawIconInRect(client, subRect(q, kRowIcon), itemIconTexture(client, item));
    text(client, rowItemName(client, item, rowId), q, kRowName, TextStyle::Regular12,
         kShipPageValue, true);
    std::array<char, 48> label;
    std::string_view slot;
    // System ids have to be tested first, or they would run into the bay numbering below. With 4
    // hardpoints, slot 6 is labelled SYSTEM BAY 6 - 4 + 1 = 3.
    if (isSystemRow(rowId))
        slot = kSystemRowLabels[static_cast<size_t>(rowId - kOverviewSystemRowBase)];
    else if (rowId < f.hardpoints)
        slot = numbered(label, "HARDPOINT ", rowId + 1);
    else
        slot = numbered(label, "SYSTEM BAY ", rowId - f.hardpoints + 1);
    text(client, slot, q, kRowSlot, TextStyle::Regular12, kShipPageMuted);
}

void drawRowCards(GameClient* client, const PageFrame& f) {
    for (int32_t k = 0; k < kRowSlots; ++k) {
        const int32_t id = kOverviewFirstRowCard + k;
        // Three numbers are in play: the card's place k, the index it shows on the current page
        // and the row id behind that index. Selection compares indexes, while items are looked up
        // by row id.
        const int32_t index = shipOverviewRowCardIndex(client, id);
        // Cards past the end of the list are left undrawn.
        if (index < 0 || index >= f.rows.count) continue;
        const UiRect q = shipOverviewTabRect(client, id);
        const bool selected = index == client->shipOverviewRow;
        fillAndOutline(client, q, selected ? kSelectedRowFill : kRowFill,
                       selected ? kSelectedRowOutline : kRowOutline);
        const int32_t rowId = f.rows.ids[static_cast<size_t>(index)];
        // On WEAPONS the first five places hold hardpoints, where the row id is also the hardpoint
        // number; the remaining places take the ordinary card.
        if (f.weapons && k < kHardpointSlots)
            drawHardpointCard(client, f, q, rowId);
        else
            drawRowCard(client, f, q, rowId);
    }
}

void drawEmptyHardpoint(GameClient* client, const UiRect& d, int32_t slot) {
    std::array<char, 48> title;
    text(client, numbered(title, "EMPTY HARDPOINT ", slot + 1), d, kEmptyTitle,
         TextStyle::Semibold14, kShipPageValue);
    drawHardpointTypeIcons(client, subRect(d, kEmptyTypes), slot);
    text(client, "FIT AN ACCEPTED WEAPON AT THE FORGE", d, kEmptyHint, TextStyle::Regular12,
         kShipPageLabel);
}

void drawDetailHeader(GameClient* client, const UiRect& d, const ItemRecord& item,
                      std::string_view name) {
    drawIconInRect(client, subRect(d, kDetailIcon), itemIconTexture(client, item));
    text(client, name, d, kDetailName, TextStyle::Semibold14,
         item.present != 0 ? toColor(rarityColour(item.quality)) : kShipPageMuted);
    // An empty bay has neither quality nor load to report, just its name in the muted colour.
    if (item.present == 0) return;
    std::string& line = pageBuffers().line;
    std::array<char, 48> quality;
    line.assign(numbered(quality, "QUALITY ", item.quality)).append(kInterpunct);
    // Borrowed from the detail rows; the header is finished before they are built, so the two uses
    // do not meet.
    std::string& scratch = pageBuffers().detail.scratch;
    formatNumber(item.reactorLoad, 0, &scratch);
    line.append(scratch).append(" LOAD");
    text(client, line, d, kDetailQuality, TextStyle::Regular12, kShipPageMuted);
}

void drawDetailPanel(GameClient* client, const PageFrame& f) {
    const UiRect d = subRect(f.page, kDetailLeft, f.weapons ? kWeaponsDetailTop : kDetailTop,
                             kDetailWidth, f.weapons ? kWeaponsDetailHeight : kDetailHeight);
    drawRectOutline2D(client, d, kPanelFill, 0.0f);
    const int32_t rowId = selectedOverviewRowId(client);
    const ItemRecord item = rowItem(client, f, rowId);
    CategoryDetailRows& detail = pageBuffers().detail;
    // A ship-system row is finished within this branch, so the uninstall and recycle buttons below
    // are not offered for it. Its own action is drawn even with the bay empty.
    if (isSystemRow(rowId)) {
        const SystemTexts& texts = systemTexts(item);
        drawDetailHeader(client, d, item, texts.name);
        if (item.present != 0) {
            buildShipSystemDetailRows(item, texts.statLines, detail);
            drawLabelValueList(client, d, detail.shown(), kDetailListTop, kDetailListBottom, true);
        }
        drawShipOverviewTabs(client, kOverviewSystemAction, "SYSTEM CONTROLS / REFIT");
        return;
    }
    // From here on the id is used as a slot index, so anything outside the fitted slots stops
    // here.
    if (rowId < 0 || rowId >= kFittedSlotCount) return;
    if (item.present == 0) {
        drawEmptyHardpoint(client, d, rowId);
        return;
    }
    const ModuleItemTexts& texts = moduleItemTexts(client, static_cast<size_t>(rowId));
    drawDetailHeader(client, d, item, texts.name);
    // The layout follows the kind in the client's module slot, while the weapon and mining figures
    // come from the item in the ship record.
    const uint8_t fittedKind = client->moduleSlots[static_cast<size_t>(rowId)].kind;
    if (isWeaponKind(fittedKind)) {
        buildWeaponDetailRows(f.ship, item, detail);
        drawLabelValueList(client, d, detail.shown(), kDetailListTop, kDetailListBottom, true);
    } else if (fittedKind == kind::MiningLasers) {
        buildMiningLaserDetailRows(item, detail);
        drawLabelValueList(client, d, detail.shown(), kDetailListTop, kMiningListBottom, true);
    } else {
        drawItemEffectLines(client, subRect(d, kEffectLines), texts.infoLines);
    }
    // Uninstalling and recycling are offered just while docked at a forge, and by this point the
    // slot is known to hold an item.
    if (!isDockedAtForge(client)) return;
    drawShipOverviewTabs(client, kOverviewUpgradeAction, "UNINSTALL TO CARGO");
    drawShipOverviewTabs(client, kOverviewRecycleAction, "RECYCLE ITEM");
}

}  // namespace

void clampShipCategorySelection(GameClient* client) {
    const int32_t rows = shipOverviewRowIds(client, client->shipOverviewTab).count;
    // clamp needs its upper bound no lower than 0, so the page count has to be at least 1 even for
    // an empty list.
    client->shipOverviewPage =
        std::clamp(client->shipOverviewPage, 0, shipOverviewPageCount(client) - 1);
    // A selection can outlive its row when an item goes: with row 5 selected and 4 rows left it
    // becomes 3, and with none left it becomes 0.
    client->shipOverviewRow = std::clamp(client->shipOverviewRow, 0, std::max(rows - 1, 0));
}

ShownRolls shipSystemRollsShown(const ItemRecord& item) {
    ShownRolls shown;
    // The test also guards the table index below, which counts kinds from PropulsionSystem.
    if (!isShipSystemKind(item.kind)) return shown;
    for (const int8_t r : kShownRolls[static_cast<size_t>(item.kind - kind::PropulsionSystem)]) {
        if (r < 0) break;
        const bool repairRoll = r == 1 || r == 2;
        // In other plating variants rolls 1 and 2 are passed over without ending the list: 0, 1,
        // 2, 5, 6 would shrink to 0, 5, 6.
        if (item.kind == kind::HullPlating && repairRoll && item.variant() != 0) continue;
        shown.params[static_cast<size_t>(shown.count++)] = r;
    }
    return shown;
}

void buildWeaponDetailRows(const ShipRecord& ship, const ItemRecord& item,
                           CategoryDetailRows& out) {
    const WeaponStats w = weaponStatsForShip(ship, item);
    // Resetting the count is what empties the list; old rows stay in the array and are written
    // over.
    out.count = 0;
    addFixed(out, "Damage", w.damage, 1, " DP");
    addFixed(out, "Cadence", w.interval, 2, " s");
    addFixed(out, "Damage rate", damagePerSecond(w), 1, " DP/s");
    addFixed(out, "Range", w.range, 0, " Rz");
    addFixed(out, "Velocity", w.velocity, 0, " Rz/s");
    addFixed(out, "Activation cost", w.capacitorPerShot, 1, " MJ");
    addFixed(out, "Capacitor draw", weaponCapacitorDraw(w), 1, " MJ/s");
    // Both branches add one row, so the list has eight rows whether or not the weapon is a
    // missile.
    if (w.isMissile)
        addFixed(out, "Guidance", w.guidance, 2, " rad/s");
    else
        addText(out, "Guidance", "BALLISTIC");
}

void buildMiningLaserDetailRows(const ItemRecord& item, CategoryDetailRows& out) {
    out.count = 0;
    // The floor of 0 matters because a negative yield cast to unsigned would print as a huge
    // number. It is the one figure that depends on the item; the rows below are fixed texts.
    appendDecimal(static_cast<uint64_t>(std::max(miningLaserYieldPerCycle(item.quality), 0)),
                  &nextRow(out, "Extraction power").value);
    addText(out, "Cycle", "20 s");
    addText(out, "Range", "1,125 Rz");
    addText(out, "Capacitor draw", "2 MJ/s");
}

void buildShipSystemDetailRows(const ItemRecord& item, std::span<const StatLine> statLines,
                               CategoryDetailRows& out) {
    out.count = 0;
    const ShownRolls rolls = shipSystemRollsShown(item);
    // Room is kept for the size and mass rows and for the rolls, which come last; surplus stat
    // lines are dropped instead. With 6 rolls, 8 rows are held back.
    const size_t room = static_cast<size_t>(kMaxCategoryDetailRows - 2 - rolls.count);
    for (const StatLine& line : statLines.first(std::min(statLines.size(), room)))
        addText(out, line.label, line.value);
    appendDecimal(item.size, &nextRow(out, "CU (FITTED)").value);
    // Reached through count - 1, since nextRow has already moved the count on.
    out.rows[static_cast<size_t>(out.count - 1)].value.append(" CU");
    // Worked out with hull class 0, as this builder is not told the ship's class.
    addFixed(out, "ITEM MASS", computeItemStats(item, 0).mass, 1, " t");
    for (int32_t i = 0; i < rolls.count; ++i) {
        const int8_t r = rolls.params[static_cast<size_t>(i)];
        ShipStatRow& row = nextRow(out, shipSystemRollName(item.kind, r));
        appendDecimal(item.params[static_cast<size_t>(r)], &row.value);
        // A roll stored as 73 reads 73/100.
        row.value.append("/100");
    }
}

void drawShipCategoryPage(GameClient* client) {
    const int32_t category = client->shipOverviewTab;
    if (category < 0 || category >= kOverviewCategoryCount) return;
    // Comes before the pager, the cards and the detail panel, which depend on the page and row it
    // corrects.
    clampShipCategorySelection(client);
    PageFrame f;
    f.page = shipPageContentRect(client);
    f.category = category;
    f.weapons = category == kOverviewWeapons;
    buildActiveShipRecord(client, f.ship);
    f.hardpoints = shipClass(f.ship.hullClass).hardpointCount;
    // Built from the same record as the cards' fitted items, so ids and slots agree.
    f.rows = shipOverviewRowIds(f.ship, category);
    const Color accent = toColor(fitCategoryColour(category));

    drawShipOverviewTabs(client, kOverviewHeader, "");
    text(client, kOverviewCategoryNames[static_cast<size_t>(category)], f.page, kTitle,
         TextStyle::Bold26, kTitleColour);
    drawLeftColumn(client, f, accent);
    drawPager(client, panelCornerButtonRect(f.page), client->shipOverviewPage,
              shipOverviewPageCount(client), false, false);
    text(client, f.weapons ? "SHIP HARDPOINTS \xC2\xB7 ACCEPTED TYPES" : "INSTALLED CONTRIBUTORS",
         f.page, kRowsHeading, TextStyle::Semibold14, kShipPageLabel);
    if (f.weapons)
        text(client, "SUPPORTING SYSTEM MODULES", f.page, kSupportHeading, TextStyle::Regular12,
             kShipPageLabel);
    drawRowCards(client, f);
    // With no rows there is nothing to select, so the detail panel and, on WEAPONS, the drag hint
    // are skipped too.
    if (f.rows.count == 0) {
        text(client, "NO MODULES INSTALLED", f.page, kNoRows, TextStyle::Regular14, kShipPageMuted,
             false, TextAlign::Centre);
        return;
    }
    drawDetailPanel(client, f);
    // The hint's box reaches up into the row of action buttons, whose places the input routing
    // hit-tests; its text is fitted into the part below them, so neither covers the other.
    if (f.weapons)
        client->textOverlay.addFittedText(kDragHintText, shipCategoryDragHintRect(client),
                                          TextStyle::Regular12, kShipPageMuted, uiScale(client));
}

UiRect shipCategoryDragHintRect(const GameClient* client) {
    const UiRect page = shipPageContentRect(client);
    const UiRect box = subRect(page, kDragHint);
    const UiRect action = shipOverviewTabRect(client, kOverviewUpgradeAction);
    // On a page 1000 high from y 0 the hint box spans 965 to 995. If the action buttons end at 975
    // and the frame line lies at 990, the text gets 975 to 990, 15 high.
    const float top = std::max(box.y, action.y + action.height);
    const float bottom = std::min(box.y + box.height, page.y + kPageFrameBottom * page.height);
    // When the buttons reach down to the frame line or past it, the height is 0, not negative.
    return {box.x, top, box.width, std::max(bottom - top, 0.0f)};
}

}  // namespace halcyra
