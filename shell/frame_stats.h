#pragma once
// Frame timing: the clamp of the simulated time step and the statistics the diagnostics show.
#include <cstdint>

namespace halcyra {

// Running accumulator; all times of one summary period.
struct FrameTimeStats {
    float seconds = 0.0f;
    float frameMsSum = 0.0f;
    float updateMsSum = 0.0f;
    float drawMsSum = 0.0f;
    float presentMsSum = 0.0f;
    float frameMsMax = 0.0f;
    float updateMsMax = 0.0f;
    float drawMsMax = 0.0f;
    float presentMsMax = 0.0f;
    uint32_t frameCount = 0;
};

// What the diagnostics overlay shows; all zero when nothing was summarised.
struct FrameTimeSummary {
    float fps = 0.0f;
    float frameMsAverage = 0.0f;
    float frameMsMax = 0.0f;
    float updateMsAverage = 0.0f;
    float updateMsMax = 0.0f;
    float drawMsAverage = 0.0f;
    float drawMsMax = 0.0f;
    float presentMsAverage = 0.0f;
    float presentMsMax = 0.0f;
    uint32_t frameCount = 0;
};

// The simulation never advances by more than 0.1 s in one frame, nor backwards.
float clampFrameTime(float rawSeconds);

FrameTimeSummary summarizeFrameTimes(const FrameTimeStats& stats);

// Adds one frame (raw seconds; update, draw and present milliseconds) to the accumulator. A frame
// whose times are not finite, or whose raw time is not positive, is left out. When a second has
// been accumulated the summary is written, *summaryReady set, and the accumulator zeroed.
void addFrameTimes(FrameTimeStats* stats, float rawSeconds, float updateMs, float drawMs,
                   float presentMs, FrameTimeSummary* summary, uint8_t* summaryReady);

}  // namespace halcyra
