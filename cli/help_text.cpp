#include "cli/help_text.h"

#include "version.h"

std::string HelpText() {
    std::string text = R"(Usage: zephrane-cli [--decimals N] [--raw] [FORMULA...]
Prints the molecular weight of each chemical formula, one line per formula.

With no FORMULA, reads the formulas from standard input, one per line. A line
ends at LF; a CR just before the LF is dropped as well. Every line is a formula,
an empty line too (it weighs 0), so output line K always answers input line K.
A last line without LF counts; an empty input gives no output.

Options:
  --decimals N  show N decimals, N from 2 to 5 (default 2), rounded half up,
                with the decimal symbol of the locale (LC_NUMERIC)
  --raw         show the weight as the shortest decimal that reads back to the
                same double, always with a full stop ("inf", "nan" if absurd
                counts make it so); --decimals has no effect then
  --help        show this help and exit
  --version     show the version and exit
  --            end of options: every later argument is a formula

Standard output gets the weight of each formula, or "?" when the formula
cannot be read. The reason goes to standard error as one line:
  zephrane-cli: formula K: Reason: ...!
where K counts the formulas from 1.

Exit status: 0 when every formula was read without error, 1 when any had an
error, 2 on a usage error or when reading or writing failed.

Examples:
  zephrane-cli H2O '(NH4)2SO4'           prints 18.02 and 132.14
  zephrane-cli --decimals 5 < formulas.txt > weights.txt

Website: )";
    text += ZephraneWebsite;
    text += '\n';
    return text;
}

std::string VersionText() {
    std::string text = ProgramName;
    text += " (Zephrane) ";
    text += ZephraneVersion;
    text += '\n';
    return text;
}
