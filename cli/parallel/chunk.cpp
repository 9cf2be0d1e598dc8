/*
 * Puts a chunk back to its initial state for reuse, which lets go of its block; `sequence` stays
 * until ChunkRing::Publish sets it.
 */
#include "cli/parallel/chunk.h"

void Chunk::Reset() {
    kind = Kind::Lines;
    startsInput = false;
    memory.reset();
    begin = nullptr;
    end = nullptr;
    argument = {};
    source.clear();
    firstLine = 1;
    mayHoldNul = false;
    startsSource = false;
    trouble.clear();
    failure = nullptr;
    outputs.Results().Clear();
    outputs.Errors().Clear();
    reportEnds.clear();
    anyFormulaFailed = false;
}
