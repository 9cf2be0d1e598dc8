#include "cli/chunk_evaluation.h"

#include "cli/block_lines.h"
#include "cli/formula_reporter.h"
#include "cli/text_encoding.h"

namespace {

void Evaluate(Chunk& chunk, std::uint64_t firstLine, const CommandLine& commandLine,
              char decimalSymbol) {
    FormulaReporter reporter(commandLine, decimalSymbol, chunk.outputs);
    const auto reported = [&] {
        chunk.reportEnds.push_back(
            {chunk.outputs.Results().Text().size(), chunk.outputs.Errors().Text().size()});
    };
    if (chunk.kind == Chunk::Kind::Argument) {
        reporter.Report({chunk.argument}, {chunk.source, 1});
        reported();
    } else {
        BlockLines lines(chunk.begin, chunk.end);
        std::uint64_t lineNumber = firstLine;
        for (auto line = lines.Next(); line; line = lines.Next(), ++lineNumber) {
            if (chunk.startsSource && lineNumber == 1) {
                line = WithoutUtf8ByteOrderMark(*line);
            }
            // The lines after this one in the chunk may be read, those of other chunks not:
            // another thread may be writing them.
            const char* const nul = line->data() + line->size();
            const std::size_t readableAfter =
                nul < chunk.end ? static_cast<std::size_t>(chunk.end - nul - 1) : 0;
            reporter.Report({*line, chunk.mayHoldNul, readableAfter}, {chunk.source, lineNumber});
            reported();
        }
    }
    // The line held back goes out where the single thread writes it before its next read.
    reporter.WritePending();
    chunk.anyFormulaFailed = reporter.AnyFormulaFailed();
}

} // namespace

void EvaluateChunk(Chunk& chunk, ChunkRing& ring, const CommandLine& commandLine,
                   char decimalSymbol) {
    std::uint64_t firstLine = 1;
    if (chunk.kind == Chunk::Kind::Lines) {
        // Counted before the evaluation puts NULs in place of the line ends; only the last
        // line of an input may lack its LF.
        const bool lastLineEnded = chunk.end[-1] == '\n';
        firstLine =
            ring.FirstLine(chunk, CountLineFeeds(chunk.begin, chunk.end) + (lastLineEnded ? 0 : 1));
    }
    try {
        Evaluate(chunk, firstLine, commandLine, decimalSymbol);
    } catch (...) {
        chunk.kind = Chunk::Kind::Failure;
        chunk.failure = std::current_exception();
    }
}
