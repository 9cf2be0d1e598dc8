#include "numbers/decimal_symbol.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <locale>
#include <stdexcept>
#endif

namespace {

// Only a printable ASCII character can stand in a result text.
char PrintableOrFullStop(unsigned code) {
    return code > 0x20 && code < 0x7F ? static_cast<char>(code) : '.';
}

} // namespace

#ifdef _WIN32

char ReadUserDecimalSymbol() {
    // The user's regional settings, with the decimal symbol the user may have customised
    // there; the C runtime's locale would not show that customisation.
    wchar_t symbol[8] = {}; // the system allows at most three characters and the NUL
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, symbol, 8) == 0) {
        return '.';
    }
    return PrintableOrFullStop(symbol[0]);
}

#else

char ReadUserDecimalSymbol() {
    try {
        const std::locale userLocale("");
        const char symbol = std::use_facet<std::numpunct<char>>(userLocale).decimal_point();
        return PrintableOrFullStop(static_cast<unsigned char>(symbol));
    } catch (const std::runtime_error&) {
        // The environment names a locale this system does not have.
        return '.';
    }
}

#endif
