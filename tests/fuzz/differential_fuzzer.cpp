// Evaluates arbitrary bytes with the product's evaluator and with the slow reference of the
// tests, and stops the run at the first difference: weight bits, error code, message, scan
// position, error column, or composition (elements, counts, masses and fractions, all to
// the bit). Every entry point is compared: CalculateWeight on a C string and on a text of
// known length, CalculateComposition, ErrorColumn, and the quick reading of usual formulas.

#include "formula/composition.h"
#include "formula/error_column.h"
#include "formula/grammar.h"
#include "formula/scanner.h"
#include "formula/usual_formula.h"
#include "tests/fuzz/broken_promise.h"
#include "tests/reference_evaluator.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The reference reads recursively, one call per term: longer inputs would test the stack.
constexpr std::size_t LongestInput = 4096;

std::string Bits(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g (%a)", value, value);
    return text;
}

bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

class Comparison {
public:
    Comparison(const std::string& formula, const ReferenceOutcome& expected)
        : formula_(formula), expected_(expected) {}

    // The scan state and the error code after one of the product's evaluations.
    void CompareScan(std::string_view entry, std::int32_t errorCode) const {
        Expect(errorCode == expected_.errorCode, entry, "error code",
               std::to_string(errorCode) + " against " + std::to_string(expected_.errorCode));
        Expect(ScanState.ErrorText == expected_.errorText, entry, "message",
               "\"" + Printable(ScanState.ErrorText) + "\" against \"" +
                   Printable(expected_.errorText) + "\"");
        Expect(ScanState.Position == expected_.position, entry, "scan position",
               std::to_string(ScanState.Position) + " against " +
                   std::to_string(expected_.position));
    }

    void CompareWeight(std::string_view entry, double weight) const {
        if (expected_.errorCode == 0) {
            Expect(SameBits(weight, expected_.weight), entry, "weight bits",
                   Bits(weight) + " against " + Bits(expected_.weight));
        }
    }

    void CompareComposition(std::string_view entry,
                            const std::vector<ElementShare>& composition) const {
        Expect(composition.size() == expected_.composition.size(), entry, "number of elements",
               std::to_string(composition.size()) + " against " +
                   std::to_string(expected_.composition.size()));
        for (std::size_t i = 0; i < composition.size(); ++i) {
            const ElementShare& share = composition[i];
            const ReferenceShare& want = expected_.composition[i];
            const std::string place = "element " + std::to_string(i + 1) + " (" + want.symbol + ")";
            Expect(share.AtomicNumber == want.atomicNumber && share.Symbol == want.symbol, entry,
                   "element", place + ": " + std::string(share.Symbol));
            Expect(SameBits(share.Count, want.count), entry, "count bits",
                   place + ": " + Bits(share.Count) + " against " + Bits(want.count));
            Expect(SameBits(share.Mass, want.mass), entry, "mass bits",
                   place + ": " + Bits(share.Mass) + " against " + Bits(want.mass));
            Expect(share.Fraction.has_value() == want.fraction.has_value() &&
                       (!share.Fraction || SameBits(*share.Fraction, *want.fraction)),
                   entry, "fraction bits",
                   place + ": " + (share.Fraction ? Bits(*share.Fraction) : "none") + " against " +
                       (want.fraction ? Bits(*want.fraction) : "none"));
        }
    }

private:
    void Expect(bool holds, std::string_view entry, std::string_view what,
                const std::string& seen) const {
        if (!holds) {
            BreakPromise(std::string(entry) + " gives the reference's " + std::string(what),
                         "  formula: \"" + Printable(formula_) + "\"\n  " + seen);
        }
    }

    const std::string& formula_;
    const ReferenceOutcome& expected_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > LongestInput) {
        return 0;
    }
    const std::string formula(reinterpret_cast<const char*>(data), size);
    static ReferenceEvaluator reference;
    const ReferenceOutcome expected = reference.Evaluate(formula);
    const Comparison comparison(formula, expected);

    double weight = 0.0;
    std::int32_t errorCode = -1;
    CalculateWeight(formula.c_str(), weight, errorCode);
    comparison.CompareScan("CalculateWeight", errorCode);
    comparison.CompareWeight("CalculateWeight", weight);

    // The entry for a text of known length reads the same formula: up to the first NUL,
    // which a std::string keeps after its text.
    const std::string beforeNul(formula.c_str());
    CalculateWeight(std::string_view(beforeNul), weight, errorCode);
    comparison.CompareScan("CalculateWeight of known length", errorCode);
    comparison.CompareWeight("CalculateWeight of known length", weight);

    // The quick reading of usual formulas, with the bytes of a next line after the NUL as in
    // the command's buffers: what it accepts, the reference accepts, with the same bits.
    std::string padded = beforeNul;
    padded.push_back('\0');
    padded.append(UsualFormulaReadAhead, 'e');
    if (WeighUsualFormula(padded.data(), beforeNul.size(), AtomicWeights, weight)) {
        Require(expected.errorCode == 0 && SameBits(weight, expected.weight),
                "WeighUsualFormula gives the reference's weight",
                "  formula: \"" + Printable(formula) + "\"\n  " + Bits(weight) + " against " +
                    (expected.errorCode == 0 ? Bits(expected.weight) : "an error"));
    }

    if (expected.errorCode != 0) {
        const std::int64_t column = ErrorColumn(formula);
        const std::int64_t expectedColumn = ReferenceErrorColumn(formula, expected.position);
        Require(column == expectedColumn, "ErrorColumn gives the reference's column",
                "  formula: \"" + Printable(formula) + "\"\n  " + std::to_string(column) +
                    " against " + std::to_string(expectedColumn));
    }

    std::vector<ElementShare> composition;
    CalculateComposition(formula.c_str(), weight, errorCode, composition);
    comparison.CompareScan("CalculateComposition", errorCode);
    comparison.CompareWeight("CalculateComposition", weight);
    comparison.CompareComposition("CalculateComposition", composition);

    if (CalculateUsualComposition(padded.data(), beforeNul.size(), AtomicWeights, weight,
                                  composition)) {
        Require(expected.errorCode == 0,
                "CalculateUsualComposition accepts what the reference does",
                "  formula: \"" + Printable(formula) + "\"");
        comparison.CompareWeight("CalculateUsualComposition", weight);
        comparison.CompareComposition("CalculateUsualComposition", composition);
    }
    return 0;
}
