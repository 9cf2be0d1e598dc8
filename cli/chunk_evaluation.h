// The work of an evaluating thread of a parallel batch.
#pragma once

#include "cli/chunk_ring.h"
#include "cli/command_line.h"

// Evaluates the chunks the ring hands out until there are no more, each into its own
// outputs in memory, as the single thread would write them.
void EvaluateChunks(ChunkRing& ring, const CommandLine& commandLine, char decimalSymbol);
