#pragma once
// A password as it is typed: a fixed buffer that never reallocates (a growing string would
// leave copies of the secret in freed memory), kept out of core dumps, wiped on every change that
// drops characters and when it goes away.

#include <sodium.h>

#include <cstddef>
#include <string_view>

#include "net/login/secret_memory.h"

namespace halcyra {

// The longest password the login record carries.
inline constexpr size_t kMaxPasswordLength = 128;

struct PasswordText {
    SecretArray<char, kMaxPasswordLength + 1> bytes;
    size_t length = 0;

    PasswordText() = default;
    PasswordText(const PasswordText&) = delete;
    PasswordText& operator=(const PasswordText&) = delete;
    ~PasswordText() { clear(); }

    std::string_view view() const { return {bytes.data(), length}; }
    bool empty() const { return length == 0; }
    size_t size() const { return length; }

    // False when the buffer is full.
    bool append(char c) {
        if (length >= kMaxPasswordLength) return false;
        bytes[length++] = c;
        return true;
    }
    void eraseLast() {
        if (length == 0) return;
        sodium_memzero(&bytes[--length], 1);
    }
    void clear() {
        sodium_memzero(bytes.data(), bytes.size());
        length = 0;
    }
};

}  // namespace halcyra
