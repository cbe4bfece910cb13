// The WAV chunk walk of the sound loader. The sound files ship with the client, but a damaged or
// replaced file must still never make the loader read outside the file's bytes.

#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_support.h"
#include "platform/audio/audio_output.h"
#include "shell/audio_engine.h"

using namespace halcyra;
using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    const WavImage image = readWavImage(file);
    if (image.fault != WavFault::None) {
        require(image.samples.empty());
        return 0;
    }
    const WavFormat& f = image.format;
    require(platform::voiceFormatSupported(
        {f.formatTag, f.channels, f.samplesPerSecond, f.blockAlign, f.bitsPerSample}));
    require(!image.samples.empty() && image.samples.size() % f.blockAlign == 0);
    // The samples lie inside the file, after the format fields and a chunk header.
    require(image.samples.data() >= data + 44 &&
            image.samples.data() + image.samples.size() <= data + size);
    return 0;
}
