/*
 * Limits the simulated time step and condenses frame timings into about one summary per second.
 * addFrameTimes gathers frames and calls summarizeFrameTimes when a period is full.
 */
#include "shell/frame_stats.h"

#include <algorithm>
#include <cmath>

namespace halcyra {

float clampFrameTime(float rawSeconds) {
    // A stall of 0.25 s advances the simulation by 0.1 s; the rest is dropped.
    if (rawSeconds > 0.1f) return 0.1f;
    if (rawSeconds < 0.0f) return 0.0f;
    return rawSeconds;
}

FrameTimeSummary summarizeFrameTimes(const FrameTimeStats& stats) {
    FrameTimeSummary summary;
    // Guards the divisions below; the negated test also catches NaN.
    if (stats.frameCount == 0 || !(stats.seconds > 0.0f)) return summary;
    const float count = static_cast<float>(stats.frameCount);
    const float inverse = 1.0f / count;
    // Frames over total time, not a mean of rates: frames of 0.1 s and 0.9 s give 2.
    summary.fps = count / stats.seconds;
    summary.frameMsAverage = stats.frameMsSum * inverse;
    summary.frameMsMax = stats.frameMsMax;
    summary.updateMsAverage = stats.updateMsSum * inverse;
    summary.updateMsMax = stats.updateMsMax;
    summary.drawMsAverage = stats.drawMsSum * inverse;
    summary.drawMsMax = stats.drawMsMax;
    summary.presentMsAverage = stats.presentMsSum * inverse;
    summary.presentMsMax = stats.presentMsMax;
    summary.frameCount = stats.frameCount;
    return summary;
}

void addFrameTimes(FrameTimeStats* stats, float rawSeconds, float updateMs, float drawMs,
                   float presentMs, FrameTimeSummary* summary, uint8_t* summaryReady) {
    // Tested before any sum changes, since one infinite value would spoil the whole period.
    if (!(rawSeconds > 0.0f) || !std::isfinite(rawSeconds) || !std::isfinite(updateMs) ||
        !std::isfinite(drawMs) || !std::isfinite(presentMs)) {
        return;
    }
    const float update = std::max(updateMs, 0.0f);
    const float draw = std::max(drawMs, 0.0f);
    // A present time above the draw time counts as the whole draw time.
    const float present = std::clamp(presentMs, 0.0f, draw);
    // Present time is part of draw time: 12 ms with 9 ms presenting counts as 3.
    const float drawOnly = draw - present;
    const float frameMs = rawSeconds * 1000.0f;

    stats->seconds += rawSeconds;
    stats->frameMsSum += frameMs;
    stats->frameMsMax = std::max(stats->frameMsMax, frameMs);
    stats->updateMsSum += update;
    stats->updateMsMax = std::max(stats->updateMsMax, update);
    stats->drawMsSum += drawOnly;
    stats->drawMsMax = std::max(stats->drawMsMax, drawOnly);
    stats->presentMsSum += present;
    stats->presentMsMax = std::max(stats->presentMsMax, present);
    stats->frameCount += 1;

    // The excess is not carried over: frames of 0.3 s close the period at 1.2 s. The caller must
    // clear *summaryReady.
    if (stats->seconds >= 1.0f) {
        *summary = summarizeFrameTimes(*stats);
        *summaryReady = 1;
        *stats = FrameTimeStats{};
    }
}

}  // namespace halcyra
