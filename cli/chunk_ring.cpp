/*
 * Passes chunks between threads by counting them: published_, taken_ and written_ only grow, and a
 * chunk's slot is its number modulo the ring's size. The mutex guards the counters and flags, not
 * the chunks' contents, which pass from one thread to the next. NextToFill and NextToWrite claim
 * nothing, so the ring needs a single reader and a single writer, while several threads may
 * evaluate.
 */
#include "cli/chunk_ring.h"

ChunkRing::ChunkRing(std::size_t chunkCount, bool errorsShareResults) : evaluated_(chunkCount, 0) {
    for (std::size_t index = 0; index < chunkCount; ++index) {
        chunks_.push_back(std::make_unique<Chunk>(errorsShareResults));
    }
}

Chunk* ChunkRing::NextToFill() {
    std::unique_lock lock(mutex_);
    // With 4 chunks, published_ 6 and written_ 2, all are in use; once written_ is 3, chunk 6 goes
    // into slot 2.
    chunkFreed_.wait(lock, [&] { return stopped_ || published_ - written_ < chunks_.size(); });
    if (stopped_) {
        return nullptr;
    }
    Chunk& chunk = At(published_);
    lock.unlock();
    chunk.Reset();
    return &chunk;
}

void ChunkRing::Publish() {
    {
        const std::lock_guard lock(mutex_);
        At(published_).sequence = published_;
        // The flag may still be 1 from the slot's last round, which would let the writer take the
        // chunk before it is evaluated.
        evaluated_[SlotOf(published_)] = 0;
        ++published_;
    }
    chunkPublished_.notify_one();
}

void ChunkRing::Close() {
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
    }
    chunkPublished_.notify_all();
    chunkEvaluated_.notify_all();
}

bool ChunkRing::Closed() {
    const std::lock_guard lock(mutex_);
    return closed_;
}

Chunk* ChunkRing::NextToEvaluate() {
    std::unique_lock lock(mutex_);
    chunkPublished_.wait(lock, [&] { return stopped_ || closed_ || taken_ < published_; });
    // After Close the chunks left are still handed out; after Stop they are not.
    if (stopped_ || taken_ == published_) {
        return nullptr;
    }
    return &At(taken_++);
}

void ChunkRing::Evaluated(const Chunk& chunk) {
    bool writerWaits = false;
    {
        const std::lock_guard lock(mutex_);
        evaluated_[SlotOf(chunk.sequence)] = 1;
        // Chunks may finish in any order. If written_ is 5 and chunk 6 finishes first, nobody is
        // woken; the writer finds its flag set after writing 5.
        writerWaits = chunk.sequence == written_;
    }
    if (writerWaits) {
        chunkEvaluated_.notify_one();
    }
}

Chunk* ChunkRing::NextToWrite() {
    std::unique_lock lock(mutex_);
    chunkEvaluated_.wait(lock, [&] {
        return stopped_ || (closed_ && written_ == published_) ||
               (written_ < published_ && evaluated_[SlotOf(written_)] != 0);
    });
    if (stopped_ || written_ == published_) {
        return nullptr;
    }
    return &At(written_);
}

void ChunkRing::Written() {
    {
        const std::lock_guard lock(mutex_);
        ++written_;
    }
    chunkFreed_.notify_one();
}

void ChunkRing::Stop() {
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    chunkFreed_.notify_all();
    chunkPublished_.notify_all();
    chunkEvaluated_.notify_all();
}

bool ChunkRing::Stopped() {
    const std::lock_guard lock(mutex_);
    return stopped_;
}
