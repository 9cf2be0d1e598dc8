// The one corpus every benchmark measures, generated and checked once.
#pragma once

#include "bench/formula_corpus.h"

#include <benchmark/benchmark.h>

// 20,000 distinct valid formulas from a fixed seed; the run stops if any is not what it
// should be (see CheckCorpus).
const FormulaCorpus& BenchmarkCorpus();

// Counts the corpus's bytes and formulas as processed by every iteration of `state`.
void CountCorpus(benchmark::State& state, const FormulaCorpus& corpus);
