#pragma once
// Memory for the pixels of pictures on their way to the GPU. Large buffers are pages of their own,
// given back to the system the moment they are freed. Taken from the heap, each freed picture
// raised the C library's threshold for giving large blocks pages of their own, so later pictures
// and the driver's textures went to the heap as well, and the heap kept the pages of the freed
// pictures resident.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace halcyra::platform {

// Null when the system has no memory left. Sizes below 64 KiB come from the heap.
void* allocatePixelMemory(size_t bytes);
// Takes the size the memory was allocated with.
void freePixelMemory(void* memory, size_t bytes);

template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) {}
    T* allocate(size_t n) {
        if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        void* memory = allocatePixelMemory(n * sizeof(T));
        if (memory == nullptr) throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, size_t n) { freePixelMemory(memory, n * sizeof(T)); }
    template <class U>
    bool operator==(const PixelAllocator<U>&) const {
        return true;
    }
};

// RGBA rows of one picture level.
using PixelBytes = std::vector<uint8_t, PixelAllocator<uint8_t>>;

}  // namespace halcyra::platform
