#include "platform/transport/openssl_chacha.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <climits>

namespace halcyra::transport {
namespace {

constexpr int kTagBytes = 16;

const EVP_CIPHER* chachaPoly() {
    // Fetched once for the process; it lives as long as OpenSSL does.
    static EVP_CIPHER* const cipher = EVP_CIPHER_fetch(nullptr, "ChaCha20-Poly1305", nullptr);
    return cipher;
}

// One context per thread: the caller seals while the service thread opens.
struct ThreadContext {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    ThreadContext() = default;
    ThreadContext(const ThreadContext&) = delete;
    ThreadContext& operator=(const ThreadContext&) = delete;
    ~ThreadContext() { EVP_CIPHER_CTX_free(context); }
};

EVP_CIPHER_CTX* threadContext() {
    thread_local ThreadContext context;
    return context.context;
}

bool fitsInt(size_t size) {
    return size <= static_cast<size_t>(INT_MAX);
}

// Wipes the key and, after a failure, the errors OpenSSL queued on this thread, which other
// users of OpenSSL on the same thread (the HTTPS client) would otherwise take for their own.
void finish(EVP_CIPHER_CTX* context, bool failed) {
    EVP_CIPHER_CTX_reset(context);
    if (failed) ERR_clear_error();
}

}  // namespace

bool openSslSeal(const uint8_t* key32, const uint8_t* nonce12, std::span<const uint8_t> ad,
                 std::span<const uint8_t> plain, uint8_t* out) {
    EVP_CIPHER_CTX* context = threadContext();
    const EVP_CIPHER* cipher = chachaPoly();
    if (context == nullptr || cipher == nullptr || !fitsInt(ad.size()) || !fitsInt(plain.size())) {
        return false;
    }
    int written = 0;
    int tail = 0;
    const int size = static_cast<int>(plain.size());
    const bool sealed =
        EVP_EncryptInit_ex2(context, cipher, key32, nonce12, nullptr) == 1 &&
        EVP_EncryptUpdate(context, nullptr, &tail, ad.data(), static_cast<int>(ad.size())) == 1 &&
        (size == 0 || EVP_EncryptUpdate(context, out, &written, plain.data(), size) == 1) &&
        EVP_EncryptFinal_ex(context, out + written, &tail) == 1 && written + tail == size &&
        EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_GET_TAG, kTagBytes, out + size) == 1;
    finish(context, !sealed);
    return sealed;
}

OpenSslOpenResult openSslOpen(const uint8_t* key32, const uint8_t* nonce12,
                              std::span<const uint8_t> ad, std::span<const uint8_t> sealed,
                              uint8_t* plain) {
    EVP_CIPHER_CTX* context = threadContext();
    const EVP_CIPHER* cipher = chachaPoly();
    if (context == nullptr || cipher == nullptr || sealed.size() < kTagBytes ||
        !fitsInt(ad.size()) || !fitsInt(sealed.size())) {
        return OpenSslOpenResult::Unavailable;
    }
    const int size = static_cast<int>(sealed.size()) - kTagBytes;
    int written = 0;
    int tail = 0;
    // OpenSSL takes the expected tag as a mutable pointer but only reads it.
    auto* tag = const_cast<uint8_t*>(sealed.data() + size);
    const bool started =
        EVP_DecryptInit_ex2(context, cipher, key32, nonce12, nullptr) == 1 &&
        EVP_DecryptUpdate(context, nullptr, &tail, ad.data(), static_cast<int>(ad.size())) == 1 &&
        (size == 0 || EVP_DecryptUpdate(context, plain, &written, sealed.data(), size) == 1) &&
        EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_SET_TAG, kTagBytes, tag) == 1;
    if (!started) {
        finish(context, true);
        return OpenSslOpenResult::Unavailable;
    }
    const bool authentic =
        EVP_DecryptFinal_ex(context, plain + written, &tail) == 1 && written + tail == size;
    finish(context, !authentic);
    return authentic ? OpenSslOpenResult::Ok : OpenSslOpenResult::Forged;
}

}  // namespace halcyra::transport
