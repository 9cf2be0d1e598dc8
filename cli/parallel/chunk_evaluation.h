// The work of an evaluating thread of a parallel batch.
#pragma once

#include "cli/options.h"
#include "cli/parallel/chunk_ring.h"

// Evaluates `chunk`, taken from `ring`, into its own outputs in memory as the single thread
// would write it; counts its lines first, so that the ring can number the lines of the chunks
// after it.
void EvaluateChunk(Chunk& chunk, ChunkRing& ring, const CommandLine& commandLine,
                   char decimalSymbol);
