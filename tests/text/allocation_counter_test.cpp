// The counting allocator of the idle-frame tests replaces every form of new that pairs with the
// plain delete: a library that allocates with the non-throwing form and frees with delete must
// find both in the same allocator (the sanitizer run reports the mismatch otherwise).
#include "tests/support/allocation_counter.h"

#include <gtest/gtest.h>

#include <new>

namespace halcyra {
namespace {

TEST(AllocationCounter, NonThrowingAllocationsAreCountedAndFreedByDelete) {
    const int64_t before = testing::heapAllocations();
    // Kept in volatile pointers, so the compiler cannot leave the allocations out.
    int* volatile one = new (std::nothrow) int(7);
    int* volatile many = new (std::nothrow) int[4];
    EXPECT_EQ(testing::heapAllocations() - before, 2);
    delete one;
    delete[] many;
}

}  // namespace
}  // namespace halcyra
