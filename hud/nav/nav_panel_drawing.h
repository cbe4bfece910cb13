#pragma once
// Drawing the NAV SYSTEM panel: the header strip under the scanner (main display) and, unfolded
// or on the companion display, the console with its mode caption and status line, the heading
// dial, the throttle gauge with its knob, and the three buttons. Every rectangle comes from
// nav_panel.h, so what is drawn is what the hit test finds.
#include <string>
#include <string_view>

#include "render/pictures/geometry_batch.h"

namespace halcyra {

struct GameClient;

// Draws the panel as the display being drawn shows it; nothing while it is not visible.
void drawNavPanel(GameClient* client);

// The mode caption: the big "ALL STOP" while the ship stands still and no phase jump runs
// (`stopped`), else the phase jump or the autopilot's mode.
struct NavModeCaption {
    std::string_view text;
    bool stopped = false;
};
NavModeCaption navModeCaption(const GameClient* client);
// Button 8's label: "ESCAPE RIFT", or "CANCEL ESCAPE" while the escape runs, in a frequency
// rift; "ASTRONAV" in a surface system; empty where the button is not drawn.
std::string_view navRiftButtonLabel(const GameClient* client);

// The status line as the panel shows it: the words of `formatNavStatusLine`, made again only
// when something they are made from changed.
const std::string& navPanelStatusLine(const GameClient* client);

// The throttle gauge's fill, 0..1: the speed against the ship's top speed.
float speedGaugeFill(float speed, float topSpeed);
// The phase jump band's fill, 0..1: empty at the top speed, full at the 12,000 Rz/s its top
// stands for.
float jumpBandFill(float speed, float topSpeed);

// One of the 64 bands the gauge's fill is drawn with, the highest first: band n shows from n/64
// of the gauge up to its top, in the gradient's colour at its middle.
inline constexpr int kSpeedGaugeBands = 64;
struct SpeedGaugeBand {
    bool shown = false;  // the fill reaches above the band's bottom
    float top = 0.0f;    // of the gauge's height, from its bottom
    Color colour{0.0f, 0.0f, 0.0f, 0.0f};
};
SpeedGaugeBand speedGaugeBand(int band, float fill);

}  // namespace halcyra
