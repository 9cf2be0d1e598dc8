#include "cli/chunk_evaluation.h"

#include "cli/block_lines.h"
#include "cli/formula_reporter.h"
#include "cli/text_encoding.h"

namespace {

void EvaluateChunk(Chunk& chunk, const CommandLine& commandLine, char decimalSymbol) {
    FormulaReporter reporter(commandLine, decimalSymbol, chunk.outputs);
    const auto reported = [&] {
        chunk.reportEnds.push_back(
            {chunk.outputs.Results().Text().size(), chunk.outputs.Errors().Text().size()});
    };
    if (chunk.kind == Chunk::Kind::Argument) {
        reporter.Report(chunk.argument, {chunk.source, 1}, false);
        reported();
    } else {
        BlockLines lines(chunk.begin, chunk.end);
        std::uint64_t lineNumber = chunk.firstLine;
        for (auto line = lines.Next(); line; line = lines.Next(), ++lineNumber) {
            if (chunk.startsSource && lineNumber == 1) {
                line = WithoutUtf8ByteOrderMark(*line);
            }
            reporter.Report(*line, {chunk.source, lineNumber}, chunk.mayHoldNul);
            reported();
        }
    }
    // The line held back goes out where the single thread writes it before its next read.
    reporter.WritePending();
    chunk.anyFormulaFailed = reporter.AnyFormulaFailed();
}

} // namespace

void EvaluateChunks(ChunkRing& ring, const CommandLine& commandLine, char decimalSymbol) {
    while (Chunk* const chunk = ring.NextToEvaluate()) {
        if (chunk->kind == Chunk::Kind::Lines || chunk->kind == Chunk::Kind::Argument) {
            try {
                EvaluateChunk(*chunk, commandLine, decimalSymbol);
            } catch (...) {
                chunk->kind = Chunk::Kind::Failure;
                chunk->failure = std::current_exception();
            }
        }
        ring.Evaluated(*chunk);
    }
}
