#pragma once
// Counts the program's heap allocations through operator new, for tests that show a steady frame
// allocates nothing. Linking this replaces the global operator new of the test program.
#include <cstdint>

namespace halcyra::testing {

// Allocations made through operator new since the program started.
int64_t heapAllocations();

// The allocations one run of `frame` makes after three runs have warmed it up.
template <typename Frame>
int64_t allocationsOnceWarm(Frame frame) {
    for (int i = 0; i < 3; ++i)
        frame();
    const int64_t before = heapAllocations();
    frame();
    return heapAllocations() - before;
}

}  // namespace halcyra::testing
