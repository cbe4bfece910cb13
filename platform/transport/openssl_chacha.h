#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// ChaCha20-Poly1305-IETF through OpenSSL: the very cipher of the transport's frames, giving the
// same bytes as libsodium's implementation, and about 1.5 times as fast on long frames (libsodium
// is the faster below a few KiB). Each call sets the key and wipes it again afterwards.
namespace halcyra::transport {

// out receives plain.size() bytes of ciphertext, then the 16-byte tag. False when OpenSSL cannot
// do it; the caller then seals with libsodium.
bool openSslSeal(const uint8_t* key32, const uint8_t* nonce12, std::span<const uint8_t> ad,
                 std::span<const uint8_t> plain, uint8_t* out);

enum class OpenSslOpenResult {
    Ok,
    Forged,       // the tag does not match; plain holds garbage the caller must wipe
    Unavailable,  // OpenSSL cannot do it; the caller opens with libsodium
};

// sealed is the ciphertext followed by the 16-byte tag; plain receives sealed.size() - 16 bytes.
OpenSslOpenResult openSslOpen(const uint8_t* key32, const uint8_t* nonce12,
                              std::span<const uint8_t> ad, std::span<const uint8_t> sealed,
                              uint8_t* plain);

}  // namespace halcyra::transport
