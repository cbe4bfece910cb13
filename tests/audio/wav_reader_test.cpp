/*
 * Runs readWavImage() on files built in memory. A table pairs each file with the fault it must
 * give or, when it loads, with the size and place of its samples; one loop checks them all. The
 * samples are expected to point into the file's own bytes, so offsets can be compared. A second
 * test checks the format fields.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/audio_engine.h"
#include "tests/audio/wav_fixture.h"

namespace halcyra {
namespace {

using testing::pcm16;
using testing::WavChunk;
using testing::WavFields;
using testing::wavFile;
using testing::wavHead;

// For a file that must be refused, both sample fields are 0 and are not compared.
struct WavCase {
    std::string name;
    std::vector<uint8_t> file;
    WavFault fault;
    size_t sampleBytes;   // when the file loads
    size_t sampleOffset;  // offset of the first sample byte in the file, when it loads
};

// Adds raw bytes behind a finished file or a bare head, for endings that wavFile() cannot produce.
// The RIFF size is not updated.
std::vector<uint8_t> withTail(std::vector<uint8_t> file, std::vector<uint8_t> tail) {
    file.insert(file.end(), tail.begin(), tail.end());
    return file;
}

// Frames of 4 bytes, so that a few 16-bit samples can end in the middle of a frame.
WavFields stereo16() {
    return {1, 2, 48000, 4, 16};
}

// Covers files that load first, then those that are refused. A data chunk that declares too much
// is cut to the bytes present if it has at least one, while another chunk that runs past the end
// gives ChunkPastEnd. An empty data chunk gives NoSampleChunk when it ends the file, but
// NoWholeFrame when other bytes follow it.
std::vector<WavCase> wavCases() {
    const std::vector<uint8_t> eight = pcm16(4, 0x1234);
    // The head takes 36 bytes and a chunk header 8, so samples start at 44 in a plain file. A
    // 10-byte LIST chunk before them moves the start to 36 + 8 + 10 + 8 = 62, and a 3-byte chunk
    // with its pad byte to 36 + 8 + 4 + 8 = 56. Sizes are cut to whole frames: 10 bytes of stereo
    // leave 8, and 6 bytes leave 4.
    std::vector<WavCase> cases = {
        {"plain 16-bit mono", wavFile({}, {{"data", eight}}), WavFault::None, 8, 44},
        {"a LIST chunk before the samples",
         wavFile({}, {{"LIST", std::vector<uint8_t>(10, 'x')}, {"data", eight}}), WavFault::None, 8,
         62},
        {"an odd chunk with its pad byte", wavFile({}, {{"junk", {1, 2, 3}}, {"data", eight}}),
         WavFault::None, 8, 56},
        // Without the pad byte the walk lands one byte into the data header and reads a size
        // from the samples that runs far past the end.
        {"an odd chunk without its pad byte",
         wavFile({}, {{"junk", {1, 2, 3}, {}, false}, {"data", pcm16(4, 0x0010)}}),
         WavFault::ChunkPastEnd, 0, 0},
        {"data declaring more than the file holds plays what is there",
         wavFile({}, {{"data", eight, 4096}}), WavFault::None, 8, 44},
        {"a partial frame at the end is dropped", wavFile(stereo16(), {{"data", pcm16(5, 7)}}),
         WavFault::None, 8, 44},
        {"a declared size past the end, cut to whole frames",
         wavFile(stereo16(), {{"data", pcm16(3, 7), 64}}), WavFault::None, 4, 44},
        {"odd 8-bit data", wavFile({1, 1, 8000, 1, 8}, {{"data", {1, 2, 3}}}), WavFault::None, 3,
         44},
        {"header bytes before the format fields are not examined",
         [] {
             std::vector<uint8_t> f = wavFile({}, {{"data", pcm16(4, 1)}});
             // These 20 bytes are the 12-byte RIFF header and the 8-byte header of the format
             // chunk; the format fields start right after them.
             for (int i = 0; i < 20; ++i)
                 f[i] = 0xEE;
             return f;
         }(),
         WavFault::None, 8, 44},
        {"the first data chunk with bytes wins",
         wavFile({}, {{"data", pcm16(1, 1)}, {"data", pcm16(4, 2)}}), WavFault::None, 2, 44},

        {"43 bytes",
         [] {
             std::vector<uint8_t> f = wavFile({}, {{"data", pcm16(4, 1)}});
             // One byte less than a head with a single chunk header, 36 + 8 = 44, which is the
             // shortest length that is not TooShort.
             f.resize(43);
             return f;
         }(),
         WavFault::TooShort, 0, 0},
        {"empty file", {}, WavFault::TooShort, 0, 0},
        {"44 bytes with an empty data chunk", wavFile({}, {{"data", {}}}), WavFault::NoSampleChunk,
         0, 0},
        {"44 bytes whose data chunk declares bytes it lacks", wavFile({}, {{"data", {}, 100}}),
         WavFault::ChunkPastEnd, 0, 0},
        {"a chunk whose size runs past the end",
         wavFile({}, {{"LIST", std::vector<uint8_t>(4, 'x'), 1000}, {"data", eight}}),
         WavFault::ChunkPastEnd, 0, 0},
        {"a chunk size of 4 GiB",
         wavFile({}, {{"LIST", std::vector<uint8_t>(4, 'x'), 0xFFFFFFFFu}, {"data", eight}}),
         WavFault::ChunkPastEnd, 0, 0},
        {"no data chunk", wavFile({}, {{"LIST", std::vector<uint8_t>(6, 'x')}}),
         WavFault::NoSampleChunk, 0, 0},
        {"fewer than 8 bytes after the last chunk",
         withTail(wavFile({}, {{"LIST", std::vector<uint8_t>(6, 'x')}}), {'d', 'a', 't', 'a', 9}),
         WavFault::NoSampleChunk, 0, 0},
        {"a data chunk cut after one byte",
         withTail(wavHead({1, 1, 8000, 1, 8}), {'d', 'a', 't', 'a', 2, 0, 0, 0, 5}), WavFault::None,
         1, 44},
        {"a chunk followed by a single byte", withTail(wavHead({}), {0, 0, 0, 0, 0, 0, 0, 0, 0}),
         WavFault::NoSampleChunk, 0, 0},
        {"a data chunk declaring 0 bytes with bytes after it",
         wavFile({}, {{"data", {}}, {"LIST", std::vector<uint8_t>(4, 'x')}}),
         WavFault::NoWholeFrame, 0, 0},
        {"less than one frame", wavFile(stereo16(), {{"data", {1, 2, 3}}}), WavFault::NoWholeFrame,
         0, 0},
        {"zero channels", wavFile({1, 0, 48000, 2, 16}, {{"data", eight}}),
         WavFault::ZeroFormatField, 0, 0},
        {"zero sample rate", wavFile({1, 1, 0, 2, 16}, {{"data", eight}}),
         WavFault::ZeroFormatField, 0, 0},
        {"zero block align", wavFile({1, 1, 48000, 0, 16}, {{"data", eight}}),
         WavFault::ZeroFormatField, 0, 0},
        {"compressed format", wavFile({2, 1, 48000, 2, 16}, {{"data", eight}}),
         WavFault::UnsupportedFormat, 0, 0},
        {"extensible format", wavFile({0xFFFE, 1, 48000, 2, 16}, {{"data", eight}}),
         WavFault::UnsupportedFormat, 0, 0},
        {"12-bit samples", wavFile({1, 1, 48000, 2, 12}, {{"data", eight}}),
         WavFault::UnsupportedFormat, 0, 0},
        {"block align of a half frame", wavFile({1, 2, 48000, 2, 16}, {{"data", eight}}),
         WavFault::UnsupportedFormat, 0, 0},
        {"64-bit float", wavFile({3, 1, 48000, 8, 64}, {{"data", eight}}),
         WavFault::UnsupportedFormat, 0, 0},
        {"nine channels", wavFile({1, 9, 48000, 18, 16}, {{"data", pcm16(9, 0)}}),
         WavFault::UnsupportedFormat, 0, 0},
        {"a rate below 1000", wavFile({1, 1, 999, 2, 16}, {{"data", eight}}),
         WavFault::UnsupportedFormat, 0, 0},
    };
    // The format cases at the end each spoil a file that would otherwise load. Block align must
    // equal channels times bytes per sample, so two 16-bit channels with an align of 2 are
    // refused.
    return cases;
}

TEST(WavReader, WalksChunksAndRefusesBrokenFiles) {
    // The table is a temporary that lives until the loop ends, so the file bytes stay valid while
    // each image points into them.
    for (const WavCase& c : wavCases()) {
        const WavImage image = readWavImage(c.file);
        EXPECT_EQ(image.fault, c.fault) << c.name;
        if (c.fault != WavFault::None) {
            // A refused file must not hand out samples, not even those found before the fault.
            EXPECT_TRUE(image.samples.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(image.samples.size(), c.sampleBytes) << c.name;
        if (!image.samples.empty()) {
            // The distance from the start of the file proves that the samples are a view into it
            // and not a copy. A caller must therefore keep the file's bytes alive as long as it
            // uses the image.
            EXPECT_EQ(image.samples.data() - c.file.data(), static_cast<ptrdiff_t>(c.sampleOffset))
                << c.name;
        }
    }
}

TEST(WavReader, TakesTheFormatFieldsAsWritten) {
    // Each field has a value of its own that differs from the fixture's defaults, so swapped or
    // assumed fields would show. The 8 values make 16 bytes, two whole frames of 8.
    const std::vector<uint8_t> file = wavFile({3, 2, 44100, 8, 32}, {{"data", pcm16(8, 0)}});
    const WavImage image = readWavImage(file);
    ASSERT_EQ(image.fault, WavFault::None);
    EXPECT_EQ(image.format.formatTag, 3);
    EXPECT_EQ(image.format.channels, 2);
    EXPECT_EQ(image.format.samplesPerSecond, 44100u);
    // This is the figure wavHead() wrote, 44100 * 8 = 352800.
    EXPECT_EQ(image.format.avgBytesPerSecond, 44100u * 8);
    EXPECT_EQ(image.format.blockAlign, 8);
    EXPECT_EQ(image.format.bitsPerSample, 32);
    // The 16 format bytes hold no extra size field, so it must come out as 0.
    EXPECT_EQ(image.format.extraSize, 0);
}

}  // namespace
}  // namespace halcyra
