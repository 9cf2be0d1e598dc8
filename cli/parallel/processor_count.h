// How many processors this process may run on.
#pragma once

// The processors the process may use (its affinity mask where the system has one), at least 1.
int UsableProcessorCount();
