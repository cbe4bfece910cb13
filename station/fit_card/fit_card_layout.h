#pragma once
// Where everything on the fit comparison card goes: its width from the widest stat texts, its
// header lines and body rows as they wrap, the rows cut into pages that fit the letterbox, and
// the rectangles of the card and its buttons. Nothing here draws; the text measure is passed in,
// so the drawing measures with the text overlay and tests with sizes they fix.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/kit/text_overlay.h"
#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"
#include "render/ui/text_helpers.h"
#include "rules/fitting_rules.h"
#include "rules/item_record.h"
#include "station/items/card_text.h"
#include "station/items/kept_item_texts.h"

namespace halcyra {

// The card's one table: texts, colours and sizes. Sizes are fractions of the letterbox unless
// they say otherwise.
namespace fit_card {

inline constexpr std::string_view kArrow = " \xE2\x86\x92 ";  // " → "
inline constexpr std::string_view kBlockerPrefix = "CANNOT FIT \xC2\xB7 ";
inline constexpr std::string_view kComparisonOnlySuffix = " \xC2\xB7 COMPARISON ONLY";
inline constexpr std::string_view kReplacingPrefix = "REPLACING ";
inline constexpr std::string_view kEmptySlotText = "FITTING INTO EMPTY SLOT";
inline constexpr std::string_view kWithPrefix = "WITH ";
inline constexpr std::string_view kColumnsText = "CURRENT \xE2\x86\x92 PROPOSED \xC2\xB7 CHANGE";
inline constexpr std::string_view kNoChangesText = "NO STAT OR ABILITY CHANGES";
inline constexpr std::string_view kCloseLabel = "CLOSE";
inline constexpr std::string_view kPreviousLabel = "<";
inline constexpr std::string_view kNextLabel = ">";
inline constexpr std::string_view kPagePrefix = "PAGE ";
inline constexpr std::string_view kPageOf = " / ";
inline constexpr std::string_view kHoverPagerHint = " \xC2\xB7 SHIFT + WHEEL";
inline constexpr std::string_view kPinnedPagerHint = " \xC2\xB7 WHEEL TO SCROLL";

inline constexpr Color kBetterColour{0.3f, 1.0f, 0.62f, 1.0f};
inline constexpr Color kWorseColour{1.0f, 0.32f, 0.22f, 1.0f};
inline constexpr Color kTitleColour{1.0f, 0.72f, 0.2f, 1.0f};
inline constexpr Color kNoteColour{0.42f, 0.65f, 0.74f, 1.0f};
inline constexpr Color kValueColour{0.85f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kLabelColour{0.58f, 0.88f, 0.92f, 1.0f};
inline constexpr Color kNoChangesColour{0.58f, 0.88f, 0.92f, 1.0f};
inline constexpr Color kCardFill{0.025f, 0.035f, 0.048f, 1.0f};
inline constexpr float kOutlineWidth = 1.0f;  // pixels

inline constexpr TextStyle kSmallStyle = TextStyle::Regular12;
inline constexpr TextStyle kNameStyle = TextStyle::Semibold14;

// Width: the widest stat texts and a margin, between a least width per mode and a most.
inline constexpr float kWidthMargin = 0.085f;
inline constexpr float kHoverLeastWidth = 0.43f;
inline constexpr float kPinnedLeastWidth = 0.58f;
inline constexpr float kMostWidth = 0.64f;
inline constexpr float kTextInset = 0.035f;  // card width less text width
inline constexpr float kTextLeft = 0.0175f;
inline constexpr float kLineGap = 0.006f;

// Body columns, as shares of the text width.
inline constexpr float kStatLabelWidth = 0.37f;
inline constexpr float kStatValueLeft = 0.39f;
inline constexpr float kStatValueWidth = 0.40f;
inline constexpr float kStatChangeLeft = 0.81f;
inline constexpr float kStatChangeWidth = 0.19f;
inline constexpr float kTextLabelWidth = 0.27f;
inline constexpr float kTextValueLeft = 0.30f;
inline constexpr float kTextValueWidth = 0.70f;

// Heights: the CLOSE band of the comparison-only card, the margins about the text, the page
// space the rows share and the pager's band.
inline constexpr float kCloseBand = 0.045f;
inline constexpr float kHeaderMargin = 0.016f;
inline constexpr float kTextTopGap = 0.012f;
inline constexpr float kFooterMargin = 0.018f;
inline constexpr float kPageSpace = 0.86f;
inline constexpr float kPageReserve = 0.065f;
inline constexpr float kLeastPageCapacity = 0.2f;
inline constexpr float kPagerBand = 0.05f;

// Position: beside the hovered entry, inside the letterbox's margins.
inline constexpr float kAnchorGap = 0.012f;
inline constexpr float kEdgeMargin = 0.015f;
inline constexpr float kRightLimit = 0.985f;
inline constexpr float kHoverBottom = 0.94f;

// CLOSE: left and width are shares of the card's width, top and height of the letterbox's.
inline constexpr float kCloseLeft = 0.82f;
inline constexpr float kCloseTop = 0.008f;
inline constexpr float kCloseWidth = 0.155f;
inline constexpr float kCloseHeight = 0.035f;

// Pager strip: left and width shares of the card's width, its rise above the card's bottom and
// height of the letterbox's; the buttons and the page text are shares of the strip.
inline constexpr float kPagerLeft = 0.028f;
inline constexpr float kPagerRise = 0.047f;
inline constexpr float kPagerWidth = 0.944f;
inline constexpr float kPagerHeight = 0.035f;
inline constexpr RectFraction kPreviousButton{0.0f, 0.0f, 0.16f, 1.0f};
inline constexpr RectFraction kNextButton{0.84f, 0.0f, 0.16f, 1.0f};
inline constexpr RectFraction kPagerTextBox{0.17f, 0.0f, 0.66f, 1.0f};
inline constexpr float kArrowScale = 1.25f;  // of the UI scale, for "<" and ">"

}  // namespace fit_card

// How the card measures a text; every text is measured as drawn, in capitals.
struct FitCardMeasurer {
    const void* context = nullptr;
    // Width in pixels of a text in the card's small style (`TextStyle::Regular12`).
    float (*textWidth)(const void* context, std::string_view text) = nullptr;
    // Height of a text wrapped to `widthFraction` of the letterbox width, as a fraction of the
    // letterbox height.
    float (*wrappedHeight)(const void* context, std::string_view text, float widthFraction,
                           TextStyle style) = nullptr;
};

// What one frame's card shows and where it is anchored.
struct FitCardRequest {
    const FitComparison* comparison = nullptr;
    const ItemRecord* replaced = nullptr;   // its present byte decides the "REPLACING" line
    const ItemRecord* candidate = nullptr;  // its kind gives the card's accent
    UiRect anchor{};                        // the hovered entry (hover mode)
    std::string_view title;                 // the candidate's pending text; may be empty
    bool comparisonOnly = false;
    std::string_view slotName;  // the chosen slot (comparison-only mode)
    UiRect letterbox{};
    int32_t storedPage = 0;  // the page index kept from the last frame, not yet clamped
};

enum class FitCardRowKind : uint8_t {
    Single,  // one text across the card (headline, notes, "NO STAT OR ABILITY CHANGES")
    Stat,    // label, current → proposed, change
    Text,    // label, before → after
};

struct FitCardRow {
    FitCardRowKind kind = FitCardRowKind::Single;
    std::string label;  // the single row's text
    std::string value;
    std::string change;
    Color colour{};  // a single row's text, a stat row's change
    float height{};  // fraction of the letterbox height, gap included
};

// The card of one frame. Widths, heights and positions are fractions of the letterbox;
// rectangles are pixels. Lines and rows past their counts are spares kept with their strings'
// capacity, so a card laid out again frame after frame allocates nothing.
struct FitCardLayout {
    std::vector<CardTextLine> lines;
    size_t lineCount = 0;
    std::vector<FitCardRow> rows;
    size_t rowCount = 0;
    std::vector<size_t> pageStarts;  // the first row of each page
    int32_t pageCount = 1;
    int32_t pageIndex = 0;  // clamped to the pages
    float width = 0.0f;
    float textWidth = 0.0f;
    float header = 0.0f;  // the band above the rows: CLOSE, margins and the header lines
    float height = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    UiRect card{};
    UiRect close{};        // zero in hover mode
    UiRect pager{};        // the strip along the bottom; zero with one page
    UiRect previous{};     // zero with one page
    UiRect next{};         // zero with one page
    float textTop = 0.0f;  // pixels: where the first header line starts
    float textLeft = 0.0f;
    std::string pagerText;  // "PAGE i / n · SHIFT + WHEEL"
    // Item names are built only when the item changes.
    KeptItemTexts<std::string, 2> names;
};

// The rows shown on the layout's page, as indices into `rows`.
struct FitCardPageRows {
    size_t first = 0;
    size_t end = 0;
};
FitCardPageRows fitCardPageRows(const FitCardLayout& layout);

void layoutFitComparisonCard(FitCardLayout& layout, const FitCardRequest& request,
                             const FitCardMeasurer& measure);

}  // namespace halcyra
