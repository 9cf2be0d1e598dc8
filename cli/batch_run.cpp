#include "cli/batch_run.h"

#include "cli/formula_reporter.h"
#include "cli/line_reader.h"
#include "cli/platform_io.h"
#include "cli/standard_outputs.h"
#include "cli/trouble_message.h"

#include <cerrno>
#include <string_view>

namespace {

void ReportTrouble(StandardOutputs& outputs, std::string_view action, int error) {
    outputs.Errors().Append(TroubleMessage(action, error));
    outputs.Errors().EndLine();
    outputs.Errors().Flush();
}

// Evaluates standard input line by line; false (with errno kept in `readError`) when
// reading failed.
bool ReportStandardInput(FormulaReporter& reporter, StandardOutputs& outputs, int& readError) {
    LineReader reader([&](char* buffer, std::size_t size) {
        // The results so far go out before waiting for more input, so that a person
        // typing, or a program that writes a formula and waits for its weight, gets
        // each answer in time.
        outputs.Flush();
        const std::ptrdiff_t count = ReadSome(StandardInput, buffer, size);
        readError = count < 0 ? errno : 0;
        return count;
    });
    while (const auto line = reader.NextLine()) {
        reporter.Report(line->data());
        if (outputs.Results().Failed()) {
            return true;
        }
    }
    return !reader.ReadFailed();
}

} // namespace

ExitStatus RunBatch(const CommandLine& commandLine, char decimalSymbol) {
    UseBinaryStandardStreams();
    StandardOutputs outputs;
    FormulaReporter reporter(commandLine, decimalSymbol, outputs);

    bool readFailed = false;
    int readError = 0;
    if (commandLine.formulas.empty()) {
        readFailed = !ReportStandardInput(reporter, outputs, readError);
    } else {
        for (const char* formula : commandLine.formulas) {
            reporter.Report(formula);
            if (outputs.Results().Failed()) {
                break;
            }
        }
    }
    outputs.Flush();

    if (outputs.Results().Failed()) {
        ReportTrouble(outputs, "write standard output", outputs.Results().WriteError());
        return ExitTrouble;
    }
    if (readFailed) {
        ReportTrouble(outputs, "read standard input", readError);
        return ExitTrouble;
    }
    return reporter.AnyFormulaFailed() ? ExitFormulaError : ExitAllRead;
}
