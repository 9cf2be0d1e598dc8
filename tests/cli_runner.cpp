/*
 * Starts zephrane-cli as a child process and collects what it prints and how it ends. A one-shot
 * run goes through Spawn, which opens the child's standard streams on files and waits for its end;
 * only then are the files read, so output of any length cannot block the child. A conversation
 * uses two pipes instead, and the caller alternates between sending and reading. Both ways share
 * Start, which sets up arguments and environment, and ExitStatusOf, which reaps the child and must
 * be called once for each one started.
 */
#include "cli_runner.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

// mkdtemp replaces the X's in place and creates the directory under that name, so it needs a
// writable string, and parallel runs get different directories. On failure the constructor throws,
// and the destructor then does not run.
TemporaryDirectory::TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zephrane-cli-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    path_ = pattern;
}

// The overload with an error code reports failures without throwing, which a destructor must not
// do.
TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// Replaces what the file held. Binary mode and the explicit size carry CR, LF and NUL bytes
// through unchanged.
void WriteFile(const std::string& path, std::string_view content) {
    std::ofstream file(path, std::ios::binary);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
}

namespace {

// Returns the bytes unchanged. A file that cannot be opened reads as empty, as after a run that
// never started.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// This process's environment with the locale forced to C.
std::vector<std::string> CLocaleEnvironment() {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable = *entry;
        // An inherited LC_ALL is dropped so that the list holds one entry for it. LANG and the
        // other LC_ variables may stay, since LC_ALL overrides them.
        if (!variable.starts_with("LC_ALL=")) {
            environment.emplace_back(variable);
        }
    }
    environment.emplace_back("LC_ALL=C");
    return environment;
}

// The pointers lead into `strings`, which must outlive them and stay unchanged: growing the vector
// would move short texts, which are stored inside the string objects. The null pointer at the end
// marks the end of argv and envp.
std::vector<char*> PointerList(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Starts zephrane-cli with `actions` on its standard streams; its process id, or -1.
pid_t Start(const std::vector<std::string>& arguments, const posix_spawn_file_actions_t& actions) {
    // The program's path takes place 0, so the first of `arguments` is the one the command calls
    // argument 1.
    std::vector<std::string> argumentStrings{ZEPHRANE_CLI_PATH};
    argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = CLocaleEnvironment();
    const std::vector<char*> argv = PointerList(argumentStrings);
    const std::vector<char*> envp = PointerList(environment);
    pid_t child = 0;
    // posix_spawn returns the error number itself, so strerror gets this value and not errno.
    const int spawnError =
        posix_spawn(&child, ZEPHRANE_CLI_PATH, &actions, nullptr, argv.data(), envp.data());
    if (spawnError != 0) {
        ADD_FAILURE() << "cannot start " << ZEPHRANE_CLI_PATH << ": " << std::strerror(spawnError);
        return -1;
    }
    return child;
}

// Waits for `child` (-1 when it could not be started) to end: its exit status, 128 + the
// signal that ended it, or -1.
int ExitStatusOf(pid_t child) {
    if (child < 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "waitpid failed: " << std::strerror(errno);
        return -1;
    }
    // For example, a child ended by signal 11 gives 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs zephrane-cli with its standard streams opened on the given paths (standard error on
// standard output's file when `errorPath` is empty) and returns its exit status, or -1.
int Spawn(const std::vector<std::string>& arguments, const std::string& inputPath,
          const std::string& outputPath, const std::string& errorPath) {
    // The child carries out these actions in the order they are added, before the program starts;
    // this process's own streams stay as they are.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    if (errorPath.empty()) {
        // Sharing the descriptor means sharing one file position, so the two streams' writes
        // follow each other. Opening the file twice would let them overwrite each other. Standard
        // output must already be open at this point.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }

    const pid_t child = Start(arguments, actions);
    posix_spawn_file_actions_destroy(&actions);
    return ExitStatusOf(child);
}

} // namespace

CliRun RunCli(const std::vector<std::string>& arguments, std::string_view input,
              ErrorStream errorStream) {
    // The directory lives until the function returns, so the files have to be read before then.
    const TemporaryDirectory directory;
    const std::string inputPath = directory.File("input");
    const std::string outputPath = directory.File("output");
    const bool merged = errorStream == ErrorStream::MergedIntoOutput;
    const std::string errorPath = merged ? std::string() : directory.File("error");
    WriteFile(inputPath, input);

    CliRun run;
    // Spawn returns only after the child has ended, so the files read next are complete.
    run.exitStatus = Spawn(arguments, inputPath, outputPath, errorPath);
    run.out = ReadFile(outputPath);
    if (!merged) {
        run.err = ReadFile(errorPath);
    }
    return run;
}

CliRun RunCliOnFiles(const std::vector<std::string>& arguments, const std::string& inputPath,
                     const std::string& outputPath, const std::string& errorPath) {
    const TemporaryDirectory directory;
    // Standard error is caught in a temporary file only when the caller named none; a file the
    // caller named is left for the caller to read.
    const std::string errorFile = errorPath.empty() ? directory.File("error") : errorPath;
    CliRun run;
    run.exitStatus = Spawn(arguments, inputPath, outputPath, errorFile);
    if (errorPath.empty()) {
        run.err = ReadFile(errorFile);
    }
    return run;
}

// If the pipes cannot be made, the test fails and the object stays without a child. Otherwise the
// parent keeps one end of each pipe: it writes to input_ and reads from output_.
CliConversation::CliConversation(const std::vector<std::string>& arguments) {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
        ADD_FAILURE() << "cannot make pipes";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The child must not keep the parent's ends. Holding the write end of its own input, it would
    // never see that input end, and Finish would wait forever.
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    child_ = Start(arguments, actions);
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up the child's ends for the same reason: while it held the write end of the
    // output, reading would not report the end after the child is gone.
    close(toChild[0]);
    close(fromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];
}

// Ends and reaps the child when a test leaves without calling Finish, for example after a failed
// assertion.
CliConversation::~CliConversation() {
    if (child_ >= 0) {
        Finish();
    }
    if (output_ >= 0) {
        close(output_);
    }
}

// Sends the text as it is: the caller adds the line end the command waits for.
void CliConversation::Send(std::string_view text) {
    if (write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        ADD_FAILURE() << "cannot write to zephrane-cli";
    }
}

// One read may bring several lines or part of one. What follows the line stays in received_ for
// the next call, so that is searched before anything is read.
std::string CliConversation::NextLine() {
    for (;;) {
        if (const auto end = received_.find('\n'); end != std::string::npos) {
            std::string line = received_.substr(0, end);
            received_.erase(0, end + 1);
            return line;
        }
        pollfd ready{output_, POLLIN, 0};
        char buffer[256];
        // The limit of 10000 ms holds for each wait and starts anew with each piece received. A
        // timeout, the end of the output and a read error all come out as 0 or less and return an
        // empty string, so a silent command fails a test instead of hanging it.
        const ssize_t count =
            poll(&ready, 1, 10000) == 1 ? read(output_, buffer, sizeof buffer) : 0;
        if (count <= 0) {
            return {};
        }
        received_.append(buffer, static_cast<std::size_t>(count));
    }
}

// The input has to be closed before the wait, because the command reads until its input ends.
// Resetting both members makes a second call return -1 and keeps the destructor from waiting
// again.
int CliConversation::Finish() {
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
    const int status = ExitStatusOf(child_);
    child_ = -1;
    return status;
}

// A mismatch does not stop the loop: the remaining cases still run, and the trace names the case
// that failed.
void ExpectRuns(const std::vector<CliCase>& cases) {
    for (const CliCase& row : cases) {
        SCOPED_TRACE(row.name);
        const CliRun run = RunCli(row.arguments, row.input);
        EXPECT_EQ(run.out, row.out);
        EXPECT_EQ(run.err, row.err);
        EXPECT_EQ(run.exitStatus, row.exitStatus);
    }
}
