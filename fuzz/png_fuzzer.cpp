// The picture loader: a PNG file decoded to RGBA and reduced to its mip chain on the processor,
// exactly as the client prepares every picture before upload.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_support.h"
#include "platform/image/png_decoder.h"
#include "render/pictures/image_loading.h"

using namespace halcyra;
using fuzzing::require;

namespace {

fuzzing::ScratchFolder* scratch = nullptr;

// The loader makes room for the whole picture the header declares before it reads a pixel, up to
// what the file's bytes could hold once inflated (a thousand times its size and more). Larger
// declarations are skipped: they would only spend the run's time and memory on clearing buffers
// that a few bytes of pixel data never fill.
constexpr uint64_t kLargestPixelCount = uint64_t{1} << 18;

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static fuzzing::ScratchFolder folder("png");
    scratch = &folder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The header chunk always comes first: width and height at bytes 16 and 20.
    if (size >= 24 &&
        uint64_t{bigEndian32(data + 16)} * bigEndian32(data + 20) > kLargestPixelCount) {
        return 0;
    }
    const std::filesystem::path file = scratch->path() / "picture.png";
    fuzzing::writeBytes(file, std::span(data, size));

    DecodedPicture picture;
    decodePicture(file, 0, &picture);
    if (picture.error != static_cast<int>(platform::ImageError::None)) {
        require(picture.levels.empty());
        return 0;
    }
    require(!picture.levels.empty());
    const MipLevel* previous = nullptr;
    for (const MipLevel& level : picture.levels) {
        require(level.width >= 1 && level.height >= 1);
        require(level.rgba.size() == static_cast<size_t>(level.width) * level.height * 4);
        if (previous != nullptr) {
            require(level.width == std::max(1, previous->width / 2));
            require(level.height == std::max(1, previous->height / 2));
        }
        previous = &level;
    }
    require(previous->width == 1 && previous->height == 1);
    return 0;
}
