/*
 * Builds and draws the card beside the hovered container. containerHoverLines gathers the text
 * from the client's own loot or the server's preview, turning both into container rows so that one
 * naming function serves both; drawContainerHoverCard then measures those lines, sizes and places
 * the card from them, and draws it. The lines and strings are kept between calls, so each call
 * must overwrite or drop what the last one left. The card's sizes are fractions of the letterbox
 * and are divided by the card's height where a drawing call wants fractions of the card.
 */
#include "hud/modules/container_hover_card.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "client/game_client.h"
#include "hud/modules/container_window.h"
#include "render/camera.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/number_format.h"
#include "sim/zones/container_contents.h"

namespace halcyra {

namespace {

constexpr int32_t kContainerPickupKind = 12;
constexpr uint32_t kJettisonedBit = 1;

constexpr Color kCardFill{0.018f, 0.02f, 0.023f, 0.97f};
constexpr Color kCardOutline{0.29f, 0.35f, 0.39f, 0.85f};
constexpr Color kJettisonedTitle{1.0f, 0.52f, 0.12f, 1.0f};
constexpr Color kSalvageTitle{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kLineColour{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kFooterColour{0.42f, 0.65f, 0.74f, 1.0f};
constexpr std::string_view kJettisonedText = "JETTISONED CARGO";
constexpr std::string_view kSalvageText = "SALVAGE CONTAINER";
constexpr std::string_view kScanningText = "SCANNING CONTENTS...";

// Sizes as fractions of the letterbox.
constexpr float kWidthPadding = 0.025f;
constexpr float kNarrowest = 0.15f;
constexpr float kWidest = 0.29f;
constexpr float kBaseHeight = 0.08f;
constexpr float kLineStep = 0.028f;
constexpr float kPointerOffset = 0.018f;
constexpr float kFirstLineAt = 0.047f;
constexpr float kLineHeight = 0.026f;
constexpr float kTitleTop = 0.012f;
constexpr float kTitleHeight = 0.03f;
constexpr float kFooterHeight = 0.023f;
constexpr float kFooterFromBottom = 0.026f;
constexpr float kTextInset = 0.04f;
constexpr float kTextWidth = 0.92f;
constexpr float kLongestLife = 1.0e7f;  // seconds

// Matches the kind too, so another pickup with the same number is not taken for the container. The
// result points into client->localPickups and must not outlive a change to that list.
const LocalPickup* hoveredContainerObject(const GameClient* client, uint32_t id) {
    for (const LocalPickup& p : client->localPickups)
        if (p.active && p.kind == kContainerPickupKind && static_cast<uint32_t>(p.id) == id)
            return &p;
    return nullptr;
}

ContainerRow rowOfLoot(const LocalPickup& loot) {
    ContainerRow row;
    row.id = static_cast<uint32_t>(loot.id);
    row.kind = static_cast<uint8_t>(loot.kind);
    row.item.kind = loot.itemKind;
    row.item.quality = loot.itemQuality;
    row.item.size = loot.itemSize;
    row.item.present = 1;
    row.item.reactorLoad = loot.itemReactorLoad;
    row.item.params = loot.itemParams;
    row.item.flags = loot.itemFlags;
    // A negative amount becomes 0; cast directly, -1 would turn into 4294967295.
    row.amount = static_cast<uint32_t>(std::max<int32_t>(loot.amount, 0));
    return row;
}

void addLine(std::vector<std::string>* lines, size_t& used, std::string_view text) {
    // Reuses a string from an earlier call where there is one, so its capacity survives; used, not
    // the vector's size, counts the valid lines until the final resize.
    if (used == lines->size()) lines->emplace_back();
    uppercaseKeepingUnits(text, &(*lines)[used]);
    ++used;
}

}  // namespace

void containerHoverLines(const GameClient* client, uint32_t containerId,
                         std::vector<std::string>* lines) {
    thread_local std::string name;  // keeps its capacity between frames
    size_t used = 0;
    size_t total = 0;
    if (!serverKeepsContainers(client)) {
        const auto found = client->containerContents.find(static_cast<int32_t>(containerId));
        // A container without an entry leaves total at 0 and yields no lines, so the card shows
        // title and footer alone.
        if (found != client->containerContents.end()) {
            const std::vector<LocalPickup>& loot = found->second;
            total = loot.size();
            for (size_t i = 0; i < std::min(total, kHoverCardRowLines); ++i) {
                containerRowName(client, &name, rowOfLoot(loot[i]));
                addLine(lines, used, name);
            }
        }
    } else {
        const ContainerContentsImage& preview = client->network.containerPreview();
        const ContainerPageHead head = readContainerPageHead(preview);
        // A preview of another container, or from another zone instance, counts as not yet
        // arrived; its rows must not appear under this container.
        if (head.valid && head.container == containerId &&
            head.zoneInstance == client->zoneInstanceId) {
            // The total covers the whole container, while filledRows covers what the preview
            // carries, so the remainder below may count rows the preview does not hold.
            total = head.totalRows;
            for (size_t i = 0; i < std::min(head.filledRows, kHoverCardRowLines); ++i) {
                containerRowName(client, &name, readContainerRow(preview, i));
                addLine(lines, used, name);
            }
        } else {
            addLine(lines, used, kScanningText);
        }
    }
    // Nine rows show six names and "+ 3 MORE ITEMS". While scanning, used is 1 and total 0, so no
    // such line is added.
    if (used < total) {
        name.assign("+ ");
        name.append(std::to_string(total - used));
        name.append(" MORE ITEMS");
        addLine(lines, used, name);
    }
    lines->resize(used);
}

void drawContainerHoverCard(GameClient* client) {
    const uint32_t id = client->hoveredContainer;
    if (id == 0 || client->containerHoverTime < kHoverCardDelaySeconds) return;
    const LocalPickup* container = hoveredContainerObject(client, id);
    if (container == nullptr) return;
    thread_local std::vector<std::string> lines;  // kept between frames
    containerHoverLines(client, id, &lines);

    const bool jettisoned = (container->word & kJettisonedBit) != 0;
    const std::string_view title = jettisoned ? kJettisonedText : kSalvageText;
    const UiRect L = letterboxRect(client);
    const float scale = uiScale(client);
    float widest = client->textOverlay.measureTextWidth(title, TextStyle::Regular12, scale);
    for (const std::string& line : lines)
        widest = std::max(widest,
                          client->textOverlay.measureTextWidth(line, TextStyle::Regular12, scale));
    // A text 0.2 of the letterbox wide gives a card of 0.225; the limits keep it between 0.15 and
    // 0.29.
    const float l =
        std::clamp(widest / std::max(L.width, 1.0f) + kWidthPadding, kNarrowest, kWidest);
    const float o = kBaseHeight + kLineStep * static_cast<float>(lines.size());
    const Vec2 at = worldToScreen(client, WorldPoint{container->x, container->y});
    const float fx = (at.x - L.x) / std::max(L.width, 1.0f) + kPointerOffset;
    const float fy = (at.y - L.y) / std::max(L.height, 1.0f) + kPointerOffset;
    // The bounds leave room for the card's own size, so near the right or bottom edge it shifts
    // back inside. A NaN would pass through clamp unchanged, so a position that is not finite
    // becomes 0 first.
    const UiRect card{L.x + L.width * std::clamp(std::isfinite(fx) ? fx : 0.0f, 0.0f, 1.0f - l),
                      L.y + L.height * std::clamp(std::isfinite(fy) ? fy : 0.0f, 0.0f, 1.0f - o),
                      l * L.width, o * L.height};

    flushAllLayers(client);
    const std::array<Vec2, 4> corners{{{card.x, card.y},
                                       {card.x + card.width, card.y},
                                       {card.x + card.width, card.y + card.height},
                                       {card.x, card.y + card.height}}};
    drawPolygon2D(client, corners, kCardFill, 0.0f);
    drawPolygon2D(client, corners, kCardOutline, 1.0f);
    // Title and footer boxes are fractions of the card, so letterbox heights are divided by o;
    // with three lines o is 0.164 and the title's height of 0.03 becomes about 0.183.
    drawTextInRect(client, title, card, {kTextInset, kTitleTop / o, kTextWidth, kTitleHeight / o},
                   TextStyle::Regular12, jettisoned ? kJettisonedTitle : kSalvageTitle,
                   TextAlign::Leading, false);
    for (size_t k = 0; k < lines.size(); ++k) {
        const UiRect box{card.x + kTextInset * card.width,
                         card.y + L.height * (kFirstLineAt + kLineStep * static_cast<float>(k)),
                         kTextWidth * card.width, kLineHeight * L.height};
        drawTextInRect(client, lines[k], box, {0, 0, 1, 1}, TextStyle::Regular12, kLineColour,
                       TextAlign::Leading, false);
    }
    thread_local std::string footer;
    // A received life is bounded before it is counted in minutes.
    const float minutes = std::ceil(std::clamp(container->life, 0.0f, kLongestLife) / 60.0f);
    // Rounded up, so 61 seconds read as 2 minutes; a NaN life passes the clamp and is shown as 0.
    footer.assign(std::to_string(static_cast<int64_t>(std::isfinite(minutes) ? minutes : 0)));
    footer.append(" MIN REMAINING");
    drawTextInRect(client, footer, card,
                   {kTextInset, (o - kFooterFromBottom) / o, kTextWidth, kFooterHeight / o},
                   TextStyle::Regular12, kFooterColour, TextAlign::Leading, false);
}

}  // namespace halcyra
