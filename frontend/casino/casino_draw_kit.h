#pragma once
// The casino's drawing kit: its colours, the panel, rounded rectangle and ellipse every casino
// page is built from, and the casino face of the widget button (button style 6).

#include <string_view>

#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"
#include "render/ui/button_widget.h"

namespace halcyra {

struct GameClient;

inline constexpr Color kCasinoBlack{0.012f, 0.019f, 0.026f, 1.0f};
inline constexpr Color kCasinoPanelColour{0.025f, 0.052f, 0.057f, 1.0f};
inline constexpr Color kCasinoInk{0.019f, 0.03f, 0.038f, 1.0f};
inline constexpr Color kCasinoFelt{0.035f, 0.16f, 0.13f, 1.0f};
inline constexpr Color kCasinoGold{0.88f, 0.7f, 0.39f, 1.0f};
inline constexpr Color kCasinoDimGold{0.39f, 0.34f, 0.22f, 1.0f};
inline constexpr Color kCasinoCream{0.96f, 0.9f, 0.73f, 1.0f};
inline constexpr Color kCasinoDisabledText{0.35f, 0.58f, 0.68f, 1.0f};
inline constexpr Color kCasinoWinGreen{0.3f, 1.0f, 0.62f, 1.0f};
inline constexpr Color kCasinoStatusAmber{1.0f, 0.72f, 0.2f, 1.0f};
inline constexpr Color kCasinoIvory{0.97f, 0.96f, 0.9f, 1.0f};
inline constexpr Color kCasinoTrack{0.075f, 0.12f, 0.16f, 1.0f};
inline constexpr Color kCasinoPaleCyan{0.58f, 0.88f, 0.92f, 1.0f};

// The rectangle at letterbox fractions `f`, in window pixels.
UiRect casinoRect(const GameClient* client, const UiRect& f);

// A rounded rectangle filled with ink and framed in gold, then its inset filled with `fill` and
// framed in dim gold.
void drawCasinoPanel(GameClient* client, const UiRect& rect, const Color& fill);
// A closed rounded polygon; a stroke of 0 or less fills it.
void drawCasinoRoundedRect(GameClient* client, const UiRect& rect, const Color& colour,
                           float stroke);
// A 96-point ellipse inscribed in `rect`, filled, then outlined.
void drawCasinoEllipse(GameClient* client, const UiRect& rect, const Color& fill,
                       const Color& outline);
// The casino face of the widget button, with its label.
void drawCasinoButtonFace(GameClient* client, const UiRect& rect, std::string_view label,
                          ButtonState state);

}  // namespace halcyra
