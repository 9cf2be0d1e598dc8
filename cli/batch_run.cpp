#include "cli/batch_run.h"

#include "cli/formats/diagnostic.h"
#include "cli/formula_reporter.h"
#include "cli/formula_stream.h"
#include "cli/io/block_size.h"
#include "cli/io/platform_io.h"
#include "cli/io/standard_outputs.h"
#include "cli/parallel/parallel_batch.h"
#include "cli/parallel/processor_count.h"
#include "cli/source_failures.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

namespace {

// Reports the formulas of the file named `path` ("-" for standard input); false, after
// saying why, when it could not be read whole.
bool ReportFile(const char* path, std::string_view source, FormulaReporter& reporter,
                StandardOutputs& outputs) {
    const bool standardInput = std::string_view(path) == "-";
    const int fileDescriptor = standardInput ? StandardInput : OpenForReading(path);
    if (fileDescriptor < 0) {
        ReportTrouble(outputs, OpenTrouble(source, errno));
        return false;
    }
    const StreamOutcome outcome =
        ReportFormulaStream(fileDescriptor, source, reporter, outputs, ReadBlockSize());
    if (!standardInput) {
        CloseFile(fileDescriptor);
    }
    if (const auto trouble = StreamTrouble(outcome, source)) {
        ReportTrouble(outputs, *trouble);
        return false;
    }
    return true;
}

// Evaluates everything on this thread, one formula after the other.
ExitStatus RunBatchOnOneThread(const CommandLine& commandLine, char decimalSymbol) {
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
            // An argument is a C string: it holds no NUL.
            reporter.Report({input.text, false, 0}, {source, 1});
            reporter.WritePending();
        } else if (!ReportFile(input.text, source, reporter, outputs)) {
            inputTrouble = true;
        }
    }
    return FinishBatch(outputs, inputTrouble, reporter.AnyFormulaFailed());
}

} // namespace

ExitStatus RunBatch(const CommandLine& commandLine, char decimalSymbol) {
    UseBinaryStandardStreams();
    const int jobs = commandLine.jobs > 0 ? commandLine.jobs : UsableProcessorCount();
    // Formulas given as arguments alone are too few to share out.
    const bool readsStreams =
        commandLine.inputs.empty() ||
        std::ranges::any_of(commandLine.inputs, [](const FormulaInput& input) {
            return input.kind == FormulaInput::Kind::File;
        });
    if (jobs > 1 && readsStreams) {
        return RunBatchInParallel(commandLine, decimalSymbol, jobs);
    }
    return RunBatchOnOneThread(commandLine, decimalSymbol);
}
