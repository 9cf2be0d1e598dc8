#include "cli/parallel/chunk_writer.h"

#include "cli/source_failures.h"

#include <algorithm>

bool ChunkReplay::Replay(Chunk& chunk) {
    if (chunk.startsInput && outputs_.Results().Failed()) {
        return false;
    }
    switch (chunk.kind) {
    case Chunk::Kind::ReadPoint:
        outputs_.Flush();
        return true;
    case Chunk::Kind::SourceEnd:
        ReportTrouble(outputs_, chunk.trouble);
        inputTrouble_ = true;
        return true;
    case Chunk::Kind::Failure:
        std::rethrow_exception(chunk.failure);
    case Chunk::Kind::Lines:
    case Chunk::Kind::Argument:
        anyFormulaFailed_ = anyFormulaFailed_ || chunk.anyFormulaFailed;
        return ReplayReports(chunk);
    }
    return true;
}

// The single thread writes standard output at the first line end that fills its buffer, and
// stops after the formula during whose report that write failed. Each formula's report ends
// with a line end, so the writes fall after the same formulas here when the reports go out
// in runs that end at the formula whose line end fills the buffer.
bool ChunkReplay::ReplayReports(Chunk& chunk) {
    LineOutput& results = outputs_.Results();
    const bool separateErrors = !outputs_.ErrorsShareResults();
    const std::string_view resultText = chunk.outputs.Results().Text();
    const std::string_view errorText = chunk.outputs.Errors().Text();
    const std::vector<ReportEnd>& ends = chunk.reportEnds;
    ReportEnd written{0, 0};
    for (auto next = ends.begin(); next != ends.end();) {
        auto last = next;
        if (!results.Failed()) {
            // The first report after which the buffer holds enough to be written.
            const std::size_t buffered = results.Text().size();
            const std::size_t threshold = results.FlushThreshold();
            const std::size_t needed = buffered >= threshold ? 1 : threshold - buffered;
            last = std::lower_bound(
                next, ends.end(), written.results + needed,
                [](const ReportEnd& end, std::size_t size) { return end.results < size; });
            if (last == ends.end()) {
                --last;
            }
        }
        results.AppendLines(resultText.substr(written.results, last->results - written.results));
        if (separateErrors) {
            outputs_.Errors().AppendLines(
                errorText.substr(written.errors, last->errors - written.errors));
        }
        written = *last;
        if (results.Failed()) {
            return false;
        }
        next = last + 1;
    }
    // The line held back at the end of the chunk.
    results.AppendLines(resultText.substr(written.results));
    return true;
}
