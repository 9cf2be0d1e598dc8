#include "cli/parallel/parallel_batch.h"

#include "cli/formula_reporter.h"
#include "cli/io/block_size.h"
#include "cli/io/standard_outputs.h"
#include "cli/parallel/chunk_evaluation.h"
#include "cli/parallel/chunk_reader.h"
#include "cli/parallel/chunk_ring.h"
#include "cli/parallel/chunk_writer.h"
#include "cli/source_failures.h"

#include <exception>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>
#include <thread>
#include <vector>

namespace {

// Each read takes a fresh block, which a thread other than the reader often frees. glibc
// would give such memory back to the system every few reads and take it again, each time
// with page faults and, with several threads, a flush of every processor's address cache:
// 2 to 5 % of the processor time of a batch. The memory in flight is bounded by the ring,
// so what is kept is too.
void KeepFreedMemory() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

// Chunks in the ring for each thread: one being evaluated, the others read ahead, read
// points, or waiting to be written.
constexpr std::size_t ChunksPerThread = 6;

// Everything the threads of a batch share. A thread left waiting for input when the batch
// stops early keeps it alive (see BatchThreads).
class SharedBatch {
public:
    SharedBatch(const CommandLine& commandLine, char decimalSymbol, int jobs)
        : commandLine_(commandLine), decimalSymbol_(decimalSymbol),
          ring_(ChunksPerThread * static_cast<std::size_t>(jobs), outputs_.ErrorsShareResults(),
                jobs),
          reader_(commandLine_, ring_, ReadBlockSize(), [this] { Write(); }) {
        FormulaReporter(commandLine_, decimalSymbol_, outputs_).Start();
    }

    // The loop of each thread.
    void Work() {
        Chunk* chunk = nullptr;
        for (;;) {
            switch (ring_.NextTask(chunk)) {
            case ChunkRing::Task::Read:
                reader_.ReadMore();
                ring_.ReadDone();
                break;
            case ChunkRing::Task::Evaluate:
                EvaluateChunk(*chunk, ring_, commandLine_, decimalSymbol_);
                if (ring_.Evaluated(*chunk)) {
                    Write();
                }
                break;
            case ChunkRing::Task::Finish:
                return;
            }
        }
    }

    ChunkRing& Ring() { return ring_; }

    // Once the batch is over.
    ExitStatus Finish() {
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        return FinishBatch(outputs_, replay_.InputTrouble(), replay_.AnyFormulaFailed());
    }

private:
    // Writes the chunks ready in order, until the next is not.
    void Write() {
        while (Chunk* const chunk = ring_.NextToWrite()) {
            bool goOn = false;
            try {
                goOn = replay_.Replay(*chunk);
            } catch (...) {
                failure_ = std::current_exception();
            }
            if (!goOn) {
                ring_.Stop();
            } else {
                ring_.Written();
            }
        }
    }

    const CommandLine commandLine_;
    const char decimalSymbol_;
    StandardOutputs outputs_;
    ChunkReplay replay_{outputs_};
    std::exception_ptr failure_;
    ChunkRing ring_;
    ChunkReader reader_;
};

// The threads of a batch, stopped and gone when it ends however it ends.
class BatchThreads {
public:
    BatchThreads(const std::shared_ptr<SharedBatch>& batch, int jobs) : batch_(batch) {
        for (int index = 0; index < jobs; ++index) {
            batch->Ring().ThreadStarting();
            try {
                threads_.emplace_back([batch] { batch->Work(); });
            } catch (...) {
                batch->Ring().ThreadEnded();
                batch->Ring().Stop();
                Stop();
                throw;
            }
        }
    }
    BatchThreads(const BatchThreads&) = delete;
    BatchThreads& operator=(const BatchThreads&) = delete;

    ~BatchThreads() { Stop(); }

private:
    void Stop() {
        // Once the batch has stopped early (standard output failed), a thread may wait for
        // input that never comes, as on a terminal. The single thread would not read on: the
        // process ends without waiting for it.
        const bool allOver = batch_->Ring().WaitUntilOver();
        for (std::thread& thread : threads_) {
            if (allOver) {
                thread.join();
            } else {
                thread.detach();
            }
        }
        threads_.clear();
    }

    std::shared_ptr<SharedBatch> batch_;
    std::vector<std::thread> threads_;
};

} // namespace

ExitStatus RunBatchInParallel(const CommandLine& commandLine, char decimalSymbol, int jobs) {
    KeepFreedMemory();
    const auto batch = std::make_shared<SharedBatch>(commandLine, decimalSymbol, jobs);
    { const BatchThreads threads(batch, jobs); }
    return batch->Finish();
}
