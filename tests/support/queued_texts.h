#pragma once
// What a screen queued on the text overlay, for tests that read its texts without drawing them.
#include <gtest/gtest.h>

#include <string>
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

// Whether the overlay holds the text, in the colour when one is given; a failure lists what it
// holds.
inline ::testing::AssertionResult queuesText(TextOverlay& overlay, std::string_view text,
                                             const Color* colour = nullptr) {
    const TextItem* t = queuedText(overlay, text);
    if (t != nullptr && (colour == nullptr || sameColour(t->colour, *colour)))
        return ::testing::AssertionSuccess();
    std::string all;
    for (const TextItem& q : overlay.queuedTexts())
        all += "\n  \"" + q.text + "\"";
    return ::testing::AssertionFailure()
           << "\"" << text << (t == nullptr ? "\" is not among" : "\" has another colour in")
           << all;
}

}  // namespace halcyra::testing
