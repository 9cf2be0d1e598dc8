// Thin wrappers over the file descriptors of the standard streams (POSIX, or the C runtime on
// Windows). The command reads and writes raw bytes in large blocks, bypassing stdio.
#pragma once

#include <cstddef>

inline constexpr int StandardInput = 0;
inline constexpr int StandardOutput = 1;
inline constexpr int StandardError = 2;

// Reads what is available, up to `size` bytes, waiting only until some data is there.
// Returns the byte count, 0 at the end of input, or -1 with errno set.
std::ptrdiff_t ReadSome(int fileDescriptor, char* buffer, std::size_t size);

// Writes all bytes; false with errno set when the stream refuses them.
bool WriteAll(int fileDescriptor, const char* data, std::size_t size);

// Opens the file at `path` for reading in binary; a file descriptor, or -1 with errno set.
int OpenForReading(const char* path);
void CloseFile(int fileDescriptor);

bool IsTerminal(int fileDescriptor);

// True when both descriptors lead to the same file, pipe or terminal (as with 2>&1).
bool IsSameFile(int first, int second);

// Keeps Windows from translating CRLF and stopping at Ctrl-Z; nothing to do elsewhere.
void UseBinaryStandardStreams();
