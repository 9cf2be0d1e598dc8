// The command line of zephrane-cli:
//   zephrane-cli [--decimals N] [--raw] [--format plain|tsv|json] [--composition]
//                [--mass average|monoisotopic|nominal] [--ion NAME]...
//                [--pattern] [--threshold F | --coverage P] [--resolving-power R]
//                [-j N | --jobs N] [-f FILE | --file FILE]... [FORMULA...]
#pragma once

#include "formula/adducts.h"
#include "formula/mass_kinds.h"
#include "isotope_pattern/isotope_pattern.h"

#include <string>
#include <vector>

enum class CommandAction { Evaluate, ShowHelp, ShowVersion, UsageError };

enum class OutputFormat { Plain, Tsv, Json };

// One place formulas come from, in the order of the command line.
struct FormulaInput {
    // A FORMULA argument, or a file of formulas, one a line ("-" is standard input).
    enum class Kind { Argument, File };
    Kind kind;
    // The formula, or the file name.
    const char* text;
    // Where the argument stands on the command line, counted from 1 after the program name.
    int argumentNumber;
};

struct CommandLine {
    CommandAction action = CommandAction::Evaluate;
    // Decimals of the result text, 2 to 5.
    int decimals = 2;
    // Print the weight as the shortest decimal that reads back to the same double.
    bool raw = false;
    OutputFormat format = OutputFormat::Plain;
    // Add each element's count, mass and share of the weight.
    bool composition = false;
    // The mass printed (and summed in the composition).
    MassKind mass = MassKind::Average;
    // The ions whose m/z follow the mass, each once, in the order first named.
    std::vector<Adduct> ions;
    // Add the isotope pattern: of each ion when ions are asked for, else of the molecule.
    // --threshold, --coverage and --resolving-power set its options and imply it.
    bool pattern = false;
    PatternOptions patternOptions;
    // Threads that evaluate, 1 to MaxJobs; 0: as many as the processors the process may use.
    int jobs = 0;
    // Formula arguments and files, in order; none means: read standard input.
    std::vector<FormulaInput> inputs;
    // For UsageError: what is wrong, as one line without the program name.
    std::string usageError;
};

inline constexpr int MaxJobs = 1024;

// Reads the arguments after the program name. Options may stand anywhere before "--";
// "--decimals N" and "--decimals=N" are the same, and so for every option that takes a value.
// --help and --version win over anything after them; the first bad argument makes a usage
// error.
CommandLine ParseCommandLine(int argc, const char* const* argv);
