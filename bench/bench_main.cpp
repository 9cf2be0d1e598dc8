// Runs the benchmarks, then prints the median rates and the figures that matter: the
// throughput of zephrane-cli as a share of a cat-like loop's on the same lines (the headline),
// and the evaluator's as a share of a checksum loop's.
#include "bench/benchmark_corpus.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// The console output as usual, plus the rates of each benchmark kept for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that output sent to a file stays plain text.
    SummaryReporter() : ConsoleReporter(isatty(fileno(stdout)) != 0 ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            Rates& rates = rates_[run.run_name.function_name];
            Keep(run, "bytes_per_second", rates.bytesPerSecond);
            Keep(run, "items_per_second", rates.itemsPerSecond);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // One line per benchmark: the median rate over repetitions, then the ratios that matter.
    void PrintSummary() const {
        std::printf("\n%-22s %14s %12s %10s\n", "median", "items/s", "ns/item", "MB/s");
        for (const auto& [name, rates] : rates_) {
            const double items = Median(name, &Rates::itemsPerSecond);
            const double bytes = Median(name, &Rates::bytesPerSecond);
            std::printf("%-22s %14.0f %12.2f %10.1f\n", name.c_str(), items,
                        items > 0 ? 1e9 / items : 0.0, bytes / 1e6);
        }
        PrintRatio("zephrane-cli / cat-like loop", "CliPipeline", "CatLikeLoop");
        PrintRatio("zephrane-cli --raw / cat-like loop", "CliPipelineRaw", "CatLikeLoop");
        PrintRatio("evaluation / checksum loop", "EvaluateCorpus", "ChecksumCorpus");
        PrintRatio("quick reading / evaluation", "WeighUsualCorpus", "EvaluateCorpus");
        PrintRatio("zephrane-cli --jobs 2 / --jobs 1", "CliPipelineJobs/Plain2",
                   "CliPipelineJobs/Plain1");
        PrintRatio("zephrane-cli --format json --composition --jobs 2 / --jobs 1",
                   "CliPipelineJobs/JsonComposition2", "CliPipelineJobs/JsonComposition1");
    }

private:
    struct Rates {
        std::vector<double> bytesPerSecond;
        std::vector<double> itemsPerSecond;
    };

    static void Keep(const Run& run, const char* counter, std::vector<double>& values) {
        const auto found = run.counters.find(counter);
        if (found != run.counters.end()) {
            values.push_back(found->second.value);
        }
    }

    // The median over repetitions (--benchmark_repetitions), 0 when the benchmark did not run.
    double Median(const std::string& name, std::vector<double> Rates::*member) const {
        const auto found = rates_.find(name);
        if (found == rates_.end() || (found->second.*member).empty()) {
            return 0.0;
        }
        std::vector<double> values = found->second.*member;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

    // Throughput of `name` as a share of that of `limit`, on the same bytes.
    void PrintRatio(const char* title, const std::string& name, const std::string& limit) const {
        const double rate = Median(name, &Rates::bytesPerSecond);
        const double limitRate = Median(limit, &Rates::bytesPerSecond);
        if (rate > 0 && limitRate > 0) {
            std::printf("%s: %.4f\n", title, rate / limitRate);
        }
    }

    std::map<std::string, Rates> rates_;
};

} // namespace

int main(int argc, char** argv) {
    // "--corpus-lines N" prints the corpus N times, one formula a line, as input for
    // measuring the zephrane-cli executable itself (tools/cli-throughput --input).
    if (argc == 3 && std::string_view(argv[1]) == "--corpus-lines") {
        const std::string lines = CorpusLines(BenchmarkCorpus());
        for (int copy = std::atoi(argv[2]); copy > 0; --copy) {
            std::fwrite(lines.data(), 1, lines.size(), stdout);
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
