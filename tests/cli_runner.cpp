#include "cli_runner.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

TemporaryDirectory::TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zephrane-cli-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::string& path, std::string_view content) {
    std::ofstream file(path, std::ios::binary);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
}

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// This process's environment with the locale forced to C.
std::vector<std::string> CLocaleEnvironment() {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable = *entry;
        if (!variable.starts_with("LC_ALL=")) {
            environment.emplace_back(variable);
        }
    }
    environment.emplace_back("LC_ALL=C");
    return environment;
}

std::vector<char*> PointerList(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Runs zephrane-cli with its standard streams opened on the given paths (standard error on
// standard output's file when `errorPath` is empty) and returns its exit status, or -1.
int Spawn(const std::vector<std::string>& arguments, const std::string& inputPath,
          const std::string& outputPath, const std::string& errorPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    if (errorPath.empty()) {
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }

    std::vector<std::string> argumentStrings{ZEPHRANE_CLI_PATH};
    argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = CLocaleEnvironment();
    const std::vector<char*> argv = PointerList(argumentStrings);
    const std::vector<char*> envp = PointerList(environment);

    pid_t child = 0;
    const int spawnError =
        posix_spawn(&child, ZEPHRANE_CLI_PATH, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0) {
        ADD_FAILURE() << "cannot start " << ZEPHRANE_CLI_PATH << ": " << std::strerror(spawnError);
        return -1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "waitpid failed: " << std::strerror(errno);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

CliRun RunCli(const std::vector<std::string>& arguments, std::string_view input,
              ErrorStream errorStream) {
    const TemporaryDirectory directory;
    const std::string inputPath = directory.File("input");
    const std::string outputPath = directory.File("output");
    const bool merged = errorStream == ErrorStream::MergedIntoOutput;
    const std::string errorPath = merged ? std::string() : directory.File("error");
    WriteFile(inputPath, input);

    CliRun run;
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
    const std::string errorFile = errorPath.empty() ? directory.File("error") : errorPath;
    CliRun run;
    run.exitStatus = Spawn(arguments, inputPath, outputPath, errorFile);
    if (errorPath.empty()) {
        run.err = ReadFile(errorFile);
    }
    return run;
}

void ExpectRuns(const std::vector<CliCase>& cases) {
    for (const CliCase& row : cases) {
        SCOPED_TRACE(row.name);
        const CliRun run = RunCli(row.arguments, row.input);
        EXPECT_EQ(run.out, row.out);
        EXPECT_EQ(run.err, row.err);
        EXPECT_EQ(run.exitStatus, row.exitStatus);
    }
}
