/*
 * Draws interface pictures with cairo vector calls: a title backdrop, a parchment scroll, control
 * panels, small icons and two sprite sheets. paintUiSingle makes one Canvas and one generator
 * taken from the asset path, picks a painter by asset.a, then ends in finishOpaque for full-frame
 * pictures or finishSprite for the others. The helpers share one cairo context, so path, source
 * colour, line width and transform carry over from call to call unless a save and restore brackets
 * them. Painting is layered: later shapes cover earlier ones, so the order of calls is part of the
 * picture.
 */
#include <algorithm>
#include <cmath>

#include "tools/assetgen/painters.h"
#include "tools/assetgen/palette.h"

namespace halcyra::assetgen {

namespace {

// Uses up the current path, but leaves the colour and line width set. The width is measured under
// the transform in force at the call, so the same number means pixels in one painter and a share
// of the frame in another.
void stroke(cairo_t* cr, Rgb c, double width, double alpha = 1) {
    setColour(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Clips to the disc first, so the full-canvas paints and the oversized bands below touch only the
// planet. It takes 14 values from rng, two per band, which shifts whatever the caller draws from
// the generator afterwards.
void planet(cairo_t* cr, double x, double y, double r, Rgb base, Rgb band, Rng& rng) {
    cairo_save(cr);
    circlePath(cr, x, y, r);
    cairo_clip(cr);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(x - 0.4 * r, y - 0.4 * r, 0.1 * r, x, y, r * 1.05);
    const Rgb light = mix(base, {1, 1, 1}, 0.3), dark = scale(base, 0.15);
    // The highlight sits up and to the left, while the outer circle is 1.05 r wide. The rim
    // therefore falls at about 0.87 to 0.97 along the gradient and stops short of the darkest
    // colour.
    cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 0.7, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    // The context holds its own reference to its source pattern, so the local one can be dropped
    // as soon as painting is done.
    cairo_pattern_destroy(p);
    for (int i = 0; i < 7; ++i) {
        // A band may start anywhere from the top to the bottom of the disc; one that starts low
        // runs past the edge and is cut by the clip. Overlaps build up: two layers at 0.25 cover
        // about 0.44.
        const double by = y - r + rng.range(0, 2 * r), bh = rng.range(0.03, 0.12) * r;
        setColour(cr, band, 0.25);
        cairo_rectangle(cr, x - r, by, 2 * r, bh);
        cairo_fill(cr);
    }
    // Night side.
    cairo_pattern_t* shade = cairo_pattern_create_linear(x - r, y - r, x + r, y + r);
    // The shade runs along the diagonal of the bounding square, where the disc's centre is at 0.5
    // and its lower right rim at about 0.85. The darkest visible alpha is thus about 0.55, not the
    // 0.75 of the last stop.
    cairo_pattern_add_color_stop_rgba(shade, 0.45, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.75);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
    // A cairo clip can only be narrowed, so restoring the saved state is what lets the caller
    // paint outside the disc again.
    cairo_restore(cr);
}

// Corner radius and line width follow the shorter side: a 400 by 300 panel gets corners of 12 and
// a line of 2.4. The line is centred on the edge, so half of it lies outside the given rectangle.
void panelFrame(cairo_t* cr, double x, double y, double w, double h, Rgb edge) {
    roundedRect(cr, x, y, w, h, std::min(w, h) * 0.04);
    setColour(cr, {0.035, 0.06, 0.08}, 0.92);
    cairo_fill_preserve(cr);
    stroke(cr, edge, std::min(w, h) * 0.008);
}

void titleScreen(Canvas& canvas, Rng& rng) {
    cairo_t* cr = canvas.cr;
    // This overwrites every pixel of the canvas, so it has to come before the stars, planets and
    // ships.
    paintNebula(canvas, {0.3, 0.45, 0.9}, rng);
    const double w = canvas.width, h = canvas.height;
    for (int i = 0; i < 900; ++i) {
        // Each star takes four values from the same generator the planets use later, so changing
        // the star count also moves the planets' bands.
        const double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(0.5, 1.8);
        setColour(cr, {1, 1, 1}, rng.range(0.3, 0.9));
        circlePath(cr, x, y, r);
        cairo_fill(cr);
    }
    // The centre lies below the canvas: with h = 1000 it is at 1050 with radius 450, so only the
    // cap from 600 down shows.
    planet(cr, w * 0.08, h * 1.05, h * 0.45, {0.25, 0.45, 0.7}, {0.8, 0.9, 1.0}, rng);
    planet(cr, w * 0.9, h * 0.12, h * 0.09, {0.7, 0.4, 0.3}, {1.0, 0.8, 0.6}, rng);
    // A fighter wing along the top and the outer band; the centre stays clear for panels.
    const struct {
        // x and y are shares of the width and height. size is a share of the height on both axes,
        // so ships keep their proportions on any canvas shape. angle is in radians and turns
        // clockwise on screen for positive values.
        double x, y, size, angle;
        int hullClass;
    } ships[] = {{0.12, 0.16, 0.16, 0.25, 1}, {0.2, 0.08, 0.1, 0.2, 5},
                 {0.85, 0.62, 0.2, -2.6, 9},  {0.9, 0.86, 0.12, -2.8, 4},
                 {0.5, 0.1, 0.12, 0.05, 8},   {0.08, 0.55, 0.09, 0.6, 3}};
    for (const auto& s : ships) {
        cairo_save(cr);
        // Move, then turn, then scale: this order spins each ship about its own centre and keeps
        // the position in canvas pixels.
        cairo_translate(cr, s.x * w, s.y * h);
        cairo_rotate(cr, s.angle);
        cairo_scale(cr, s.size * h, s.size * h);
        // Exhaust trail first, then the hull.
        cairo_pattern_t* trail = cairo_pattern_create_linear(-2.2, 0, -0.85, 0);
        // The gradient is tied to the ship's own frame, because the source is set while the ship's
        // transform is active. It fades from alpha 0.55 at the hull to nothing at the far tip.
        cairo_pattern_add_color_stop_rgba(trail, 0, 1, 0.6, 0.2, 0);
        cairo_pattern_add_color_stop_rgba(trail, 1, 1, 0.8, 0.45, 0.55);
        cairo_set_source(cr, trail);
        for (int side : {-1, 1}) {
            cairo_move_to(cr, -0.85, side * 0.18 - 0.06);
            cairo_line_to(cr, -2.2, side * 0.18);
            cairo_line_to(cr, -0.85, side * 0.18 + 0.06);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
        cairo_pattern_destroy(trail);
        HullStyle style{{0.62, 0.67, 0.73},
                        {0.22, 0.76, 1.0},
                        {0.25, 0.7, 0.95},
                        {1.0, 0.6, 0.22},
                        2,
                        true,
                        true};
        // Each ship gets a generator keyed by its class, so its random detail does not depend on
        // how many values the sky and planets used.
        Rng shipRng = rngFor("title ship", static_cast<uint64_t>(s.hullClass));
        const HullShape& shape = hullShape(s.hullClass);
        Outline o = outlineOf(shape);
        // Outlines of class 9 and up are divided by 100, so a point at 100 lands at 1 like the
        // scale used for the other ships. Of the entries above, only the class 9 one takes this
        // branch. o is a local copy, so the shared shape stays as it was.
        if (s.hullClass >= 9) {
            for (auto& p : o) {
                p.x /= 100.0f;
                p.y /= 100.0f;
            }
        }
        paintHull(cr, o, style, shipRng);
        cairo_restore(cr);
    }
}

void zoneChartScroll(Canvas& canvas, Rng& rng) {
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    setColour(cr, {0.02, 0.025, 0.035});
    cairo_paint(cr);
    // Parchment sheet between the rollers.
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, h * 0.1, w / 2, h / 2, w * 0.5);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.93, 0.88, 0.74);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.82, 0.74, 0.56);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, w * 0.1, h * 0.04, w * 0.8, h * 0.92);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 400; ++i) {
        // Each blot is almost transparent, so the mottling comes from many overlaps. The radii are
        // in pixels and do not grow with the canvas.
        setColour(cr, {0.55, 0.42, 0.25}, rng.range(0.02, 0.08));
        circlePath(cr, rng.range(w * 0.1, w * 0.9), rng.range(h * 0.04, h * 0.96),
                   rng.range(2, 18));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, w * 0.12, h * 0.07, w * 0.76, h * 0.86);
    stroke(cr, {0.45, 0.33, 0.2}, 3, 0.6);
    // Rollers.
    for (int side = 0; side < 2; ++side) {
        const double x0 = side == 0 ? 0 : w * 0.87, rw = w * 0.13;
        cairo_pattern_t* wood = cairo_pattern_create_linear(x0, 0, x0 + rw, 0);
        // The gradient spans the whole roller slot while the body covers only 0.15 to 0.85 of it,
        // so the body's edges are already 30 percent of the way to the bright middle.
        cairo_pattern_add_color_stop_rgb(wood, 0, 0.18, 0.1, 0.05);
        cairo_pattern_add_color_stop_rgb(wood, 0.5, 0.55, 0.35, 0.18);
        cairo_pattern_add_color_stop_rgb(wood, 1, 0.18, 0.1, 0.05);
        cairo_set_source(cr, wood);
        roundedRect(cr, x0 + rw * 0.15, h * 0.02, rw * 0.7, h * 0.96, rw * 0.1);
        cairo_fill(cr);
        cairo_pattern_destroy(wood);
        setColour(cr, {0.75, 0.6, 0.3});
        roundedRect(cr, x0 + rw * 0.1, h * 0.0, rw * 0.8, h * 0.05, 6);
        roundedRect(cr, x0 + rw * 0.1, h * 0.95, rw * 0.8, h * 0.05, 6);
        cairo_fill(cr);
    }
}

// Positions are shares of w and h, while line widths and corners go through px, which is 1 at a
// width of 1122 and 2 at 2244.
void navConsole(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    // Strokes and corners keep their share of the panel at any size (pixels at 1122 wide).
    const double px = w / 1122;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.05, 0.09, 0.12);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.02, 0.04, 0.06);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    const Rgb edge{0.2, 0.55, 0.62};
    cairo_rectangle(cr, w * 0.015, h * 0.012, w * 0.97, h * 0.976);
    stroke(cr, edge, 4 * px);
    // Takes two opposite corners as shares of the panel, not a corner and a size. The two button
    // bands below end at 0.48 and start at 0.52, leaving a gap of 0.04 w.
    auto band = [&](double x0, double y0, double x1, double y1, double alpha) {
        roundedRect(cr, x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h, 10 * px);
        setColour(cr, {0.06, 0.14, 0.17}, alpha);
        cairo_fill_preserve(cr);
        stroke(cr, edge, 2 * px, 0.8);
    };
    band(0.04, 0.027, 0.96, 0.075, 1);    // title
    band(0.06, 0.11, 0.94, 0.22, 0.8);    // mode caption
    band(0.065, 0.73, 0.935, 0.77, 0.6);  // readouts
    band(0.065, 0.824, 0.48, 0.884, 1);   // buttons
    band(0.52, 0.824, 0.935, 0.884, 1);
    // Heading dial.
    const double cx = 0.32 * w, cy = 0.5325 * h, r = 0.2 * w;
    // The radius comes from the width alone, so the dial stays round whatever the panel's height.
    // It reaches from 0.12 w to 0.52 w, clear of the divider at 0.58 w.
    circlePath(cr, cx, cy, r);
    setColour(cr, {0.04, 0.1, 0.12});
    cairo_fill_preserve(cr);
    stroke(cr, edge, 3 * px);
    for (int i = 0; i < 36; ++i) {
        // Ticks stand 10 degrees apart. Every ninth, at 0, 90, 180 and 270 degrees, starts further
        // in at 0.8 r, and all of them stop at 0.97 r, inside the rim.
        const double a = 2 * M_PI * i / 36, inner = i % 9 == 0 ? 0.8 : 0.9;
        cairo_move_to(cr, cx + std::cos(a) * r * inner, cy + std::sin(a) * r * inner);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.97, cy + std::sin(a) * r * 0.97);
    }
    stroke(cr, {0.58, 0.88, 0.92}, 2 * px, 0.7);
    // Divider and throttle gauge.
    cairo_move_to(cr, 0.58 * w, 0.35 * h);
    cairo_line_to(cr, 0.58 * w, 0.71 * h);
    stroke(cr, edge, 2 * px);
    roundedRect(cr, 0.675 * w, 0.369 * h, 0.15 * w, 0.315 * h, 8 * px);
    setColour(cr, {0.03, 0.08, 0.1});
    cairo_fill_preserve(cr);
    stroke(cr, edge, 3 * px);
    for (int i = 0; i <= 10; ++i) {
        // Eleven marks run from 0.38 h to 0.673 h, which leaves 0.011 h to the gauge's top and
        // bottom. Mark 5 falls on 0.5265 h, the exact middle, and 0, 5 and 10 are the long ones.
        const double y = (0.38 + 0.293 * i / 10) * h;
        cairo_move_to(cr, 0.69 * w, y);
        cairo_line_to(cr, (i % 5 == 0 ? 0.73 : 0.71) * w, y);
    }
    stroke(cr, {0.58, 0.88, 0.92}, 2 * px, 0.6);
}

void navSlider(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    const double px = w / 500;  // strokes keep their share of the knob (pixels at 500 wide)
    roundedRect(cr, w * 0.03, h * 0.1, w * 0.94, h * 0.8, h * 0.2);
    // The gradient has the same top and bottom as the knob, so its light and dark ends meet the
    // knob's edges.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, h * 0.1, 0, h * 0.9);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.5, 0.75, 0.8);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.2, 0.4, 0.46);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.08, 0.18, 0.22);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    stroke(cr, {0.7, 0.95, 1.0}, 6 * px);
    for (int i = 0; i < 5; ++i) {
        // The grip lines stand at 0.3 w to 0.7 w in steps of 0.1 w, so the middle one is on the
        // knob's centre.
        const double x = w * (0.3 + 0.1 * i);
        cairo_move_to(cr, x, h * 0.3);
        cairo_line_to(cr, x, h * 0.7);
    }
    stroke(cr, {0.04, 0.1, 0.12}, 8 * px, 0.7);
}

void seal(Canvas& canvas, Rng& rng) {
    cairo_t* cr = canvas.cr;
    useUnitFrame(canvas);
    cairo_new_path(cr);
    for (int i = 0; i < 40; ++i) {
        // Each corner moves in or out by up to 0.05, so the wax edge wanders between 0.75 and
        // 0.85.
        const double a = 2 * M_PI * i / 40, r = 0.8 + rng.range(-0.05, 0.05);
        if (i == 0)
            cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
        else
            cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    setColour(cr, {0.55, 0.08, 0.08});
    cairo_fill(cr);
    circlePath(cr, 0, 0, 0.58);
    stroke(cr, {0.75, 0.2, 0.18}, 0.05);
    setColour(cr, {0.78, 0.22, 0.2});
    cairo_set_line_width(cr, 0.09);
    cairo_move_to(cr, 0, -0.4);
    cairo_line_to(cr, 0, 0.38);
    cairo_move_to(cr, -0.2, -0.22);
    cairo_line_to(cr, 0.2, -0.22);
    cairo_stroke(cr);
    // Going backwards from 171 to 9 degrees takes the arc through 90 degrees, where it meets the
    // foot of the shaft at y = 0.39. The stroke just before emptied the path, so no line joins the
    // crossbar to it; colour and width carry over.
    cairo_arc_negative(cr, 0, 0.05, 0.34, M_PI * 0.95, M_PI * 0.05);
    cairo_stroke(cr);
}

void chip(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    useUnitFrame(canvas);
    circlePath(cr, 0, 0, 0.8);
    setColour(cr, {0.95, 0.7, 0.15});
    cairo_fill(cr);
    for (int i = 0; i < 8; ++i) {
        const double a = M_PI / 4 * i;
        // Each arc is stroked on its own, because cairo would otherwise link it to the previous
        // one with a straight line. At width 0.14 it covers radii 0.63 to 0.77, inside the 0.8
        // disc.
        cairo_arc(cr, 0, 0, 0.7, a - 0.15, a + 0.15);
        stroke(cr, {1, 1, 0.9}, 0.14);
    }
    circlePath(cr, 0, 0, 0.5);
    setColour(cr, {0.55, 0.35, 0.05});
    cairo_fill(cr);
    setColour(cr, {1.0, 0.85, 0.3});
    cairo_move_to(cr, 0.08, -0.36);
    cairo_line_to(cr, -0.2, 0.05);
    cairo_line_to(cr, -0.02, 0.05);
    cairo_line_to(cr, -0.1, 0.36);
    cairo_line_to(cr, 0.2, -0.06);
    cairo_line_to(cr, 0.02, -0.06);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void blueprint(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    useUnitFrame(canvas);
    roundedRect(cr, -0.8, -0.62, 1.6, 1.24, 0.05);
    setColour(cr, {0.1, 0.3, 0.62});
    cairo_fill(cr);
    for (int i = -7; i <= 7; ++i) {
        cairo_move_to(cr, i * 0.1, -0.6);
        cairo_line_to(cr, i * 0.1, 0.6);
    }
    for (int i = -5; i <= 5; ++i) {
        cairo_move_to(cr, -0.78, i * 0.1);
        cairo_line_to(cr, 0.78, i * 0.1);
    }
    // One stroke for the whole grid keeps the half-transparent crossings from coming out brighter
    // than the lines.
    stroke(cr, {0.5, 0.75, 1.0}, 0.006, 0.5);
    // The path keeps its points through the restore, so only the hull's size is scaled by 0.6. The
    // stroke then uses the unscaled frame and its width stays a true 0.035.
    cairo_save(cr);
    cairo_scale(cr, 0.6, 0.6);
    outlinePath(cr, outlineOf(hullShape(1)));
    cairo_restore(cr);
    stroke(cr, {0.9, 0.96, 1.0}, 0.035);
    cairo_move_to(cr, -0.7, 0.54);
    cairo_line_to(cr, 0.7, 0.54);
    stroke(cr, {0.9, 0.96, 1.0}, 0.02);
}

void console(Canvas& canvas, Rgb accent) {
    cairo_t* cr = canvas.cr;
    const double w = canvas.width, h = canvas.height;
    const double px = w / 512;  // strokes and corners keep their share (pixels at 512 wide)
    panelFrame(cr, w * 0.04, h * 0.04, w * 0.92, h * 0.92, accent);
    for (int i = 0; i < 4; ++i) {
        // Rows are 0.14 h tall at a pitch of 0.2 h, which leaves gaps of 0.06 h; the last ends at
        // 0.86 h, inside the panel.
        roundedRect(cr, w * 0.1, h * (0.12 + 0.2 * i), w * 0.8, h * 0.14, 8 * px);
        stroke(cr, accent, 3 * px, 0.6);
    }
}

void sheetOfShips(Canvas& canvas, int cols, int rows, bool busts, Rng& rng) {
    cairo_t* cr = canvas.cr;
    const double cw = canvas.width / static_cast<double>(cols),
                 ch = canvas.height / static_cast<double>(rows);
    for (int i = 0; i < cols * rows; ++i) {
        // Cells fill row by row, and i / cols is a whole-number division. With 3 columns, i = 4 is
        // column 1, row 1, centred at 1.5 cw and 1.5 ch.
        const double x = (i % cols + 0.5) * cw, y = (i / cols + 0.5) * ch;
        // Cells keep an 8-pixel clear gutter for the limited mip chain.
        const double half = std::min(cw, ch) / 2 - 10;
        // From here a coordinate of 1 is 10 pixels short of the nearer cell edge: a 256-pixel cell
        // gives a half of 118. Cells must be larger than 20 pixels or the scale is no longer
        // positive.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, half, half);
        if (busts) {
            const Rgb suit = mix({0.2, 0.1, 0.3}, {0.6, 0.1, 0.2}, i / 8.0);
            setColour(cr, suit);
            cairo_move_to(cr, -0.9, 1.0);
            cairo_curve_to(cr, -0.85, 0.3, 0.85, 0.3, 0.9, 1.0);
            cairo_close_path(cr);
            cairo_fill(cr);
            // The skin weight cycles through 0, 1/3 and 2/3. With four columns that gives touching
            // cells in a row or a column different tones.
            setColour(cr, mix({0.85, 0.65, 0.5}, {0.5, 0.8, 0.6}, (i % 3) / 3.0));
            circlePath(cr, 0, -0.15, 0.45);
            cairo_fill(cr);
            setColour(cr, {0.1, 0.08, 0.06});
            circlePath(cr, -0.15, -0.2, 0.06);
            circlePath(cr, 0.15, -0.2, 0.06);
            cairo_fill(cr);
            setColour(cr, {0.15, 0.1, 0.1});
            cairo_rectangle(cr, -0.5, -0.75, 1.0, 0.2);
            cairo_rectangle(cr, -0.3, -1.0, 0.6, 0.3);
            cairo_fill(cr);
        } else {
            HullStyle style{mix({0.56, 0.58, 0.6}, layerColour(i), 0.18),
                            layerColour(i),
                            {0.3, 0.75, 1.0},
                            {1.0, 0.58, 0.2},
                            2,
                            true,
                            true};
            style.detail = HullDetail::Cargo;
            // The shapes asked for are 9, 29, 49 and so on, one per cell. All cells share rng, so
            // extra detail on one ship alters those after it.
            paintHull(cr, outlineOf(entityShape(9 + 20 * i)), style, rng);
        }
        cairo_restore(cr);
    }
}

}  // namespace

// asset.a must hold a Single value. The opaque pictures return from inside the switch; a case that
// breaks goes on to finishSprite, and a value with no case gets there with nothing painted.
Image paintUiSingle(const AssetSpec& asset) {
    Canvas canvas(asset.width, asset.height);
    cairo_t* cr = canvas.cr;
    Rng rng = rngFor(asset.path);
    switch (static_cast<Single>(asset.a)) {
        case Single::TitleScreen:
            titleScreen(canvas, rng);
            return finishOpaque(canvas);
        case Single::ZoneChartScroll:
            zoneChartScroll(canvas, rng);
            return finishOpaque(canvas);
        case Single::NavConsole:
            navConsole(canvas);
            return finishOpaque(canvas);
        case Single::NavSlider:
            navSlider(canvas);
            break;
        case Single::FrigateBlueprint:
            blueprint(canvas);
            break;
        case Single::BurstWallet:
            chip(canvas);
            break;
        case Single::AnchorSeal:
            seal(canvas, rng);
            break;
        case Single::InkScrollButton:
            useUnitFrame(canvas);
            circlePath(cr, 0, 0, 0.8);
            setColour(cr, {0.86, 0.8, 0.64});
            cairo_fill_preserve(cr);
            stroke(cr, {0.4, 0.28, 0.15}, 0.06);
            // The chevron is left open, so the stroke gives two arms meeting at (0, 0.2) and no
            // line across the top.
            cairo_move_to(cr, -0.3, -0.15);
            cairo_line_to(cr, 0, 0.2);
            cairo_line_to(cr, 0.3, -0.15);
            stroke(cr, {0.2, 0.15, 0.1}, 0.1);
            break;
        case Single::InventoryBackdrop: {
            // Margins and grid lines keep their share of the picture (pixels at 512 wide).
            const double px = asset.width / 512.0, w = asset.width, h = asset.height;
            panelFrame(cr, 8 * px, 8 * px, w - 16 * px, h - 16 * px, {0.25, 0.6, 0.7});
            for (int i = 1; i < 8; ++i) {
                // Seven lines each way make 8 by 8 cells. At 512 wide the verticals stand at 70,
                // 132 and on to 442, and each stops 8 px short of the panel's edge.
                cairo_move_to(cr, 8 * px + i * (w - 16 * px) / 8.0, 16 * px);
                cairo_line_to(cr, 8 * px + i * (w - 16 * px) / 8.0, h - 16 * px);
                cairo_move_to(cr, 16 * px, 8 * px + i * (h - 16 * px) / 8.0);
                cairo_line_to(cr, w - 16 * px, 8 * px + i * (h - 16 * px) / 8.0);
            }
            stroke(cr, {0.25, 0.6, 0.7}, 1.5 * px, 0.4);
            break;
        }
        case Single::ForgeConsole:
            console(canvas, {1.0, 0.55, 0.2});
            break;
        case Single::FreighterSheet:
            sheetOfShips(canvas, 3, 2, false, rng);
            break;
        case Single::DealerSheet:
            sheetOfShips(canvas, 4, 2, true, rng);
            break;
        case Single::StartPlanet:
            // A radius of 0.44 of the width leaves 6 percent clear on the left and right.
            planet(cr, asset.width / 2.0, asset.height / 2.0, asset.width * 0.44,
                   {0.25, 0.55, 0.35}, {0.9, 0.95, 0.8}, rng);
            break;
        case Single::DestinationPlanet:
            planet(cr, asset.width / 2.0, asset.height / 2.0, asset.width * 0.44, {0.7, 0.45, 0.25},
                   {1.0, 0.85, 0.6}, rng);
            break;
        default:
            break;
    }
    return finishSprite(canvas);
}

}  // namespace halcyra::assetgen
