// A realistic corpus of formulas for the benchmarks, generated from a fixed seed so that every
// run measures the same bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The element symbols by atomic number: ElementSymbols[0] is H, ElementSymbols[102] is Lr.
extern const std::array<std::string_view, 103> ElementSymbols;

struct FormulaCorpus {
    // Every formula followed by a NUL, one after another.
    std::string bytes;
    // Where each formula starts in `bytes`.
    std::vector<std::size_t> starts;
};

// `count` distinct formulas of the kinds people type: mostly common elements, some groups up to
// three deep, counts of one to three digits, some decimal counts (hydrates), a few long
// protein-like formulas; every one of the 103 symbols occurs. All are valid.
FormulaCorpus GenerateFormulaCorpus(std::size_t count, std::uint32_t seed);

// The corpus as the input of zephrane-cli: one formula a line, each ending with LF.
std::string CorpusLines(const FormulaCorpus& corpus);
