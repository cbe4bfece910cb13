#pragma once

#include <cstdint>

// How often the process's threads gave up or lost the processor so far: the transport benchmark
// counts thread hand-offs with it.
namespace halcyra::transport::baseline {

uint64_t processContextSwitches();

}  // namespace halcyra::transport::baseline
