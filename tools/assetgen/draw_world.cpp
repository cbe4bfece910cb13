/*
 * Paints the art of the game world: noise backdrops, asteroid sheets, stations, pickups, mines, a
 * missile, turret parts and scaffold atlases. Each of the three asset entry points builds a
 * Canvas, takes a generator from the asset path, runs its painters and finishes the canvas as an
 * opaque picture or a sprite. paintNebula writes pixels straight into the surface from five
 * lattices of random values; the other painters lay cairo paths over one another, back to front.
 * Single objects are drawn in a small frame centred on the canvas, while scaffold pieces go
 * through PieceMap to fixed atlas pixels. Random values come from one shared generator per asset,
 * so an extra draw changes what is painted after it.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/assetgen/painters.h"
#include "tools/assetgen/palette.h"

namespace halcyra::assetgen {

namespace {

// Smooth value noise on a lattice of `period` pixels.
struct NoiseLayer {
    int period;
    // The two extra columns and rows give at() a neighbour to the right and below for each pixel.
    // At width 1000 and period 512 there are 3 columns, and pixel 999 lies in cell 1 and reads
    // columns 1 and 2.
    int cols, rows;
    std::vector<float> values;

    // Takes one random value per lattice point, row by row, so the number of draws depends on the
    // picture's size as well as on the period.
    NoiseLayer(int period, int width, int height, Rng& rng)
        : period(period), cols(width / period + 2), rows(height / period + 2) {
        values.resize(static_cast<size_t>(cols) * rows);
        for (float& v : values)
            v = static_cast<float>(rng.unit());
    }
    // Blends the four lattice values around a pixel, first along x on the upper and lower edge,
    // then along y. The result cannot leave the range of those four. There is no bounds check: x
    // and y must be at least 0 and inside the size given to the constructor.
    float at(int x, int y) const {
        const float fx = static_cast<float>(x) / period, fy = static_cast<float>(y) / period;
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        float tx = fx - ix, ty = fy - iy;
        // This curve is flat at 0 and 1, which hides the lattice lines that plain linear blending
        // would show. A quarter of the way across gives a weight of 0.156, not 0.25.
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        auto v = [&](int cx, int cy) { return values[static_cast<size_t>(cy) * cols + cx]; };
        const float top = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * tx;
        const float bottom = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * tx;
        return top + (bottom - top) * ty;
    }
};

// Empties the path and leaves colour and line width set, so a caller that fills next must first
// choose its own colour.
void stroke(cairo_t* cr, Rgb c, double width, double alpha = 1) {
    setColour(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Points lie on the circle starting at (r, 0), and the first is not repeated at the end. The edges
// cut inside the circle: with n = 8 and r = 0.8 their middles are at about 0.74.
Outline circleOutline(double r, int n = 32) {
    Outline o;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        o.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))});
    }
    return o;
}

// A rock inside its outline (held within 0.95 of the frame), lit from the upper left.
void paintRock(cairo_t* cr, const Outline& outline, Rgb base, double roughness, int craters,
               const Rgb* vein, Rng& rng) {
    cairo_save(cr);
    // This outer clip trims outlines that reach past 0.95, so the rock's fill cannot touch the
    // edge of its frame.
    circlePath(cr, 0, 0, 0.95);
    cairo_clip(cr);
    outlinePath(cr, outline);
    cairo_pattern_t* p = cairo_pattern_create_radial(-0.35, -0.35, 0.05, 0, 0, 1.1);
    const Rgb light = scale(base, 1.35), dark = scale(base, 0.4);
    cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 0.6, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // The preserved outline now becomes a second clip, which stops blotches, craters and veins at
    // the rock's edge. Clipping also empties the path, so the circles below start afresh.
    cairo_clip(cr);
    // Surface mottling.
    const int blotches = static_cast<int>(20 + 60 * roughness);
    // The count grows with roughness: 0.6 gives 56 blotches. Each takes four random values, three
    // for place and size and one for shade.
    for (int i = 0; i < blotches; ++i) {
        const double x = rng.range(-0.9, 0.9), y = rng.range(-0.9, 0.9), r = rng.range(0.03, 0.14);
        setColour(cr, scale(base, rng.range(0.6, 1.25)), 0.35);
        circlePath(cr, x, y, r);
        cairo_fill(cr);
    }
    for (int i = 0; i < craters; ++i) {
        const double x = rng.range(-0.65, 0.65), y = rng.range(-0.65, 0.65);
        const double r = rng.range(0.04, 0.16);
        setColour(cr, scale(base, 0.45), 0.8);
        circlePath(cr, x, y, r);
        cairo_fill(cr);
        setColour(cr, scale(base, 1.4), 0.6);
        cairo_set_line_width(cr, r * 0.25);
        // The bright rim goes from 36 to 198 degrees, passing through the side with larger y. Its
        // width is a quarter of the crater's radius, so a crater of 0.16 gets a rim of 0.04.
        cairo_arc(cr, x, y, r, 0.2 * M_PI, 1.1 * M_PI);
        cairo_stroke(cr);
    }
    // A null vein skips the streaks and crystals along with their 52 random draws, 40 for the
    // streaks and 12 for the crystals. Giving a rock a vein therefore changes the rocks painted
    // after it with the same generator.
    if (vein) {
        // Round caps and joins keep the random walk's sharp turns from showing spikes. They last
        // until the restore at the end of the function.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        for (int i = 0; i < 4; ++i) {
            double x = rng.range(-0.5, 0.5), y = rng.range(-0.5, 0.5);
            cairo_move_to(cr, x, y);
            for (int k = 0; k < 4; ++k) {
                // Each step moves at most 0.18 on either axis, so a streak ends no more than 0.72
                // from its start on each axis. The clip cuts whatever leaves the rock.
                x += rng.range(-0.18, 0.18);
                y += rng.range(-0.18, 0.18);
                cairo_line_to(cr, x, y);
            }
            stroke(cr, *vein, 0.05);
        }
        for (int i = 0; i < 6; ++i) {
            const double x = rng.range(-0.5, 0.5), y = rng.range(-0.5, 0.5);
            setColour(cr, mix(*vein, {1, 1, 1}, 0.4));
            cairo_move_to(cr, x, y - 0.08);
            cairo_line_to(cr, x + 0.05, y);
            cairo_line_to(cr, x, y + 0.08);
            cairo_line_to(cr, x - 0.05, y);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    }
    // The outline clip would hide the outer half of the edge line, and a clip can only be widened
    // by resetting it. The reset also drops the disc clip, so that one is set again before the
    // stroke.
    cairo_reset_clip(cr);
    circlePath(cr, 0, 0, 0.95);
    cairo_clip(cr);
    outlinePath(cr, outline);
    stroke(cr, scale(base, 0.3), 0.015);
    cairo_restore(cr);
}

void orb(Canvas& canvas, Rgb c, bool shield) {
    cairo_t* cr = canvas.cr;
    useUnitFrame(canvas);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    // From a white centre the glow passes through full colour at 0.3 of its radius and fades to
    // nothing at 0.9, so the filled circle shows no hard edge.
    cairo_pattern_add_color_stop_rgba(p, 0.3, c.r, c.g, c.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.7, c.r, c.g, c.b, 0.5);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    circlePath(cr, 0, 0, 0.9);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    circlePath(cr, 0, 0, 0.62);
    stroke(cr, mix(c, {1, 1, 1}, 0.5), 0.05);
    // Set after the ring, since stroke leaves its own colour behind. Both branches only build a
    // path, and the one fill at the end paints either emblem in this white.
    setColour(cr, {1, 1, 1}, 0.9);
    if (shield) {
        // Four curves, mirrored about x = 0, start and end at (0, -0.32), so the path needs no
        // closing line.
        cairo_move_to(cr, 0, -0.32);
        cairo_curve_to(cr, 0.2, -0.22, 0.28, -0.24, 0.3, -0.22);
        cairo_curve_to(cr, 0.3, 0.06, 0.18, 0.22, 0, 0.34);
        cairo_curve_to(cr, -0.18, 0.22, -0.3, 0.06, -0.3, -0.22);
        cairo_curve_to(cr, -0.28, -0.24, -0.2, -0.22, 0, -0.32);
    } else {
        for (int i = 0; i < 4; ++i) {
            // The wedges point along the diagonals, at 45, 135, 225 and 315 degrees, each from
            // radius 0.1 out to 0.34.
            const double a = M_PI / 2 * i + M_PI / 4;
            cairo_move_to(cr, 0.1 * std::cos(a), 0.1 * std::sin(a));
            cairo_line_to(cr, 0.34 * std::cos(a - 0.25), 0.34 * std::sin(a - 0.25));
            cairo_line_to(cr, 0.34 * std::cos(a + 0.25), 0.34 * std::sin(a + 0.25));
            cairo_close_path(cr);
        }
    }
    cairo_fill(cr);
}

void mine(Canvas& canvas, Rgb lamp) {
    cairo_t* cr = canvas.cr;
    useUnitFrame(canvas);
    for (int i = 0; i < 8; ++i) {
        const double a = M_PI / 4 * i;
        // Spikes start at radius 0.45, inside the 0.55 body drawn over them later, so their bases
        // are hidden and only the tips up to 0.82 stand out.
        cairo_move_to(cr, 0.45 * std::cos(a - 0.15), 0.45 * std::sin(a - 0.15));
        cairo_line_to(cr, 0.82 * std::cos(a), 0.82 * std::sin(a));
        cairo_line_to(cr, 0.45 * std::cos(a + 0.15), 0.45 * std::sin(a + 0.15));
        cairo_close_path(cr);
    }
    setColour(cr, {0.42, 0.45, 0.48});
    cairo_fill(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(-0.2, -0.2, 0.05, 0, 0, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.75, 0.78, 0.8);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.22, 0.24, 0.27);
    cairo_set_source(cr, p);
    circlePath(cr, 0, 0, 0.55);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    circlePath(cr, 0, 0, 0.36);
    stroke(cr, {0.15, 0.16, 0.18}, 0.04);
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 0.26);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.4, lamp.r, lamp.g, lamp.b, 1);
    // The glow still has alpha 0.2 at its rim, which leaves the lamp a visible edge against the
    // body.
    cairo_pattern_add_color_stop_rgba(glow, 1, lamp.r, lamp.g, lamp.b, 0.2);
    cairo_set_source(cr, glow);
    circlePath(cr, 0, 0, 0.26);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

// Both variants share the same body, frame and cross braces. The flag changes the body tone and
// the centre light and adds the two hazard strips.
void crate(Canvas& canvas, bool jettisoned) {
    cairo_t* cr = canvas.cr;
    useUnitFrame(canvas);
    const Rgb body = jettisoned ? Rgb{0.46, 0.44, 0.4} : Rgb{0.4, 0.48, 0.52};
    roundedRect(cr, -0.72, -0.6, 1.44, 1.2, 0.1);
    setColour(cr, body);
    cairo_fill_preserve(cr);
    stroke(cr, scale(body, 0.4), 0.05);
    roundedRect(cr, -0.6, -0.48, 1.2, 0.96, 0.06);
    stroke(cr, scale(body, 1.3), 0.04);
    cairo_move_to(cr, -0.6, -0.48);
    cairo_line_to(cr, 0.6, 0.48);
    cairo_move_to(cr, 0.6, -0.48);
    cairo_line_to(cr, -0.6, 0.48);
    stroke(cr, scale(body, 0.7), 0.06);
    if (jettisoned) {
        cairo_save(cr);
        roundedRect(cr, -0.72, -0.6, 1.44, 1.2, 0.1);
        // The clip follows the body's rounded corners, which the slanted stripes would otherwise
        // overrun.
        cairo_clip(cr);
        for (int i = -6; i < 6; ++i) {
            // Stripes are 0.12 wide at a pitch of 0.24 and lean by 0.12. The one at i = 0 starts
            // on the left edge at -0.72, and the one at i = 5 ends on the right edge at 0.72.
            cairo_move_to(cr, -0.72 + i * 0.24, -0.6);
            cairo_line_to(cr, -0.72 + i * 0.24 + 0.12, -0.6);
            cairo_line_to(cr, -0.72 + i * 0.24 + 0.24, -0.42);
            cairo_line_to(cr, -0.72 + i * 0.24 + 0.12, -0.42);
            cairo_close_path(cr);
            cairo_move_to(cr, -0.72 + i * 0.24, 0.42);
            cairo_line_to(cr, -0.72 + i * 0.24 + 0.12, 0.42);
            cairo_line_to(cr, -0.72 + i * 0.24 + 0.24, 0.6);
            cairo_line_to(cr, -0.72 + i * 0.24 + 0.12, 0.6);
            cairo_close_path(cr);
        }
        setColour(cr, {1.0, 0.55, 0.1});
        cairo_fill(cr);
        cairo_restore(cr);
    }
    setColour(cr, jettisoned ? Rgb{1.0, 0.55, 0.1} : Rgb{0.3, 0.95, 0.9});
    cairo_rectangle(cr, -0.1, -0.1, 0.2, 0.2);
    cairo_fill(cr);
}

// Piecewise-linear map of a scaffold piece: cell space [-1, 1] on each axis, split at the centre.
struct PieceMap {
    // Pixel positions of -1, 0 and 1 across (a) and down (b). The centre need not be halfway: with
    // 588, 914 and 1001, u = -0.5 maps to 751 and u = 0.5 to 957.5. Both halves give a1 at 0, so
    // the map has no jump.
    double a0, a1, a2, b0, b1, b2;
    double x(double u) const { return u < 0 ? a1 + (a1 - a0) * u : a1 + (a2 - a1) * u; }
    double y(double v) const { return v < 0 ? b1 + (b1 - b0) * v : b1 + (b2 - b1) * v; }
    // Maps both corners and takes the size from the results, because a width that spans the centre
    // stretches differently on each side. With the values above, -0.16 to 0.16 becomes 861.84 to
    // 927.92, about 66 pixels.
    void rect(cairo_t* cr, double u0, double v0, double u1, double v1) const {
        cairo_rectangle(cr, x(u0), y(v0), x(u1) - x(u0), y(v1) - y(v0));
    }
};

constexpr double kLinkHalf = 0.2;  // connector profile, shared by every piece

// links: bit 0 left, 1 right, 2 up, 3 down.
void scaffoldModule(cairo_t* cr, const PieceMap& m, int links, Rng& rng) {
    // Takes exactly five random values whatever the links are: one per deck plate and one for the
    // beacon. Changing a module's links therefore leaves the modules painted after it alone.
    const Rgb metal{0.58, 0.6, 0.62};
    const double core = 0.6;
    auto bar = [&](double u0, double v0, double u1, double v1) {
        m.rect(cr, u0, v0, u1, v1);
        setColour(cr, scale(metal, 0.85));
        cairo_fill(cr);
        // Edge rails.
        m.rect(cr, u0, v0, u1, v0 + (v1 - v0) * 0.15);
        m.rect(cr, u0, v1 - (v1 - v0) * 0.15, u1, v1);
        setColour(cr, scale(metal, 0.55));
        cairo_fill(cr);
    };
    // Each set bit adds one arm from the frame at 0.6 out to the cell's edge, so 1 | 8 gives a
    // left and a lower arm. The arms come first, and the frame is painted after them.
    if (links & 1) bar(-1, -kLinkHalf, -core, kLinkHalf);
    if (links & 2) bar(core, -kLinkHalf, 1, kLinkHalf);
    if (links & 4) bar(-kLinkHalf, -1, kLinkHalf, -core);
    if (links & 8) bar(-kLinkHalf, core, kLinkHalf, 1);
    // An open frame: outer beams, braces from the corners to a central node, deck plates.
    const double beam = 0.12;
    // The four beams overlap at the corners. They are filled as one path with the same winding, so
    // the overlaps stay solid.
    m.rect(cr, -core, -core, core, -core + beam);
    m.rect(cr, -core, core - beam, core, core);
    m.rect(cr, -core, -core, -core + beam, core);
    m.rect(cr, core - beam, -core, core, core);
    setColour(cr, metal);
    cairo_fill(cr);
    setColour(cr, scale(metal, 0.75));
    // The points are already mapped to pixels by m, so this width is in pixels and stays even
    // along a brace where the two axes are stretched differently.
    cairo_set_line_width(cr, 5);
    for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
            // Each brace stays inside one quarter, where the map is linear.
            cairo_move_to(cr, m.x(sx * (core - beam)), m.y(sy * (core - beam)));
            cairo_line_to(cr, m.x(0), m.y(0));
        }
    }
    cairo_stroke(cr);
    for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
            // Each quarter has an even chance of a plate if the unit values are evenly spread. The
            // value is used up in either case.
            if (rng.unit() < 0.5) continue;
            // Plates keep 0.08 from the centre lines and 0.04 from the beams, so they run from
            // 0.08 to 0.44 on either side and never cross the bend of the map.
            m.rect(cr, sx < 0 ? -core + beam + 0.04 : 0.08, sy < 0 ? -core + beam + 0.04 : 0.08,
                   sx < 0 ? -0.08 : core - beam - 0.04, sy < 0 ? -0.08 : core - beam - 0.04);
            setColour(cr, scale(metal, 0.6), 0.9);
            cairo_fill(cr);
        }
    }
    m.rect(cr, -0.16, -0.16, 0.16, 0.16);
    setColour(cr, scale(metal, 1.15));
    cairo_fill(cr);
    // Cyan running lights on the connectors, a red beacon on the core.
    setColour(cr, {0.2, 0.95, 0.85});
    for (int k = 0; k < 4; ++k) {
        if (!(links & (1 << k))) continue;
        // Odd bits lie on the positive side and even bits on the negative; the first two are
        // across, the last two up and down. Bit 2 thus puts its light at v = -0.78, halfway or so
        // along the upper arm.
        const double s = k % 2 ? 1 : -1;
        if (k < 2)
            m.rect(cr, s * 0.78 - 0.04, -0.04, s * 0.78 + 0.04, 0.04);
        else
            m.rect(cr, -0.04, s * 0.78 - 0.04, 0.04, s * 0.78 + 0.04);
    }
    cairo_fill(cr);
    const double bx = rng.unit() < 0.5 ? -0.4 : 0.4;
    m.rect(cr, bx - 0.06, -0.46, bx + 0.06, -0.34);
    setColour(cr, {1.0, 0.2, 0.15});
    cairo_fill(cr);
}

// The attachments are painted first so that the girder's rails and braces lie over them. Variant 0
// matches no branch and leaves a bare girder.
void scaffoldGirder(cairo_t* cr, const PieceMap& m, int variant) {
    // What hangs off the girder: nothing, pipes, solar wings or cargo pods.
    if (variant == 1) {
        m.rect(cr, -1, -kLinkHalf - 0.14, 1, -kLinkHalf - 0.06);
        m.rect(cr, -1, kLinkHalf + 0.06, 1, kLinkHalf + 0.14);
        setColour(cr, {0.62, 0.5, 0.36});
        cairo_fill(cr);
    } else if (variant == 2) {
        for (int i = 0; i < 4; ++i) {
            // Panels cover -0.95 to -0.55, -0.45 to -0.05, 0.05 to 0.45 and 0.55 to 0.95. None
            // crosses the centre, so each one lies in a single half of the map.
            const double u0 = -0.95 + 0.5 * i, u1 = u0 + 0.4;
            m.rect(cr, u0, -0.85, u1, -kLinkHalf - 0.05);
            m.rect(cr, u0, kLinkHalf + 0.05, u1, 0.85);
        }
        setColour(cr, {0.12, 0.2, 0.42});
        cairo_fill(cr);
    } else if (variant == 3) {
        for (int i = 0; i < 4; ++i) {
            const double u = -0.875 + 0.5 * i;
            m.rect(cr, u - 0.09, -0.6, u + 0.09, 0.6);
        }
        setColour(cr, {0.5, 0.47, 0.42});
        cairo_fill(cr);
    }
    const Rgb metal{0.55, 0.57, 0.6};
    m.rect(cr, -1, -kLinkHalf, 1, -kLinkHalf + 0.08);
    m.rect(cr, -1, kLinkHalf - 0.08, 1, kLinkHalf);
    setColour(cr, metal);
    cairo_fill(cr);
    setColour(cr, scale(metal, 0.75));
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 8; ++i) {
        const double u0 = -1 + 0.25 * i, u1 = u0 + 0.25;
        if (u0 < 0 && u1 > 0) continue;
        // Even steps go from the larger v to the smaller and odd steps go back, so each brace
        // begins where the last one ended and they form one zigzag.
        cairo_move_to(cr, m.x(u0), m.y(i % 2 ? -kLinkHalf : kLinkHalf));
        cairo_line_to(cr, m.x(u1), m.y(i % 2 ? kLinkHalf : -kLinkHalf));
    }
    cairo_stroke(cr);
    for (int i = 0; i <= 8; ++i) {
        // The posts stand on the zigzag's joints, nine posts for eight bays.
        const double u = -1 + 0.25 * i;
        m.rect(cr, u - 0.012, -kLinkHalf, u + 0.012, kLinkHalf);
    }
    setColour(cr, scale(metal, 0.6));
    cairo_fill(cr);
    setColour(cr, {0.3, 1.0, 0.5});
    for (int i = 0; i < 4; ++i)
        m.rect(cr, -0.875 + 0.5 * i - 0.02, -0.04, -0.875 + 0.5 * i + 0.02, 0.04);
    cairo_fill(cr);
}

void scaffoldModules(Canvas& canvas, Rng& rng) {
    cairo_t* cr = canvas.cr;
    struct Tile {
        // Same order as PieceMap: three pixel positions across, then three down. links is the mask
        // scaffoldModule reads.
        double a0, a1, a2, b0, b1, b2;
        int links;
    };
    // Pixel positions in the atlas, which do not follow the asset's size: the canvas must reach at
    // least 1527 across and 993 down. 15 is a crossing with all four arms, and 0 is a piece with
    // none.
    static constexpr Tile kTiles[6] = {
        {10, 291, 573, 91, 240, 389, 1 | 2},         {588, 914, 1001, 89, 175, 478, 1 | 8},
        {1028, 1277, 1527, 91, 175, 479, 1 | 2 | 8}, {12, 263, 513, 484, 740, 993, 15},
        {525, 790, 1052, 622, 765, 909, 1},          {1091, 1304, 1517, 521, 731, 941, 0}};
    for (const Tile& t : kTiles)
        scaffoldModule(cr, {t.a0, t.a1, t.a2, t.b0, t.b1, t.b2}, t.links, rng);
}

void scaffoldEquipment(Canvas& canvas) {
    // Girders 0-3, one per row as the atlas lists them.
    cairo_t* cr = canvas.cr;
    // Top, middle and bottom pixel of each girder. The row number is also the variant passed to
    // scaffoldGirder, so reordering rows changes which attachment is found at which place.
    static constexpr double kRows[4][3] = {
        {62, 187, 312}, {347, 477, 607}, {646, 772, 897}, {931, 1060, 1188}};
    for (int i = 0; i < 4; ++i) {
        scaffoldGirder(cr, {1, 626, 1252, kRows[i][0], kRows[i][1], kRows[i][2]}, i);
    }
}

// Sets the centred frame itself and uses a 32-sided outline. A caller that needs to shift the
// frame first, as the turret base does, calls paintStation directly.
void station(Canvas& canvas, Rgb metal, Rgb accent, int spokes, double radius, Rng& rng,
             StationExtra extra = StationExtra::None) {
    useUnitFrame(canvas);
    paintStation(canvas.cr, circleOutline(radius), metal, accent, spokes, rng, extra);
}

}  // namespace

// Sets each pixel of the canvas to an opaque colour, so it must run before anything drawn on top.
// It builds four noise layers for the clouds and a fifth that brings in the second tint.
void paintNebula(Canvas& canvas, Rgb hue, Rng& rng) {
    const int w = canvas.width, h = canvas.height;
    // Elements of a braced list are built left to right, so the layers take their random values in
    // this order.
    NoiseLayer layers[5] = {
        {512, w, h, rng}, {256, w, h, rng}, {128, w, h, rng}, {64, w, h, rng}, {192, w, h, rng}};
    // Bright layer colours (the grey of anchor) would lift the haze out of the dark range.
    const double hueLum = 0.2126 * hue.r + 0.7152 * hue.g + 0.0722 * hue.b;
    // Hues with a luminance above 0.5 are scaled down to 0.5 and darker ones stay as they are:
    // white is halved, while 0.25 keeps a factor of 1. The floor of 1e-3 avoids a division by zero
    // for black.
    hue = scale(hue, std::min(1.0, 0.5 / std::max(hueLum, 1e-3)));
    const Rgb second = mix(hue, {0.3, 0.35, 0.6}, 0.5);
    // Cairo needs a flush before its pixels are touched directly and a mark_dirty afterwards;
    // otherwise pending drawing or cached contents may disagree with the memory.
    cairo_surface_flush(canvas.surface);
    unsigned char* data = cairo_image_surface_get_data(canvas.surface);
    // The stride is in bytes and may be longer than the visible row, so rows are found from it and
    // not from the width.
    const int stride = cairo_image_surface_get_stride(canvas.surface);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            // The weights add up to 1, and the coarsest lattice counts most: it sets the large
            // shapes and the finer ones fray their edges.
            const float n = 0.45f * layers[0].at(x, y) + 0.28f * layers[1].at(x, y) +
                            0.17f * layers[2].at(x, y) + 0.1f * layers[3].at(x, y);
            // Noise of 0.3 or less gives no cloud, and full cloud is reached at about 0.86. A
            // value of 0.5 gives 0.36.
            const float cloud = std::clamp((n - 0.3f) * 1.8f, 0.0f, 1.0f);
            const float band = layers[4].at(x, y);
            // Squaring the cloud keeps thin haze dark: 0.36 gives a factor of about 0.054, while
            // full cloud gives 0.28. The 0.02 leaves a trace of the hue even in empty sky.
            const double k = 0.02 + 0.26 * cloud * cloud;
            const double k2 = 0.08 * band * cloud;
            const double r = 0.01 + hue.r * k + second.r * k2;
            const double g = 0.012 + hue.g * k + second.g * k2;
            const double b = 0.025 + hue.b * k + second.b * k2;
            auto q = [](double v) {
                // Clamping keeps a channel from spilling into its neighbour when shifted, and the
                // added 0.5 rounds to the nearest step: 0.5 becomes 128.
                return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5);
            };
            // Cairo's 32-bit pixels are native words with alpha on top, then red, green and blue.
            // With alpha full, the premultiplied colour is the colour itself.
            row[x] = 0xFF000000u | (q(r) << 16) | (q(g) << 8) | q(b);
        }
    }
    cairo_surface_mark_dirty(canvas.surface);
}

Image paintBackground(const AssetSpec& asset) {
    Canvas canvas(asset.width, asset.height);
    Rng rng = rngFor(asset.path);
    paintNebula(canvas, layerColour(asset.a), rng);
    return finishOpaque(canvas);
}

// Fills a 4 by 4 sheet in which asset.a is the sheet number. The cell size comes from the width
// alone, so the rows fit only if the canvas is square.
Image paintAsteroidSheet(const AssetSpec& asset) {
    const auto& kVeins = kResourceColours;
    const int sheet = asset.a;
    Canvas canvas(asset.width, asset.height);
    cairo_t* cr = canvas.cr;
    Rng rng = rngFor(asset.path);
    const double cell = asset.width / 4.0;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Shapes 0 and 1 are used by the debris and wreckage singles, hence the 2 added below.
            // Sheet 1, row 2, column 3 gives c = 27 and shape 29.
            const int c = sheet * 16 + row * 4 + col;
            // Each cell starts from a clean transform; without the reset the moves and scales of
            // earlier cells would pile up.
            cairo_identity_matrix(cr);
            cairo_translate(cr, (col + 0.5) * cell, (row + 0.5) * cell);
            cairo_scale(cr, cell / 2, cell / 2);
            // The top row holds the ore rocks: a slight tint of the column's resource colour here
            // and veins of it below. Rows 1 to 3 are plain rock at 0.9, 0.8 and 0.7 brightness.
            const Rgb base = row == 0 ? mix({0.42, 0.4, 0.38}, kVeins[col], 0.12)
                                      : scale({0.5, 0.47, 0.44}, 1.0 - 0.1 * row);
            // Lower rows are rougher, from 0.3 to 0.9, and have more craters; later sheets add two
            // more craters each. Sheet 1, row 2 gives nine.
            paintRock(cr, outlineOf(obstacleShape(2 + c)), base, 0.3 + 0.2 * row,
                      3 + 2 * sheet + row * 2, row == 0 ? &kVeins[col] : nullptr, rng);
        }
    }
    return finishSprite(canvas);
}

// asset.a must hold a Single value. Only the deep space picture returns early as opaque; the
// others break and are finished as sprites, and a value with no case is finished with nothing
// painted.
Image paintWorldSingle(const AssetSpec& asset) {
    Canvas canvas(asset.width, asset.height);
    cairo_t* cr = canvas.cr;
    Rng rng = rngFor(asset.path);
    const Rgb steel{0.58, 0.6, 0.64};
    switch (static_cast<Single>(asset.a)) {
        case Single::DeepSpace:
            paintNebula(canvas, layerColour(6), rng);
            return finishOpaque(canvas);
        case Single::ScaffoldModules:
            scaffoldModules(canvas, rng);
            break;
        case Single::ScaffoldEquipment:
            scaffoldEquipment(canvas);
            break;
        case Single::StationDebris:
            useUnitFrame(canvas);
            paintRock(cr, outlineOf(obstacleShape(0)), {0.45, 0.44, 0.42}, 0.6, 2, nullptr, rng);
            break;
        case Single::AlienWreckage: {
            useUnitFrame(canvas);
            const Rgb vein{0.5, 1.0, 0.6};
            // No craters, only veins. The pointer is to a local, which is enough because paintRock
            // reads it during the call.
            paintRock(cr, outlineOf(obstacleShape(1)), {0.32, 0.22, 0.38}, 0.4, 0, &vein, rng);
            break;
        }
        case Single::ShieldOrb:
            orb(canvas, {0.1, 0.75, 1.0}, true);
            break;
        case Single::WeaponOrb:
            orb(canvas, {1.0, 0.75, 0.12}, false);
            break;
        case Single::SeekerMissile: {
            cairo_translate(cr, canvas.width / 2.0, canvas.height / 2.0);
            // A 256 by 128 canvas gives 64 on both axes, so shapes are not stretched. y spans -1
            // to 1.
            cairo_scale(cr, canvas.width / 4.0, canvas.height / 2.0);
            // x spans -2..2 here: the 2:1 missile body, drawn 2:1 whatever the texels.
            setColour(cr, {1.0, 0.6, 0.2});
            cairo_move_to(cr, -1.4, -0.25);
            cairo_line_to(cr, -1.85, 0);
            cairo_line_to(cr, -1.4, 0.25);
            cairo_fill(cr);
            setColour(cr, {0.45, 0.48, 0.52});
            // The fins are painted before the body, so their roots along y = -0.3 and 0.3 meet its
            // edge cleanly.
            cairo_move_to(cr, -1.45, -0.3);
            cairo_line_to(cr, -0.9, -0.3);
            cairo_line_to(cr, -1.5, -0.85);
            cairo_close_path(cr);
            cairo_move_to(cr, -1.45, 0.3);
            cairo_line_to(cr, -0.9, 0.3);
            cairo_line_to(cr, -1.5, 0.85);
            cairo_close_path(cr);
            cairo_fill(cr);
            roundedRect(cr, -1.5, -0.3, 2.5, 0.6, 0.12);
            setColour(cr, {0.82, 0.84, 0.86});
            cairo_fill(cr);
            setColour(cr, {0.95, 0.3, 0.25});
            // The nose starts at 0.95, just before the body ends at 1.0, and so overlaps its
            // rounded end. The stripe that follows reuses the same red.
            cairo_move_to(cr, 0.95, -0.3);
            cairo_line_to(cr, 1.75, 0);
            cairo_line_to(cr, 0.95, 0.3);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_rectangle(cr, -0.3, -0.3, 0.15, 0.6);
            cairo_fill(cr);
            break;
        }
        case Single::MineGreen:
            mine(canvas, {0.25, 1.0, 0.35});
            break;
        case Single::MineRed:
            mine(canvas, {1.0, 0.2, 0.15});
            break;
        case Single::UpgradeDock:
            station(canvas, steel, {0.3, 1.0, 0.6}, 4, 0.86, rng, StationExtra::DockingArms);
            break;
        case Single::Starbase:
            station(canvas, steel, {0.3, 0.75, 1.0}, 6, 0.86, rng, StationExtra::Containers);
            break;
        case Single::Nexus: {
            station(canvas, {0.66, 0.68, 0.72}, {0.9, 0.9, 0.95}, 12, 0.86, rng,
                    StationExtra::Beacons);
            // Bright neutral core, exactly centred, and the ring at the Nexus radius.
            cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 0.21);
            // Painted over the finished station in the frame that station() left in force. The
            // last stop is opaque, so the core hides whatever lies below it.
            cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
            cairo_pattern_add_color_stop_rgb(p, 0.7, 0.85, 0.88, 0.92);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.5, 0.52, 0.56);
            cairo_set_source(cr, p);
            circlePath(cr, 0, 0, 0.21);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            circlePath(cr, 0, 0, 0.317);
            stroke(cr, {0.8, 0.85, 0.9}, 0.012);
            break;
        }
        case Single::LootContainer:
            crate(canvas, false);
            break;
        case Single::JettisonContainer:
            crate(canvas, true);
            break;
        case Single::QirksOrbital:
            station(canvas, {0.5, 0.45, 0.55}, {1.0, 0.3, 0.8}, 10, 0.86, rng,
                    StationExtra::Beacons);
            break;
        case Single::Outpost:
            station(canvas, steel, {1.0, 0.75, 0.2}, 4, 0.86, rng, StationExtra::DockingArms);
            break;
        case Single::MiningDepot:
            station(canvas, {0.65, 0.58, 0.42}, {1.0, 0.55, 0.15}, 5, 0.86, rng,
                    StationExtra::Tanks);
            break;
        case Single::TrainingStation:
            station(canvas, steel, {0.25, 0.95, 0.45}, 6, 0.86, rng, StationExtra::HexCore);
            break;
        case Single::TurretBase: {
            useUnitFrame(canvas);
            // The move comes after the unit frame is set, so it is a share of the frame, not
            // pixels. The base is an octagon, since eight points are asked for.
            cairo_translate(cr, 0, -0.044);
            paintStation(cr, circleOutline(0.8, 8), steel, {1.0, 0.3, 0.2}, 4, rng);
            break;
        }
        case Single::TurretArm: {
            useUnitFrame(canvas);
            cairo_translate(cr, -0.22, 0.024);  // the pivot
            // Twin barrels toward +u, ending just inside the right edge.
            for (int side : {-1, 1}) {
                // Measured from the pivot, the frame's right edge is at 1.22. The barrels end at
                // 1.14 and their muzzles at 1.16, so both stay inside.
                const double y = side * 0.075;
                cairo_pattern_t* p = cairo_pattern_create_linear(0, y - 0.04, 0, y + 0.04);
                cairo_pattern_add_color_stop_rgb(p, 0, 0.25, 0.26, 0.28);
                cairo_pattern_add_color_stop_rgb(p, 0.4, 0.62, 0.64, 0.68);
                cairo_pattern_add_color_stop_rgb(p, 1, 0.2, 0.21, 0.23);
                cairo_set_source(cr, p);
                cairo_rectangle(cr, 0.1, y - 0.04, 1.04, 0.08);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
                for (int k = 0; k < 3; ++k) {
                    // The bands are 0.1 tall on a barrel of 0.08, so they stand out by 0.01 on
                    // each side.
                    cairo_rectangle(cr, 0.45 + 0.2 * k, y - 0.05, 0.04, 0.1);
                }
                setColour(cr, scale(steel, 0.45));
                cairo_fill(cr);
                cairo_rectangle(cr, 1.06, y - 0.055, 0.1, 0.11);
                setColour(cr, {1.0, 0.35, 0.2});
                cairo_fill(cr);
            }
            // Housing with vents, and the pivot cap.
            roundedRect(cr, -0.7, -0.24, 0.92, 0.48, 0.08);
            // The housing comes after the barrels because it covers their roots: they start at 0.1
            // and it ends at 0.22. Its path was laid before the gradient, which leaves the path
            // untouched.
            cairo_pattern_t* body = cairo_pattern_create_linear(0, -0.24, 0, 0.24);
            cairo_pattern_add_color_stop_rgb(body, 0, 0.72, 0.74, 0.78);
            cairo_pattern_add_color_stop_rgb(body, 1, 0.34, 0.36, 0.4);
            cairo_set_source(cr, body);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(body);
            stroke(cr, scale(steel, 0.35), 0.02);
            for (int k = 0; k < 5; ++k) {
                cairo_move_to(cr, -0.62 + 0.06 * k, -0.16);
                cairo_line_to(cr, -0.62 + 0.06 * k, 0.16);
            }
            stroke(cr, scale(steel, 0.3), 0.022);
            // Painted last and centred on the shifted origin, so the cap marks the exact point the
            // arm is laid out around.
            circlePath(cr, 0, 0, 0.15);
            setColour(cr, scale(steel, 1.15));
            cairo_fill_preserve(cr);
            stroke(cr, {1.0, 0.35, 0.2}, 0.025);
            break;
        }
        case Single::BreakersYard:
            station(canvas, {0.5, 0.46, 0.4}, {1.0, 0.6, 0.2}, 3, 0.86, rng, StationExtra::Wrecks);
            break;
        case Single::DeadRelay:
            station(canvas, {0.4, 0.4, 0.42}, {0.5, 0.5, 0.55}, 3, 0.8, rng, StationExtra::BigDish);
            break;
        default:
            break;
    }
    return finishSprite(canvas);
}

}  // namespace halcyra::assetgen
