#pragma once
// The zone chart's look: its colours, sizes and the fractions its texts take, in one table the
// chart's drawing files share.
#include <array>
#include <cstdint>
#include <string_view>

#include "render/kit/triangle_batch.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"

namespace halcyra::chart_style {

inline constexpr float kPi = 3.1415927f;

inline constexpr Color kChartBackground{0.004f, 0.012f, 0.027f, 1.0f};
inline constexpr Color kCellPanel{0.015f, 0.037f, 0.052f, 0.95f};
inline constexpr Color kText{0.7f, 0.81f, 0.86f, 1.0f};
inline constexpr Color kAccent{0.3f, 0.71f, 0.87f, 1.0f};
inline constexpr Color kGrid{0.16f, 0.32f, 0.38f, 0.45f};
inline constexpr Color kGold{0.89f, 0.73f, 0.43f, 1.0f};
inline constexpr Color kRiftRed{0.94f, 0.39f, 0.35f, 1.0f};
inline constexpr Color kTerrain{0.4f, 0.57f, 0.63f, 0.8f};
inline constexpr Color kTerrainFill{0.1f, 0.25f, 0.3f, 0.18f};
inline constexpr Color kUncharted{0.025f, 0.06f, 0.08f, 1.0f};
inline constexpr Color kNexus{0.65f, 0.62f, 1.0f, 1.0f};
inline constexpr Color kOwnShip{0.36f, 1.0f, 0.82f, 1.0f};
inline constexpr Color kSensor{0.4f, 0.76f, 1.0f, 0.85f};
inline constexpr Color kContainer{1.0f, 0.62f, 0.18f, 1.0f};
inline constexpr Color kWaypoint{0.6f, 0.86f, 1.0f, 1.0f};
inline constexpr Color kRowHover{0.4f, 0.57f, 0.63f, 0.1f};

// Header texts, fractions of the overlay.
inline constexpr RectFraction kTitleFull{0.045f, 0.05f, 0.76f, 0.06f};
inline constexpr RectFraction kTitleCell{0.045f, 0.035f, 0.91f, 0.07f};
inline constexpr RectFraction kSubtitleCell{0.045f, 0.107f, 0.91f, 0.032f};
inline constexpr RectFraction kSizeLine{0.045f, 0.112f, 0.63f, 0.035f};
inline constexpr RectFraction kRightHeader{0.7f, 0.112f, 0.26f, 0.035f};
inline constexpr float kSeparatorLeft = 0.045f;
inline constexpr float kSeparatorRight = 0.96f;
inline constexpr float kSeparatorY = 0.163f;

// The map grid: eight columns A-H and rows 1-8.
inline constexpr int kGridDivisions = 8;
inline constexpr float kGridLetterHalfWidth = 0.035f;  // of the map width
inline constexpr float kGridLetterWidth = 0.07f;
inline constexpr float kGridLetterRise = 0.032f;  // of the overlay height
inline constexpr float kGridLabelHeight = 0.028f;
inline constexpr float kGridNumberOffset = 0.022f;  // of the overlay width
inline constexpr float kGridNumberWidth = 0.02f;

// The chart mask's two forms.
inline constexpr float kMaskCell = 256.0f;
inline constexpr uint32_t kBoundedColumns = 375;
inline constexpr uint32_t kBoundedRows = 211;
inline constexpr uint32_t kWrappingColumns = 750;
inline constexpr uint32_t kWrappingRows = 422;
inline constexpr float kBoundedWorldWidth = 96000.0f;
inline constexpr float kBoundedWorldHeight = 54000.0f;
inline constexpr float kWrappingWorldWidth = 192000.0f;
inline constexpr float kWrappingWorldHeight = 108000.0f;

// Terrain and the sensor ring; widths in multiples of the UI scale.
inline constexpr float kTerrainLineWidth = 1.2f;
inline constexpr float kMarkerMinRadius = 0.6f;
inline constexpr int kSensorChords = 128;
inline constexpr float kSensorWidth = 1.5f;
inline constexpr float kClipEpsilon = 1e-6f;

// Symbol sizes, fractions of the overlay height.
inline constexpr float kMapSymbol = 0.0065f;
inline constexpr float kRowSymbol = 0.006f;
inline constexpr float kLegendSymbol = 0.007f;
inline constexpr float kLegendRiftRing = 0.0035f;
inline constexpr float kContainerRadius = 0.0026f;
inline constexpr float kShipArrow = 0.01f;
inline constexpr float kShipTail = 0.7f;
inline constexpr float kShipHalfWidth = 0.65f;
inline constexpr int kNexusEllipsePoints = 48;

// The legend, fractions of the list column.
struct LegendRow {
    std::string_view label;
    int32_t shape;
    Color colour;
};
inline constexpr std::array<LegendRow, 5> kZoneLegend = {{
    {"DOCKS \xC2\xB7 SERVICES", 0, kGold},
    {"INSTALLATIONS", 1, kAccent},
    {"FREQUENCY RIFTS", 2, kRiftRed},
    {"ASTEROIDS \xC2\xB7 TERRAIN", 3, kTerrain},
    {"YOUR SHIP", 4, kOwnShip},
}};
inline constexpr std::array<LegendRow, 3> kRiftLegend = {{
    {"ASCEND \xC2\xB7 EXIT", 2, kAccent},
    {"DESCEND", 2, kRiftRed},
    {"YOUR SHIP", 4, kOwnShip},
}};
inline constexpr RectFraction kLegendTitle{0.0f, 0.0f, 1.0f, 0.06f};
inline constexpr float kLegendSymbolX = 0.035f;
inline constexpr float kLegendFirstY = 0.081f;
inline constexpr float kLegendStep = 0.037f;
inline constexpr float kLegendLabelX = 0.09f;
inline constexpr float kLegendLabelFirstY = 0.064f;
inline constexpr float kLegendLabelWidth = 0.91f;
inline constexpr float kLegendLabelHeight = 0.034f;
inline constexpr float kNexusRowY = 0.267f;
inline constexpr float kNexusLabelY = 0.25f;
inline constexpr int64_t kGraveyardLayer = 6;

// The list column's header and rows, fractions of the column and of a row.
inline constexpr RectFraction kListHeader{0.0f, 0.3f, 0.5f, 0.055f};
inline constexpr float kRowSymbolX = 0.035f;
inline constexpr RectFraction kRowName{0.09f, 0.0f, 0.62f, 1.0f};
inline constexpr RectFraction kRowDistance{0.72f, 0.0f, 0.28f, 1.0f};
inline constexpr float kRowLineWidth = 0.7f;

// The waypoint box and marker.
inline constexpr float kWaypointBoxY = 0.84f;  // of the overlay height
inline constexpr float kWaypointBoxHeight = 0.115f;
inline constexpr RectFraction kNoWaypointText{0.03f, 0.05f, 0.94f, 0.45f};
inline constexpr RectFraction kWaypointNameFull{0.03f, 0.05f, 0.7f, 0.45f};
inline constexpr RectFraction kWaypointDistanceFull{0.74f, 0.05f, 0.23f, 0.45f};
inline constexpr RectFraction kWaypointBoxCell{0.26f, 0.865f, 0.3f, 0.095f};
inline constexpr RectFraction kWaypointNameCell{0.02f, 0.0f, 0.96f, 0.53f};
inline constexpr RectFraction kWaypointDistanceCell{0.02f, 0.52f, 0.96f, 0.48f};
inline constexpr float kWaypointRing = 0.014f;
inline constexpr float kWaypointRingWidth = 1.3f;
inline constexpr float kWaypointCrossWidth = 1.8f;
inline constexpr float kWaypointCross = 0.7f;
inline constexpr float kWaypointCrossMin = 0.15f;
inline constexpr float kWaypointOpenSeconds = 0.3f;

// Map captions: sizes as fractions of the overlay height.
inline constexpr float kLabelPad = 0.015f;
inline constexpr float kLabelMaxWidth = 0.46f;  // of the map width
inline constexpr float kLabelMinHeight = 0.029f;
inline constexpr float kLabelGap = 0.011f;
inline constexpr int kLabelCandidates = 6;
inline constexpr float kLabelCellScale = 0.8f;
inline constexpr float kLabelMarkerSquare = 1.2f;  // of the gap
inline constexpr float kLabelShipSquare = 0.6f;    // of the label height
inline constexpr float kLeaderWidth = 0.8f;

// Buttons in code order; codes 2 and 3 are the pager's.
struct ChartButtonLook {
    int32_t code;
    std::string_view label;
    ButtonStyle style;
    bool inWaypointBox;
};
// The label size of the buttons in the waypoint box, times the UI scale.
inline constexpr float kBoxButtonTextScale = 1.2f;
inline constexpr std::array<ChartButtonLook, 8> kChartButtons = {{
    {0, "", ButtonStyle::ChamferedCyan, false},
    {1, "CLEAR", ButtonStyle::ChamferedRed, true},
    {4, "SAVE", ButtonStyle::ChamferedSteel, true},
    {5, "DELETE", ButtonStyle::ChamferedRed, true},
    {6, "APPROACH", ButtonStyle::ChamferedCyan, true},
    {7, "RELOAD", ButtonStyle::ChamferedSteel, true},
    {8, "PHASE JUMP", ButtonStyle::ChamferedCyan, false},
    {9, "FIND UNCHARTED", ButtonStyle::ChamferedSteel, false},
}};
inline constexpr RectFraction kStatusText{0.735f, 0.86f, 0.225f, 0.043f};
inline constexpr std::string_view kDefaultStatus = "5,000+ Rz \xC2\xB7 75% CAP \xC2\xB7 10 s";

// Zone and entry codes the chart tests.
inline constexpr uint8_t kSurfaceZoneClass = 2;
inline constexpr uint32_t kBookmarkIdFloor = 0xFF000000u;
inline constexpr int32_t kContainerPickup = 12;

}  // namespace halcyra::chart_style
