#pragma once
// The button every screen draws its buttons, option rows and tabs with: a rectangle with a label in
// one of eight looks and five states. It draws from its arguments alone; the caller decides the
// state and hit-tests the same rectangle.
#include <cstdint>
#include <string>
#include <string_view>

#include "render/geometry_batch.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

using ButtonStyle = uint8_t;  // 0-7
using ButtonState = uint8_t;  // 0 normal, 1 hover, 2 pressed, 3 disabled, 4 highlighted

inline constexpr ButtonState kButtonNormal = 0;
inline constexpr ButtonState kButtonHover = 1;
inline constexpr ButtonState kButtonPressed = 2;
inline constexpr ButtonState kButtonDisabled = 3;
inline constexpr ButtonState kButtonHighlighted = 4;

// An optional colour (styles 5 and 7).
struct ButtonColour {
    Color colour{0.0f, 0.0f, 0.0f, 0.0f};
    bool present = false;
};

struct KeyHintSplit {
    std::string text;
    std::string key;
};

// A key name: one capital letter, "ESC", "ENTER", "SPACE", "HOME", or F1-F99 (no F0).
bool isKeyName(std::string_view word);
// Splits a key name off the first or last word of a label of several words.
KeyHintSplit splitKeyHintPrefix(std::string_view label);

void drawButton(GameClient* client, const UiRect& rect, std::string_view label, ButtonStyle style,
                ButtonState state, float referenceHeight, float textScale, bool keyHint,
                float opacity, const ButtonColour& colour);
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
