// The writing thread's side of a parallel batch: the evaluated chunks written to the
// standard streams in order, exactly as the single thread writes them.
#pragma once

#include "cli/io/standard_outputs.h"
#include "cli/parallel/chunk.h"

class ChunkReplay {
public:
    explicit ChunkReplay(StandardOutputs& outputs) : outputs_(outputs) {}

    // Writes what `chunk` holds; false where the single thread stops because standard
    // output failed. Rethrows what the chunk's reading or evaluation threw.
    bool Replay(Chunk& chunk);

    bool InputTrouble() const { return inputTrouble_; }
    bool AnyFormulaFailed() const { return anyFormulaFailed_; }

private:
    bool ReplayReports(Chunk& chunk);

    StandardOutputs& outputs_;
    bool inputTrouble_ = false;
    bool anyFormulaFailed_ = false;
};
