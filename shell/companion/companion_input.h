#pragma once
// The companion window's own input: its window procedure, hit test and mouse handling. Flight
// control stays with the main window.
#include <cstdint>

#include "platform/window/window.h"

namespace halcyra {

struct GameClient;
struct SensorContact;

// Companion control codes: the nav panel elements (plus the element), the weapon buttons (plus
// the slot), the page buttons and the chart codes (plus the chart's own code).
inline constexpr int32_t kCompanionNavControl = 1000;
inline constexpr int32_t kCompanionWeaponControl = 5000;
inline constexpr int32_t kCompanionPreviousPage = 6000;
inline constexpr int32_t kCompanionNextPage = 6001;
inline constexpr int32_t kCompanionChartControl = 200000;
// A chart click's release must lie this share of the chart overlay's height from its press.
inline constexpr float kCompanionChartSlop = 0.018f;

intptr_t companionWindowProc(platform::Window* window, uint32_t message, uintptr_t wParam,
                             intptr_t lParam);
// The message handling of the procedure, for a given client.
intptr_t handleCompanionMessage(GameClient* client, platform::Window* window, uint32_t message,
                                uintptr_t wParam, intptr_t lParam);

// The control under a point of the companion's client area, -1 none.
int32_t companionChartMouse(GameClient* client, float x, float y);
// One pointer event with the companion's mouse and size standing in the client's fields.
void companionMouse(GameClient* client, uint32_t message, uintptr_t wParam, float x, float y);
// The locked current target when it is on the sensors, else null.
const SensorContact* companionTargetInfo(const GameClient* client);

}  // namespace halcyra
