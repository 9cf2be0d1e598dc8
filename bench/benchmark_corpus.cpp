#include "bench/benchmark_corpus.h"

#include "formula/elements.h"
#include "formula/grammar.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Enough distinct formulas that the branch predictor cannot learn them.
constexpr std::size_t CorpusFormulas = 20000;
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

} // namespace

const FormulaCorpus& BenchmarkCorpus() {
    static const FormulaCorpus corpus = [] {
        FormulaCorpus generated = GenerateFormulaCorpus(CorpusFormulas, CorpusSeed);
        CheckCorpus(generated);
        return generated;
    }();
    return corpus;
}

void CountCorpus(benchmark::State& state, const FormulaCorpus& corpus) {
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(corpus.bytes.size()));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(corpus.starts.size()));
}
