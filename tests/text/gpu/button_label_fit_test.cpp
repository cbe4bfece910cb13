// A button's label never runs over its face: one too wide for its button, at either way of
// sizing it, is made smaller until it fits; one that fits keeps its size.
#include <gtest/gtest.h>

#include <string>

#include "client/game_client.h"
#include "render/kit/text_overlay.h"
#include "render/ui/button_widget.h"
#include "tests/support/overlay_page.h"

namespace halcyra {
namespace {

using ButtonLabelFit = testing::OverlayClientTest<320, 180>;

TEST_F(ButtonLabelFit, ALongLabelShrinksToItsButton) {
    const struct {
        const char* label;
        float width;
        float referenceHeight;  // 0 sizes the label by a text scale instead
        float textScale;
        bool shrinks;
    } cases[] = {
        {"INTERMEDIATE BAND REQUIRED", 90.0f, 900.0f, 0.0f, true},
        {"INTERMEDIATE BAND REQUIRED", 90.0f, 0.0f, 1.0f, true},
        {"OK", 90.0f, 900.0f, 0.0f, false},
        {"OK", 90.0f, 0.0f, 1.0f, false},
    };
    for (const auto& c : cases) {
        client_.textOverlay.clear();
        const UiRect rect{10.0f, 10.0f, c.width, 30.0f};
        drawButton(&client_, rect, c.label, ButtonStyle::ChamferedSteel, ButtonState::Normal,
                   c.referenceHeight, c.textScale, false, 1.0f, {});
        const auto& texts = client_.textOverlay.queuedTexts();
        ASSERT_EQ(texts.size(), 1u) << c.label;
        const TextItem& item = texts.front();
        const float factor = kTextSizeFactors[item.sizeClass];
        const float drawn =
            client_.textOverlay.measureTextWidth(c.label, item.style, 1.0f) * factor * item.scale;
        EXPECT_LE(drawn, item.rect.width + 0.5f) << c.label << " at " << c.referenceHeight;
        const float natural = c.referenceHeight > 0.0f
                                  ? kTextSizeFactors[sizeClassForReferenceHeight(c.referenceHeight)]
                                  : c.textScale;
        if (c.shrinks)
            EXPECT_LT(factor * item.scale, natural) << c.label;
        else
            EXPECT_GE(factor * item.scale, natural * 0.99f) << c.label;
    }
    client_.textOverlay.clear();
}

}  // namespace
}  // namespace halcyra
