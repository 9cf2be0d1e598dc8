/*
 * Moves the chunks through filling, evaluation and writing with counters that only grow; a
 * sequence number modulo the chunk count gives the slot. One mutex guards the counters and flags,
 * while a chunk's contents are mostly used outside it by the one thread whose turn it is. The
 * reader repeats NextToFill and Publish, then calls ReadDone; an evaluating thread calls FirstLine
 * for lines, then Evaluated. A true from Publish or Evaluated obliges the caller to repeat
 * NextToWrite and Written until nullptr comes back.
 */
#include "cli/parallel/chunk_ring.h"

#include <algorithm>

namespace {

// A read point and the chunks of one read of up to twice the block size, as a read usually
// is: a read starts only when they fit, so that the reading thread need not wait.
constexpr std::size_t SlotsForARead = 4;

} // namespace

ChunkRing::ChunkRing(std::size_t chunkCount, bool errorsShareResults, int threads)
    : ready_(chunkCount, 0), counted_(chunkCount, 0), lineCounts_(chunkCount, 0),
      threads_(static_cast<std::size_t>(threads)) {
    for (std::size_t index = 0; index < chunkCount; ++index) {
        chunks_.push_back(std::make_unique<Chunk>(errorsShareResults));
    }
}

ChunkRing::Task ChunkRing::NextTask(Chunk*& chunk) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopped_) {
            break;
        }
        // A read point is written as soon as it is published, maybe before it is taken.
        taken_ = std::max(taken_, written_);
        // With 12 chunks, 8 published but unwritten leave room for a read (8 + 4 <= 12), 9 do not.
        // The minimum lets a ring of fewer than four chunks read once it is empty.
        const bool roomToRead =
            !closed_ && !reading_ &&
            published_ - written_ + std::min(SlotsForARead, chunks_.size()) <= chunks_.size();
        if (roomToRead && published_ - taken_ < 2 * threads_) {
            reading_ = true;
            return Task::Read;
        }
        if (taken_ < published_) {
            // taken_ is not behind written_ here, so this slot cannot have been refilled with a
            // later chunk.
            Chunk& next = At(taken_++);
            if (next.kind == Chunk::Kind::Lines || next.kind == Chunk::Kind::Argument) {
                chunk = &next;
                return Task::Evaluate;
            }
            continue; // ready since it was published
        }
        if (closed_ && !reading_) {
            break;
        }
        work_.wait(lock);
    }
    // ThreadEnded locks the same mutex, which is not recursive.
    lock.unlock();
    ThreadEnded();
    return Task::Finish;
}

void ChunkRing::ThreadStarting() {
    const std::lock_guard lock(mutex_);
    // Counted before the thread exists, so that WaitUntilOver cannot take a batch whose threads
    // have yet to run for a finished one.
    ++running_;
}

void ChunkRing::ThreadEnded() {
    {
        const std::lock_guard lock(mutex_);
        --running_;
    }
    over_.notify_all();
}

Chunk* ChunkRing::NextToFill() {
    std::unique_lock lock(mutex_);
    chunkFreed_.wait(lock, [&] { return stopped_ || published_ - written_ < chunks_.size(); });
    if (stopped_) {
        return nullptr;
    }
    Chunk& chunk = At(published_);
    lock.unlock();
    // Needs no lock: until Publish raises published_, no other thread is given this slot.
    chunk.Reset();
    return &chunk;
}

bool ChunkRing::Publish() {
    bool write = false;
    {
        const std::lock_guard lock(mutex_);
        Chunk& chunk = At(published_);
        const std::size_t slot = SlotOf(published_);
        chunk.sequence = published_;
        const bool evaluated =
            chunk.kind == Chunk::Kind::Lines || chunk.kind == Chunk::Kind::Argument;
        ready_[slot] = evaluated ? 0 : 1;
        counted_[slot] = chunk.kind == Chunk::Kind::Lines ? 0 : 1;
        lineCounts_[slot] = 0;
        ++published_;
        NumberLines();
        write = TakeWriting();
    }
    work_.notify_one();
    return write;
}

void ChunkRing::Close() {
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
    }
    work_.notify_all();
}

void ChunkRing::ReadDone() {
    bool stopped = false;
    bool closed = false;
    {
        const std::lock_guard lock(mutex_);
        reading_ = false;
        stopped = stopped_;
        closed = closed_;
    }
    // Once all is read, every thread waiting finishes.
    if (closed || stopped) {
        work_.notify_all();
    } else {
        work_.notify_one();
    }
    if (stopped) {
        over_.notify_all();
    }
}

std::uint64_t ChunkRing::FirstLine(const Chunk& chunk, std::uint64_t lineCount) {
    std::unique_lock lock(mutex_);
    const std::size_t slot = SlotOf(chunk.sequence);
    lineCounts_[slot] = lineCount;
    counted_[slot] = 1;
    NumberLines();
    // Earlier chunks were taken earlier and are counted before they are evaluated, so this waits
    // for counting only. After a stop the number may not be set, but then nothing more is written.
    linesNumbered_.wait(lock, [&] { return stopped_ || numbered_ > chunk.sequence; });
    return chunk.firstLine;
}

void ChunkRing::NumberLines() {
    const std::uint64_t before = numbered_;
    for (; numbered_ < published_ && counted_[SlotOf(numbered_)] != 0; ++numbered_) {
        Chunk& chunk = At(numbered_);
        if (chunk.startsSource) {
            nextLine_ = 1;
        }
        chunk.firstLine = nextLine_;
        nextLine_ += lineCounts_[SlotOf(numbered_)];
    }
    if (numbered_ != before) {
        linesNumbered_.notify_all();
    }
}

bool ChunkRing::Evaluated(const Chunk& chunk) {
    const std::lock_guard lock(mutex_);
    ready_[SlotOf(chunk.sequence)] = 1;
    return TakeWriting();
}

bool ChunkRing::TakeWriting() {
    if (stopped_ || writing_ || written_ == published_ || ready_[SlotOf(written_)] == 0) {
        return false;
    }
    writing_ = true;
    return true;
}

Chunk* ChunkRing::NextToWrite() {
    const std::lock_guard lock(mutex_);
    if (stopped_ || written_ == published_ || ready_[SlotOf(written_)] == 0) {
        // Cleared under the same lock as the test, so a thread that makes the chunk ready later
        // finds writing_ false and takes over; no ready chunk is left behind.
        writing_ = false;
        if (stopped_) {
            over_.notify_all();
        }
        return nullptr;
    }
    return &At(written_);
}

void ChunkRing::Written() {
    {
        const std::lock_guard lock(mutex_);
        ++written_;
    }
    // One is enough, as only the reading thread waits for a free chunk.
    chunkFreed_.notify_one();
    work_.notify_one();
}

void ChunkRing::Stop() {
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    work_.notify_all();
    chunkFreed_.notify_all();
    linesNumbered_.notify_all();
    over_.notify_all();
}

bool ChunkRing::Stopped() {
    const std::lock_guard lock(mutex_);
    return stopped_;
}

bool ChunkRing::WaitUntilOver() {
    std::unique_lock lock(mutex_);
    over_.wait(lock, [&] {
        // After a stop, a last thread that is reading may be stuck in its read and is not waited
        // for. It may also be writing, from within its own Publish, hence the test of writing_.
        return running_ == 0 || (stopped_ && !writing_ && running_ == (reading_ ? 1U : 0U));
    });
    return running_ == 0;
}
