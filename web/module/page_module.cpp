// The page's way into the formula library, compiled to WebAssembly: the compute action of
// the window, with plain C functions that JavaScript calls. The page writes the formula's
// UTF-8 bytes into PageFormulaBuffer, calls PageEvaluate, and reads the outcome through the other
// functions until the next call. Texts come back as C strings in the module's memory.
#include "formula/composition_table.h"
#include "formula/evaluation.h"
#include "formula/exact_mass_table.h"
#include "isotope_pattern/isotope_pattern.h"
#include "numbers/weight_text.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The ions whose m/z the page lists: those most often looked for in electrospray spectra,
// positive (a proton, ammonium, sodium, potassium gained) and negative (a proton lost, a
// chloride gained), by their m/z.
constexpr std::string_view PageIons[] = {"[M+H]+", "[M+NH4]+", "[M+Na]+",
                                         "[M+K]+", "[M-H]-",   "[M+Cl]-"};

// A peak of the isotope pattern as the page shows it: its height for the plot, and its texts
// for the table beside it.
struct PatternRow {
    double massToCharge;
    // Its probability in percent of the tallest peak's.
    double relativeIntensity;
    std::string massToChargeText;
    std::string relativeIntensityText;
    double probability;
};

struct PageOutcome {
    std::string formula;
    FormulaOutcome evaluation;
    std::string weightText;
    std::vector<CompositionRow> composition;
    ExactMassTable exactMasses;
    // What the pattern's texts are written with, and its resolving power (0: one peak per
    // nominal mass).
    int decimals = 0;
    char decimalSymbol = '.';
    double resolvingPower = 0.0;
    IsotopePatternOutcome pattern;
    std::vector<PatternRow> patternRows;
};

PageOutcome Last;

// The smallest peak shown, as a share of the tallest; the page says "a thousandth".
constexpr double PagePatternThreshold = 0.001;

// The isotope pattern of the formula last evaluated at the resolving power asked for; no rows
// after an error or where the pattern fails.
void ComputePatternRows() {
    Last.patternRows.clear();
    if (Last.evaluation.failed) {
        Last.pattern = IsotopePatternOutcome();
        return;
    }
    Last.pattern = ComputeIsotopePattern(
        Last.evaluation.composition, nullptr,
        {.relativeThreshold = PagePatternThreshold, .resolvingPower = Last.resolvingPower});
    const double tallest = TallestPeakProbability(Last.pattern.peaks);
    for (const IsotopePeak& peak : Last.pattern.peaks) {
        const double relativeIntensity = peak.probability / tallest * 100.0;
        Last.patternRows.push_back(
            {peak.massToCharge, relativeIntensity,
             FormatWeight(peak.massToCharge, Last.decimals, Last.decimalSymbol),
             FormatWeight(relativeIntensity, Last.decimals, Last.decimalSymbol), peak.probability});
    }
}

} // namespace

extern "C" {

// Room for a formula of `length` bytes, which PageEvaluate then reads; a NUL follows it.
char* PageFormulaBuffer(std::size_t length) {
    Last.formula.assign(length, '\0');
    return Last.formula.data();
}

// Evaluates the formula in PageFormulaBuffer; returns the error code, 0 or 1. A NUL inside the
// formula is an error at its place, as zephrane-cli reports it. `decimals` and
// `decimalSymbol` shape the weight's text and the numbers of the composition and of the exact
// masses.
int PageEvaluate(int decimals, int decimalSymbol) {
    EvaluateFormula(Last.formula, {.composition = true}, Last.evaluation);
    const char symbol = static_cast<char>(decimalSymbol);
    Last.weightText = Last.evaluation.failed ? std::string()
                                             : FormatWeight(Last.evaluation.mass, decimals, symbol);
    Last.composition = CompositionTable(Last.evaluation.composition, decimals, symbol);
    Last.exactMasses = Last.evaluation.failed
                           ? ExactMassTable()
                           : MakeExactMassTable(Last.formula, PageIons, decimals, symbol);
    Last.decimals = decimals;
    Last.decimalSymbol = symbol;
    ComputePatternRows();
    return Last.evaluation.failed ? 1 : 0;
}

// The mass of `kind` (0 the molecular weight, 1 the monoisotopic mass, 2 the nominal mass) of
// the formula in PageFormulaBuffer, evaluated alone; -1 when it has none (an error), as no
// formula weighs less than 0. The outcome of PageEvaluate stays as it was.
double PageMass(int kind) {
    const MassKind kinds[] = {MassKind::Average, MassKind::Monoisotopic, MassKind::Nominal};
    const FormulaOutcome outcome =
        EvaluateFormula(Last.formula, {.mass = kinds[static_cast<unsigned>(kind) % 3]});
    return outcome.failed ? -1.0 : outcome.mass;
}

double PageWeight() {
    return Last.evaluation.mass;
}

const char* PageWeightText() {
    return Last.weightText.c_str();
}

// The message of the error, up to its first NUL, as the status bar shows it.
const char* PageErrorText() {
    return Last.evaluation.message.c_str();
}

// The column of the error in characters from 1 (one past the last at the end); 0 without
// an error.
double PageErrorColumn() {
    return static_cast<double>(Last.evaluation.column);
}

int PageCompositionSize() {
    return static_cast<int>(Last.composition.size());
}

// The cell of the composition's `row` in the column `column`: 0 element, 1 count, 2 mass,
// 3 percent (empty when the weight is 0).
const char* PageCompositionCell(int row, int column) {
    const CompositionRow& cells = Last.composition.at(static_cast<std::size_t>(row));
    const std::string* const columns[] = {&cells.Element, &cells.Count, &cells.Mass,
                                          &cells.Percent};
    return columns[static_cast<std::size_t>(column) % 4]->c_str();
}

const char* PageMonoisotopicMassText() {
    return Last.exactMasses.MonoisotopicMass.c_str();
}

// Why the formula has no monoisotopic mass ("Reason: ...!"); empty when it has one or after an
// error.
const char* PageExactMassProblem() {
    return Last.exactMasses.Problem.c_str();
}

// The ions listed: 0 after an error or without a monoisotopic mass.
int PageIonCount() {
    return static_cast<int>(Last.exactMasses.Ions.size());
}

// The name of the ion `row`, "[M+H]+": a view of a string literal, so a C string.
const char* PageIonName(int row) {
    return Last.exactMasses.Ions.at(static_cast<std::size_t>(row)).Name.data();
}

const char* PageIonMassToChargeText(int row) {
    return Last.exactMasses.Ions.at(static_cast<std::size_t>(row)).MassToCharge.c_str();
}

// Computes the isotope pattern of the formula last evaluated again, at the resolving power
// `resolvingPower` (0 for one peak per nominal mass), which later evaluations keep; its texts
// with the decimals of that evaluation.
void PageSetResolvingPower(double resolvingPower) {
    Last.resolvingPower = resolvingPower;
    ComputePatternRows();
}

// Why the formula has no isotope pattern ("Reason: ...!"); empty when it has one or after an
// error.
const char* PagePatternProblem() {
    return Last.pattern.message.c_str();
}

// The note that a count with a fraction was read as a mixture of molecules; empty when none was.
const char* PagePatternMixtureNote() {
    return Last.pattern.mixture ? PatternMixtureNote.data() : "";
}

// The peaks of the pattern, by m/z: 0 after an error or where the pattern fails.
int PagePatternPeakCount() {
    return static_cast<int>(Last.patternRows.size());
}

double PagePatternMassToCharge(int row) {
    return Last.patternRows.at(static_cast<std::size_t>(row)).massToCharge;
}

// The peak's height in percent of the tallest, from 0 to 100.
double PagePatternRelativeIntensity(int row) {
    return Last.patternRows.at(static_cast<std::size_t>(row)).relativeIntensity;
}

// The peak's share of the molecules, from 0 to 1.
double PagePatternProbability(int row) {
    return Last.patternRows.at(static_cast<std::size_t>(row)).probability;
}

// The cell of the peak `row` in the column `column`, with the decimals: 0 m/z, 1 relative
// intensity in percent.
const char* PagePatternCell(int row, int column) {
    const PatternRow& cells = Last.patternRows.at(static_cast<std::size_t>(row));
    return (column == 0 ? cells.massToChargeText : cells.relativeIntensityText).c_str();
}

// `value` written like the weight with `decimals` decimals and `decimalSymbol`: the tick
// labels of the pattern's axes.
const char* PageNumberText(double value, int decimals, int decimalSymbol) {
    static std::string text;
    text = FormatWeight(value, decimals, static_cast<char>(decimalSymbol));
    return text.c_str();
}

} // extern "C"
