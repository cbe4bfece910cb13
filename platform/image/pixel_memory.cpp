#include "platform/image/pixel_memory.h"

#include <sys/mman.h>

#include <cstdlib>

namespace halcyra::platform {
namespace {

// Small levels of a mip chain stay on the heap: a mapping of their own would cost a system call
// and a page each.
constexpr size_t kMappedFrom = 64 * 1024;

}  // namespace

void* allocatePixelMemory(size_t bytes) {
    if (bytes < kMappedFrom) return std::malloc(bytes == 0 ? 1 : bytes);
    void* memory =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return memory == MAP_FAILED ? nullptr : memory;
}

void freePixelMemory(void* memory, size_t bytes) {
    if (memory == nullptr) return;
    if (bytes < kMappedFrom) {
        std::free(memory);
        return;
    }
    ::munmap(memory, bytes);
}

}  // namespace halcyra::platform
