/*
 * Reads, writes, opens and examines file descriptors through the Windows or POSIX calls chosen at
 * compile time. Transfers are cut into capped requests and repeated after an interruption by a
 * signal; other failures return at once, leaving errno for the caller. No state is kept between
 * calls.
 */
#include "cli/io/platform_io.h"

#include <algorithm>
#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Caps a single request well below the limits of read() and write() on every system.
constexpr std::size_t MaxTransfer = std::size_t{1} << 30;

} // namespace

std::ptrdiff_t ReadSome(int fileDescriptor, char* buffer, std::size_t size) {
    // The cap only makes a read shorter, which callers must expect anyway, and keeps the size
    // within the unsigned and int of the Windows call.
    size = std::min(size, MaxTransfer);
    for (;;) {
#ifdef _WIN32
        const int count = _read(fileDescriptor, buffer, static_cast<unsigned>(size));
#else
        const ssize_t count = read(fileDescriptor, buffer, size);
#endif
        // errno is looked at only after a failure, as a successful call does not reset it.
        if (count >= 0 || errno != EINTR) {
            return static_cast<std::ptrdiff_t>(count);
        }
    }
}

bool WriteAll(int fileDescriptor, const char* data, std::size_t size) {
    while (size > 0) {
        const std::size_t request = std::min(size, MaxTransfer);
#ifdef _WIN32
        const int count = _write(fileDescriptor, data, static_cast<unsigned>(request));
#else
        const ssize_t count = write(fileDescriptor, data, request);
#endif
        if (count < 0) {
            // An interrupted call has written nothing, so repeating the same request duplicates no
            // bytes.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A pipe may take part of a request: if 4 of 10 bytes went out, the next round starts 4
        // bytes further and asks for 6.
        data += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

int OpenForReading(const char* path) {
#ifdef _WIN32
    return _open(path, _O_RDONLY | _O_BINARY);
#else
    return open(path, O_RDONLY);
#endif
}

void CloseFile(int fileDescriptor) {
#ifdef _WIN32
    _close(fileDescriptor);
#else
    close(fileDescriptor);
#endif
}

bool IsTerminal(int fileDescriptor) {
#ifdef _WIN32
    return _isatty(fileDescriptor) != 0;
#else
    return isatty(fileDescriptor) != 0;
#endif
}

bool IsSameFile(int first, int second) {
#ifdef _WIN32
    // Without a cheap test, treat the streams as separate: only their order across
    // streams can then differ, never the lines themselves.
    (void)first;
    (void)second;
    return false;
#else
    struct stat firstStatus {};
    struct stat secondStatus {};
    if (fstat(first, &firstStatus) != 0 || fstat(second, &secondStatus) != 0) {
        return false;
    }
    // Inode numbers are unique only within one device, so both must match.
    return firstStatus.st_dev == secondStatus.st_dev && firstStatus.st_ino == secondStatus.st_ino;
#endif
}

void UseBinaryStandardStreams() {
#ifdef _WIN32
    _setmode(StandardInput, _O_BINARY);
    _setmode(StandardOutput, _O_BINARY);
    _setmode(StandardError, _O_BINARY);
#endif
}
