#pragma once
// Pictures from the assets folder into immutable textures with mip chains built on the processor.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace halcyra::platform {
struct GpuTexture;
}

namespace halcyra {

struct GameClient;

// The "assets" folder beside the program.
std::filesystem::path assetsRoot();

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Appends the levels after `levels.back()` (which holds the decoded image) while the limit allows
// (0 = down to 1 x 1). Colours are averaged by coverage, so transparent texels do not darken edges.
void buildMipChain(std::vector<MipLevel>* levels, int mipLimit);

// Loads one picture into `slot` (left unchanged on failure); false with the start-up error text
// set.
bool loadImageTexture(GameClient* client, const std::filesystem::path& path,
                      platform::GpuTexture** slot, int mipLimit);

}  // namespace halcyra
