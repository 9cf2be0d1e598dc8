// A Windows console shows the output as UTF-8.
#pragma once

// While it lives, a Windows console window shows what the program writes as UTF-8 (the
// bytes written stay the same; a pipe or a file is not affected), and the console gets its
// own code page back afterwards. Nothing to do on other systems.
class Utf8Console {
public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    // 0: no console, or nothing changed. Only Windows uses it.
    [[maybe_unused]] unsigned previousCodePage_ = 0;
};
