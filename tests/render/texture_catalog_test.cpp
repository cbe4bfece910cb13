/*
 * Checks the texture catalogue's tables and slot arithmetic without a device or any image files.
 * The load plan is a list of steps, each filling one slot either from a file of its own or by
 * sharing the texture of an earlier slot. The tests walk that plan to check that files and slots
 * are not repeated, that sources come before their shares, and which files have a mip limit. The
 * remaining cases pin the index formulas that drawing code relies on to find a slot.
 */
#include "render/pictures/texture_catalog.h"

#include <gtest/gtest.h>

#include <set>

namespace halcyra {
namespace {

TEST(TextureCatalog, ThePlanLoadsEachOf371FilesOnce) {
    const std::vector<std::string> paths = textureAssetPaths();
    EXPECT_EQ(paths.size(), static_cast<size_t>(kTextureAssetCount));
    // A set drops duplicates, so equal sizes mean that no path is listed twice, even where several
    // slots share one picture.
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), paths.size());
    EXPECT_EQ(paths.front(), "factions/anchor/capital_forge.png");
    EXPECT_EQ(paths.back(), "modular_ships/ship_b3_w3_n3_t3.png");
}

// Counts how often each slot is filled while walking the plan in order. The order matters: a
// sharing step can only take a texture that an earlier step has already put in place.
TEST(TextureCatalog, EverySlotInUseIsFilledOnceAndSharesComeAfterTheirSource) {
    std::vector<int> filled(kTextureSlotCount, 0);
    for (const TextureLoadStep& step : textureLoadPlan()) {
        ASSERT_GE(step.slot, 0);
        ASSERT_LT(step.slot, kTextureSlotCount);
        // The old count is compared before it goes up, so a second step for the same slot sees 1
        // and fails.
        EXPECT_EQ(filled[step.slot]++, 0) << "slot " << step.slot << " " << step.path;
        if (step.sharedFrom >= 0) {
            EXPECT_EQ(filled[step.sharedFrom], 1) << "shared before loaded: " << step.slot;
        }
    }
    // Unused core variant slots stay empty; every other slot is filled.
    int unused = 0;
    for (int v : filled)
        unused += v == 0 ? 1 : 0;
    // 19 core variants exist in all. Ten of them belong to kinds 32, 33 and 36, with 5, 2 and 3,
    // as SlotIndexRules checks.
    EXPECT_EQ(unused, kCoreKindCount * kCoreVariantSlots - 19);
}

TEST(TextureCatalog, SharedItemIcons) {
    struct Case {
        int kind;
        int source;
    } cases[] = {
        {26, itemIconSlot(14)},       {38, itemIconSlot(30)},
        {51, itemIconSlot(17)},       {52, singleSlot(PicFrigateBlueprint)},
        {39, upgradeSlot(9)},         {32, coreVariantSlot(32, 0)},
        {37, coreVariantSlot(37, 0)},
    };
    for (const Case& c : cases) {
        // Without this flag, a kind that has no step in the plan would pass unnoticed, since the
        // inner check would not run.
        bool found = false;
        for (const TextureLoadStep& step : textureLoadPlan()) {
            if (step.slot == itemIconSlot(c.kind)) {
                found = true;
                EXPECT_EQ(step.sharedFrom, c.source) << c.kind;
            }
        }
        EXPECT_TRUE(found) << c.kind;
    }
}

TEST(TextureCatalog, LimitedChains) {
    // Only four files carry a limit, 4 or 3 levels. Every other step must say 0, so a new limited
    // file has to be added here too.
    for (const TextureLoadStep& step : textureLoadPlan()) {
        int expected = 0;
        if (step.path == "structures/scaffold_modules_open.png" ||
            step.path == "structures/scaffold_equipment_open.png") {
            expected = 4;
        }
        if (step.path == "ui/escort_freighter_sheet.png" || step.path == "casino/qirks_dealers.png")
            expected = 3;
        EXPECT_EQ(step.mipLimit, expected) << step.path;
    }
}

TEST(TextureCatalog, SlotIndexRules) {
    EXPECT_EQ(modularShipSlot(1, 1, 1, 1), kSlotModularShips);
    EXPECT_EQ(modularShipSlot(3, 3, 3, 3), kSlotModularShips + 80);
    // Part numbers start at 1 and count like base 3 digits, the first weighing most: (2, 1, 3, 2)
    // is 1 * 27 + 0 * 9 + 2 * 3 + 1 = 34. The highest, (3, 3, 3, 3), is 80, so 81 slots are used.
    EXPECT_EQ(modularShipSlot(2, 1, 3, 2), kSlotModularShips + 27 + 6 + 1);
    EXPECT_EQ(coreVariantCount(32), 5);
    EXPECT_EQ(coreVariantCount(33), 2);
    EXPECT_EQ(coreVariantCount(36), 3);
    EXPECT_EQ(coreVariantCount(38), 0);
}

// Alloy, its large form and the three rarer resources have a sprite; nothing else does.
TEST(TextureCatalog, ZoneObjectSprites) {
    const struct {
        int objectKind;
        int sprite;
    } cases[] = {{0, 0},  {8, 0},  {4, 1},  {5, 2},   {6, 3},   {1, -1},
                 {3, -1}, {7, -1}, {9, -1}, {13, -1}, {-1, -1}, {255, -1}};
    // The first argument is null, so for these kinds the answer must come from the kind alone. -1
    // means no sprite, also for kinds outside the range such as -1 and 255.
    for (const auto& c : cases)
        EXPECT_EQ(zoneObjectSpriteIndex(nullptr, c.objectKind), c.sprite) << c.objectKind;
}

}  // namespace
}  // namespace halcyra
