#pragma once
// render/ui/: the widget kit and the two layout frames: buttons, frames, tabs, pagers, panels and
// their rectangles, text helpers, banners, convoy bars and the sensor scope. May include: client/,
// the other game folders and the shell's services, the lower libraries.
//
// The rest of the widget kit: the screen frame, tabs, the multi-select dropdown, the pager, the
// status badge and its ring icon, the radial menu segment, the text field and the accent panel.
// Each draws from its arguments and the client state and keeps nothing.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "render/kit/ui_rect.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/button_widget.h"

namespace halcyra {

struct GameClient;
struct TextFieldSpec;

struct DropdownOption {
    std::string_view label;
    uint32_t bits;   // the row is selected when all of them are in the selection
    uint32_t count;  // shown at the row's right end
};

// One segment of the radial menu: angles in radians, radii as fractions of the menu's width.
struct RadialSegment {
    float centreAngle;
    float angularWidth;
    float innerRadius;
    float outerRadius;
};

// The figures the frame of a panel of this height is drawn with.
struct ScreenFrameMetrics {
    float s, band, hairline, bar;
};
ScreenFrameMetrics screenFrameMetrics(float height);
// The scan line's lit span along the top edge at this clock; false when none of it is on the frame.
bool screenFrameScanSpan(float x, float width, float height, float clock, float* from, float* to);
// The text of a pager: "Page 3/7", with the page clamped into range.
std::string pagerText(int32_t pageIndex, int32_t pageCount);
// The text a field shows: stars when masked, and the caret while focused on alternate half seconds.
std::string textFieldShownText(const TextFieldSpec& field, std::string_view text, float clock);
void textFieldShownText(const TextFieldSpec& field, std::string_view text, float clock,
                        std::string* shown);
// The row rectangle of a dropdown list of n options.
UiRect dropdownRowRect(const UiRect& list, int32_t row, int32_t count);

void drawScreenFrame(GameClient* client, const UiRect& rect);
void drawTabButton(GameClient* client, const UiRect& rect, std::string_view label,
                   std::string_view sublabel, bool selected, bool hovered);
void drawDropdownList(GameClient* client, const UiRect& rect, std::string_view title,
                      std::string_view subtitle, std::span<const DropdownOption> options,
                      uint32_t selectedBits, int32_t pressedRow);
void drawPager(GameClient* client, const UiRect& rect, int32_t pageIndex, int32_t pageCount,
               bool forceEnabled, bool lightStyle);
void drawStatusBadge(GameClient* client, const UiRect& rect, std::string_view text, int32_t scheme,
                     float referenceHeight);
void drawRingIcon(GameClient* client, Vec2 centre, float radius, const Color& colour,
                  float spinRate, bool pulse);
void drawRadialMenuSegment(GameClient* client, const UiRect& menu, const RadialSegment& segment,
                           int32_t tone, ButtonState state, const Color& colour);
void drawTextField(GameClient* client, const UiRect& rect, std::string_view label,
                   std::string_view text, const TextFieldSpec& field, bool emphasise,
                   float referenceHeight, std::string_view hint);
void drawAccentPanel(GameClient* client, const UiRect& rect, const Color& colour);

}  // namespace halcyra
