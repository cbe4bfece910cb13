/*
 * Plays sounds through SDL by converting each one to the device's float stereo layout when its
 * voice is created, so the audio callback only has to add samples. The callback and renderOutput
 * share mixInto, which walks the output's fixed table of voice slots. That table, the master
 * volume and each voice's play state are shared with the audio thread and guarded by the SDL
 * device lock. The subsystem must be started before an output is opened, and an output before its
 * voices are created; teardown runs in reverse.
 */
#include "platform/audio/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

namespace halcyra::platform {

struct AudioSystem {
    bool started = false;
};

// SDL holds this object's address as the callback's userdata, so it must outlive the open device.
// A null entry in `voices` is a free slot.
struct AudioOutput {
    SDL_AudioDeviceID device = 0;
    int sampleRate = 0;
    float masterVolume = 1.0f;
    std::array<AudioVoice*, kMaxVoices> voices{};
};

// closeAudioOutput deletes a voice that is still in a slot, so a voice pointer is dead once its
// output is closed.
struct AudioVoice {
    AudioOutput* output = nullptr;
    MixVoice mix;
};

namespace {

constexpr int kRequestedRate = 48000;
// At the requested rate, 1024 frames are about 21 ms of sound for each callback.
constexpr uint16_t kRequestedBufferFrames = 1024;

// Holds the device lock for one scope, which keeps the callback from running meanwhile. The id is
// copied at construction so that lock and unlock name the same device; id 0 means no open device
// and locks nothing.
class DeviceLock {
public:
    explicit DeviceLock(const AudioOutput* output) : device_(output->device) {
        if (device_ != 0) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_ != 0) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

// Reads the slots without locking, so the caller must hold the device lock, as the callback does
// by itself. The pointer table sits on the stack, so mixing allocates no memory on the audio
// thread.
void mixInto(AudioOutput* output, std::span<float> out) {
    std::array<MixVoice*, kMaxVoices> mixing{};
    for (int i = 0; i < kMaxVoices; ++i)
        mixing[i] = output->voices[i] != nullptr ? &output->voices[i]->mix : nullptr;
    mixVoices(mixing, output->masterVolume, out);
}

// Runs on the library's audio thread with the device lock held.
void SDLCALL mixCallback(void* userdata, Uint8* stream, int len) {
    auto* output = static_cast<AudioOutput*>(userdata);
    // `len` counts bytes: 1024 stereo frames arrive as 8192 bytes and become a span of 2048
    // floats.
    mixInto(output, std::span<float>(reinterpret_cast<float*>(stream),
                                     static_cast<size_t>(len) / sizeof(float)));
}

// The library has no 24-bit sample type: such samples are widened to 32 bits first.
std::vector<uint8_t> widen24To32(std::span<const uint8_t> samples) {
    std::vector<uint8_t> wide(samples.size() / 3 * 4);
    for (size_t i = 0, o = 0; i + 3 <= samples.size(); i += 3, o += 4) {
        // Samples are little-endian, so the zero goes in as the lowest byte and full scale is
        // kept: 56 34 12 (0x123456) becomes 00 56 34 12 (0x12345600).
        wide[o] = 0;
        wide[o + 1] = samples[i];
        wide[o + 2] = samples[i + 1];
        wide[o + 3] = samples[i + 2];
    }
    return wide;
}

// Relies on voiceFormatSupported having passed: a float tag then implies 32 bits, and only 24 and
// 32 bits reach the default case.
SDL_AudioFormat sourceType(const VoiceFormat& format) {
    if (format.formatTag == kFormatIeeeFloat) return AUDIO_F32LSB;
    switch (format.bitsPerSample) {
        case 8:
            return AUDIO_U8;
        case 16:
            return AUDIO_S16LSB;
        default:
            return AUDIO_S32LSB;  // 24 bits arrive widened
    }
}

bool convertToOutput(const VoiceFormat& format, std::span<const uint8_t> samples, int outputRate,
                     std::vector<float>* frames, std::string* error) {
    std::vector<uint8_t> widened;
    if (format.formatTag == kFormatPcm && format.bitsPerSample == 24) {
        widened = widen24To32(samples);
        // The span now points into `widened`, which therefore has to live until the copy into
        // `work`.
        samples = widened;
    }
    SDL_AudioCVT cvt;
    // Only a negative result is a failure. Zero means the layouts already match, and `cvt.needed`
    // is then 0 as well.
    if (SDL_BuildAudioCVT(&cvt, sourceType(format), static_cast<Uint8>(format.channels),
                          static_cast<int>(format.samplesPerSecond), AUDIO_F32SYS,
                          static_cast<Uint8>(kMixChannels), outputRate) < 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // The conversion works in place in one buffer of len_mult times the input and counts bytes
    // in an int.
    const size_t mult = static_cast<size_t>(std::max(cvt.len_mult, 1));
    // Dividing the limit instead of multiplying the size cannot overflow. With a len_mult of 8,
    // the largest accepted input is 268435455 bytes.
    if (samples.size() > static_cast<size_t>(INT_MAX) / mult) {
        if (error) *error = "the sound is too long";
        return false;
    }
    std::vector<uint8_t> work(samples.size() * mult);
    std::memcpy(work.data(), samples.data(), samples.size());
    cvt.buf = work.data();
    cvt.len = static_cast<int>(samples.size());
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // Without a conversion `work` still holds the input, so the input's size counts. The divisions
    // below round down: 20 bytes are 5 floats, which make 2 whole frames, so 4 floats are kept.
    const size_t bytes = cvt.needed != 0 ? static_cast<size_t>(cvt.len_cvt) : samples.size();
    // Keep whole stereo frames only.
    frames->resize(bytes / sizeof(float) / kMixChannels * kMixChannels);
    std::memcpy(frames->data(), work.data(), frames->size() * sizeof(float));
    return true;
}

}  // namespace

bool voiceFormatSupported(const VoiceFormat& format) {
    if (format.channels == 0 || format.channels > kMaxVoiceChannels) return false;
    if (format.samplesPerSecond < kMinVoiceRate || format.samplesPerSecond > kMaxVoiceRate)
        return false;
    if (format.formatTag == kFormatPcm) {
        const uint16_t bits = format.bitsPerSample;
        if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    } else if (format.formatTag == kFormatIeeeFloat) {
        if (format.bitsPerSample != 32) return false;
    } else {
        return false;
    }
    // 24-bit stereo must state 2 * 3 = 6. As channels and bits are nonzero by now, an accepted
    // blockAlign is nonzero too, which createVoice needs for its modulo.
    return format.blockAlign == format.channels * (format.bitsPerSample / 8);
}

AudioSystem* startAudioSystem(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    auto* system = new (std::nothrow) AudioSystem;
    if (system == nullptr) {
        // SDL counts the starts of a subsystem, so the successful start above has to be given back
        // on this path too.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (error) *error = "out of memory";
        return nullptr;
    }
    system->started = true;
    return system;
}

void releaseAudioSystem(AudioSystem* system) {
    if (system == nullptr) return;
    if (system->started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    delete system;
}

AudioOutput* openAudioOutput(AudioSystem* system, std::string* error) {
    if (system == nullptr) {
        if (error) *error = "the audio subsystem is not started";
        return nullptr;
    }
    auto* output = new (std::nothrow) AudioOutput;
    if (output == nullptr) {
        if (error) *error = "out of memory";
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = kRequestedRate;
    want.format = AUDIO_F32SYS;
    want.channels = kMixChannels;
    want.samples = kRequestedBufferFrames;
    want.callback = mixCallback;
    // The output is handed over before the device opens, so it has to be deleted again if opening
    // fails.
    want.userdata = output;
    SDL_AudioSpec have{};
    // The library converts to whatever the device wants, except for the rate: the device's own
    // rate is taken, and every voice is resampled to it once when it is created.
    output->device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (output->device == 0) {
        if (error) *error = SDL_GetError();
        delete output;
        return nullptr;
    }
    // SDL opens a device paused; the callback is let through only by the unpause below, once the
    // output is complete.
    output->sampleRate = have.freq;
    SDL_PauseAudioDevice(output->device, 0);
    return output;
}

void closeAudioOutput(AudioOutput* output) {
    if (output == nullptr) return;
    // Closing comes first: afterwards SDL no longer calls mixCallback, so the voices can be
    // deleted without the lock.
    if (output->device != 0) SDL_CloseAudioDevice(output->device);
    // Voices still attached are freed with the output rather than leaked.
    for (AudioVoice*& voice : output->voices) {
        delete voice;
        voice = nullptr;
    }
    delete output;
}

void setOutputVolume(AudioOutput* output, float volume) {
    if (output == nullptr) return;
    DeviceLock lock(output);
    output->masterVolume = volume;
}

float outputVolume(const AudioOutput* output) {
    if (output == nullptr) return 0.0f;
    DeviceLock lock(output);
    return output->masterVolume;
}

// Needs no lock, because the rate is written once, before openAudioOutput returns.
int outputSampleRate(const AudioOutput* output) {
    return output != nullptr ? output->sampleRate : 0;
}

void pauseAudioOutput(AudioOutput* output, bool paused) {
    if (output == nullptr || output->device == 0) return;
    SDL_PauseAudioDevice(output->device, paused ? 1 : 0);
}

// Advances the voices just as the callback does, so frames pulled here are not played by the
// device later. Without an output the buffer is filled with silence.
void renderOutput(AudioOutput* output, std::span<float> stereoOut) {
    if (output == nullptr) {
        std::fill(stereoOut.begin(), stereoOut.end(), 0.0f);
        return;
    }
    DeviceLock lock(output);
    mixInto(output, stereoOut);
}

AudioVoice* createVoice(AudioOutput* output, const VoiceFormat& format,
                        std::span<const uint8_t> samples, std::string* error) {
    if (output == nullptr) {
        if (error) *error = "no output device";
        return nullptr;
    }
    if (!voiceFormatSupported(format)) {
        if (error) *error = "unsupported sample format";
        return nullptr;
    }
    // 16-bit stereo has a blockAlign of 4, so 12 bytes pass as 3 frames and 10 bytes are refused.
    if (samples.empty() || samples.size() % format.blockAlign != 0) {
        if (error) *error = "the samples are not whole frames";
        return nullptr;
    }
    auto* voice = new (std::nothrow) AudioVoice;
    if (voice == nullptr) {
        if (error) *error = "out of memory";
        return nullptr;
    }
    voice->output = output;
    // Conversion runs before the lock is taken, so a long sound does not hold up the audio thread.
    if (!convertToOutput(format, samples, output->sampleRate, &voice->mix.frames, error)) {
        delete voice;
        return nullptr;
    }
    {
        // The callback sees the voice from the moment its slot is filled. Its frames are complete
        // by then and `playing` is still false, so it stays silent until restartVoice.
        DeviceLock lock(output);
        for (AudioVoice*& slot : output->voices) {
            if (slot == nullptr) {
                slot = voice;
                return voice;
            }
        }
    }
    if (error) *error = "no free voice";
    delete voice;
    return nullptr;
}

void destroyVoice(AudioVoice* voice) {
    if (voice == nullptr) return;
    AudioOutput* output = voice->output;
    {
        // Taking the lock waits out a running callback. Once the slot is cleared the mixer can no
        // longer reach the voice, so deleting it after the lock is released is enough.
        DeviceLock lock(output);
        for (AudioVoice*& slot : output->voices) {
            if (slot == voice) slot = nullptr;
        }
    }
    delete voice;
}

void restartVoice(AudioVoice* voice, uint32_t loopCount) {
    if (voice == nullptr) return;
    // The three fields change under one lock, so the callback cannot pair a new position with an
    // old loop count. A loopCount of 2 plays the sound three times in all.
    DeviceLock lock(voice->output);
    voice->mix.position = 0;
    voice->mix.loopsLeft = loopCount;
    voice->mix.playing = true;
}

void stopVoice(AudioVoice* voice) {
    if (voice == nullptr) return;
    DeviceLock lock(voice->output);
    // Position and remaining loops are kept, so voiceState still reports them; restartVoice sets
    // both anew.
    voice->mix.playing = false;
}

void setVoiceVolume(AudioVoice* voice, float volume) {
    if (voice == nullptr) return;
    DeviceLock lock(voice->output);
    voice->mix.volume = volume;
}

VoiceState voiceState(const AudioVoice* voice) {
    if (voice == nullptr) return {};
    // One lock covers all the reads, so the fields belong to the same moment.
    DeviceLock lock(voice->output);
    VoiceState state;
    state.playing = voice->mix.playing;
    state.position = voice->mix.position;
    state.frames = voice->mix.frames.size() / kMixChannels;
    state.loopsLeft = voice->mix.loopsLeft;
    state.volume = voice->mix.volume;
    return state;
}

}  // namespace halcyra::platform
