/*
 * Turns the inputs into chunks on the ring, in the order of the command line, and then closes the
 * ring. ReadInputs hands each input to InputReader, which publishes an argument as one chunk and a
 * file as chunks of whole lines, with ReadPoint chunks among them. Trouble with an input travels
 * as a chunk too, so it keeps its place among the results and the next input is still read. A
 * false result means the ring was stopped.
 */
#include "cli/chunk_reader.h"

#include "cli/block_lines.h"
#include "cli/diagnostic.h"
#include "cli/formula_stream.h"
#include "cli/input_trouble.h"
#include "cli/line_reader.h"
#include "cli/platform_io.h"
#include "cli/text_encoding.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

class InputReader {
public:
    InputReader(ChunkRing& ring, std::size_t chunkSize) : ring_(ring), chunkSize_(chunkSize) {}

    // False once the ring is stopped.
    bool ReadInput(const FormulaInput& input) {
        startsInput_ = true;
        const std::string source = SourceName(input);
        if (input.kind == FormulaInput::Kind::Argument) {
            return Publish([&](Chunk& chunk) {
                chunk.kind = Chunk::Kind::Argument;
                chunk.argument = input.text;
                chunk.source = source;
            });
        }
        return ReadFile(input.text, source);
    }

    bool ReadFile(const char* path, const std::string& source) {
        startsInput_ = true;
        const bool standardInput = std::string_view(path) == "-";
        const int fileDescriptor = standardInput ? StandardInput : OpenForReading(path);
        if (fileDescriptor < 0) {
            return PublishTrouble(OpenTrouble(source, errno));
        }
        const bool goOn = ReadStream(fileDescriptor, source);
        if (!standardInput) {
            CloseFile(fileDescriptor);
        }
        return goOn;
    }

    // Publishes a Failure chunk for what was thrown.
    void PublishFailure(std::exception_ptr failure) {
        Publish([&](Chunk& chunk) {
            chunk.kind = Chunk::Kind::Failure;
            chunk.failure = failure;
        });
    }

private:
    // Fills the next free chunk and hands it on. startsInput_ goes to the first chunk of an input,
    // whatever its kind, and is then cleared. The kind is read before ring_.Publish, since from
    // then on another thread may change the chunk.
    template <typename Fill> bool Publish(const Fill& fill) {
        Chunk* const chunk = ring_.NextToFill();
        if (chunk == nullptr) {
            return false;
        }
        fill(*chunk);
        chunk->startsInput = startsInput_;
        startsInput_ = false;
        lastWasReadPoint_ = chunk->kind == Chunk::Kind::ReadPoint;
        ring_.Publish();
        return true;
    }

    bool PublishTrouble(std::string trouble) {
        return Publish([&](Chunk& chunk) {
            chunk.kind = Chunk::Kind::SourceEnd;
            chunk.trouble = std::move(trouble);
        });
    }

    // Reads the lines of `fileDescriptor`, as ReportFormulaStream does.
    bool ReadStream(int fileDescriptor, const std::string& source) {
        StreamOutcome outcome;
        bool nulRead = false;
        LineReader reader(
            [&](char* buffer, std::size_t size) -> std::ptrdiff_t {
                // Reads that bring no line end follow each other with nothing written between.
                if (!lastWasReadPoint_ &&
                    !Publish([](Chunk& chunk) { chunk.kind = Chunk::Kind::ReadPoint; })) {
                    // Ends the reading; the Stopped check after the loop tells this from a real
                    // end of input.
                    return 0;
                }
                return ReadNotingNul(fileDescriptor, buffer, size, outcome, nulRead);
            },
            chunkSize_);

        std::uint64_t nextLine = 1;
        while (auto block = reader.NextLines()) {
            char* begin = block->memory.get() + block->begin;
            char* const end = block->memory.get() + block->end;
            if (nextLine == 1) {
                // Checked before any line is published, so a source in such an encoding gives its
                // trouble and no results.
                if (const auto encoding = WideEncodingOf(FirstLineIn(begin, end))) {
                    outcome.kind = StreamOutcome::Kind::WideEncoding;
                    outcome.encoding = *encoding;
                    break;
                }
            }
            // The chunks cut from one block share its memory, which lives until the last holder
            // lets go of it.
            const std::shared_ptr<char> memory = std::move(block->memory);
            while (begin != end) {
                char* chunkEnd = end;
                if (static_cast<std::size_t>(end - begin) > chunkSize_) {
                    // The search for a line end starts at the last byte of a full chunk, so a
                    // chunk cut here has chunkSize_ bytes or more. With chunkSize_ 10 and LFs at
                    // offsets 4 and 12, it starts at 9, finds 12, and the chunk takes 13 bytes.
                    char* const last = begin + chunkSize_ - 1;
                    auto* lineFeed = static_cast<char*>(
                        std::memchr(last, '\n', static_cast<std::size_t>(end - last)));
                    chunkEnd = lineFeed == nullptr ? end : lineFeed + 1;
                }
                // Counted before the evaluation puts NULs in place of the line ends.
                const std::uint64_t lineCount = CountLineFeeds(begin, chunkEnd);
                const bool published = Publish([&](Chunk& chunk) {
                    chunk.memory = memory;
                    chunk.begin = begin;
                    chunk.end = chunkEnd;
                    chunk.source = source;
                    chunk.firstLine = nextLine;
                    chunk.mayHoldNul = nulRead;
                    chunk.startsSource = nextLine == 1;
                });
                if (!published) {
                    return false;
                }
                nextLine += lineCount;
                begin = chunkEnd;
            }
        }
        if (ring_.Stopped()) {
            return false;
        }
        if (reader.ReadFailed()) {
            outcome.kind = StreamOutcome::Kind::ReadFailed;
        }
        // Trouble gives a SourceEnd chunk after the lines already published; a source read whole
        // gives none. Both return true unless the ring is stopped, so the next input follows.
        if (const auto trouble = StreamTrouble(outcome, source)) {
            return PublishTrouble(*trouble);
        }
        return true;
    }

    ChunkRing& ring_;
    std::size_t chunkSize_;
    bool startsInput_ = false;
    // Kept from one input to the next: when the last read of a file brought nothing, its ReadPoint
    // also serves the first read of the following file.
    bool lastWasReadPoint_ = false;
};

} // namespace

void ReadInputs(const CommandLine& commandLine, ChunkRing& ring, std::size_t chunkSize) {
    InputReader reader(ring, chunkSize);
    try {
        if (commandLine.inputs.empty()) {
            reader.ReadFile("-", std::string(StandardInputName));
        }
        for (const FormulaInput& input : commandLine.inputs) {
            if (!reader.ReadInput(input)) {
                break;
            }
        }
    } catch (...) {
        reader.PublishFailure(std::current_exception());
    }
    // Reached after a failure too; without it the evaluating threads and the writer would wait for
    // chunks that never come.
    ring.Close();
}
