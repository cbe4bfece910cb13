/*
 * Cuts a topic's text into pages that fit the text box and keeps them as byte ranges into the
 * topic table. A page ends after whole paragraphs if at least one fits, otherwise between words
 * with a continuation mark. `layOutFieldGuidePages` repeats the cutting only when topic, box or
 * scale differ from the last time, and copies the shown page into `shownText`. The other functions
 * read or move `shown` and depend on that layout having run for the current topic.
 */
#include "frontend/field_guide_pages.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "client/game_client.h"
#include "frontend/field_guide.h"
#include "render/ui/ui_layout.h"

namespace halcyra {
namespace {

constexpr std::string_view kParagraphBreak = "\n\n";
// Must be the style in which `drawFieldGuide` draws the text, or the measured height would not be
// the drawn one.
constexpr TextStyle kTextStyle = TextStyle::Regular14;

// Measures candidate pages of one text in the box.
struct PageCutter {
    TextOverlay& overlay;
    std::string_view text;
    float width;
    float height;
    float scale;
    std::string scratch;

    // Without a text backend nothing can be measured (0): the whole text is one page.
    bool fits(size_t begin, size_t end, bool continued) {
        scratch.assign(text.substr(begin, end - begin));
        if (continued) scratch.append(kFieldGuideContinuedMark);
        return overlay.measureWrappedHeight(scratch, width, kTextStyle, scale) <= height;
    }

    // The end of the longest run of whole paragraphs from `begin` that fits; npos when even the
    // first one does not.
    size_t wholeParagraphs(size_t begin) {
        // Ends lie before the blank line, so a page carries no trailing gap. The end of the whole
        // text is not tried, because the caller has already found that the full rest does not fit.
        size_t best = std::string_view::npos;
        for (size_t at = text.find(kParagraphBreak, begin); at != std::string_view::npos;
             at = text.find(kParagraphBreak, at + kParagraphBreak.size())) {
            if (!fits(begin, at, false)) break;
            best = at;
        }
        return best;
    }

    // The end of the most words of the paragraph at `begin` that fit with the continuation mark.
    size_t wholeWords(size_t begin) {
        // In the last paragraph the search gives npos, and the minimum turns that into the end of
        // the text.
        const size_t paragraphEnd = std::min(text.find(kParagraphBreak, begin), text.size());
        std::vector<size_t> wordEnds;
        for (size_t at = text.find(' ', begin + 1); at < paragraphEnd; at = text.find(' ', at + 1))
            wordEnds.push_back(at);
        // A paragraph of one word cannot be divided and is taken whole, even if it is too tall.
        if (wordEnds.empty()) return paragraphEnd;
        // Fitting only shrinks as the page grows: the last word end that fits is found by halving.
        size_t low = 0;
        // `low` counts the word ends known to fit. With four ends of which two fit, mid 2 fails
        // and sets high to 2, mid 1 fits and sets low to 2, and the second end is returned.
        size_t high = wordEnds.size();
        while (low < high) {
            const size_t mid = (low + high) / 2;
            if (fits(begin, wordEnds[mid], true))
                low = mid + 1;
            else
                high = mid;
        }
        // If not even one word fits, it is taken anyway, as an empty page would keep the caller's
        // loop from moving on.
        return low == 0 ? wordEnds[0] : wordEnds[low - 1];
    }
};

std::string_view topicText(const GameClient* client) {
    return kFieldGuideTopics[static_cast<size_t>(
                                 std::clamp(client->fieldGuidePage, 0, kFieldGuideTopicCount - 1))]
        .text;
}

}  // namespace

void cutIntoPages(TextOverlay& overlay, std::string_view text, float width, float height,
                  float scale, FieldGuideTextPages& pages) {
    PageCutter cutter{overlay, text, width, height, scale, {}};
    size_t at = 0;
    pages.count = 0;
    while (at < text.size() && pages.count < kFieldGuideMaxTextPages) {
        size_t end = text.size();
        bool continues = false;
        // The last page that can be held takes the rest, as the box then clips it.
        const bool lastHeld = pages.count == kFieldGuideMaxTextPages - 1;
        if (!lastHeld && !cutter.fits(at, end, false)) {
            end = cutter.wholeParagraphs(at);
            if (end == std::string_view::npos) {
                end = cutter.wholeWords(at);
                // The mark belongs only where a paragraph was broken; a cut that lands on a blank
                // line or the end of the text goes without it.
                continues = end < text.size() && text.substr(end, 2) != kParagraphBreak;
            }
        }
        const auto i = static_cast<size_t>(pages.count++);
        pages.begin[i] = static_cast<uint32_t>(at);
        pages.end[i] = static_cast<uint32_t>(end);
        pages.continues[i] = continues ? 1 : 0;
        at = end;
        // Skips the blank line or space at the cut so that the next page starts with a word; these
        // bytes belong to no page.
        while (at < text.size() && (text[at] == '\n' || text[at] == ' '))
            ++at;
    }
    // An empty text still counts as one page, which keeps the upper limit in the later clamps from
    // going below 0.
    pages.count = std::max(pages.count, 1);
}

UiRect fieldGuideTextRect(const GameClient* client) {
    return subRect(letterboxRect(client), 0.43f, 0.413f, 0.4f, 0.265f);
}

void layOutFieldGuidePages(GameClient* client) {
    FieldGuideTextPages& pages = client->fieldGuideTextPages;
    const UiRect box = fieldGuideTextRect(client);
    const float scale = uiScale(client);
    // A new topic starts at its first page, while a mere resize keeps the page number and lets the
    // clamp below fit it to the new count.
    if (pages.topic != client->fieldGuidePage) pages.shown = 0;
    if (pages.topic != client->fieldGuidePage || pages.boxWidth != box.width ||
        pages.boxHeight != box.height || pages.scale != scale) {
        pages.topic = client->fieldGuidePage;
        pages.boxWidth = box.width;
        pages.boxHeight = box.height;
        pages.scale = scale;
        cutIntoPages(client->textOverlay, topicText(client), box.width, box.height, scale, pages);
        // The ranges have changed, so the copied text is stale even if the page number is the
        // same.
        pages.shownTextPage = -1;
    }
    pages.shown = std::clamp(pages.shown, 0, pages.count - 1);
    // A single page needs no copy, as the topic's own text is shown directly.
    if (pages.count < 2 || pages.shownTextPage == pages.shown) return;
    const auto i = static_cast<size_t>(pages.shown);
    const std::string_view text = topicText(client);
    pages.shownText.assign(text.substr(pages.begin[i], pages.end[i] - pages.begin[i]));
    if (pages.continues[i]) pages.shownText.append(kFieldGuideContinuedMark);
    pages.shownTextPage = pages.shown;
}

// Until the selected topic has been laid out it counts as one page, so the previous topic's count
// is not applied to it.
int32_t fieldGuidePageCount(const GameClient* client) {
    const FieldGuideTextPages& pages = client->fieldGuideTextPages;
    return pages.topic == client->fieldGuidePage ? std::max(pages.count, 1) : 1;
}

std::string_view fieldGuideShownText(const GameClient* client) {
    const FieldGuideTextPages& pages = client->fieldGuideTextPages;
    // After a page turn the copy is out of date until the next layout, and the whole text is
    // returned meanwhile.
    if (fieldGuidePageCount(client) < 2 || pages.shownTextPage != pages.shown)
        return topicText(client);
    return pages.shownText;
}

void turnFieldGuidePage(GameClient* client, int32_t step) {
    FieldGuideTextPages& pages = client->fieldGuideTextPages;
    const int32_t count = fieldGuidePageCount(client);
    // Turning past either end stays on the end page.
    pages.shown = std::clamp(pages.shown + step, 0, count - 1);
}

void resetFieldGuidePage(GameClient* client) {
    client->fieldGuideTextPages.shown = 0;
}

}  // namespace halcyra
