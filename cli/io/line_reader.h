// Splits a byte stream into lines, reading it in large blocks.
#pragma once

#include "cli/io/line_breaks.h"

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class LineReader {
public:
    // Fills up to `size` bytes of `buffer` and returns the count, 0 at the end of the input
    // or a negative value on a read error. May return fewer bytes than asked for.
    using Source = std::function<std::ptrdiff_t(char* buffer, std::size_t size)>;

    // Reads of 32 KB are as fast as larger ones on one thread. When several threads share
    // the work, each read's block is handed over in a fresh allocation: at 128 KB the C
    // library gave each one new pages from the system, and the faults on them and the
    // results of the chunks outgrowing the cache made --format json --composition --jobs 2
    // take 9 % longer.
    static constexpr std::size_t DefaultBlockSize = std::size_t{32} << 10;

    // Bytes after the NUL that ends a line which may be read (not written) while the line is
    // valid, so that a line can be read in whole words.
    static constexpr std::size_t ReadableAfterLine = 32;

    explicit LineReader(Source source, std::size_t blockSize = DefaultBlockSize);

    // The next line without its line end (LF, or CR LF), or nothing at the end of the input
    // or after a read error. A NUL follows the line in memory, so data() is also a C string
    // that ends at the line's first NUL; NULs inside the line do not end the line. A last
    // line without LF counts; an empty input has no lines. Valid until the next call.
    std::optional<std::string_view> NextLine() {
        // The usual case inline: the line's place and length stay in registers.
        if (!lineBreaks_.Empty()) [[likely]] {
            return TakeFoundLine();
        }
        return SearchNextLine();
    }

    struct FreeMemory {
        void operator()(char* memory) const { std::free(memory); }
    };
    using Memory = std::unique_ptr<char, FreeMemory>;

    // Whole lines handed over with the memory that holds them: [begin, end) of `memory`. Each
    // line ends with LF but the last line of the input, which may have none; a spare byte
    // after `end` has room for a NUL.
    struct LineBlock {
        Memory memory;
        std::size_t begin;
        std::size_t end;
    };

    // Every line read and not handed out yet, or nothing at the end of the input or after a
    // read error. Reads exactly as NextLine does, so that the lines come in the same blocks
    // as the reads between calls of NextLine. Not to be mixed with NextLine.
    std::optional<LineBlock> NextLines();

    bool ReadFailed() const { return readFailed_; }

private:
    // Makes room for a block after the unread bytes and reads into it; false at the end of
    // the input or on an error.
    bool ReadBlock();
    std::string_view TakeFoundLine() {
        char* const buffer = buffer_.get();
        const LineBreaks::Line line = lineBreaks_.Take();
        const std::string_view text(buffer + lineStart_,
                                    static_cast<std::size_t>(line.end - buffer) - lineStart_);
        lineStart_ = static_cast<std::size_t>(line.next - buffer);
        return text;
    }
    // NextLine when no line found before is left: searches the bytes read, and reads more.
    std::optional<std::string_view> SearchNextLine();
    // The last line of the input, which has no LF.
    std::string_view TakeLastLine();
    LineBlock HandOver(std::size_t next);

    Source source_;
    std::size_t blockSize_;

    // Holds the line being assembled and what has been read after it, then SpareBytes: the
    // NUL after the last line and ReadableAfterLine zeros. Grown with realloc, which can move
    // a large block without copying it.
    static constexpr std::size_t SpareBytes = 1 + ReadableAfterLine;
    Memory buffer_;
    std::size_t capacity_ = 0;
    std::size_t lineStart_ = 0; // first byte of the next line
    // Bytes from lineStart_ up to here hold no LF but those of the lines in lineBreaks_.
    std::size_t searched_ = 0;
    std::size_t end_ = 0; // end of the bytes read
    bool atEnd_ = false;
    bool readFailed_ = false;
    LineBreaks lineBreaks_;
};
