/*
 * Turns a finished Cairo drawing into straight-alpha RGBA and moves such pictures to and from PNG.
 * A Canvas owns the surface and its context; the path helpers only add geometry, so callers choose
 * the colour and then fill or stroke. The two finish functions share one unpremultiply step and
 * differ in what they do with transparent texels. The resulting Image owns its pixels and outlives
 * the canvas, and encodePng and writeFile take it from there to disk. The file functions report
 * failure by returning false with a message.
 */
#include "tools/assetgen/canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace halcyra::assetgen {

namespace {

// Transparent texels the edge bleed does not reach.
constexpr uint8_t kDarkR = 1, kDarkG = 3, kDarkB = 7;
// Each pass moves colour outward by one texel, so this is also the bleed's reach in texels.
// Neighbours are the four direct ones, so a diagonal step costs two passes.
constexpr int kBleedPasses = 4;
// Width in texels on each side. A picture four or fewer texels wide or high is cleared completely.
constexpr int kClearBorder = 2;

// Reads one premultiplied pixel as a native-endian word with alpha in the top byte, the layout of
// CAIRO_FORMAT_ARGB32. Rows are found through the stride because Cairo may pad them beyond width *
// 4.
uint32_t texel(const Canvas& canvas, int x, int y) {
    const int stride = cairo_image_surface_get_stride(canvas.surface);
    const unsigned char* row = cairo_image_surface_get_data(canvas.surface) + y * stride;
    uint32_t v;
    // Copying bytes avoids reading the surface memory through a pointer of another type.
    std::copy_n(row + x * 4, 4, reinterpret_cast<unsigned char*>(&v));
    return v;
}

Image unpremultiply(const Canvas& canvas) {
    // Cairo may hold back drawing; without the flush the data pointer could show unfinished
    // pixels.
    cairo_surface_flush(canvas.surface);
    Image image{canvas.width, canvas.height, {}};
    image.rgba.resize(static_cast<size_t>(canvas.width) * canvas.height * 4);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const uint32_t v = texel(canvas, x, y);
            const uint32_t a = v >> 24;
            uint8_t* out = &image.rgba[(static_cast<size_t>(y) * canvas.width + x) * 4];
            // Nothing can be recovered at zero alpha, and the divisions below would divide by
            // zero.
            if (a == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            const uint32_t r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
            // Adding a / 2 rounds to nearest: r = 64 at a = 128 gives (16320 + 64) / 128 = 128.
            // The cap keeps a channel larger than its alpha from wrapping in the byte.
            out[0] = static_cast<uint8_t>(std::min<uint32_t>(255, (r * 255 + a / 2) / a));
            out[1] = static_cast<uint8_t>(std::min<uint32_t>(255, (g * 255 + a / 2) / a));
            out[2] = static_cast<uint8_t>(std::min<uint32_t>(255, (b * 255 + a / 2) / a));
            out[3] = static_cast<uint8_t>(a);
        }
    }
    return image;
}

}  // namespace

// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Clamps per channel, so a factor above 1 can shift the hue once one channel reaches 1.
Rgb scale(Rgb c, double k) {
    return {std::clamp(c.r * k, 0.0, 1.0), std::clamp(c.g * k, 0.0, 1.0),
            std::clamp(c.b * k, 0.0, 1.0)};
}

Canvas::Canvas(int w, int h) : width(w), height(h) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr = cairo_create(surface);
}

Canvas::~Canvas() {
    // The context goes first because it draws on the surface. Both are released just once, which
    // is why the class cannot be copied.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void setColour(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void useUnitFrame(const Canvas& canvas) {
    // Resetting first keeps a second call from stacking on the first. On a 64 by 64 canvas (-1,
    // -1) then lands on (0, 0) and (1, 1) on (64, 64); a canvas that is not square stretches
    // shapes.
    cairo_identity_matrix(canvas.cr);
    cairo_translate(canvas.cr, canvas.width / 2.0, canvas.height / 2.0);
    cairo_scale(canvas.cr, canvas.width / 2.0, canvas.height / 2.0);
}

void circlePath(cairo_t* cr, double x, double y, double r) {
    // Without a new sub-path, cairo_arc would draw a line from the current point to the start of
    // the circle. Existing contours stay, so a circle can be added as a hole.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corner arcs overlap; at exactly half,
    // the ends become semicircles.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    // The four arcs run clockwise from the top right, and Cairo joins each to the next with the
    // straight edge between them.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

Image finishSprite(const Canvas& canvas) {
    Image image = unpremultiply(canvas);
    const int w = image.width, h = image.height;
    auto at = [&](int x, int y) { return &image.rgba[(static_cast<size_t>(y) * w + x) * 4]; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Done before the bleed, so that border texels count as transparent there and may
            // receive colour while their alpha stays 0.
            if (x < kClearBorder || y < kClearBorder || x >= w - kClearBorder ||
                y >= h - kClearBorder) {
                uint8_t* p = at(x, y);
                p[0] = p[1] = p[2] = p[3] = 0;
            }
        }
    }
    // 0 = no colour yet, 1 = coloured. Each pass colours the transparent texels next to
    // coloured ones with the mean of those neighbours.
    std::vector<uint8_t> known(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < known.size(); ++i)
        known[i] = image.rgba[i * 4 + 3] != 0;
    // Texels coloured in this pass. They are marked known only after the scan; marking them at
    // once would let colour run along the scan direction within one pass.
    std::vector<uint32_t> fresh;
    for (int pass = 0; pass < kBleedPasses; ++pass) {
        fresh.clear();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>(y) * w + x;
                if (known[i]) continue;
                int r = 0, g = 0, b = 0, n = 0;
                const int nx[4] = {x - 1, x + 1, x, x};
                const int ny[4] = {y, y, y - 1, y + 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
                    const size_t j = static_cast<size_t>(ny[k]) * w + nx[k];
                    if (!known[j]) continue;
                    r += image.rgba[j * 4];
                    g += image.rgba[j * 4 + 1];
                    b += image.rgba[j * 4 + 2];
                    ++n;
                }
                if (n == 0) continue;
                uint8_t* p = at(x, y);
                // Integer mean, rounded down: neighbours of 200 and 101 give 150. Alpha is left at
                // 0, so the texel stays invisible.
                p[0] = static_cast<uint8_t>(r / n);
                p[1] = static_cast<uint8_t>(g / n);
                p[2] = static_cast<uint8_t>(b / n);
                fresh.push_back(static_cast<uint32_t>(i));
            }
        }
        // Nothing can spread further, as when the picture is wholly transparent or has no
        // uncoloured texel left.
        if (fresh.empty()) break;
        for (uint32_t i : fresh)
            known[i] = 1;
    }
    for (size_t i = 0; i < known.size(); ++i) {
        if (known[i]) continue;
        image.rgba[i * 4] = kDarkR;
        image.rgba[i * 4 + 1] = kDarkG;
        image.rgba[i * 4 + 2] = kDarkB;
    }
    return image;
}

Image finishOpaque(const Canvas& canvas) {
    Image image = unpremultiply(canvas);
    // Alpha is the fourth byte of each texel. One that was fully transparent becomes opaque black,
    // since unpremultiply zeroed its colour.
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

// Returns an empty vector on failure, which is how a caller detects it.
std::vector<uint8_t> encodePng(const Image& image) {
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return bytes;
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so a failure in any later png call ends in this
    // cleanup.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        bytes.clear();
        return bytes;
    }
    // Output arrives in pieces and is appended to the vector behind the io pointer.
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + length);
        },
        nullptr);
    // Fast settings: the pictures are mostly flat colour and empty space, so a light level
    // loses little and keeps the build short.
    png_set_compression_level(png, 3);
    // Limits libpng's choice of row filter to these two.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, &image.rgba[static_cast<size_t>(y) * image.width * 4]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
               std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        error = "cannot create " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    // Written beside and renamed over, so an interrupted run never leaves a cut file.
    std::filesystem::path temp = path;
    // Appended after the extension, so a.png becomes a.png.part in the same directory and the
    // rename stays on one file system.
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes buffered data, so it must precede the test. A failed open or write also
        // leaves the stream in a failed state, and one check covers all three.
        out.close();
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot replace " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool readPng(const std::filesystem::path& path, Image& image, std::string& error) {
    png_image decoder{};
    decoder.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&decoder, path.c_str())) {
        error = path.string() + ": " + decoder.message;
        return false;
    }
    // The format must be set before PNG_IMAGE_SIZE, which depends on it; RGBA gives four bytes per
    // texel.
    decoder.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(decoder.width);
    image.height = static_cast<int>(decoder.height);
    image.rgba.assign(PNG_IMAGE_SIZE(decoder), 0);
    // A row stride of 0 means tightly packed rows. If decoding fails here, image has already been
    // resized, so its contents are not usable after a false return.
    if (!png_image_finish_read(&decoder, nullptr, image.rgba.data(), 0, nullptr)) {
        error = path.string() + ": " + decoder.message;
        png_image_free(&decoder);
        return false;
    }
    return true;
}

}  // namespace halcyra::assetgen
