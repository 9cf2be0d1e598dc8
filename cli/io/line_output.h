// An output stream buffered in whole lines.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

// Collects lines for one file descriptor and writes them in large blocks. A block always
// ends at a line end, so two streams sent to the same file never cut into each other's
// lines.
class LineOutput {
public:
    // With `flushEveryLine` each line is written as soon as it ends (for a terminal).
    LineOutput(int fileDescriptor, bool flushEveryLine);

    // Collects the lines in memory and never writes them: see Text().
    struct InMemory {};
    explicit LineOutput(InMemory);

    LineOutput(const LineOutput&) = delete;
    LineOutput& operator=(const LineOutput&) = delete;

    // Adds text to the current line.
    void Append(std::string_view text) {
        char* const room = Reserve(text.size());
        if (!text.empty()) {
            std::memcpy(room, text.data(), text.size());
            size_ += text.size();
        }
    }
    // Room for up to `length` more characters of the current line, to be written in place
    // and then kept with Commit. Valid until the next call.
    char* Reserve(std::size_t length) {
        if (capacity_ - size_ < length + 1) {
            Grow(length + 1);
        }
        return buffer_.get() + size_;
    }
    // Keeps what was written from Reserve's pointer up to `end`.
    void Commit(const char* end) { size_ = static_cast<std::size_t>(end - buffer_.get()); }
    // Ends the current line.
    void EndLine() {
        *Reserve(1) = '\n';
        ++size_;
        if (size_ >= flushThreshold_) {
            Flush();
        }
    }
    // Adds text made of whole lines, and writes it when ending its last line would.
    void AppendLines(std::string_view lines);
    // Writes what is buffered. After a failed write everything later is dropped.
    void Flush();

    bool Failed() const { return writeError_ != 0; }
    // The errno of the failed write.
    int WriteError() const { return writeError_; }

    // A line end writes the buffer once it holds at least this many bytes.
    std::size_t FlushThreshold() const { return flushThreshold_; }
    // The bytes buffered, not written yet; all of them for an output in memory.
    std::string_view Text() const { return {buffer_.get(), size_}; }
    // Forgets the buffered bytes without writing them.
    void Clear() { size_ = 0; }

private:
    static constexpr std::size_t BlockSize = std::size_t{64} << 10;

    // Makes room for `length` more bytes, keeping those buffered.
    void Grow(std::size_t length);

    int fileDescriptor_;
    std::size_t flushThreshold_;
    int writeError_ = 0;
    // Lines not written yet: size_ bytes of capacity_.
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
