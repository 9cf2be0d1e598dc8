// The lines that say a source of formulas could not be read, and the end of a batch.
#pragma once

#include "cli/exit_status.h"
#include "cli/formula_stream.h"
#include "cli/io/standard_outputs.h"

#include <optional>
#include <string>
#include <string_view>

// Writes `line` to standard error at once.
void ReportTrouble(StandardOutputs& outputs, std::string_view line);

// The line for a source that could not be opened, after `error` (an errno).
std::string OpenTrouble(std::string_view source, int error);

// The line for a source whose stream ended in `outcome`, or nothing when it was read whole.
std::optional<std::string> StreamTrouble(const StreamOutcome& outcome, std::string_view source);

// Writes what is left, says when standard output failed, and gives the exit status.
ExitStatus FinishBatch(StandardOutputs& outputs, bool inputTrouble, bool anyFormulaFailed);
