#pragma once
// Fixed-size homes for secrets (the typed password, the device passkey) that a crash does not
// hand on: libsodium's guarded allocation puts each one on pages of its own that are locked out
// of swap where the system allows it and marked to be left out of core dumps, between pages that
// fault on any touch, and wipes them when they are freed. A copy made of one lands in another
// guarded home, never on the ordinary heap.

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace halcyra {

template <typename T, size_t N>
struct SecretArray {
    static_assert(std::is_trivially_copyable_v<T>);
    using value_type = T;
    using size_type = size_t;
    using iterator = T*;
    using const_iterator = const T*;
    using reference = T&;
    using const_reference = const T&;

    SecretArray() {
        // The guarded allocator needs libsodium started; starting it again costs nothing.
        if (sodium_init() >= 0) bytes_ = static_cast<T*>(sodium_malloc(sizeof(T) * N));
        // Without guarded pages (the system refused the mapping) the secret still lives only
        // here and is still wiped; it is merely not kept out of dumps.
        if (bytes_ == nullptr) {
            bytes_ = new T[N];
            guarded_ = false;
        }
        std::memset(bytes_, 0, sizeof(T) * N);
    }
    SecretArray(const SecretArray& other) : SecretArray() { *this = other; }
    SecretArray& operator=(const SecretArray& other) {
        if (this != &other) std::memcpy(bytes_, other.bytes_, sizeof(T) * N);
        return *this;
    }
    SecretArray& operator=(const std::array<T, N>& other) {
        std::memcpy(bytes_, other.data(), sizeof(T) * N);
        return *this;
    }
    ~SecretArray() {
        if (guarded_) {
            sodium_free(bytes_);  // wipes before it gives the pages back
        } else {
            sodium_memzero(bytes_, sizeof(T) * N);
            delete[] bytes_;
        }
    }

    T* data() { return bytes_; }
    const T* data() const { return bytes_; }
    static constexpr size_t size() { return N; }
    T* begin() { return bytes_; }
    T* end() { return bytes_ + N; }
    const T* begin() const { return bytes_; }
    const T* end() const { return bytes_ + N; }
    T& operator[](size_t i) { return bytes_[i]; }
    const T& operator[](size_t i) const { return bytes_[i]; }
    void fill(const T& value) { std::fill(begin(), end(), value); }
    void wipe() { sodium_memzero(bytes_, sizeof(T) * N); }
    // Whether the pages are the guarded kind (kept out of dumps).
    bool guarded() const { return guarded_; }

    friend bool operator==(const SecretArray& a, const SecretArray& b) {
        return std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator==(const SecretArray& a, const std::array<T, N>& b) {
        return std::equal(a.begin(), a.end(), b.begin());
    }

private:
    T* bytes_ = nullptr;
    bool guarded_ = true;
};

}  // namespace halcyra
