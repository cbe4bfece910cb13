// The counter the idle-frame tests rely on sees every form of allocation, and memory from each form
// goes back to the heap it came from (a mismatch aborts the sanitizer run).
#include "tests/support/allocation_counter.h"

#include <gtest/gtest.h>

#include <new>

namespace halcyra {
namespace {

TEST(AllocationCounter, CountsPlainAndNothrowAllocations) {
    struct Case {
        const char* name;
        void* (*allocate)();
        void (*release)(void*);
    };
    const Case cases[] = {
        {"new", [] { return ::operator new(16); }, [](void* p) { ::operator delete(p); }},
        {"new[]", [] { return ::operator new[](16); }, [](void* p) { ::operator delete[](p); }},
        {"nothrow new", [] { return ::operator new(16, std::nothrow); },
         [](void* p) { ::operator delete(p); }},
        {"nothrow new[]", [] { return ::operator new[](16, std::nothrow); },
         [](void* p) { ::operator delete[](p); }},
    };
    for (const Case& c : cases) {
        const int64_t before = testing::heapAllocations();
        void* p = c.allocate();
        EXPECT_EQ(testing::heapAllocations() - before, 1) << c.name;
        c.release(p);
    }
}

}  // namespace
}  // namespace halcyra
