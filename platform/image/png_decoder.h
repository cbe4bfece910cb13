#pragma once
// PNG decoding to 8-bit RGBA, straight alpha, rows of width * 4 bytes, no gamma conversion.
#include <cstdint>
#include <filesystem>

#include "platform/image/pixel_memory.h"

namespace halcyra::platform {

enum class ImageError {
    None,
    Unreadable,         // missing, unreadable, or not a PNG at all
    FrameUndecodable,   // the header could not be read
    NotConvertible,     // no RGBA form of the pixel format
    InvalidDimensions,  // zero, or larger than 4294967294 bytes of RGBA
    PixelsUndecodable,  // the pixel data is damaged or cut short
};

struct DecodedImage {
    int width = 0;
    int height = 0;
    PixelBytes rgba;
};

// Decodes the file; on failure `error` says at which step and `code` holds the library's detail.
bool decodePng(const std::filesystem::path& path, DecodedImage* image, ImageError* error,
               uint32_t* code);

}  // namespace halcyra::platform
