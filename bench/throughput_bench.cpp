// Evaluation throughput on a realistic corpus, the same bytes through a plain checksum loop
// (what no parser can beat), and the cost of one FormatWeight call.
#include "bench/formula_corpus.h"
#include "formula/elements.h"
#include "formula/grammar.h"
#include "formula/weight_text.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::size_t CorpusFormulas = 5000;
constexpr std::uint32_t CorpusSeed = 20240611;

// Stops the run when the corpus would not measure the path it claims to: a symbol that is
// not the element it should be, or a formula with an error.
void CheckCorpus(const FormulaCorpus& corpus) {
    for (std::size_t index = 0; index < ElementSymbols.size(); ++index) {
        const std::string symbol(ElementSymbols[index]);
        double weight = 0.0;
        std::int32_t errorCode = 0;
        CalculateWeight(symbol.c_str(), weight, errorCode);
        if (errorCode != 0 || weight != AtomicWeights[index + 1]) {
            std::fprintf(stderr, "element list wrong at %s\n", symbol.c_str());
            std::exit(1);
        }
    }
    for (const std::size_t start : corpus.starts) {
        double weight = 0.0;
        std::int32_t errorCode = 0;
        CalculateWeight(corpus.bytes.data() + start, weight, errorCode);
        if (errorCode != 0) {
            std::fprintf(stderr, "corpus formula with an error: %s\n", corpus.bytes.data() + start);
            std::exit(1);
        }
    }
}

const FormulaCorpus& Corpus() {
    static const FormulaCorpus corpus = [] {
        FormulaCorpus generated = GenerateFormulaCorpus(CorpusFormulas, CorpusSeed);
        CheckCorpus(generated);
        return generated;
    }();
    return corpus;
}

void SetBytesProcessed(benchmark::State& state, const FormulaCorpus& corpus) {
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(corpus.bytes.size()));
}

void EvaluateCorpus(benchmark::State& state) {
    const FormulaCorpus& corpus = Corpus();
    for (auto _ : state) {
        for (const std::size_t start : corpus.starts) {
            double weight = 0.0;
            std::int32_t errorCode = 0;
            CalculateWeight(corpus.bytes.data() + start, weight, errorCode);
            benchmark::DoNotOptimize(weight);
        }
    }
    SetBytesProcessed(state, corpus);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(corpus.starts.size()));
}
BENCHMARK(EvaluateCorpus);

// Reads every byte of the corpus once and adds it up: the least work any reader of the
// formulas must do. Written plainly; the compiler is free to vectorise it.
void ChecksumCorpus(benchmark::State& state) {
    const FormulaCorpus& corpus = Corpus();
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const char byte : corpus.bytes) {
            sum += static_cast<unsigned char>(byte);
        }
        benchmark::DoNotOptimize(sum);
    }
    SetBytesProcessed(state, corpus);
}
BENCHMARK(ChecksumCorpus);

// One call per iteration, over the corpus's weights at 2 to 5 decimals in turn.
void FormatWeightCall(benchmark::State& state) {
    const FormulaCorpus& corpus = Corpus();
    std::vector<double> weights;
    for (const std::size_t start : corpus.starts) {
        double weight = 0.0;
        std::int32_t errorCode = 0;
        CalculateWeight(corpus.bytes.data() + start, weight, errorCode);
        weights.push_back(weight);
    }
    std::size_t index = 0;
    for (auto _ : state) {
        std::string text = FormatWeight(weights[index], 2 + static_cast<int>(index % 4), '.');
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
        index = index + 1 == weights.size() ? 0 : index + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormatWeightCall);

} // namespace
