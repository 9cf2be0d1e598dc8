#include "cli/parallel/chunk_evaluation.h"

#include "cli/formula_reporter.h"
#include "cli/io/text_encoding.h"
#include "cli/parallel/block_lines.h"

namespace {

// Notes how far the report of the formula just evaluated reached in both outputs.
void NoteReportEnd(Chunk& chunk) {
    chunk.reportEnds.push_back(
        {chunk.outputs.Results().Text().size(), chunk.outputs.Errors().Text().size()});
}

void EvaluateLines(Chunk& chunk, std::uint64_t firstLine, FormulaReporter& reporter) {
    // Kept apart from the chunk, whose outputs each report writes to.
    const std::string_view source = chunk.source;
    const bool mayHoldNul = chunk.mayHoldNul;
    const char* const end = chunk.end;
    BlockLines lines(chunk.begin, chunk.end);
    std::uint64_t lineNumber = firstLine;
    auto line = lines.Next();
    if (line && chunk.startsSource) {
        line = WithoutUtf8ByteOrderMark(*line);
    }
    for (; line; line = lines.Next(), ++lineNumber) {
        // The lines after this one in the chunk may be read, those of other chunks not:
        // another thread may be writing them.
        const char* const nul = line->data() + line->size();
        const std::size_t readableAfter = nul < end ? static_cast<std::size_t>(end - nul - 1) : 0;
        // Built from the line's two words, as the single thread's loop does (formula_stream.cpp).
        const FormulaText formula(std::string_view(line->data(), line->size()), mayHoldNul,
                                  readableAfter);
        reporter.Report(formula, {source, lineNumber});
        NoteReportEnd(chunk);
    }
}

void Evaluate(Chunk& chunk, std::uint64_t firstLine, const CommandLine& commandLine,
              char decimalSymbol) {
    FormulaReporter reporter(commandLine, decimalSymbol, chunk.outputs);
    if (chunk.kind == Chunk::Kind::Argument) {
        // An argument is a C string: it holds no NUL.
        reporter.Report({chunk.argument, false, 0}, {chunk.source, 1});
        NoteReportEnd(chunk);
    } else {
        EvaluateLines(chunk, firstLine, reporter);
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
