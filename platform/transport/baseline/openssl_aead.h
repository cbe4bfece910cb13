#pragma once

#include <cstddef>
#include <cstdint>

// ChaCha20-Poly1305-IETF through OpenSSL, for the transport benchmark to set beside libsodium's
// implementation of the same cipher, which the transport uses.
namespace halcyra::transport::baseline {

struct OpenSslAead;

OpenSslAead* openOpenSslAead(const uint8_t* key32);
void closeOpenSslAead(OpenSslAead* aead);
// out receives size bytes of ciphertext and the 16-byte tag.
bool openSslSeal(OpenSslAead* aead, const uint8_t* nonce12, const uint8_t* ad, size_t adSize,
                 const uint8_t* plain, size_t size, uint8_t* out);

}  // namespace halcyra::transport::baseline
