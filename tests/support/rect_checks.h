#pragma once
// Rectangle checks for the layout tests: whether two placements share any area, whether one lies
// inside another, and the window sizes a layout is checked at.

#include <array>
#include <cstdint>

#include "render/kit/ui_rect.h"

namespace halcyra::testing {

// Rectangles that only touch along an edge do not overlap.
inline bool rectsOverlap(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

inline bool rectInside(const UiRect& inner, const UiRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The shapes a docked screen's layout meets: the two common heights, a 4:3 window, an ultra-wide
// one and a small one.
struct LayoutWindowSize {
    const char* about;
    int32_t width, height;
};
inline constexpr std::array<LayoutWindowSize, 5> kLayoutWindowSizes = {{
    {"720 lines", 1280, 720},
    {"1080 lines", 1920, 1080},
    {"4:3", 1024, 768},
    {"ultra-wide", 2560, 1080},
    {"small", 800, 600},
}};

}  // namespace halcyra::testing
