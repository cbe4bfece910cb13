#pragma once
// Between server snapshots the replicated pilots and ships glide toward their newest server
// state and the zone's shots fly on, so the picture moves smoothly at any frame rate.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "net/messages/zone_layout.h"
#include "net/receive/replicated_records.h"

namespace halcyra {

// Frame-rate independent smoothing: each frame closes 1 - e^(-12 dt) of the gap.
inline constexpr float kReplicaSmoothingRate = 12.0f;
// Received ships are carried along their velocity at most this long after the last snapshot,
// so a stalled server does not carry them away.
inline constexpr float kMaxShipExtrapolationSeconds = 0.35f;
inline constexpr float kShotTrailDecayRate = 20.0f;
inline constexpr float kShotSubstep = 3.0f;
inline constexpr float kShotRasterRadius = 3.0f;
inline constexpr float kTrailSegmentLifeSeconds = 0.6f;
inline constexpr float kTrackedShotLifeSeconds = 3.0f;

// The wrap of the zone the replicas move in: the held layout's, or both axes wrapping at 2600
// while none is held.
struct ReplicaWrap {
    bool wrapX = true;
    bool wrapY = true;
    float halfWidth = 2600.0f;
    float halfHeight = 2600.0f;
};
ReplicaWrap replicaWrap(const ZoneLayout* layout);
float wrapCoordinate(float v, bool wraps, float half);

void ageObjectUpdates(ObjectUpdates& updates, float dt);
void smoothPilots(std::vector<ZonePilot>& zonePilots, std::vector<ZonePilot>& receivedPilots,
                  const ReplicaWrap& wrap, float dt);
void smoothShips(std::vector<ReplicatedShip>& zoneShips, std::vector<ReplicatedShip>& receivedShips,
                 const ReplicaWrap& wrap, float dt, float shipStateAge);
void decayShotTrails(std::unordered_map<uint32_t, ShotTrailOffset>& trails,
                     const std::vector<ZoneShot>& shots, float dt);
// Moves every shot by the frame time in sub-steps, stopping it in a blocking area and bouncing
// it off (or stopping it at) raster cells of the current zone's layout.
// `candidates` is scratch space kept by the caller, so a frame allocates nothing.
void moveShots(std::vector<ZoneShot>& shots, std::unordered_map<uint32_t, ShotTrailOffset>& trails,
               const ZoneLayout* layout, uint32_t zoneCode, float dt,
               std::vector<const ZoneRaster*>& candidates);

}  // namespace halcyra
