#pragma once
// The target context menu opened by a right-click on a contact: its main page, its range page
// with the typed range, and the SENSOR INSPECT card that replaces it.

#include <cstdint>
#include <string>
#include <string_view>

#include "net/messages/economy_messages.h"

namespace halcyra {

struct GameClient;

// The range page's preset sectors, in Rz, and the WEAPON sector after them.
inline constexpr int kRangePresetCount = 5;
inline constexpr float kRangePresets[kRangePresetCount] = {500.0f, 1000.0f, 2500.0f, 5000.0f,
                                                           10000.0f};
inline constexpr int kRangeWeaponItem = 5;
inline constexpr int kRangeFieldItem = 6;
inline constexpr int kRangeEditItem = 7;
inline constexpr int kRangeBackItem = 8;

// Availability bits of an inspection.
inline constexpr uint8_t kInspectHullAndShields = 1;
inline constexpr uint8_t kInspectWeapons = 2;
inline constexpr uint8_t kInspectCruise = 4;
inline constexpr int kInspectRowCount = 5;

// The menu, or the SENSOR INSPECT card while it is open; nothing while no contact is chosen.
void drawTargetMenu(GameClient* client);
void drawSensorInspectCard(GameClient* client);

// The label of an item of the page shown, and its second line (range page sectors only).
void targetMenuItemLabel(const GameClient* client, int item, std::string* label,
                         std::string* secondLine);

// The value text when the reading is valid and carries `bit`, else "UNAVAILABLE".
std::string_view valueOrUnavailable(bool valid, uint8_t available, uint8_t bit,
                                    std::string_view value);
// Whether the held inspection answers the request that opened the card, on the menu's contact,
// in this zone instance.
bool isInspectionCurrent(const GameClient* client, const SensorInspectReading& reading);
// Row `row` of the card: its label and its value text (or "UNAVAILABLE").
std::string_view inspectRowLabel(int row);
void inspectRowValue(const SensorInspectReading& reading, bool valid, int row, std::string* out);

// Completes a left press recorded on a menu item: the item acts when the release lies on it.
void releaseTargetMenuItem(GameClient* client, float x, float y);
// While the card is open the inspection is asked for again every second, so that it follows
// the contact; the card keeps matching the request that opened it.
void refreshSensorInspect(GameClient* client, float dt);

}  // namespace halcyra
