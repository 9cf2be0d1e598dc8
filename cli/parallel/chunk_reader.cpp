/*
 * Turns the command line's inputs into chunks for the ring. ReadMore goes on with the open stream
 * or else starts the next input; StartInput publishes an argument whole or opens a stream,
 * ReadStream cuts each read into chunks, and EndStream closes the stream and reports its trouble.
 * Every chunk passes through Publish. There is no lock here: the ring lets one thread read at a
 * time, and its mutex, taken in NextTask and ReadDone, hands the members on to the next reader.
 */
#include "cli/parallel/chunk_reader.h"

#include "cli/formats/diagnostic.h"
#include "cli/io/platform_io.h"
#include "cli/io/text_encoding.h"
#include "cli/parallel/block_lines.h"
#include "cli/source_failures.h"

#include <cerrno>
#include <cstring>

ChunkReader::ChunkReader(const CommandLine& commandLine, ChunkRing& ring, std::size_t chunkSize,
                         std::function<void()> write)
    : inputs_(commandLine.inputs), ring_(ring), chunkSize_(chunkSize), write_(std::move(write)) {
    if (inputs_.empty()) {
        inputs_.push_back({FormulaInput::Kind::File, "-", 0});
    }
}

bool ChunkReader::ReadMore() {
    bool goOn = false;
    try {
        if (stream_) {
            goOn = ReadStream();
        } else if (nextInput_ < inputs_.size()) {
            goOn = StartInput(inputs_[nextInput_++]);
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // Sent through the ring like any other chunk, so that the output of the chunks before it
        // is written before the writer rethrows.
        Publish([&](Chunk& chunk) {
            chunk.kind = Chunk::Kind::Failure;
            chunk.failure = failure;
        });
        goOn = false;
    }
    // Closing in the call that finishes the last input spares the threads a further Read task that
    // would find nothing.
    if (!goOn || (!stream_ && nextInput_ == inputs_.size())) {
        ring_.Close();
        return false;
    }
    return true;
}

template <typename Fill> bool ChunkReader::Publish(const Fill& fill) {
    Chunk* const chunk = ring_.NextToFill();
    if (chunk == nullptr) {
        return false;
    }
    fill(*chunk);
    chunk->startsInput = startsInput_;
    startsInput_ = false;
    // Noted before the ring gets the chunk: from then on an evaluating thread may change its kind
    // to Failure.
    lastWasReadPoint_ = chunk->kind == Chunk::Kind::ReadPoint;
    if (ring_.Publish()) {
        write_();
    }
    return true;
}

bool ChunkReader::PublishTrouble(std::string trouble) {
    return Publish([&](Chunk& chunk) {
        chunk.kind = Chunk::Kind::SourceEnd;
        chunk.trouble = std::move(trouble);
    });
}

bool ChunkReader::StartInput(const FormulaInput& input) {
    startsInput_ = true;
    std::string source = SourceName(input);
    if (input.kind == FormulaInput::Kind::Argument) {
        return Publish([&](Chunk& chunk) {
            chunk.kind = Chunk::Kind::Argument;
            chunk.argument = input.text;
            chunk.source = std::move(source);
        });
    }
    const bool standardInput = std::string_view(input.text) == "-";
    const int fileDescriptor = standardInput ? StandardInput : OpenForReading(input.text);
    if (fileDescriptor < 0) {
        return PublishTrouble(OpenTrouble(source, errno));
    }
    InputBeingRead& stream = stream_.emplace();
    stream.fileDescriptor = fileDescriptor;
    stream.standardInput = standardInput;
    stream.source = std::move(source);
    stream.lines.emplace(
        [this](char* buffer, std::size_t size) -> std::ptrdiff_t {
            // Reads that bring no line end follow each other with nothing written between.
            if (!lastWasReadPoint_ &&
                !Publish([](Chunk& chunk) { chunk.kind = Chunk::Kind::ReadPoint; })) {
                // Only a stopped ring leads here; EndStream asks the ring about that before it
                // reports anything.
                return 0;
            }
            return ReadNotingNul(stream_->fileDescriptor, buffer, size, stream_->outcome,
                                 stream_->nulRead);
        },
        chunkSize_);
    return ReadStream();
}

// Publishes the lines of the next read of the stream, as ReportFormulaStream reads them.
bool ChunkReader::ReadStream() {
    InputBeingRead& stream = *stream_;
    auto block = stream.lines->NextLines();
    if (!block) {
        return EndStream();
    }
    char* const first = block->memory.get() + block->begin;
    char* begin = first;
    char* const end = block->memory.get() + block->end;
    const bool startsSource = !stream.started;
    if (startsSource) {
        stream.started = true;
        // Tested before the first lines are published, so no line of a source in such an encoding
        // is evaluated.
        if (const auto encoding = WideEncodingOf(FirstLineIn(begin, end))) {
            stream.outcome.kind = StreamOutcome::Kind::WideEncoding;
            stream.outcome.encoding = *encoding;
            return EndStream();
        }
    }
    // Each chunk shares the block, which lives until the last holder lets go of it.
    const std::shared_ptr<char> memory = std::move(block->memory);
    while (begin != end) {
        char* chunkEnd = end;
        if (static_cast<std::size_t>(end - begin) > chunkSize_) {
            // The chunk ends after the first LF from its chunkSize_-th byte on. With a size of 8
            // and LFs at offsets 5 and 12, the search starts at 7 and the chunk takes 13 bytes.
            char* const last = begin + chunkSize_ - 1;
            auto* lineFeed =
                static_cast<char*>(std::memchr(last, '\n', static_cast<std::size_t>(end - last)));
            chunkEnd = lineFeed == nullptr ? end : lineFeed + 1;
        }
        const bool published = Publish([&](Chunk& chunk) {
            chunk.memory = memory;
            chunk.begin = begin;
            chunk.end = chunkEnd;
            chunk.source = stream.source;
            chunk.mayHoldNul = stream.nulRead;
            chunk.startsSource = startsSource && begin == first;
        });
        if (!published) {
            return false;
        }
        // The bytes before chunkEnd now belong to an evaluating thread, which overwrites their
        // line ends, so they must not be read here again.
        begin = chunkEnd;
    }
    return true;
}

// Says why the stream was not read whole, if it was not, and closes it.
bool ChunkReader::EndStream() {
    InputBeingRead& stream = *stream_;
    if (!stream.standardInput) {
        CloseFile(stream.fileDescriptor);
    }
    if (ring_.Stopped()) {
        stream_.reset();
        return false;
    }
    if (stream.lines->ReadFailed()) {
        stream.outcome.kind = StreamOutcome::Kind::ReadFailed;
    }
    // Worked out before the reset, which destroys what `stream` refers to.
    const std::optional<std::string> trouble = StreamTrouble(stream.outcome, stream.source);
    stream_.reset();
    // True after published trouble too, so the next input is still read.
    return !trouble || PublishTrouble(*trouble);
}
