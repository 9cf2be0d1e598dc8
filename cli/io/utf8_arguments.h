// The command-line arguments as UTF-8 on every system.
#pragma once

#include <string>
#include <vector>

// The arguments main() received, program name first. On Windows main() gets them in the
// ANSI code page, which cannot hold every character a user may type (and turns those it
// lacks into "?"), so they are read again from the system as UTF-16 and converted.
class Utf8Arguments {
public:
    Utf8Arguments(int argc, char** argv);
    // Values() points into this object.
    Utf8Arguments(const Utf8Arguments&) = delete;
    Utf8Arguments& operator=(const Utf8Arguments&) = delete;

    int Count() const { return static_cast<int>(pointers_.size()); }
    const char* const* Values() const { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<const char*> pointers_;
};
