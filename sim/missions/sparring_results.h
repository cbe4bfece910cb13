#pragma once
// Sparring and free-for-all outcomes in the training grounds: the result the arena display
// shows, the ring-out markers, the defeat explosion and the pilot's notice.
#include "net/network_client.h"

namespace halcyra {

struct GameClient;

// Entity event kinds the training grounds report.
inline constexpr uint8_t kEntityEventRingOut = 12;
inline constexpr uint8_t kEntityEventSparringVictory = 13;
inline constexpr uint8_t kEntityEventSparringDefeat = 14;

// How long the camera and the controls stay on a result, and how far outside its boundary
// marker a ring-out bolt starts.
inline constexpr float kSparringFocusSeconds = 2.4f;
inline constexpr float kRingOutMarkerDistance = 244.0f;

// Offered every entity event before the zone events apply it: true when it is a training
// result (taken even when it belongs to another zone instance or pilot, which change nothing).
bool applySparringResult(GameClient* client, const EntityEventMessage& event);

}  // namespace halcyra
