#include "cli/batch_run.h"

#include "cli/diagnostic.h"
#include "cli/escaped_text.h"
#include "cli/formula_reporter.h"
#include "cli/formula_stream.h"
#include "cli/help_text.h"
#include "cli/platform_io.h"
#include "cli/standard_outputs.h"
#include "cli/trouble_message.h"

#include <cerrno>
#include <string>
#include <string_view>

namespace {

void ReportTrouble(StandardOutputs& outputs, std::string_view line) {
    outputs.Errors().Append(line);
    outputs.Errors().EndLine();
    outputs.Errors().Flush();
}

// Reports the formulas of the file named `path` ("-" for standard input); false, after
// saying why, when it could not be read whole.
bool ReportFile(const char* path, std::string_view source, FormulaReporter& reporter,
                StandardOutputs& outputs) {
    const bool standardInput = std::string_view(path) == "-";
    const int fileDescriptor = standardInput ? StandardInput : OpenForReading(path);
    if (fileDescriptor < 0) {
        ReportTrouble(outputs, TroubleMessage("open " + std::string(source), errno));
        return false;
    }
    const StreamOutcome outcome = ReportFormulaStream(fileDescriptor, source, reporter, outputs);
    if (!standardInput) {
        CloseFile(fileDescriptor);
    }
    switch (outcome.kind) {
    case StreamOutcome::Kind::AllRead:
        return true;
    case StreamOutcome::Kind::ReadFailed:
        ReportTrouble(outputs, TroubleMessage("read " + std::string(source), outcome.readError));
        return false;
    case StreamOutcome::Kind::WideEncoding: {
        const std::string encoding(outcome.encoding);
        ReportTrouble(outputs, std::string(ProgramName) + ": cannot read " + std::string(source) +
                                   ": it is in " + encoding + ", not UTF-8; convert it first, " +
                                   "e.g. with: iconv -f " + encoding + " -t UTF-8");
        return false;
    }
    }
    return false;
}

} // namespace

ExitStatus RunBatch(const CommandLine& commandLine, char decimalSymbol) {
    UseBinaryStandardStreams();
    StandardOutputs outputs;
    FormulaReporter reporter(commandLine, decimalSymbol, outputs);
    reporter.Start();

    bool inputTrouble = false;
    if (commandLine.inputs.empty()) {
        inputTrouble = !ReportFile("-", StandardInputName, reporter, outputs);
    }
    for (const FormulaInput& input : commandLine.inputs) {
        if (outputs.Results().Failed()) {
            break;
        }
        const std::string source = SourceName(input);
        if (input.kind == FormulaInput::Kind::Argument) {
            // Only within a stream is an answer held back.
            reporter.Report(input.text, {source, 1}, false);
            reporter.WritePending();
        } else if (!ReportFile(input.text, source, reporter, outputs)) {
            inputTrouble = true;
        }
    }
    outputs.Flush();

    if (outputs.Results().Failed()) {
        ReportTrouble(outputs,
                      TroubleMessage("write standard output", outputs.Results().WriteError()));
        return ExitTrouble;
    }
    if (outputs.Errors().Failed() || inputTrouble) {
        return ExitTrouble;
    }
    return reporter.AnyFormulaFailed() ? ExitFormulaError : ExitAllRead;
}
