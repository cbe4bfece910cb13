/*
 * Carries replicated records forward by one frame, reading and writing their fields at fixed byte
 * offsets. Pilots and ships exist in two lists: the received records are advanced along their
 * velocity, and the held records glide toward them while other fields are copied across. Shots
 * have a single list and are flown directly, in sub-steps tested against the zone's areas and
 * rasters. Positions and position differences go through wrapCoordinate, so motion crosses a
 * wrapping edge by the short way.
 */
#include "net/receive/replica_motion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace halcyra {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Going through memcpy allows offsets that are not multiples of four, such as the pilot position
// at 14.
template <size_t N>
float loadF32(const std::array<uint8_t, N>& record, size_t at) {
    float v;
    std::memcpy(&v, record.data() + at, 4);  // records are little-endian, as is the host
    return v;
}
template <size_t N>
void storeF32(std::array<uint8_t, N>& record, size_t at, float v) {
    std::memcpy(record.data() + at, &v, 4);
}
template <size_t N>
uint32_t loadU32(const std::array<uint8_t, N>& record, size_t at) {
    uint32_t v;
    std::memcpy(&v, record.data() + at, 4);
    return v;
}
template <size_t N>
void copyBytes(std::array<uint8_t, N>& to, const std::array<uint8_t, N>& from, size_t first,
               size_t last) {
    // last is inclusive, so 0 and 9 copy ten bytes and 51 and 51 copy one.
    std::memcpy(to.data() + first, from.data() + first, last - first + 1);
}

float smoothingFactor(float dt) {
    // At dt = 1/60 this is 1 - e^(-0.2), about 0.18; at dt = 0.1 it is about 0.70. It stays below
    // 1 in exact terms, so a glide does not overshoot.
    return 1.0f - std::exp(-kReplicaSmoothingRate * dt);
}

// Moves the held pose at (x, y, heading) part of the way toward the received one.
template <size_t N>
void glide(std::array<uint8_t, N>& held, const std::array<uint8_t, N>& received, size_t xAt,
           size_t headingAt, const ReplicaWrap& wrap, float k) {
    const float x = loadF32(held, xAt);
    const float y = loadF32(held, xAt + 4);
    // Wrapping the difference picks the short way round. With a half width of 2600, a held x of
    // 2590 and a received x of -2590 differ by -5180, which becomes +20, so the replica crosses
    // the edge instead of the whole zone.
    const float dx = wrapCoordinate(loadF32(received, xAt) - x, wrap.wrapX, wrap.halfWidth);
    const float dy = wrapCoordinate(loadF32(received, xAt + 4) - y, wrap.wrapY, wrap.halfHeight);
    storeF32(held, xAt, wrapCoordinate(x + k * dx, wrap.wrapX, wrap.halfWidth));
    storeF32(held, xAt + 4, wrapCoordinate(y + k * dy, wrap.wrapY, wrap.halfHeight));
    const float heading = loadF32(held, headingAt);
    // The remainder lies within half a turn either way: from 3.0 to -3.0 the raw -6.0 becomes
    // about +0.28. The stored heading itself is not normalised, which this step tolerates on the
    // next frame.
    const float turn = std::remainder(loadF32(received, headingAt) - heading, kTwoPi);
    storeF32(held, headingAt, heading + k * turn);
}

// Position and velocity are each two adjacent floats, x then y, so one offset names each pair.
template <size_t N>
void advance(std::array<uint8_t, N>& record, size_t xAt, size_t velocityAt, float t,
             const ReplicaWrap& wrap) {
    storeF32(record, xAt,
             wrapCoordinate(loadF32(record, xAt) + t * loadF32(record, velocityAt), wrap.wrapX,
                            wrap.halfWidth));
    storeF32(record, xAt + 4,
             wrapCoordinate(loadF32(record, xAt + 4) + t * loadF32(record, velocityAt + 4),
                            wrap.wrapY, wrap.halfHeight));
}

template <size_t N>
bool hasId(const std::vector<std::array<uint8_t, N>>& list, size_t idAt, uint32_t id) {
    return std::any_of(list.begin(), list.end(),
                       [&](const std::array<uint8_t, N>& r) { return loadU32(r, idAt) == id; });
}

// Pilot record: id 10, position 14/18, velocity 22/26, heading 30.
constexpr size_t kPilotX = 14, kPilotVelocity = 22, kPilotHeading = 30;
// Ship record: id 0, position 4/8, velocity 12/16, heading 20, flags 40.
constexpr size_t kShipX = 4, kShipVelocity = 12, kShipHeading = 20;
// Shot record: id 0, position 8/12, velocity 16/20, life 24, stop flag 34, kind 39.
constexpr size_t kShotX = 8, kShotVelocity = 16, kShotLife = 24, kShotStopFlag = 34, kShotKind = 39;

bool insideBlockingArea(const ZoneLayout& layout, const ReplicaWrap& wrap, float x, float y) {
    for (const ZoneArea& area : layout.areas) {
        // Only areas of kind 0 stop shots.
        if (area.areaKind != 0) continue;
        const float dx = wrapCoordinate(x - area.x, wrap.wrapX, wrap.halfWidth);
        const float dy = wrapCoordinate(y - area.y, wrap.wrapY, wrap.halfHeight);
        // An area with unequal radii blocks as a circle of the smaller one: 300 by 200 blocks
        // within 200 of its centre, the rim included.
        const float radius = std::min(area.radiusX, area.radiusY);
        if (dx * dx + dy * dy <= radius * radius) return true;
    }
    return false;
}

bool touchesCandidates(const ZoneLayout& layout, const std::vector<const ZoneRaster*>& rasters,
                       float x, float y) {
    return std::any_of(rasters.begin(), rasters.end(), [&](const ZoneRaster* raster) {
        return layout.touchesRaster(*raster, x, y, kShotRasterRadius);
    });
}

}  // namespace

ReplicaWrap replicaWrap(const ZoneLayout* layout) {
    ReplicaWrap wrap;
    // Without a layout the defaults of ReplicaWrap stay. Bit 0 of the flags wraps x and bit 1
    // wraps y.
    if (layout) {
        wrap.wrapX = (layout->flags & 1) != 0;
        wrap.wrapY = (layout->flags & 2) != 0;
        wrap.halfWidth = layout->halfWidth;
        wrap.halfHeight = layout->halfHeight;
    }
    return wrap;
}

float wrapCoordinate(float v, bool wraps, float half) {
    if (!wraps) return v;
    // At most one full width is corrected: with a half of 2600, 2610 becomes -2590, while exactly
    // 2600 stays. The caller must pass values less than one width beyond an edge to get one inside
    // the zone.
    if (v > half) return v - 2.0f * half;
    if (v < -half) return v + 2.0f * half;
    return v;
}

void ageObjectUpdates(ObjectUpdates& updates, float dt) {
    for (ShotTrailSegment& segment : updates.segments)
        segment.age += dt;
    for (TrackedShot& shot : updates.trackedShots)
        shot.age += dt;
    // Erasing follows the ageing, so a segment that reaches its limit in this frame is already
    // gone when the call returns.
    std::erase_if(updates.segments,
                  [](const ShotTrailSegment& s) { return s.age >= kTrailSegmentLifeSeconds; });
    std::erase_if(updates.trackedShots,
                  [](const TrackedShot& s) { return s.age > kTrackedShotLifeSeconds; });
}

void smoothPilots(std::vector<ZonePilot>& zonePilots, std::vector<ZonePilot>& receivedPilots,
                  const ReplicaWrap& wrap, float dt) {
    const float k = smoothingFactor(dt);
    for (ZonePilot& received : receivedPilots) {
        // The received record is itself moved, so the target of the glide keeps travelling until a
        // new snapshot replaces it. Pilots have no time limit on this, unlike ships.
        advance(received, kPilotX, kPilotVelocity, dt, wrap);
        const uint32_t id = loadU32(received, kZonePilotIdOffset);
        auto held = std::find_if(zonePilots.begin(), zonePilots.end(), [&](const ZonePilot& p) {
            return loadU32(p, kZonePilotIdOffset) == id;
        });
        // A pilot not held yet appears directly at the received pose, with nothing to glide from.
        if (held == zonePilots.end()) {
            zonePilots.push_back(received);
            continue;
        }
        // The glide writes the pose at bytes 14 to 21 and 30 to 33, so the ranges copied below
        // leave these out; copying them would make the pilot snap. Bytes 10 to 13 are the id,
        // which already matches.
        glide(*held, received, kPilotX, kPilotHeading, wrap, k);
        // Bytes 47-50 and 52-123 keep the first copy's values.
        copyBytes(*held, received, 0, 9);
        copyBytes(*held, received, 22, 29);
        copyBytes(*held, received, 34, 46);
        copyBytes(*held, received, 51, 51);
        copyBytes(*held, received, 124, 173);
    }
    // Pilots missing from the received list are dropped, so an empty received list empties the
    // held one.
    std::erase_if(zonePilots, [&](const ZonePilot& p) {
        return !hasId(receivedPilots, kZonePilotIdOffset, loadU32(p, kZonePilotIdOffset));
    });
}

void smoothShips(std::vector<ReplicatedShip>& zoneShips, std::vector<ReplicatedShip>& receivedShips,
                 const ReplicaWrap& wrap, float dt, float shipStateAge) {
    float m = 0.0f;
    // m is the part of this frame still within the extrapolation limit: at age 0.30 and dt 0.1 it
    // is 0.05, and from age 0.35 on it is 0. A negative age counts as 0, and a non-finite input
    // leaves m at 0.
    if (dt > 0 && std::isfinite(dt) && std::isfinite(shipStateAge))
        m = std::min(dt,
                     std::max(0.0f, kMaxShipExtrapolationSeconds - std::max(shipStateAge, 0.0f)));
    // Smoothing uses the full dt, so held ships still close in on the received pose after
    // extrapolation has stopped.
    const float k = smoothingFactor(dt);
    for (ReplicatedShip& received : receivedShips) {
        advance(received, kShipX, kShipVelocity, m, wrap);
        const uint32_t id = loadU32(received, 0);
        // Ships are matched by id and added when new, but none is removed here, unlike in
        // smoothPilots.
        auto held = std::find_if(zoneShips.begin(), zoneShips.end(),
                                 [&](const ReplicatedShip& s) { return loadU32(s, 0) == id; });
        if (held == zoneShips.end()) {
            zoneShips.push_back(received);
            continue;
        }
        // A ship whose first flag changed (appeared, jumped) takes its new pose at once.
        if (((*held)[kReplicatedShipFlagsOffset] ^ received[kReplicatedShipFlagsOffset]) & 1) {
            *held = received;
            continue;
        }
        // The glide owns bytes 4 to 11 and 20 to 23. The copies below bring velocity, flags and
        // the rest, except bytes 46 and 47, which keep their held values.
        glide(*held, received, kShipX, kShipHeading, wrap, k);
        copyBytes(*held, received, 12, 19);
        copyBytes(*held, received, 24, 45);
        copyBytes(*held, received, 48, 48);
    }
}

void decayShotTrails(std::unordered_map<uint32_t, ShotTrailOffset>& trails,
                     const std::vector<ZoneShot>& shots, float dt) {
    // Offsets whose shot has left the list go first, so the map cannot outgrow the shots.
    std::erase_if(trails, [&](const auto& entry) { return !hasId(shots, 0, entry.first); });
    const float decay = std::exp(-kShotTrailDecayRate * dt);
    for (auto& [id, offset] : trails) {
        offset.x *= decay;
        offset.y *= decay;
    }
}

void moveShots(std::vector<ZoneShot>& shots, std::unordered_map<uint32_t, ShotTrailOffset>& trails,
               const ZoneLayout* layout, uint32_t zoneCode, float dt,
               std::vector<const ZoneRaster*>& candidates) {
    const ReplicaWrap wrap = replicaWrap(layout);
    // Raster cells count only if the layout belongs to the given zone, while blocking areas count
    // with whatever layout is held.
    const bool currentZone = layout && layout->zoneId == zoneCode;
    for (ZoneShot& shot : shots) {
        float x = loadF32(shot, kShotX);
        float y = loadF32(shot, kShotX + 4);
        float vx = loadF32(shot, kShotVelocity);
        float vy = loadF32(shot, kShotVelocity + 4);
        float life = loadF32(shot, kShotLife);
        const float speed = std::hypot(vx, vy);
        candidates.clear();
        if (layout) {
            // Rasters out of reach this frame are skipped before the sub-steps. The margin of 4
            // exceeds the raster touch radius of 3.
            const float reach = speed * dt + 4.0f;
            for (const ZoneRaster& raster : layout->rasters) {
                const float halfW = raster.columns * raster.cellSize / 2.0f;
                const float halfH = raster.rows * raster.cellSize / 2.0f;
                const float dx =
                    wrapCoordinate(x - (raster.x0 + halfW), wrap.wrapX, wrap.halfWidth);
                const float dy =
                    wrapCoordinate(y - (raster.y0 + halfH), wrap.wrapY, wrap.halfHeight);
                if (std::fabs(dx) <= halfW + reach && std::fabs(dy) <= halfH + reach)
                    candidates.push_back(&raster);
            }
        }
        // A shot flies no longer than its remaining life: with 0.01 s left and a frame of 0.016 s
        // it moves for 0.01 s.
        const float flightTime = std::min(life, dt);
        const float travel = flightTime * speed;
        // A travel of 10 gives 4 steps of 2.5, none longer than kShotSubstep. The minimum of 1
        // avoids dividing by zero when there is no travel.
        const int steps = std::max(1, static_cast<int>(std::ceil(travel / kShotSubstep)));
        const float stepLength = travel / static_cast<float>(steps);
        // The speed limit protects the divisions by speed below; a shot at rest skips the loop but
        // still loses life.
        for (int i = 0; i < steps && speed >= 0.001f; ++i) {
            const float sx = vx / speed * stepLength;
            const float sy = vy / speed * stepLength;
            const float nx = wrapCoordinate(x + sx, wrap.wrapX, wrap.halfWidth);
            const float ny = wrapCoordinate(y + sy, wrap.wrapY, wrap.halfHeight);
            // x and y are not yet advanced here, so the shot ends at its last free position.
            if (layout && insideBlockingArea(*layout, wrap, nx, ny)) {
                life = 0;
                break;
            }
            if (currentZone && touchesCandidates(*layout, candidates, nx, ny)) {
                trails.erase(loadU32(shot, 0));
                if (shot[kShotStopFlag] != 0 || shot[kShotKind] == 2) {
                    life = 0;
                    break;
                }
                // Each axis is tried alone from the last free position to find which one hits. If
                // only the x move touches, vx is reversed; if both or neither touch, as at a
                // corner, both components are.
                const bool hitX = touchesCandidates(
                    *layout, candidates, wrapCoordinate(x + sx, wrap.wrapX, wrap.halfWidth), y);
                const bool hitY = touchesCandidates(
                    *layout, candidates, x, wrapCoordinate(y + sy, wrap.wrapY, wrap.halfHeight));
                if (hitX && !hitY) {
                    vx = -vx;
                } else if (hitY && !hitX) {
                    vy = -vy;
                } else {
                    vx = -vx;
                    vy = -vy;
                }
                // The rest of this frame's path is given up, so a bounced shot leaves with its new
                // velocity in the next frame, though the full flight time is still deducted.
                break;
            }
            x = nx;
            y = ny;
        }
        // A shot stopped above already has life 0 and must not go negative. It stays in the list,
        // as nothing is erased from shots here.
        if (life > 0) life -= flightTime;
        storeF32(shot, kShotX, x);
        storeF32(shot, kShotX + 4, y);
        storeF32(shot, kShotVelocity, vx);
        storeF32(shot, kShotVelocity + 4, vy);
        storeF32(shot, kShotLife, life);
    }
}

}  // namespace halcyra
