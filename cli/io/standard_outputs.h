// Standard output and standard error of the command, each buffered in whole lines.
#pragma once

#include "cli/io/line_output.h"

// Lines reach a terminal at once. When both streams lead to the same file or pipe (2>&1),
// error lines go into the results' buffer, so the merged stream reads in order and an error
// line costs no write of its own; otherwise each stream is written in large blocks.
class StandardOutputs {
public:
    StandardOutputs();
    // Both streams collected in memory, the errors in the results' buffer when
    // `errorsShareResults`, as the real streams would have them.
    StandardOutputs(LineOutput::InMemory, bool errorsShareResults);

    LineOutput& Results() { return results_; }
    LineOutput& Errors() { return errorsShareResults_ ? results_ : errors_; }
    bool ErrorsShareResults() const { return errorsShareResults_; }

    void Flush();

private:
    LineOutput results_;
    LineOutput errors_;
    bool errorsShareResults_;
};
