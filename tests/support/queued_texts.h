#pragma once
// What a screen queued on the text overlay, for tests that read its texts without drawing them.
#include <string_view>

#include "render/kit/text_overlay.h"

namespace halcyra::testing {

inline const TextItem* queuedText(TextOverlay& overlay, std::string_view text) {
    for (const TextItem& t : overlay.queuedTexts())
        if (t.text == text) return &t;
    return nullptr;
}

inline bool sameColour(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace halcyra::testing
