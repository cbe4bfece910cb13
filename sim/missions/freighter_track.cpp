/*
 * Shows a smoothly moving freighter from mission statuses that arrive at intervals. A status with
 * a new sequence number sets the target position and velocity. Each call then predicts where that
 * target has moved, coasts the track on its own velocity, blends it toward the prediction and
 * turns the heading. The heading follows the eased velocity, so it has to come last.
 */
#include "sim/missions/freighter_track.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "client/game_client.h"
#include "net/messages/escort_mission_status.h"
#include "rules/byte_codec.h"

namespace halcyra {

namespace {

// Beyond 900 units the eased track would visibly chase the freighter across the map.
constexpr float kSnapDistanceSquared = 810000.0f;
// A status is followed ahead along its velocity at most this long.
constexpr float kLeadSeconds = 0.25f;
constexpr float kPositionRate = 12.0f;
constexpr float kVelocityRate = 7.0f;
// Below this speed the heading holds: a drifting freighter does not spin.
constexpr float kTurnSpeedSquared = 4.0f;
constexpr float kTurnRate = 1.2f;  // radians a second

}  // namespace

void trackFreighter(GameClient* client, float dt) {
    const EscortMissionStatusImage* mission = client->network.escortMission();
    if (!client->escortMode || mission == nullptr) return;
    FreighterTrack& track = client->freighterTrack;
    const EscortMissionFields m = escortMissionFields(*mission);
    const WorldPoint p{m.freighterX, m.freighterY};
    const WorldPoint v{m.freighterVelocityX, m.freighterVelocityY};
    const uint32_t sequence = loadU32<8>(std::span(*mission));

    // Acts once per status. The first one snaps because the track is not valid yet; a snap leaves
    // the heading alone.
    if (sequence != track.statusSequence) {
        const float dx = p.x - track.position.x, dy = p.y - track.position.y;
        if (!track.valid || dx * dx + dy * dy > kSnapDistanceSquared) {
            track.position = p;
            track.velocity = v;
            track.valid = 1;
        }
        track.target = p;
        track.targetVelocity = v;
        track.sinceStatus = 0.0f;
        track.statusSequence = sequence;
    }
    if (!track.valid) return;

    // The cap ends the prediction 0.25 seconds after the last status: at 40 units a second it runs
    // at most 10 units ahead.
    track.sinceStatus = std::min(track.sinceStatus + dt, kLeadSeconds);
    const float t = track.sinceStatus;
    const WorldPoint predicted{track.target.x + track.targetVelocity.x * t,
                               track.target.y + track.targetVelocity.y * t};
    const WorldPoint coasted{track.position.x + track.velocity.x * dt,
                             track.position.y + track.velocity.y * dt};
    // The exponential closes a gap equally fast at any frame rate: at dt = 1/60 it takes 1 -
    // exp(-0.2), about 18 percent.
    const float follow = 1.0f - std::exp(-kPositionRate * dt);
    track.position = {coasted.x + follow * (predicted.x - coasted.x),
                      coasted.y + follow * (predicted.y - coasted.y)};
    const float match = 1.0f - std::exp(-kVelocityRate * dt);
    track.velocity.x += match * (track.targetVelocity.x - track.velocity.x);
    track.velocity.y += match * (track.targetVelocity.y - track.velocity.y);

    const float speedSquared =
        track.velocity.x * track.velocity.x + track.velocity.y * track.velocity.y;
    if (speedSquared > kTurnSpeedSquared) {
        const float want = std::atan2(track.velocity.y, track.velocity.x);
        // The clamp allows 0.02 radians in a frame of 1/60 second, so a full reversal takes about
        // 2.6 seconds.
        const float turn =
            std::clamp(wrapAngle(want - track.heading), -kTurnRate * dt, kTurnRate * dt);
        track.heading = wrapAngle(track.heading + turn);
    }
}

}  // namespace halcyra
