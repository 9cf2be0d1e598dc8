/*
 * Gathers text in a growing buffer and writes it out once a line end finds enough there. The first
 * failed write's errno is kept, and later output is dropped without stopping the caller.
 */
#include "cli/io/line_output.h"

#include "cli/io/platform_io.h"

#include <algorithm>
#include <cerrno>
#include <limits>

LineOutput::LineOutput(int fileDescriptor, bool flushEveryLine)
    : fileDescriptor_(fileDescriptor), flushThreshold_(flushEveryLine ? 0 : BlockSize),
      buffer_(new char[BlockSize + 256]), capacity_(BlockSize + 256) {}

// No buffered size reaches this threshold, so line ends never write.
LineOutput::LineOutput(InMemory)
    : fileDescriptor_(-1), flushThreshold_(std::numeric_limits<std::size_t>::max()),
      buffer_(new char[BlockSize + 256]), capacity_(BlockSize + 256) {}

void LineOutput::AppendLines(std::string_view lines) {
    // Needs an empty buffer, or these lines would overtake earlier ones.
    if (size_ == 0 && !lines.empty() && lines.size() >= flushThreshold_) {
        // Straight out, the same bytes as through the buffer without copying them.
        if (writeError_ == 0 && !WriteAll(fileDescriptor_, lines.data(), lines.size())) {
            writeError_ = errno;
        }
        return;
    }
    Append(lines);
    if (size_ >= flushThreshold_) {
        Flush();
    }
}

// A full 65792 bytes become 131584, or more if one append needs it.
void LineOutput::Grow(std::size_t length) {
    // A line longer than a block: doubling keeps the copying linear in its length.
    const std::size_t capacity = std::max(2 * capacity_, size_ + length);
    std::unique_ptr<char[]> grown(new char[capacity]);
    std::memcpy(grown.get(), buffer_.get(), size_);
    buffer_ = std::move(grown);
    capacity_ = capacity;
}

void LineOutput::Flush() {
    if (size_ == 0) {
        return;
    }
    if (writeError_ == 0 && !WriteAll(fileDescriptor_, buffer_.get(), size_)) {
        writeError_ = errno;
    }
    // Emptied after a failure too, so dropped output cannot pile up.
    size_ = 0;
}
