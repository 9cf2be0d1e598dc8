/*
 * Words the troubles met in reading sources and writing results, and turns what went wrong in a
 * batch into one exit status. The functions that word a trouble only return the line;
 * ReportTrouble puts it on standard error and flushes it.
 */
#include "cli/source_failures.h"

#include "cli/help_text.h"
#include "cli/io/system_error_message.h"

void ReportTrouble(StandardOutputs& outputs, std::string_view line) {
    outputs.Errors().Append(line);
    outputs.Errors().EndLine();
    outputs.Errors().Flush();
}

std::string OpenTrouble(std::string_view source, int error) {
    return TroubleMessage("open " + std::string(source), error);
}

std::optional<std::string> StreamTrouble(const StreamOutcome& outcome, std::string_view source) {
    switch (outcome.kind) {
    case StreamOutcome::Kind::AllRead:
        return std::nullopt;
    case StreamOutcome::Kind::ReadFailed:
        return TroubleMessage("read " + std::string(source), outcome.readError);
    case StreamOutcome::Kind::WideEncoding: {
        const std::string encoding(outcome.encoding);
        return std::string(ProgramName) + ": cannot read " + std::string(source) + ": it is in " +
               encoding + ", not UTF-8; convert it first, " + "e.g. with: iconv -f " + encoding +
               " -t UTF-8";
    }
    }
    return std::nullopt;
}

ExitStatus FinishBatch(StandardOutputs& outputs, bool inputTrouble, bool anyFormulaFailed) {
    // Flushed before the checks, since a write may fail only here and must still count in the
    // status.
    outputs.Flush();
    if (outputs.Results().Failed()) {
        ReportTrouble(outputs,
                      TroubleMessage("write standard output", outputs.Results().WriteError()));
        return ExitTrouble;
    }
    // Trouble outranks a formula error when both occurred. Failed standard error gets no message,
    // having nowhere to go.
    if (outputs.Errors().Failed() || inputTrouble) {
        return ExitTrouble;
    }
    return anyFormulaFailed ? ExitFormulaError : ExitAllRead;
}
