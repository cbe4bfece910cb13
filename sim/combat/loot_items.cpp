/*
 * Fills one item record from random draws taken in a fixed order. A banded quality is drawn first
 * whatever the kind; some kinds then draw parameters, and two of those rolls replace the banded
 * quality with one worked out from the parameters. The reactor load comes last because it depends
 * on the final quality. Adding, dropping or reordering a draw changes what later rolls from the
 * shared generator yield.
 */
#include "sim/combat/loot_items.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>

#include "client/game_client.h"
#include "rules/item_stats.h"
#include "sim/zones/world_random.h"

namespace halcyra {

namespace {

// Quality bands by the share of drops that reach them: common, fine, rare, exceptional.
struct QualityBand {
    float below;  // upper bound of the unit draw that picks this band
    float base;
    float span;
};
constexpr std::array<QualityBand, 4> kQualityBands{{
    {0.55f, 35, 26},
    {0.85f, 61, 20},
    {0.97f, 81, 12},
    {1.0f, 93, 8},
}};

// Kinds whose quality is the mean of their rolled parameters; kind 49 rolls three of them.
constexpr int kThreeParamKind = 49;
constexpr std::array<int, 4> kParamQualityKinds{8, 13, 48, kThreeParamKind};
// Kind 26 pairs three distinct stat numbers (1-7) with a strength each.
constexpr int kStatPairKind = 26;
constexpr int kStatNumbers = 7;
constexpr int kStatPairs = 3;
// Kind 28 weighs its first parameter against the inverse of its second.
constexpr int kWeighedKind = 28;

float unit(GameClient* client) {
    return randomFloat(client, 0, 1);
}

uint8_t rollPercent(GameClient* client) {
    return static_cast<uint8_t>(1 + 100 * unit(client));
}

uint8_t bandQuality(GameClient* client) {
    const float u = unit(client);
    const QualityBand* band = &kQualityBands.back();
    for (const QualityBand& b : kQualityBands) {
        if (u < b.below) {
            band = &b;
            break;
        }
    }
    return static_cast<uint8_t>(band->base + band->span * unit(client));
}

void rollParamQuality(GameClient* client, ItemRecord& item) {
    const int count = item.kind == kThreeParamKind ? 3 : 2;
    float sum = 0;
    for (int i = 0; i < count; ++i) {
        // The factor just under 100 keeps even a draw of exactly 1 at 100 after truncation.
        const int value = std::clamp(static_cast<int>(1 + 99.999f * unit(client)), 1, 100);
        item.params[static_cast<size_t>(i)] = static_cast<uint8_t>(value);
        sum += static_cast<float>(value);
    }
    const float mean = sum / static_cast<float>(count);
    // Maps a mean of 1-100 onto 35-100, rounded to nearest: a mean of 50.5 gives 32.5 + 35.5 = 68.
    item.quality = static_cast<uint8_t>((mean - 1) * 65 / 99 + 35 + 0.5f);
}

// Shuffling 1-7 and taking the first three keeps the stat numbers distinct without redrawing.
// Numbers go to the even parameters, strengths to the odd ones; the banded quality stays.
void rollStatPairs(GameClient* client, ItemRecord& item) {
    std::array<uint8_t, kStatNumbers> numbers{};
    std::iota(numbers.begin(), numbers.end(), uint8_t{1});
    std::shuffle(numbers.begin(), numbers.end(), client->rng);
    for (int pair = 0; pair < kStatPairs; ++pair)
        item.params[static_cast<size_t>(2 * pair)] = numbers[static_cast<size_t>(pair)];
    for (int pair = 0; pair < kStatPairs; ++pair)
        item.params[static_cast<size_t>(2 * pair + 1)] = rollPercent(client);
}

void rollWeighed(GameClient* client, ItemRecord& item) {
    item.params[0] = rollPercent(client);
    item.params[1] = rollPercent(client);
    // A low second parameter raises the worth: 80 and 21 give 20 + 60 = 80, while 1 and 100 give
    // 1, lifted to 35.
    const float worth = (101.0f - item.params[1]) * 0.25f + item.params[0] * 0.75f;
    item.quality = static_cast<uint8_t>(std::clamp(worth, 35.0f, 100.0f));
}

}  // namespace

ItemRecord& makeLootItem(GameClient* client, ItemRecord& out, int kind) {
    out = ItemRecord{};
    out.kind = static_cast<uint8_t>(kind);
    out.present = 1;
    out.size = static_cast<uint8_t>(out.kind % 3 + 1);
    out.quality = bandQuality(client);
    if (std::find(kParamQualityKinds.begin(), kParamQualityKinds.end(), out.kind) !=
        kParamQualityKinds.end())
        rollParamQuality(client, out);
    else if (out.kind == kStatPairKind)
        rollStatPairs(client, out);
    else if (out.kind == kWeighedKind)
        rollWeighed(client, out);
    out.reactorLoad = static_cast<uint16_t>(moduleReactorLoad(out.kind, out.quality));
    return out;
}

}  // namespace halcyra
