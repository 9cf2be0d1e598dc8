#include "cli/io/line_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

LineReader::LineReader(Source source, std::size_t blockSize)
    : source_(std::move(source)), blockSize_(std::max<std::size_t>(blockSize, 1)) {}

std::optional<std::string_view> LineReader::SearchNextLine() {
    for (;;) {
        // Only the bytes not searched yet are searched, so a line that arrives in many
        // blocks still costs time in proportion to its length.
        if (searched_ < end_) {
            char* const buffer = buffer_.get();
            searched_ = static_cast<std::size_t>(
                lineBreaks_.Find(buffer + lineStart_, buffer + searched_, buffer + end_) - buffer);
            if (!lineBreaks_.Empty()) {
                return TakeFoundLine();
            }
        }
        if (atEnd_ || readFailed_ || !ReadBlock()) {
            if (readFailed_ || lineStart_ == end_) {
                return std::nullopt;
            }
            return TakeLastLine();
        }
    }
}

std::optional<LineReader::LineBlock> LineReader::NextLines() {
    for (;;) {
        const char* const buffer = buffer_.get();
        if (searched_ < end_ &&
            std::memchr(buffer + searched_, '\n', end_ - searched_) != nullptr) {
            std::size_t lastLineFeed = end_ - 1;
            while (buffer[lastLineFeed] != '\n') {
                --lastLineFeed;
            }
            return HandOver(lastLineFeed + 1);
        }
        searched_ = end_;
        if (atEnd_ || readFailed_ || !ReadBlock()) {
            if (readFailed_ || lineStart_ == end_) {
                return std::nullopt;
            }
            return HandOver(end_);
        }
    }
}

LineReader::LineBlock LineReader::HandOver(std::size_t next) {
    // The bytes after `next` go to a new buffer of the same size at the same place, so that
    // the reads go on as if the lines had been taken one by one from this one.
    Memory fresh(static_cast<char*>(std::malloc(capacity_)));
    if (fresh == nullptr) {
        throw std::bad_alloc();
    }
    std::memcpy(fresh.get() + next, buffer_.get() + next, end_ - next + SpareBytes);
    LineBlock block{std::move(buffer_), lineStart_, next};
    buffer_ = std::move(fresh);
    lineStart_ = next;
    searched_ = next;
    return block;
}

std::string_view LineReader::TakeLastLine() {
    buffer_.get()[end_] = '\0';
    const std::string_view line(buffer_.get() + lineStart_, end_ - lineStart_);
    lineStart_ = end_;
    searched_ = end_;
    return line;
}

bool LineReader::ReadBlock() {
    if (capacity_ - end_ < blockSize_ + SpareBytes) {
        // Moves the unfinished line to the front, then grows if a block still does not fit.
        const std::size_t pending = end_ - lineStart_;
        if (lineStart_ > 0) {
            std::memmove(buffer_.get(), buffer_.get() + lineStart_, pending);
            searched_ -= lineStart_;
            end_ = pending;
            lineStart_ = 0;
        }
        if (capacity_ - end_ < blockSize_ + SpareBytes) {
            // Doubling keeps the copying linear in the length of a long line, and the memory
            // within about twice the longest line plus a block.
            const std::size_t capacity = std::max(2 * capacity_, end_ + blockSize_ + SpareBytes);
            auto* grown = static_cast<char*>(std::realloc(buffer_.get(), capacity));
            if (grown == nullptr) {
                throw std::bad_alloc();
            }
            (void)buffer_.release(); // realloc has taken the old block over
            buffer_.reset(grown);
            capacity_ = capacity;
        }
    }
    // Zeros after the bytes read, also where the read brings nothing more.
    std::memset(buffer_.get() + end_, 0, SpareBytes);
    const std::ptrdiff_t count = source_(buffer_.get() + end_, capacity_ - end_ - SpareBytes);
    if (count < 0) {
        readFailed_ = true;
        return false;
    }
    if (count == 0) {
        atEnd_ = true;
        return false;
    }
    end_ += static_cast<std::size_t>(count);
    std::memset(buffer_.get() + end_, 0, SpareBytes);
    return true;
}
