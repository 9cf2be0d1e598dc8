// An output stream buffered in whole lines.
#pragma once

#include <string>
#include <string_view>

// Collects lines for one file descriptor and writes them in large blocks. A block always
// ends at a line end, so two streams sent to the same file never cut into each other's
// lines.
class LineOutput {
public:
    // With `flushEveryLine` each line is written as soon as it ends (for a terminal).
    // `writtenBefore`, when given, is flushed before each line of this stream is written, so
    // that this stream's lines keep their place among its lines.
    LineOutput(int fileDescriptor, bool flushEveryLine, LineOutput* writtenBefore = nullptr);

    LineOutput(const LineOutput&) = delete;
    LineOutput& operator=(const LineOutput&) = delete;

    // Adds text to the current line.
    void Append(std::string_view text) { buffer_.append(text); }
    // Ends the current line.
    void EndLine();
    // Writes what is buffered. After a failed write everything later is dropped.
    void Flush();

    bool Failed() const { return writeError_ != 0; }
    // The errno of the failed write.
    int WriteError() const { return writeError_; }

private:
    static constexpr std::size_t BlockSize = std::size_t{64} << 10;

    int fileDescriptor_;
    bool flushEveryLine_;
    LineOutput* writtenBefore_;
    int writeError_ = 0;
    std::string buffer_;
};
