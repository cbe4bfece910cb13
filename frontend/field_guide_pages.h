#pragma once
// The field guide's long topics: a text taller than the guide's text box is shown a page at a
// time, each page cut where the box is full (at a paragraph end when one fits, else after a word,
// marked as continuing), with a pager beside the topic's title and the wheel to turn the pages.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace halcyra {

struct GameClient;
class TextOverlay;
struct UiRect;

inline constexpr int32_t kFieldGuideMaxTextPages = 12;
// Ends a page that stops inside a paragraph, so the reader sees the sentence goes on.
inline constexpr std::string_view kFieldGuideContinuedMark = " \xE2\x80\xA6";

// The pages of the selected topic, as laid out for the last drawn text box.
struct FieldGuideTextPages {
    int32_t topic = -1;  // the topic they were cut for; -1 before the first layout
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;
    float scale = 0.0f;
    int32_t count = 0;
    int32_t shown = 0;  // the page drawn, 0 the first
    // Page i is the text's bytes [begin[i], end[i]); `continues[i]` when it ends inside a
    // paragraph.
    std::array<uint32_t, kFieldGuideMaxTextPages> begin{};
    std::array<uint32_t, kFieldGuideMaxTextPages> end{};
    std::array<uint8_t, kFieldGuideMaxTextPages> continues{};
    // The shown page's text with its continuation mark; rebuilt only when the page changes.
    std::string shownText;
    int32_t shownTextPage = -1;
};

// Cuts `text` into pages that each fit a box of `width` x `height` when drawn wrapped in the
// guide's text style at `scale`: as many whole paragraphs as fit, else as many words of the
// paragraph as fit beside the continuation mark. The last page that can be held takes the rest.
void cutIntoPages(TextOverlay& overlay, std::string_view text, float width, float height,
                  float scale, FieldGuideTextPages& pages);
// Where the text of a topic is drawn.
UiRect fieldGuideTextRect(const GameClient* client);
// Cuts the selected topic's text into pages that fit its box at the current window size, when
// the topic or the size changed since the last time (it measures the text), and prepares the
// shown page's text.
void layOutFieldGuidePages(GameClient* client);
// The number of pages of the selected topic as last laid out: 1 until it was.
int32_t fieldGuidePageCount(const GameClient* client);
// The text to draw for the selected topic: the whole text, or the shown page.
std::string_view fieldGuideShownText(const GameClient* client);
// Turns the shown page by `step`, within the first and the last page.
void turnFieldGuidePage(GameClient* client, int32_t step);
// Back to the first page, as every new topic and every opening starts.
void resetFieldGuidePage(GameClient* client);

}  // namespace halcyra
