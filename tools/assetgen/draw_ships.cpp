/*
 * Paints the ship and station sprites with cairo: warships, raiders, faction craft, stations and
 * ships assembled from parts. The entry points that return an Image create a canvas, take a random
 * generator keyed by a name or asset path, set a coordinate frame, choose colours and a shape,
 * paint, and hand the canvas to finishSprite. Most go through paintHull or paintStation, which
 * place details as fractions of the outline's bounding box, so one routine fits outlines of
 * differing proportions. The frame has to be set before painting, with hulls lying along x and the
 * nose toward +x. Random values come from one shared sequence, so adding or reordering a draw
 * changes the details that follow it.
 */
#include <algorithm>
#include <cmath>

#include "rules/ship_classes.h"
#include "tools/assetgen/painters.h"
#include "tools/assetgen/palette.h"

namespace halcyra::assetgen {

namespace {

// Axis-aligned bounding box in the outline's own units. Length is measured along x, the
// tail-to-nose axis, and width along y, so minX is the tail and maxX the nose.
struct Extents {
    double minX, maxX, minY, maxY;
    double length() const { return maxX - minX; }
    double width() const { return maxY - minY; }
};

// Starts from an inverted box so that the first point replaces all four limits. An empty outline
// leaves it inverted, with a length of -2e9, so callers need to pass at least one point.
Extents extentsOf(const Outline& outline) {
    Extents e{1e9, -1e9, 1e9, -1e9};
    for (const OutlinePoint& p : outline) {
        e.minX = std::min(e.minX, double(p.x));
        e.maxX = std::max(e.maxX, double(p.x));
        e.minY = std::min(e.minY, double(p.y));
        e.maxY = std::max(e.maxY, double(p.y));
    }
    return e;
}

// Sets a gradient across the hull as the current source but paints nothing and leaves the current
// path alone, so callers build the path first and fill afterwards. Both edges are dark, with a
// narrow step from light to base near the middle: for y0 = -0.5 and y1 = 0.5 the light stop sits
// at -0.05 and the base colour at 0.05.
void fillWithGradient(cairo_t* cr, double y0, double y1, Rgb base) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    const Rgb dark = scale(base, 0.55), light = scale(base, 1.18);
    cairo_pattern_add_color_stop_rgb(p, 0, dark.r, dark.g, dark.b);
    cairo_pattern_add_color_stop_rgb(p, 0.45, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 0.55, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    // The context holds its own reference to the source, so releasing ours here leaves the
    // gradient usable for the caller's fill.
    cairo_pattern_destroy(p);
}

// Symmetric pairs of small plates inside the hull.
void greebles(cairo_t* cr, const Extents& e, Rgb metal, Rng& rng, int count) {
    const double L = e.length(), W = e.width();
    // The five random values are drawn once per pair, outside the side loop, which is what makes
    // the two plates identical mirror images. Offsets are measured from y = 0, so the symmetry
    // matches the hull when the outline is centred on the x axis.
    for (int i = 0; i < count; ++i) {
        const double x = e.minX + rng.range(0.12, 0.7) * L;
        const double y = rng.range(0.05, 0.3) * W;
        const double w = rng.range(0.03, 0.09) * L, h = rng.range(0.04, 0.1) * W;
        // Half of the pairs on average come out darker than the hull and half lighter, so they
        // read as both recesses and raised plates.
        const Rgb c = scale(metal, rng.unit() < 0.5 ? 0.72 : 1.22);
        for (int side : {-1, 1}) {
            setColour(cr, c, 0.9);
            cairo_rectangle(cr, x, side * y - h / 2, w, h);
            cairo_fill(cr);
        }
    }
}

// Paints yellow and black slanted stripes in a rectangle. It needs x1 greater than x0, because a
// third of the width is the loop step and a zero step would never end the loop.
void hazardBand(cairo_t* cr, double x0, double x1, double y0, double y1) {
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    // Clipping intersects with the clip already in force, so the band stays inside both its
    // rectangle and the hull. The restore at the end brings the hull clip back.
    cairo_clip(cr);
    setColour(cr, {0.95, 0.75, 0.1});
    cairo_paint(cr);
    setColour(cr, {0.08, 0.08, 0.08});
    const double step = (x1 - x0) / 3;
    // Stripes lean toward +x by the band's full height, so the loop starts that far to the left;
    // otherwise the corner at x0, y0 would stay plain yellow. With x0 = 0 and a height of 1, the
    // stripe starting at x = -1 on the y1 edge arrives at x = 0 on the y0 edge.
    for (double x = x0 - (y1 - y0); x < x1; x += step) {
        cairo_move_to(cr, x, y1);
        cairo_line_to(cr, x + step / 2, y1);
        cairo_line_to(cr, x + step / 2 + (y1 - y0), y0);
        cairo_line_to(cr, x + (y1 - y0), y0);
        cairo_close_path(cr);
    }
    // The stripes gather in one path and are filled together. Each is half a step wide, so black
    // and yellow get equal width.
    cairo_fill(cr);
    cairo_restore(cr);
}

// Role equipment, drawn inside the hull's clip.
void paintDetail(cairo_t* cr, const Extents& e, const HullStyle& style, Rng& rng) {
    const double L = e.length(), W = e.width(), cy = (e.minY + e.maxY) / 2;
    // Same formula as in paintHull, so the equipment's line weights match the hull's seams and
    // rim.
    const double line = std::max(L, W) * 0.012;
    // Of these cases, Worn and Scrap alone take values from the generator; the others leave its
    // sequence where it was.
    switch (style.detail) {
        case HullDetail::Plain:
            break;
        case HullDetail::Guns:
            for (int side : {-1, 1}) {
                // The length term keeps barrels visible on slender hulls: with L = 2 and W = 0.6
                // the width gives 0.03, the length gives 0.04, and 0.04 is used.
                const double y = cy + side * 0.2 * W, h = std::max(0.05 * W, 0.02 * L);
                setColour(cr, scale(style.metal, 0.3));
                cairo_rectangle(cr, e.minX + 0.55 * L, y - h / 2, 0.4 * L, h);
                cairo_fill(cr);
                setColour(cr, style.accent);
                // The accent collar covers 0.90 to 0.94 of the length, so 0.01 L of dark barrel
                // still shows as the muzzle beyond it.
                cairo_rectangle(cr, e.minX + 0.9 * L, y - h / 2, 0.04 * L, h);
                cairo_fill(cr);
            }
            break;
        case HullDetail::Mining: {
            // The band is given the full height of the box and relies on the hull clip to trim it
            // to the silhouette.
            hazardBand(cr, e.maxX - 0.2 * L, e.maxX - 0.12 * L, e.minY, e.maxY);
            // Ore hatches in a grid amidships.
            const int cols = 3, rows = 2;
            for (int i = 0; i < cols; ++i) {
                for (int j = 0; j < rows; ++j) {
                    const double w = 0.09 * L, h = 0.16 * W;
                    // Hatches are 0.09 L long at a pitch of 0.11 L, leaving gaps of 0.02 L. The
                    // rows are centred 0.1 W either side of the axis and are 0.16 W high, so a
                    // 0.04 W strip stays clear for the spine line.
                    const double x = e.minX + (0.3 + 0.11 * i) * L,
                                 y = cy + (j - 0.5) * 0.2 * W - h / 2;
                    setColour(cr, scale(style.metal, 0.55));
                    cairo_rectangle(cr, x, y, w, h);
                    cairo_fill(cr);
                    setColour(cr, scale(style.metal, 0.35));
                    cairo_set_line_width(cr, line * 0.5);
                    cairo_move_to(cr, x, y + h / 2);
                    cairo_line_to(cr, x + w, y + h / 2);
                    cairo_stroke(cr);
                }
            }
            break;
        }
        case HullDetail::MissileBays:
            // Rows of launch hatches, lit in the emissive marking colour.
            for (int side : {-1, 1}) {
                for (int i = 0; i < 5; ++i) {
                    // The five hatches start at 0.30, 0.39, 0.48, 0.57 and 0.66 of the length.
                    // Each is 0.06 L long, so 0.03 L of hull separates neighbours.
                    const double x = e.minX + (0.3 + 0.09 * i) * L, y = cy + side * 0.28 * W;
                    setColour(cr, scale(style.metal, 0.35));
                    cairo_rectangle(cr, x, y - 0.05 * W, 0.06 * L, 0.1 * W);
                    cairo_fill(cr);
                    setColour(cr, {0.6, 0.08, 0.12});
                    // Inset by 0.012 L at both ends and 0.02 W at both sides, so the dark
                    // rectangle underneath remains as a frame.
                    cairo_rectangle(cr, x + 0.012 * L, y - 0.03 * W, 0.036 * L, 0.06 * W);
                    cairo_fill(cr);
                }
            }
            break;
        case HullDetail::Worn:
        case HullDetail::Scrap:
            // Worn and Scrap share the loop but not the number of draws: both take x, y and size,
            // and Scrap takes a fourth value for the patch colour. Centres reach 0.45 W from the
            // axis, so marks can cross the edge and are cut by the hull clip.
            for (int i = 0; i < 14; ++i) {
                const double x = e.minX + rng.range(0.05, 0.95) * L,
                             y = cy + rng.range(-0.45, 0.45) * W;
                // Based on the smaller dimension so that marks suit long and squat hulls alike.
                // With L = 2 and W = 1 the radius runs from 0.04 to 0.14.
                const double r = rng.range(0.02, 0.07) * std::min(L, W) * 2;
                if (style.detail == HullDetail::Worn)
                    setColour(cr, {0.45, 0.28, 0.15}, 0.45);
                else {
                    // Patched with whatever plate was at hand: rust, bare grey, old paint.
                    static constexpr Rgb kPatches[4] = {{0.55, 0.3, 0.15},
                                                        {0.46, 0.46, 0.46},
                                                        {0.42, 0.44, 0.3},
                                                        {0.26, 0.23, 0.21}};
                    setColour(cr, mix(style.metal, kPatches[rng.below(4)], 0.65));
                }
                if (style.detail == HullDetail::Worn) {
                    circlePath(cr, x, y, r);
                } else {
                    // Scrap plates are rectangles 2r long and 1.2r high, centred on the same point
                    // a stain would use.
                    cairo_rectangle(cr, x - r, y - r * 0.6, 2 * r, 1.2 * r);
                }
                cairo_fill(cr);
            }
            break;
        case HullDetail::Cargo:
            for (int i = 0; i < 4; ++i) {
                for (int side : {-1, 1}) {
                    // Boxes are 0.11 L long at a pitch of 0.13 L. Each row covers 0.04 W to 0.30 W
                    // from the axis, which leaves a 0.08 W channel along the spine.
                    const double x = e.minX + (0.2 + 0.13 * i) * L, y = cy + side * 0.17 * W;
                    const Rgb box =
                        i % 2 ? mix(style.metal, style.accent, 0.4) : scale(style.metal, 0.75);
                    setColour(cr, box);
                    cairo_rectangle(cr, x, y - 0.13 * W, 0.11 * L, 0.26 * W);
                    // The path is kept so that the same rectangle can be stroked as the box's dark
                    // edge.
                    cairo_fill_preserve(cr);
                    setColour(cr, scale(style.metal, 0.35));
                    cairo_set_line_width(cr, line * 0.6);
                    cairo_stroke(cr);
                }
            }
            break;
        case HullDetail::SensorEye: {
            // Limiting the radius by both dimensions keeps the eye a true circle that fits wide
            // and narrow hulls: L = 2 and W = 1 give 0.18, taken from the width.
            const double x = e.maxX - 0.3 * L, r = std::min(0.18 * W, 0.12 * L);
            cairo_pattern_t* p = cairo_pattern_create_radial(x, cy, 0, x, cy, r);
            cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
            cairo_pattern_add_color_stop_rgb(p, 0.35, style.accent.r, style.accent.g,
                                             style.accent.b);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.05, 0.05, 0.08);
            cairo_set_source(cr, p);
            circlePath(cr, x, cy, r);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            break;
        }
    }
}

// Each faction marks its hulls its own way, so its ships read as one fleet at a glance.
void paintFactionMarkings(cairo_t* cr, const Extents& e, int faction, Rgb accent) {
    const double L = e.length(), W = e.width(), cy = (e.minY + e.maxY) / 2;
    const double line = std::max(L, W) * 0.012;
    // The save and restore pair keeps the round line cap set here from reaching the chevrons and
    // outline that paintHull strokes later.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (faction) {
        case 0:  // anchor: heavy armour bands along the flanks
            setColour(cr, scale(accent, 0.75), 0.6);
            for (int side : {-1, 1}) {
                // Each band covers 0.25 W to 0.35 W from the axis. Both go into one fill, so they
                // share the same translucent tone.
                cairo_rectangle(cr, e.minX + 0.1 * L, cy + side * 0.3 * W - 0.05 * W, 0.75 * L,
                                0.1 * W);
            }
            cairo_fill(cr);
            break;
        case 1:  // vigil: fine filigree lines converging on the nose
            setColour(cr, accent, 0.8);
            cairo_set_line_width(cr, line * 0.6);
            for (int side : {-1, 1}) {
                for (int k = 1; k <= 3; ++k) {
                    cairo_move_to(cr, e.minX + 0.15 * L, cy + side * 0.12 * k * W);
                    // The curves start 0.12, 0.24 and 0.36 W from the axis on each side, are
                    // squeezed to a third of that by the second control point, and all end at one
                    // point just behind the nose. Being stroked as one path, the translucent lines
                    // don't grow denser where they meet.
                    cairo_curve_to(cr, e.minX + 0.5 * L, cy + side * 0.12 * k * W, e.maxX - 0.3 * L,
                                   cy + side * 0.04 * k * W, e.maxX - 0.05 * L, cy);
                }
            }
            cairo_stroke(cr);
            break;
        case 2:  // ember: furnace bands across the hull
            for (int k = 0; k < 3; ++k) {
                setColour(cr, mix(accent, {1.0, 0.5, 0.2}, 0.4 + 0.2 * k), 0.5);
                cairo_rectangle(cr, e.minX + (0.55 + 0.07 * k) * L, e.minY, 0.025 * L, W);
            }
            cairo_fill(cr);
            break;
        case 3:  // drift: rows of running lights
            setColour(cr, mix(accent, {1, 1, 1}, 0.4));
            for (int side : {-1, 1}) {
                for (int k = 0; k < 6; ++k) {
                    circlePath(cr, e.minX + (0.15 + 0.1 * k) * L, cy + side * 0.24 * W, line * 0.9);
                }
            }
            cairo_fill(cr);
            break;
        case 4:  // chorus: resonance arcs around the spine
            setColour(cr, accent, 0.7);
            cairo_set_line_width(cr, line * 0.8);
            for (int k = 1; k <= 3; ++k) {
                cairo_save(cr);
                cairo_translate(cr, e.minX + 0.45 * L, cy);
                // The unit arc is stretched to radii of 0.1 L and 0.12 W times k, so the outermost
                // one reaches 0.45 L + 0.3 L along the hull. It spans 1.2 radians either side of
                // +x, bulging toward the nose.
                cairo_scale(cr, 0.1 * k * L, 0.12 * k * W);
                cairo_arc(cr, 0, 0, 1, -1.2, 1.2);
                // Restoring before the stroke matters: the path keeps its stretched shape, while
                // the pen goes back to the unscaled frame and draws a line of even width.
                cairo_restore(cr);
                cairo_stroke(cr);
            }
            break;
        // Any faction number from 5 up lands here, since paintHull doesn't call this function for
        // negative values.
        default:  // null_reach: sharp diagonal slashes
            setColour(cr, scale(accent, 0.85), 0.75);
            for (int side : {-1, 1}) {
                for (int k = 0; k < 2; ++k) {
                    // Each slash is a parallelogram 0.05 L wide that falls back 0.1 L toward the
                    // tail between 0.15 W and 0.48 W from the axis. The second one sits 0.1 L
                    // further forward.
                    const double x = e.minX + (0.5 + 0.1 * k) * L;
                    cairo_move_to(cr, x, cy + side * 0.15 * W);
                    cairo_line_to(cr, x + 0.05 * L, cy + side * 0.15 * W);
                    cairo_line_to(cr, x - 0.05 * L, cy + side * 0.48 * W);
                    cairo_line_to(cr, x - 0.1 * L, cy + side * 0.48 * W);
                    cairo_close_path(cr);
                }
            }
            cairo_fill(cr);
            break;
    }
    cairo_restore(cr);
}

// Chooses colours, stripe count and equipment for a class number. The colour chain and the detail
// tests below use the same class ranges and need to change together. Fields not assigned here keep
// the values HullStyle starts with, and class numbers outside 9 to 21 get the pale blue-grey
// palette of the final branch.
HullStyle classStyle(int hullClass) {
    HullStyle s{};
    s.glass = {0.25, 0.7, 0.95};
    s.flame = {1.0, 0.6, 0.22};
    if (hullClass >= 9 && hullClass <= 13) {
        s.metal = {0.46, 0.48, 0.52};
        s.accent = {0.95, 0.34, 0.26};
    } else if (hullClass >= 14 && hullClass <= 18) {
        s.metal = {0.70, 0.62, 0.42};
        s.accent = {1.0, 0.56, 0.16};
    } else if (hullClass == 19) {
        // Grey that leans green, so the glow pulse only dims it; markings in deep magenta.
        s.metal = {0.50, 0.54, 0.51};
        s.accent = {0.62, 0.10, 0.36};
        s.glass = {0.55, 0.12, 0.50};
        s.flame = {0.75, 0.16, 0.22};
    } else if (hullClass == 20) {
        s.metal = {0.70, 0.66, 0.58};
        s.accent = {0.32, 0.56, 0.74};
    } else if (hullClass == 21) {
        s.metal = {0.50, 0.42, 0.36};
        s.accent = {0.86, 0.26, 0.20};
    } else {
        s.metal = {0.62, 0.67, 0.73};
        s.accent = {0.22, 0.76, 1.0};
    }
    // Cycles through one to three chevrons so that neighbouring classes in a colour group differ:
    // class 9 gets 1, class 10 gets 2, class 11 gets 3 and class 12 gets 1 again.
    s.stripes = 1 + hullClass % 3;
    if (hullClass >= 9 && hullClass <= 13) s.detail = HullDetail::Guns;
    if (hullClass >= 14 && hullClass <= 18) s.detail = HullDetail::Mining;
    if (hullClass == 19) s.detail = HullDetail::MissileBays;
    if (hullClass == 20) s.detail = HullDetail::Worn;
    if (hullClass == 21) s.detail = HullDetail::Scrap;
    // Class 8 carries guns but keeps the general palette, because the colour ranges above start at
    // 9.
    if (hullClass == 8) s.detail = HullDetail::Guns;
    return s;
}

// Draws a round antenna: a shaded bowl, a dark rim, three struts and an accent-coloured feed. The
// gradient's bright point is shifted toward negative x and y, which makes the flat disc look
// hollow and lit from one side.
void dish(cairo_t* cr, double x, double y, double r, Rgb metal, Rgb accent) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x - 0.3 * r, y - 0.3 * r, 0, x, y, r);
    const Rgb light = scale(metal, 1.35), dark = scale(metal, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    circlePath(cr, x, y, r);
    // Keeps the circle so the rim stroke below can reuse it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, scale(metal, 0.35));
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    // Three struts run from 0.9 r to the centre at 120 degree spacing. The feed is painted
    // afterwards and hides the point where they meet.
    for (int i = 0; i < 3; ++i) {
        const double a = 2 * M_PI * i / 3;
        cairo_move_to(cr, x + std::cos(a) * r * 0.9, y + std::sin(a) * r * 0.9);
        cairo_line_to(cr, x, y);
    }
    cairo_set_line_width(cr, r * 0.05);
    cairo_stroke(cr);
    setColour(cr, accent);
    circlePath(cr, x, y, r * 0.15);
    cairo_fill(cr);
}

// Adds the equipment that tells station types apart. paintStation calls it after the ring and
// spokes and before the hub, so extras lie over the spokes while the hub, 0.28 r in radius, covers
// whatever reaches the middle. The hull clip is still active, and sizes are fractions of r, half
// the smaller side of the bounding box. Wrecks is the one case that uses the generator.
void paintStationExtra(cairo_t* cr, double cx, double cy, double r, Rgb metal, Rgb accent,
                       StationExtra extra, Rng& rng) {
    switch (extra) {
        case StationExtra::None:
            break;
        case StationExtra::Dishes:
            for (int i = 0; i < 3; ++i) {
                // The half step puts the dishes at 60, 180 and 300 degrees.
                const double a = 2 * M_PI * (i + 0.5) / 3;
                dish(cr, cx + std::cos(a) * r * 0.45, cy + std::sin(a) * r * 0.45, r * 0.16, metal,
                     accent);
            }
            break;
        case StationExtra::Containers:
            for (int i = 0; i < 8; ++i) {
                const double a = 2 * M_PI * (i + 0.5) / 8;
                cairo_save(cr);
                cairo_translate(cr, cx + std::cos(a) * r * 0.47, cy + std::sin(a) * r * 0.47);
                // After the rotation, local x points away from the station's centre, so each box
                // is 0.14 r deep and 0.2 r along the circle. It covers 0.40 r to 0.54 r, which
                // fits between the hub and the inner edge of the habitat ring at 0.60 r.
                cairo_rotate(cr, a);
                setColour(cr, i % 2 ? mix(metal, accent, 0.45) : scale(metal, 0.7));
                cairo_rectangle(cr, -r * 0.07, -r * 0.1, r * 0.14, r * 0.2);
                cairo_fill_preserve(cr);
                setColour(cr, scale(metal, 0.3));
                cairo_set_line_width(cr, r * 0.012);
                cairo_stroke(cr);
                cairo_restore(cr);
            }
            break;
        case StationExtra::Tanks:
            for (int i = 0; i < 6; ++i) {
                const double a = 2 * M_PI * (i + 0.5) / 6;
                const double x = cx + std::cos(a) * r * 0.45, y = cy + std::sin(a) * r * 0.45;
                // Tanks span 0.33 r to 0.57 r from the centre, clear of both hub and habitat ring.
                // The gradient's focus is shifted so that they look like lit spheres.
                cairo_pattern_t* p =
                    cairo_pattern_create_radial(x - r * 0.04, y - r * 0.04, 0, x, y, r * 0.12);
                cairo_pattern_add_color_stop_rgb(p, 0, 0.9, 0.9, 0.88);
                cairo_pattern_add_color_stop_rgb(p, 1, metal.r * 0.6, metal.g * 0.6, metal.b * 0.6);
                cairo_set_source(cr, p);
                circlePath(cr, x, y, r * 0.12);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
                setColour(cr, accent, 0.8);
                cairo_set_line_width(cr, r * 0.02);
                circlePath(cr, x, y, r * 0.12);
                cairo_stroke(cr);
            }
            break;
        case StationExtra::BigDish:
            // The dish is larger than the hub and off centre, so the hub painted later covers its
            // middle and leaves a lopsided bowl around it.
            dish(cr, cx + r * 0.1, cy - r * 0.1, r * 0.5, metal, accent);
            break;
        case StationExtra::DockingArms:
            for (int i = 0; i < 4; ++i) {
                // Four arms on the diagonals, at 45, 135, 225 and 315 degrees.
                const double a = M_PI / 2 * i + M_PI / 4;
                cairo_save(cr);
                cairo_translate(cr, cx, cy);
                cairo_rotate(cr, a);
                setColour(cr, scale(metal, 0.85));
                // In the rotated frame the arm runs outward along x from 0.30 r to 0.85 r. The
                // lights fall at 0.45, 0.60 and 0.75 r, and the crossbar from 0.78 r to 0.86 r
                // caps the end.
                cairo_rectangle(cr, r * 0.3, -r * 0.05, r * 0.55, r * 0.1);
                cairo_fill(cr);
                setColour(cr, {0.3, 1.0, 0.6});
                for (int k = 0; k < 3; ++k) {
                    circlePath(cr, r * (0.45 + 0.15 * k), 0, r * 0.018);
                }
                cairo_fill(cr);
                setColour(cr, scale(metal, 0.55));
                cairo_rectangle(cr, r * 0.78, -r * 0.1, r * 0.08, r * 0.2);
                cairo_fill(cr);
                cairo_restore(cr);
            }
            break;
        case StationExtra::HexCore:
            // With no current point, the first line_to acts as a move_to. Clearing the path
            // ensures that the hexagon starts at its own first corner.
            cairo_new_path(cr);
            for (int i = 0; i < 6; ++i) {
                const double a = M_PI / 3 * i;
                // The corners lie at 0.45 r, so the flat sides are about 0.39 r from the centre
                // and the accent border stays visible around the hub.
                cairo_line_to(cr, cx + std::cos(a) * r * 0.45, cy + std::sin(a) * r * 0.45);
            }
            cairo_close_path(cr);
            setColour(cr, scale(metal, 0.65));
            cairo_fill_preserve(cr);
            setColour(cr, accent);
            cairo_set_line_width(cr, r * 0.03);
            cairo_stroke(cr);
            break;
        case StationExtra::Wrecks:
            for (int i = 0; i < 5; ++i) {
                // Each wreck takes three values in order: its bearing, its distance and then its
                // own rotation.
                const double a = rng.range(0, 2 * M_PI), d = rng.range(0.3, 0.55) * r;
                cairo_save(cr);
                cairo_translate(cr, cx + std::cos(a) * d, cy + std::sin(a) * d);
                cairo_rotate(cr, rng.range(0, 2 * M_PI));
                setColour(cr, {0.3, 0.27, 0.24});
                // An arrow-like shard with a notch in its tail, drawn around the local origin so
                // that the rotation turns it on the spot.
                cairo_move_to(cr, r * 0.12, 0);
                cairo_line_to(cr, -r * 0.08, -r * 0.06);
                cairo_line_to(cr, -r * 0.05, 0);
                cairo_line_to(cr, -r * 0.09, r * 0.07);
                cairo_close_path(cr);
                cairo_fill(cr);
                cairo_restore(cr);
            }
            break;
        case StationExtra::Beacons:
            for (int i = 0; i < 12; ++i) {
                const double a = 2 * M_PI * i / 12;
                setColour(cr, i % 2 ? accent : Rgb{1, 0.3, 0.25});
                // At 0.8 r the lights sit outside the habitat ring, whose outer edge is at 0.72 r.
                // Twelve is even, so the two colours alternate all the way round.
                circlePath(cr, cx + std::cos(a) * r * 0.8, cy + std::sin(a) * r * 0.8, r * 0.03);
                cairo_fill(cr);
            }
            break;
    }
}

Image finishShip(Canvas& canvas) {
    return finishSprite(canvas);
}

}  // namespace

// Copies the first count entries of the shape's point storage, so entries after them are ignored.
// The count must not exceed the number of stored points.
Outline outlineOf(const HullShape& shape) {
    return Outline(shape.points.begin(), shape.points.begin() + shape.count);
}

// Replaces the current path with the closed outline, scaled by s about the centre of its bounding
// box, and leaves it for the caller to fill, stroke or clip. Scaling is not an even inset, since
// points far from the centre move further: with s = 0.68, a hull from -1 to 1 shrinks to -0.68 to
// 0.68.
void outlinePath(cairo_t* cr, const Outline& outline, double s) {
    const Extents e = extentsOf(outline);
    const double cx = (e.minX + e.maxX) / 2, cy = (e.minY + e.maxY) / 2;
    cairo_new_path(cr);
    for (size_t i = 0; i < outline.size(); ++i) {
        const double x = cx + (outline[i].x - cx) * s, y = cy + (outline[i].y - cy) * s;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Paints a complete hull from back to front: engines, plating, seams, markings, equipment, cockpit
// and finally the rim. The caller has already set a matrix that fits the outline's units to the
// canvas. Everything between the clip and its reset is trimmed to the silhouette, which is why the
// steps in between can draw oversized shapes. Generator values are used for the seams, then the
// small plates, then the equipment.
void paintHull(cairo_t* cr, const Outline& outline, const HullStyle& style, Rng& rng) {
    const Extents e = extentsOf(outline);
    const double L = e.length(), W = e.width();
    const double line = std::max(L, W) * 0.012;
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

    if (style.engines) {
        // The engine height follows the width but is held between 4 and 14 percent of the length.
        // With L = 2 and W = 0.4 the width gives 0.064, which is raised to 0.08.
        const double h = std::clamp(0.16 * W, 0.04 * L, 0.14 * L);
        for (int side : {-1, 1}) {
            const double y = side * 0.2 * W + (e.minY + e.maxY) / 2;
            setColour(cr, scale(style.metal, 0.35));
            // The housing starts 0.03 L behind the tail. Engines are painted before the hull and
            // before the clip is set, so that part stays visible while the hull covers what it
            // overlaps.
            roundedRect(cr, e.minX - 0.03 * L, y - h / 2, 0.16 * L, h, h * 0.25);
            cairo_fill(cr);
            cairo_pattern_t* glow =
                cairo_pattern_create_linear(e.minX - 0.03 * L, 0, e.minX + 0.05 * L, 0);
            cairo_pattern_add_color_stop_rgba(glow, 0, style.flame.r, style.flame.g, style.flame.b,
                                              1);
            cairo_pattern_add_color_stop_rgba(glow, 1, style.flame.r, style.flame.g, style.flame.b,
                                              0);
            cairo_set_source(cr, glow);
            cairo_rectangle(cr, e.minX - 0.03 * L, y - h * 0.32, 0.08 * L, h * 0.64);
            cairo_fill(cr);
            cairo_pattern_destroy(glow);
        }
    }

    outlinePath(cr, outline);
    fillWithGradient(cr, e.minY, e.maxY, style.metal);
    // The path has to survive the fill because the clip on the next line is made from it; the clip
    // then consumes it.
    cairo_fill_preserve(cr);
    cairo_clip(cr);

    // Light from the nose side.
    cairo_pattern_t* sheen = cairo_pattern_create_linear(e.minX, 0, e.maxX, 0);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 0, 0, 0, 0.18);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 1, 0.12);
    cairo_set_source(cr, sheen);
    // Painting the whole surface is enough here, as the clip limits the sheen to the hull.
    cairo_paint(cr);
    cairo_pattern_destroy(sheen);

    // Inner deck plate and its seam.
    outlinePath(cr, outline, 0.68);
    setColour(cr, scale(style.metal, 0.92));
    cairo_fill_preserve(cr);
    setColour(cr, scale(style.metal, 0.5), 0.8);
    cairo_set_line_width(cr, line * 0.8);
    cairo_stroke(cr);

    // Panel seams across the hull and the spine.
    setColour(cr, scale(style.metal, 0.45), 0.55);
    cairo_set_line_width(cr, line * 0.5);
    const int seams = 3 + rng.below(3);
    for (int i = 0; i < seams; ++i) {
        // The middle 70 percent of the hull is split into equal slots and each seam is shifted
        // within its own slot, so neighbours can't cross or coincide. For i = 1 of 4 and a shift
        // of 0.5, the seam lies at 0.15 + 0.7 * 1.5 / 4 = 0.4125 of the length.
        const double x = e.minX + L * (0.15 + 0.7 * (i + rng.range(0.2, 0.8)) / seams);
        cairo_move_to(cr, x, e.minY);
        cairo_line_to(cr, x, e.maxY);
    }
    cairo_stroke(cr);
    const double cy = (e.minY + e.maxY) / 2;
    setColour(cr, scale(style.metal, 0.4), 0.8);
    cairo_set_line_width(cr, line * 1.1);
    cairo_move_to(cr, e.minX + 0.08 * L, cy);
    cairo_line_to(cr, e.maxX - 0.2 * L, cy);
    cairo_stroke(cr);

    greebles(cr, e, style.metal, rng, 4);
    // A negative value means the hull has no faction markings.
    if (style.factionMarkings >= 0)
        paintFactionMarkings(cr, e, style.factionMarkings, style.accent);

    // Accent chevrons pointing at the nose, and side bands.
    setColour(cr, style.accent, 0.95);
    cairo_set_line_width(cr, std::min(L, W) * 0.05 + line);
    for (int k = 0; k < style.stripes; ++k) {
        // Chevrons start at 0.2, 0.3 and 0.4 of the length, with their tips 0.12 L further
        // forward. The arms run to the sides of the bounding box and the clip cuts them at the
        // hull's edge.
        const double x0 = e.minX + (0.2 + 0.1 * k) * L;
        cairo_move_to(cr, x0, cy - 0.5 * W);
        cairo_line_to(cr, x0 + 0.12 * L, cy);
        cairo_line_to(cr, x0, cy + 0.5 * W);
    }
    cairo_stroke(cr);
    setColour(cr, style.accent, 0.55);
    for (int side : {-1, 1}) {
        cairo_rectangle(cr, e.minX + 0.5 * L, cy + side * 0.36 * W - 0.03 * W, 0.25 * L, 0.06 * W);
    }
    cairo_fill(cr);

    // Running lights near the wing tips.
    for (int side : {-1, 1}) {
        setColour(cr, side < 0 ? Rgb{1, 0.25, 0.2} : Rgb{0.3, 1, 0.5});
        circlePath(cr, e.minX + 0.3 * L, cy + side * 0.4 * W, std::max(line * 1.4, 0.012 * W));
        cairo_fill(cr);
    }

    // Equipment comes after the stripes so that it isn't painted over by them; the cockpit in turn
    // goes on top of the equipment.
    paintDetail(cr, e, style, rng);

    if (style.cockpit) {
        const double rx = 0.1 * L, ry = std::min(0.13 * W, 0.06 * L);
        const double x = e.maxX - 0.28 * L;
        cairo_save(cr);
        cairo_translate(cr, x, cy);
        // A unit circle under this scale gives the ellipse. The scale is undone before the stroke
        // so that the frame line has the same thickness all round.
        cairo_scale(cr, rx, ry);
        circlePath(cr, 0, 0, 1);
        cairo_restore(cr);
        cairo_pattern_t* glass = cairo_pattern_create_linear(x - rx, cy - ry, x + rx, cy + ry);
        const Rgb hi = mix(style.glass, {1, 1, 1}, 0.55), lo = scale(style.glass, 0.35);
        cairo_pattern_add_color_stop_rgb(glass, 0, lo.r, lo.g, lo.b);
        cairo_pattern_add_color_stop_rgb(glass, 0.6, style.glass.r, style.glass.g, style.glass.b);
        cairo_pattern_add_color_stop_rgb(glass, 1, hi.r, hi.g, hi.b);
        cairo_set_source(cr, glass);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(glass);
        setColour(cr, scale(style.metal, 0.3));
        cairo_set_line_width(cr, line * 0.8);
        cairo_stroke(cr);
    }

    // With the clip still on, the outer half of the rim line would be cut away. This removes any
    // clip set by the caller too, and the final restore brings that one back.
    cairo_reset_clip(cr);
    outlinePath(cr, outline);
    setColour(cr, scale(style.metal, 0.28));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Paints a station from the outside in: shaded body, plating, habitat ring, spokes with pods, the
// extra equipment, the hub and then the rim. Radii are fractions of r, half the smaller side of
// the box, so an elongated outline still gets a circular ring that fits. The generator supplies
// the plates first, then the rotation of the spokes, then any extras. With zero spokes the loop,
// and the division inside it, is skipped.
void paintStation(cairo_t* cr, const Outline& outline, Rgb metal, Rgb accent, int spokes, Rng& rng,
                  StationExtra extra) {
    const Extents e = extentsOf(outline);
    const double cx = (e.minX + e.maxX) / 2, cy = (e.minY + e.maxY) / 2;
    const double r = std::min(e.length(), e.width()) / 2;
    const double line = r * 0.02;
    cairo_save(cr);
    outlinePath(cr, outline);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - 0.3 * r, cy - 0.3 * r, 0.1 * r, cx, cy, 1.2 * r);
    const Rgb light = scale(metal, 1.2), dark = scale(metal, 0.5);
    cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_clip(cr);

    // Hull plating: radial seams and a scatter of plates over the outer band.
    setColour(cr, scale(metal, 0.5), 0.5);
    cairo_set_line_width(cr, line * 0.6);
    for (int i = 0; i < 24; ++i) {
        const double a = 2 * M_PI * i / 24;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.75, cy + std::sin(a) * r * 0.75);
        // Seams lie every 15 degrees and run out to 1.3 r, past the inscribed circle, so that
        // corners and longer sides are covered too; the clip trims them at the hull.
        cairo_line_to(cr, cx + std::cos(a) * r * 1.3, cy + std::sin(a) * r * 1.3);
    }
    cairo_stroke(cr);
    circlePath(cr, cx, cy, r * 0.92);
    cairo_stroke(cr);
    for (int i = 0; i < 40; ++i) {
        const double a = rng.range(0, 2 * M_PI), d = rng.range(0.76, 1.1) * r;
        cairo_save(cr);
        cairo_translate(cr, cx + std::cos(a) * d, cy + std::sin(a) * d);
        // Turning by the plate's own bearing keeps its short side radial and its long side along
        // the rim, like courses of plating.
        cairo_rotate(cr, a);
        setColour(cr, scale(metal, rng.range(0.7, 1.2)), 0.8);
        cairo_rectangle(cr, -r * 0.03, -r * 0.05, r * 0.06, r * 0.1);
        cairo_fill(cr);
        cairo_restore(cr);
    }

    // Habitat ring, spokes and pods.
    setColour(cr, scale(metal, 0.45));
    cairo_set_line_width(cr, r * 0.12);
    circlePath(cr, cx, cy, r * 0.66);
    cairo_stroke(cr);
    setColour(cr, scale(metal, 1.1));
    cairo_set_line_width(cr, r * 0.07);
    circlePath(cr, cx, cy, r * 0.66);
    cairo_stroke(cr);
    // One random rotation for the whole set keeps the spokes evenly spaced while stations with
    // equal spoke counts still differ.
    const double turn = rng.range(0, M_PI);
    for (int i = 0; i < spokes; ++i) {
        const double a = turn + 2 * M_PI * i / spokes;
        setColour(cr, scale(metal, 0.7));
        cairo_set_line_width(cr, r * 0.06);
        // Spokes begin at 0.25 r, inside the hub's 0.28 r, so the hub painted later hides their
        // inner ends.
        cairo_move_to(cr, cx + std::cos(a) * r * 0.25, cy + std::sin(a) * r * 0.25);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.9, cy + std::sin(a) * r * 0.9);
        cairo_stroke(cr);
        // The pod is centred where the spoke crosses the habitat ring, which has the same radius
        // of 0.66 r.
        const double px = cx + std::cos(a) * r * 0.66, py = cy + std::sin(a) * r * 0.66;
        setColour(cr, scale(metal, 0.95));
        circlePath(cr, px, py, r * 0.11);
        cairo_fill_preserve(cr);
        setColour(cr, scale(metal, 0.4));
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
        setColour(cr, accent);
        circlePath(cr, px, py, r * 0.04);
        cairo_fill(cr);
        // Tip lights alternate by index. With an odd number of spokes the last and the first are
        // neighbours and both red.
        setColour(cr, i % 2 ? Rgb{0.3, 1, 0.9} : Rgb{1, 0.3, 0.25});
        circlePath(cr, cx + std::cos(a) * r * 0.88, cy + std::sin(a) * r * 0.88, r * 0.025);
        cairo_fill(cr);
    }
    paintStationExtra(cr, cx, cy, r, metal, accent, extra, rng);

    // Hub.
    setColour(cr, scale(metal, 0.8));
    circlePath(cr, cx, cy, r * 0.28);
    cairo_fill_preserve(cr);
    setColour(cr, scale(metal, 0.35));
    cairo_set_line_width(cr, line * 1.5);
    cairo_stroke(cr);
    // The glow goes from white to solid accent at 40 percent of its radius, then fades to a tenth
    // of its opacity so that it blends into the hub.
    cairo_pattern_t* core = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r * 0.18);
    cairo_pattern_add_color_stop_rgba(core, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(core, 0.4, accent.r, accent.g, accent.b, 1);
    cairo_pattern_add_color_stop_rgba(core, 1, accent.r, accent.g, accent.b, 0.1);
    cairo_set_source(cr, core);
    circlePath(cr, cx, cy, r * 0.18);
    cairo_fill(cr);
    cairo_pattern_destroy(core);

    cairo_reset_clip(cr);
    outlinePath(cr, outline);
    setColour(cr, scale(metal, 0.3));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Paints the ship of one class, numbered by asset.a. Class 19 gets an upright frame, classes 9 to
// 18 a frame sized from their draw size, and the others the shared unit frame. These ranges follow
// the groups in classStyle.
Image paintClassShip(const AssetSpec& asset) {
    const int hullClass = asset.a;
    Canvas canvas(asset.width, asset.height);
    cairo_t* cr = canvas.cr;
    Rng rng = rngFor(asset.path);
    const Outline outline = outlineOf(hullShape(hullClass));
    const double drawSize = shipClass(hullClass).drawSize;
    if (hullClass == 19) {
        // Portrait: texture top is the nose; outline +y runs toward +u.
        const double along = 2 * drawSize / kReferenceZoom;  // covers the texture height
        const double across = along * kBattleshipAspect;
        cairo_matrix_t m;
        // Maps outline x to minus device y and outline y to device x. The nose at x = along / 2
        // lands on row 0, and y = across / 2 lands on the right edge. The matrix is set outright
        // and replaces whatever was there.
        cairo_matrix_init(&m, 0, -canvas.height / along, canvas.width / across, 0,
                          canvas.width / 2.0, canvas.height / 2.0);
        cairo_set_matrix(cr, &m);
    } else if (hullClass >= 9 && hullClass <= 18) {
        // Outline coordinates from -half to +half fill the canvas on both axes. With half = 1 and
        // a width of 256 the scale is 128, so x = 1 lands at 128 + 128 = 256.
        const double half = drawSize / kReferenceZoom;
        cairo_translate(cr, canvas.width / 2.0, canvas.height / 2.0);
        cairo_scale(cr, canvas.width / (2 * half), canvas.height / (2 * half));
    } else {
        useUnitFrame(canvas);
    }
    paintHull(cr, outline, classStyle(hullClass), rng);
    return finishShip(canvas);
}

// Uses the shape and style of class 1 and changes the accent to green. Its seams and plates follow
// its own asset path, so they need not match those of the class 1 sprite.
Image paintPlayerShip(const AssetSpec& asset) {
    Canvas canvas(asset.width, asset.height);
    Rng rng = rngFor(asset.path);
    useUnitFrame(canvas);
    HullStyle style = classStyle(1);
    style.accent = {0.3, 0.95, 0.55};
    paintHull(canvas.cr, outlineOf(hullShape(1)), style, rng);
    return finishShip(canvas);
}

// Takes no asset: the size is a constant and the generator key a fixed string, so the icon comes
// out the same each time.
Image paintWindowIcon() {
    Canvas canvas(kWindowIconSize, kWindowIconSize);
    Rng rng = rngFor("window_icon");
    useUnitFrame(canvas);
    HullStyle style = classStyle(1);
    // Class 1 would have two chevrons; the icon gets one.
    style.stripes = 1;
    paintHull(canvas.cr, outlineOf(hullShape(1)), style, rng);
    return finishShip(canvas);
}

// Paints one of ten raiders, chosen by asset.a. Rows 0 and 1 are plain hulls, while rows 2 to 9
// get an emblem as well.
Image paintGenericRaider(const AssetSpec& asset) {
    static constexpr Rgb kAccents[10] = {{0.9, 0.22, 0.16}, {1.0, 0.76, 0.2},  {0.62, 0.3, 1.0},
                                         {0.4, 0.9, 1.0},   {1.0, 0.5, 0.12},  {0.95, 0.25, 0.8},
                                         {1.0, 0.92, 0.2},  {0.25, 0.55, 1.0}, {0.35, 0.95, 0.35},
                                         {0.8, 0.45, 0.25}};
    // Clamping keeps the accent lookup in range and the emblem index, row - 2, between 0 and 7. A
    // value of 12 is treated as row 9, with the last accent and the last emblem.
    const int row = std::clamp<int>(asset.a, 0, 9);
    Canvas canvas(asset.width, asset.height);
    Rng rng = rngFor(asset.path);
    useUnitFrame(canvas);
    HullStyle style{};
    style.metal = row == 1 ? Rgb{0.5, 0.46, 0.42} : Rgb{0.42, 0.38, 0.38};
    style.accent = kAccents[row];
    style.glass = {0.9, 0.25, 0.2};
    style.flame = {1.0, 0.5, 0.2};
    // Row 1 gets three chevrons; of the others, even rows get one and odd rows two.
    style.stripes = row == 1 ? 3 : 1 + row % 2;
    paintHull(canvas.cr, outlineOf(genericShape(row)), style, rng);
    if (row >= 2) {
        // Specialists carry the emblem of their trade amidships.
        static constexpr Motif kEmblems[8] = {Motif::BlinkThrusters,   Motif::StasisGenerator,
                                              Motif::RailSiegebreaker, Motif::PhaseCloak,
                                              Motif::CapacitorLeech,   Motif::ShieldShunt,
                                              Motif::MineDeployer,     Motif::SalvageConverter};
        cairo_t* cr = canvas.cr;
        cairo_save(cr);
        cairo_translate(cr, -0.12, 0);
        // Shrinks the emblem's frame to 0.34 and centres it slightly behind the middle. The dark
        // disc of radius 0.85 becomes about 0.29 in hull units and separates the motif from the
        // plating. paintHull has already restored the clip, so nothing here is trimmed to the
        // hull.
        cairo_scale(cr, 0.34, 0.34);
        setColour(cr, {0.05, 0.06, 0.08}, 0.85);
        circlePath(cr, 0, 0, 0.85);
        cairo_fill(cr);
        paintIconMotif(cr, kEmblems[row - 2], style.accent);
        cairo_restore(cr);
    }
    return finishShip(canvas);
}

// Paints the picture of one entity, with the faction in asset.a and the type in asset.b. Type 20
// gets a generated ring, types 13 to 19 are stations, and lower types are hulls, with type 6
// receiving a gun mount on top.
Image paintFactionPicture(const AssetSpec& asset) {
    const int faction = asset.a, type = asset.b;
    Canvas canvas(asset.width, asset.height);
    cairo_t* cr = canvas.cr;
    Rng rng = rngFor(asset.path);
    useUnitFrame(canvas);
    const Rgb colour = layerColour(faction);
    // Faction 0 gets a warm gold accent of its own; the others use their layer colour.
    const Rgb accent = faction == 0 ? Rgb{0.95, 0.85, 0.6} : colour;
    const Rgb metal = mix({0.56, 0.58, 0.6}, colour, 0.18);
    // This has to return before the table lookups below: 20 - 13 = 7 is past the end of the
    // seven-entry arrays, and its shape number would be that of the next faction's type 0.
    if (type == 20) {
        // Capital forge: a round station whose solid body ends near the collision circle.
        Outline ring;
        for (int i = 0; i < 32; ++i) {
            const double a = 2 * M_PI * i / 32;
            // The casts are needed because narrowing a double to a float inside braces is a
            // compile error.
            ring.push_back(
                {static_cast<float>(0.8 * std::cos(a)), static_cast<float>(0.8 * std::sin(a))});
        }
        paintStation(cr, ring, metal, accent, 8, rng, StationExtra::Tanks);
        return finishSprite(canvas);
    }
    // Shapes are numbered in blocks of 20 per faction, so type 5 of faction 2 is shape 45.
    const Outline outline = outlineOf(entityShape(type + 20 * faction));
    if (type >= 13) {
        // Both tables are indexed by type - 13, so type 13 reads entry 0 and type 19 entry 6. A
        // new station type needs an entry in each.
        const int spokes[7] = {3, 4, 6, 2, 5, 6, 8};
        const StationExtra extras[7] = {StationExtra::Dishes,      StationExtra::Containers,
                                        StationExtra::Tanks,       StationExtra::BigDish,
                                        StationExtra::DockingArms, StationExtra::HexCore,
                                        StationExtra::DockingArms};
        paintStation(cr, outline, metal, accent, spokes[type - 13], rng, extras[type - 13]);
        return finishSprite(canvas);
    }
    HullStyle style{};
    style.metal = metal;
    style.accent = accent;
    style.glass = mix({0.3, 0.75, 1.0}, colour, 0.3);
    style.flame = {1.0, 0.58, 0.2};
    // Type 5 stands out with three chevrons. For the rest, the parity of type plus faction gives
    // one or two: type 7 of faction 2 sums to 9 and gets two.
    style.stripes = type == 5 ? 3 : 1 + (type + faction) % 2;
    style.factionMarkings = faction;
    // Type 4 has its sensor eye almost exactly where the cockpit would go, and type 6 has its gun
    // mount added below, so both do without a canopy.
    style.cockpit = type != 4 && type != 6;
    style.engines = type != 6;
    switch (type) {
        case 1:
        case 2:
        case 5:
        case 11:
        case 12:
            style.detail = HullDetail::Guns;
            break;
        case 3:
            style.detail = HullDetail::Mining;
            break;
        case 4:
            style.detail = HullDetail::SensorEye;
            break;
        case 7:
        case 8:
        case 9:
            style.detail = HullDetail::Cargo;
            break;
        default:
            break;
    }
    paintHull(cr, outline, style, rng);
    if (type == 6) {
        // Turret: a round mount with the barrel toward +x.
        setColour(cr, scale(metal, 0.45));
        // The barrel is drawn from the centre out to 0.82, and the mount's disc goes on last to
        // cover its inner end. This happens after paintHull has returned, so the barrel can reach
        // beyond the hull's outline.
        cairo_rectangle(cr, 0, -0.07, 0.82, 0.14);
        cairo_fill(cr);
        setColour(cr, accent);
        cairo_rectangle(cr, 0.7, -0.07, 0.1, 0.14);
        cairo_fill(cr);
        setColour(cr, scale(metal, 0.9));
        circlePath(cr, 0, 0, 0.3);
        cairo_fill_preserve(cr);
        setColour(cr, scale(metal, 0.35));
        cairo_set_line_width(cr, 0.02);
        cairo_stroke(cr);
    }
    return finishSprite(canvas);
}

// Paints a ship put together from a body, wings, nose and tail. It draws its parts directly in the
// unit frame rather than through paintHull. They are layered from back to front, wings, engines,
// body and canopy, so the body hides the inner ends of the wings. No clip is used, so each part
// has to keep to its own size.
Image paintModularShip(const AssetSpec& asset) {
    const int index = asset.a;
    // The index is a four-digit number in base 3, with body as the highest digit. Index 50 = 27 +
    // 18 + 3 + 2 gives body 1, wings 2, nose 1 and tail 2. Body isn't reduced by a modulo, so the
    // index should stay between 0 and 80.
    const int body = index / 27, wings = (index / 9) % 3, nose = (index / 3) % 3, tail = index % 3;
    Canvas canvas(asset.width, asset.height);
    cairo_t* cr = canvas.cr;
    Rng rng = rngFor(asset.path);
    useUnitFrame(canvas);
    const Rgb metal = mix({0.6, 0.63, 0.68}, {0.75, 0.6, 0.45}, body * 0.3);
    const Rgb accent = std::array<Rgb, 3>{
        {{0.2, 0.8, 1.0}, {1.0, 0.6, 0.2}, {0.5, 1.0, 0.4}}}[static_cast<size_t>(tail)];
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

    // Wings.
    const double wingSpan = 0.62 + 0.1 * wings;
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        if (wings == 0) {  // swept
            cairo_move_to(cr, 0.15, side * 0.1);
            cairo_line_to(cr, -0.5, side * wingSpan);
            cairo_line_to(cr, -0.62, side * wingSpan);
            cairo_line_to(cr, -0.45, side * 0.1);
        } else if (wings == 1) {  // straight
            cairo_move_to(cr, 0.1, side * 0.1);
            cairo_line_to(cr, 0.05, side * wingSpan);
            cairo_line_to(cr, -0.3, side * wingSpan);
            cairo_line_to(cr, -0.35, side * 0.1);
        } else {  // delta
            cairo_move_to(cr, 0.4, side * 0.1);
            cairo_line_to(cr, -0.6, side * wingSpan);
            cairo_line_to(cr, -0.6, side * 0.1);
        }
        cairo_close_path(cr);
        // The gradient covers one wing, from the axis to its tip. The side test keeps the smaller
        // y first for both wings.
        fillWithGradient(cr, side < 0 ? -wingSpan : 0, side < 0 ? 0 : wingSpan, scale(metal, 0.9));
        cairo_fill_preserve(cr);
        setColour(cr, scale(metal, 0.3));
        cairo_set_line_width(cr, 0.012);
        cairo_stroke(cr);
        // Wing-tip light, just inside the tip of each wing shape.
        const double tipX = wings == 0 ? -0.53 : wings == 1 ? -0.12 : -0.56;
        // A delta wing ends in a point, so its light moves further inboard, to 0.82 - 0.12 = 0.70,
        // where the wing is wide enough to hold it.
        const double tipY = wings == 2 ? wingSpan - 0.12 : wingSpan - 0.06;
        setColour(cr, accent, 0.9);
        circlePath(cr, tipX, side * tipY, 0.03);
        cairo_fill(cr);
    }

    // Engines: nozzles at the left edge, a fifth of the height off the axis.
    for (int side : {-1, 1}) {
        // Nozzle heights are 0.16, 0.20 and 0.24 for tail 0, 1 and 2.
        const double h = 0.16 + 0.04 * tail;
        setColour(cr, scale(metal, 0.4));
        roundedRect(cr, -0.96, side * 0.4 - h / 2, 0.5, h, 0.04);
        cairo_fill(cr);
        setColour(cr, {1.0, 0.62, 0.25});
        cairo_rectangle(cr, -0.96, side * 0.4 - h * 0.3, 0.05, h * 0.6);
        cairo_fill(cr);
        // Tail 2 adds a small fin on the outer side of each nozzle. With h = 0.24 it stands on the
        // edge at 0.52 and peaks at 0.67.
        if (tail == 2) {
            setColour(cr, scale(metal, 0.75));
            cairo_move_to(cr, -0.75, side * (0.4 + h / 2));
            cairo_line_to(cr, -0.9, side * (0.55 + h / 2));
            cairo_line_to(cr, -0.6, side * (0.4 + h / 2));
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        setColour(cr, scale(metal, 0.6));
        cairo_set_line_width(cr, 0.05);
        // The strut joins the nozzle to the body. Its outer end starts within the nozzle's length,
        // and the body painted next overlaps its inner end.
        cairo_move_to(cr, -0.5, side * 0.4);
        cairo_line_to(cr, -0.3, side * 0.12);
        cairo_stroke(cr);
    }

    // Body and nose.
    const double bodyHalf = 0.13 + 0.06 * body;
    const double bodyEnd = 0.45;
    cairo_new_path(cr);
    cairo_move_to(cr, -0.8, -bodyHalf * 0.8);
    cairo_line_to(cr, bodyEnd, -bodyHalf);
    // Each nose adds its points between the two front corners of the body and must run from
    // negative to positive y, or the outline would cross itself. Nose 0 is a spike, 1 is blunt,
    // and 2 is a fork whose notch cuts back from 0.88 to 0.62.
    if (nose == 0) {
        cairo_line_to(cr, 0.88, 0);
    } else if (nose == 1) {
        cairo_line_to(cr, 0.78, -bodyHalf * 0.7);
        cairo_line_to(cr, 0.82, 0);
        cairo_line_to(cr, 0.78, bodyHalf * 0.7);
    } else {
        cairo_line_to(cr, 0.88, -bodyHalf * 0.6);
        cairo_line_to(cr, 0.62, 0);
        cairo_line_to(cr, 0.88, bodyHalf * 0.6);
    }
    cairo_line_to(cr, bodyEnd, bodyHalf);
    cairo_line_to(cr, -0.8, bodyHalf * 0.8);
    cairo_close_path(cr);
    fillWithGradient(cr, -bodyHalf, bodyHalf, metal);
    cairo_fill_preserve(cr);
    setColour(cr, scale(metal, 0.3));
    cairo_set_line_width(cr, 0.014);
    cairo_stroke(cr);
    setColour(cr, accent);
    cairo_set_line_width(cr, 0.03);
    // The number of chevrons shows the body size: body 0 has one at -0.5, and body 2 has three at
    // -0.5, -0.38 and -0.26.
    for (int k = 0; k <= body; ++k) {
        const double x = -0.5 + 0.12 * k;
        cairo_move_to(cr, x, -bodyHalf * 0.85);
        cairo_line_to(cr, x + 0.08, 0);
        cairo_line_to(cr, x, bodyHalf * 0.85);
    }
    cairo_stroke(cr);
    // The seam's position is the one random value in this picture; the index settles the rest.
    const double seam = rng.range(-0.2, 0.1);
    setColour(cr, scale(metal, 0.45), 0.7);
    cairo_set_line_width(cr, 0.008);
    cairo_move_to(cr, seam, -bodyHalf);
    cairo_line_to(cr, seam, bodyHalf);
    cairo_stroke(cr);
    // Canopy.
    cairo_save(cr);
    cairo_translate(cr, 0.3, 0);
    // The canopy's half-height follows the body, 0.55 * 0.13 = 0.0715 for the slimmest one. As
    // with the cockpit in paintHull, the scale is dropped before stroking to keep the frame line
    // even.
    cairo_scale(cr, 0.14, bodyHalf * 0.55);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
    setColour(cr, {0.25, 0.7, 0.95});
    cairo_fill_preserve(cr);
    setColour(cr, {0.1, 0.15, 0.2});
    cairo_set_line_width(cr, 0.01);
    cairo_stroke(cr);
    return finishSprite(canvas);
}

}  // namespace halcyra::assetgen
