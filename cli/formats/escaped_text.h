// Text from the input, made safe to show on a terminal in one line.
#pragma once

#include <string>
#include <string_view>

// Appends `text` to `out`, keeping printable ASCII and well-formed UTF-8 characters and
// escaping everything that could break the line or steer a terminal: TAB, LF and CR as \t,
// \n and \r; other control characters (C0, DEL and C1) and bytes that are not UTF-8 as
// \xHH, byte by byte.
void AppendEscaped(std::string& out, std::string_view text);

// `text` as AppendEscaped writes it: `text` itself when nothing needs escaping, as nearly
// always, else its escaped form, kept in `scratch`.
std::string_view EscapedView(std::string_view text, std::string& scratch);

inline std::string Escaped(std::string_view text) {
    std::string out;
    AppendEscaped(out, text);
    return out;
}
