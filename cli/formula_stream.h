// Reads formulas from a file or standard input, one a line, and reports each.
#pragma once

#include "cli/formula_reporter.h"
#include "cli/io/line_reader.h"
#include "cli/io/standard_outputs.h"

#include <string_view>

struct StreamOutcome {
    enum class Kind { AllRead, ReadFailed, WideEncoding };
    Kind kind = Kind::AllRead;
    // For ReadFailed: the errno of the failed read.
    int readError = 0;
    // For WideEncoding: the encoding the input is in, as iconv names it.
    std::string_view encoding;
};

// Reads from `fileDescriptor` as a LineReader source: notes in `outcome` the errno of a
// failed read, and sets `nulRead` once a byte read is a NUL.
std::ptrdiff_t ReadNotingNul(int fileDescriptor, char* buffer, std::size_t size,
                             StreamOutcome& outcome, bool& nulRead);

// Reports every line of the open file `fileDescriptor` as a formula, naming `source` in error
// reports, until the end, a read error, or a failed write to standard output. A UTF-8
// byte-order mark at the start is skipped. Input in UTF-16 or UTF-32 is not read at all:
// nothing is reported for it. Reads ask for `blockSize` bytes (see LineReader).
StreamOutcome ReportFormulaStream(int fileDescriptor, std::string_view source,
                                  FormulaReporter& reporter, StandardOutputs& outputs,
                                  std::size_t blockSize = LineReader::DefaultBlockSize);
