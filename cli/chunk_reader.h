// The reading thread of a parallel batch.
#pragma once

#include "cli/chunk_ring.h"
#include "cli/command_line.h"

#include <cstddef>

// Reads the inputs of `commandLine` in order (standard input when there are none) and
// publishes their formulas in chunks of whole lines, `chunkSize` bytes at most unless a line
// is longer, then closes the ring. Reads exactly as the single thread does, with a ReadPoint
// before each read, so that the writer can write when it would.
void ReadInputs(const CommandLine& commandLine, ChunkRing& ring, std::size_t chunkSize);
