/*
 * Checks the asset generator from three sides: the catalogue it works from, the files the build
 * has already written, and a fresh run whose files must match those byte for byte. The
 * `BuiltAssets` tests read the folder named by `HALCYRA_BUILT_ASSETS` and stop in `SetUp` when it
 * is missing. Raw bytes from `readBytes` serve the header, sound and comparison checks, while
 * `readPng` gives decoded pictures for the texel checks. Pictures and sounds are judged by
 * measured properties such as opacity, brightness, length and peak level, so the art may change
 * within those bounds.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include "rules/hull_shapes.h"
#include "rules/ship_classes.h"
#include "tools/assetgen/generator.h"

namespace halcyra::assetgen {
namespace {

namespace fs = std::filesystem;

// A missing file and a short read both come back as an empty vector, so a caller has to check the
// size before it indexes or compares.
std::vector<uint8_t> readBytes(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return {};
    std::vector<uint8_t> bytes(size);
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (!in) bytes.clear();
    return bytes;
}

// The caller must make sure that four bytes exist at `at`. The top byte is widened to unsigned
// before the shift, because a value of 128 or more shifted by 24 would not fit a signed int.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
// Samples start after the 44 header bytes and take two bytes each, so sample 3 is read at byte 50.
// The cast restores the sign: 0xFFFF becomes -1.
int16_t sampleAt(const std::vector<uint8_t>& b, size_t i) {
    return static_cast<int16_t>(le16(b, 44 + 2 * i));
}

// Unblended UI draws show transparent texels: away from the edge bleed (more than five texels
// from any drawn texel) they must hold the dark fill.
size_t lightTexelsBeyondTheBleed(const Image& image) {
    const int w = image.width, h = image.height, r = 5;
    // Summed-area table of drawn texels.
    std::vector<uint32_t> sat(size_t(w + 1) * (h + 1), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t drawn = image.rgba[(size_t(y) * w + x) * 4 + 3] != 0;
            // The entry at (x + 1, y + 1) counts the drawn texels in rows 0 to y and columns 0 to
            // x. The extra row and column of zeros at the start spare the first texels a special
            // case.
            sat[size_t(y + 1) * (w + 1) + x + 1] = drawn + sat[size_t(y) * (w + 1) + x + 1] +
                                                   sat[size_t(y + 1) * (w + 1) + x] -
                                                   sat[size_t(y) * (w + 1) + x];
        }
    }
    size_t light = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &image.rgba[(size_t(y) * w + x) * 4];
            // Drawn texels and dark transparent ones are fine; what remains is transparent yet
            // light, and has to be close to something drawn.
            if (p[3] != 0 || (p[0] < 16 && p[1] < 16 && p[2] < 16)) continue;
            // The window is 11 x 11 texels, with its far ends exclusive, and is cut at the
            // picture's edges: x = 0 gives columns 0 to 5.
            const int x0 = std::max(0, x - r), y0 = std::max(0, y - r);
            const int x1 = std::min(w, x + r + 1), y1 = std::min(h, y + r + 1);
            // Four table entries give the count inside the window, whatever its size. A step in
            // between may wrap below zero, but unsigned arithmetic brings the final sum back to
            // the true count.
            const uint32_t near = sat[size_t(y1) * (w + 1) + x1] - sat[size_t(y0) * (w + 1) + x1] -
                                  sat[size_t(y1) * (w + 1) + x0] + sat[size_t(y0) * (w + 1) + x0];
            if (near == 0) ++light;
        }
    }
    return light;
}

// Every file the generator writes, relative to the assets folder.
std::vector<std::string> allFiles() {
    std::vector<std::string> files;
    for (const AssetSpec& asset : kPictures)
        files.emplace_back(asset.path);
    for (std::string_view s : kSoundFiles)
        files.emplace_back(s);
    files.emplace_back(kWindowIconFile);
    return files;
}

// The build's own run of the generator: the checks of the output read it.
class BuiltAssets : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so a missing folder is reported once
    // per test and not once per file.
    void SetUp() override { ASSERT_TRUE(fs::is_directory(root_)) << root_; }
    const fs::path root_ = HALCYRA_BUILT_ASSETS;
};

TEST(AssetCatalogue, NamesAreUniqueAndFollowTheIndexRules) {
    std::set<std::string_view> seen;
    int perFaction[6] = {};
    for (const AssetSpec& asset : kPictures) {
        EXPECT_TRUE(seen.insert(asset.path).second) << asset.path;
        EXPECT_GT(asset.width, 0);
        EXPECT_GT(asset.height, 0);
        // For faction and background art `a` is the faction's index, 0 to 5, and counts towards
        // its total of 22 pictures.
        if (asset.art == Art::Faction || asset.art == Art::Background) ++perFaction[asset.a];
        if (asset.art == Art::ModularShip) {
            int b = 0, w = 0, n = 0, t = 0;
            const std::string path(asset.path);
            ASSERT_EQ(
                std::sscanf(path.c_str(), "modular_ships/ship_b%d_w%d_n%d_t%d.png", &b, &w, &n, &t),
                4);
            // The four numbers in the name are the digits of a base 3 index, each counted from 1:
            // b2, w1, n3, t2 gives 27 + 0 + 6 + 1 = 34.
            EXPECT_EQ(asset.a, 27 * (b - 1) + 9 * (w - 1) + 3 * (n - 1) + (t - 1)) << path;
        }
        if (asset.art == Art::Faction && asset.b < 20) {
            EXPECT_NE(asset.path.find(kFactionFolders[asset.a]), std::string_view::npos)
                << asset.path;
        }
    }
    for (int count : perFaction)
        EXPECT_EQ(count, 22);
}

TEST(AssetCatalogue, TexelCountsCoverTheDrawnLengthInWholeMipBlocks) {
    struct Case {
        double pixels;
        uint16_t texels;
    } cases[] = {{0.5, 4}, {4, 4}, {4.01, 8}, {200.23, 204}, {1260, 1260}, {482.29, 484}};
    // Sizes round up to a multiple of four: 4 stays 4, while 4.01 already needs 8 and 482.29 needs
    // 484.
    for (const Case& c : cases)
        EXPECT_EQ(texelsFor(c.pixels), c.texels) << c.pixels;
}

// The generator's drawn sizes restate the rules the client draws with: a structure at its
// selection-ring size, a ship in its portrait with the proportions of its hull.
TEST(AssetCatalogue, PicturesAreAtLeastAsLargeAsTheClientDrawsThem) {
    // The size table starts at type 7, so type 19 reads its entry 12.
    for (int type = 7; type <= 19; ++type)
        EXPECT_NEAR(kStructureSizes[type - 7], selectionRingScale(type), 0.005) << type;
    for (const AssetSpec& asset : kPictures) {
        if (asset.art != Art::ClassShip) continue;
        const SpriteScale hull = hullSpriteScale(asset.a);
        // The shorter side of the hull keeps the portrait size and the longer one grows with the
        // proportions: a hull twice as wide as high needs twice the portrait pixels across.
        double across = kPortraitPixels * std::max(1.0, double(hull.x) / hull.y);
        double high = kPortraitPixels * std::max(1.0, double(hull.y) / hull.x);
        // Class 19 has a fixed aspect of its own, which replaces the height derived from the hull
        // scale.
        if (asset.a == 19) high = kPortraitPixels / kBattleshipAspect;
        EXPECT_GE(asset.width, across) << asset.path;
        EXPECT_GE(asset.height, high) << asset.path;
        // Rounding up to whole blocks of four adds less than four texels, so a larger excess means
        // the width was derived from something else.
        EXPECT_LT(asset.width, across + 4) << asset.path;
    }
}

TEST_F(BuiltAssets, PicturesDecodeAtTheirSizeAndStayDarkUnderTransparency) {
    for (const AssetSpec& asset : kPictures) {
        const fs::path path = root_ / asset.path;
        const std::vector<uint8_t> head = readBytes(path);
        // A PNG opens with an 8-byte signature and a 25-byte header chunk, 33 bytes together. Bit
        // depth is at byte 24 and colour type at 25, so the length is checked before they are
        // read.
        ASSERT_GT(head.size(), 33u) << asset.path;
        EXPECT_EQ(head[24], 8) << asset.path << ": 8 bits per channel";
        EXPECT_EQ(head[25], 6) << asset.path << ": RGBA";
        Image image;
        std::string error;
        ASSERT_TRUE(readPng(path, image, error)) << error;
        EXPECT_EQ(image.width, asset.width) << asset.path;
        EXPECT_EQ(image.height, asset.height) << asset.path;
        EXPECT_EQ(lightTexelsBeyondTheBleed(image), 0u) << asset.path;
    }
    Image icon;
    std::string error;
    ASSERT_TRUE(readPng(root_ / kWindowIconFile, icon, error)) << error;
    EXPECT_EQ(icon.width, kWindowIconSize);
    EXPECT_EQ(icon.height, kWindowIconSize);
}

TEST_F(BuiltAssets, BackgroundsAreOpaqueDarkAndDetailedAtTheSampledMipLevel) {
    for (const AssetSpec& asset : kPictures) {
        // The deep-space picture is picked by its path because its art kind isn't `Background`,
        // yet it must meet the same limits.
        if (asset.art != Art::Background && asset.path != "deep_space_background.png") continue;
        Image image;
        std::string error;
        ASSERT_TRUE(readPng(root_ / asset.path, image, error)) << error;
        // Mean over 32x32 blocks: what mip level 5 holds.
        const int bw = image.width / 32, bh = image.height / 32;
        double sum = 0, sumSq = 0, maxLum = 0;
        for (int by = 0; by < bh; ++by) {
            for (int bx = 0; bx < bw; ++bx) {
                double lum = 0;
                for (int y = 0; y < 32; ++y) {
                    for (int x = 0; x < 32; ++x) {
                        // The block's corner is added to the position inside the block before the
                        // row is multiplied by the width; four bytes make a texel.
                        const uint8_t* p =
                            &image.rgba[((size_t(by) * 32 + y) * image.width + bx * 32 + x) * 4];
                        ASSERT_EQ(p[3], 255) << asset.path;
                        // The three weights add up to 1, so a white texel counts as 1.0 and the
                        // limits below are fractions of full brightness.
                        lum += (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
                    }
                }
                lum /= 1024;
                sum += lum;
                sumSq += lum * lum;
                maxLum = std::max(maxLum, lum);
            }
        }
        // The spread comes from the running sums, as the mean of the squares less the square of
        // the mean, so the block values need not be stored.
        const double n = double(bw) * bh, mean = sum / n, sd = std::sqrt(sumSq / n - mean * mean);
        EXPECT_GE(mean, 0.01) << asset.path;
        EXPECT_LE(mean, 0.12) << asset.path;
        EXPECT_LE(maxLum, 0.18) << asset.path;
        // The spread is taken between block means, so fine grain that averages out within 32
        // texels doesn't count as detail.
        EXPECT_GT(sd, 0.005) << asset.path << ": flat at mip level 5";
    }
}

// The class pictures are drawn from the collision outlines: just inside an outline the hull
// is solid, and well outside it (away from the nozzles at the rear) the picture is empty.
TEST_F(BuiltAssets, ClassPicturesMatchTheirCollisionOutlines) {
    for (const AssetSpec& asset : kPictures) {
        if (asset.art != Art::ClassShip) continue;
        const int hullClass = asset.a;
        Image image;
        std::string error;
        ASSERT_TRUE(readPng(root_ / asset.path, image, error)) << error;
        // This is the hull coordinate that falls on the picture's edge for the classes drawn to
        // scale; the remaining classes use -1 to 1 instead.
        const double half = shipClass(hullClass).drawSize / kReferenceZoom;
        // Turns a point of the collision outline into the texel drawn there and returns its alpha.
        // The three mappings must follow the way each group of classes is laid into its picture.
        auto texelAlpha = [&](double x, double y) {
            double u, v;  // 0..1 across the picture
            if (hullClass == 19) {
                // The battleship stands upright in its picture: hull x runs from the bottom to the
                // top, and y runs across, narrowed by the aspect. A point at x = `half` gives v =
                // 0, the top row.
                u = 0.5 + y / (2 * half * kBattleshipAspect);
                v = 0.5 - x / (2 * half);
            } else if (hullClass >= 9 && hullClass <= 18) {
                u = 0.5 + x / (2 * half);
                v = 0.5 + y / (2 * half);
            } else {
                u = 0.5 + x / 2;
                v = 0.5 + y / 2;
            }
            // Points pushed outwards can leave the picture; they are read from the nearest edge
            // texel, which has to be empty as well.
            const int px = std::clamp(int(u * image.width), 0, image.width - 1);
            const int py = std::clamp(int(v * image.height), 0, image.height - 1);
            return image.rgba[(size_t(py) * image.width + px) * 4 + 3];
        };
        const HullShape& shape = hullShape(hullClass);
        float minX = 1e9f, maxX = -1e9f;
        for (uint32_t i = 0; i < shape.count; ++i) {
            minX = std::min(minX, shape.points[i].x);
            maxX = std::max(maxX, shape.points[i].x);
        }
        for (uint32_t i = 0; i < shape.count; ++i) {
            const OutlinePoint p = shape.points[i];
            // The outline point is pulled towards the hull's origin by 15 percent, which keeps the
            // check clear of soft edges.
            EXPECT_EQ(texelAlpha(p.x * 0.85, p.y * 0.85), 255) << asset.path << " point " << i;
            // The rear fifth of the length is left out of the outer check because the nozzles
            // reach past the outline there. With x from -1 to 1, points at -0.6 or further back
            // are skipped.
            if (p.x > minX + 0.2f * (maxX - minX)) {
                EXPECT_EQ(texelAlpha(p.x * 1.12, p.y * 1.12), 0) << asset.path << " point " << i;
            }
        }
    }
}

// Uses `EXPECT_TRUE` because the fatal assertions return without a value and can't stand in a
// function that has a result.
Image load(const fs::path& path) {
    Image image;
    std::string error;
    EXPECT_TRUE(readPng(path, image, error)) << error;
    return image;
}

// The pointer leads into the picture's own texels, so the image must outlive it. A coordinate of
// 1.0 would fall one past the end and is held at the last column or row.
const uint8_t* texelAt(const Image& image, double u, double v) {
    const int x = std::clamp(int(u * image.width), 0, image.width - 1);
    const int y = std::clamp(int(v * image.height), 0, image.height - 1);
    return &image.rgba[(size_t(y) * image.width + x) * 4];
}

// The two mine pictures swap only the lamp: the client blinks between them.
TEST_F(BuiltAssets, MinePicturesDifferOnlyInTheLamp) {
    const Image green = load(root_ / "effects/magnetic_mine_green.png");
    const Image red = load(root_ / "effects/magnetic_mine_red.png");
    // The loops index both pictures with the green one's size, so unequal sizes have to stop the
    // test first.
    ASSERT_EQ(green.rgba.size(), red.rgba.size());
    size_t differing = 0, outsideLamp = 0;
    for (int y = 0; y < green.height; ++y) {
        for (int x = 0; x < green.width; ++x) {
            const size_t i = (size_t(y) * green.width + x) * 4;
            if (std::equal(&green.rgba[i], &green.rgba[i + 4], &red.rgba[i])) continue;
            ++differing;
            // The texel's centre is mapped to -1 to 1 across the picture, so the lamp is a circle
            // around the origin whatever the resolution: with 64 texels, column 32 gives about
            // 0.016.
            const double u = (x + 0.5) / green.width * 2 - 1, v = (y + 0.5) / green.height * 2 - 1;
            if (std::hypot(u, v) > 0.3) ++outsideLamp;
        }
    }
    // Two identical pictures would pass the lamp check below, but the client would have nothing to
    // blink between.
    EXPECT_GT(differing, 0u);
    EXPECT_EQ(outsideLamp, 0u);
}

// The Nexus picture turns into a spiral around its exact centre, so the core sits there.
TEST_F(BuiltAssets, NexusCoreIsBrightNeutralAndCentred) {
    const Image nexus = load(root_ / "nexus.png");
    for (const auto& [u, v] :
         {std::pair{0.5, 0.5}, {0.47, 0.5}, {0.53, 0.5}, {0.5, 0.47}, {0.5, 0.53}}) {
        // The centre and four points 3 percent away from it must all lie in the core, so a core
        // drawn off centre fails on one side.
        const uint8_t* p = texelAt(nexus, u, v);
        EXPECT_EQ(p[3], 255);
        EXPECT_GT(std::min({p[0], p[1], p[2]}), 200);
        // The gap between the strongest and the weakest channel measures the tint: 240, 230, 220
        // gives 20 and still counts as neutral.
        EXPECT_LT(std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}), 24);
    }
}

// The missile battleship glows where max(r, b) exceeds g: the hull must stay neutral or
// green-leaning (only dimmed), the markings clearly saturated; half-glowing texels appear only
// along the edges between the two.
TEST_F(BuiltAssets, MissileBattleshipSplitsHullAndGlowingMarkings) {
    const Image ship = load(root_ / "special-ships/deadband_salvo.png");
    size_t opaque = 0, marking = 0, partial = 0;
    for (size_t i = 0; i < ship.rgba.size(); i += 4) {
        // Soft edge texels are left out, so the shares below refer to the solid parts of the ship.
        if (ship.rgba[i + 3] < 255) continue;
        ++opaque;
        const double r = ship.rgba[i] / 255.0, g = ship.rgba[i + 1] / 255.0,
                     b = ship.rgba[i + 2] / 255.0;
        // A positive lead means the texel glows. Grey gives 0 and counts as hull; red 0.1, green
        // 0.4, blue 0.9 gives 0.5 and counts as a marking.
        const double lead = std::max(r, b) - g;
        if (lead >= 0.2 && std::max(r, b) >= 0.35)
            ++marking;
        else if (lead > 0.03 && std::max(r, b) > 0.08)
            ++partial;
    }
    ASSERT_GT(opaque, 0u);
    // At least about 1 percent of the solid texels must be markings, while fewer than 4 percent
    // may lie between hull and marking.
    EXPECT_GT(marking, opaque / 100) << "markings";
    EXPECT_LT(partial, opaque / 25) << "texels that would glow only partly";
}

TEST_F(BuiltAssets, SoundsAreCanonicalPcmWavesOfTheirLength) {
    struct Expect {
        double minSeconds, maxSeconds;
    };
    // The ranges are matched to the sounds by position, so they have to stay in the order of
    // `kSoundFiles`.
    const Expect expects[6] = {{1.5, 2.0},   {0.12, 0.2}, {1.0, 1.2},
                               {0.02, 0.15}, {0.35, 0.5}, {1.2, 1.4}};
    int peaks[6] = {};
    for (size_t s = 0; s < kSoundFiles.size(); ++s) {
        const std::vector<uint8_t> b = readBytes(root_ / kSoundFiles[s]);
        // 44 header bytes and one sample are the least a file can hold; the fixed offsets and the
        // last-sample reads below rely on it.
        ASSERT_GE(b.size(), 46u) << kSoundFiles[s];
        EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
        // The RIFF size leaves out the tag and the size field itself, hence 8 bytes less than the
        // file.
        EXPECT_EQ(le32(b, 4), b.size() - 8);
        EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
        EXPECT_EQ(le32(b, 16), 16u);
        EXPECT_EQ(le16(b, 20), 1) << "PCM";
        EXPECT_EQ(le16(b, 22), 1) << "mono";
        EXPECT_EQ(le32(b, 24), uint32_t(kSampleRate));
        // Mono samples of 16 bits take two bytes each, so the byte rate is twice the sample rate.
        EXPECT_EQ(le32(b, 28), uint32_t(kSampleRate) * 2);
        EXPECT_EQ(le16(b, 32), 2);
        EXPECT_EQ(le16(b, 34), 16);
        EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
        const uint32_t dataBytes = le32(b, 40);
        EXPECT_EQ(dataBytes, b.size() - 44);
        EXPECT_EQ(dataBytes % 2, 0u);
        const double seconds = dataBytes / 2.0 / kSampleRate;
        EXPECT_GE(seconds, expects[s].minSeconds) << kSoundFiles[s];
        EXPECT_LE(seconds, expects[s].maxSeconds) << kSoundFiles[s];
        const size_t n = dataBytes / 2;
        int peak = 0;
        for (size_t i = 0; i < n; ++i)
            peak = std::max(peak, std::abs(int(sampleAt(b, i))));
        EXPECT_GT(peak, 3000) << kSoundFiles[s] << " is nearly silent";
        // The peaks are kept until every file has been read, because the explosion can only be
        // compared with all the others afterwards.
        peaks[s] = peak;
        // The position in `kSoundFiles` doubles as the `Sound` value, so both orders have to
        // agree.
        if (static_cast<Sound>(s) == Sound::Thruster) {
            // A seamless loop: the step from the last sample to the first is no larger than the
            // steps inside the loop.
            int largestStep = 0;
            for (size_t i = 1; i < n; ++i) {
                largestStep = std::max(largestStep, std::abs(sampleAt(b, i) - sampleAt(b, i - 1)));
            }
            // The bound is half of the largest inner step, so the seam stays well below the jumps
            // that already occur within the sound.
            EXPECT_LE(std::abs(sampleAt(b, n - 1) - sampleAt(b, 0)), largestStep / 2);
            // The loop stops without a fade, so it stays at a moderate level (about -20 dBFS).
            double sum = 0;
            for (size_t i = 0; i < n; ++i)
                sum += double(sampleAt(b, i)) * sampleAt(b, i);
            // The level is relative to full scale, 32768: a root mean square of about 3277 gives
            // -20 dB, in the middle of the allowed range.
            const double rmsDb = 20 * std::log10(std::sqrt(sum / double(n)) / 32768);
            EXPECT_GT(rmsDb, -23);
            EXPECT_LT(rmsDb, -17);
        } else {
            // A one-shot sound has to finish at rest, since a last sample away from zero would be
            // heard as a click.
            EXPECT_EQ(sampleAt(b, n - 1), 0) << kSoundFiles[s] << " ends in silence";
        }
    }
    // The explosion is the loudest sound.
    for (int p : peaks)
        EXPECT_LE(p, peaks[static_cast<int>(Sound::Explosion)]);
}

// A second run, in another process with another number of workers, writes every file with
// the same bytes as the build's run.
TEST(AssetGenerator, AFreshRunWritesEveryFileIdenticalToTheBuildsRun) {
    const fs::path built = HALCYRA_BUILT_ASSETS;
    ASSERT_TRUE(fs::is_directory(built)) << built;
    // The process id keeps test runs side by side out of each other's folders.
    const fs::path root =
        fs::temp_directory_path() / ("assetgen_test_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, so that no old file can stand
    // in for one this run didn't write.
    fs::remove_all(root);
    const GenerateResult result = generateAssets(root, 3);
    // Runs before the assertion, so the caches are released on a failed run too.
    releaseDrawingCaches();
    ASSERT_TRUE(result.ok) << result.error;
    // Pictures, sounds and the window icon; adding an asset to the catalogue means raising the
    // matching number here.
    EXPECT_EQ(result.filesWritten, 371 + 6 + 1);
    for (const std::string& file : allFiles()) {
        const std::vector<uint8_t> fresh = readBytes(root / file);
        // `readBytes` returns nothing for a missing file, so without this check a file absent from
        // both folders would compare as equal.
        EXPECT_FALSE(fresh.empty()) << file;
        // Comparing inside `EXPECT_TRUE` keeps a mismatch from printing the contents of both
        // files; the path is enough to find it.
        EXPECT_TRUE(fresh == readBytes(built / file)) << file;
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace halcyra::assetgen
