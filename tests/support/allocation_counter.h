#pragma once
// Counts the program's heap allocations through operator new, for tests that show a steady frame
// allocates nothing. Linking this replaces the global operator new of the test program.
#include <cstdint>

namespace halcyra::testing {

// Allocations made through operator new since the program started.
int64_t heapAllocations();

}  // namespace halcyra::testing
