// A batch shared out over several threads, with exactly the output of one.
#pragma once

#include "cli/exit_status.h"
#include "cli/options.h"

// `jobs` threads take turns reading the inputs in chunks of whole lines, evaluating the
// chunks, each into memory, and writing them in order, writing and stopping where the
// single thread would. Standard output, standard error and the exit status are those of
// evaluating everything on one thread, whatever the input and wherever the output goes.
ExitStatus RunBatchInParallel(const CommandLine& commandLine, char decimalSymbol, int jobs);
