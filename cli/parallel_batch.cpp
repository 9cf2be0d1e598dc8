#include "cli/parallel_batch.h"

#include "cli/block_size.h"
#include "cli/chunk_evaluation.h"
#include "cli/chunk_reader.h"
#include "cli/chunk_replay.h"
#include "cli/chunk_ring.h"
#include "cli/formula_reporter.h"
#include "cli/input_trouble.h"
#include "cli/standard_outputs.h"

#include <memory>
#include <thread>
#include <vector>

namespace {

// Chunks in the ring for each evaluating thread: one being evaluated, the others read
// ahead or waiting to be written.
constexpr std::size_t ChunksPerThread = 4;

// The threads of a batch, stopped and gone when it ends however it ends.
class BatchThreads {
public:
    BatchThreads(const CommandLine& commandLine, char decimalSymbol, int jobs,
                 std::shared_ptr<ChunkRing> ring)
        : ring_(std::move(ring)) {
        // The reader keeps the ring and its own copy of the command line: it may outlive the
        // batch (see the destructor).
        reader_ = std::thread([ring = ring_, commandLine, chunkSize = ReadBlockSize()] {
            ReadInputs(commandLine, *ring, chunkSize);
        });
        for (int index = 0; index < jobs; ++index) {
            evaluators_.emplace_back(
                [&, decimalSymbol] { EvaluateChunks(*ring_, commandLine, decimalSymbol); });
        }
    }
    BatchThreads(const BatchThreads&) = delete;
    BatchThreads& operator=(const BatchThreads&) = delete;

    ~BatchThreads() {
        const bool allRead = ring_->Closed();
        ring_->Stop();
        for (std::thread& evaluator : evaluators_) {
            evaluator.join();
        }
        if (allRead) {
            reader_.join();
        } else {
            // Stopped early (standard output failed): the reader may wait for input that
            // never comes, as on a terminal. The single thread would not read on; the
            // process ends without waiting for it.
            reader_.detach();
        }
    }

private:
    std::shared_ptr<ChunkRing> ring_;
    std::thread reader_;
    std::vector<std::thread> evaluators_;
};

} // namespace

ExitStatus RunBatchInParallel(const CommandLine& commandLine, char decimalSymbol, int jobs) {
    StandardOutputs outputs;
    FormulaReporter(commandLine, decimalSymbol, outputs).Start();
    ChunkReplay replay(outputs);
    {
        auto ring = std::make_shared<ChunkRing>(ChunksPerThread * static_cast<std::size_t>(jobs),
                                                outputs.ErrorsShareResults());
        const BatchThreads threads(commandLine, decimalSymbol, jobs, ring);
        while (Chunk* const chunk = ring->NextToWrite()) {
            const bool goOn = replay.Replay(*chunk);
            ring->Written();
            if (!goOn) {
                break;
            }
        }
    }
    return FinishBatch(outputs, replay.InputTrouble(), replay.AnyFormulaFailed());
}
