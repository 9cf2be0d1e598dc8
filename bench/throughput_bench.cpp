// The evaluator, its quick reading of usual formulas and the weight text on the corpus, and the
// same bytes through a plain checksum loop (what no parser can beat).
#include "bench/benchmark_corpus.h"
#include "formula/grammar.h"
#include "formula/usual_formula.h"
#include "numbers/weight_text.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

void EvaluateCorpus(benchmark::State& state) {
    const FormulaCorpus& corpus = BenchmarkCorpus();
    for (auto _ : state) {
        for (const std::size_t start : corpus.starts) {
            double weight = 0.0;
            std::int32_t errorCode = 0;
            CalculateWeight(corpus.bytes.data() + start, weight, errorCode);
            benchmark::DoNotOptimize(weight);
        }
    }
    CountCorpus(state, corpus);
}
BENCHMARK(EvaluateCorpus);

// The same formulas read the quick way where they are usual (usual_formula.h), as zephrane-cli
// reads its lines: each followed by its NUL and the next ones' bytes, and the read-ahead to
// spare after the last. The few it leaves (longer than it reads) go to the evaluator.
void WeighUsualCorpus(benchmark::State& state) {
    const FormulaCorpus& corpus = BenchmarkCorpus();
    std::string bytes = corpus.bytes;
    bytes.append(UsualFormulaReadAhead, '\0');
    std::vector<std::size_t> lengths;
    for (const std::size_t start : corpus.starts) {
        lengths.push_back(std::string_view(bytes.data() + start).size());
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < corpus.starts.size(); ++i) {
            const char* const text = bytes.data() + corpus.starts[i];
            double weight = 0.0;
            if (!WeighUsualFormula(text, lengths[i], AtomicWeights, weight)) {
                std::int32_t errorCode = 0;
                CalculateWeight(std::string_view(text, lengths[i]), weight, errorCode);
            }
            benchmark::DoNotOptimize(weight);
        }
    }
    CountCorpus(state, corpus);
}
BENCHMARK(WeighUsualCorpus);

// Reads every byte of the corpus once and adds it up: the least work any reader of the
// formulas must do. Written plainly; the compiler is free to vectorise it.
void ChecksumCorpus(benchmark::State& state) {
    const FormulaCorpus& corpus = BenchmarkCorpus();
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const char byte : corpus.bytes) {
            sum += static_cast<unsigned char>(byte);
        }
        benchmark::DoNotOptimize(sum);
    }
    CountCorpus(state, corpus);
}
BENCHMARK(ChecksumCorpus);

std::vector<double> CorpusWeights(const FormulaCorpus& corpus) {
    std::vector<double> weights;
    for (const std::size_t start : corpus.starts) {
        double weight = 0.0;
        std::int32_t errorCode = 0;
        CalculateWeight(corpus.bytes.data() + start, weight, errorCode);
        weights.push_back(weight);
    }
    return weights;
}

// The text of every weight of the corpus, at 2 to 5 decimals in turn, as a string.
void FormatWeightCorpus(benchmark::State& state) {
    const FormulaCorpus& corpus = BenchmarkCorpus();
    const std::vector<double> weights = CorpusWeights(corpus);
    for (auto _ : state) {
        int decimals = 2;
        for (const double weight : weights) {
            std::string text = FormatWeight(weight, decimals, '.');
            benchmark::DoNotOptimize(text.data());
            benchmark::ClobberMemory();
            decimals = decimals == 5 ? 2 : decimals + 1;
        }
    }
    CountCorpus(state, corpus);
}
BENCHMARK(FormatWeightCorpus);

// The same texts written into a buffer, as zephrane-cli writes them.
void FormatWeightToCorpus(benchmark::State& state) {
    const FormulaCorpus& corpus = BenchmarkCorpus();
    const std::vector<double> weights = CorpusWeights(corpus);
    char text[MaxWeightTextLength];
    for (auto _ : state) {
        int decimals = 2;
        for (const double weight : weights) {
            benchmark::DoNotOptimize(FormatWeightTo(text, weight, decimals, '.'));
            benchmark::ClobberMemory();
            decimals = decimals == 5 ? 2 : decimals + 1;
        }
    }
    CountCorpus(state, corpus);
}
BENCHMARK(FormatWeightToCorpus);

} // namespace
