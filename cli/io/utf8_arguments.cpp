#include "cli/io/utf8_arguments.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace {

#ifdef _WIN32

std::string ToUtf8(const wchar_t* text) {
    // An unpaired surrogate becomes U+FFFD, so the result is always valid UTF-8.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {};
    }
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    result.pop_back(); // the NUL
    return result;
}

std::vector<std::string> ReadArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> texts;
    if (wide == nullptr || count != argc) {
        // Not expected; the C runtime's own reading is still better than nothing.
        texts.assign(argv, argv + argc);
    } else {
        for (int index = 0; index < count; ++index) {
            texts.push_back(ToUtf8(wide[index]));
        }
    }
    LocalFree(wide);
    return texts;
}

#else

std::vector<std::string> ReadArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

#endif

} // namespace

Utf8Arguments::Utf8Arguments(int argc, char** argv) : texts_(ReadArguments(argc, argv)) {
    for (const std::string& text : texts_) {
        pointers_.push_back(text.c_str());
    }
}
