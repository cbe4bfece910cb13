#pragma once
// The six game sounds, synthesised: 48 kHz, 16-bit, mono PCM in a canonical 44-byte WAV.

#include <cstdint>
#include <vector>

#include "tools/assetgen/asset_catalog.h"

namespace halcyra::assetgen {

// Samples in -1..1 for one sound.
std::vector<float> synthesiseSound(Sound sound);
// A canonical RIFF/WAVE file: "fmt " of 16 bytes (PCM), then "data" at offset 36.
std::vector<uint8_t> encodeWav(const std::vector<float>& samples, int sampleRate);

}  // namespace halcyra::assetgen
