/*
 * Draws buttons, ring-shaped menu segments and key caps through the client's overlay, and finds
 * the key name in a label. drawButton is the common entry: some styles go to a painter of their
 * own, while the others get a face, a key cap if the label names a key, and then the label fitted
 * to the width that is left. The hover and close buttons derive a state from the mouse and pass it
 * on to drawButton. Sizes are mostly fractions of the given rectangle, so the looks scale with it,
 * and no state is kept here between calls.
 */
#include "render/ui/button_widget.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/game_client.h"
#include "frontend/casino/casino_draw_kit.h"
#include "render/kit/text_overlay.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"

namespace halcyra {
namespace {

constexpr float kPi = 3.1415927f;

// Indexed by the numeric value of the style, so the order must follow the enum for the styles that
// reach drawChamferedStyle or the highlight line in drawButton.
constexpr std::array<Color, 4> kChamferBase = {{
    {0.35f, 1.0f, 1.0f, 1.0f},
    {0.45f, 0.72f, 0.82f, 1.0f},
    {1.0f, 0.32f, 0.22f, 1.0f},
    {0.18f, 0.20f, 0.19f, 1.0f},
}};
constexpr Color kDisabledInk{0.35f, 0.58f, 0.68f, 1.0f};
constexpr Color kBrightLabel{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kDarkInk{0.18f, 0.20f, 0.19f, 1.0f};
constexpr Color kAccentDefault{0.62f, 0.72f, 0.77f, 1.0f};
constexpr Color kFlatRowFace{0.018f, 0.020f, 0.023f, 1.0f};

// Stroke width 0 stands for a filled polygon; outlineRect passes the same corners with a real
// width.
void fillRect(GameClient* client, const UiRect& r, const Color& colour) {
    const Vec2 p[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    client->textOverlay.addPolygon(p, 4, 0.0f, colour);
}

void outlineRect(GameClient* client, const UiRect& r, float width, const Color& colour) {
    const Vec2 p[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    client->textOverlay.addPolygon(p, 4, width, colour);
}

void line(GameClient* client, float x1, float y1, float x2, float y2, float width,
          const Color& colour) {
    client->textOverlay.addLine(x1, y1, x2, y2, width, colour);
}

// Here t is the rim's thickness, u the corner cut and v how far a pressed face sinks. Three shapes
// are stacked: a shadow 7% of the height lower, the full shape in the rim colour, and a darker
// face inset by t that leaves the rim showing.
void drawChamferedStyle(GameClient* client, const UiRect& r, ButtonStyle style, ButtonState state,
                        float t, float u, float v) {
    const float x = r.x, y = r.y, w = r.width, h = r.height;
    const Color base = kChamferBase[static_cast<size_t>(style)];
    const bool disabled = state == ButtonState::Disabled;
    drawChamferedRect2D(client, {x, y + 0.07f * h, w, h}, u, {0.003f, 0.004f, 0.01f, 0.94f});
    const Color body = disabled ? kDisabledInk : base;
    drawChamferedRect2D(client, r, u, body);
    // Share of the base colour that the face keeps. Disabled dims the style's own colour here,
    // while its rim and lines turn to the disabled ink.
    const float k = disabled                        ? 0.025f
                    : state == ButtonState::Pressed ? 0.2f
                    : state == ButtonState::Hover   ? 0.135f
                                                    : 0.075f;
    // Pressing lowers the top edge and takes the same amount off the height, so the bottom edge
    // stays put. At height 40, t is 1.4 and v 1.8: the face runs from 3.2 to 38.6, which is 1.4
    // short of the bottom as in the other states.
    drawChamferedRect2D(client, {x + t, y + t + v, w - 2 * t, h - 2 * t - v}, std::max(u - t, 1.0f),
                        {base.r * k, base.g * k, base.b * k, 0.98f});
    line(client, x + u, y + t, x + 0.57f * w, y + t, t, body);
    line(client, x + 0.43f * w, y + h - t, x + w - u, y + h - t, t, body);
}

void drawLightStyle(GameClient* client, const UiRect& r, ButtonState state, float t) {
    const float x = r.x, y = r.y, w = r.width, h = r.height;
    // Disabled and highlighted buttons share the normal face; a fainter outline marks the first
    // and a second, inner outline the other.
    const Color face = state == ButtonState::Hover     ? Color{0.95f, 0.91f, 0.80f, 0.96f}
                       : state == ButtonState::Pressed ? Color{0.84f, 0.78f, 0.65f, 0.96f}
                                                       : Color{0.90f, 0.85f, 0.71f, 0.86f};
    fillRect(client, r, face);
    outlineRect(client, r, t, {0.18f, 0.20f, 0.19f, state == ButtonState::Disabled ? 0.3f : 0.8f});
    if (state == ButtonState::Hover || state == ButtonState::Highlighted)
        outlineRect(client, {x + 3 * t, y + 3 * t, w - 6 * t, h - 6 * t}, t, kDarkInk);
    line(client, x + 0.035f * w, y + 0.81f * h, x + 0.105f * w, y + 0.81f * h, t, kDarkInk);
}

void drawOptionRow(GameClient* client, const UiRect& r, std::string_view label, ButtonState state,
                   float textScale, const ButtonColour& colour) {
    // A disabled row keeps its colour only as a faint tint, so that it reads as out of use.
    ButtonColour given = colour;
    // Keeps a quarter of the distance from a blue-grey: a red of 1.0 becomes 0.4 + 0.25 * 0.6 =
    // 0.55.
    if (given.present && state == ButtonState::Disabled)
        given.colour = {0.4f + 0.25f * (given.colour.r - 0.4f),
                        0.44f + 0.25f * (given.colour.g - 0.44f),
                        0.48f + 0.25f * (given.colour.b - 0.48f), 0.5f};
    const float x = r.x, y = r.y, w = r.width, h = r.height;
    const bool pressed = state == ButtonState::Pressed;
    const bool hl = state == ButtonState::Hover || state == ButtonState::Highlighted;
    const float rr = 0.16f * h, b = 0.035f * h, p = pressed ? 0.05f * h : 0.0f;
    const Color edge{0.48f, 0.53f, 0.58f, 0.52f};
    const Color shadow{0.004f, 0.006f, 0.009f, 0.82f};
    drawRoundedRect2D(client, {x, y + 0.07f * h, w, h}, rr, shadow, 0.0f);
    // Drawn at full size beneath the inset body, so that just a rim of width b remains visible.
    // This rim is where a given colour shows at full strength.
    drawRoundedRect2D(client, r, rr,
                      given.present ? given.colour
                      : hl          ? edge
                                    : Color{0.40f, 0.44f, 0.48f, 0.48f},
                      0.0f);
    Color body = pressed ? Color{0.16f, 0.17f, 0.18f, 0.65f}
                 : hl    ? Color{0.1f, 0.11f, 0.12f, 0.62f}
                         : Color{0.075f, 0.082f, 0.090f, 0.88f};
    if (given.present) {
        // Mixes 17 to 30% of the given colour into the body and makes it opaque. A normal body
        // with red 0.075 under a given red of 1.0 comes out at about 0.23.
        const float m = pressed ? 0.3f : hl ? 0.24f : 0.17f;
        body = {(1 - m) * body.r + m * given.colour.r, (1 - m) * body.g + m * given.colour.g,
                (1 - m) * body.b + m * given.colour.b, 1.0f};
    }
    // The offset p is both added to the top and taken from the height, so a pressed row sinks at
    // its top while its bottom edge stays in place.
    drawRoundedRect2D(client, {x + b, y + b + p, w - 2 * b, h - 2 * b - p}, 0.85f * rr, body, 0.0f);
    if (!pressed) {
        drawRoundedRect2D(client, {x + 2 * b, y + 2 * b + p, w - 4 * b, 0.44f * (h - 2 * b - p)},
                          0.65f * rr, {0.3f, 0.34f, 0.38f, 0.18f}, 0.0f);
        line(client, x + rr, y + b, x + w - rr, y + b, b, edge);
    }
    line(client, x + rr, y + h - b, x + w - rr, y + h - b, 1.5f * b, shadow);
    // Disabled is tested first, so such a row's label takes the disabled ink even when a colour is
    // given.
    const Color ink = state == ButtonState::Disabled ? kDisabledInk
                      : given.present && hl          ? kBrightLabel
                      : given.present                ? given.colour
                      : hl                           ? Color{0.85f, 0.88f, 0.90f, 0.86f}
                                                     : Color{0.76f, 0.79f, 0.82f, 0.68f};
    // A text scale of 0 or less selects the default, 0.78 of the interface scale.
    client->textOverlay.addFittedText(
        label, {x + b + 0.04f * (w - 2 * b), y + b + p, 0.92f * (w - 2 * b), h - 2 * b - p},
        TextStyle::Regular12, ink, textScale > 0.0f ? textScale : 0.78f * uiScale(client));
}

void drawAccentButton(GameClient* client, const UiRect& r, std::string_view label,
                      ButtonState state, const ButtonColour& given) {
    const float x = r.x, y = r.y, w = r.width, h = r.height;
    const Color a = given.present ? given.colour : kAccentDefault;
    const bool hl = state == ButtonState::Hover || state == ButtonState::Highlighted;
    const float g = std::max(0.013f * h, 1.0f);
    // Blends from a near-black blue at k 0 to the accent at k 1. The default accent's red of 0.62
    // gives 0.018 + 0.602 * 0.16, about 0.11, on a hovered face.
    auto mix = [&](float k) {
        return Color{0.018f + (a.r - 0.018f) * k, 0.028f + (a.g - 0.028f) * k,
                     0.043f + (a.b - 0.043f) * k, 1.0f};
    };
    fillRect(client, r, mix(state == ButtonState::Pressed ? 0.22f : hl ? 0.16f : 0.075f));
    outlineRect(client, r, g, mix(hl ? 0.65f : 0.25f));
    // The side bar and the short top line keep the full accent in all states; a disabled button
    // differs from a normal one in its label's ink.
    fillRect(client, {x, y + 0.08f * h, 0.008f * w, 0.84f * h}, a);
    line(client, x + 0.035f * w, y, x + 0.24f * w, y, 1.5f * g, a);
    if (!label.empty()) {
        drawTextInRect(client, label, r, {0.055f, 0.05f, 0.89f, 0.9f}, TextStyle::Regular12,
                       state == ButtonState::Disabled ? kDisabledInk : kBrightLabel,
                       TextAlign::Centre, false);
    }
}

}  // namespace

// Accepts one capital letter, four named keys, and F with a number from 1 to 99 without a leading
// zero: "F1" and "F12" pass, "F0", "f1" and a lone digit do not.
bool isKeyName(std::string_view word) {
    if (word.size() == 1) return word[0] >= 'A' && word[0] <= 'Z';
    if (word == "ESC" || word == "ENTER" || word == "SPACE" || word == "HOME") return true;
    if ((word.size() == 2 || word.size() == 3) && word[0] == 'F' && word[1] >= '1' &&
        word[1] <= '9') {
        return word.size() == 2 || (word[2] >= '0' && word[2] <= '9');
    }
    return false;
}

// Looks for a key name in the first word, then in the last: "F1 HELP" gives "HELP" with key "F1",
// and "CLOSE ESC" gives "CLOSE" with key "ESC". If both words are keys, the first is taken and the
// last stays in the text. The results are views into the label, so they hold no longer than its
// characters do.
KeyHintSplit splitKeyHintPrefix(std::string_view label) {
    const size_t first = label.find(' ');
    // A label of one word stays text even when it is a key name, so "ESC" alone gets no key cap.
    if (label.empty() || first == std::string_view::npos) return {label, {}};
    const std::string_view head = label.substr(0, first);
    if (isKeyName(head)) {
        std::string_view rest = label.substr(first + 1);
        // Further spaces after the key would push the centred text off its middle.
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        return {rest, head};
    }
    const size_t last = label.rfind(' ');
    const std::string_view tail = label.substr(last + 1);
    if (!tail.empty() && isKeyName(tail)) {
        std::string_view before = label.substr(0, last);
        while (!before.empty() && before.back() == ' ')
            before.remove_suffix(1);
        return {before, tail};
    }
    return {label, {}};
}

// Eight corners, clockwise from the top-left cut. The cut c must not exceed half the shorter side,
// or the cut corners would cross.
void drawChamferedRect2D(GameClient* client, const UiRect& r, float c, const Color& colour) {
    const float x = r.x, y = r.y, w = r.width, h = r.height;
    const Vec2 p[8] = {{x + c, y},         {x + w - c, y}, {x + w, y + c}, {x + w, y + h - c},
                       {x + w - c, y + h}, {x + c, y + h}, {x, y + h - c}, {x, y + c}};
    client->textOverlay.addPolygon(p, 8, 0.0f, colour);
}

void drawRoundedRect2D(GameClient* client, const UiRect& r, float radius, const Color& colour,
                       float strokeWidth) {
    // Arc centres in the order in which the angle sweeps below: top right, bottom right, bottom
    // left, top left. With y pointing down, a growing angle runs clockwise on screen, so changing
    // this order would tangle the outline.
    const std::array<Vec2, 4> centres = {{{r.x + r.width - radius, r.y + radius},
                                          {r.x + r.width - radius, r.y + r.height - radius},
                                          {r.x + radius, r.y + r.height - radius},
                                          {r.x + radius, r.y + radius}}};
    std::array<Vec2, 28> points;
    for (int k = 0; k < 4; ++k) {
        for (int j = 0; j < 7; ++j) {
            // Seven points 15 degrees apart cover a quarter turn. Corner 0 runs from -90 degrees,
            // straight up, to 0; corner 1 ends at 90 degrees, straight down. The straight sides
            // come from joining one corner's last point to the next one's first.
            const float a =
                (static_cast<float>(k) * 0.5f - 0.5f + static_cast<float>(j) / 12.0f) * kPi;
            points[k * 7 + j] = {centres[k].x + std::cos(a) * radius,
                                 centres[k].y + std::sin(a) * radius};
        }
    }
    client->textOverlay.addPolygon(points.data(), points.size(), strokeWidth, colour);
}

void drawKeyCap(GameClient* client, const UiRect& r, std::string_view text, bool light,
                bool disabled) {
    // The light look is tested first, so a disabled cap on a light button keeps the dark ink.
    const Color ink = light ? kDarkInk : disabled ? kDisabledInk : Color{0.45f, 0.72f, 0.82f, 1.0f};
    const Color fill =
        light ? Color{0.90f, 0.85f, 0.71f, 0.86f} : Color{0.008f, 0.025f, 0.040f, 0.96f};
    const float x = r.x, y = r.y, w = r.width, h = r.height;
    // On the overlay with its label: a cap that does not change is repeated from the kept
    // pixels of the flush, with nothing left for the geometry batch to draw.
    // The overlay smooths its edges: the cap is set on whole pixels and its rim stroked inside
    // them, so a one-pixel rim stays one crisp pixel as the batch drew it.
    const float left = std::round(x), top = std::round(y);
    // Both ends are rounded and the size is taken between them, since rounding the width by itself
    // could shift the far edge. With x 10.4 and w 20.3 the cap runs from 10 to 31.
    const UiRect cap{left, top, std::round(x + w) - left, std::round(y + h) - top};
    const float b = std::max(std::round(0.045f * h), 1.0f);
    drawRectOutline2D(client, cap, fill, 0.0f);
    // A stroke lies half on either side of its path, so the path is inset by half the rim. With b
    // 1 and a left edge at 10, the path at 10.5 covers the pixel from 10 to 11.
    drawRectOutline2D(client, {cap.x + 0.5f * b, cap.y + 0.5f * b, cap.width - b, cap.height - b},
                      ink, b);
    // The smaller limit wins: at interface scale 1 a cap 13 high gives scale 1, and one 26 high
    // stops at 1.1 instead of 2.
    client->textOverlay.addFittedText(text, {x + 0.09f * w, y + 0.15f * h, 0.82f * w, 0.7f * h},
                                      TextStyle::Regular12, ink,
                                      std::min(h / 13.0f, 1.1f * uiScale(client)));
}

// Which arguments count depends on the style. Opacity acts on the flat row, the given colour on
// the rounded row and the accent bar, and the key hint and reference height on the styles that get
// past the early returns.
void drawButton(GameClient* client, const UiRect& rect, std::string_view label, ButtonStyle style,
                ButtonState state, float referenceHeight, float textScale, bool keyHint,
                float opacity, const ButtonColour& colour) {
    const float x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    if (style == ButtonStyle::FlatRow) {
        const bool lit = state == ButtonState::Hover || state == ButtonState::Pressed;
        fillRect(
            client, rect,
            lit ? Color{0.14f, 0.15f, 0.17f, opacity} : Color{0.018f, 0.020f, 0.023f, opacity});
        drawTextInRect(client, label, rect, {0.06f, 0.08f, 0.88f, 0.84f}, TextStyle::Regular12,
                       state == ButtonState::Disabled ? Color{0.35f, 0.58f, 0.68f, opacity}
                                                      : Color{0.85f, 1.0f, 1.0f, opacity},
                       TextAlign::Leading, false);
        return;
    }
    if (style == ButtonStyle::RoundedRow) {
        drawOptionRow(client, rect, label, state, textScale, colour);
        return;
    }
    if (style == ButtonStyle::CasinoFace) {
        drawCasinoButtonFace(client, rect, label, state);
        return;
    }
    if (style == ButtonStyle::AccentBar) {
        drawAccentButton(client, rect, label, state, colour);
        return;
    }
    // Style values after AccentBar draw nothing; going on would use them as an index into the four
    // chamfer colours.
    if (style > ButtonStyle::AccentBar) return;
    const bool light = style == ButtonStyle::LightFace;
    // The line width stays between 1 and 2.4 pixels: height 20 gives 1, 40 gives 1.4 and 100 gives
    // 2.4.
    const float t = std::clamp(0.035f * h, 1.0f, 2.4f);
    const float u = 0.18f * h;
    const float v = state == ButtonState::Pressed ? 0.045f * h : 0.0f;
    if (light) {
        drawLightStyle(client, rect, state, t);
    } else {
        drawChamferedStyle(client, rect, style, state, t, u, v);
    }
    // The marker lies above the rectangle, by 5.5% of its height, so a caller needs some free room
    // there.
    if (state == ButtonState::Highlighted)
        line(client, x + u, y - 0.055f * h, x + w - u, y - 0.055f * h, t,
             kChamferBase[static_cast<size_t>(style)]);
    const KeyHintSplit split = keyHint ? splitKeyHintPrefix(label) : KeyHintSplit{label, {}};
    const Color ink = light                            ? kDarkInk
                      : state == ButtonState::Disabled ? kDisabledInk
                                                       : kBrightLabel;
    UiRect box{light ? x + 0.12f * w : x + 0.045f * w, y + v, light ? 0.76f * w : 0.91f * w, h - v};
    if (!split.key.empty()) {
        // The cap widens with the key name, up to about a third of the button. For "ESC" at height
        // 40 this is 1.61 * 40 = 64.4, cut to 54.4 on a button 160 wide.
        const float c =
            std::min((static_cast<float>(split.key.size()) * 0.32f + 0.65f) * h, 0.34f * w);
        const float f = light ? 0.88f : 0.95f;
        // The cap's right edge is fixed and it grows to the left; v moves it along with a pressed
        // face.
        const UiRect cap{x + f * w - c, y + 0.23f * h + v, c, 0.54f * h};
        drawKeyCap(client, cap, split.key, light, state == ButtonState::Disabled);
        // The label is then centred in the space before the cap, with a small gap, so the two
        // cannot overlap.
        box.width = cap.x - box.x - 0.035f * w;
    }
    if (textScale > 0.0f) {
        // A label wider than a narrow button is made smaller rather than run over its edges; the
        // width at scale 1 comes from the overlay's layout cache on a steady frame.
        TextOverlay& overlay = client->textOverlay;
        // The floor of 1.2 interface scales comes before the fit, so a long label may still go
        // below it. A width of 200 at scale 1 would need 240 at scale 1.2; in a box of 150 it is
        // drawn at 0.75.
        float scale = std::max(1.2f * uiScale(client), textScale);
        const float width = overlay.measureTextWidth(split.text, TextStyle::Regular12, 1.0f);
        if (width * scale > box.width && width > 0.0f) scale = box.width / width;
        overlay.addText(split.text, box, TextStyle::Regular12, TextAlign::Centre, ink, scale,
                        false);
    } else {
        // The same for a label sized by the reference height: its size class is a floor that a
        // long label (an action named in full) gives up rather than run over the face.
        TextOverlay& overlay = client->textOverlay;
        const float factor = kTextSizeFactors[sizeClassForReferenceHeight(referenceHeight)];
        // Measured in the same text style as it is drawn in; changing one without the other would
        // make the fit wrong.
        const float width = overlay.measureTextWidth(split.text, TextStyle::Semibold18, 1.0f);
        if (width > 0.0f && width * factor > box.width) {
            overlay.addText(split.text, box, TextStyle::Semibold18, TextAlign::Centre, ink,
                            box.width / width, false);
        } else {
            overlay.addScaledText(split.text, box, TextStyle::Semibold18, TextAlign::Centre, ink,
                                  referenceHeight);
        }
    }
}

void drawMenuRow(GameClient* client, const UiRect& menu, float centreAngle, float width,
                 float inner, float outer, ButtonStyle style, ButtonState state,
                 const Color& accent) {
    const float cx = menu.x + 0.5f * menu.width, cy = menu.y + 0.5f * menu.height;
    // Both radii come from the menu's width, so the ring stays round in a menu that is not square.
    const float rIn = inner * menu.width, rOut = outer * menu.width;
    // The negated tests turn away an empty ring or segment, and NaN as well.
    if (!(rOut > rIn) || !(width > 0.0f)) return;
    const bool disabled = state == ButtonState::Disabled;
    const bool lit = state == ButtonState::Hover || state == ButtonState::Pressed ||
                     state == ButtonState::Highlighted;
    // The flat row keeps its plain dark face; the other looks tint it a little more.
    const float k = disabled                        ? 0.0f
                    : state == ButtonState::Pressed ? 0.34f
                    : lit                           ? 0.22f
                    : style == ButtonStyle::FlatRow ? 0.08f
                                                    : 0.12f;
    const Color body{kFlatRowFace.r + (accent.r - kFlatRowFace.r) * k,
                     kFlatRowFace.g + (accent.g - kFlatRowFace.g) * k,
                     kFlatRowFace.b + (accent.b - kFlatRowFace.b) * k, 0.96f};
    // The segment is centred on its angle: centre 90 and width 60 run from 60 to 120.
    const float start = centreAngle - 0.5f * width;
    TextOverlay& overlay = client->textOverlay;
    overlay.addArc(cx, cy, rOut, rIn, start, width, body);
    const float edge = std::max(0.012f * menu.width, 1.0f);
    const Color rim{accent.r, accent.g, accent.b, disabled ? 0.22f : lit ? 1.0f : 0.78f};
    // The rim is cut from the outer edge inwards and is thicker when lit. A menu 300 wide has an
    // edge of 3.6, so a lit rim is 5.76 deep.
    overlay.addArc(cx, cy, rOut, rOut - (lit ? 1.6f : 1.0f) * edge, start, width, rim);
    if (lit)
        overlay.addArc(cx, cy, rIn + 0.5f * edge, rIn, start, width,
                       {accent.r, accent.g, accent.b, 0.6f});
}

void drawHoverButton(GameClient* client, const UiRect& rect, std::string_view label, int32_t id,
                     ButtonStyle style, bool enabled) {
    const bool over =
        rectContains(rect, static_cast<float>(client->mouseX), static_cast<float>(client->mouseY));
    ButtonState state = ButtonState::Normal;
    if (!enabled) {
        state = ButtonState::Disabled;
    } else if (over) {
        // The pressed look needs both the matching id and the pointer over the button, so dragging
        // off it returns it to normal.
        state = id == client->pressedHudControl ? ButtonState::Pressed : ButtonState::Hover;
    }
    // A positive text scale makes drawButton ignore the reference height of 0. In the styles with
    // a text floor, labels come out at 1.2 interface scales unless they have to shrink.
    drawButton(client, rect, label, style, state, 0.0f, uiScale(client), true, 1.0f, {});
}

void drawCloseButton(GameClient* client, const UiRect& rect, bool armed) {
    const bool over =
        rectContains(rect, static_cast<float>(client->mouseX), static_cast<float>(client->mouseY));
    const ButtonState state =
        over ? (armed ? ButtonState::Pressed : ButtonState::Hover) : ButtonState::Normal;
    const float scale = uiScale(client);
    // Drawn without a label, since the cross below takes its place; being placed from the
    // rectangle itself, the cross does not sink with a pressed face.
    drawButton(client, rect, "", ButtonStyle::ChamferedRed, state, 0.0f, scale, true, 1.0f, {});
    const float x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    const Color red{1.0f, 0.32f, 0.22f, 1.0f};
    line(client, x + 0.34f * w, y + 0.34f * h, x + 0.66f * w, y + 0.66f * h, 1.5f * scale, red);
    line(client, x + 0.34f * w, y + 0.66f * h, x + 0.66f * w, y + 0.34f * h, 1.5f * scale, red);
}

}  // namespace halcyra
