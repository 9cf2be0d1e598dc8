#include "formula/decimal_symbol.h"

#include <locale>
#include <stdexcept>

char ReadUserDecimalSymbol() {
    try {
        const std::locale userLocale("");
        const char symbol = std::use_facet<std::numpunct<char>>(userLocale).decimal_point();
        const auto code = static_cast<unsigned char>(symbol);
        return code > 0x20 && code < 0x7F ? symbol : '.';
    } catch (const std::runtime_error&) {
        // The environment names a locale this system does not have.
        return '.';
    }
}
