/*
 * Gathers lines in a buffer and writes it out at line ends; the first write error is kept and
 * stops later writes.
 */
#include "cli/line_output.h"

#include "cli/platform_io.h"

#include <cerrno>

LineOutput::LineOutput(int fileDescriptor, bool flushEveryLine, LineOutput* writtenBefore)
    : fileDescriptor_(fileDescriptor), flushEveryLine_(flushEveryLine || writtenBefore != nullptr),
      writtenBefore_(writtenBefore) {
    // The size is checked only after a line is complete, so the buffer may run somewhat past
    // BlockSize.
    buffer_.reserve(BlockSize + 256);
}

void LineOutput::EndLine() {
    buffer_.push_back('\n');
    if (flushEveryLine_ || buffer_.size() >= BlockSize) {
        Flush();
    }
}

void LineOutput::Flush() {
    if (writtenBefore_ != nullptr) {
        writtenBefore_->Flush();
    }
    if (buffer_.empty()) {
        return;
    }
    if (writeError_ == 0 && !WriteAll(fileDescriptor_, buffer_.data(), buffer_.size())) {
        writeError_ = errno;
    }
    // Emptied after a failure too, or dropped output would pile up in memory.
    buffer_.clear();
}
