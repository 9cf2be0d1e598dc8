/*
 * Supplies the nominal masses and finds why a readable formula has no exact mass. An element
 * without a natural composition is NaN in the table, which carries through a sum and so shows that
 * something is missing. The search walks the text from left to right and stops at the first
 * obstacle, giving its message and byte offset.
 */
#include "formula/mass_kinds.h"

#include "formula/scanner.h"

#include <cmath>
#include <limits>
#include <string>

const MassTable NominalMasses = [] {
    MassTable masses{};
    for (std::size_t atomicNumber = 0; atomicNumber < masses.size(); ++atomicNumber) {
        const int massNumber = MonoisotopicMassNumbers[atomicNumber];
        masses[atomicNumber] = massNumber != 0 ? static_cast<double>(massNumber)
                                               : std::numeric_limits<double>::quiet_NaN();
    }
    return masses;
}();

namespace {

// Backs the view NoCompositionMessage returns, which the thread's next such message overwrites; a
// caller that keeps the text must copy it first.
thread_local std::string ProblemMessage;

std::string_view NoCompositionMessage(int atomicNumber) {
    ProblemMessage.assign("Reason: ");
    ProblemMessage.append(ElementSymbol(atomicNumber));
    ProblemMessage.append(" has no natural isotopic composition, so no exact mass!");
    return ProblemMessage;
}

} // namespace

// A byte must be readable after the text, because RecognizeSymbol also looks at the one following
// a final letter.
bool FindMassProblem(std::string_view formula, MassKind kind, MassProblem& problem) {
    if (kind == MassKind::Average) {
        return false;
    }
    // The text is valid: element symbols, parentheses, counts and leading blanks, nothing else.
    const char* const start = formula.data();
    for (const char* cursor = start; cursor < start + formula.size();) {
        if (IsUpperLetter(*cursor)) {
            const SymbolReading symbol = RecognizeSymbol(cursor);
            if (!HasNaturalComposition(symbol.atomicNumber)) {
                problem = {NoCompositionMessage(symbol.atomicNumber),
                           static_cast<std::size_t>(cursor - start)};
                return true;
            }
            cursor += symbol.length;
        } else if (IsDecimalDigit(*cursor)) {
            const CountReading count = ReadCountAt(cursor);
            // A count of 4.5 differs from its floor 4 and is refused; 2.0 equals its floor and
            // passes.
            if (kind == MassKind::Nominal && count.value != std::floor(count.value)) {
                problem = {"Reason: A nominal mass needs whole counts!",
                           static_cast<std::size_t>(cursor - start)};
                return true;
            }
            cursor = count.end;
        } else {
            // Parentheses and blanks have no mass to check, but they still count in the byte
            // offset.
            ++cursor;
        }
    }
    return false;
}
