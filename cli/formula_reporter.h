// Evaluates formulas one by one and reports each on the standard streams.
#pragma once

#include "cli/command_line.h"
#include "cli/standard_outputs.h"

#include <cstdint>

class FormulaReporter {
public:
    FormulaReporter(const CommandLine& commandLine, char decimalSymbol, StandardOutputs& outputs);

    // Evaluates `formula`, which ends at its first NUL, and writes one result line: the
    // weight or "?". For an error it also writes "zephrane-cli: formula K: " and the
    // message to standard error, K counting the formulas from 1.
    void Report(const char* formula);

    bool AnyFormulaFailed() const { return anyFormulaFailed_; }

private:
    int decimals_;
    bool raw_;
    char decimalSymbol_;
    StandardOutputs& outputs_;
    std::uint64_t formulaNumber_ = 0;
    bool anyFormulaFailed_ = false;
};
