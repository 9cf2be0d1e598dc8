#include "tests/fuzz/message_forms.h"

#include <cstddef>

namespace {

constexpr std::string_view SymbolPrefix = "Atomic number for ";
constexpr std::string_view NotFoundSuffix = " not found";

// Letters that only start two-letter symbols, and letters that start none.
constexpr std::string_view TwoLetterOnlyLetters = "ADEGLMRTXZ";
constexpr std::string_view NoElementLetters = "JQ";

// The byte at `index` (counted from 1) of the formula, or NUL outside it.
char ByteAt(const ErrorSite& site, std::int64_t index) {
    if (index < 1 || index > static_cast<std::int64_t>(site.source.size())) {
        return '\0';
    }
    return site.source[static_cast<std::size_t>(index - 1)];
}

bool IsAtEnd(const ErrorSite& site) {
    return site.position == static_cast<std::int64_t>(site.source.size()) + 1;
}

// Decodes `bytes` as one UTF-8 sequence by the bit patterns of the encoding and rejects
// what the encoding forbids: overlong forms, surrogates and values past U+10FFFF.
bool IsWellFormedSequence(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    std::uint32_t smallestAllowed = 0;
    if ((lead & 0xE0u) == 0xC0u) {
        length = 2;
        codePoint = lead & 0x1Fu;
        smallestAllowed = 0x80;
    } else if ((lead & 0xF0u) == 0xE0u) {
        length = 3;
        codePoint = lead & 0x0Fu;
        smallestAllowed = 0x800;
    } else if ((lead & 0xF8u) == 0xF0u) {
        length = 4;
        codePoint = lead & 0x07u;
        smallestAllowed = 0x10000;
    } else {
        return false;
    }
    if (bytes.size() != length) {
        return false;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto continuation = static_cast<unsigned char>(bytes[i]);
        if ((continuation & 0xC0u) != 0x80u) {
            return false;
        }
        codePoint = (codePoint << 6) | (continuation & 0x3Fu);
    }
    const bool isSurrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return codePoint >= smallestAllowed && codePoint <= 0x10FFFF && !isSurrogate;
}

// Splits `text` as prefix + middle + suffix into `middle`; false when it has not that frame.
bool MiddleOf(std::string_view text, std::string_view prefix, std::string_view suffix,
              std::string_view& middle) {
    if (text.size() < prefix.size() + suffix.size() || !text.starts_with(prefix) ||
        !text.ends_with(suffix)) {
        return false;
    }
    middle = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
    return true;
}

} // namespace

std::string_view QuotedCharacterAt(const ErrorSite& site) {
    if (site.position < 1 || site.position > static_cast<std::int64_t>(site.source.size())) {
        return {};
    }
    const std::string_view rest = site.source.substr(static_cast<std::size_t>(site.position - 1));
    for (std::size_t length = 2; length <= 4 && length <= rest.size(); ++length) {
        if (IsWellFormedSequence(rest.substr(0, length))) {
            return rest.substr(0, length);
        }
    }
    return rest.substr(0, 1);
}

// "Blank is not allowed": a blank where a term must start.
bool IsBlankMessage(std::string_view text, const ErrorSite& site) {
    return text == "Blank is not allowed" && ByteAt(site, site.position) == ' ';
}

// "Atomic number for  " (two blanks) + the character + " not found": a character that
// cannot start a term.
bool IsBadCharacterMessage(std::string_view text, const ErrorSite& site) {
    std::string_view quoted;
    if (!MiddleOf(text, "Atomic number for  ", NotFoundSuffix, quoted)) {
        return false;
    }
    const char first = ByteAt(site, site.position);
    const bool grammarHandlesIt = first == '\0' || first == ' ' || first == '(' || first == ')' ||
                                  (first >= 'A' && first <= 'Z');
    return !grammarHandlesIt && quoted == QuotedCharacterAt(site);
}

// "There is an unmatched ) in Formula": a closing parenthesis at the top level.
bool IsUnmatchedParenthesisMessage(std::string_view text, const ErrorSite& site) {
    return text == "There is an unmatched ) in Formula" && ByteAt(site, site.position) == ')';
}

// "')' Expected": the text ended inside a group.
bool IsUnclosedGroupMessage(std::string_view text, const ErrorSite& site) {
    return text == "')' Expected" && IsAtEnd(site);
}

// "Atomic number for " + a two-letter-only first letter + the character after it +
// " not found"; without a character when the letter ends the formula.
bool IsTwoLetterSymbolMessage(std::string_view text, const ErrorSite& site) {
    std::string_view letterAndQuoted;
    if (!MiddleOf(text, SymbolPrefix, NotFoundSuffix, letterAndQuoted) || letterAndQuoted.empty()) {
        return false;
    }
    const char letter = letterAndQuoted[0];
    const std::string_view quoted = letterAndQuoted.substr(1);
    return TwoLetterOnlyLetters.find(letter) != std::string_view::npos &&
           ByteAt(site, site.position - 1) == letter && quoted == QuotedCharacterAt(site) &&
           (!quoted.empty() || IsAtEnd(site));
}

// "Atomic number for " + J or Q + " not found".
bool IsNoElementMessage(std::string_view text, const ErrorSite& site) {
    std::string_view letter;
    return MiddleOf(text, SymbolPrefix, NotFoundSuffix, letter) && letter.size() == 1 &&
           NoElementLetters.find(letter[0]) != std::string_view::npos &&
           ByteAt(site, site.position) == letter[0];
}

bool IsKnownErrorText(std::string_view errorText, const ErrorSite& site) {
    std::string_view text;
    if (!MiddleOf(errorText, "Reason: ", "!", text)) {
        return false;
    }
    return IsBlankMessage(text, site) || IsBadCharacterMessage(text, site) ||
           IsUnmatchedParenthesisMessage(text, site) || IsUnclosedGroupMessage(text, site) ||
           IsTwoLetterSymbolMessage(text, site) || IsNoElementMessage(text, site);
}
