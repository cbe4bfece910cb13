/*
 * Turns a PNG file into tightly packed 8-bit RGBA in steps that each have their own ImageError.
 * The signature is checked first, then libpng reads the header, the size is checked, the
 * conversions are set up and the rows are read into one buffer. The order matters: row sizes and
 * the pixel buffer are computed only from dimensions that have passed the check. The caller's
 * image is written only after the last step succeeds.
 */
#include "platform/image/png_decoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

namespace halcyra::platform {
namespace {

constexpr uint32_t kInvalidArgument = 0x80070057u;
constexpr uint32_t kFailure = 0x80004005u;

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};

// libpng reports through longjmp; nothing with a destructor may live between setjmp and a read.
struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void silentWarning(png_structp, png_const_charp) {}

// Each helper that reads calls setjmp itself, because a jump target is valid only while the
// function that set it is still running.
bool readHeader(PngReader& reader, std::FILE* file, png_uint_32* width, png_uint_32* height) {
    if (setjmp(png_jmpbuf(reader.png))) return false;
    png_init_io(reader.png, file);
    // decodePng has already consumed the eight signature bytes, so libpng must continue after
    // them.
    png_set_sig_bytes(reader.png, 8);
    png_read_info(reader.png, reader.info);
    *width = png_get_image_width(reader.png, reader.info);
    *height = png_get_image_height(reader.png, reader.info);
    return true;
}

// Maps each colour type to four bytes per pixel: palettes and grey become RGB, and transparency
// data becomes alpha.
bool setRgbaTransforms(PngReader& reader) {
    if (setjmp(png_jmpbuf(reader.png))) return false;
    const int colorType = png_get_color_type(reader.png, reader.info);
    const int bitDepth = png_get_bit_depth(reader.png, reader.info);
    if (bitDepth == 16) png_set_strip_16(reader.png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(reader.png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(reader.png);
    if (png_get_valid(reader.png, reader.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(reader.png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(reader.png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) &&
        !png_get_valid(reader.png, reader.info, PNG_INFO_tRNS)) {
        // Without any alpha source, opaque alpha is added: RGB 10, 20, 30 becomes 10, 20, 30, 255.
        png_set_filler(reader.png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(reader.png);
    png_read_update_info(reader.png, reader.info);
    // The updated row size proves the conversion worked; the product fits 32 bits because
    // decodePng checked the dimensions first.
    return png_get_rowbytes(reader.png, reader.info) ==
           png_get_image_width(reader.png, reader.info) * 4u;
}

bool readPixels(PngReader& reader, png_bytep* rows) {
    if (setjmp(png_jmpbuf(reader.png))) return false;
    png_read_image(reader.png, rows);
    // Reads on to the end of the file, so an error raised after the last row also fails the
    // decode.
    png_read_end(reader.png, nullptr);
    return true;
}

}  // namespace

bool decodePng(const std::filesystem::path& path, DecodedImage* image, ImageError* error,
               uint32_t* code) {
    *error = ImageError::None;
    *code = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    png_byte signature[8] = {};
    if (!file || std::fread(signature, 1, 8, file.get()) != 8 ||
        png_sig_cmp(signature, 0, 8) != 0) {
        *error = ImageError::Unreadable;
        return false;
    }
    // Declared after file, so libpng's state is destroyed before the file is closed.
    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, silentWarning);
    if (reader.png != nullptr) reader.info = png_create_info_struct(reader.png);
    if (reader.png == nullptr || reader.info == nullptr) {
        *error = ImageError::Unreadable;
        *code = kFailure;
        return false;
    }
    png_uint_32 width = 0, height = 0;
    if (!readHeader(reader, file.get(), &width, &height)) {
        *error = ImageError::FrameUndecodable;
        *code = kFailure;
        return false;
    }
    // Widened to 64 bits before multiplying: 32768 x 32768 needs 4294967296 bytes and is refused,
    // while 32768 x 32767 passes.
    if (width == 0 || height == 0 || static_cast<uint64_t>(width) * height * 4u > 4294967294ull) {
        *error = ImageError::InvalidDimensions;
        *code = kInvalidArgument;
        return false;
    }
    if (!setRgbaTransforms(reader)) {
        *error = ImageError::NotConvertible;
        *code = kFailure;
        return false;
    }
    // A header can declare gigabytes in a few bytes. Deflate expands at most 1032 times and a pixel
    // takes at least one bit, so a file this size cannot hold more pixels than this: a larger
    // declaration is pixel data cut short, found before the buffer for it is made.
    std::error_code sizeError;
    const uint64_t fileBytes = std::filesystem::file_size(path, sizeError);
    // A 1000-byte file allows at most 8256000 pixels, so a declared 4000 x 4000 is refused. If the
    // size can't be read, the bound is 0 and every picture is refused.
    const uint64_t mostPixels = sizeError ? 0 : fileBytes * 1032u * 8u;
    if (static_cast<uint64_t>(width) * height > mostPixels) {
        *error = ImageError::PixelsUndecodable;
        *code = kFailure;
        return false;
    }
    PixelBytes pixels(static_cast<size_t>(width) * height * 4u, 0);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels.data() + static_cast<size_t>(y) * width * 4u;
    if (!readPixels(reader, rows.data())) {
        *error = ImageError::PixelsUndecodable;
        *code = kFailure;
        return false;
    }
    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    image->rgba = std::move(pixels);
    return true;
}

}  // namespace halcyra::platform
