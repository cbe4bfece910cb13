#pragma once
// A few rectangles of canvas pixels that together cover what was added to them: the parts of a
// drawing worth clearing, drawing, uploading and compositing apart, in place of the one rectangle
// around all of them, which is mostly empty when they lie far apart.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/gpu/frame_record.h"

namespace halcyra {

// A rectangle of canvas pixels; empty when it has no width or height.
using PixelRect = platform::FrameRect;

struct PixelParts {
    static constexpr size_t kMostParts = 16;
    std::array<PixelRect, kMostParts> parts{};
    size_t count = 0;

    // Covers `r` too. Overlapping parts become one, so that no pixel is drawn twice; with every
    // part taken, the two that grow least together become one.
    void add(const PixelRect& r);
    int64_t pixels() const;
};

int64_t pixelCount(const PixelRect& r);
bool pixelRectsOverlap(const PixelRect& a, const PixelRect& b);

}  // namespace halcyra
