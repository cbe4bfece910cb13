#pragma once
// Where the comms window lies and what a point on it hits. The same window is the flight HUD's
// chat box, the casino's chat panel and the companion display's comms cell; the rectangles are
// recomputed from the client state on every call, for the drawing and the hit test alike.
#include <cstddef>
#include <cstdint>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// The hit codes of the window.
inline constexpr int32_t kCommsNone = -1;
inline constexpr int32_t kCommsChannelButton = 0;
inline constexpr int32_t kCommsMessageField = 1;
inline constexpr int32_t kCommsWaypointButton = 2;
inline constexpr int32_t kCommsPanelBody = 3;  // the rest of the panel, or the collapsed strip
inline constexpr int32_t kCommsShareWaypoint = 4;
inline constexpr int32_t kCommsSharePosition = 5;
inline constexpr int32_t kCommsRemoveAttachment = 6;
inline constexpr int32_t kCommsSetWaypoint = 7;   // in the location popup
inline constexpr int32_t kCommsPopupOutside = 8;  // the panel around an open popup
inline constexpr int32_t kCommsStripRemove = 9;   // the attachment strip's remove button
inline constexpr int32_t kCommsFirstChannelRow = 10;
inline constexpr int32_t kCommsTitleStrip = 30;
inline constexpr int32_t kCommsFirstChip = 100;

bool commsWindowAvailable(const GameClient* client);
// The log (the expanded window) rather than the collapsed strip.
bool commsLogExpanded(const GameClient* client);
bool commsInputBarShown(const GameClient* client);

UiRect commsPanelRect(const GameClient* client);
UiRect commsCollapsedStripRect(const GameClient* client);
UiRect commsTitleStripRect(const GameClient* client);
// The rectangle of hit codes 0-2, 4-7 and 10 + the channel rows.
UiRect commsElementRect(const GameClient* client, int32_t code);
UiRect commsAttachmentStripRect(const GameClient* client);
UiRect commsStripRemoveRect(const GameClient* client);
UiRect commsLocationPopupRect(const GameClient* client);
// The height of one channel menu row as a fraction of the panel, for `entries` rows.
float commsChannelRowFraction(size_t entries);

int32_t commsWindowHitTest(const GameClient* client, float x, float y);

}  // namespace halcyra
