// Writes the benchmark's corpus as text, one formula a line, for timing zephrane-cli end to
// end: corpus_lines FORMULAS LINES [SEED] writes LINES lines, going round FORMULAS distinct
// generated formulas.
#include "bench/formula_corpus.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: corpus_lines FORMULAS LINES [SEED]\n");
        return 2;
    }
    const auto formulas = static_cast<std::size_t>(std::strtoull(argv[1], nullptr, 10));
    const auto lines = static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10));
    const auto seed =
        static_cast<std::uint32_t>(argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 20240611);
    const FormulaCorpus corpus = GenerateFormulaCorpus(formulas, seed);
    std::string text;
    for (std::size_t line = 0; line < lines && !corpus.starts.empty(); ++line) {
        text += corpus.bytes.c_str() + corpus.starts[line % corpus.starts.size()];
        text += '\n';
    }
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
