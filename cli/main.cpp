// zephrane-cli: the molecular weights of chemical formulas, for scripts and pipelines.
#include "cli/batch_run.h"
#include "cli/exit_status.h"
#include "cli/formats/escaped_text.h"
#include "cli/help_text.h"
#include "cli/io/platform_io.h"
#include "cli/io/system_error_message.h"
#include "cli/io/utf8_arguments.h"
#include "cli/io/utf8_console.h"
#include "cli/options.h"
#include "formula/grammar.h"
#include "numbers/decimal_symbol.h"

#include <cerrno>
#include <new>
#include <string>

namespace {

bool Print(int fileDescriptor, const std::string& text) {
    return WriteAll(fileDescriptor, text.data(), text.size());
}

ExitStatus PrintOnStandardOutput(const std::string& text) {
    if (Print(StandardOutput, text)) {
        return ExitAllRead;
    }
    // errno is read while the message is built, before this second write can change it. Whether
    // that write succeeds is ignored: no stream is left to report it on.
    Print(StandardError, TroubleMessage("write standard output", errno) + "\n");
    return ExitTrouble;
}

} // namespace

int main(int argc, char** argv) {
    // Declared first, so destroyed last: the console gets its code page back only after all other
    // locals are gone and the output is written.
    const Utf8Console console;
    // Must outlive the command line parsed from it, whose inputs point into these strings.
    const Utf8Arguments arguments(argc, argv);
    const CommandLine commandLine = ParseCommandLine(arguments.Count(), arguments.Values());
    // Only Evaluate goes on past the switch; the other actions print their text and return without
    // reading any input.
    switch (commandLine.action) {
    case CommandAction::ShowHelp:
        return PrintOnStandardOutput(HelpText());
    case CommandAction::ShowVersion:
        return PrintOnStandardOutput(VersionText());
    case CommandAction::UsageError:
        // The error quotes an argument, which may hold any bytes.
        Print(StandardError, std::string(ProgramName) + ": " + Escaped(commandLine.usageError) +
                                 " (see '" + ProgramName + " --help')\n");
        return ExitTrouble;
    case CommandAction::Evaluate:
        break;
    }
    // Memory can run out here because of the input's size, so it ends in a message and an exit
    // status instead of an uncaught exception.
    try {
        const ExitStatus status = RunBatch(commandLine, ReadUserDecimalSymbol());
        ReleaseScanState();
        return status;
    } catch (const std::bad_alloc&) {
        // A line, or the evaluation of one, larger than the memory can hold.
        Print(StandardError, std::string(ProgramName) + ": out of memory\n");
        return ExitTrouble;
    }
}
