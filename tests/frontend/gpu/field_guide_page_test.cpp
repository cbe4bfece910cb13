// The field guide on its first topic and on the first and last page of its longest one, and the
// squad dialog after each kind of refused save, each drawn over the deep-space background at
// 1280 x 720, stacked into field_guide_page.png for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "client/game_client.h"
#include "frontend/field_guide.h"
#include "frontend/field_guide_pages.h"
#include "frontend/squad_dialog.h"
#include "platform/text/text_canvas.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/panel_rects.h"
#include "render/ui/ui_layout.h"
#include "sim/commands/input_panels.h"
#include "sim/commands/player_requests.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

using testing::Pixel;

class FieldGuidePage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        client_.outOfWorld = 0;
    }

    // Draws one frame and appends its pixels to the page.
    void capture(void (*draw)(GameClient*), std::vector<uint8_t>& page) {
        captureOverBackground([&] { draw(&client_); }, page);
    }

    // Dark ink pixels of one frame inside a rectangle.
    size_t inkIn(const std::vector<uint8_t>& page, int frame, const UiRect& r) {
        return countIn(page, frame, r, testing::darkerThan(250));
    }
    // Pixels of the refusal red inside a rectangle.
    size_t redIn(const std::vector<uint8_t>& page, int frame, const UiRect& r) {
        return countIn(page, frame, r,
                       [](const Pixel& p) { return p[0] > 170 && p[1] < 120 && p[2] < 110; });
    }
};

TEST_F(FieldGuidePage, DrawsTheGuideTopicsAndTheSquadDialog) {
    constexpr int kFrames = 5;
    std::vector<uint8_t> page;
    page.reserve(kFrames * kFrameBytes);

    // Topic 0, the automatic guide on, the mouse over topic 4.
    openFieldGuide(&client_);
    client_.fieldGuideOpenTimer = 0.0f;
    client_.pilotFlagSync.flags[kAutomaticGuideFlag] = 1;
    testing::pointMouseInto(&client_, fieldGuideButtonRect(&client_, 4));
    capture(drawFieldGuide, page);
    ASSERT_FALSE(HasFatalFailure());

    // The longest topic on its first page, with its pager and its undiscovered service's
    // disabled action; then its last page.
    client_.fieldGuidePage = 6;
    client_.pilotFlagSync.flags[kAutomaticGuideFlag] = 0;
    client_.mouseX = 0;
    client_.mouseY = 0;
    capture(drawFieldGuide, page);
    ASSERT_FALSE(HasFatalFailure());
    const int32_t pages = fieldGuidePageCount(&client_);
    ASSERT_GT(pages, 1);
    turnFieldGuidePage(&client_, pages);
    capture(drawFieldGuide, page);
    ASSERT_FALSE(HasFatalFailure());

    // The squad dialog after each kind of refused save: the status line in red; the mouse on
    // SAVE SQUAD.
    client_.fieldGuideOpen = 0;
    client_.squadDialogOpen = 1;
    client_.squadNumberField.focused = 1;
    const UiRect D = squadDialogRect(&client_);
    testing::pointMouseInto(&client_, D, 0.27f, 0.86f);
    for (const char* digits : {"12", "1234"}) {
        client_.squadNumberText = digits;
        client_.squadNumberField.invalid = 0;
        requestSquadChange(&client_);  // undocked: four digits are refused for the docking
        capture(drawSquadDialog, page);
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_EQ(client_.squadEditText, "FULL NEXUS DOCKING REQUIRED");

    ASSERT_TRUE(savePage(FIELD_GUIDE_PAGE, page));

    // The unrolled sheet is light parchment in the middle of the letterbox, darker at the edge.
    for (int frame : {0, 1, 2}) {
        const auto sheet = pixelOf(page, frame, kWidth / 2, kHeight / 2);
        EXPECT_GT(sheet[0] + sheet[1] + sheet[2], 360) << frame;
    }
    // Text was drawn: the long topic's first page holds many dark ink pixels on the sheet.
    EXPECT_GT(inkIn(page, 1, fieldGuideTextRect(&client_)), 2000u);
    // The pager beside the title shows only for the topic that needs it.
    const UiRect pagerRow = fieldGuideButtonRect(&client_, kFieldGuidePageBack);
    const UiRect besideTitle{pagerRow.x, pagerRow.y, 0.135f * kWidth, pagerRow.height};
    EXPECT_EQ(inkIn(page, 0, besideTitle), 0u) << "topic 0 fits its box";
    EXPECT_GT(inkIn(page, 1, besideTitle), 30u) << "the long topic has a pager";
    // The dialog's dark fill covers the background beside its title.
    const auto fill = pixelOf(page, 3, static_cast<int>(D.x + 0.02f * D.width),
                              static_cast<int>(D.y + 0.5f * D.height));
    EXPECT_LT(fill[0] + fill[1] + fill[2], 60);
    // Both refusals write the status line in red.
    const UiRect status{D.x + 0.06f * D.width, D.y + 0.6f * D.height, 0.88f * D.width,
                        0.12f * D.height};
    for (int frame : {3, 4})
        EXPECT_GT(redIn(page, frame, status), 40u) << frame;
}

// Pages as a reader gets them: each fits its box (the last one that can be held may take more),
// together they hold the whole text with nothing between them but the spaces and paragraph breaks
// they were cut at, and a page that stops inside a paragraph carries the continuation mark.
void expectPagesHoldTheText(TextOverlay& overlay, std::string_view text, float width, float height,
                            float scale, const FieldGuideTextPages& pages) {
    ASSERT_GE(pages.count, 1);
    ASSERT_LE(pages.count, kFieldGuideMaxTextPages);
    EXPECT_EQ(pages.begin[0], 0u);
    EXPECT_EQ(pages.end[static_cast<size_t>(pages.count - 1)], text.size());
    for (size_t i = 0; i < static_cast<size_t>(pages.count); ++i) {
        SCOPED_TRACE(::testing::Message() << "page " << i);
        ASSERT_LT(pages.begin[i], pages.end[i]);
        std::string shown(text.substr(pages.begin[i], pages.end[i] - pages.begin[i]));
        const bool midParagraph =
            pages.end[i] < text.size() && text.substr(pages.end[i], 2) != "\n\n";
        EXPECT_EQ(pages.continues[i], midParagraph ? 1 : 0);
        if (pages.continues[i]) shown += kFieldGuideContinuedMark;
        const bool takesTheRest = i + 1 == kFieldGuideMaxTextPages;
        if (!takesTheRest) {
            EXPECT_LE(overlay.measureWrappedHeight(shown, width, TextStyle::Regular14, scale),
                      height);
        }
        if (i + 1 < static_cast<size_t>(pages.count)) {
            const std::string_view between =
                text.substr(pages.end[i], pages.begin[i + 1] - pages.end[i]);
            EXPECT_TRUE(between == " " || between == "\n\n") << "[" << between << "]";
        }
    }
}

TEST_F(FieldGuidePage, TextsAreCutIntoPagesThatEachFitTheirBox) {
    TextOverlay& overlay = client_.textOverlay;
    const float line = overlay.measureWrappedHeight("A", 300.0f, TextStyle::Regular14, 1.0f);
    ASSERT_GT(line, 10.0f);
    const std::string sentence = "Dock at the station, then trade what the hold carries. ";
    auto paragraph = [&](int sentences) {
        std::string p;
        for (int i = 0; i < sentences; ++i)
            p += sentence;
        p.pop_back();
        return p;
    };
    const std::string two = paragraph(2) + "\n\n" + paragraph(2);
    const std::string three = two + "\n\n" + paragraph(2);
    const std::string long_ = paragraph(12);
    std::string many;
    for (int i = 0; i < 20; ++i)
        many += (i ? "\n\n" : "") + paragraph(1);
    struct Case {
        const char* what;
        std::string text;
        float lines;    // the box height in lines
        int32_t pages;  // expected, 0: at least two
        bool someContinue;
    } const cases[] = {
        {"a text that fits is one page", two, 12.0f, 1, false},
        {"whole paragraphs per page when they fit", three, 4.2f, 3, false},
        {"a paragraph taller than the box goes on after a word", long_, 3.2f, 0, true},
        {"the last page held takes the rest", many, 2.4f, kFieldGuideMaxTextPages, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldGuideTextPages pages;
        const float height = c.lines * line;
        cutIntoPages(overlay, c.text, 300.0f, height, 1.0f, pages);
        if (c.pages > 0) {
            EXPECT_EQ(pages.count, c.pages);
        } else {
            EXPECT_GE(pages.count, 2);
        }
        bool continued = false;
        for (size_t i = 0; i < static_cast<size_t>(pages.count); ++i)
            continued = continued || pages.continues[i];
        EXPECT_EQ(continued, c.someContinue);
        expectPagesHoldTheText(overlay, c.text, 300.0f, height, 1.0f, pages);
    }
}

// Of the guide's own topics only REFIT & STORE, with its five paragraphs, is too long for the
// text box; the guide shows it page by page, and each page it draws is one of those pages.
TEST_F(FieldGuidePage, OnlyTheLongestTopicTakesPages) {
    openFieldGuide(&client_);
    client_.fieldGuideOpenTimer = 0.0f;
    const UiRect box = fieldGuideTextRect(&client_);
    for (int32_t topic = 0; topic < kFieldGuideTopicCount; ++topic) {
        SCOPED_TRACE(topic);
        client_.fieldGuidePage = topic;
        layOutFieldGuidePages(&client_);
        const std::string_view text = kFieldGuideTopics[static_cast<size_t>(topic)].text;
        const FieldGuideTextPages& pages = client_.fieldGuideTextPages;
        EXPECT_EQ(fieldGuidePageCount(&client_) > 1, topic == 6);
        expectPagesHoldTheText(client_.textOverlay, text, box.width, box.height, uiScale(&client_),
                               pages);
        for (int32_t shown = 0; shown < pages.count; ++shown) {
            client_.fieldGuideTextPages.shown = shown;
            layOutFieldGuidePages(&client_);
            const size_t i = static_cast<size_t>(shown);
            std::string expected(text.substr(pages.begin[i], pages.end[i] - pages.begin[i]));
            if (pages.continues[i]) expected += kFieldGuideContinuedMark;
            EXPECT_EQ(fieldGuideShownText(&client_), pages.count > 1 ? expected : text);
        }
    }
}

TEST_F(FieldGuidePage, OnlyTheScrollShowsWhileItUnrolls) {
    std::vector<uint8_t> opening;
    openFieldGuide(&client_);
    client_.fieldGuideOpenTimer = kFieldGuideOpeningSeconds / 2.0f;
    capture(drawFieldGuide, opening);
    ASSERT_FALSE(HasFatalFailure());
    // Half way the sheet and its rollers have not reached the letterbox's outer edge yet.
    const auto outside = pixelOf(opening, 0, kWidth / 50, kHeight / 2);
    const auto centre = pixelOf(opening, 0, kWidth / 2, kHeight / 2);
    EXPECT_GT(centre[0] + centre[1] + centre[2], 360);
    EXPECT_LT(outside[0] + outside[1] + outside[2], 360);
}

}  // namespace
}  // namespace halcyra
