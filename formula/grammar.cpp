#include "formula/grammar.h"

#include "formula/elements.h"
#include "formula/scanner.h"

#include <cstring>
#include <vector>

namespace {

// Products (count x weight) of the terms read so far, for every open level at once: each
// level's terms are a contiguous tail that starts where its group opened. Kept between
// calls so that evaluating many small formulas does not allocate.
std::vector<double> TermProducts;

// Where each open group's terms begin in TermProducts, innermost last.
std::vector<std::size_t> OpenGroups;

// Sums the terms of the level that starts at `first` from the last back to the first and
// removes them: the same order as adding each term to the sum of the rest of its level.
double CloseLevel(std::size_t first) {
    double sum = 0.0;
    for (std::size_t i = TermProducts.size(); i > first; --i) {
        sum = sum + TermProducts[i - 1];
    }
    TermProducts.resize(first);
    return sum;
}

double ReadOptionalCount() {
    return IsDecimalDigit(ScanState.Lookahead) ? ReadCount() : 1.0;
}

void ReportCannotStartTerm() {
    if (ScanState.Lookahead == ' ') {
        ReportError("Blank is not allowed");
        return;
    }
    std::string message("Atomic number for  ");
    message.append(CharacterAtLookahead());
    message.append(" not found");
    ReportError(message);
}

} // namespace

double ParseFormula() {
    const std::size_t levelStart = TermProducts.size();
    const std::size_t groupsBelow = OpenGroups.size();
    while (ScanState.Failed == 0) {
        const char c = ScanState.Lookahead;
        if (c == '\0' || c == ')') {
            if (OpenGroups.size() == groupsBelow) {
                break;
            }
            MatchChar(')'); // reports the unclosed group at the end of the text
            if (ScanState.Failed != 0) {
                break;
            }
            const double inner = CloseLevel(OpenGroups.back());
            OpenGroups.pop_back();
            const double count = ReadOptionalCount();
            TermProducts.push_back(count * inner);
        } else if (c == '(') {
            MatchChar('(');
            OpenGroups.push_back(TermProducts.size());
        } else if (IsUpperLetter(c)) {
            const double weight = ReadElement();
            const double count = ReadOptionalCount();
            TermProducts.push_back(count * weight);
        } else {
            ReportCannotStartTerm();
        }
    }
    // After an error the groups still open are dropped; the partial sum is of no use.
    OpenGroups.resize(groupsBelow);
    return CloseLevel(levelStart);
}

void CalculateWeight(const char* formula, double& weight, std::int32_t& errorCode) {
    ScanState.Position = 0;
    ScanState.Failed = 0;
    errorCode = 0;
    ScanState.ErrorText.clear();

    const std::size_t length = std::strlen(formula);
    if (length == 0) {
        ScanState.Source.clear();
        weight = 0.0;
        return;
    }
    // Copies the formula without its leading blanks (byte 32 only) in one step. Blanks only
    // leave an empty text, which evaluates to 0 without error.
    std::size_t firstNonBlank = 0;
    while (firstNonBlank < length && formula[firstNonBlank] == ' ') {
        ++firstNonBlank;
    }
    ScanState.Source.assign(formula + firstNonBlank, length - firstNonBlank);

    NextChar();
    weight = ParseFormula();
    if (ScanState.Failed == 0 &&
        static_cast<std::int64_t>(ScanState.Source.size()) >= ScanState.Position) {
        ReportError("There is an unmatched ) in Formula");
    }
    errorCode = ScanState.Failed;
}

void ReleaseScanState() {
    ScanState.Source = std::string();
    ScanState.ErrorText = std::string();
    TermProducts = std::vector<double>();
    OpenGroups = std::vector<std::size_t>();
}
