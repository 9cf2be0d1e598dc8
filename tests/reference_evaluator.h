// A slow evaluator that follows the grammar's written rules step by step, recursively and
// with its own scan state, kept only to check the product's evaluator against it. Its depth
// grows with every term: small formulas only.
#pragma once

#include "element_list.h"
#include "tests/fuzz/message_forms.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One element of a formula's composition, as the composition is defined.
struct ReferenceShare {
    int atomicNumber = 0;
    std::string symbol;
    double count = 0.0;
    double mass = 0.0;
    std::optional<double> fraction;
};

struct ReferenceOutcome {
    double weight = 0.0; // meaningful only without error
    std::int32_t errorCode = 0;
    std::string errorText;
    std::int64_t position = 0;
    // Without error: every element whose atom count is not 0, in Hill order.
    std::vector<ReferenceShare> composition;
};

// The 1-based column of the byte at `byteIndex` of `line`, counting a well-formed UTF-8
// sequence as one character and any other byte as one; an index inside a sequence counts as
// the character after it.
inline std::int64_t ReferenceColumn(std::string_view line, std::size_t byteIndex) {
    std::int64_t column = 1;
    for (std::size_t at = 0; at < byteIndex && at < line.size(); ++column) {
        at += QuotedCharacterAt(ErrorSite{line, static_cast<std::int64_t>(at) + 1}).size();
    }
    return column;
}

// Where an evaluation of `line` that stopped at scan position `position` (counted in the
// formula without its leading blanks) stopped, as a column of the line the user gave.
inline std::int64_t ReferenceErrorColumn(std::string_view line, std::int64_t position) {
    const std::string_view formula = line.substr(0, line.find('\0'));
    const std::size_t blanks = std::min(formula.find_first_not_of(' '), formula.size());
    return ReferenceColumn(formula, blanks + static_cast<std::size_t>(position - 1));
}

class ReferenceEvaluator {
public:
    ReferenceOutcome Evaluate(const std::string& formula) {
        std::string_view text(formula.c_str()); // up to the first NUL
        source_ = std::string(text.substr(std::min(text.find_first_not_of(' '), text.size())));
        position_ = 0;
        failed_ = false;
        errorText_.clear();
        ReferenceOutcome outcome;
        std::vector<Term> terms;
        if (!text.empty()) {
            NextChar();
            outcome.weight = ParseFormula(terms);
            if (!failed_ && static_cast<std::int64_t>(source_.size()) >= position_) {
                ReportError("There is an unmatched ) in Formula");
            }
        }
        outcome.errorCode = failed_ ? 1 : 0;
        outcome.errorText = errorText_;
        outcome.position = position_;
        if (!failed_) {
            outcome.composition = Composition(terms, outcome.weight);
        }
        return outcome;
    }

private:
    // A term as read: an element (its index in Elements) or a group of terms, with its count.
    struct Term {
        int element = -1;
        std::vector<Term> group;
        double count = 1.0;
    };

    // Adds the atoms of `terms`, each count times `multiplier`, the product of the counts of
    // the groups around them taken outermost first; from the last term back to the first,
    // as the weight is summed.
    static void AddAtoms(const std::vector<Term>& terms, double multiplier,
                         std::vector<double>& atoms) {
        for (auto term = terms.rbegin(); term != terms.rend(); ++term) {
            if (term->element >= 0) {
                double& sum = atoms[static_cast<std::size_t>(term->element)];
                sum = sum + term->count * multiplier;
            } else {
                AddAtoms(term->group, multiplier * term->count, atoms);
            }
        }
    }

    // Hill order: C, then H, then the rest alphabetically; all alphabetically without C.
    static std::vector<ReferenceShare> Composition(const std::vector<Term>& terms, double weight) {
        std::vector<double> atoms(std::size(Elements), 0.0);
        AddAtoms(terms, 1.0, atoms);
        std::vector<ReferenceShare> shares;
        for (std::size_t index = 0; index < atoms.size(); ++index) {
            if (atoms[index] != 0.0) {
                const double mass = atoms[index] * Elements[index].weight;
                shares.push_back({static_cast<int>(index) + 1, Elements[index].symbol, atoms[index],
                                  mass,
                                  weight != 0.0 ? std::optional(mass / weight) : std::nullopt});
            }
        }
        const bool hill = atoms[5] != 0.0; // carbon
        const auto rank = [hill](const ReferenceShare& share) {
            return !hill ? 2 : share.symbol == "C" ? 0 : share.symbol == "H" ? 1 : 2;
        };
        std::sort(shares.begin(), shares.end(), [&](const auto& a, const auto& b) {
            return rank(a) != rank(b) ? rank(a) < rank(b) : a.symbol < b.symbol;
        });
        return shares;
    }
    void NextChar() {
        if (failed_) {
            return;
        }
        ++position_;
        lookahead_ = position_ > static_cast<std::int64_t>(source_.size())
                         ? '\0'
                         : source_[static_cast<std::size_t>(position_ - 1)];
    }

    void ReportError(const std::string& message) {
        failed_ = true;
        errorText_ = "Reason: " + message + "!";
    }

    void MatchChar(char c) {
        if (failed_) {
            return;
        }
        if (lookahead_ == c) {
            NextChar();
        } else {
            ReportError(std::string{'\'', c, '\''} + " Expected");
        }
    }

    std::string Quoted() const {
        return std::string(QuotedCharacterAt(ErrorSite{source_, position_}));
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Digit by digit in double precision, as written.
    double ReadCount() {
        double value = 0.0;
        while (IsDigit(lookahead_)) {
            const int digit = lookahead_ - '0';
            NextChar();
            value = value * 10.0 + digit;
        }
        if (lookahead_ != '.') {
            return value;
        }
        MatchChar('.');
        double scale = 0.1;
        while (IsDigit(lookahead_)) {
            const int digit = lookahead_ - '0';
            NextChar();
            value = digit * scale + value;
            scale = scale * 0.1;
        }
        return value;
    }

    // The index in Elements of the element with this symbol, or -1 when there is none.
    static int IndexOf(std::string_view symbol) {
        for (std::size_t index = 0; index < std::size(Elements); ++index) {
            if (symbol == Elements[index].symbol) {
                return static_cast<int>(index);
            }
        }
        return -1;
    }

    // The element at the lookahead, as its index in Elements (-1 after an error).
    int ReadElement() {
        const char letter = lookahead_;
        if (letter == 'U' || letter == 'V' || letter == 'W') {
            NextChar();
            return IndexOf(std::string{letter});
        }
        if (letter == 'J' || letter == 'Q') {
            ReportError(std::string("Atomic number for ") + letter + " not found");
            return -1;
        }
        NextChar();
        const int pair = IndexOf(std::string{letter, lookahead_});
        if (lookahead_ != '\0' && pair >= 0) {
            NextChar();
            return pair;
        }
        const int single = IndexOf(std::string{letter});
        if (single >= 0) {
            --position_; // step back; the advance re-reads the character after the letter
            NextChar();
            return single;
        }
        ReportError(std::string("Atomic number for ") + letter + Quoted() + " not found");
        return -1;
    }

    double OptionalCount() { return IsDigit(lookahead_) ? ReadCount() : 1.0; }

    // Returns the weight of the level and appends its terms to `terms`.
    double ParseFormula(std::vector<Term>& terms) {
        if (lookahead_ == '\0' || lookahead_ == ')' || failed_) {
            return 0.0;
        }
        if (lookahead_ == '(') {
            MatchChar('(');
            Term group;
            const double inner = ParseFormula(group.group);
            MatchChar(')');
            const double count = failed_ ? 0.0 : OptionalCount();
            group.count = count;
            terms.push_back(std::move(group));
            const double rest = ParseFormula(terms);
            return rest + count * inner;
        }
        if (lookahead_ >= 'A' && lookahead_ <= 'Z') {
            const int element = ReadElement();
            const double weight = element >= 0 ? Elements[element].weight : 0.0;
            const double count = failed_ ? 0.0 : OptionalCount();
            terms.push_back({element, {}, count});
            const double rest = ParseFormula(terms);
            return rest + count * weight;
        }
        if (lookahead_ == ' ') {
            ReportError("Blank is not allowed");
        } else {
            ReportError("Atomic number for  " + Quoted() + " not found");
        }
        return 0.0;
    }

    std::string source_;
    std::int64_t position_ = 0;
    char lookahead_ = '\0';
    bool failed_ = false;
    std::string errorText_;
};
