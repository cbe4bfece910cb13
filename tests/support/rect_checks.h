#pragma once
// Rectangle checks for the layout tests: whether two placements share any area, and whether one
// lies inside another.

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

}  // namespace halcyra::testing
