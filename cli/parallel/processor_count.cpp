#include "cli/parallel/processor_count.h"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

int UsableProcessorCount() {
#if defined(__linux__)
    // A process started with taskset or in a container limited to some processors sees them
    // all in hardware_concurrency.
    cpu_set_t processors;
    CPU_ZERO(&processors);
    if (sched_getaffinity(0, sizeof processors, &processors) == 0) {
        return std::max(CPU_COUNT(&processors), 1);
    }
#endif
    return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}
