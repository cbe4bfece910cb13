#pragma once
// A small seeded generator: every picture seeds its own from its file name, so the output
// does not depend on which thread draws it or in which order.

#include <cstdint>
#include <string_view>

namespace halcyra::assetgen {

struct Rng {
    uint64_t state;

    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + unit() * (hi - lo); }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
};

constexpr uint64_t hashName(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

inline Rng rngFor(std::string_view name, uint64_t salt = 0) {
    return Rng{hashName(name) ^ (salt * 0x9E3779B97F4A7C15ull)};
}

}  // namespace halcyra::assetgen
