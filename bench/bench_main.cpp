// Runs the benchmarks, then prints the figure that matters: evaluation throughput as a share
// of the checksum loop's throughput on the same bytes.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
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

    void PrintSummary() const {
        const double evaluation = Median("EvaluateCorpus", &Rates::bytesPerSecond);
        const double checksum = Median("ChecksumCorpus", &Rates::bytesPerSecond);
        const double formulas = Median("EvaluateCorpus", &Rates::itemsPerSecond);
        if (evaluation <= 0 || checksum <= 0) {
            std::printf("\nRun EvaluateCorpus and ChecksumCorpus together for the ratio.\n");
            return;
        }
        std::printf("\nEvaluation: %.1f MB/s, %.0f formulas/s\n", evaluation / 1e6, formulas);
        std::printf("Checksum:   %.1f MB/s\n", checksum / 1e6);
        std::printf("Evaluation / checksum throughput: %.3f (target: at least 0.25)\n",
                    evaluation / checksum);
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

    std::map<std::string, Rates> rates_;
};

} // namespace

int main(int argc, char** argv) {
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
