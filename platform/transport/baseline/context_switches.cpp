/*
 * Adds the voluntary and involuntary switches getrusage reports for the whole process, and yields
 * 0 if that call fails.
 */
#include "platform/transport/baseline/context_switches.h"

#include <sys/resource.h>

namespace halcyra::transport::baseline {

uint64_t processContextSwitches() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<uint64_t>(usage.ru_nvcsw) + static_cast<uint64_t>(usage.ru_nivcsw);
}

}  // namespace halcyra::transport::baseline
