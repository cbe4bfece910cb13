#pragma once
// The own ship's display correction. The client flies its ship ahead of the server; when the
// server's pose arrives and the replay lands somewhere slightly different, the simulated pose is
// corrected at once and the jump is kept here, added to the ship only when it is shown, and eased
// away, so the view never shakes. The simulation itself never reads it.

namespace halcyra {

struct PoseCorrection {
    float x = 0;  // displayed position = position + (x, y)
    float y = 0;
    float angle = 0;  // kept within the heading snap limit
    float vx = 0;     // the rate the position offset decays with
    float vy = 0;
};

// Beyond these the network step snaps the ship instead of easing it.
inline constexpr float kSnapPositionError = 96;
inline constexpr float kSnapHeadingError = 0.55f;
inline constexpr float kSnapVelocityError = 180;

}  // namespace halcyra
