/*
 * Loads WAV files into one voice per sound slot and starts, loops and stops those voices.
 * initAudio opens the audio system, then the output, then the slots, each step needing the one
 * before; releaseAudioVoices takes them down in the reverse order. A null voice pointer marks a
 * slot that cannot sound, and loopingSound remembers whether the thruster loop was requested, so
 * that calls made every frame act only on a change.
 */
#include "shell/audio_engine.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "client/game_client.h"
#include "platform/debug/debug_output.h"
#include "rules/byte_codec.h"

namespace halcyra {

namespace {

// The loader reads the format fields from these fixed offsets, whatever the header says, and
// starts walking chunks right after them.
constexpr size_t kWavMinimumSize = 44;
constexpr size_t kWavFormatOffset = 20;
constexpr size_t kWavFormatSize = 16;
constexpr size_t kWavFirstChunk = 36;
constexpr size_t kChunkHeaderSize = 8;

platform::VoiceFormat voiceFormat(const WavFormat& format) {
    platform::VoiceFormat v;
    v.formatTag = format.formatTag;
    v.channels = format.channels;
    v.samplesPerSecond = format.samplesPerSecond;
    v.blockAlign = format.blockAlign;
    v.bitsPerSample = format.bitsPerSample;
    return v;
}

bool readWholeFile(const std::filesystem::path& path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

// Checks run from the file's structure to its format, and the first one that fails sets the fault
// and leaves the sample span empty. The format fields are filled before most checks, so they can
// hold values even when a fault is returned.
WavImage readWavImage(std::span<const uint8_t> file) {
    WavImage image;
    if (file.size() < kWavMinimumSize) {
        image.fault = WavFault::TooShort;
        return image;
    }
    ByteReader head(file.subspan(kWavFormatOffset, kWavFormatSize));
    WavFormat& f = image.format;
    f.formatTag = head.u16();
    f.channels = head.u16();
    f.samplesPerSecond = head.u32();
    f.avgBytesPerSecond = head.u32();
    f.blockAlign = head.u16();
    f.bitsPerSample = head.u16();

    // A chunk header needs 8 bytes: the walk ends as soon as fewer remain (a trailing pad byte or
    // a cut-off header is the end of the file, not a chunk).
    bool found = false;
    size_t sampleOffset = 0;
    uint64_t sampleSize = 0;
    size_t pos = kWavFirstChunk;
    // The unsigned subtraction cannot wrap: the file has at least 44 bytes against a start of 36,
    // and later positions are accepted only below the file size.
    while (file.size() - pos >= kChunkHeaderSize) {
        ByteReader header(file.subspan(pos, kChunkHeaderSize));
        uint8_t id[4];
        header.bytes(id);
        const uint32_t size = header.u32();
        const size_t body = pos + kChunkHeaderSize;
        const size_t present = file.size() - body;
        // This test comes before the size check below, so a sample chunk cut short by the end of
        // the file is still used, while any other chunk that runs past the end is a fault.
        if (std::memcmp(id, "data", 4) == 0 && present >= 1) {
            found = true;
            sampleOffset = body;
            // A chunk that declares more than the file holds plays the bytes present.
            sampleSize = std::min<uint64_t>(size, present);
            break;
        }
        if (size > present) {
            image.fault = WavFault::ChunkPastEnd;
            return image;
        }
        // Chunks start on even offsets, so an odd size skips one pad byte: a 5-byte chunk with its
        // body at 44 leads to 50. The 64-bit sum keeps a size near the 32-bit limit from wrapping.
        const uint64_t next = uint64_t{body} + size + (size & 1u);
        if (next >= file.size()) break;
        pos = static_cast<size_t>(next);
    }
    if (!found) {
        image.fault = WavFault::NoSampleChunk;
        return image;
    }
    // Block align must be known to be non-zero before it serves as the divisor below. With a block
    // align of 4, 1003 sample bytes become 1000.
    if (f.channels == 0 || f.samplesPerSecond == 0 || f.blockAlign == 0) {
        image.fault = WavFault::ZeroFormatField;
        return image;
    }
    // A voice plays whole frames only: a partial frame at the end is dropped.
    sampleSize -= sampleSize % f.blockAlign;
    if (sampleSize == 0) {
        image.fault = WavFault::NoWholeFrame;
        return image;
    }
    if (!platform::voiceFormatSupported(voiceFormat(f))) {
        image.fault = WavFault::UnsupportedFormat;
        return image;
    }
    // The span points into the caller's bytes, so it is valid only as long as they are.
    image.samples = file.subspan(sampleOffset, static_cast<size_t>(sampleSize));
    return image;
}

bool loadWavSound(platform::AudioOutput* output, const std::filesystem::path& file,
                  SoundSlot* slot) {
    // The old voice goes first, so it never outlives the samples it was created from. If anything
    // fails after this, the slot stays without a voice.
    if (slot->voice != nullptr) {
        platform::destroyVoice(slot->voice);
        slot->voice = nullptr;
    }
    std::vector<uint8_t> bytes;
    if (!readWholeFile(file, &bytes)) return false;
    const WavImage image = readWavImage(bytes);
    if (image.fault != WavFault::None) return false;
    // The samples are copied into the slot because the image only refers to the local file buffer,
    // which ends with this function.
    slot->samples.assign(image.samples.begin(), image.samples.end());
    slot->format = image.format;
    slot->voice = platform::createVoice(output, voiceFormat(slot->format), slot->samples, nullptr);
    return slot->voice != nullptr;
}

AudioEngine::~AudioEngine() {
    destroyAudioEngine(this);
}

bool AudioEngine::initAudio(const std::filesystem::path& folder) {
    // Voices from an earlier start must be destroyed before the slots are reset, since the reset
    // would drop their pointers.
    if (engine != nullptr || masteringVoice != nullptr) releaseAudioVoices(this);
    for (SoundSlot& slot : sounds)
        slot = SoundSlot{};
    loopingSound = 0;

    std::string error;
    engine = platform::startAudioSystem(&error);
    if (engine == nullptr) {
        platform::outputDebugString("Ostravel: sound is off (" + error + ")\n");
        return false;
    }
    masteringVoice = platform::openAudioOutput(engine, &error);
    if (masteringVoice == nullptr) {
        platform::outputDebugString("Ostravel: sound is off, no audio device (" + error + ")\n");
        return false;
    }
    for (int i = 0; i < kSoundSlotCount; ++i) {
        const std::filesystem::path file = folder / kSoundFiles[i];
        // The first file that fails ends the loading: if slot 3 fails, slots 0 to 2 can play and
        // slots 3 to 5 have no voice.
        if (!loadWavSound(masteringVoice, file, &sounds[i])) {
            platform::outputDebugString(
                "Ostravel: sound file could not be loaded: " + file.string() + "\n");
            return false;
        }
    }
    platform::setVoiceVolume(sounds[SoundThruster].voice, kThrusterVolume);
    platform::setVoiceVolume(sounds[SoundBlackHoleStatic].voice, kBlackHoleVolume);
    return true;
}

void AudioEngine::play(SoundSlot& slot, bool loop) {
    if (slot.voice == nullptr) return;
    platform::restartVoice(slot.voice, loop ? platform::kLoopInfinite : 0);
}

void AudioEngine::playLaser() {
    play(sounds[SoundLaser], false);
}
void AudioEngine::playExplosion() {
    play(sounds[SoundExplosion], false);
}
void AudioEngine::playResourcePickup() {
    play(sounds[SoundResourcePickup], false);
}
void AudioEngine::playUpgradePickup() {
    play(sounds[SoundUpgradePickup], false);
}
void AudioEngine::playBlackHoleStatic() {
    play(sounds[SoundBlackHoleStatic], false);
}

void AudioEngine::setThrusterLoop(bool on) {
    // Acting only on a change matters because play restarts the voice: without the flag, the hum
    // would jump back to its beginning on every frame of thrust.
    if (on && loopingSound == 0) {
        play(sounds[SoundThruster], true);
    } else if (!on && loopingSound != 0) {
        platform::stopVoice(sounds[SoundThruster].voice);
    }
    loopingSound = on ? 1 : 0;
}

void stopThrust(GameClient* client) {
    client->thrustHeld = 0;
    client->steerHeld = 0;
    client->inputHoldTimer = 0;
    ZoneEntity& own = client->entities[0];
    // Entity 0 is the own ship. Its thrust state is cleared together with the held input, so
    // neither is left set after an interruption.
    own.thrust = own.reverse = own.boost = 0;
    AudioEngine& audio = client->audio;
    if (audio.loopingSound != 0 && audio.sounds[SoundThruster].voice != nullptr)
        platform::stopVoice(audio.sounds[SoundThruster].voice);
    audio.loopingSound = 0;
}

void applySoundSetting(AudioEngine* audio, bool soundOn) {
    if (audio->masteringVoice != nullptr)
        platform::setOutputVolume(audio->masteringVoice, soundOn ? 1.0f : 0.0f);
    if (!soundOn && audio->sounds[SoundThruster].voice != nullptr) {
        platform::stopVoice(audio->sounds[SoundThruster].voice);
        // Clearing the flag keeps it in step with the stopped voice; otherwise setThrusterLoop
        // would take the loop as running and not start it again.
        audio->loopingSound = 0;
    }
}

// Each pointer is set to null once released, so a second call, such as the one from the destructor
// after shutdown, finds no stale handle.
void releaseAudioVoices(AudioEngine* audio) {
    for (SoundSlot& slot : audio->sounds) {
        platform::destroyVoice(slot.voice);
        slot.voice = nullptr;
    }
    platform::closeAudioOutput(audio->masteringVoice);
    audio->masteringVoice = nullptr;
    platform::releaseAudioSystem(audio->engine);
    audio->engine = nullptr;
    audio->loopingSound = 0;
}

void destroyAudioEngine(AudioEngine* audio) {
    releaseAudioVoices(audio);
    for (int i = kSoundSlotCount - 1; i >= 0; --i)
        std::vector<uint8_t>().swap(audio->sounds[i].samples);
}

}  // namespace halcyra
