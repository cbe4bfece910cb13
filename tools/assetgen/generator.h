#pragma once
// Writes every picture and sound of the game under one assets folder.

#include <filesystem>
#include <string>

#include "tools/assetgen/asset_catalog.h"
#include "tools/assetgen/canvas.h"

namespace halcyra::assetgen {

Image paintPicture(const AssetSpec& asset);

struct GenerateResult {
    bool ok = false;
    std::string error;
    int filesWritten = 0;
};

// Draws and writes all files with `threads` workers (at least one). The bytes do not depend
// on the number of workers.
GenerateResult generateAssets(const std::filesystem::path& root, int threads);

// Drops the drawing library's process-wide caches once nothing is drawing any more.
void releaseDrawingCaches();

}  // namespace halcyra::assetgen
