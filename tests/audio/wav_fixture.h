/*
 * Supplies the audio tests with WAV bytes. wavFile() joins a 36-byte head and the chunks, then
 * fills in the RIFF size once the length is known. Nothing is validated, so a test can ask for
 * wrong fields, false chunk sizes or a missing pad byte.
 */
#pragma once
// Builds small WAV files byte by byte, including broken ones.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace halcyra::testing {

// The defaults describe 16-bit mono at 48000 Hz. Tests fill the fields by position, so their order
// must not change.
struct WavFields {
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t rate = 48000;
    uint16_t blockAlign = 2;
    uint16_t bits = 16;
};

struct WavChunk {
    WavChunk(std::string chunkId, std::vector<uint8_t> chunkBody,
             std::optional<uint32_t> declared = std::nullopt, bool padded = true)
        : id(std::move(chunkId)), body(std::move(chunkBody)), declaredSize(declared), pad(padded) {}

    std::string id;
    std::vector<uint8_t> body;
    std::optional<uint32_t> declaredSize;  // a size other than the body's
    bool pad = true;                       // an odd body gets its pad byte
};

// Low byte first, as WAV requires: 0x1234 becomes 0x34, 0x12.
inline void putU16(std::vector<uint8_t>* out, uint16_t v) {
    out->push_back(static_cast<uint8_t>(v));
    out->push_back(static_cast<uint8_t>(v >> 8));
}

inline void putU32(std::vector<uint8_t>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The 36 bytes up to the first chunk: RIFF header, "fmt " header and the 16 format bytes.
inline std::vector<uint8_t> wavHead(const WavFields& f) {
    // The four zeros after "RIFF" are the size, which wavFile() fills in later; a head used by
    // itself keeps them at 0.
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0,   0,   0,  0, 'W', 'A',
                                'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0,   0};
    putU16(&out, f.formatTag);
    putU16(&out, f.channels);
    putU32(&out, f.rate);
    // Bytes per second, for example 48000 * 2 = 96000.
    putU32(&out, f.rate * f.blockAlign);
    putU16(&out, f.blockAlign);
    putU16(&out, f.bits);
    return out;
}

inline void appendChunk(std::vector<uint8_t>* out, const WavChunk& chunk) {
    out->insert(out->end(), chunk.id.begin(), chunk.id.end());
    putU32(out, chunk.declaredSize.value_or(static_cast<uint32_t>(chunk.body.size())));
    out->insert(out->end(), chunk.body.begin(), chunk.body.end());
    // The pad byte is not counted in the chunk's size: a 3-byte body declares 3 and takes up 4.
    if (chunk.pad && chunk.body.size() % 2 == 1) out->push_back(0);
}

inline std::vector<uint8_t> wavFile(const WavFields& f, const std::vector<WavChunk>& chunks) {
    std::vector<uint8_t> out = wavHead(f);
    for (const WavChunk& c : chunks)
        appendChunk(&out, c);
    // The RIFF size leaves out the first 8 bytes, so a 44-byte file stores 36.
    const uint32_t riffSize = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i)
        out[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
    return out;
}

// `frames` frames of 16-bit mono samples, all of one value.
inline std::vector<uint8_t> pcm16(int frames, int16_t value) {
    std::vector<uint8_t> out;
    for (int i = 0; i < frames; ++i)
        putU16(&out, static_cast<uint16_t>(value));
    return out;
}

inline void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // Binary mode keeps bytes of value 10 from being changed on platforms that translate line
    // ends.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace halcyra::testing
