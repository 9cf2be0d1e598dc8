// Evaluates the formulas of the command line and of the files it names, in order, or else
// those of standard input, one a line.
#pragma once

#include "cli/exit_status.h"
#include "cli/options.h"

ExitStatus RunBatch(const CommandLine& commandLine, char decimalSymbol);
