// The picture generator keeps its own table (sizes and painters); its names must be the client's.
#include <gtest/gtest.h>

#include <string>

#include "render/pictures/texture_catalog.h"
#include "tools/assetgen/asset_catalog.h"

namespace halcyra {
namespace {

TEST(AssetNames, TheGeneratorDrawsExactlyThePicturesTheClientLoadsInItsOrder) {
    const std::vector<std::string> loaded = textureAssetPaths();
    ASSERT_EQ(loaded.size(), assetgen::kPictures.size());
    for (size_t i = 0; i < loaded.size(); ++i)
        EXPECT_EQ(loaded[i], assetgen::kPictures[i].path) << i;
    for (int f = 0; f < kFactionCount; ++f)
        EXPECT_EQ(kFactionFolders[f], assetgen::kFactionFolders[f]);
}

}  // namespace
}  // namespace halcyra
