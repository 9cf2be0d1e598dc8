// Standard output and standard error of the command, each buffered in whole lines.
#pragma once

#include "cli/line_output.h"

// Lines reach a terminal at once. When both streams lead to the same file or pipe (2>&1),
// every error line is written right after the result lines before it, so the merged
// stream reads in order; otherwise each stream is written in large blocks.
class StandardOutputs {
public:
    StandardOutputs();

    LineOutput& Results() { return results_; }
    LineOutput& Errors() { return errors_; }

    void Flush();

private:
    LineOutput results_;
    LineOutput errors_;
};
