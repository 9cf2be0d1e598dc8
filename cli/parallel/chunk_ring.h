// A fixed number of chunks going round between the threads of a parallel batch, and who does
// what next. Every thread reads, evaluates and writes in turn: one reads at a time, any
// number evaluate, one writes at a time, taking the chunks in the order they were read. No
// thread waits for another that is not running, so N threads keep N processors busy.
#pragma once

#include "cli/parallel/chunk.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class ChunkRing {
public:
    ChunkRing(std::size_t chunkCount, bool errorsShareResults, int threads);

    enum class Task {
        Read,     // read the next chunks, then ReadDone
        Evaluate, // evaluate the chunk given, then Evaluated
        Finish,   // all read and taken, or stopped: the thread ends
    };
    // What the calling thread of the batch does next; waits while there is nothing to do.
    // Reads ahead while fewer than two chunks a thread wait: with one, a thread often found
    // none while another read, and waking it again took longer than the read.
    Task NextTask(Chunk*& chunk);

    // The reading thread: the next chunk to fill in, emptied, once one is free; nullptr once
    // stopped. Publish hands it on; true when the caller must now write (see Write).
    Chunk* NextToFill();
    bool Publish();
    // No more chunks will come.
    void Close();
    void ReadDone();

    // An evaluating thread: records the line count of a chunk of lines and gives the number
    // of its first line, once the chunks before it are counted.
    std::uint64_t FirstLine(const Chunk& chunk, std::uint64_t lineCount);
    // True when the caller must now write.
    bool Evaluated(const Chunk& chunk);

    // The thread told to write: the next chunk in the order of the input while it is ready,
    // else nullptr, after which some other thread writes on. Written frees it for the reader.
    Chunk* NextToWrite();
    void Written();

    // A thread of the batch about to start, or one that ended or never started: the batch
    // is over when none is left.
    void ThreadStarting();
    void ThreadEnded();

    // Every thread finishes from now on; no chunk is written any more.
    void Stop();
    bool Stopped();

    // The thread that started the batch: waits until every thread has finished, or until
    // the batch is stopped and none is left but one waiting for input, as on a terminal
    // (the single thread would not read on). True when every thread has finished.
    bool WaitUntilOver();

private:
    std::size_t SlotOf(std::uint64_t sequence) const {
        return static_cast<std::size_t>(sequence % chunks_.size());
    }
    Chunk& At(std::uint64_t sequence) { return *chunks_[SlotOf(sequence)]; }
    // With the lock held.
    bool TakeWriting();
    void NumberLines();

    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable chunkFreed_;
    std::condition_variable linesNumbered_;
    std::condition_variable over_;
    std::vector<std::unique_ptr<Chunk>> chunks_;
    // For each slot: whether its chunk may be written, and its line count once known.
    std::vector<char> ready_;
    std::vector<char> counted_;
    std::vector<std::uint64_t> lineCounts_;
    std::uint64_t published_ = 0;
    std::uint64_t taken_ = 0;
    std::uint64_t written_ = 0;
    // The chunks before this one have their first line; the next gets nextLine_.
    std::uint64_t numbered_ = 0;
    std::uint64_t nextLine_ = 1;
    std::size_t threads_;
    std::size_t running_ = 0;
    bool reading_ = false;
    bool writing_ = false;
    bool closed_ = false;
    bool stopped_ = false;
};
