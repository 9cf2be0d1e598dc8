// A fixed number of chunks going round from the reading thread to the evaluating threads to
// the writing thread, which takes them in the order they were read.
#pragma once

#include "cli/chunk.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class ChunkRing {
public:
    ChunkRing(std::size_t chunkCount, bool errorsShareResults);

    // The reader: the next chunk to fill in, emptied, once one is free; nullptr once stopped.
    // Publish hands it on.
    Chunk* NextToFill();
    void Publish();
    // The reader: no more chunks will come.
    void Close();
    bool Closed();

    // An evaluating thread: the oldest chunk published and not taken yet; nullptr when none
    // will come any more. Evaluated hands it on.
    Chunk* NextToEvaluate();
    void Evaluated(const Chunk& chunk);

    // The writer: the next chunk in the order of the input once it is evaluated; nullptr
    // after the last. Written frees it for the reader.
    Chunk* NextToWrite();
    void Written();

    // Every thread gets nullptr from now on.
    void Stop();
    bool Stopped();

private:
    std::size_t SlotOf(std::uint64_t sequence) const {
        return static_cast<std::size_t>(sequence % chunks_.size());
    }
    Chunk& At(std::uint64_t sequence) { return *chunks_[SlotOf(sequence)]; }

    std::mutex mutex_;
    std::condition_variable chunkFreed_;
    std::condition_variable chunkPublished_;
    std::condition_variable chunkEvaluated_;
    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<char> evaluated_;
    std::uint64_t published_ = 0;
    std::uint64_t taken_ = 0;
    std::uint64_t written_ = 0;
    bool closed_ = false;
    bool stopped_ = false;
};
