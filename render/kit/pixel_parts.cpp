#include "render/kit/pixel_parts.h"

namespace halcyra {

int64_t pixelCount(const PixelRect& r) {
    return r.empty() ? 0 : static_cast<int64_t>(r.width) * static_cast<int64_t>(r.height);
}

bool pixelRectsOverlap(const PixelRect& a, const PixelRect& b) {
    return !platform::intersection(a, b).empty();
}

void PixelParts::add(const PixelRect& added) {
    if (added.empty()) return;
    PixelRect r = added;
    for (;;) {
        // Whatever `r` overlaps joins it, and what grows that way may overlap more.
        for (size_t i = 0; i < count;) {
            if (pixelRectsOverlap(parts[i], r)) {
                r = platform::boundingUnion(parts[i], r);
                parts[i] = parts[--count];
                i = 0;
            } else {
                ++i;
            }
        }
        if (count < parts.size()) {
            parts[count++] = r;
            return;
        }
        // Every part is taken: of the parts and `r` (index `count`), the two that grow least
        // together become one.
        const auto at = [&](size_t i) -> const PixelRect& { return i < count ? parts[i] : r; };
        size_t bi = 0, bj = 1;
        int64_t best = INT64_MAX;
        for (size_t i = 0; i <= count; ++i) {
            for (size_t j = i + 1; j <= count; ++j) {
                const int64_t growth = pixelCount(platform::boundingUnion(at(i), at(j))) -
                                       pixelCount(at(i)) - pixelCount(at(j));
                if (growth < best) best = growth, bi = i, bj = j;
            }
        }
        if (bj == count) {
            r = platform::boundingUnion(parts[bi], r);
            parts[bi] = parts[--count];
            continue;
        }
        const PixelRect merged = platform::boundingUnion(parts[bi], parts[bj]);
        // bj is the higher index: removing it first leaves bi where it is.
        parts[bj] = parts[--count];
        parts[bi] = parts[--count];
        add(merged);
    }
}

int64_t PixelParts::pixels() const {
    int64_t total = 0;
    for (size_t i = 0; i < count; ++i)
        total += pixelCount(parts[i]);
    return total;
}

}  // namespace halcyra
