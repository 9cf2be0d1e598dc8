// One piece of work of a parallel batch: read, then evaluated, then written in the order of
// the input.
#pragma once

#include "cli/io/standard_outputs.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The output a formula's report left behind: the sizes of the chunk's results and errors
// once it was written.
struct ReportEnd {
    std::size_t results;
    std::size_t errors;
};

struct Chunk {
    enum class Kind {
        Lines,     // lines of a file or of standard input
        Argument,  // a FORMULA argument
        ReadPoint, // a read started here: the output so far goes out, as before every read
        SourceEnd, // a source could not be read (whole): `trouble` says why
        Failure,   // reading or evaluating threw `failure` (out of memory)
    };

    explicit Chunk(bool errorsShareResults) : outputs(LineOutput::InMemory{}, errorsShareResults) {}

    // Made ready for the reader to fill in again.
    void Reset();

    Kind kind = Kind::Lines;
    // The first chunk of an input of the command line: nothing of it is written, and no later
    // input is read, once standard output failed.
    bool startsInput = false;

    // Lines: [begin, end) of `memory`, whole lines; a byte after `end` may be written.
    std::shared_ptr<char> memory;
    char* begin = nullptr;
    char* end = nullptr;
    // Argument: the formula.
    std::string_view argument;
    // Where the formulas come from, and the line of the first (from 1), which the ring
    // fills in once the chunks before are counted.
    std::string source;
    std::uint64_t firstLine = 1;
    // Whether a NUL was read in the source up to here.
    bool mayHoldNul = false;
    // The first line of a source: a UTF-8 byte-order mark at its start is not part of it.
    bool startsSource = false;

    std::string trouble;
    std::exception_ptr failure;

    // Filled in by the evaluation: what each formula's report wrote, in memory.
    StandardOutputs outputs;
    std::vector<ReportEnd> reportEnds;
    bool anyFormulaFailed = false;

    // The chunk's place in the order of the input.
    std::uint64_t sequence = 0;
};
