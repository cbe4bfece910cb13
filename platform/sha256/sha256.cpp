/*
 * Hashes data in pieces through an OpenSSL context held by the hasher. Call sha256Begin, then
 * sha256Update any number of times, then sha256Finish once.
 */
#include "platform/sha256/sha256.h"

#include <openssl/evp.h>

namespace halcyra::platform {

Sha256Hasher::~Sha256Hasher() {
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(context));
}

bool sha256Begin(Sha256Hasher& hasher) {
    // Frees the context of an unfinished hash, so a hasher can be started again at any time.
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(hasher.context));
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    hasher.context = context;
    return context != nullptr && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1;
}

bool sha256Update(Sha256Hasher& hasher, const void* bytes, std::size_t count) {
    auto* context = static_cast<EVP_MD_CTX*>(hasher.context);
    return context != nullptr && EVP_DigestUpdate(context, bytes, count) == 1;
}

bool sha256Finish(Sha256Hasher& hasher, Sha256Digest& digest) {
    auto* context = static_cast<EVP_MD_CTX*>(hasher.context);
    unsigned int length = 0;
    const bool ok = context != nullptr &&
                    EVP_DigestFinal_ex(context, digest.data(), &length) == 1 &&
                    length == digest.size();
    // Freed even on failure; updates then return false until the next sha256Begin.
    EVP_MD_CTX_free(context);
    hasher.context = nullptr;
    return ok;
}

}  // namespace halcyra::platform
