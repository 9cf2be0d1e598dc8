// The messages an evaluation can leave in ScanState.ErrorText, one recogniser per form.
//
// Each recogniser also checks the message against the place where the evaluation stopped,
// so that a message quoting the wrong character, or half of a UTF-8 character, is caught.
#pragma once

#include <cstdint>
#include <string_view>

// Where an evaluation stopped: the formula without its leading blanks, and the index
// (counted from 1) of the lookahead when the error was recorded.
struct ErrorSite {
    std::string_view source;
    std::int64_t position = 0;
};

// The character a message quotes for the lookahead at `site`: the whole sequence when the
// byte there starts a well-formed UTF-8 sequence, otherwise that byte alone; empty past
// the end of the formula.
std::string_view QuotedCharacterAt(const ErrorSite& site);

// The message text is what ErrorText holds between "Reason: " and the final "!".
bool IsBlankMessage(std::string_view text, const ErrorSite& site);
bool IsBadCharacterMessage(std::string_view text, const ErrorSite& site);
bool IsUnmatchedParenthesisMessage(std::string_view text, const ErrorSite& site);
bool IsUnclosedGroupMessage(std::string_view text, const ErrorSite& site);
bool IsTwoLetterSymbolMessage(std::string_view text, const ErrorSite& site);
bool IsNoElementMessage(std::string_view text, const ErrorSite& site);

// True when `errorText` is "Reason: " + a message of one of the forms above + "!".
bool IsKnownErrorText(std::string_view errorText, const ErrorSite& site);
