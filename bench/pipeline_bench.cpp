// zephrane-cli's whole pipeline on the corpus, one formula a line, against the limits of any
// line-by-line filter: reading plus writing the same bytes (a cat-like loop) and finding the
// line ends with memchr. Both the pipeline and the cat-like loop read a file through standard
// input and write to /dev/null through standard output, in the same process.
#include "bench/benchmark_corpus.h"
#include "cli/batch_run.h"
#include "cli/io/platform_io.h"
#include "cli/options.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The corpus as lines in a file that lives as long as the run.
const std::string& CorpusFile() {
    // Plain static storage, so that it is still there when the file is removed at exit.
    static char name[] = "/tmp/zephrane-bench-XXXXXX";
    static const std::string path = [] {
        const int descriptor = mkstemp(name);
        const std::string lines = CorpusLines(BenchmarkCorpus());
        if (descriptor < 0 || !WriteAll(descriptor, lines.data(), lines.size())) {
            std::perror("corpus file");
            std::exit(1);
        }
        close(descriptor);
        std::atexit([] { unlink(name); });
        return std::string(name);
    }();
    return path;
}

// Puts the corpus file on standard input and /dev/null on standard output for one
// iteration, and gives the benchmark's own output back afterwards.
class RedirectedStreams {
public:
    RedirectedStreams() : savedOutput_(dup(StandardOutput)) {
        std::fflush(stdout);
        Replace(StandardInput, CorpusFile().c_str(), O_RDONLY);
        Replace(StandardOutput, "/dev/null", O_WRONLY);
    }
    ~RedirectedStreams() {
        dup2(savedOutput_, StandardOutput);
        close(savedOutput_);
    }
    RedirectedStreams(const RedirectedStreams&) = delete;
    RedirectedStreams& operator=(const RedirectedStreams&) = delete;

    // Starts standard input again from the first line.
    static void Rewind() { lseek(StandardInput, 0, SEEK_SET); }

private:
    static void Replace(int standard, const char* path, int mode) {
        const int descriptor = open(path, mode);
        if (descriptor < 0 || dup2(descriptor, standard) < 0) {
            std::perror(path);
            std::exit(1);
        }
        close(descriptor);
    }

    int savedOutput_;
};

// zephrane-cli with `arguments` on `jobs` threads.
void RunCli(benchmark::State& state, std::vector<const char*> arguments, const char* jobs = "1") {
    const FormulaCorpus& corpus = BenchmarkCorpus();
    arguments.insert(arguments.begin(), {"zephrane-cli", "--jobs", jobs});
    const CommandLine commandLine =
        ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
    RedirectedStreams streams;
    for (auto _ : state) {
        RedirectedStreams::Rewind();
        if (RunBatch(commandLine, '.') != ExitAllRead) {
            state.SkipWithError("zephrane-cli did not read every formula");
            break;
        }
    }
    CountCorpus(state, corpus);
}

void CliPipeline(benchmark::State& state) {
    RunCli(state, {});
}
BENCHMARK(CliPipeline);

void CliPipelineRaw(benchmark::State& state) {
    RunCli(state, {"--raw"});
}
BENCHMARK(CliPipelineRaw);

// The formats for programs and the composition.
void CliPipelineMode(benchmark::State& state, std::vector<const char*> arguments) {
    RunCli(state, std::move(arguments));
}
BENCHMARK_CAPTURE(CliPipelineMode, Composition, {"--composition"});
BENCHMARK_CAPTURE(CliPipelineMode, Tsv, {"--format", "tsv"});
BENCHMARK_CAPTURE(CliPipelineMode, TsvComposition, {"--format", "tsv", "--composition"});
BENCHMARK_CAPTURE(CliPipelineMode, Json, {"--format", "json"});
BENCHMARK_CAPTURE(CliPipelineMode, JsonComposition, {"--format", "json", "--composition"});

// The batch shared out over two threads against one, timed by the wall clock: the CPU time
// of this thread, which only waits for the others, would say nothing.
void CliPipelineJobs(benchmark::State& state, const char* jobs,
                     std::vector<const char*> arguments) {
    RunCli(state, std::move(arguments), jobs);
}
BENCHMARK_CAPTURE(CliPipelineJobs, Plain1, "1", {})->UseRealTime();
BENCHMARK_CAPTURE(CliPipelineJobs, Plain2, "2", {})->UseRealTime();
BENCHMARK_CAPTURE(CliPipelineJobs, JsonComposition1, "1", {"--format", "json", "--composition"})
    ->UseRealTime();
BENCHMARK_CAPTURE(CliPipelineJobs, JsonComposition2, "2", {"--format", "json", "--composition"})
    ->UseRealTime();

// Copies standard input to standard output in the blocks zephrane-cli reads.
void CatLikeLoop(benchmark::State& state) {
    const FormulaCorpus& corpus = BenchmarkCorpus();
    std::vector<char> block(std::size_t{128} << 10);
    RedirectedStreams streams;
    for (auto _ : state) {
        RedirectedStreams::Rewind();
        for (;;) {
            const std::ptrdiff_t count = ReadSome(StandardInput, block.data(), block.size());
            if (count <= 0) {
                break;
            }
            WriteAll(StandardOutput, block.data(), static_cast<std::size_t>(count));
        }
    }
    CountCorpus(state, corpus);
}
BENCHMARK(CatLikeLoop);

// Finds every line of the corpus in memory, as a line reader must at least do.
void MemchrLineSplit(benchmark::State& state) {
    const FormulaCorpus& corpus = BenchmarkCorpus();
    const std::string lines = CorpusLines(corpus);
    for (auto _ : state) {
        const char* cursor = lines.data();
        const char* const end = cursor + lines.size();
        std::size_t count = 0;
        while (const void* lineFeed =
                   std::memchr(cursor, '\n', static_cast<std::size_t>(end - cursor))) {
            cursor = static_cast<const char*>(lineFeed) + 1;
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
    CountCorpus(state, corpus);
}
BENCHMARK(MemchrLineSplit);

} // namespace
