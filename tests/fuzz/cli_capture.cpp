/*
 * Runs the batch pipeline inside this process over three in-memory files. One holds the input and
 * is named to the command line by its /proc/self/fd path; the other two take the place of standard
 * output and error while the batch runs. The same files serve each run of an object, so the input
 * is cut before it is written and the captures are emptied once read.
 */
#include "tests/fuzz/cli_capture.h"

#include "cli/batch_run.h"
#include "cli/io/platform_io.h"
#include "cli/options.h"
#include "tests/fuzz/broken_promise.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int Checked(int result, const char* what) {
    if (result < 0) {
        std::perror(what);
        std::abort();
    }
    return result;
}

// Everything written to `fileDescriptor` so far, which is then emptied for the next run.
std::string TakeContents(int fileDescriptor) {
    struct stat status {};
    Checked(fstat(fileDescriptor, &status), "fstat");
    std::string contents(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t count = pread(fileDescriptor, contents.data() + done, contents.size() - done,
                                    static_cast<off_t>(done));
        // pread may deliver less than asked, so the loop resumes at `done`; a -1 aborts before it
        // could become a huge size.
        done += static_cast<std::size_t>(Checked(static_cast<int>(count), "pread"));
    }
    Checked(ftruncate(fileDescriptor, 0), "ftruncate");
    // Truncating leaves the file offset where it was: after 10 bytes of output, the next run would
    // start writing at offset 10, behind a gap of zeros.
    Checked(static_cast<int>(lseek(fileDescriptor, 0, SEEK_SET)), "lseek");
    return contents;
}

// Points a standard stream at another file for as long as it lives.
class Redirection {
public:
    Redirection(int standard, int target)
        : standard_(standard), saved_(Checked(dup(standard), "dup")) {
        // The duplicate in `saved_` must exist by now, since dup2 closes what `standard` referred
        // to.
        Checked(dup2(target, standard), "dup2");
    }
    ~Redirection() {
        dup2(saved_, standard_);
        close(saved_);
    }
    Redirection(const Redirection&) = delete;
    Redirection& operator=(const Redirection&) = delete;

private:
    int standard_;
    int saved_;
};

} // namespace

CliFileRun::CliFileRun()
    : input_(Checked(memfd_create("formulas", MFD_CLOEXEC), "memfd_create")),
      output_(Checked(memfd_create("standard output", MFD_CLOEXEC), "memfd_create")),
      errors_(Checked(memfd_create("standard error", MFD_CLOEXEC), "memfd_create")),
      path_("/proc/self/fd/" + std::to_string(input_)) {}

CliFileRun::~CliFileRun() {
    close(input_);
    close(output_);
    close(errors_);
}

CliCapture CliFileRun::Run(std::string_view input, const std::vector<std::string>& options) {
    // Without this, "H2O" written over "C6H12O6" would read as "H2O12O6".
    Checked(ftruncate(input_, 0), "ftruncate");
    Require(input.empty() ||
                pwrite(input_, input.data(), input.size(), 0) == static_cast<ssize_t>(input.size()),
            "the input file can be written", path_);

    std::vector<const char*> arguments{"zephrane-cli"};
    for (const std::string& option : options) {
        arguments.push_back(option.c_str());
    }
    arguments.push_back("-f");
    arguments.push_back(path_.c_str());
    const CommandLine commandLine =
        ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
    Require(commandLine.action == CommandAction::Evaluate, "the options are accepted",
            commandLine.usageError);

    CliCapture capture;
    // Text still buffered from before the run would otherwise be flushed into the captures.
    std::fflush(stdout);
    std::fflush(stderr);
    {
        const Redirection output(StandardOutput, output_);
        const Redirection errors(StandardError, errors_);
        capture.exitStatus = RunBatch(commandLine, '.');
    }
    capture.output = TakeContents(output_);
    capture.errors = TakeContents(errors_);
    return capture;
}
