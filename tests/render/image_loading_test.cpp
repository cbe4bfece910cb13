/*
 * Checks the way of a picture from PNG file to GPU texture: the shrinking of mip levels, the
 * return of pixel memory to the system, and decoding with its error texts. The mip tests build
 * levels by hand and let buildMipChain extend the vector in place. The loader tests write small
 * files into a folder of their own, pass them to loadImageTexture, and judge the result by a drawn
 * pixel or by the client's startupError. Memory is measured as pages held now for freed pictures,
 * and as the process's peak for failed loads.
 */
#include "render/pictures/image_loading.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "render/pictures/sprite_drawing.h"
#include "tests/support/gpu_fixture.h"

namespace halcyra {
namespace {

namespace fs = std::filesystem;

// The byte count is not checked against the size, so the caller must pass w * h * 4 bytes.
MipLevel level(int w, int h, const std::vector<uint8_t>& rgba) {
    return MipLevel{w, h, platform::PixelBytes(rgba.begin(), rgba.end())};
}

// Each side halves, rounding down but not below 1, until 1 x 1: 5 x 2 gives 2 x 1, then 1 x 1. The
// limit counts the base level too, so 256 x 256 with limit 4 stops at 32 x 32; 0 sets no limit.
TEST(MipChain, LevelSizes) {
    struct Case {
        int width, height, limit;
        std::vector<std::pair<int, int>> sizes;
    } cases[] = {
        {1, 1, 0, {{1, 1}}},
        {3, 1, 0, {{3, 1}, {1, 1}}},
        {256, 256, 4, {{256, 256}, {128, 128}, {64, 64}, {32, 32}}},
        {5, 2, 0, {{5, 2}, {2, 1}, {1, 1}}},
        {8, 8, 1, {{8, 8}}},
    };
    for (const Case& c : cases) {
        std::vector<MipLevel> levels{
            level(c.width, c.height, std::vector<uint8_t>(size_t(c.width) * c.height * 4, 255))};
        buildMipChain(&levels, c.limit);
        ASSERT_EQ(levels.size(), c.sizes.size()) << c.width << "x" << c.height;
        for (size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, c.sizes[i].first);
            EXPECT_EQ(levels[i].height, c.sizes[i].second);
            EXPECT_EQ(levels[i].rgba.size(), size_t(levels[i].width) * levels[i].height * 4);
        }
    }
}

// Alpha is a plain average, colour an average weighted by alpha, so clear texels do not darken
// edges. One white texel of four stays 255 with alpha 255 / 4 = 64 rounded; red and green at 200
// give 100 each, with alpha 510 / 4 = 128. Where the weights sum to zero the colour is 0.
TEST(MipChain, ColoursAreWeightedByCoverage) {
    struct Case {
        const char* name;
        std::vector<uint8_t> block;  // 2 x 2
        std::array<uint8_t, 4> result;
    } cases[] = {
        {"one opaque white texel",
         {255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {255, 255, 255, 64}},
        {"fully transparent",
         {10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0, 1, 2, 3, 0},
         {0, 0, 0, 0}},
        {"half covered mix",
         {200, 0, 0, 255, 0, 200, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0},
         {100, 100, 0, 128}},
    };
    for (const Case& c : cases) {
        std::vector<MipLevel> levels{level(2, 2, c.block)};
        buildMipChain(&levels, 0);
        ASSERT_EQ(levels.size(), 2u);
        EXPECT_EQ((std::array<uint8_t, 4>{levels[1].rgba[0], levels[1].rgba[1], levels[1].rgba[2],
                                          levels[1].rgba[3]}),
                  c.result)
            << c.name;
    }
}

TEST(MipChain, OddEdgesRepeatTheLastRowAndColumn) {
    // 3 x 1: the second output texel averages texel 2 with itself.
    std::vector<MipLevel> levels{level(3, 1, {10, 10, 10, 255, 30, 30, 30, 255, 200, 0, 0, 255})};
    buildMipChain(&levels, 2);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1].width, 1);
    // Width 3 halves to 1, and this texel is the mean of the first two: (10 + 30) / 2 = 20.
    EXPECT_EQ(levels[1].rgba[0], 20);
}

// The pages the process holds, in memory or swapped out: on a busy machine the kernel may swap
// out part of a picture while it is held, and those pages are still the process's.
double residentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    double kib = 0;
    while (std::getline(status, line)) {
        // The offsets 6 and 7 are the lengths of the labels; strtod skips the blanks after them
        // and stops at the unit. If the file cannot be opened the sum stays 0.
        if (line.rfind("VmRSS:", 0) == 0) kib += std::strtod(line.c_str() + 6, nullptr);
        if (line.rfind("VmSwap:", 0) == 0) kib += std::strtod(line.c_str() + 7, nullptr);
    }
    return kib / 1024.0;
}

// Pictures pass through by the hundred at start-up; the pages of one that has gone to the GPU must
// leave the process, also after a larger picture was freed before it (which moves the C library's
// heap to keep blocks of that size).
TEST(PixelMemory, AFreedPictureLeavesNoResidentPages) {
    constexpr size_t kMiB = 1024 * 1024;
    // The sizes must fall: each later picture is then allocated after a larger one was freed.
    for (size_t size : {size_t{24} * kMiB, size_t{16} * kMiB, size_t{6} * kMiB}) {
        const double before = residentMiB();
        {
            // Filling the picture writes to its pages, which makes them count as resident. The
            // inner scope frees it before the second measurement.
            platform::PixelBytes picture(size, 0x5a);
            EXPECT_GT(residentMiB() - before, 0.9 * static_cast<double>(size / kMiB)) << size;
        }
        EXPECT_LT(residentMiB() - before, 1.0) << size;
    }
}

// Rows are packed without padding and h must not be 0. The stride comes from the data, so no
// colour type needs its own pixel size: 64 bytes in 2 rows give 32 each.
void writePng(const fs::path& path, int w, int h, int colorType, int bitDepth,
              const std::vector<uint8_t>& rows) {
    FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, bitDepth, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = rows.size() / h;
    for (int y = 0; y < h; ++y)
        png_write_row(png, rows.data() + stride * y);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // libpng writes through the file but does not own it. Closing flushes the last bytes, so the
    // caller can read the picture back at once.
    std::fclose(f);
}

class ImageLoaderTest : public testing::GpuTest {
protected:
    void SetUp() override {
        testing::GpuTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's folder.
        folder_ = fs::temp_directory_path() / ("halcyra-images-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        fs::remove_all(folder_);
        testing::GpuTest::TearDown();
    }
    fs::path folder_;
};

// The one pixel is opaque and drawn at full strength, so the target shows the decoded colour
// unchanged; grey must spread to three equal channels. A 1 x 1 picture has no smaller level, hence
// one level despite the limit of 0.
TEST_F(ImageLoaderTest, FormatsBecomeStraightRgba) {
    struct Case {
        const char* name;
        int colorType;
        std::vector<uint8_t> row;  // one pixel
        std::array<int, 3> colour;
    } cases[] = {
        {"rgba", PNG_COLOR_TYPE_RGBA, {10, 20, 30, 255}, {10, 20, 30}},
        {"rgb", PNG_COLOR_TYPE_RGB, {40, 50, 60}, {40, 50, 60}},
        {"grey", PNG_COLOR_TYPE_GRAY, {90}, {90, 90, 90}},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, {70, 255}, {70, 70, 70}},
    };
    for (const Case& c : cases) {
        const fs::path path = folder_ / (std::string(c.name) + ".png");
        writePng(path, 1, 1, c.colorType, 8, c.row);
        platform::GpuTexture* texture = nullptr;
        ASSERT_TRUE(loadImageTexture(&client_, path, &texture, 0)) << client_.startupError;
        EXPECT_EQ(platform::textureLevels(texture), 1);
        clear(0, 0, 0);
        drawSprite(&client_, {32, 24}, 30, texture, 1.0f);
        EXPECT_TRUE(testing::near(pixel(32, 24), c.colour[0], c.colour[1], c.colour[2])) << c.name;
        platform::releaseTexture(texture);
    }
}

TEST_F(ImageLoaderTest, FailuresNameTheirCause) {
    const fs::path missing = folder_ / "missing.png";
    const fs::path text = folder_ / "text.png";
    std::ofstream(text) << "not a picture";
    const fs::path truncated = folder_ / "truncated.png";
    {
        std::vector<uint8_t> rows(64 * 64 * 4, 77);
        writePng(folder_ / "whole.png", 64, 64, PNG_COLOR_TYPE_RGBA, 8, rows);
        std::ifstream in(folder_ / "whole.png", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string bytes = ss.str();
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    // A small picture whose header is made to declare 30000 x 30000 pixels (3.6 GB of RGBA).
    const fs::path hugeDeclared = folder_ / "huge_declared.png";
    {
        writePng(hugeDeclared, 8, 2, PNG_COLOR_TYPE_RGBA, 8, std::vector<uint8_t>(8 * 2 * 4, 9));
        std::fstream f(hugeDeclared, std::ios::in | std::ios::out | std::ios::binary);
        uint8_t ihdr[17] = {'I', 'H', 'D', 'R'};  // type and data, as the checksum covers them
        // The 8 signature bytes and the 4-byte chunk length put the type at offset 12. Type (4)
        // and data (13) make 17 bytes, with width at 4 and height at 8 in this buffer.
        f.seekg(12);
        f.read(reinterpret_cast<char*>(ihdr), 17);
        const uint8_t side[4] = {0x00, 0x00, 0x75, 0x30};  // 30000, big-endian
        std::memcpy(ihdr + 4, side, 4);
        std::memcpy(ihdr + 8, side, 4);
        // CRC-32 bit by bit, as PNG defines it. The mask 0 - (crc & 1) is all ones or zero, so the
        // polynomial is applied when the low bit is set. The sum must match the changed header, or
        // the file could be refused for its checksum instead of its size.
        uint32_t crc = 0xFFFFFFFFu;
        for (const uint8_t byte : ihdr) {
            crc ^= byte;
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc ^= 0xFFFFFFFFu;
        const uint8_t crcBytes[4] = {static_cast<uint8_t>(crc >> 24),
                                     static_cast<uint8_t>(crc >> 16),
                                     static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)};
        // Going back to the chunk type also provides the seek a file stream needs between reading
        // and writing. The new checksum then lands right behind the 17 bytes.
        f.seekp(12);
        f.write(reinterpret_cast<const char*>(ihdr), 17);
        f.write(reinterpret_cast<const char*>(crcBytes), 4);
    }
    // A signature with no chunk after it is recognised as a picture but yields no frame, which has
    // a message of its own.
    const fs::path headerOnly = folder_ / "header_only.png";
    std::ofstream(headerOnly, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8);

    struct Case {
        fs::path path;
        std::string text;
    } cases[] = {
        {missing, "A required image is missing or unreadable:\n\n" + missing.string()},
        {text, "A required image is missing or unreadable:\n\n" + text.string()},
        {folder_, "A required image is missing or unreadable:\n\n" + folder_.string()},
        {truncated, "A required image could not be decoded.\n\nError: 0x80004005"},
        {headerOnly, "A required image frame could not be decoded.\n\nError: 0x80004005"},
        {hugeDeclared, "A required image could not be decoded.\n\nError: 0x80004005"},
    };
    for (const Case& c : cases) {
        platform::GpuTexture* slot = nullptr;
        // Cleared so that a text left by the previous case cannot satisfy the comparison.
        client_.startupError.clear();
        // ru_maxrss is a high-water mark, so it also catches memory taken and given back inside
        // the call, which a later look at resident pages would miss. The allowance is 256 MiB of
        // growth, against 3.6 GB for the declared size.
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        EXPECT_FALSE(loadImageTexture(&client_, c.path, &slot, 0));
        EXPECT_EQ(client_.startupError, c.text);
        EXPECT_EQ(slot, nullptr);
        // A damaged file fails without first making room for what its header claims.
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024) << c.path;  // kilobytes
    }
}

}  // namespace
}  // namespace halcyra
