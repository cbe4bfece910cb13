#pragma once
// Pictures from the assets folder into immutable textures with mip chains built on the processor.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/image/pixel_memory.h"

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
    platform::PixelBytes rgba;
};

// Appends the levels after `levels.back()` (which holds the decoded image) while the limit allows
// (0 = down to 1 x 1). Colours are averaged by coverage, so transparent texels do not darken edges.
void buildMipChain(std::vector<MipLevel>* levels, int mipLimit);

// A picture decoded and reduced on the processor, ready to upload, or the reason it is not.
struct DecodedPicture {
    std::vector<MipLevel> levels;
    int error = 0;  // platform::ImageError
    uint32_t code = 0;
};

// The processor half of loading: decode and build the chain. Safe on any thread.
void decodePicture(const std::filesystem::path& path, int mipLimit, DecodedPicture* picture);

// The device half: uploads a decoded picture into `slot` (left unchanged on failure), or sets the
// start-up error text for the picture's failure; false on failure.
bool uploadPicture(GameClient* client, const std::filesystem::path& path, DecodedPicture* picture,
                   platform::GpuTexture** slot);

// Loads one picture into `slot` (left unchanged on failure); false with the start-up error text
// set.
bool loadImageTexture(GameClient* client, const std::filesystem::path& path,
                      platform::GpuTexture** slot, int mipLimit);

}  // namespace halcyra
