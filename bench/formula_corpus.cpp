/*
 * Builds pseudo-random formula text from a seed and packs it into one string with the offset of
 * each formula. GenerateFormulaCorpus asks a single FormulaWriter for one formula after another
 * and keeps those not seen before. All draws come from the writer's one generator, so adding,
 * dropping or reordering a draw changes the formulas that follow for the same seed.
 */
#include "bench/formula_corpus.h"

#include <algorithm>
#include <random>
#include <unordered_set>

// CheckCorpus compares entry i with AtomicWeights[i + 1], so an entry out of order stops the
// benchmark run.
const std::array<std::string_view, 103> ElementSymbols = {
    "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",
    "S",  "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn",
    "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh",
    "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd",
    "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re",
    "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th",
    "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md", "No", "Lr",
};

namespace {

// The elements of most everyday formulas, organic and inorganic, most frequent first.
constexpr std::string_view CommonSymbols[] = {"C",  "H",  "O",  "N", "H",  "O",  "C",  "S",
                                              "P",  "Cl", "Na", "K", "Ca", "Mg", "Fe", "Cu",
                                              "Zn", "Br", "F",  "I", "Si", "Al", "Mn", "Co"};

class FormulaWriter {
public:
    explicit FormulaWriter(std::uint32_t seed) : random_(seed) {}

    std::string Formula(std::size_t index) {
        std::string formula;
        if (index < ElementSymbols.size()) {
            // The first formulas open with each element in turn, so that all occur.
            formula += ElementSymbols[index];
            Count(formula);
        }
        if (Percent(3)) {
            ProteinLike(formula);
        } else {
            Level(formula, 0, 1 + Pick(5));
        }
        return formula;
    }

private:
    // Returns 0 to bound - 1; bound must not be 0. The standard fixes the output of mt19937 but
    // not that of uniform_int_distribution, so the plain remainder gives the same corpus with
    // every standard library.
    std::uint32_t Pick(std::uint32_t bound) {
        return static_cast<std::uint32_t>(random_() % bound);
    }
    bool Percent(std::uint32_t percent) { return Pick(100) < percent; }

    void Level(std::string& formula, int depth, std::uint32_t terms) {
        for (std::uint32_t term = 0; term < terms; ++term) {
            // Groups open at depths 0 to 2 only, which bounds the recursion; at depth 3 the test
            // stops before drawing a number.
            if (depth < 3 && Percent(12)) {
                formula += '(';
                Level(formula, depth + 1, 1 + Pick(3));
                formula += ')';
                formula += std::to_string(2 + Pick(5));
            } else {
                // One symbol in five comes from the whole table. In the common list C, H and O
                // stand twice among 24 entries, so each has a 2 in 24 chance there.
                formula +=
                    Percent(20)
                        ? ElementSymbols[Pick(static_cast<std::uint32_t>(ElementSymbols.size()))]
                        : CommonSymbols[Pick(static_cast<std::uint32_t>(std::size(CommonSymbols)))];
                Count(formula);
            }
        }
    }

    // An optional count: mostly none or a small integer, sometimes larger or decimal.
    void Count(std::string& formula) {
        const std::uint32_t kind = Pick(100);
        if (kind < 40) {
            return;
        }
        if (kind < 88) {
            formula += std::to_string(2 + Pick(11));
        } else if (kind < 95) {
            formula += std::to_string(10 + Pick(240));
        } else {
            // The fraction is 1 to 99 without padding, so 7 and 5 give 7.5, and the count is never
            // zero: the smallest is 0.1.
            formula += std::to_string(Pick(10));
            formula += '.';
            formula += std::to_string(1 + Pick(99));
        }
    }

    // CxHyNzOwSv with counts in the hundreds, like a peptide's sum formula.
    void ProteinLike(std::string& formula) {
        for (const char* symbol : {"C", "H", "N", "O", "S"}) {
            formula += symbol;
            formula += std::to_string(10 + Pick(990));
        }
    }

    std::mt19937 random_;
};

} // namespace

FormulaCorpus GenerateFormulaCorpus(std::size_t count, std::uint32_t seed) {
    FormulaWriter writer(seed);
    FormulaCorpus corpus;
    std::unordered_set<std::string> seen;
    // Runs until enough formulas are kept, so repeats cost extra rounds. The first 103 open with
    // different symbols and cannot repeat each other.
    for (std::size_t index = 0; corpus.starts.size() < count; ++index) {
        std::string formula = writer.Formula(index);
        if (!seen.insert(formula).second) {
            continue; // a repeat would let the branch predictor learn it
        }
        // Taken before appending: after H2O and its NUL, the next start is 4.
        corpus.starts.push_back(corpus.bytes.size());
        corpus.bytes += formula;
        corpus.bytes += '\0';
    }
    return corpus;
}

std::string CorpusLines(const FormulaCorpus& corpus) {
    std::string lines = corpus.bytes;
    std::replace(lines.begin(), lines.end(), '\0', '\n');
    return lines;
}
