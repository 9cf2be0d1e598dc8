// The size of zephrane-cli's reads.
#pragma once

#include <cstddef>

// The bytes a read asks for (LineReader's block size), which are also the most a chunk of
// lines shared out between threads holds unless a line is longer: LineReader's default,
// or ZEPHRANE_CLI_BLOCK_SIZE. That variable is for tests, which set it small so that
// reads and chunks end everywhere.
std::size_t ReadBlockSize();
