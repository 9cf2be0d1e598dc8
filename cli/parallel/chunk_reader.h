// The reading side of a parallel batch, taken up by one thread at a time.
#pragma once

#include "cli/formula_stream.h"
#include "cli/io/line_reader.h"
#include "cli/options.h"
#include "cli/parallel/chunk_ring.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A file that a ChunkReader is reading. Outside the class: Clang 14 does not see a nested
// class with member initializers as default-constructible within its enclosing class, so
// std::optional could not make one.
struct InputBeingRead {
    int fileDescriptor = -1;
    bool standardInput = false;
    std::string source;
    StreamOutcome outcome;
    bool nulRead = false;
    bool started = false;
    std::optional<LineReader> lines;
};

// Reads the inputs of a command line in order (standard input when there are none) and
// publishes their formulas in chunks of whole lines, `chunkSize` bytes at most unless a line
// is longer. Reads exactly as the single thread does, with a ReadPoint before each read, so
// that the writer writes where it would. Only finds where the lines of a read end: the
// evaluating threads count them.
class ChunkReader {
public:
    // `write` is called when publishing a chunk made the caller the writer (see ChunkRing).
    ChunkReader(const CommandLine& commandLine, ChunkRing& ring, std::size_t chunkSize,
                std::function<void()> write);

    // Publishes the chunks of one more read, or of the next input; false, with the ring
    // closed, once everything is read, reading failed or the ring was stopped.
    bool ReadMore();

private:
    bool StartInput(const FormulaInput& input);
    bool ReadStream();
    bool EndStream();
    template <typename Fill> bool Publish(const Fill& fill);
    bool PublishTrouble(std::string trouble);

    std::vector<FormulaInput> inputs_;
    std::size_t nextInput_ = 0;
    std::optional<InputBeingRead> stream_;
    ChunkRing& ring_;
    std::size_t chunkSize_;
    std::function<void()> write_;
    bool startsInput_ = false;
    bool lastWasReadPoint_ = false;
};
