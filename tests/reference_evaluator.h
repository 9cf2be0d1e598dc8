// A slow evaluator that follows the grammar's written rules step by step, recursively and
// with its own scan state, kept only to check the product's evaluator against it. Its depth
// grows with every term: small formulas only.
#pragma once

#include "element_list.h"
#include "tests/fuzz/message_forms.h"

#include <cstdint>
#include <string>
#include <string_view>

struct ReferenceOutcome {
    double weight = 0.0; // meaningful only without error
    std::int32_t errorCode = 0;
    std::string errorText;
    std::int64_t position = 0;
};

class ReferenceEvaluator {
public:
    ReferenceOutcome Evaluate(const std::string& formula) {
        std::string_view text(formula.c_str()); // up to the first NUL
        source_ = std::string(text.substr(std::min(text.find_first_not_of(' '), text.size())));
        position_ = 0;
        failed_ = false;
        errorText_.clear();
        ReferenceOutcome outcome;
        if (!text.empty()) {
            NextChar();
            outcome.weight = ParseFormula();
            if (!failed_ && static_cast<std::int64_t>(source_.size()) >= position_) {
                ReportError("There is an unmatched ) in Formula");
            }
        }
        outcome.errorCode = failed_ ? 1 : 0;
        outcome.errorText = errorText_;
        outcome.position = position_;
        return outcome;
    }

private:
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

    // The weight of the element with this symbol, or a negative number when there is none.
    static double WeightOf(std::string_view symbol) {
        for (const Element& element : Elements) {
            if (symbol == element.symbol) {
                return element.weight;
            }
        }
        return -1.0;
    }

    double ReadElement() {
        const char letter = lookahead_;
        if (letter == 'U' || letter == 'V' || letter == 'W') {
            NextChar();
            return WeightOf(std::string{letter});
        }
        if (letter == 'J' || letter == 'Q') {
            ReportError(std::string("Atomic number for ") + letter + " not found");
            return 0.0;
        }
        NextChar();
        const double pair = WeightOf(std::string{letter, lookahead_});
        if (lookahead_ != '\0' && pair > 0) {
            NextChar();
            return pair;
        }
        const double single = WeightOf(std::string{letter});
        if (single > 0) {
            --position_; // step back; the advance re-reads the character after the letter
            NextChar();
            return single;
        }
        ReportError(std::string("Atomic number for ") + letter + Quoted() + " not found");
        return 0.0;
    }

    double OptionalCount() { return IsDigit(lookahead_) ? ReadCount() : 1.0; }

    double ParseFormula() {
        if (lookahead_ == '\0' || lookahead_ == ')' || failed_) {
            return 0.0;
        }
        if (lookahead_ == '(') {
            MatchChar('(');
            const double inner = ParseFormula();
            MatchChar(')');
            const double count = failed_ ? 0.0 : OptionalCount();
            const double rest = ParseFormula();
            return rest + count * inner;
        }
        if (lookahead_ >= 'A' && lookahead_ <= 'Z') {
            const double weight = ReadElement();
            const double count = failed_ ? 0.0 : OptionalCount();
            const double rest = ParseFormula();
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
