#pragma once
// station/ship_systems/: the SHIP SYSTEMS page (hangar page 1 and the flight overview's tab 1)
// and its PROPULSION view. This file owns the page's control ids and every rectangle of them, as
// fractions of the page rectangle: the drawing, the press and the release all take their
// rectangles from here, so what is drawn is what is hit.
#include <cstdint>

#include "render/kit/ui_rect.h"
#include "render/ui/text_helpers.h"

namespace halcyra {

struct GameClient;

// Control ids; -1 nothing.
inline constexpr int32_t kShipSystemsNothing = -1;
inline constexpr int32_t kShipSystemsFirstBay = 0;  // 0-5 the bay tiles, by system index
inline constexpr int32_t kShipSystemsBayCount = 6;
inline constexpr int32_t kShipSystemsVariant0 = 10;
inline constexpr int32_t kShipSystemsVariant1 = 11;
inline constexpr int32_t kShipSystemsVariant2 = 28;
inline constexpr int32_t kShipSystemsTierDown = 12;
inline constexpr int32_t kShipSystemsTierUp = 17;
inline constexpr int32_t kShipSystemsFabricate = 13;
inline constexpr int32_t kShipSystemsBack = 14;
inline constexpr int32_t kShipSystemsShieldSlider = 15;
inline constexpr int32_t kShipSystemsCapacitorSlider = 16;
inline constexpr int32_t kShipSystemsFirstMode = 20;  // 20-22 COMBAT, DEFENSE, REPAIR
inline constexpr int32_t kShipSystemsModeCount = 3;
inline constexpr int32_t kShipSystemsBrowse = 24;
inline constexpr int32_t kShipSystemsPreviousSystem = 25;
inline constexpr int32_t kShipSystemsNextSystem = 26;
inline constexpr int32_t kShipSystemsDriveBrowsing = 27;
inline constexpr int32_t kShipSystemsFirstDriveVariant = 30;  // 30-34 the five drive variants
inline constexpr int32_t kShipSystemsDriveVariantCount = 5;
inline constexpr int32_t kShipSystemsHighestControl = 34;

inline constexpr int32_t kShipSystemPropulsion = 0;

// The item box of a system's detail view and of the PROPULSION view, fractions of the page: the
// box is drawn there, and the slot chooser's comparison is asked for over it.
inline constexpr RectFraction kShipSystemsItemBox{0.0f, 0.14f, 0.66f, 0.35f};
inline constexpr RectFraction kPropulsionItemBox{0.01f, 0.12f, 0.47f, 0.57f};

// The page rectangle: the panel layout's content rectangle.
UiRect shipSystemsContentRect(const GameClient* client);
// The fraction of the page rectangle a control takes with `system` selected (-1 none; 0 the
// PROPULSION view, whose rectangles replace some general ones); zero for a control without one.
// Controls 25 and 26 depend on the page's shape and are given by `shipSystemsLayoutRect` only.
RectFraction shipSystemsControlFraction(int32_t control, int32_t system);
// The rectangle of a control in client pixels for the page's current selection.
UiRect shipSystemsLayoutRect(const GameClient* client, int32_t control);

}  // namespace halcyra
