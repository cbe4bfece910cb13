/*
 * Seals frames with ChaCha20-Poly1305 through one OpenSSL context that keeps its key between
 * calls. Opening fetches the cipher and sets the key, sealing then supplies a nonce per frame, and
 * closing frees both OpenSSL objects. The context carries state from step to step, so calls on one
 * object must not overlap.
 */
#include "platform/transport/baseline/openssl_aead.h"

#include <openssl/evp.h>

namespace halcyra::transport::baseline {

struct OpenSslAead {
    EVP_CIPHER* cipher = nullptr;
    EVP_CIPHER_CTX* context = nullptr;
};

OpenSslAead* openOpenSslAead(const uint8_t* key32) {
    auto* aead = new OpenSslAead;
    aead->cipher = EVP_CIPHER_fetch(nullptr, "ChaCha20-Poly1305", nullptr);
    aead->context = EVP_CIPHER_CTX_new();
    // The key is set once; each frame then sets only its nonce, as a connection would.
    if (aead->cipher == nullptr || aead->context == nullptr ||
        EVP_EncryptInit_ex2(aead->context, aead->cipher, key32, nullptr, nullptr) != 1) {
        // Closing also serves a half-built object, because both OpenSSL free functions accept
        // null.
        closeOpenSslAead(aead);
        return nullptr;
    }
    return aead;
}

void closeOpenSslAead(OpenSslAead* aead) {
    if (aead == nullptr) return;
    EVP_CIPHER_CTX_free(aead->context);
    EVP_CIPHER_free(aead->cipher);
    delete aead;
}

bool openSslSeal(OpenSslAead* aead, const uint8_t* nonce12, const uint8_t* ad, size_t adSize,
                 const uint8_t* plain, size_t size, uint8_t* out) {
    int length = 0;
    int tail = 0;
    // Null cipher and key keep those set at opening, so a nonce must not repeat on one object. The
    // associated data goes in with a null output, which authenticates it without writing. The
    // second update overwrites length, so the final step starts after the ciphertext. The tag
    // follows it: 100 plain bytes fill 116 bytes of out.
    return EVP_EncryptInit_ex2(aead->context, nullptr, nullptr, nonce12, nullptr) == 1 &&
           EVP_EncryptUpdate(aead->context, nullptr, &length, ad, static_cast<int>(adSize)) == 1 &&
           EVP_EncryptUpdate(aead->context, out, &length, plain, static_cast<int>(size)) == 1 &&
           EVP_EncryptFinal_ex(aead->context, out + length, &tail) == 1 &&
           EVP_CIPHER_CTX_ctrl(aead->context, EVP_CTRL_AEAD_GET_TAG, 16, out + size) == 1;
}

}  // namespace halcyra::transport::baseline
