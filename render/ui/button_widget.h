#pragma once
// The button every screen draws its buttons, option rows and tabs with: a rectangle with a label in
// one of eight looks and five states. It draws from its arguments alone; the caller decides the
// state and hit-tests the same rectangle.
#include <cstdint>
#include <string_view>

#include "render/kit/ui_rect.h"
#include "render/pictures/geometry_batch.h"

namespace halcyra {

struct GameClient;

// The eight looks of a button. The values are the ones the screens' tables use.
enum class ButtonStyle : uint8_t {
    ChamferedCyan = 0,   // chamfered panel button
    ChamferedSteel = 1,  // the same in a muted steel blue
    ChamferedRed = 2,    // the same as a warning
    LightFace = 3,       // light face with dark ink
    FlatRow = 4,         // plain background and text
    RoundedRow = 5,      // rounded option row of dropdown lists
    CasinoFace = 6,      // drawn by the casino
    AccentBar = 7,       // dark framed button with a coloured accent bar
};
enum class ButtonState : uint8_t {
    Normal = 0,
    Hover = 1,
    Pressed = 2,
    Disabled = 3,
    Highlighted = 4
};

// An optional colour (styles 5 and 7).
struct ButtonColour {
    Color colour{0.0f, 0.0f, 0.0f, 0.0f};
    bool present = false;
};

// Views into the label that was split.
struct KeyHintSplit {
    std::string_view text;
    std::string_view key;
};

// A key name: one capital letter, "ESC", "ENTER", "SPACE", "HOME", or F1-F99 (no F0).
bool isKeyName(std::string_view word);
// Splits a key name off the first or last word of a label of several words.
KeyHintSplit splitKeyHintPrefix(std::string_view label);

void drawButton(GameClient* client, const UiRect& rect, std::string_view label, ButtonStyle style,
                ButtonState state, float referenceHeight, float textScale, bool keyHint,
                float opacity, const ButtonColour& colour);
// One sector of a ring menu around the centre of `menu`: `width` radians wide about `centreAngle`
// (screen angles, y down), between `inner` and `outer` times the menu's width from its centre, in
// a button look and state with the sector's accent colour along its rim.
void drawMenuRow(GameClient* client, const UiRect& menu, float centreAngle, float width,
                 float inner, float outer, ButtonStyle style, ButtonState state,
                 const Color& accent);
void drawHoverButton(GameClient* client, const UiRect& rect, std::string_view label, int32_t id,
                     ButtonStyle style, bool enabled);
void drawCloseButton(GameClient* client, const UiRect& rect, bool armed);
void drawKeyCap(GameClient* client, const UiRect& rect, std::string_view text, bool lightStyle,
                bool disabled);
void drawChamferedRect2D(GameClient* client, const UiRect& rect, float chamfer,
                         const Color& colour);
void drawRoundedRect2D(GameClient* client, const UiRect& rect, float radius, const Color& colour,
                       float strokeWidth);

}  // namespace halcyra
