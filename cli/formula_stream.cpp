#include "cli/formula_stream.h"

#include "cli/io/line_reader.h"
#include "cli/io/platform_io.h"
#include "cli/io/text_encoding.h"

#include <cerrno>
#include <cstring>

std::ptrdiff_t ReadNotingNul(int fileDescriptor, char* buffer, std::size_t size,
                             StreamOutcome& outcome, bool& nulRead) {
    const std::ptrdiff_t count = ReadSome(fileDescriptor, buffer, size);
    outcome.readError = count < 0 ? errno : 0;
    if (count > 0 && !nulRead) {
        nulRead = std::memchr(buffer, '\0', static_cast<std::size_t>(count)) != nullptr;
    }
    return count;
}

StreamOutcome ReportFormulaStream(int fileDescriptor, std::string_view source,
                                  FormulaReporter& reporter, StandardOutputs& outputs,
                                  std::size_t blockSize) {
    StreamOutcome outcome;
    // Set once any byte read is a NUL; until then no line needs to be searched for one.
    // Every byte of a line comes through the read below before the line is handed out, so
    // the flag is up in time for the first line that holds a NUL.
    bool nulRead = false;
    LineReader reader(
        [&](char* buffer, std::size_t size) {
            // The results so far go out before waiting for more input, the one the reporter
            // holds back too, so that a person typing, or a program that writes a formula and
            // waits for its weight, gets each answer in time.
            reporter.WritePending();
            outputs.Flush();
            return ReadNotingNul(fileDescriptor, buffer, size, outcome, nulRead);
        },
        blockSize);

    std::optional<std::string_view> line = reader.NextLine();
    if (line) {
        if (const auto encoding = WideEncodingOf(*line)) {
            outcome.kind = StreamOutcome::Kind::WideEncoding;
            outcome.encoding = *encoding;
            return outcome;
        }
        line = WithoutUtf8ByteOrderMark(*line);
    }
    for (std::uint64_t lineNumber = 1; line; line = reader.NextLine(), ++lineNumber) {
        // Built from the line's two words: a copy of the whole view would read back at once
        // two words just stored apart, which makes the processor wait.
        const FormulaText formula(std::string_view(line->data(), line->size()), nulRead,
                                  LineReader::ReadableAfterLine);
        reporter.Report(formula, {source, lineNumber});
        if (outputs.Results().Failed()) {
            return outcome;
        }
    }
    reporter.WritePending();
    if (reader.ReadFailed()) {
        outcome.kind = StreamOutcome::Kind::ReadFailed;
    }
    return outcome;
}
