/*
 * Computes each sound sample by sample as a mono float buffer, from sines, filtered noise or both,
 * and separately packs such a buffer into WAV bytes. synthesiseSound picks one generator, which
 * shapes its own envelope, mixes freely beyond 1 and only at its end scales the whole buffer to
 * its loudness. The noisy sounds seed a generator from a fixed name, so each comes out the same on
 * every run. encodeWav shares no state with the generators, so the rate it is given has to be
 * kSampleRate for their buffers to keep pitch and length.
 */
#include "tools/assetgen/sound_synth.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/rng.h"

namespace halcyra::assetgen {

namespace {

constexpr double kRate = kSampleRate;
constexpr double kTwoPi = 2.0 * M_PI;

size_t samplesFor(double seconds) {
    return static_cast<size_t>(std::lround(seconds * kRate));
}

// Amplitude decibels, hence the division by 20: -20 dB gives 0.1 and -6 dB about 0.5.
double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

// One-pole low-pass coefficient for a cut-off in Hz.
double lowPassCoefficient(double hz) {
    // The result lies between 0 and 1 for a positive cut-off and is the share of the remaining
    // distance the filter covers per sample: at 48 kHz, 180 Hz gives about 0.023.
    return 1.0 - std::exp(-kTwoPi * hz / kRate);
}

void normalisePeak(std::vector<float>& s, double peak) {
    float m = 0;
    for (float v : s)
        m = std::max(m, std::fabs(v));
    // A silent or empty buffer stays as it is; the division below would otherwise be by zero.
    if (m <= 0) return;
    const float k = static_cast<float>(peak / m);
    for (float& v : s)
        v *= k;
}

// Sets average loudness rather than the highest sample. Scaled peaks beyond 0.98 are clipped, so
// the final RMS can end a little below the target.
void normaliseRms(std::vector<float>& s, double rms) {
    double sum = 0;
    for (float v : s)
        sum += static_cast<double>(v) * v;
    const double current = std::sqrt(sum / static_cast<double>(std::max<size_t>(1, s.size())));
    if (current <= 0) return;
    const float k = static_cast<float>(rms / current);
    for (float& v : s)
        v = std::clamp(v * k, -0.98f, 0.98f);
}

// Filtered noise that repeats seamlessly: the filters run twice around the buffer and the
// second lap is kept, so the state at the end continues into the start.
std::vector<float> loopedNoise(Rng& rng, size_t n, double lowHz, double highHz) {
    std::vector<float> white(n);
    for (float& v : white)
        v = static_cast<float>(rng.range(-1, 1));
    std::vector<float> out(n);
    const double aHigh = lowPassCoefficient(highHz);
    const double aLow = lowPassCoefficient(lowHz);
    double l1 = 0, l2 = 0, base = 0;
    // Both laps read the same white samples. The first only brings the three filter states to
    // where the end of the buffer leaves them, and its output is dropped.
    for (int lap = 0; lap < 2; ++lap) {
        for (size_t i = 0; i < n; ++i) {
            l1 += aHigh * (white[i] - l1);
            l2 += aHigh * (l1 - l2);
            base += aLow * (l2 - base);
            // Subtracting the slow low-pass from the fast one leaves the band between lowHz and
            // highHz.
            if (lap == 1) out[i] = static_cast<float>(l2 - base);
        }
    }
    return out;
}

std::vector<float> thruster() {
    Rng rng = rngFor("thruster");
    // The length is tied to the hum: 1.6 s holds 88 cycles of 55 Hz and 176 of 110 Hz. A new
    // length must keep both counts whole.
    const double seconds = 1.6;
    const size_t n = samplesFor(seconds);
    std::vector<float> rumble = loopedNoise(rng, n, 25, 180);
    // Both noises draw from the same generator, so swapping these two calls would change the
    // sound.
    std::vector<float> hiss = loopedNoise(rng, n, 1800, 7000);
    normalisePeak(rumble, 1.0);
    normalisePeak(hiss, 1.0);
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Whole cycles over the loop, so the hum joins without a click.
        const double hum = 0.35 * std::sin(kTwoPi * 55.0 * t) + 0.18 * std::sin(kTwoPi * 110.0 * t);
        s[i] = static_cast<float>(0.75 * rumble[i] + 0.22 * hiss[i] + 0.3 * hum);
    }
    // The last sample is not forced to zero as in the one-shot sounds, since this buffer loops and
    // a zero there would break the join.
    normaliseRms(s, dbToGain(-20));
    return s;
}

std::vector<float> laser() {
    const size_t n = samplesFor(0.16);
    std::vector<float> s(n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        // A geometric sweep from 1800 Hz towards 400 Hz; halfway through it is at about 849 Hz.
        const double hz = 1800.0 * std::pow(400.0 / 1800.0, t);
        // Phase is summed step by step because the frequency changes with each sample, and the
        // harmonics below are multiples of this one phase.
        phase += kTwoPi * hz / kRate;
        const double attack = std::min(1.0, static_cast<double>(i) / (0.003 * kRate));
        const double decay = std::exp(-3.2 * t) * (1.0 - t);
        const double tone =
            std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
        s[i] = static_cast<float>(attack * decay * tone);
    }
    normalisePeak(s, dbToGain(-4));
    // t stops just short of 1, so the envelope leaves a small remainder; the zero makes the sound
    // end in silence.
    s.back() = 0;
    return s;
}

std::vector<float> explosion() {
    Rng rng = rngFor("explosion");
    const size_t n = samplesFor(1.1);
    std::vector<float> s(n);
    double l1 = 0, l2 = 0, thumpPhase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The noise darkens as it fades: the cut-off starts at 5400 Hz, is near 2113 Hz after 0.2
        // s and approaches 200 Hz, so the coefficient is worked out anew for each sample.
        const double cutoff = 200.0 + 5200.0 * std::exp(-t * 5.0);
        const double a = lowPassCoefficient(cutoff);
        l1 += a * (rng.range(-1, 1) - l1);
        l2 += a * (l1 - l2);
        const double noiseEnv = std::exp(-t * 4.2);
        thumpPhase += kTwoPi * (38.0 + 42.0 * std::exp(-t * 9.0)) / kRate;
        const double thump = std::sin(thumpPhase) * std::exp(-t * 6.0);
        const double attack = std::min(1.0, t / 0.004);
        // Stays at 1 until 1.02 s, then falls in a straight line over the last 0.08 s. The 1.1
        // here must match the length given to samplesFor.
        const double tail = std::min(1.0, (1.1 - t) / 0.08);
        s[i] = static_cast<float>(attack * tail * (2.6 * l2 * noiseEnv + 0.9 * thump));
    }
    normalisePeak(s, dbToGain(-1));
    s.back() = 0;
    return s;
}

std::vector<float> resourcePickup() {
    const size_t n = samplesFor(0.12);
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double x = static_cast<double>(i) / static_cast<double>(n);
        const double hz = 1320.0 + 440.0 * x;
        const double attack = std::min(1.0, t / 0.004);
        const double env = attack * std::exp(-x * 4.0) * (1.0 - x);
        s[i] = static_cast<float>(
            env * (std::sin(kTwoPi * hz * t) + 0.25 * std::sin(kTwoPi * 2 * hz * t)));
    }
    normalisePeak(s, dbToGain(-9));
    s.back() = 0;
    return s;
}

std::vector<float> upgradePickup() {
    const size_t n = samplesFor(0.45);
    // The three notes overlap and are added together, so the buffer has to start at zero.
    std::vector<float> s(n, 0.0f);
    const double notes[3] = {1046.5, 1318.5, 1568.0};
    const double start[3] = {0.0, 0.1, 0.2};
    for (int k = 0; k < 3; ++k) {
        for (size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate - start[k];
            if (t < 0) continue;
            // Each note fades over the time left to it, so all three reach zero together: the
            // third starts at 0.2 s and has 0.25 s.
            const double end = 0.45 - start[k];
            const double attack = std::min(1.0, t / 0.005);
            const double env = attack * std::exp(-t * 7.0) * std::max(0.0, 1.0 - t / end);
            s[i] += static_cast<float>(env * (std::sin(kTwoPi * notes[k] * t) +
                                              0.3 * std::sin(kTwoPi * 2 * notes[k] * t)));
        }
    }
    normalisePeak(s, dbToGain(-6));
    s.back() = 0;
    return s;
}

std::vector<float> blackHoleStatic() {
    Rng rng = rngFor("black_hole_static");
    const double seconds = 1.3;
    const size_t n = samplesFor(seconds);
    std::vector<float> s(n);
    double l1 = 0, l2 = 0, base = 0, carrierPhase = 0, crackle = 0;
    const double aHigh = lowPassCoefficient(3500), aLow = lowPassCoefficient(300);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        l1 += aHigh * (rng.range(-1, 1) - l1);
        l2 += aHigh * (l1 - l2);
        base += aLow * (l2 - base);
        const double band = (l2 - base) * 3.0;
        // A new crackle starts on about 43 samples per second at 48 kHz and then halves roughly
        // every ten samples.
        if (rng.unit() < 0.0009) crackle = rng.range(-1, 1);
        crackle *= 0.93;
        carrierPhase += kTwoPi * (880.0 + 60.0 * std::sin(kTwoPi * 4.5 * t)) / kRate;
        const double carrier =
            0.16 * std::sin(carrierPhase) * (0.6 + 0.4 * std::sin(kTwoPi * 1.7 * t));
        double env = 1.0;
        if (t < 0.15) env = t / 0.15;
        // The fade-out covers the last half second, from 0.8 s on.
        if (t > seconds - 0.5) env = std::max(0.0, (seconds - t) / 0.5);
        s[i] = static_cast<float>(env * (band + 0.8 * crackle + carrier));
    }
    normalisePeak(s, dbToGain(-5));
    s.back() = 0;
    return s;
}

// Writes the low byte first whatever the host's byte order, as WAV requires: 0x1234 becomes 34 12.
void putU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 255));
    out.push_back(static_cast<uint8_t>((v >> 8) & 255));
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}

void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<float> synthesiseSound(Sound sound) {
    switch (sound) {
        case Sound::Thruster:
            return thruster();
        case Sound::Laser:
            return laser();
        case Sound::Explosion:
            return explosion();
        case Sound::ResourcePickup:
            return resourcePickup();
        case Sound::UpgradePickup:
            return upgradePickup();
        case Sound::BlackHoleStatic:
            return blackHoleStatic();
    }
    // Reached only for a value outside the enumerators above; the caller then gets an empty
    // buffer.
    return {};
}

std::vector<uint8_t> encodeWav(const std::vector<float>& samples, int sampleRate) {
    constexpr uint32_t kChannels = 1, kBits = 16, kBlockAlign = kChannels * kBits / 8;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size()) * kBlockAlign;
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, so it is the 44-byte header less 8,
    // plus the data.
    putU32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, 1);  // PCM
    putU16(out, kChannels);
    putU32(out, static_cast<uint32_t>(sampleRate));
    putU32(out, static_cast<uint32_t>(sampleRate) * kBlockAlign);
    putU16(out, kBlockAlign);
    putU16(out, kBits);
    putTag(out, "data");
    putU32(out, dataBytes);
    for (float v : samples) {
        // Scaling by 32767 after the clamp keeps both ends within 16 bits: 1.0 gives 32767 and
        // -1.0 gives -32767.
        const long q = std::lround(std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0);
        putU16(out, static_cast<uint32_t>(static_cast<int16_t>(q)) & 0xFFFF);
    }
    return out;
}

}  // namespace halcyra::assetgen
