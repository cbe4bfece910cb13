/*
 * Paints the icon pictures with Cairo in a frame where both axes run from -1 to 1 and y points
 * down. Most painters pick an accent from the asset's numbers and go through iconCanvas, which
 * draws the badge, runs a callback for the symbol on top and finishes the sprite; paintResource
 * draws its crystal without a badge. Symbols are built from small shape helpers, and paintMotif
 * maps each motif to a combination of them. The helpers share one context and leave colour, line
 * width and often line cap changed, so code that strokes must set what it needs. Later shapes
 * cover earlier ones, which makes the call order part of the picture.
 */
#include <algorithm>
#include <cmath>

#include "tools/assetgen/painters.h"
#include "tools/assetgen/palette.h"

namespace halcyra::assetgen {

namespace {

// Highlight colour, with a faint blue tint, shared by the details that must stand out from the
// accent.
constexpr Rgb kWhite{0.95, 0.97, 1.0};
// Close to the badge's dark face, so details in this colour read as cut-outs.
constexpr Rgb kInk{0.05, 0.07, 0.1};

// The round badge every icon sits on: dark face, accent rim.
void badge(cairo_t* cr, Rgb accent) {
    // The inner circle sits up and left of the centre, which puts the highlight there. The outer
    // radius of 0.9 exceeds the 0.86 face, so the gradient does not run out inside it.
    cairo_pattern_t* p = cairo_pattern_create_radial(-0.25, -0.3, 0.05, 0, 0, 0.9);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.16, 0.19, 0.24);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.04, 0.05, 0.08);
    cairo_set_source(cr, p);
    circlePath(cr, 0, 0, 0.86);
    cairo_fill(cr);
    // The context holds its own reference to the source, so dropping ours here frees nothing still
    // in use.
    cairo_pattern_destroy(p);
    setColour(cr, accent);
    cairo_set_line_width(cr, 0.07);
    // With a width of 0.07 the rim spans radii 0.805 to 0.875 and hides the edge of the face. On a
    // 64 texel icon 0.875 is 28 texels from the centre, 4 short of the edge and clear of the
    // border that finishSprite empties.
    circlePath(cr, 0, 0, 0.84);
    cairo_stroke(cr);
    setColour(cr, scale(accent, 0.45));
    cairo_set_line_width(cr, 0.025);
    // A thin, darker inner line that frames the area where the symbol goes.
    circlePath(cr, 0, 0, 0.74);
    cairo_stroke(cr);
}

// Draws a soft light: white in the centre, the full colour at 35% of r and nothing at r. For r =
// 0.2 the colour is purest at 0.07.
void glowDot(cairo_t* cr, double x, double y, double r, Rgb c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, 1);
    // Same colour at zero alpha, so the outer part fades without changing hue.
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    circlePath(cr, x, y, r);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A pulse bolt: a bright capsule with a glow, pointing along `angle`.
void bolt(cairo_t* cr, double x, double y, double len, double angle, Rgb c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // The inner save limits the squash to the glow. The core is drawn after the restore, where its
    // rounded ends stay circular.
    cairo_save(cr);
    cairo_scale(cr, len, len * 0.32);
    // The gradient starts at 0.3 instead of the centre, moving the hot spot towards the front of
    // the bolt.
    cairo_pattern_t* p = cairo_pattern_create_radial(0.3, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.45, c.r, c.g, c.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    circlePath(cr, 0, 0, 1);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    // A solid core keeps the shape readable when the icon is drawn tiny.
    roundedRect(cr, -len * 0.82, -len * 0.11, len * 1.64, len * 0.22, len * 0.11);
    setColour(cr, mix(c, kWhite, 0.6));
    cairo_fill(cr);
    cairo_restore(cr);
}

// A missile seen from above, nose along `angle`.
void missile(cairo_t* cr, double x, double y, double len, double angle, Rgb body, Rgb tip) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // From here on one unit is the missile's length: the nose is at 0.5, the body ends at -0.5 and
    // the flame reaches -0.78. Only fills follow, so no line width gets scaled.
    cairo_scale(cr, len, len);
    setColour(cr, {1.0, 0.6, 0.2});
    cairo_move_to(cr, -0.5, -0.06);
    cairo_line_to(cr, -0.78, 0);
    cairo_line_to(cr, -0.5, 0.06);
    cairo_fill(cr);
    setColour(cr, scale(body, 0.7));
    // The two fins are mirrored triangles in one path, widest at the tail and narrowing to the
    // body at -0.28.
    cairo_move_to(cr, -0.5, -0.1);
    cairo_line_to(cr, -0.28, -0.1);
    cairo_line_to(cr, -0.5, -0.26);
    cairo_close_path(cr);
    cairo_move_to(cr, -0.5, 0.1);
    cairo_line_to(cr, -0.28, 0.1);
    cairo_line_to(cr, -0.5, 0.26);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColour(cr, body);
    cairo_rectangle(cr, -0.5, -0.1, 0.72, 0.2);
    cairo_fill(cr);
    setColour(cr, tip);
    cairo_move_to(cr, 0.22, -0.1);
    cairo_line_to(cr, 0.5, 0);
    cairo_line_to(cr, 0.22, 0.1);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A rail slug between two rails.
void railSlug(cairo_t* cr, double x, double y, double len, double angle, Rgb c, bool rails) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, len, len);
    // Without rails just the white slug is drawn, and c has no effect.
    if (rails) {
        setColour(cr, {0.55, 0.6, 0.66});
        cairo_rectangle(cr, -0.55, -0.24, 1.0, 0.07);
        cairo_rectangle(cr, -0.55, 0.17, 1.0, 0.07);
        cairo_fill(cr);
        setColour(cr, c, 0.6);
        // A translucent trail that fills the channel between the rails' inner edges at -0.17 and
        // 0.17. The slug starts at -0.1 and covers its front end.
        cairo_rectangle(cr, -0.55, -0.17, 0.6, 0.34);
        cairo_fill(cr);
    }
    setColour(cr, kWhite);
    cairo_move_to(cr, -0.1, -0.1);
    cairo_line_to(cr, 0.3, -0.1);
    cairo_line_to(cr, 0.5, 0);
    cairo_line_to(cr, 0.3, 0.1);
    cairo_line_to(cr, -0.1, 0.1);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Centred on the origin and about 1.24 * s high, so s = 0.9 reaches from -0.56 to 0.56. It begins
// with a move and not a new path, so a leftover path would be filled along with it.
void lightning(cairo_t* cr, double s, Rgb c) {
    setColour(cr, c);
    cairo_move_to(cr, 0.12 * s, -0.62 * s);
    cairo_line_to(cr, -0.28 * s, 0.08 * s);
    cairo_line_to(cr, -0.02 * s, 0.08 * s);
    cairo_line_to(cr, -0.14 * s, 0.62 * s);
    cairo_line_to(cr, 0.3 * s, -0.1 * s);
    cairo_line_to(cr, 0.04 * s, -0.1 * s);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Traces the crest clockwise from the top point, the left half mirroring the right. It spans 0.5 *
// s to each side and 0.6 * s up and down.
void shieldCrest(cairo_t* cr, double s, Rgb c) {
    cairo_move_to(cr, 0, -0.6 * s);
    cairo_curve_to(cr, 0.3 * s, -0.45 * s, 0.45 * s, -0.45 * s, 0.5 * s, -0.42 * s);
    cairo_curve_to(cr, 0.5 * s, 0.1 * s, 0.3 * s, 0.4 * s, 0, 0.6 * s);
    cairo_curve_to(cr, -0.3 * s, 0.4 * s, -0.5 * s, 0.1 * s, -0.5 * s, -0.42 * s);
    cairo_curve_to(cr, -0.45 * s, -0.45 * s, -0.3 * s, -0.45 * s, 0, -0.6 * s);
    cairo_close_path(cr);
    setColour(cr, c);
    cairo_fill(cr);
}

void arrow(cairo_t* cr, double x0, double y0, double x1, double y1, double w, Rgb c) {
    // atan2 handles vertical and leftward arrows alike; if both ends coincide the angle is 0 and
    // the head points right.
    const double a = std::atan2(y1 - y0, x1 - x0);
    setColour(cr, c);
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    // The shaft stops one width before the tip. Its round cap adds half a width, so it still ends
    // behind the point of the head.
    cairo_line_to(cr, x1 - std::cos(a) * w, y1 - std::sin(a) * w);
    cairo_stroke(cr);
    cairo_move_to(cr, x1, y1);
    // The head's sides are three widths long and open 0.5 radians to each side of the shaft. For w
    // = 0.08 that is 0.24 along each side and about 0.23 across the back.
    cairo_line_to(cr, x1 - std::cos(a - 0.5) * w * 3, y1 - std::sin(a - 0.5) * w * 3);
    cairo_line_to(cr, x1 - std::cos(a + 0.5) * w * 3, y1 - std::sin(a + 0.5) * w * 3);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void gear(cairo_t* cr, double x, double y, double r, int teeth, Rgb c) {
    cairo_new_path(cr);
    // Each tooth takes four points, two on the outer radius and two at 78% of it. Eight teeth give
    // 32 points, 11.25 degrees apart.
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = 2 * M_PI * i / (teeth * 4);
        const double rr = (i % 4 < 2) ? r : r * 0.78;
        if (i == 0)
            cairo_move_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
        else
            cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
    }
    cairo_close_path(cr);
    circlePath(cr, x, y, r * 0.38);
    // Outline and hole run in the same direction, so the winding rule would fill the hole;
    // even-odd leaves it open. The default is put back below because later fills on this context
    // expect it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColour(cr, c);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Builds the path only; the caller must fill or stroke it. The first corner lies at angle turn,
// and starting a new path discards anything left over.
void polygon(cairo_t* cr, double x, double y, double r, int n, double turn) {
    cairo_new_path(cr);
    for (int i = 0; i < n; ++i) {
        const double a = turn + 2 * M_PI * i / n;
        if (i == 0)
            cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        else
            cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// The stroke is centred on r, so the band covers r - w / 2 to r + w / 2. Colour and width stay set
// afterwards, and crosshair relies on the colour.
void ring(cairo_t* cr, double x, double y, double r, double w, Rgb c, double alpha = 1) {
    setColour(cr, c, alpha);
    cairo_set_line_width(cr, w);
    circlePath(cr, x, y, r);
    cairo_stroke(cr);
}

void wave(cairo_t* cr, double x0, double x1, double amp, double cycles, double w, Rgb c) {
    setColour(cr, c);
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // 64 straight segments approximate the sine. At 2.5 cycles that is still about 25 per cycle;
    // many more cycles would start to look angular.
    for (int i = 0; i <= 64; ++i) {
        const double t = i / 64.0;
        // The wave swings around y = 0, whatever the x range. Since y points down, a positive amp
        // dips first.
        const double x = x0 + (x1 - x0) * t, y = amp * std::sin(2 * M_PI * cycles * t);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
}

// The ring count is what tells the grades apart: radii 0.3, 0.44 and 0.58, with alpha falling from
// 1 to 0.8 and 0.6. The white lightning comes last to stay on top.
void emp(cairo_t* cr, int rings, Rgb c) {
    glowDot(cr, 0, 0, 0.22, c);
    for (int i = 0; i < rings; ++i)
        ring(cr, 0, 0, 0.3 + 0.14 * i, 0.06, c, 1.0 - 0.2 * i);
    lightning(cr, 0.45, kWhite);
}

void crosshair(cairo_t* cr, double r, Rgb c) {
    ring(cr, 0, 0, r, 0.06, c);
    cairo_set_line_width(cr, 0.06);
    // Four ticks cross the ring from 0.45 * r to 1.3 * r, so r = 0.4 gives 0.18 to 0.52. The
    // colour comes from the ring call above and the line cap from the caller.
    for (int i = 0; i < 4; ++i) {
        const double a = M_PI / 2 * i;
        cairo_move_to(cr, std::cos(a) * r * 0.45, std::sin(a) * r * 0.45);
        cairo_line_to(cr, std::cos(a) * r * 1.3, std::sin(a) * r * 1.3);
    }
    cairo_stroke(cr);
}

// Draws one symbol into the current frame, with no badge and no save or restore. A value without a
// case draws nothing. A new motif should set its own colour and width, since those in force are
// left over from earlier drawing.
void paintMotif(cairo_t* cr, Motif motif, Rgb c) {
    // Fixed colours, so that pulses and most missiles look the same under any accent.
    const Rgb pulse{0.35, 1.0, 0.85}, missileBody{0.85, 0.87, 0.9}, missileTip{0.98, 0.32, 0.29};
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (motif) {
        case Motif::WarpDrive:
            setColour(cr, c);
            cairo_set_line_width(cr, 0.08);
            for (int i = 0; i < 120; ++i) {
                // Two full turns while the radius grows from 0.05 to 0.6. Dividing by 119 makes
                // the last of the 120 points land exactly on t = 1.
                const double t = i / 119.0, a = t * 4 * M_PI, r = 0.05 + 0.55 * t;
                if (i == 0)
                    cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
                else
                    cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
            }
            cairo_stroke(cr);
            glowDot(cr, 0, 0, 0.18, kWhite);
            break;
        case Motif::StasisGenerator:
            setColour(cr, c);
            cairo_set_line_width(cr, 0.08);
            for (int i = 0; i < 3; ++i) {
                const double a = M_PI / 3 * i;
                cairo_move_to(cr, -0.58 * std::cos(a), -0.58 * std::sin(a));
                cairo_line_to(cr, 0.58 * std::cos(a), 0.58 * std::sin(a));
            }
            cairo_stroke(cr);
            ring(cr, 0, 0, 0.3, 0.06, kWhite);
            break;
        case Motif::ShieldShunt:
            shieldCrest(cr, 1.0, c);
            arrow(cr, -0.3, 0.05, 0.32, 0.05, 0.08, kWhite);
            break;
        case Motif::BlinkThrusters:
            for (int i = 0; i < 3; ++i) {
                // Alpha rises 0.4, 0.7, 1.0 from left to right, so the bars grow stronger towards
                // the arrow.
                setColour(cr, c, 0.4 + 0.3 * i);
                roundedRect(cr, -0.6 + 0.3 * i, -0.22, 0.18, 0.44, 0.06);
                cairo_fill(cr);
            }
            arrow(cr, 0.2, 0, 0.62, 0, 0.09, kWhite);
            break;
        case Motif::PointDefense:
            crosshair(cr, 0.4, c);
            for (int i = 0; i < 3; ++i)
                glowDot(cr, -0.35 + 0.3 * i, -0.45 + 0.2 * i, 0.1, kWhite);
            break;
        case Motif::GravitonAnchor:
            setColour(cr, c);
            cairo_set_line_width(cr, 0.1);
            cairo_move_to(cr, 0, -0.45);
            cairo_line_to(cr, 0, 0.5);
            cairo_move_to(cr, -0.25, -0.3);
            cairo_line_to(cr, 0.25, -0.3);
            cairo_stroke(cr);
            // The negative direction takes the arc from 171 down to 9 degrees through 90, which is
            // the bottom when y points down. Its lowest point, 0.05 + 0.45, meets the shaft's end
            // at 0.5; cairo_arc would go over the top instead.
            cairo_arc_negative(cr, 0, 0.05, 0.45, M_PI * 0.95, M_PI * 0.05);
            cairo_stroke(cr);
            ring(cr, 0, -0.55, 0.1, 0.07, kWhite);
            break;
        case Motif::OverchargeReactor:
            // A turn of 30 degrees puts corners straight up and down. The path survives the colour
            // and width calls until the stroke.
            polygon(cr, 0, 0, 0.6, 6, M_PI / 6);
            setColour(cr, c);
            cairo_set_line_width(cr, 0.07);
            cairo_stroke(cr);
            lightning(cr, 0.9, kWhite);
            break;
        case Motif::RepairDrone:
            setColour(cr, c);
            cairo_set_line_width(cr, 0.14);
            cairo_move_to(cr, -0.4, 0.4);
            cairo_line_to(cr, 0.2, -0.2);
            cairo_stroke(cr);
            ring(cr, 0.3, -0.3, 0.18, 0.1, c);
            setColour(cr, kWhite);
            cairo_rectangle(cr, 0.28, -0.5, 0.12, 0.2);
            cairo_fill(cr);
            glowDot(cr, -0.4, -0.35, 0.12, kWhite);
            break;
        case Motif::TargetingOracle:
            setColour(cr, c);
            cairo_move_to(cr, -0.65, 0);
            // Two mirrored curves between the same end points form a lens; the dark disc and the
            // light then go on top.
            cairo_curve_to(cr, -0.3, -0.45, 0.3, -0.45, 0.65, 0);
            cairo_curve_to(cr, 0.3, 0.45, -0.3, 0.45, -0.65, 0);
            cairo_close_path(cr);
            cairo_fill(cr);
            setColour(cr, kInk);
            circlePath(cr, 0, 0, 0.22);
            cairo_fill(cr);
            glowDot(cr, 0, 0, 0.12, kWhite);
            break;
        case Motif::MiningResonator:
            for (int i = 0; i < 3; ++i) {
                // Arcs of radius 0.3, 0.5 and 0.7 fade from alpha 1 to 0.75 and 0.5, like a signal
                // weakening with distance.
                setColour(cr, c, 1.0 - 0.25 * i);
                cairo_set_line_width(cr, 0.07);
                cairo_arc(cr, -0.4, 0, 0.3 + 0.2 * i, -0.8, 0.8);
                cairo_stroke(cr);
            }
            polygon(cr, -0.45, 0, 0.18, 5, 0.3);
            setColour(cr, kWhite);
            cairo_fill(cr);
            break;
        case Motif::ReactiveArmor:
            for (int i = 0; i < 7; ++i) {
                // The first six hexagons sit 60 degrees apart and the seventh goes in the middle.
                // Neighbouring centres are 0.36 apart and corners reach 0.19, so the tips just
                // touch.
                const double a = M_PI / 3 * i;
                const double x = i == 6 ? 0 : 0.36 * std::cos(a),
                             y = i == 6 ? 0 : 0.36 * std::sin(a);
                polygon(cr, x, y, 0.19, 6, 0);
                setColour(cr, i == 6 ? kWhite : c);
                cairo_fill(cr);
            }
            break;
        case Motif::CapacitorLeech:
            setColour(cr, c);
            roundedRect(cr, -0.5, -0.25, 0.75, 0.5, 0.06);
            cairo_fill(cr);
            cairo_rectangle(cr, 0.25, -0.1, 0.08, 0.2);
            cairo_fill(cr);
            setColour(cr, kWhite);
            cairo_move_to(cr, 0.4, -0.45);
            cairo_line_to(cr, 0.65, -0.1);
            cairo_line_to(cr, 0.42, -0.05);
            cairo_close_path(cr);
            cairo_move_to(cr, 0.4, 0.45);
            cairo_line_to(cr, 0.65, 0.1);
            cairo_line_to(cr, 0.42, 0.05);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        // The braces give the dash array its own scope; without them later case labels would jump
        // past its initialisation, which C++ rejects.
        case Motif::PhaseCloak: {
            const double dashes[2] = {0.12, 0.08};
            cairo_set_dash(cr, dashes, 2, 0);
            setColour(cr, c);
            cairo_set_line_width(cr, 0.07);
            cairo_move_to(cr, 0.6, 0);
            cairo_line_to(cr, -0.45, -0.45);
            cairo_line_to(cr, -0.3, 0);
            cairo_line_to(cr, -0.45, 0.45);
            cairo_close_path(cr);
            cairo_stroke(cr);
            // The dash pattern belongs to the context, so it must be cleared or later strokes
            // would come out dashed.
            cairo_set_dash(cr, nullptr, 0, 0);
            glowDot(cr, 0.05, 0, 0.14, kWhite);
            break;
        }
        case Motif::MissileFabricator:
            gear(cr, -0.2, 0.15, 0.38, 8, c);
            missile(cr, 0.15, -0.2, 0.8, -0.6, missileBody, missileTip);
            break;
        case Motif::QuantumStabilizer:
            for (int i = 0; i < 3; ++i) {
                // The scale shapes only the path. Restoring before the stroke keeps the path but
                // returns the pen to normal, so the line is 0.06 wide all round; under the scale
                // it would be squashed to about 0.04 by 0.01.
                cairo_save(cr);
                cairo_rotate(cr, M_PI / 3 * i);
                cairo_scale(cr, 0.62, 0.22);
                circlePath(cr, 0, 0, 1);
                cairo_restore(cr);
                setColour(cr, c);
                cairo_set_line_width(cr, 0.06);
                cairo_stroke(cr);
            }
            glowDot(cr, 0, 0, 0.18, kWhite);
            break;
        case Motif::SalvageConverter:
            for (int i = 0; i < 3; ++i) {
                // Starts at the top and steps by 120 degrees. An arc of 1.6 radians covers about
                // 92 of them and leaves a gap of 28 for the arrowhead.
                const double a0 = 2 * M_PI * i / 3 - M_PI / 2, a1 = a0 + 1.6;
                setColour(cr, c);
                // Set again on each turn of the loop because arrow leaves its own, thinner width
                // behind.
                cairo_set_line_width(cr, 0.1);
                cairo_arc(cr, 0, 0, 0.45, a0, a1);
                cairo_stroke(cr);
                // A short chord around the arc's end gives the head the direction of travel, and
                // its tip reaches 0.15 radians into the gap.
                arrow(cr, 0.45 * std::cos(a1 - 0.2), 0.45 * std::sin(a1 - 0.2),
                      0.45 * std::cos(a1 + 0.15), 0.45 * std::sin(a1 + 0.15), 0.07, kWhite);
            }
            break;
        // Pulse family: bolts, varying in count and size.
        case Motif::PulseCadence:
            bolt(cr, 0, 0, 0.62, 0, pulse);
            break;
        case Motif::PulseFlicker:
            bolt(cr, -0.15, -0.25, 0.4, 0, pulse);
            bolt(cr, 0.15, 0.25, 0.4, 0, pulse);
            break;
        case Motif::PulseSurge:
            bolt(cr, 0, 0, 0.66, 0, {1.0, 0.85, 0.3});
            ring(cr, 0, 0, 0.55, 0.05, pulse, 0.8);
            break;
        case Motif::PulseFarcast:
            bolt(cr, 0.1, 0, 0.62, 0, pulse);
            cairo_set_line_width(cr, 0.04);
            setColour(cr, pulse, 0.7);
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, -0.7, -0.15 + 0.15 * i);
                cairo_line_to(cr, -0.3, -0.15 + 0.15 * i);
            }
            cairo_stroke(cr);
            break;
        case Motif::PulseTempest:
            for (int i = 0; i < 3; ++i)
                bolt(cr, -0.2 + 0.2 * i, -0.35 + 0.35 * i, 0.34, 0.3, pulse);
            break;
        // Missile family.
        case Motif::MissileViper:
            // A negative angle turns the nose up and to the right, because y points down.
            missile(cr, 0, 0, 1.2, -M_PI / 4, missileBody, missileTip);
            break;
        case Motif::MissileSwarm:
            for (int i = 0; i < 3; ++i)
                missile(cr, -0.1 + 0.15 * (i % 2), -0.35 + 0.35 * i, 0.6, 0, missileBody,
                        missileTip);
            break;
        case Motif::MissileAtlasTorpedo:
            missile(cr, 0, 0, 1.35, 0, {0.7, 0.72, 0.5}, {1.0, 0.75, 0.12});
            break;
        case Motif::MissilePursuit:
            missile(cr, 0.1, 0.1, 0.9, -M_PI / 4, missileBody, missileTip);
            ring(cr, 0.38, -0.38, 0.16, 0.05, c);
            break;
        case Motif::MissileCataclysm:
            missile(cr, 0, 0.1, 1.1, -M_PI / 2, missileBody, {1.0, 0.3, 0.1});
            // The nose ends at 0.1 - 0.55 = -0.45, so this glow, drawn afterwards, covers the tip.
            glowDot(cr, 0, -0.5, 0.22, {1.0, 0.5, 0.1});
            break;
        case Motif::BasicMissiles:
            for (int i = 0; i < 3; ++i)
                missile(cr, 0, -0.3 + 0.3 * i, 0.8, -M_PI / 2 + 0.0 * i, missileBody, missileTip);
            break;
        // Railgun family: slugs on rails.
        case Motif::RailKestrel:
            railSlug(cr, 0, 0, 1.1, 0, c, true);
            break;
        case Motif::RailNeedle:
            railSlug(cr, 0, 0, 1.25, -M_PI / 4, c, true);
            break;
        case Motif::RailSiegebreaker:
            railSlug(cr, 0, 0, 1.2, 0, {1.0, 0.55, 0.2}, true);
            // Four sides and no turn put the corners on the axes, giving a diamond over the front
            // of the slug.
            polygon(cr, 0.5, 0, 0.12, 4, 0);
            setColour(cr, kWhite);
            cairo_fill(cr);
            break;
        case Motif::RailLongshot:
            railSlug(cr, 0.05, 0, 1.3, 0, c, true);
            ring(cr, 0.5, 0, 0.16, 0.04, kWhite);
            break;
        case Motif::RailArcstorm:
            railSlug(cr, 0, 0.15, 1.1, 0, {0.4, 0.7, 1.0}, true);
            lightning(cr, 0.6, {0.6, 0.85, 1.0});
            break;
        case Motif::BasicSlugs:
            for (int i = 0; i < 3; ++i)
                railSlug(cr, 0, -0.3 + 0.3 * i, 0.9, 0, c, false);
            break;
        case Motif::MineDeployer:
            circlePath(cr, 0, 0, 0.34);
            setColour(cr, {0.5, 0.55, 0.58});
            cairo_fill(cr);
            setColour(cr, c);
            cairo_set_line_width(cr, 0.08);
            for (int i = 0; i < 8; ++i) {
                const double a = M_PI / 4 * i;
                // The spikes start on the disc's edge at 0.34 and end at 0.55, one every 45
                // degrees.
                cairo_move_to(cr, 0.34 * std::cos(a), 0.34 * std::sin(a));
                cairo_line_to(cr, 0.55 * std::cos(a), 0.55 * std::sin(a));
            }
            cairo_stroke(cr);
            glowDot(cr, 0, 0, 0.14, {0.3, 1.0, 0.4});
            break;
        case Motif::BoostThruster:
            setColour(cr, {0.55, 0.6, 0.66});
            roundedRect(cr, -0.1, -0.25, 0.55, 0.5, 0.08);
            cairo_fill(cr);
            glowDot(cr, -0.3, 0, 0.34, c);
            arrow(cr, -0.1, 0, 0.62, 0, 0.07, kWhite);
            break;
        case Motif::MiningLaser:
            setColour(cr, {1.0, 0.4, 0.3});
            cairo_set_line_width(cr, 0.1);
            cairo_move_to(cr, -0.6, 0.45);
            cairo_line_to(cr, 0.15, -0.15);
            cairo_stroke(cr);
            // Drawn after the beam, so it hides the beam's end. The glow then goes on top, at the
            // beam's end point (0.15, -0.15).
            polygon(cr, 0.3, -0.3, 0.3, 7, 0.4);
            setColour(cr, {0.55, 0.5, 0.46});
            cairo_fill(cr);
            glowDot(cr, 0.15, -0.15, 0.16, {1.0, 0.8, 0.4});
            break;
        case Motif::BallisticArmor:
            shieldCrest(cr, 1.0, {0.55, 0.6, 0.62});
            setColour(cr, c);
            cairo_set_line_width(cr, 0.07);
            cairo_move_to(cr, -0.35, -0.1);
            cairo_line_to(cr, 0.35, -0.1);
            cairo_move_to(cr, -0.25, 0.15);
            cairo_line_to(cr, 0.25, 0.15);
            cairo_stroke(cr);
            break;
        case Motif::EmpI:
            emp(cr, 1, c);
            break;
        case Motif::EmpII:
            emp(cr, 2, c);
            break;
        case Motif::EmpIII:
            emp(cr, 3, c);
            break;
        case Motif::SlugReplicator:
            gear(cr, -0.15, 0.2, 0.36, 8, {0.55, 0.6, 0.66});
            railSlug(cr, 0.15, -0.25, 0.8, 0, c, false);
            break;
        case Motif::TargetingJammer:
            crosshair(cr, 0.38, c);
            setColour(cr, {1.0, 0.3, 0.25});
            cairo_set_line_width(cr, 0.1);
            cairo_move_to(cr, -0.5, -0.5);
            cairo_line_to(cr, 0.5, 0.5);
            cairo_stroke(cr);
            break;
        case Motif::FrequencyTuning:
            // Both waves share the same span, and 2.5 and 1 cycles both finish on the centre line,
            // so the two curves meet at each end.
            wave(cr, -0.6, 0.6, 0.3, 2.5, 0.08, c);
            wave(cr, -0.6, 0.6, 0.15, 1.0, 0.04, kWhite);
            break;
    }
}

// Common route for the badge icons. The callback runs once, before this function returns, so
// lambdas may capture locals by reference. It receives a context already in the unit frame, with
// the badge painted. The returned image is a separate copy, so releasing the canvas on exit does
// not affect it.
Image iconCanvas(const AssetSpec& asset, Rgb accent, auto&& draw) {
    Canvas canvas(asset.width, asset.height);
    useUnitFrame(canvas);
    badge(canvas.cr, accent);
    draw(canvas.cr);
    return finishSprite(canvas);
}

}  // namespace

// Lets other painters draw a motif on their own context. The caller sets up the frame, and must
// save and restore the context if the changed colour, width and cap matter to it.
void paintIconMotif(cairo_t* cr, Motif motif, Rgb accent) {
    paintMotif(cr, motif, accent);
}

Image paintIcon(const AssetSpec& asset) {
    // Here b selects the accent and a the motif. Both are plain casts, so the asset table must
    // hold valid enum values.
    const Rgb accent = accentColour(static_cast<Accent>(asset.b));
    return iconCanvas(asset, accent,
                      [&](cairo_t* cr) { paintMotif(cr, static_cast<Motif>(asset.a), accent); });
}

Image paintSystemIcon(const AssetSpec& asset) {
    // Indexed by the same number as the switch below, so a system's colour and symbol have to be
    // changed together. The lookup has no range check: asset.a must be 0 to 7, which leaves 7 for
    // the default case.
    static constexpr Accent kAccents[8] = {Accent::Hull,    Accent::Energy,  Accent::Propulsion,
                                           Accent::Other,   Accent::Sensors, Accent::Weapons,
                                           Accent::Shields, Accent::Other};
    const int system = asset.a;
    const Rgb accent = accentColour(kAccents[system]);
    return iconCanvas(asset, accent, [&](cairo_t* cr) {
        switch (system) {
            case 0:
                paintMotif(cr, Motif::BallisticArmor, accent);
                break;
            case 1:
                paintMotif(cr, Motif::OverchargeReactor, accent);
                break;
            case 2:
                paintMotif(cr, Motif::BoostThruster, accent);
                break;
            case 3:
                // Called directly and not through paintMotif, like the crosshair and crest below,
                // so the round line cap is not set for these symbols.
                gear(cr, 0, 0, 0.55, 10, accent);
                break;
            case 4:
                paintMotif(cr, Motif::TargetingOracle, accent);
                break;
            case 5:
                crosshair(cr, 0.45, accent);
                break;
            case 6:
                shieldCrest(cr, 1.1, accent);
                break;
            default:
                setColour(cr, accent);
                roundedRect(cr, -0.5, -0.35, 1.0, 0.7, 0.08);
                cairo_fill(cr);
                setColour(cr, kInk);
                cairo_set_line_width(cr, 0.06);
                // One horizontal and one vertical line divide the panel into four fields.
                cairo_move_to(cr, -0.5, 0);
                cairo_line_to(cr, 0.5, 0);
                cairo_move_to(cr, 0, -0.35);
                cairo_line_to(cr, 0, 0.35);
                cairo_stroke(cr);
                break;
        }
    });
}

Image paintCoreVariant(const AssetSpec& asset) {
    const int kind = asset.a, variant = asset.b;
    static constexpr Accent kAccents[6] = {Accent::Propulsion, Accent::Hull,    Accent::Energy,
                                           Accent::Energy,     Accent::Shields, Accent::Sensors};
    // Kinds are numbered from 32, so 32 to 37 map to entries 0 to 5. Any other kind would read
    // outside the table.
    const Rgb accent = accentColour(kAccents[kind - 32]);
    return iconCanvas(asset, accent, [&](cairo_t* cr) {
        // A core: a chip whose face pattern tells the variants apart.
        setColour(cr, scale(accent, 0.35));
        roundedRect(cr, -0.48, -0.48, 0.96, 0.96, 0.1);
        cairo_fill(cr);
        setColour(cr, accent);
        cairo_set_line_width(cr, 0.05);
        for (int i = 0; i < 4; ++i) {
            // Four pins per side at -0.3, -0.1, 0.1 and 0.3, running from the chip's edge at 0.48
            // out to 0.62. One stroke after the loop draws all sixteen.
            const double p = -0.3 + 0.2 * i;
            cairo_move_to(cr, p, -0.48);
            cairo_line_to(cr, p, -0.62);
            cairo_move_to(cr, p, 0.48);
            cairo_line_to(cr, p, 0.62);
            cairo_move_to(cr, -0.48, p);
            cairo_line_to(cr, -0.62, p);
            cairo_move_to(cr, 0.48, p);
            cairo_line_to(cr, 0.62, p);
        }
        cairo_stroke(cr);
        // Variants count from 0, so the first one still shows one mark in the patterns that repeat
        // n times.
        const int n = variant + 1;
        switch (kind) {
            case 32:
                // Splits the height from -0.3 to 0.3 into n equal bands and puts an arrow in the
                // middle of each: n = 3 gives y = -0.2, 0 and 0.2.
                for (int i = 0; i < n; ++i)
                    arrow(cr, -0.3, -0.3 + 0.6 * (i + 0.5) / n, 0.32, -0.3 + 0.6 * (i + 0.5) / n,
                          0.05, kWhite);
                break;
            case 33:
                // Two more hexagons per variant, filling a grid of two columns and two rows. From
                // the fifth on, i / 4 shifts them down by 0.1, so they do not land exactly on the
                // first row.
                for (int i = 0; i < 2 + 2 * variant; ++i) {
                    polygon(cr, -0.2 + 0.4 * (i % 2), -0.2 + 0.4 * (i / 2 % 2) + 0.1 * (i / 4),
                            0.14, 6, 0);
                    setColour(cr, kWhite);
                    cairo_fill(cr);
                }
                break;
            case 34:
                // Here the variant sets the size and not the count: radii 0.12, 0.21, 0.3 and so
                // on.
                ring(cr, 0, 0, 0.12 + 0.09 * variant, 0.06, kWhite);
                glowDot(cr, 0, 0, 0.12, accent);
                break;
            case 35:
                for (int i = 0; i < n; ++i) {
                    setColour(cr, kWhite);
                    // n bars share a width of 0.6, each 0.06 narrower than its slot to leave a
                    // gap. For n = 3 they are 0.14 wide; the width would reach zero at n = 10.
                    cairo_rectangle(cr, -0.3 + 0.6 * i / n, -0.25, 0.6 / n - 0.06, 0.5);
                    cairo_fill(cr);
                }
                break;
            case 36:
                for (int i = 0; i < n; ++i)
                    ring(cr, 0, 0.05, 0.12 + 0.1 * i, 0.05, kWhite);
                break;
            default:
                // Whole cycles make the curve finish on the centre line for each variant.
                wave(cr, -0.35, 0.35, 0.12, 1.0 + variant, 0.05, kWhite);
                break;
        }
    });
}

// Draws a crystal straight onto the canvas, without iconCanvas. The resource number selects the
// colour and also the number of facets, so the shapes differ as well as the hues.
Image paintResource(const AssetSpec& asset) {
    const int resource = asset.a;
    const Rgb c = kResourceColours[static_cast<size_t>(resource)];
    Canvas canvas(asset.width, asset.height);
    cairo_t* cr = canvas.cr;
    useUnitFrame(canvas);
    Rng rng = rngFor(asset.path);
    // A faceted crystal chunk; the facets are lighter and darker shades of the colour.
    const int n = 7 + resource;
    // Room for 12 corners, so with n = 7 + resource the number may not exceed 5.
    double r[12];
    // All radii are chosen before drawing, because each facet needs its own corner and the next
    // one.
    for (int i = 0; i < n; ++i)
        r[i] = rng.range(0.6, 0.78);
    for (int i = 0; i < n; ++i) {
        const double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, r[i] * std::cos(a0), r[i] * std::sin(a0));
        // The modulo makes the last facet end on the first corner's radius, which closes the
        // outline.
        cairo_line_to(cr, r[(i + 1) % n] * std::cos(a1), r[(i + 1) % n] * std::sin(a1));
        cairo_close_path(cr);
        // Light depends on the facet's middle angle and ranges from 0.55 to 1. It peaks near 228
        // degrees, the upper left with y down, the same side as the badge highlight.
        const double light = 0.55 + 0.45 * (0.5 + 0.5 * std::cos((a0 + a1) / 2 + 2.3));
        setColour(cr, scale(c, light * 1.1));
        // Keeps the path so that the same triangle can be outlined in the darker shade.
        cairo_fill_preserve(cr);
        setColour(cr, scale(c, 0.4));
        cairo_set_line_width(cr, 0.02);
        cairo_stroke(cr);
    }
    // A pale top face over the point where the facets meet. Its 0.28 radius stays well inside the
    // smallest corner radius of 0.6.
    polygon(cr, 0, 0, 0.28, 6, 0.2);
    setColour(cr, mix(c, {1, 1, 1}, 0.6));
    cairo_fill(cr);
    return finishSprite(canvas);
}

Image paintUpgradeIcon(const AssetSpec& asset) {
    // This table and the accents below are parallel: entry i of each describes upgrade i. Both are
    // read without a range check, so asset.a must be 0 to 9 and a new upgrade needs an entry in
    // both.
    static constexpr Motif kMotifs[10] = {
        Motif::BoostThruster,  Motif::BlinkThrusters, Motif::ShieldShunt, Motif::OverchargeReactor,
        Motif::BallisticArmor, Motif::RailKestrel,    Motif::BasicSlugs,  Motif::MissileViper,
        Motif::PulseSurge,     Motif::RepairDrone};
    static constexpr Accent kAccents[10] = {
        Accent::Propulsion, Accent::Propulsion, Accent::Shields, Accent::Energy,  Accent::Hull,
        Accent::Weapons,    Accent::Weapons,    Accent::Weapons, Accent::Weapons, Accent::Hull};
    const int upgrade = asset.a;
    const Rgb accent = accentColour(kAccents[upgrade]);
    return iconCanvas(asset, accent, [&](cairo_t* cr) {
        // The motif goes first so that the chevron lies on top; the chevron's round ends come from
        // the line cap paintMotif leaves set.
        paintMotif(cr, kMotifs[upgrade], accent);
        // An upgrade chevron under every motif.
        setColour(cr, kWhite, 0.9);
        cairo_set_line_width(cr, 0.07);
        cairo_move_to(cr, -0.22, 0.68);
        cairo_line_to(cr, 0, 0.56);
        cairo_line_to(cr, 0.22, 0.68);
        cairo_stroke(cr);
    });
}

}  // namespace halcyra::assetgen
