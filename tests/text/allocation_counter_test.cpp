// The test programs' counting operator new: every form it replaces is counted and frees through
// the same allocator (the sanitizer build reports a mismatch otherwise).
#include "tests/support/allocation_counter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>

namespace halcyra {
namespace {

TEST(AllocationCounter, NothrowAllocationsAreCountedAndFreedByTheSameAllocator) {
    const int64_t before = testing::heapAllocations();
    int* one = new (std::nothrow) int(7);
    char* many = new (std::nothrow) char[4745];
    ASSERT_NE(one, nullptr);
    ASSERT_NE(many, nullptr);
    many[4744] = static_cast<char>(*one);
    EXPECT_EQ(testing::heapAllocations() - before, 2);
    delete one;
    delete[] many;
}

TEST(AllocationCounter, OverAlignedAllocationsAreCountedAndFreedByTheSameAllocator) {
    struct alignas(64) Wide {
        char bytes[64];
    };
    const int64_t before = testing::heapAllocations();
    Wide* one = new Wide{};
    Wide* many = new Wide[3]{};
    EXPECT_EQ(reinterpret_cast<uintptr_t>(one) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(many) % 64, 0u);
    EXPECT_EQ(testing::heapAllocations() - before, 2);
    delete one;
    delete[] many;
}

}  // namespace
}  // namespace halcyra
