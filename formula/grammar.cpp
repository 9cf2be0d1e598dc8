#include "formula/grammar.h"

#include "formula/backward_reader.h"
#include "formula/elements.h"
#include "formula/scanner.h"
#include "formula/term_products.h"
#include "formula/term_record.h"
#include "formula/weight_sum.h"

#include <vector>

namespace {

// The groups open while a level is read backwards. Kept between calls so that evaluating
// many small formulas does not allocate. One per thread, as the scan state.
thread_local std::vector<OpenGroup> OpenGroups;

void ReportCannotStartTerm() {
    if (CurrentScanState().Lookahead == ' ') {
        ReportError("Blank is not allowed");
        return;
    }
    std::string message("Atomic number for  ");
    message.append(CharacterAtLookahead());
    message.append(" not found");
    ReportError(message);
}

// CheckLevel, handing each term to `products` (TermProducts or TermRecord) as it goes: its atomic
// number (0 for a group), its count and its weight, the element's or the sum of the group's terms.
template <typename Products>
std::string_view ScanLevel(TScanState& state, const MassTable& masses, Products& products) {
    if (state.Failed != 0) {
        return {};
    }
    // Walks a pointer instead of the scan state, and puts the scanner where it stopped.
    const char* const source = state.Source.data();
    const char* const first = source + (state.Position - 1);
    const char* cursor = first;
    const auto standAt = [&state, source](const char* stop) { StandAt(state, stop - source + 1); };
    std::int64_t openGroups = 0;
    for (;;) {
        const char c = *cursor;
        int atomicNumber = 0;
        double weight = 0.0;
        if (IsUpperLetter(c)) {
            const SymbolReading symbol = RecognizeSymbol(cursor);
            cursor += symbol.length;
            if (symbol.atomicNumber == 0) {
                standAt(cursor);
                ReportUnknownSymbol(c);
                return {};
            }
            atomicNumber = symbol.atomicNumber;
            weight = masses[static_cast<std::size_t>(atomicNumber)];
        } else if (c == '(') {
            ++openGroups;
            ++cursor;
            products.OpenGroup();
            continue; // a group's count follows its ")"
        } else if (c == ')' && openGroups > 0) {
            --openGroups;
            ++cursor;
            weight = products.CloseGroup();
        } else if (c == ')' || (c == '\0' && openGroups == 0)) {
            break; // the end of this level
        } else {
            standAt(cursor);
            if (c == '\0') {
                MatchChar(')'); // reports the unclosed group at the end of the text
            } else {
                ReportCannotStartTerm();
            }
            return {};
        }
        const CountReading count = ReadCountAt(cursor);
        cursor = count.end;
        products.Add(atomicNumber, count.value, weight);
    }
    standAt(cursor);
    return std::string_view(first, static_cast<std::size_t>(cursor - first));
}

} // namespace

std::string_view CheckLevel(TScanState& state, TermRecord& record) {
    // The record keeps atomic numbers; the weights it is handed are of no use to it.
    return ScanLevel(state, AtomicWeights, record);
}

namespace {

// The steps of an evaluation, which CalculateWeight runs without a call for each (a usual
// formula is short, and every call costs a good part of it) and the composition shares.
//
// Evaluates the top level from the lookahead and returns its weight (0 after an error).
inline double ParseFormula(TScanState& state, const MassTable& masses) {
    TermProducts products;
    const std::string_view level = ScanLevel(state, masses, products);
    if (state.Failed != 0) {
        return 0.0;
    }
    if (!products.Overflowed()) [[likely]] {
        return products.Total();
    }
    WeightSum sum(OpenGroups, masses);
    ReadBackward(level, sum);
    return sum.Total();
}

inline bool StartTopLevel(TScanState& state, std::string_view formula) {
    state.Position = 0;
    state.Failed = 0;
    state.ErrorText.clear();

    // The formula without its leading blanks (byte 32 only), read where it is. Blanks only
    // leave an empty text, which evaluates to 0 without error.
    if (formula.empty()) {
        state.Source = {};
        return false;
    }
    std::size_t firstNonBlank = 0;
    while (firstNonBlank < formula.size() && formula[firstNonBlank] == ' ') {
        ++firstNonBlank;
    }
    state.Source = std::string_view(formula.data() + firstNonBlank, formula.size() - firstNonBlank);
    NextChar(state);
    return true;
}

inline std::int32_t FinishTopLevel(TScanState& state) {
    if (state.Failed == 0 && static_cast<std::int64_t>(state.Source.size()) >= state.Position)
        [[unlikely]] {
        ReportError("There is an unmatched ) in Formula");
    }
    return state.Failed;
}

} // namespace

bool StartEvaluation(TScanState& state, std::string_view formula) {
    return StartTopLevel(state, formula);
}

std::int32_t FinishEvaluation(TScanState& state) {
    return FinishTopLevel(state);
}

void CalculateMass(std::string_view formula, const MassTable& masses, double& mass,
                   std::int32_t& errorCode) {
    mass = 0.0;
    errorCode = 0;
    // The scan state looked up once for the whole evaluation.
    TScanState& state = CurrentScanState();
    if (!StartTopLevel(state, formula)) {
        return;
    }
    mass = ParseFormula(state, masses);
    errorCode = FinishTopLevel(state);
}

void CalculateWeight(std::string_view formula, double& weight, std::int32_t& errorCode) {
    CalculateMass(formula, AtomicWeights, weight, errorCode);
}

void CalculateWeight(const char* formula, double& weight, std::int32_t& errorCode) {
    CalculateWeight(std::string_view(formula), weight, errorCode);
}

void ReleaseScanState() {
    CurrentScanState().Source = {};
    CurrentScanState().ErrorText = std::string();
    OpenGroups = std::vector<OpenGroup>();
}
