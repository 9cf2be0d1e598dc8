// The command line of zephrane-cli:  zephrane-cli [--decimals N] [--raw] [FORMULA...]
#pragma once

#include <string>
#include <vector>

enum class CommandAction { Evaluate, ShowHelp, ShowVersion, UsageError };

struct CommandLine {
    CommandAction action = CommandAction::Evaluate;
    // Decimals of the result text, 2 to 5.
    int decimals = 2;
    // Print the weight as the shortest decimal that reads back to the same double.
    bool raw = false;
    // The formulas given as arguments, in order; none means: read standard input.
    std::vector<const char*> formulas;
    // For UsageError: what is wrong, as one line without the program name.
    std::string usageError;
};

// Reads the arguments after the program name. Options may stand anywhere before "--";
// "--decimals N" and "--decimals=N" are the same. --help and --version win over anything
// after them; the first bad argument makes a usage error.
CommandLine ParseCommandLine(int argc, const char* const* argv);
