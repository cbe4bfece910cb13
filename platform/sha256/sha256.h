#pragma once
// Streaming SHA-256 over OpenSSL's EVP interface (hardware SHA where the CPU has it).

#include <array>
#include <cstddef>
#include <cstdint>

namespace halcyra::platform {

using Sha256Digest = std::array<std::uint8_t, 32>;

// Owns one digest context; not copyable, released by its destructor.
struct Sha256Hasher {
    Sha256Hasher() = default;
    Sha256Hasher(const Sha256Hasher&) = delete;
    Sha256Hasher& operator=(const Sha256Hasher&) = delete;
    ~Sha256Hasher();
    void* context = nullptr;
};

bool sha256Begin(Sha256Hasher& hasher);
bool sha256Update(Sha256Hasher& hasher, const void* bytes, std::size_t count);
bool sha256Finish(Sha256Hasher& hasher, Sha256Digest& digest);

}  // namespace halcyra::platform
